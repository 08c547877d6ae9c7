// Where a printout goes: the preview draws the run on its printer; without a printer the report
// is not printed and the operator is told so.

#include "app/report_destination.h"

#include <QPrinterInfo>

#include "app_fixture.h"

namespace tnx::testing {
namespace {

TEST(ReportDestinationTest, PreviewDrawsTheRunAndAMissingPrinterIsReported) {
    ProgramSettings settings;
    settings.PaperSize = "A4";
    ScriptedPrompt prompt;
    ReportDestination destination(nullptr, settings, prompt);
    int runs = 0;
    QSizeF page;
    const DrawReport draw = [&](ReportCanvas& c, const NewPage& newPage) {
        ++runs;
        page = QSizeF(c.pageWidth(), c.pageHeight());
        c.printTab({0.5, 3, Justify::Left}, "page one");
        newPage();
        c.printTab({0.5, 3, Justify::Left}, "page two");
        return 2;
    };
    destination.preview(draw, false);
    EXPECT_GE(runs, 1);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // No printer: the paper is the setting's.
        EXPECT_NEAR(page.width(), 8.27, 0.01);
        EXPECT_NEAR(page.height(), 11.69, 0.01);
        EXPECT_FALSE(destination.send(draw, false, "Lot 7 Group 3"));
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
    }
}

}  // namespace
}  // namespace tnx::testing
