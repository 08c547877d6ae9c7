/*
 * Turns palette indices and the heading setting into QColors, and builds Arial fonts sized in
 * pixels for the display widgets.
 */
#include "display/colors.h"

#include "core/program_settings.h"

namespace tnx {

QColor PaletteQColor(int index) {
    return QColor::fromRgb(PaletteColor(index));
}

QColor HeadingColor(const ProgramSettings& settings) {
    return PaletteQColor(settings.ColorHeading);
}

QFont ArialPx(int pixels, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

}  // namespace tnx
