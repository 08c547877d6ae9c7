/*
 * Builds the diagnostic dialog for one shot: a button bar above a read-only text box that holds
 * the shot's diagnosis. The message is kept with CR LF line ends and converted to LF only for
 * display. The raw-data step appends the shot's raw times to it once, and the button's enabled
 * state records whether that has happened. Showing the window runs that step and then places the
 * window on screen.
 */
#include "display/diagnosis_window.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "compute/shot_diagnosis.h"
#include "core/text_util.h"
#include "display/colors.h"
#include "display/place_on_screen.h"

namespace tnx {

DiagnosisWindow::DiagnosisWindow(const TestRecord& record, const UnitSystem& units, int shot,
                                 NumberSeparators sep, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      record_(record),
      shot_(shot),
      sep_(sep) {
    setObjectName(QStringLiteral("TFormDiagMsg"));
    setWindowTitle(QStringLiteral("Diagnostic Message"));
    setFont(ArialPx(15));
    // The dialog deletes itself when closed, so no pointer to it may be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* panelTop = new QWidget(this);
    auto* top = new QHBoxLayout(panelTop);
    top->setContentsMargins(6, 4, 6, 4);
    bbnClose_ = new QPushButton(QStringLiteral("&Close"), panelTop);
    bbnClose_->setDefault(true);
    bbnRawData_ = new QPushButton(QStringLiteral("&Raw Data"), panelTop);
    // The button stays hidden, so its step runs from showEvent or from a direct call.
    bbnRawData_->setVisible(false);
    top->addWidget(bbnClose_);
    top->addWidget(bbnRawData_);
    top->addStretch();
    connect(bbnClose_, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnRawData_, &QPushButton::clicked, this, &DiagnosisWindow::bbnRawDataClick);

    memoMain_ = new QPlainTextEdit(this);
    memoMain_->setReadOnly(true);
    memoMain_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panelTop);
    layout->addWidget(memoMain_, 1);
    resize(407, 300);

    message_ = ShotDiagnosis(record_, shot_, units, sep_);
    memoMain_->setPlainText(Qs(CrLfToLf(message_)));
    // Enabled means the raw times are not yet appended; bbnRawDataClick and showEvent both test
    // this.
    bbnRawData_->setEnabled(true);
}

void DiagnosisWindow::bbnRawDataClick() {
    // This guard keeps the raw times from being appended twice, even when the method is called
    // directly rather than through the button.
    if (!bbnRawData_->isEnabled()) return;
    message_ = AppendRawData(message_, record_, shot_, sep_);
    memoMain_->setPlainText(Qs(CrLfToLf(message_)));
    bbnRawData_->setEnabled(false);
}

QString DiagnosisWindow::text() const {
    return memoMain_->toPlainText();
}

void DiagnosisWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show appends the raw data and places the window. Later shows find the button
    // disabled and leave the text and position alone.
    if (bbnRawData_->isEnabled()) {
        bbnRawDataClick();
        PlaceOnScreen(*this, QPoint(kNeverPlaced, kNeverPlaced));
    }
}

}  // namespace tnx
