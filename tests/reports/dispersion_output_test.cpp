// The dispersion figures on paper and in the workbook, each behind its own setting: the page after
// the summary (read back with poppler), the CEP circles on the report's target (page images), and
// the "Dispersion" sheet (read back with python3-xlrd and LibreOffice). With the settings off the
// golden pages and the workbook tests show that nothing else moved.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "compute/dispersion.h"
#include "compute/dispersion_texts.h"
#include "reports/cli_run.h"
#include "reports/dispersion_sheet.h"
#include "reports/pdf_reader.h"
#include "reports/report_fixture.h"
#include "reports/report_output.h"
#include "reports/standard_report.h"
#include "reports/workbook_export.h"
#include "xls/xls_test_support.h"

namespace tnx {
namespace {

using test::ReportFixture;

struct Pdf {
    QTemporaryDir dir;
    std::string path;
    PdfResult result;
};

std::unique_ptr<Pdf> WriteStandard(const ReportFixture& f) {
    auto pdf = std::make_unique<Pdf>();
    pdf->path = pdf->dir.path().toStdString() + "/report.pdf";
    const ReportEnvironment env = f.env();
    pdf->result = WriteReportPdf(pdf->path, PaperSize::Letter, "Lot 7 Group 3",
                                 [&](ReportCanvas& c, const NewPage& np) {
                                     return DrawStandardReport(c, env, f.group(), np);
                                 });
    return pdf;
}

TEST(DispersionReport, PageAfterTheSummaryCountedInEveryFooter) {
    ReportFixture f;
    f.shots(12, 3);
    const auto plain = WriteStandard(f);
    ASSERT_TRUE(plain->result.written) << plain->result.error;
    const int partPages = plain->result.pages;

    f.settings.DispersionReport = true;
    const auto pdf = WriteStandard(f);
    ASSERT_TRUE(pdf->result.written) << pdf->result.error;
    ASSERT_EQ(pdf->result.pages, partPages + 1);
    const std::string total = " of " + std::to_string(partPages + 1);
    for (int page = 1; page <= partPages + 1; ++page)
        EXPECT_NE(test::PageText(pdf->path, page).find("Page " + std::to_string(page) + total),
                  std::string::npos)
            << page;

    const std::string last = test::PageText(pdf->path, partPages + 1);
    const DispersionTexts t = DispersionValueTexts(ComputeDispersion(*f.rec, *f.results),
                                                   f.rec->MuzlToTrgt, f.units, f.table);
    EXPECT_NE(last.find("TARNEX DISPERSION DATA"), std::string::npos) << last;
    EXPECT_NE(last.find("Located Shots:"), std::string::npos) << last;
    for (const auto& line : t.lines) {
        EXPECT_NE(last.find(line.label), std::string::npos) << line.label;
        EXPECT_NE(last.find(line.value), std::string::npos) << line.label << " " << line.value;
    }
    EXPECT_NE(last.find("Angular sizes at 300.00 feet"), std::string::npos) << last;
    EXPECT_NE(last.find(t.angles[2].moa), std::string::npos);
    // The summary page is as it was but for the count in its footer.
    std::string before = test::PageText(plain->path, partPages);
    const std::string oldTotal = " of " + std::to_string(partPages);
    before.replace(before.find(oldTotal), oldTotal.size(), total);
    EXPECT_EQ(test::PageText(pdf->path, partPages), before);
}

// The circles are drawn about the group centre with the picture's scale: the only pixels the
// setting changes on page 1 span 2 x CEP 90 across, centred on the group centre.
TEST(DispersionReport, CepCirclesOnTheTargetInItsScale) {
    ReportFixture f;
    f.shots(12);
    f.rec->Gun.HoleSize = 0.3;
    f.settings.ColorPrint = true;
    const int dpi = 100;
    const auto plain = WriteStandard(f);
    const QImage without = test::PageImage(plain->path, 1, dpi, plain->dir.path() + "/p1");
    f.settings.ShowCepCircles = true;
    const auto pdf = WriteStandard(f);
    const QImage with = test::PageImage(pdf->path, 1, dpi, pdf->dir.path() + "/p1");
    ASSERT_FALSE(with.isNull());
    ASSERT_EQ(with.size(), without.size());

    int left = with.width(), right = -1, top = with.height(), bottom = -1;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "the circles changed nothing";

    // The picture's scale (Part of the layout): side 6.5 in over the larger extent of the
    // impacts widened by four hole sizes each way; x from the widened minimum.
    const DispersionStats d = ComputeDispersion(*f.rec, *f.results);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int n = 1; n <= 12; ++n) {
        minX = std::min(minX, (*f.results)[n].Horz), maxX = std::max(maxX, (*f.results)[n].Horz);
        minY = std::min(minY, (*f.results)[n].Vert), maxY = std::max(maxY, (*f.results)[n].Vert);
    }
    const double widen = 4 * 0.3, range = std::max(maxX - minX, maxY - minY) + 2 * widen;
    const double scale = 6.5 / range;  // page inches per target inch
    const double across = 2 * d.Cep90 * scale * dpi;
    ASSERT_LT(across, 6.5 * dpi);  // inside the square, so no clipping in this group
    EXPECT_NEAR(right - left, across, 3);
    EXPECT_NEAR(bottom - top, across, 3);
    // The narrower extent is centred in the square, so x = minimum shown is mid - range / 2.
    const double centreX = 1.0 + (d.CenterX - ((minX + maxX) / 2 - range / 2)) * scale;
    EXPECT_NEAR((left + right) / 2.0, centreX * dpi, 3);
    // In colour the 50 % circle is blue: its leftmost point.
    const QRgb at50 = with.pixel(static_cast<int>(std::lround((centreX - d.Cep50 * scale) * dpi)),
                                 (top + bottom) / 2);
    EXPECT_GT(qBlue(at50), qRed(at50) + 60) << std::hex << at50;
}

class DispersionWorkbook : public ::testing::Test {
  protected:
    DispersionWorkbook() {
        f.shots(12, 3);
        f.settings.DispersionSheet = true;
    }
    xls::test::ReadBook writeAndRead(const std::string& name = "Lot 7") {
        file = WriteGroupWorkbook(
            {*f.rec, *f.results, f.stats, f.table, f.units, f.settings, "/data/T.tnx"},
            GroupWorkbookName(dir.path().string() + "/", name, 3, ExportKind::Standard));
        xls::test::ReadBook book = xls::test::readWithXlrd(file);
        EXPECT_TRUE(book.ok) << book.output.substr(0, 2000);
        return book;
    }
    const xls::test::ReadCell& cell(const xls::test::ReadSheet& s, int row, int column) {
        static const xls::test::ReadCell empty{};
        const auto it = s.cells.find({row, column});
        return it == s.cells.end() ? empty : it->second;
    }

    ReportFixture f;
    xls::test::ScratchDir dir;
    std::string file;
};

TEST_F(DispersionWorkbook, LastSheetHoldsTheFiguresAsNumbersInTheUnitsOfTheRun) {
    for (bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "English");
        if (metric) f.units = UnitSystem::MetricDefaults();
        f.units.computeReciprocals();
        // As typed in metres: the setup page reads a number in single precision.
        if (metric) f.rec->MuzlToTrgt = static_cast<double>(91.44f) / 0.3048;
        const xls::test::ReadBook book = writeAndRead();
        ASSERT_EQ(book.sheets.size(), 5u);
        EXPECT_EQ(book.sheets[3].name, "Raw Time Data");
        const xls::test::ReadSheet& s = book.sheets.back();
        EXPECT_EQ(s.name, kDispersionSheetName);

        const DispersionStats d = ComputeDispersion(*f.rec, *f.results);
        const double len = f.units.toDisplay(UnitKind::SmallLength, 1.0);
        const double vel = f.units.toDisplay(UnitKind::Velocity, 1.0);
        struct Row {
            int row;
            const char* label;
            double value;
        };
        const Row rows[] = {{2, "Located Shots", 11},
                            {3, "Velocities", 11},
                            {4, "Center Horz", d.CenterX * len},
                            {7, "CEP 50%", d.Cep50 * len},
                            {8, "CEP 90%", d.Cep90 * len},
                            {11, "Rayleigh Sigma 90% CI High", d.RayleighSigmaCi90.High * len},
                            {14, "Figure of Merit", d.FigureOfMerit * len},
                            {19, "Velocity SD 90% CI High", d.VelocitySdCi90.High * vel}};
        for (const Row& r : rows) {
            EXPECT_EQ(cell(s, r.row, 0).text, r.label);
            EXPECT_TRUE(cell(s, r.row, 0).bold);
            EXPECT_EQ(cell(s, r.row, 1).type, xls::test::kXlrdNumber) << r.label;
            EXPECT_NEAR(cell(s, r.row, 1).number, r.value, 1e-12 * std::fabs(r.value)) << r.label;
        }
        EXPECT_EQ(cell(s, 7, 2).text, metric ? "cm" : "in");
        EXPECT_EQ(cell(s, 19, 2).text, metric ? "mps" : "fps");
        // Angular sizes: distance in the run's units, then size, MOA and mrad per row.
        EXPECT_EQ(cell(s, 21, 0).text, "Angular Sizes at");
        // The distance as the setup shows it, not the 91.44000244… a metric entry stores.
        EXPECT_DOUBLE_EQ(cell(s, 21, 1).number, metric ? 91.44 : 300);
        EXPECT_EQ(cell(s, 22, 2).text, "MOA");
        EXPECT_EQ(cell(s, 25, 0).text, "CEP 50%");
        EXPECT_NEAR(cell(s, 25, 2).number, d.Moa.Cep50, 1e-12 * d.Moa.Cep50);
        EXPECT_NEAR(cell(s, 25, 3).number, d.Mrad.Cep50, 1e-12 * d.Mrad.Cep50);
    }
}

TEST_F(DispersionWorkbook, FiguresAGroupCannotHaveReadAsDashes) {
    f.shots(2);  // two located shots: figures, but no interval
    const xls::test::ReadSheet s = writeAndRead().sheets.back();
    EXPECT_EQ(cell(s, 7, 1).type, xls::test::kXlrdNumber);  // CEP 50
    for (int row : {10, 11, 18, 19}) {                      // the four interval bounds
        EXPECT_EQ(cell(s, row, 1).type, xls::test::kXlrdText) << row;
        EXPECT_EQ(cell(s, row, 1).text, "----") << row;
    }
}

// LibreOffice reads the sheet too: every sheet to CSV, the dispersion one among them.
TEST_F(DispersionWorkbook, LibreOfficeReadsTheSheet) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; scripts/setup.sh installs "
                        "libreoffice-calc-nogui";
    writeAndRead("LO");
    const std::string out = (dir.path() / "csv").string();
    const std::string command =
        "cd '" + dir.path().string() + "' && HOME='" + dir.path().string() +
        "' soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,"
        "true,false,false,false,-1' --outdir '" +
        out + "' '" + file + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out + "/LO Group 3-Dispersion.csv");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const DispersionStats d = ComputeDispersion(*f.rec, *f.results);
    char cep[64];
    std::snprintf(cep, sizeof cep, "CEP 50%%,%.6f", d.Cep50);
    EXPECT_NE(text.find(std::string(cep).substr(0, 14)), std::string::npos) << text;
    EXPECT_NE(text.find("Located Shots,11"), std::string::npos) << text;
    EXPECT_NE(text.find(",in,MOA,mrad"), std::string::npos) << text;
}

// tarnx-cli asks for the page and the sheet with --dispersion, whatever the settings say.
TEST(DispersionCli, ReportPageAndWorkbookSheetOnRequest) {
    QTemporaryDir dir;
    const QString home = dir.path() + "/home";
    test::MakeCliHome(home.toStdString());
    const auto run = [&](const QStringList& args) {
        const test::CliRun r = test::RunCli(home, args);
        EXPECT_EQ(r.code, 0) << r.err;
    };
    const QString& group = test::kCliGroupFile;
    const std::string pdf = (dir.path() + "/lot7.pdf").toStdString();
    run({"report", group, "Lot 7", "1", "--pdf", QString::fromStdString(pdf), "--dispersion"});
    EXPECT_EQ(test::PdfInfo(pdf, "Pages"), "3");
    const std::string page3 = test::PageText(pdf, 3);
    EXPECT_NE(page3.find("TARNEX DISPERSION DATA"), std::string::npos) << page3;
    EXPECT_NE(page3.find("CEP 50%:"), std::string::npos) << page3;
    EXPECT_NE(page3.find("Page 3 of 3"), std::string::npos) << page3;

    const QString xls = dir.path() + "/lot7.xls";
    run({"export", group, "Lot 7", "1", "--xls", xls, "--dispersion"});
    const xls::test::ReadBook book = xls::test::readWithXlrd(xls.toStdString());
    ASSERT_TRUE(book.ok) << book.output;
    EXPECT_EQ(book.sheets.back().name, kDispersionSheetName);
}

}  // namespace
}  // namespace tnx
