#include "utilities/field_exit.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tnx {

namespace {

// One exit check runs at a time, and a control that only held the focus while a refused field
// took it back gets no exit check of its own.
bool g_busy = false;
QPointer<QWidget> g_skipNextExit;

class ExitWatcher : public QObject {
  public:
    ExitWatcher(QWidget* field, std::function<bool()> handler)
        : QObject(field), field_(field), handler_(std::move(handler)) {
        field->installEventFilter(this);
    }

    bool run() {
        // A field that went read-only meanwhile (the wizard closed) is not checked any more.
        if (g_busy || !field_ || !field_->isEnabled()) return true;
        g_busy = true;
        const bool ok = handler_();
        g_busy = false;
        if (!ok && field_) {
            QWidget* taker = QApplication::focusWidget();
            g_skipNextExit = taker != field_ ? taker : nullptr;
            field_->setFocus(Qt::OtherFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(field_.data())) edit->selectAll();
        }
        return ok;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusOut || watched != field_) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        if (g_skipNextExit == field_) {
            g_skipNextExit = nullptr;
            return false;
        }
        if (g_busy) return false;
        // The check runs once the focus has settled on the control that takes it, unless a
        // command runs it first.
        pending_ = true;
        g_pending = this;
        QTimer::singleShot(0, field_, [this] { runPending(); });
        return false;
    }

  public:
    // The watcher whose check waits for the focus to settle, if any.
    static inline QPointer<ExitWatcher> g_pending;

    bool runPending() {
        if (!pending_) return true;
        pending_ = false;
        if (g_pending == this) g_pending = nullptr;
        return run();
    }

  private:
    QPointer<QWidget> field_;
    std::function<bool()> handler_;
    bool pending_ = false;
};

class EnterAsTab : public QObject {
  public:
    explicit EnterAsTab(QWidget* window) : QObject(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            key->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit || edit->isReadOnly()) return false;
        // As Tab would: the focus chain of the window decides the next control.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(edit, &tab);
        return true;
    }
};

}  // namespace

void OnFieldExit(QWidget* field, std::function<bool()> handler) {
    auto* watcher = new ExitWatcher(field, std::move(handler));
    field->setProperty("tnxExitWatcher", QVariant::fromValue(static_cast<QObject*>(watcher)));
}

bool RunFieldExit(QWidget* field) {
    auto* watcher = dynamic_cast<ExitWatcher*>(field->property("tnxExitWatcher").value<QObject*>());
    return watcher ? watcher->run() : true;
}

bool RunPendingFieldExit() {
    // The field just left first, then the one still holding the focus (when the command came
    // from a shortcut, or the field left was another one).
    if (ExitWatcher* pending = ExitWatcher::g_pending)
        if (!pending->runPending()) return false;
    QWidget* focus = QApplication::focusWidget();
    return focus ? RunFieldExit(focus) : true;
}

void EnterMovesToNextField(QWidget* window) {
    auto* filter = new EnterAsTab(window);
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) edit->installEventFilter(filter);
}

}  // namespace tnx
