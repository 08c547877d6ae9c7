/*
 * A fixed-size modal dialog for entering the two firmware timing windows, Tmin and TmaxTrg, in
 * milliseconds. The fields are filled from the shared TimingWindows on first show. The button
 * hands the typed text and the windows to UseFirmwareValues, which returns an error text, and the
 * dialog closes only when that text is empty. FirmwareParamsWindow wraps the dialog as a hook that
 * runs it modally for the windows it is given.
 */
#include "app/firmware_params_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/prompt.h"
#include "run/firmware_params.h"

namespace tnx {

FirmwareParamsDialog::FirmwareParamsDialog(TimingWindows& windows, Prompt& prompt, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      windows_(windows),
      prompt_(prompt) {
    setObjectName(QStringLiteral("TFormFirmwareParams"));
    setWindowTitle(QStringLiteral("Tmin and TmaxTrg"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);

    auto* heading = new QLabel(QStringLiteral("Test Parameters"), this);
    QFont bold = font;
    bold.setBold(true);
    bold.setPixelSize(15);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);

    EditTmin = new QLineEdit(this);
    EditTmin->setObjectName(QStringLiteral("EditTmin"));
    EditTmaxTrg = new QLineEdit(this);
    EditTmaxTrg->setObjectName(QStringLiteral("EditTmaxTrg"));
    for (QLineEdit* e : {EditTmin, EditTmaxTrg}) {
        e->setFixedWidth(60);
        e->setMaxLength(6);
        e->setAlignment(Qt::AlignRight);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Tmin:"), this), 0, 0, Qt::AlignRight);
    grid->addWidget(EditTmin, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("ms"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("TmaxTrg:"), this), 1, 0, Qt::AlignRight);
    grid->addWidget(EditTmaxTrg, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("ms"), this), 1, 2);
    // The empty fourth column takes any extra width, so the fields and unit labels stay packed to
    // the left.
    grid->setColumnStretch(3, 1);

    bbnUseValues = new QPushButton(QStringLiteral("Use These Values"), this);
    bbnUseValues->setObjectName(QStringLiteral("bbnUseValues"));
    bbnUseValues->setDefault(true);
    connect(bbnUseValues, &QPushButton::clicked, this, &FirmwareParamsDialog::bbnUseValuesClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 12, 18, 12);
    layout->setSpacing(10);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addWidget(bbnUseValues, 0, Qt::AlignCenter);
    // The dialog is fixed at the layout's natural size, but never narrower than 230 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(230, 0)));
}

void FirmwareParamsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first activation fills the fields, so what the operator typed stays.
    if (activated_) return;
    activated_ = true;
    EditTmin->setText(QString::number(windows_.Tmin));
    EditTmaxTrg->setText(QString::number(windows_.TmaxTrg));
    // Selecting Tmin's text lets the first keystroke replace it.
    EditTmin->selectAll();
    EditTmin->setFocus();
}

void FirmwareParamsDialog::bbnUseValuesClick() {
    const std::string error = UseFirmwareValues(EditTmin->text().toStdString(),
                                                EditTmaxTrg->text().toStdString(), windows_);
    // On error the dialog stays open with the typed values intact, so the operator can correct
    // them and try again.
    if (!error.empty()) {
        prompt_.error(error);
        return;
    }
    accept();
}

FirmwareWindowHook FirmwareParamsWindow(Prompt& prompt, QWidget* parent) {
    // The lambda holds the prompt by reference and the parent pointer, so both must outlive every
    // call of the hook. Each call builds a fresh dialog, so the fields are refilled from the
    // windows every time.
    return [&prompt, parent](TimingWindows& windows) {
        FirmwareParamsDialog window(windows, prompt, parent);
        window.exec();
    };
}

}  // namespace tnx
