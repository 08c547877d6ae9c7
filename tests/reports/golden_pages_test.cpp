// Page images of a fixed group at 50 dpi, compared with the golden images under
// tests/data/reports with a tolerance, so that a change of the layout is seen. After a deliberate
// change, look at the new pages and write them again with TARNX_UPDATE_GOLDEN=1.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "reports/pdf_reader.h"
#include "reports/report_fixture.h"
#include "reports/report_output.h"
#include "reports/standard_report.h"
#include "support/test_paths.h"

namespace tnx {
namespace {

const QString kGolden = QString::fromStdString(tnx::test::TestDataDir() + "/reports/");

// Mean difference of the grey levels, and the share of pixels that differ by more than a quarter.
struct Difference {
    double mean = 255;
    double strong = 1;
};

Difference Compare(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return {};
    double sum = 0;
    long strong = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
            sum += d;
            if (d > 64) ++strong;
        }
    const double n = static_cast<double>(a.width()) * a.height();
    return {sum / n, strong / n};
}

void CheckPages(const char* name, const DrawReport& draw, int pages) {
    QTemporaryDir dir;
    const std::string pdf = dir.path().toStdString() + "/golden.pdf";
    const PdfResult r = WriteReportPdf(pdf, PaperSize::Letter, "Lot 7 Group 3", draw);
    ASSERT_TRUE(r.written) << r.error;
    ASSERT_EQ(r.pages, pages);
    const bool update = std::getenv("TARNX_UPDATE_GOLDEN") != nullptr;
    for (int p = 1; p <= pages; ++p) {
        const QImage page = test::PageImage(pdf, p, 50, dir.path() + "/page");
        ASSERT_FALSE(page.isNull());
        const QString golden = kGolden + QString("%1_p%2.png").arg(name).arg(p);
        if (update) {
            page.save(golden);
            continue;
        }
        const QImage expected(golden);
        ASSERT_FALSE(expected.isNull()) << "missing " << golden.toStdString();
        const Difference d = Compare(page, expected);
        EXPECT_LT(d.mean, 1.5) << golden.toStdString();
        EXPECT_LT(d.strong, 0.003) << golden.toStdString();
    }
}

TEST(GoldenPages, StandardReport) {
    test::ReportFixture f;
    f.shots(12, 3);
    f.settings.ShowGroupCenter = true;
    f.settings.AllowReportTitle = true;
    f.settings.TitleReport = "Acceptance Lot 7";
    f.rec->TestNote = "Ambient 15 C, light wind from the left; barrel 2 after 600 rounds.";
    f.rec->Load.LoadNote = "Lot 7 of the 2026 order";
    const ReportEnvironment env = f.env("/range/TestData.tnx");
    CheckPages(
        "standard",
        [&](ReportCanvas& c, const NewPage& np) {
            return DrawStandardReport(c, env, f.group(), np);
        },
        2);
}

TEST(GoldenPages, ColourRawReport) {
    test::ReportFixture f;
    f.shots(12);
    f.settings.ColorPrint = true;
    f.settings.UseAltFont = true;
    const ReportEnvironment env = f.env("/range/TestData.tnx");
    CheckPages(
        "raw",
        [&](ReportCanvas& c, const NewPage& np) { return DrawRawReport(c, env, *f.rec, np); }, 1);
}

}  // namespace
}  // namespace tnx
