/*
 * Lays out the shared calculator frame at fixed pixel positions: the explanation, two rows built
 * the same way, and OK and Cancel. What OK does is left to the subclass's bbnOKClick; Cancel
 * simply rejects.
 */
#include "utilities/calculator_dialog.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tnx {

CalculatorDialog::CalculatorDialog(const QString& caption, const QString& text, const Row& first,
                                   const Row& second, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(caption);
    setFixedSize(287, 168);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    setFont(f);

    auto* intro = new QLabel(text, this);
    intro->setWordWrap(true);
    intro->setGeometry(12, 8, 263, 36);

    // Each row is a right-aligned caption, the entry box carrying the row's object name, and the
    // unit label after it. The caption is the box's buddy, so its mnemonic moves the focus into
    // the box.
    auto makeRow = [this](const Row& row, int y, QLineEdit*& edit, QLabel*& unit) {
        auto* label = new QLabel(row.label, this);
        label->setGeometry(12, y, 140, 22);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit = new QLineEdit(this);
        edit->setObjectName(row.objectName);
        edit->setGeometry(158, y, 66, 22);
        edit->setAlignment(Qt::AlignRight);
        label->setBuddy(edit);
        unit = new QLabel(row.unit, this);
        unit->setGeometry(230, y, 52, 22);
    };
    makeRow(first, 54, edit1_, unit1_);
    makeRow(second, 84, edit2_, unit2_);

    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setGeometry(58, 128, 80, 26);
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setGeometry(150, 128, 80, 26);
    // The lambda looks up bbnOKClick at click time, when the subclass is fully built, so its
    // override runs and not the pure virtual.
    connect(ok_, &QPushButton::clicked, this, [this] { bbnOKClick(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Tab runs from the first entry to the second, then OK, then Cancel.
    setTabOrder(edit1_, edit2_);
    setTabOrder(edit2_, ok_);
    setTabOrder(ok_, cancel_);
}

}  // namespace tnx
