// Writing the largest workbook an export makes: four sheets of 400 rows by 8 columns (the most
// shots a group holds), half numbers and half texts, built and saved to a file. Goal: under 20 ms.
// The lower bound printed beside it is the time to write the same number of bytes to a file
// with no formatting at all.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "xls/workbook.h"

namespace {

namespace fs = std::filesystem;

fs::path benchFile() {
    return fs::temp_directory_path() / "tarnx_bench_xls_write.xls";
}

tnx::xls::Workbook buildExportSizedWorkbook() {
    tnx::xls::Workbook book;
    book.setSheetName(0, "Test Setup");
    for (const char* name : {"Test Data", "Test Summary", "Raw Time Data"}) book.addSheet(name);
    for (int s = 0; s < 4; ++s) {
        tnx::xls::Sheet& sheet = book.sheet(s);
        for (int c = 0; c < 8; ++c) sheet.setColumnWidth(c, 100 + 10 * c);
        for (int r = 0; r < 400; ++r) {
            for (int c = 0; c < 8; ++c) {
                tnx::xls::Cell& cell = sheet.cell(r, c);
                if (c % 2 == 0)
                    cell.setValue(2850.123456 + r * 0.731 - c * 17.25);
                else
                    cell.setValue(r % 25 == 0 ? "----" : "Shot " + std::to_string(r + 1) + " ft/s");
                cell.setBold(r < 2);
            }
        }
    }
    return book;
}

void BM_XlsBuildAndSave4x400x8(benchmark::State& state) {
    const fs::path file = benchFile();
    for (auto _ : state) {
        const tnx::xls::Workbook book = buildExportSizedWorkbook();
        book.save(file);
    }
    state.counters["file_bytes"] = double(fs::file_size(file));
    fs::remove(file);
}
BENCHMARK(BM_XlsBuildAndSave4x400x8)->Unit(benchmark::kMillisecond);

void BM_XlsBuildOnly(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(buildExportSizedWorkbook());
}
BENCHMARK(BM_XlsBuildOnly)->Unit(benchmark::kMillisecond);

void BM_XlsFileImageOnly(benchmark::State& state) {
    const tnx::xls::Workbook book = buildExportSizedWorkbook();
    for (auto _ : state) benchmark::DoNotOptimize(book.fileImage());
}
BENCHMARK(BM_XlsFileImageOnly)->Unit(benchmark::kMillisecond);

// Lower bound: the same number of bytes written and flushed to disk, as save does.
void BM_XlsLowerBoundPlainWrite(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = buildExportSizedWorkbook().fileImage();
    const fs::path file = benchFile();
    for (auto _ : state) {
        FILE* f = std::fopen(file.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fflush(f);
        fsync(fileno(f));
        std::fclose(f);
    }
    fs::remove(file);
}
BENCHMARK(BM_XlsLowerBoundPlainWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
