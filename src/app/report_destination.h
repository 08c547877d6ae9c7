#pragma once
// Where the reports of a printout job go: the first report (and, with "Preview all printouts",
// every report) offers the output options (preview or printer, copies, collation, duplex and the
// printer; a PDF file too with "Preview all printouts"), the others go straight to the printer
// chosen first. Paper is the printer's; without any printer it is the PaperSize setting. Once the
// printer has failed, each report still to come is offered the preview or a PDF file instead, so
// that a job is never dropped silently.

#include <QPrinter>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "core/prompt.h"
#include "reports/output_name.h"
#include "reports/report_output.h"

namespace tnx {

struct ProgramSettings;

enum class OutputChoice { Preview, Printer, File };

// One report to send.
struct ReportSend {
    const DrawReport& draw;
    bool offerOptions = false;             // the output options first, else straight to the printer
    std::string documentTitle;             // also names the report in messages
    std::string proposedFile;              // the name the save dialog proposes (the report's own)
    const ProtectedFiles* keep = nullptr;  // files a PDF the operator names may not replace
};

enum class Sent {
    Done,        // previewed, printed or saved
    Cancelled,   // the operator cancelled the output options: no further report
    NotPrinted,  // the printer failed and nothing else was taken for this report
};

class ReportDestination {
  public:
    ReportDestination(QWidget* parent, const ProgramSettings& settings, Prompt& prompt);
    ~ReportDestination();

    // Sends one run. A failure has been reported to the operator when this returns.
    Sent send(const ReportSend& report);

    QPrinter& printer() { return *printer_; }
    // Opens the preview of a run (used by send; public for the benchmark and tests).
    void preview(const DrawReport& draw, bool exec = true);

  private:
    // The output options; without `printerUsable` (the printer failed) only the preview and a
    // PDF file, with a line that names the report.
    bool offerOptions(OutputChoice& choice, bool printerUsable, const std::string& title);
    bool print(const DrawReport& draw);
    bool toFile(const ReportSend& report);
    // The preview or a PDF file for a report the printer did not print.
    Sent instead(const ReportSend& report);
    QWidget* dialogParent() const;

    QWidget* parent_;
    const ProgramSettings& settings_;
    Prompt& prompt_;
    std::unique_ptr<QPrinter> printer_;
    bool printerFailed_ = false;
    bool insteadDeclined_ = false;  // the operator wanted nothing instead: not asked again

  public:
    // Answers the output options without showing them (tests): the choice, or false to cancel.
    std::function<bool(OutputChoice&, bool printerUsable)> chooseOutput;
};

}  // namespace tnx
