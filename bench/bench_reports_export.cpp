// The workbook of a 400-shot group with the raw sheet, as an export job writes it: the cells
// formatted from the record, the computed shots and the statistics, then saved. Goal: within 2x
// the writer's own time for the same cells, which is the second benchmark: the very cells,
// widths and bold flags of that workbook set through the writer's interface and saved.
// The formats beside it: the CSV files (shots and set-up) in under 2 ms; the .xlsx within 3x the
// .xls writer's time for the same workbook model (both save the model built once).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QString>
#include <filesystem>
#include <vector>

#include "../tests/reports/report_fixture.h"
#include "qt_bench_main.h"
#include "reports/csv_export.h"
#include "reports/workbook_export.h"
#include "xls/xlsx_file.h"

namespace {

namespace fs = std::filesystem;

struct ExportFixture {
    tnx::test::ReportFixture f;
    fs::path file = fs::temp_directory_path() / "tarnx_bench_export.xls";
    ExportFixture() {
        f.shots(400, 17);
        f.settings.AddRawToStdExcel = true;
    }
    tnx::WorkbookInputs inputs() const {
        return {*f.rec,  *f.results, f.stats,           f.table,
                f.units, f.settings, "/data/Lot 7.tnx", tnx::ExportKind::Standard};
    }
};

void BM_ExportWorkbook400WithRaw(benchmark::State& state) {
    ExportFixture x;
    std::string written;
    for (auto _ : state) written = tnx::WriteGroupWorkbook(x.inputs(), x.file.string());
    state.counters["file_bytes"] = double(fs::file_size(written));
    state.counters["sheets"] = tnx::BuildGroupWorkbook(x.inputs()).sheetCount();
    fs::remove(written);
}
BENCHMARK(BM_ExportWorkbook400WithRaw)->Unit(benchmark::kMillisecond);

// The same cells written straight through the writer: no record, no formatting.
void BM_WriterSameCells(benchmark::State& state) {
    ExportFixture x;
    const tnx::xls::Workbook model = tnx::BuildGroupWorkbook(x.inputs());
    struct Plain {
        int sheet, row, column;
        bool bold, text;
        std::string s;  // UTF-8
        double n;
    };
    std::vector<Plain> cells;
    size_t count = 0;
    for (int s = 0; s < model.sheetCount(); ++s)
        for (const auto& [key, cell] : model.sheet(s).cells()) {
            const bool text = cell.type() == tnx::xls::CellType::Text;
            cells.push_back({s, tnx::xls::Sheet::rowOf(key), tnx::xls::Sheet::columnOf(key),
                             cell.bold(), text,
                             QString::fromStdU16String(cell.text()).toStdString(), cell.number()});
        }
    std::vector<std::string> names;
    for (int s = 0; s < model.sheetCount(); ++s) names.push_back(model.sheet(s).name());
    for (auto _ : state) {
        tnx::xls::Workbook book;
        book.setSheetName(0, names[0]);
        for (size_t s = 1; s < names.size(); ++s) book.addSheet(names[s]);
        for (int s = 0; s < model.sheetCount(); ++s)
            for (const auto& [column, width] : model.sheet(s).columnWidths())
                book.sheet(s).setColumnWidth(column, width);
        for (const Plain& p : cells) {
            tnx::xls::Cell& c = book.sheet(p.sheet).cell(p.row, p.column);
            if (p.text)
                c.setValue(p.s);
            else
                c.setValue(p.n);
            c.setBold(p.bold);
        }
        book.save(x.file);
        count = cells.size();
    }
    state.counters["cells"] = double(count);
    fs::remove(x.file);
}
BENCHMARK(BM_WriterSameCells)->Unit(benchmark::kMillisecond);

void BM_Csv400(benchmark::State& state) {
    ExportFixture x;
    const std::string file = (fs::temp_directory_path() / "tarnx_bench_export.csv").string();
    std::string written;
    for (auto _ : state) written = tnx::WriteGroupCsv(x.inputs(), file);
    state.counters["shot_file_bytes"] = double(fs::file_size(written));
    fs::remove(written);
    fs::remove(tnx::SetupCsvName(written));
}
BENCHMARK(BM_Csv400)->Unit(benchmark::kMillisecond);

// The two CSV texts alone: what the export computes and formats, without the durable save of two
// files (temporary file, fsync, rename), which the storage decides.
void BM_CsvText400(benchmark::State& state) {
    ExportFixture x;
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string shots = tnx::GroupShotsCsv(x.inputs());
        const std::string setup = tnx::GroupSetupCsv(x.inputs());
        bytes = shots.size() + setup.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_CsvText400)->Unit(benchmark::kMillisecond);

// The same model saved in each workbook format.
template <bool Xlsx>
void BM_SaveModel400(benchmark::State& state) {
    ExportFixture x;
    const tnx::xls::Workbook book = tnx::BuildGroupWorkbook(x.inputs());
    const fs::path file = x.file.string() + (Xlsx ? "x" : "");
    for (auto _ : state) {
        if (Xlsx)
            tnx::xls::saveXlsx(book, file);
        else
            book.save(file);
    }
    state.counters["file_bytes"] = double(fs::file_size(file));
    fs::remove(file);
}
BENCHMARK(BM_SaveModel400<false>)->Name("BM_SaveXls400")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveModel400<true>)->Name("BM_SaveXlsx400")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tnx::bench::RunBenchmarksWith<QGuiApplication>(argc, argv);
}
