// Where a printout goes: the preview draws the run on its printer; without a printer the report
// is not printed and the operator is told so.

#include "app/report_destination.h"

#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <deque>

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
        // Nothing else is taken for it: the report is not printed, and the job is told so.
        destination.chooseOutput = [](OutputChoice&, bool) { return false; };
        EXPECT_EQ(destination.send({draw, false, "Lot 7 Group 3", {}}), Sent::NotPrinted);
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
    }
}

// The printer fails: that report and each one after it are offered the preview or a PDF file
// (never the printer again). A name the operator types for the file gets the overwrite question;
// No asks for another name; the files of the run are never replaced.
TEST(ReportDestinationTest, AfterAPrinterFailureEachReportIsOfferedThePreviewOrAFile) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    TempFolder dir;
    ProgramSettings settings;
    ScriptedPrompt prompt;
    ReportDestination destination(nullptr, settings, prompt);
    std::vector<bool> printerOffered;
    std::deque<int> choices = {int(OutputChoice::File), int(OutputChoice::File), -1};
    destination.chooseOutput = [&](OutputChoice& choice, bool printerUsable) {
        printerOffered.push_back(printerUsable);
        const int next = choices.front();
        choices.pop_front();
        choice = OutputChoice(next);
        return next >= 0;
    };
    const DrawReport draw = [](ReportCanvas& c, const NewPage&) {
        c.printTab({0.5, 3, Justify::Left}, "page one");
        return 1;
    };
    dir.write("victim.tnx", "records");
    dir.write("Lot 7 Group 3.pdf", "older report");
    ProtectedFiles keep;
    keep.add(dir.file("victim.tnx"), "the test file being reported");

    // Report 1: the printer fails; a PDF instead, under the proposed name after Yes.
    prompt.paths = {dir.file("Lot 7 Group 3.pdf")};
    EXPECT_EQ(
        destination.send({draw, false, "Lot 7 Group 3", dir.file("Lot 7 Group 3.pdf"), &keep}),
        Sent::Done);
    EXPECT_EQ(prompt.starts.back(), dir.file("Lot 7 Group 3.pdf"));
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[1].kind, MessageKind::Confirmation);
    EXPECT_EQ(prompt.shown[1].text,
              dir.file("Lot 7 Group 3.pdf") + " already exists.\r\nDo you want to replace it?");
    EXPECT_EQ(dir.read("Lot 7 Group 3.pdf").rfind("%PDF", 0), 0u);

    // Report 2: not to the printer again. No to the overwrite question asks again; the record
    // file typed next is refused with a message.
    prompt.shown.clear();
    prompt.answers = {Answer::No, Answer::Yes};
    prompt.paths = {dir.file("Lot 7 Group 3.pdf"), dir.file("victim.tnx")};
    EXPECT_EQ(
        destination.send({draw, false, "Lot 7 Group 4", dir.file("Lot 7 Group 4.pdf"), &keep}),
        Sent::NotPrinted);
    EXPECT_EQ(prompt.starts.back(), dir.file("Lot 7 Group 3.pdf"));  // where the operator was
    ASSERT_EQ(prompt.shown.size(), 3u);
    EXPECT_NE(prompt.shown[2].text.find("the test file being reported"), std::string::npos);
    EXPECT_EQ(dir.read("victim.tnx"), "records");

    // Report 3: nothing taken; not asked again for the rest of the job.
    EXPECT_EQ(destination.send({draw, true, "Lot 7 Group 5", {}}), Sent::NotPrinted);
    EXPECT_EQ(destination.send({draw, false, "Lot 7 Group 6", {}}), Sent::NotPrinted);
    EXPECT_EQ(printerOffered, (std::vector<bool>{false, false, false}));
}

}  // namespace
}  // namespace tnx::testing

namespace tnx::testing {
namespace {

// The preview records each page on its own: a clip drawn on one page (the CEP circles inside the
// report's target) must leave the pages after it whole, as the PDF file does.
QImage PreviewPage(bool clipOnPageOne, int pageNo) {
    QPrinter printer;
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintPreviewWidget preview(&printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* p) {
        PaintReport(*p, [&](ReportCanvas& c, const NewPage& newPage) {
            if (clipOnPageOne) {
                c.setClip(1, 1, 2, 2);
                c.setPen(Qt::blue, 0.01);
                c.ellipse(0.5, 0.5, 2.5, 2.5, false, Qt::black);
                c.clearClip();
            }
            c.setPen(Qt::black, 0.01);
            c.ellipse(3, 3, 6, 6, true, Qt::black);
            newPage();
            c.ellipse(1, 4, 7, 10, true, Qt::black);
            return 2;
        });
    });
    preview.setViewMode(QPrintPreviewWidget::SinglePageView);
    preview.resize(400, 560);
    preview.show();
    preview.updatePreview();
    preview.setCurrentPage(pageNo);
    preview.fitInView();
    QCoreApplication::processEvents();
    return preview.grab().toImage();
}

int DarkPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 64;
    return n;
}

TEST(ReportDestinationTest, AClipOnOnePageOfThePreviewLeavesTheNextPageWhole) {
    const QImage plain = PreviewPage(false, 2);
    const QImage clipped = PreviewPage(true, 2);
    ASSERT_GT(DarkPixels(plain), 1000);
    EXPECT_TRUE(clipped == plain) << DarkPixels(clipped) << " dark pixels of " << DarkPixels(plain);
}

}  // namespace
}  // namespace tnx::testing
