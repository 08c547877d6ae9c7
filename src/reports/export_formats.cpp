/*
 * Converts between export formats and their lower-case names, and reads a list of names into an
 * ExportFormatSet, either leniently or strictly. It also writes a set back as text. It sends a
 * group's file naming and writing to the writer of the chosen format, with Xls as the fallback
 * wherever the enum holds no listed value.
 */
#include "reports/export_formats.h"

#include <algorithm>
#include <cctype>

#include "reports/csv_export.h"
#include "reports/output_name.h"
#include "xls/xlsx_file.h"

namespace tnx {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // Casting to unsigned char keeps tolower defined for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Splits at commas and blanks, dropping empty pieces unless `keepEmpty`.
std::vector<std::string> Names(std::string_view text, bool keepEmpty) {
    std::vector<std::string> names;
    std::string current;
    bool any = false;
    for (char c : text) {
        // In lenient mode blanks separate names just as commas do, so " xls, csv " gives "xls" and
        // "csv". In strict mode only commas separate and blanks are dropped, so "xls,,csv" gives
        // "xls", "" and "csv", while "xls csv" gives the single name "xlscsv".
        if (c == ',' || (!keepEmpty && std::isspace(static_cast<unsigned char>(c)))) {
            if (!current.empty() || (keepEmpty && c == ',')) names.push_back(current);
            current.clear();
            any = true;
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            current += c;
        }
    }
    // With keepEmpty, a trailing comma yields a final empty name. Text with no comma and no name,
    // such as "" or "  ", yields no names at all.
    if (!current.empty() || (keepEmpty && any)) names.push_back(current);
    return names;
}

}  // namespace

const char* ExportFormatName(ExportFormat f) {
    switch (f) {
        case ExportFormat::Xls:
            return "xls";
        case ExportFormat::Xlsx:
            return "xlsx";
        case ExportFormat::Csv:
            return "csv";
    }
    // Reached only for a value outside the enum's listed ones.
    return "xls";
}

std::optional<ExportFormat> ExportFormatFromName(std::string_view name) {
    // Matching ignores case: "CSV" and "Csv" both give Csv.
    const std::string lower = Lower(name);
    for (ExportFormat f : kExportFormats)
        if (lower == ExportFormatName(f)) return f;
    return std::nullopt;
}

bool ExportFormatSet::has(ExportFormat f) const {
    switch (f) {
        case ExportFormat::Xls:
            return xls;
        case ExportFormat::Xlsx:
            return xlsx;
        case ExportFormat::Csv:
            return csv;
    }
    return false;
}

void ExportFormatSet::set(ExportFormat f, bool on) {
    switch (f) {
        case ExportFormat::Xls:
            xls = on;
            break;
        case ExportFormat::Xlsx:
            xlsx = on;
            break;
        case ExportFormat::Csv:
            csv = on;
            break;
    }
}

ExportFormatSet ParseExportFormats(std::string_view text) {
    ExportFormatSet set;
    for (const std::string& name : Names(text, false))
        if (auto f = ExportFormatFromName(name)) set.set(*f, true);
    // Unknown names are ignored and an empty result falls back to xls, so "pdf" or "" gives {xls}.
    if (set.empty()) set.xls = true;
    return set;
}

std::optional<ExportFormatSet> ParseExportFormatsStrict(std::string_view text, std::string& bad) {
    ExportFormatSet set;
    const std::vector<std::string> names = Names(text, true);
    // When there are no names at all, the whole text is reported as the bad part.
    if (names.empty()) {
        bad = std::string(text);
        return std::nullopt;
    }
    for (const std::string& name : names) {
        const auto f = ExportFormatFromName(name);
        // The first unknown or empty name stops the parse, so "xls,foo" reports "foo". Repeated
        // names are accepted.
        if (!f) {
            bad = name;
            return std::nullopt;
        }
        set.set(*f, true);
    }
    return set;
}

std::string ExportFormatsText(const ExportFormatSet& set) {
    std::string text;
    for (ExportFormat f : kExportFormats) {
        if (!set.has(f)) continue;
        // Names follow kExportFormats order, joined by commas without blanks, so a non-empty set
        // reads back the same through either parser.
        if (!text.empty()) text += ',';
        text += ExportFormatName(f);
    }
    return text;
}

std::string GroupExportName(const std::string& folder, const std::string& testName, int group,
                            ExportKind kind, ExportFormat format) {
    switch (format) {
        case ExportFormat::Xls:
            return GroupWorkbookName(folder, testName, group, kind);
        case ExportFormat::Xlsx:
            return GroupFileName(folder, testName, group,
                                 kind == ExportKind::RawData ? " Raw.xlsx" : ".xlsx");
        case ExportFormat::Csv:
            return GroupCsvName(folder, testName, group);
    }
    return GroupWorkbookName(folder, testName, group, kind);
}

std::string WriteGroupExport(const WorkbookInputs& in, const std::string& file, ExportFormat format,
                             const OutputRules& rules) {
    switch (format) {
        case ExportFormat::Xls:
            // Xls leaves the switch and falls through to the binary workbook writer below, as does
            // any value outside the enum.
            break;
        case ExportFormat::Xlsx:
            // The workbook is built and turned into the whole xlsx image in memory, then written
            // in a single call.
            return WriteExportFile(file, rules, xls::xlsxFileImage(BuildGroupWorkbook(in)),
                                   "workbook");
        case ExportFormat::Csv:
            return WriteGroupCsv(in, file, rules);
    }
    return WriteGroupWorkbook(in, file, rules);
}

}  // namespace tnx
