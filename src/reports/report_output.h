#pragma once
// Where a report goes: any paged device (a printer, the preview's printer, a PDF writer) through
// one drawing path, and PDF files written safely under their own or the operator's names. Also the
// logo the reports carry and the paper they are laid out for when no printer decides it.

#include <QImage>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "reports/output_name.h"
#include "reports/report_canvas.h"
#include "reports/report_pages.h"

namespace tnx {

enum class PaperSize { Letter, A4 };
// "letter" / "a4" in any case; nothing for anything else.
std::optional<PaperSize> PaperFromText(std::string_view text);
// Letter where the system locale measures in US units, A4 elsewhere.
PaperSize DefaultPaper();
QPageSize PageSizeOf(PaperSize paper);
// The setting PaperSize, or the locale's paper when it names none.
PaperSize ReportPaper(const std::string& paperSizeSetting);

// A report run: draws its pages on the canvas, calling newPage between them; returns the pages
// drawn (0: nothing to report).
using DrawReport = std::function<int(ReportCanvas&, const NewPage&)>;

// Draws a run on the device in portrait with no margins, the layout following the device's page
// size. Returns the pages drawn, or -1 when the device could not be painted on.
int PaintReport(QPagedPaintDevice& device, const DrawReport& draw);

// The PDF document title of a group: trimmed test name + " Group " + group number.
std::string ReportDocumentTitle(std::string_view testName, int groupNo);

struct PdfResult {
    bool written = false;
    int pages = 0;
    std::filesystem::path path;  // the file written
    std::string error;           // why nothing was written (empty when there was nothing to report)
};

// Writes the run as a PDF file under the name `rules` choose for `wanted`, with the document title
// and the creator. Nothing is written for a run that draws no page. The file replaces an older one
// only once it is complete (WriteOutputFile), so a full disk or a failed run never leaves a
// half-written PDF under the name and never costs the old one.
PdfResult WriteReportPdf(const std::filesystem::path& wanted, PaperSize paper,
                         const std::string& title, const DrawReport& draw,
                         const OutputRules& rules = {});

// The logo of the reports: "ClrLogo.bmp" with colour printing, else "BWLogo.bmp", in the program
// folder. Returns the message that ends the job when it is missing or cannot be read.
std::optional<std::string> LoadReportLogo(const std::string& programFolder, bool colorPrint,
                                          QImage& logo);

}  // namespace tnx
