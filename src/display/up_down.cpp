/*
 * A vertical pair of auto-repeating, unfocusable arrow buttons steps an integer position held
 * within [minimum, maximum]. Both buttons go through stepBy, which emits clicked only when the
 * clamped position really changes; setPosition moves it without emitting anything.
 */
#include "display/up_down.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tnx {

UpDown::UpDown(int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent),
      minimum_(minimum),
      maximum_(maximum),
      position_(std::clamp(position, minimum, maximum)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void UpDown::setPosition(int position) {
    position_ = std::clamp(position, minimum_, maximum_);
}

void UpDown::stepBy(int steps) {
    const int next = std::clamp(position_ + steps, minimum_, maximum_);
    // At a limit the clamp returns the same value, so a held button emits nothing. For example,
    // position 10 of 0..10 stepped by +1 stays 10.
    if (next == position_) return;
    position_ = next;
    emit clicked();
}

}  // namespace tnx
