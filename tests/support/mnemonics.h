#pragma once
// Mnemonics (the underlined letter of "&Options") shared by controls that are shown together, or
// by the items of one menu: Alt and that letter then reaches only one of them, or cycles between
// them, so the operator cannot rely on it. Header only: it stands on Qt Widgets, which the
// support library does not link.

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

namespace tnx::testing {

// The mnemonic letter of a caption, lower case, or a null character ("&&" is a plain "&").
inline QChar MnemonicOf(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// Each letter that more than one caption uses, as "o: &Options, T&ools".
inline std::vector<std::string> SharedLetters(const std::vector<QString>& captions) {
    std::map<QChar, QStringList> byLetter;
    for (const QString& c : captions)
        if (const QChar m = MnemonicOf(c); !m.isNull()) byLetter[m] << c;
    std::vector<std::string> shared;
    for (const auto& [letter, list] : byLetter)
        if (list.size() > 1)
            shared.push_back(QString(letter).toStdString() + ": " +
                             list.join(QStringLiteral(", ")).toStdString());
    return shared;
}

// The controls of `window` that would be shown with it (buttons, group boxes, labels of a field).
inline std::vector<std::string> SharedMnemonics(const QWidget& window) {
    std::vector<QString> captions;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->window() != &window) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            captions.push_back(b->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            captions.push_back(g->title());
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            captions.push_back(l->text());
    }
    return SharedLetters(captions);
}

// The items of one menu, hidden ones included (they show under some settings).
inline std::vector<std::string> SharedMnemonics(const QMenu& menu) {
    std::vector<QString> captions;
    for (QAction* a : menu.actions())
        if (!a->isSeparator()) captions.push_back(a->text());
    return SharedLetters(captions);
}

}  // namespace tnx::testing
