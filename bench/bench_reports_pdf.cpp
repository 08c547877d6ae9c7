// A 400-shot standard report written as PDF, against a lower bound: QPdfWriter drawing the same
// number of texts, lines and circles on the same number of pages at fixed positions, with no
// layout logic. Goal: the report within 2x the lower bound, and its PDF under 150 KB with the
// fonts embedded (the "bytes" counter).

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include "../tests/reports/report_fixture.h"
#include "qt_bench_main.h"
#include "reports/report_output.h"
#include "reports/standard_report.h"

namespace {

using tnx::test::ReportFixture;

QByteArray WriteStandard(const ReportFixture& f, const tnx::ReportEnvironment& env) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(tnx::PageSizeOf(tnx::PaperSize::Letter));
        writer.setResolution(1200);
        tnx::PaintReport(writer, [&](tnx::ReportCanvas& c, const tnx::NewPage& np) {
            return tnx::DrawStandardReport(c, env, f.group(), np);
        });
    }
    return buffer.data();
}

void BM_StandardReport400(benchmark::State& state) {
    ReportFixture f;
    f.shots(400, 17);
    const tnx::ReportEnvironment env = f.env();
    size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = WriteStandard(f, env);
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StandardReport400)->Unit(benchmark::kMillisecond);

// The same 7 pages drawn without layout: 15 x 3 test-block texts, the 400 holes and 40 grid
// lines on page 1; on each shot page a heading and 8 cells for each of 70 rows; 25 summary cells
// and the footers.
void BM_LowerBoundSameDrawing(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setPageSize(tnx::PageSizeOf(tnx::PaperSize::Letter));
            writer.setResolution(1200);
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter p(&writer);
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPointSizeF(8);
            QFont bold = font;
            bold.setBold(true);
            p.setFont(font);
            const double dpi = 1200;
            p.setPen(QPen(Qt::black, 0.01 * dpi));
            for (int i = 0; i < 45; ++i) {
                p.setFont(i % 2 ? font : bold);
                p.drawText(QPointF((0.5 + 2.2 * (i % 3)) * dpi, (0.7 + 0.128 * (i / 3)) * dpi),
                           QStringLiteral("Label %1:").arg(i));
            }
            for (int i = 0; i < 40; ++i)
                p.drawLine(QPointF((1.15 + 0.155 * i) * dpi, 3.15 * dpi),
                           QPointF((1.15 + 0.155 * i) * dpi, 9.35 * dpi));
            p.setBrush(Qt::black);
            for (int i = 0; i < 400; ++i)
                p.drawEllipse(QPointF((2 + (i % 40) * 0.1) * dpi, (4 + (i / 40) * 0.3) * dpi),
                              0.02 * dpi, 0.02 * dpi);
            p.drawText(QPointF(0.5 * dpi, 10.65 * dpi), QStringLiteral("Page 1 of 7"));
            int shot = 1;
            for (int page = 2; page <= 7; ++page) {
                writer.newPage();
                p.setFont(bold);
                p.drawText(QPointF(3.5 * dpi, 0.85 * dpi), QStringLiteral("TARNEX SHOT DATA"));
                p.setFont(font);
                for (int row = 0; row < 70 && shot <= 400; ++row, ++shot) {
                    const double y = (1.2 + 0.128 * row) * dpi;
                    p.drawText(QPointF(1.0 * dpi, y), QString::number(shot));
                    p.drawText(QPointF(1.5 * dpi, y),
                               QStringLiteral("%1").arg(0.063 * shot, 0, 'f', 6));
                    for (int c = 0; c < 6; ++c)
                        p.drawText(QPointF((2.3 + 0.7 * c) * dpi, y),
                                   QString::number(950 + c + shot));
                }
                if (page == 7)
                    for (int i = 0; i < 25; ++i)
                        p.drawText(
                            QPointF((2.3 + 0.7 * (i % 5)) * dpi, (8 + 0.128 * (i / 5)) * dpi),
                            QString::number(i * 3.25, 'f', 2));
                p.drawText(QPointF(0.5 * dpi, 10.65 * dpi),
                           QStringLiteral("Page %1 of 7").arg(page));
            }
        }
        bytes = buffer.data().size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LowerBoundSameDrawing)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tnx::bench::RunBenchmarksWith<QGuiApplication>(argc, argv);
}
