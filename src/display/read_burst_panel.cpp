/*
 * A clickable label that calls the onTake callback given at construction, whether by mouse,
 * Return, Enter, Space or the page's F9 shortcut. showPanel raises the panel and gives it the
 * focus. Focus changes switch its frame between raised and sunken. Every path goes through take,
 * which does nothing when no callback was given.
 */
#include "display/read_burst_panel.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>

namespace tnx {

ReadBurstPanel::ReadBurstPanel(QWidget* page, std::function<void()> onTake)
    : QLabel(page), onTake_(std::move(onTake)) {
    setObjectName(QStringLiteral("PanelReadBurst"));
    setText(QStringLiteral(
        "After shooting the burst, click this panel to process the data ----      GET BURST "
        "DATA   ----"));
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(3);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 0));
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    setPalette(p);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(14);
    f.setBold(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(QStringLiteral(
        "Click, or press Enter, Space or F9, to stop the Tarnex and take over the burst"));
    // The shortcut belongs to the page, so F9 works wherever the focus is within it. It stays
    // active while the panel is hidden, so the lambda checks that the panel is visible and
    // enabled.
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), page);
    f9->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f9, &QShortcut::activated, this, [this] {
        if (isVisible() && isEnabled()) take();
    });
}

void ReadBurstPanel::showPanel(bool on) {
    setVisible(on);
    if (!on) return;
    // The panel is raised so it lies over the grid's other children, and focused so Enter and
    // Space reach keyPressEvent.
    raise();
    setFocus(Qt::OtherFocusReason);
}

void ReadBurstPanel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // The window is disabled while the unit is armed (" Working") and the focus leaves the panel
    // then; when the window comes back, the panel waiting for the burst takes it again.
    if (event->type() == QEvent::EnabledChange && isEnabled() && isVisible())
        setFocus(Qt::OtherFocusReason);
}

void ReadBurstPanel::take() {
    if (onTake_) onTake_();
}

void ReadBurstPanel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Only a left release still inside the panel takes the burst, so dragging off the panel before
    // releasing does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) take();
}

void ReadBurstPanel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Auto-repeat is ignored, so a held key takes the burst once. The key is accepted
            // either way, so it does not reach the parent.
            if (!event->isAutoRepeat()) take();
            event->accept();
            return;
        default:
            QLabel::keyPressEvent(event);
    }
}

// The focused panel looks pressed in, so the operator sees that Enter will take the burst.
void ReadBurstPanel::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void ReadBurstPanel::focusOutEvent(QFocusEvent* event) {
    QLabel::focusOutEvent(event);
    // This restores the raised look once Enter no longer reaches the panel.
    setFrameStyle(QFrame::Panel | QFrame::Raised);
}

}  // namespace tnx
