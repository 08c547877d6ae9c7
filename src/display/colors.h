#pragma once
// Colours and text conversions shared by the display widgets.

#include <QColor>
#include <QFont>
#include <QString>
#include <string>

namespace tnx {

struct ProgramSettings;

// Background of the testing page, the grids' cells and the small target.
inline QColor PageColor() {
    return QColor(240, 240, 240);
}

// An entry of the 16-colour palette the settings refer to by index.
QColor PaletteQColor(int index);
// The heading colour of the grids and the sample headings (setting ColorHeading).
QColor HeadingColor(const ProgramSettings& settings);

// Arial at a pixel height, as the program's forms set their fonts.
QFont ArialPx(int pixels, bool bold = false);

// The summary and target windows: tool windows of the main window, with a title and only the
// close box. They stay above the main window but below its dialogs and questions, which an
// always-on-top window would cover.
inline constexpr Qt::WindowFlags kToolWindow =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

inline QString Qs(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

}  // namespace tnx
