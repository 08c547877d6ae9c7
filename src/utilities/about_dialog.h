#pragma once
// The About window (TFormAbout), also shown as the splash window at start-up: a fixed dialog of
// client 426 x 327 with a painted background, the logo of the program folder, the product name,
// the version and two lines about where the program comes from, and an "OK" button.

#include <QDialog>
#include <QImage>
#include <QString>

#include "tarnx_version.h"

class QPushButton;

namespace tnx {

inline constexpr const char* kProductName = "Tarnex";
inline constexpr const char* kVersionText = "Version " TARNX_VERSION;
inline constexpr const char* kLogoFileName = "ClrLogo.bmp";

class AboutDialog : public QDialog {
  public:
    // `caption`: "About" from the Help menu, the program subtitle at start-up. The logo is read
    // from `programFolder`; without it the window shows the rest.
    AboutDialog(const QString& caption, const QString& programFolder, QWidget* parent = nullptr);

    QPushButton* okButton() const { return ok_; }
    // The texts shown, top to bottom (for tests and screen readers).
    QStringList lines() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage logo_;
    QPushButton* ok_;
};

}  // namespace tnx
