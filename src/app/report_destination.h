#pragma once
// Where the reports of a printout job go: the first report (and, with "Preview all printouts",
// every report) offers the output options (preview or printer, copies, collation, duplex and the
// printer; a PDF file too with "Preview all printouts"), the others go straight to the printer
// chosen first. Paper is the printer's; without any printer it is the PaperSize setting.

#include <QPrinter>
#include <QWidget>
#include <memory>
#include <string>

#include "core/prompt.h"
#include "reports/report_output.h"

namespace tnx {

struct ProgramSettings;

enum class OutputChoice { Preview, Printer, File };

class ReportDestination {
  public:
    ReportDestination(QWidget* parent, const ProgramSettings& settings, Prompt& prompt);
    ~ReportDestination();

    // Sends one run: with the output options when `offerOptions`, else to the printer. Returns
    // false when the operator cancelled or the output failed (the message has been shown).
    bool send(const DrawReport& draw, bool offerOptions, const std::string& documentTitle);

    QPrinter& printer() { return *printer_; }
    // Opens the preview of a run (used by send; public for the benchmark and tests).
    void preview(const DrawReport& draw, bool exec = true);

  private:
    bool offerOptions(OutputChoice& choice);
    bool print(const DrawReport& draw);
    bool toFile(const DrawReport& draw, const std::string& documentTitle);
    QWidget* dialogParent() const;

    QWidget* parent_;
    const ProgramSettings& settings_;
    Prompt& prompt_;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace tnx
