/*
 * Shows a small modal dialog for editing the report title and hands the edited text back only when
 * OK closes it; AskReportTitle wraps construction, exec and the copy-back.
 */
#include "app/report_title_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tnx {

ReportTitleDialog::ReportTitleDialog(const std::string& title, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormRptCtrl"));
    setWindowTitle(QStringLiteral("Report Options"));
    auto* heading = new QLabel(QStringLiteral("Enter Report Title"), this);
    heading->setObjectName(QStringLiteral("Label2"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setAutoFillBackground(true);
    heading->setStyleSheet(
        QStringLiteral("QLabel { background: #800000; color: white; font-weight: bold; }"));
    // The incoming title is cut to its first kMaxTitle (70) UTF-16 characters, the same limit the
    // edit then enforces on typing; an 85-character title opens as its first 70.
    EditReportTitle = new QLineEdit(QString::fromStdString(title).left(kMaxTitle), this);
    EditReportTitle->setObjectName(QStringLiteral("EditReportTitle"));
    EditReportTitle->setMaxLength(kMaxTitle);
    bbnOK = new QPushButton(QStringLiteral("OK"), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnOK->setDefault(true);
    bbnClear = new QPushButton(QStringLiteral("Clear"), this);
    bbnClear->setObjectName(QStringLiteral("bbnClear"));
    bbnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {bbnOK, bbnClear, bbnCancel}) buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(EditReportTitle);
    layout->addLayout(buttons);
    resize(500, 100);

    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Clear empties the box but keeps the dialog open and puts the focus back in it, so a new
    // title can be typed at once.
    connect(bbnClear, &QPushButton::clicked, this, [this] {
        EditReportTitle->clear();
        EditReportTitle->setFocus();
    });
    EditReportTitle->setFocus();
}

std::string ReportTitleDialog::title() const {
    return EditReportTitle->text().toStdString();
}

bool AskReportTitle(QWidget* parent, std::string& titleReport) {
    ReportTitleDialog dialog(titleReport, parent);
    // On Cancel, Escape or the close box, titleReport is left untouched.
    if (dialog.exec() != QDialog::Accepted) return false;
    titleReport = dialog.title();
    return true;
}

}  // namespace tnx
