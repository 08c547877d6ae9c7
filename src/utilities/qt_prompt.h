#pragma once
// The prompt seam shown with Qt dialogs: modal message boxes with the program's exact texts (CR LF
// turned into line breaks for display only) and Qt's own file and folder dialogs.

#include <QString>
#include <string>

#include "core/prompt.h"

class QWidget;

namespace tnx {

class QtPrompt : public Prompt {
  public:
    // Boxes are centred on the modal window that asks, else on the active window, else on
    // `owner` (the program's main window), else on a program window that is shown; a window that
    // is not shown (one closing at that moment) is never taken.
    explicit QtPrompt(QWidget* owner = nullptr) : parent_(owner) {}
    void setOwner(QWidget* owner) { parent_ = owner; }

    // The window a box or file dialog opens over (nullptr: none is shown).
    QWidget* parentWidget() const;

    Answer message(MessageKind kind, const std::string& text, Buttons buttons,
                   const std::string& title = {}) override;
    // `folder` may name a file: the dialog then opens in its folder with its name filled in.
    // The open dialog also accepts the name of a file that does not exist yet, as the "current
    // file" commands need; the save dialog never asks before an existing name is returned (the
    // callers check themselves).
    std::string openFile(const std::string& title, const std::string& filter,
                         const std::string& folder) override;
    std::string saveFile(const std::string& title, const std::string& filter,
                         const std::string& folder) override;
    std::string chooseFolder(const std::string& title, const std::string& folder) override;

  private:
    std::string fileDialog(bool save, const std::string& title, const std::string& filter,
                           const std::string& folder);

    QWidget* parent_;
};

// A filter in the program's "text|pattern|text|pattern" form (or already in Qt's form) as Qt's
// "text;;text" filter.
QString QtFileFilter(const std::string& filter);

// The caption of a message box of this kind when the caller gives none.
QString MessageCaption(MessageKind kind);

}  // namespace tnx
