/*
 * Sends a drawn report to preview, printer or a PDF file. send is the entry point: it offers the
 * options dialog when the report asks, then previews, prints or saves. A failed print sets
 * printerFailed_, and every later send on this destination then goes to instead, which offers only
 * preview or file. Once the operator cancels that offer, insteadDeclined_ makes each later instead
 * return NotPrinted without asking. The one printer object keeps its copy count and setup across
 * sends.
 */
#include "app/report_destination.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <filesystem>

#include "core/program_settings.h"

namespace tnx {

ReportDestination::ReportDestination(QWidget* parent, const ProgramSettings& settings,
                                     Prompt& prompt)
    : parent_(parent),
      settings_(settings),
      prompt_(prompt),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    printer_->setDocName(QStringLiteral("Print Report"));
    printer_->setFullPage(true);
    // With no printer installed, the page size comes from the paper size in the settings.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        printer_->setPageSize(PageSizeOf(ReportPaper(settings_.PaperSize)));
    }
}

ReportDestination::~ReportDestination() = default;

QWidget* ReportDestination::dialogParent() const {
    // Over the job's status window when one is up, so the options and the preview open on top of
    // it and centred on it rather than behind it.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return parent_;
}

bool ReportDestination::offerOptions(OutputChoice& choice, bool printerUsable,
                                     const std::string& title) {
    // When the chooseOutput hook is set, it replaces the dialog entirely.
    if (chooseOutput) return chooseOutput(choice, printerUsable);
    QDialog dialog(dialogParent());
    dialog.setObjectName(QStringLiteral("OutputOptions"));
    dialog.setWindowTitle(QStringLiteral("Output Options"));
    auto* layout = new QVBoxLayout(&dialog);
    // The explanation appears only on the instead path, where the printer is not usable.
    if (!printerUsable)
        layout->addWidget(
            new QLabel(QStringLiteral("\"%1\" was not printed.\nShow it in the preview "
                                      "or save it as a PDF file instead.")
                           .arg(QString::fromStdString(title)),
                       &dialog));
    layout->addWidget(new QLabel(QStringLiteral("Report Destination"), &dialog));
    auto* group = new QButtonGroup(&dialog);
    auto* previewButton = new QRadioButton(QStringLiteral("Preview"), &dialog);
    auto* printerButton = new QRadioButton(QStringLiteral("Printer"), &dialog);
    previewButton->setChecked(true);
    // The button ids are OutputChoice values, so checkedId() converts straight back into the
    // choice after the dialog closes.
    group->addButton(previewButton, static_cast<int>(OutputChoice::Preview));
    group->addButton(printerButton, static_cast<int>(OutputChoice::Printer));
    layout->addWidget(previewButton);
    layout->addWidget(printerButton);
    // Preview is preselected in both cases; the Printer button is only hidden when the printer
    // cannot be used.
    printerButton->setVisible(printerUsable);
    // File is offered only when PreviewAll is set or the printer is unusable.
    if (settings_.PreviewAll || !printerUsable) {
        auto* fileButton =
            new QRadioButton(QStringLiteral("File (Adobe Acrobat (PDF) *.pdf)"), &dialog);
        group->addButton(fileButton, static_cast<int>(OutputChoice::File));
        layout->addWidget(fileButton);
    }
    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(new QLabel(QStringLiteral("Copies"), &dialog));
    auto* copies = new QSpinBox(&dialog);
    // The copies range is 1 to 99, starting from the printer's current count, so a count set by an
    // earlier send carries over.
    copies->setRange(1, 99);
    copies->setValue(printer_->copyCount());
    copiesRow->addWidget(copies);
    auto* setup = new QPushButton(QStringLiteral("Printer Setup..."), &dialog);
    copiesRow->addWidget(setup);
    layout->addLayout(copiesRow);
    copies->setEnabled(printerUsable);
    setup->setEnabled(printerUsable);
    // Copies, collation, duplex and the printer itself are the printer dialog's.
    QObject::connect(setup, &QPushButton::clicked, &dialog, [&] {
        // The spin box value goes to the printer first, so the printer dialog opens with it. An
        // accepted dialog's count is then copied back.
        printer_->setCopyCount(copies->value());
        QPrintDialog printDialog(printer_.get(), &dialog);
        printDialog.setWindowTitle(QStringLiteral("Printer Setup"));
        if (printDialog.exec() == QDialog::Accepted) copies->setValue(printer_->copyCount());
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The copy count is stored on the printer only when OK is pressed, and it stays there for
    // later sends.
    printer_->setCopyCount(copies->value());
    choice = static_cast<OutputChoice>(group->checkedId());
    return true;
}

void ReportDestination::preview(const DrawReport& draw, bool exec) {
    QPrintPreviewDialog dialog(printer_.get(), dialogParent());
    dialog.setWindowTitle(QStringLiteral("Report Preview"));
    dialog.resize(700, 500);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter* p) { PaintReport(*p, draw); });
    if (settings_.PreviewMaximized) dialog.setWindowState(Qt::WindowMaximized);
    // With exec false, the dialog is shown and closed at once, without waiting for the operator.
    if (exec) {
        dialog.exec();
    } else {
        dialog.show();
        dialog.close();
    }
}

bool ReportDestination::print(const DrawReport& draw) {
    // Without any printer Qt leaves a printer with no name (and no file) to paint on.
    if (printer_->printerName().isEmpty() && printer_->outputFileName().isEmpty()) {
        prompt_.error("No printer is installed; the report was not printed.");
        return false;
    }
    // A negative result from PaintReport means the report could not be sent to the printer.
    if (PaintReport(*printer_, draw) < 0) {
        prompt_.error("The report could not be sent to the printer " +
                      printer_->printerName().toStdString() + ".");
        return false;
    }
    return true;
}

bool ReportDestination::toFile(const ReportSend& report) {
    std::string start = report.proposedFile;
    for (;;) {
        std::string path = prompt_.saveFile("Save Report", "Adobe Acrobat (PDF) (*.pdf)", start);
        // An empty path means the save dialog was cancelled.
        if (path.empty()) return false;
        // A name with no extension gets ".pdf": "report" becomes "report.pdf", while "report.txt"
        // is kept as typed.
        if (std::filesystem::path(path).extension().empty()) path += ".pdf";
        // A name the operator typed gets the overwrite question; the old file is replaced only
        // once the new one is complete. No asks for another name.
        std::error_code ec;
        // symlink_status also counts a link whose target is missing. An error in ec makes exists
        // false, so no question is asked. Any answer but Yes reopens the save dialog at that path.
        if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)) &&
            prompt_.message(MessageKind::Confirmation,
                            path + " already exists.\r\nDo you want to replace it?", Buttons::YesNo,
                            "Save Report") != Answer::Yes) {
            start = path;
            continue;
        }
        const PdfResult r =
            WriteReportPdf(path, ReportPaper(settings_.PaperSize), report.documentTitle,
                           report.draw, {NameRule::Exact, report.keep});
        // An error is shown only when nothing was written and an error message was returned.
        if (!r.written && !r.error.empty()) prompt_.error(r.error);
        return r.written;
    }
}

Sent ReportDestination::instead(const ReportSend& report) {
    // After one declined offer, this destination never asks again.
    if (insteadDeclined_) return Sent::NotPrinted;
    OutputChoice choice = OutputChoice::Preview;
    if (!offerOptions(choice, false, report.documentTitle)) {
        insteadDeclined_ = true;
        return Sent::NotPrinted;
    }
    if (choice == OutputChoice::Preview) {
        preview(report.draw);
        return Sent::Done;
    }
    // A cancelled or failed save gives NotPrinted here, whereas send's own File branch gives
    // Cancelled.
    if (choice == OutputChoice::File && toFile(report)) return Sent::Done;
    return Sent::NotPrinted;
}

Sent ReportDestination::send(const ReportSend& report) {
    // The document name is reset on every send.
    printer_->setDocName(QStringLiteral("Print Report"));
    if (printerFailed_) return instead(report);
    // Without the options dialog, the choice stays Printer.
    OutputChoice choice = OutputChoice::Printer;
    if (report.offerOptions && !offerOptions(choice, true, report.documentTitle))
        return Sent::Cancelled;
    switch (choice) {
        case OutputChoice::Preview:
            preview(report.draw);
            return Sent::Done;
        case OutputChoice::Printer:
            if (print(report.draw)) return Sent::Done;
            // printerFailed_ is never cleared here, so every later send on this destination skips
            // the printer.
            printerFailed_ = true;
            return instead(report);
        case OutputChoice::File:
            // A cancelled save dialog leaves the report unsaved, as a cancelled dialog does.
            return toFile(report) ? Sent::Done : Sent::Cancelled;
    }
    return Sent::Cancelled;
}

}  // namespace tnx
