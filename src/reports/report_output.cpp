/*
 * Sends a DrawReport callback to any paged Qt device and, for files, first builds a complete PDF
 * in memory that only then is written through WriteOutputFile. PaintReport is the one place that
 * sets orientation, margins and the canvas size in inches, and WriteReportPdf builds on it. Paper
 * comes from a setting text or from the system locale, and LoadReportLogo reads the logo the
 * report job loads once per run.
 */
#include "reports/report_output.h"

#include <QBuffer>
#include <QFileInfo>
#include <QLocale>
#include <QPdfWriter>
#include <QPrinter>

#include "core/text_util.h"
#include "reports/output_name.h"
#include "reports/report_input.h"

namespace tnx {

namespace {

// Converts through QString::fromStdString, which reads the bytes as UTF-8.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

std::optional<PaperSize> PaperFromText(std::string_view text) {
    // Trimmed and upper-cased first, so " a4 " and "Letter" both match.
    const std::string t = UpperCase(Trim(text));
    if (t == "LETTER") return PaperSize::Letter;
    if (t == "A4") return PaperSize::A4;
    return std::nullopt;
}

PaperSize DefaultPaper() {
    // Only the US imperial system gives Letter; the UK imperial system and metric give A4.
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? PaperSize::Letter
                                                                              : PaperSize::A4;
}

PaperSize ReportPaper(const std::string& setting) {
    return PaperFromText(setting).value_or(DefaultPaper());
}

QPageSize PageSizeOf(PaperSize paper) {
    return QPageSize(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4);
}

int PaintReport(QPagedPaintDevice& device, const DrawReport& draw) {
    // Full-page mode lets a printer's coordinates start at the paper edge, matching the zero
    // margins below.
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->setFullPage(true);
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    QPainter painter;
    // -1 tells a device that cannot be painted on apart from a run with no pages (0).
    if (!painter.begin(&device)) return -1;
    const QRectF page = device.pageLayout().fullRectPoints();
    // Page points divided by 72 give inches, e.g. A4's 595.28 pt width becomes about 8.27 in and
    // Letter's 612 pt becomes 8.5 in.
    ReportCanvas canvas(painter, page.width() / 72.0, page.height() / 72.0);
    // Each call of the newPage callback starts a new device page.
    const int pages = draw(canvas, [&] { device.newPage(); });
    painter.end();
    return pages;
}

std::string ReportDocumentTitle(std::string_view testName, int groupNo) {
    return Trim(testName) + " Group " + std::to_string(groupNo);
}

PdfResult WriteReportPdf(const std::filesystem::path& wanted, PaperSize paper,
                         const std::string& title, const DrawReport& draw,
                         const OutputRules& rules) {
    PdfResult result;
    // The pages are made in memory first: nothing on disk is touched until there is a complete
    // report to put there.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(Q(title));
        writer.setCreator(QString::fromUtf8(kReportCreator));
        writer.setPageSize(PageSizeOf(paper));
        writer.setResolution(1200);
        result.pages = PaintReport(writer, draw);
    }
    buffer.close();
    // No pages means nothing to report and leaves the error empty; only a failed paint sets an
    // error.
    if (result.pages <= 0) {
        if (result.pages < 0) result.error = "The report could not be drawn for " + wanted.string();
        result.pages = 0;
        return result;
    }
    const QByteArray& pdf = buffer.data();
    const WrittenFile file = WriteOutputFile(
        wanted, rules,
        {reinterpret_cast<const std::uint8_t*>(pdf.constData()), static_cast<size_t>(pdf.size())},
        "report");
    // An empty path is how WriteOutputFile signals failure; its error is passed on.
    if (file.path.empty()) {
        result.error = file.error;
        result.pages = 0;
        return result;
    }
    result.path = file.path;
    result.written = true;
    return result;
}

std::optional<std::string> LoadReportLogo(const std::string& programFolder, bool colorPrint,
                                          QImage& logo) {
    // programFolder is used as a prefix, so it must end with a separator.
    const std::string path = programFolder + (colorPrint ? "ClrLogo.bmp" : "BWLogo.bmp");
    const std::string heading = "     <<< REPORT ABORTED >>>\r\n\r\n";
    // Existence is checked before loading so a missing file and an unreadable one get different
    // messages.
    if (!QFileInfo::exists(Q(path))) return heading + "Logo file missing: " + path;
    QImage image;
    if (!image.load(Q(path))) return heading + "Logo file cannot be read: " + path;
    // The logo is stored as RGB32 whatever format the file had.
    logo = image.convertToFormat(QImage::Format_RGB32);
    return std::nullopt;
}

}  // namespace tnx
