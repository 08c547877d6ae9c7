#include "utilities/qt_prompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <algorithm>

#include "core/text_util.h"

namespace tnx {

namespace {

QString fromUtf8(const std::string& s) {
    return QString::fromStdString(s);
}

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Error:
            return QMessageBox::Critical;
        case MessageKind::Warning:
            return QMessageBox::Warning;
        case MessageKind::Information:
            return QMessageBox::Information;
        case MessageKind::Confirmation:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSpec {
    QMessageBox::StandardButton button;
    Answer answer;
};

std::vector<ButtonSpec> buttonsOf(Buttons b) {
    switch (b) {
        case Buttons::Ok:
            return {{QMessageBox::Ok, Answer::Ok}};
        case Buttons::Close:
            return {{QMessageBox::Close, Answer::Ok}};
        case Buttons::Abort:
            return {{QMessageBox::Abort, Answer::Abort}};
        case Buttons::Cancel:
            return {{QMessageBox::Cancel, Answer::Cancel}};
        case Buttons::OkCancel:
            return {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
        case Buttons::YesNo:
            return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
        case Buttons::YesNoCancel:
            return {{QMessageBox::Yes, Answer::Yes},
                    {QMessageBox::No, Answer::No},
                    {QMessageBox::Cancel, Answer::Cancel}};
        case Buttons::AbortRetry:
            return {{QMessageBox::Abort, Answer::Abort}, {QMessageBox::Retry, Answer::Retry}};
    }
    return {{QMessageBox::Ok, Answer::Ok}};
}

// A box closed without a choice answers the "no" button of its set. A Yes/No question has none:
// No is an answer that acts (the wizard's restore question closes the wizard on No), so Escape or
// the close box answers Cancel, which no caller takes for either.
Answer closedAnswer(Buttons b) {
    switch (b) {
        case Buttons::Ok:
        case Buttons::Close:
            return Answer::Ok;
        case Buttons::Cancel:
        case Buttons::OkCancel:
        case Buttons::YesNoCancel:
        case Buttons::YesNo:
            return Answer::Cancel;
        case Buttons::Abort:
        case Buttons::AbortRetry:
            return Answer::Abort;
    }
    return Answer::Cancel;
}

// While a message is up the operator must see the normal pointer, even in the middle of a busy
// operation; the busy cursor comes back when the box closes.
class NormalCursorWhileShown {
  public:
    NormalCursorWhileShown() : busy_(QApplication::overrideCursor() != nullptr) {
        if (busy_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalCursorWhileShown() {
        if (busy_) QApplication::restoreOverrideCursor();
    }

  private:
    bool busy_;
};

}  // namespace

QString MessageCaption(MessageKind kind) {
    switch (kind) {
        case MessageKind::Error:
            return QStringLiteral("Error");
        case MessageKind::Warning:
            return QStringLiteral("Warning");
        case MessageKind::Information:
            return QStringLiteral("Information");
        case MessageKind::Confirmation:
            return QStringLiteral("Confirm");
    }
    return QStringLiteral("Tarnex");
}

QString QtFileFilter(const std::string& filter) {
    const QString f = fromUtf8(filter);
    if (!f.contains('|')) return f;
    const QStringList parts = f.split('|');
    QStringList out;
    for (int i = 0; i < parts.size(); i += 2) {
        QString text = parts[i];
        QString pattern = i + 1 < parts.size() ? parts[i + 1] : QString();
        // "*.*" means every file, also those without a dot in their name.
        if (pattern == "*.*") {
            text.replace("(*.*)", "(*)");
            pattern = "*";
        }
        // Qt takes the patterns from the parentheses of the text; add them when missing.
        if (!pattern.isEmpty() && !text.contains('(')) text += " (" + pattern + ")";
        if (!pattern.isEmpty() && text.contains('(') && !text.contains(pattern))
            text = text.left(text.indexOf('(')).trimmed() + " (" + pattern + ")";
        out << text;
    }
    return out.join(";;");
}

QWidget* QtPrompt::parentWidget() const {
    // A box over a window that is not shown has nowhere to be placed: the window manager puts it
    // in a corner of the screen. The window that just closed can still be the active one for a
    // moment (a job window that closes itself), so each candidate must be shown.
    auto shown = [](QWidget* w) { return w && w->isVisible() ? w : nullptr; };
    if (QWidget* modal = shown(QApplication::activeModalWidget())) return modal;
    if (QWidget* active = shown(QApplication::activeWindow())) return active;
    if (QWidget* owner = shown(parent_)) return owner;
    // No window is active at this moment (the window manager has not activated the next one
    // yet): a box without a parent would open in a corner of the screen, so it goes on the
    // program's window that is shown.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::Window) return w;
    return nullptr;
}

Answer QtPrompt::message(MessageKind kind, const std::string& text, Buttons buttons,
                         const std::string& title) {
    NormalCursorWhileShown cursor;
    QMessageBox box(parentWidget());
    box.setIcon(iconOf(kind));
    box.setWindowTitle(title.empty() ? MessageCaption(kind) : fromUtf8(title));
    box.setText(fromUtf8(CrLfToLf(text)));
    box.setTextFormat(Qt::PlainText);
    const std::vector<ButtonSpec> specs = buttonsOf(buttons);
    QMessageBox::StandardButtons set;
    for (const ButtonSpec& s : specs) set |= s.button;
    box.setStandardButtons(set);
    box.setDefaultButton(specs.front().button);
    const Answer closed = closedAnswer(buttons);
    const auto closing = std::find_if(specs.begin(), specs.end(),
                                      [closed](const ButtonSpec& s) { return s.answer == closed; });
    if (closing != specs.end()) {
        box.setEscapeButton(closing->button);
    } else {
        // No button answers what closing does (a Yes/No question): without an escape button of
        // its own the box would take one of them (No) for Escape and the close box.
        QPushButton* none = box.addButton(QMessageBox::Cancel);
        none->hide();
        box.setEscapeButton(none);
    }
    // Placed by us over its window, not left to the window manager, which may not know the
    // window yet.
    if (QWidget* over = box.parentWidget()) {
        box.adjustSize();
        const QRect frame = over->window()->frameGeometry();
        QRect r(QPoint(), box.sizeHint());
        r.moveCenter(frame.center());
        box.move(r.topLeft());
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const ButtonSpec& s : specs)
        if (clicked && clicked == box.button(s.button)) return s.answer;
    return closedAnswer(buttons);
}

std::string QtPrompt::fileDialog(bool save, const std::string& title, const std::string& filter,
                                 const std::string& folder) {
    NormalCursorWhileShown cursor;
    QFileDialog dlg(parentWidget(), fromUtf8(title));
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg.setNameFilter(QtFileFilter(filter));
    const QFileInfo start(fromUtf8(folder));
    if (!folder.empty() && start.isDir()) {
        dlg.setDirectory(start.absoluteFilePath());
    } else if (!folder.empty()) {
        dlg.setDirectory(start.absolutePath());
        dlg.selectFile(start.fileName());
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first().toStdString();
}

std::string QtPrompt::openFile(const std::string& title, const std::string& filter,
                               const std::string& folder) {
    return fileDialog(false, title, filter, folder);
}

std::string QtPrompt::saveFile(const std::string& title, const std::string& filter,
                               const std::string& folder) {
    return fileDialog(true, title, filter, folder);
}

std::string QtPrompt::chooseFolder(const std::string& title, const std::string& folder) {
    NormalCursorWhileShown cursor;
    return QFileDialog::getExistingDirectory(parentWidget(), fromUtf8(title), fromUtf8(folder))
        .toStdString();
}

}  // namespace tnx
