#pragma once
// The commands that draw reports need fonts, and fonts need a GUI application; without a display
// it draws offscreen.

namespace tnx::cli {

// Makes the one QGuiApplication of the process, unless there is one.
void EnsureGuiApplication();

}  // namespace tnx::cli
