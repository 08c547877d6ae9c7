// tarnx-cli list FILE [--json]: one line per active record of a test, gun or load file (the kind
// is told by the file's first record). --json prints an array of objects keyed by the records'
// own field names, texts trimmed and dates in ISO 8601 local time.

#include <cmath>
#include <ostream>

#include "cli/command.h"
#include "cli/file_session.h"
#include "core/date_time.h"
#include "core/text_util.h"
#include "library/record_listing.h"

namespace tnx::cli {
namespace {

std::string trimmed(const auto& shortString) {
    return Trim(shortString.str());
}

bool plausibleDate(DateTime d) {
    return std::isfinite(d) && std::fabs(d) <= 2958465.0;
}

std::string jsonDate(DateTime d) {
    return plausibleDate(d) ? jsonString(IsoDateTime(d)) : "null";
}

// "YYYY-MM-DD HH:MM" for the text listing.
std::string shortDate(DateTime d) {
    if (!plausibleDate(d)) return PadRight("", 16);
    std::string iso = IsoDateTime(d);
    iso[10] = ' ';
    return iso.substr(0, 16);
}

std::string right(int v, int width) {
    return PadLeft(std::to_string(v), width);
}

// A row of columns: each but the last padded to its width, two spaces apart.
std::string row(std::initializer_list<std::pair<std::string, int>> cols) {
    std::string line;
    size_t i = 0;
    for (const auto& [text, width] : cols) {
        if (i++) line += "  ";
        line += i == cols.size() ? text : PadRight(text, width);
    }
    return TrimRight(line) + "\n";
}

void listTests(const std::vector<TestSummary>& recs, bool json, std::string& out) {
    if (json) {
        out += "[";
        for (size_t i = 0; i < recs.size(); ++i) {
            const auto& r = recs[i];
            out += i ? ",\n  " : "\n  ";
            out += "{\"RecordNo\": " + std::to_string(r.RecordNo) +
                   ", \"TestName\": " + jsonString(r.TestName) +
                   ", \"GroupNo\": " + std::to_string(r.GroupNo) +
                   ", \"ShotCount\": " + std::to_string(r.ShotCount) +
                   ", \"TestDate\": " + jsonDate(r.TestDate) +
                   ", \"Operator\": " + jsonString(r.Operator) +
                   ", \"TestBay\": " + jsonString(r.TestBay) +
                   ", \"GunName\": " + jsonString(r.GunName) +
                   ", \"LoadName\": " + jsonString(r.LoadName) +
                   ", \"Edited\": " + (r.Edited ? "true" : "false") + "}";
        }
        out += recs.empty() ? "]\n" : "\n]\n";
        return;
    }
    out += row({{"   Rec", 6},
                {"Test Name", 30},
                {"Group", 5},
                {"Shots", 5},
                {"Date", 16},
                {"Operator", 20},
                {"Gun", 20},
                {"Load", 0}});
    for (const auto& r : recs)
        out += row({{right(r.RecordNo, 6), 6},
                    {r.TestName, 30},
                    {right(r.GroupNo, 5), 5},
                    {right(r.ShotCount, 5), 5},
                    {shortDate(r.TestDate), 16},
                    {r.Operator, 20},
                    {r.GunName, 20},
                    {r.LoadName, 0}});
}

// Gun and load files: three named fields each.
template <typename Entry, typename Fields>
void listTemplates(const std::vector<Entry>& recs, const std::array<const char*, 3>& keys,
                   const std::array<const char*, 3>& headings, Fields fields, bool json,
                   std::string& out) {
    if (json) {
        out += "[";
        for (size_t i = 0; i < recs.size(); ++i) {
            auto f = fields(recs[i]);
            out += i ? ",\n  " : "\n  ";
            out += "{\"RecordNo\": " + std::to_string(recs[i].RecordNo);
            for (size_t k = 0; k < 3; ++k)
                out += std::string(", \"") + keys[k] + "\": " + jsonString(f[k]);
            out += "}";
        }
        out += recs.empty() ? "]\n" : "\n]\n";
        return;
    }
    out += row({{"   Rec", 6}, {headings[0], 20}, {headings[1], 20}, {headings[2], 0}});
    for (const auto& e : recs) {
        auto f = fields(e);
        out += row({{right(e.RecordNo, 6), 6}, {f[0], 20}, {f[1], 20}, {f[2], 0}});
    }
}

int runList(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    const bool json = hasFlag(args, "--json");
    if (args.size() != 1) {
        err << "Usage: tarnx-cli list FILE [--json]\n";
        return 2;
    }
    const std::string& path = args[0];
    FileSession s(err);
    auto kind = KindOfFile(s.files, path);
    if (!kind) return ReportNoKind(s, path, err);

    std::string text;
    bool ok = false;
    switch (*kind) {
        case RecordKind::Test:
            listTests(ListTestRecords(s.files, path, &ok), json, text);
            break;
        case RecordKind::Gun:
            listTemplates(
                ListGunRecords(s.files, path, &ok), {"GunName", "MfgModel", "Caliber"},
                {"Gun Name", "Mfg / Model", "Caliber"},
                [](const GunEntry& e) {
                    return std::array<std::string, 3>{
                        trimmed(e.Gun.GunName), trimmed(e.Gun.MfgModel), trimmed(e.Gun.Caliber)};
                },
                json, text);
            break;
        case RecordKind::Load:
            listTemplates(
                ListLoadRecords(s.files, path, &ok), {"LoadName", "BullStyle", "Powder"},
                {"Load Name", "Bullet Style", "Powder"},
                [](const LoadEntry& e) {
                    return std::array<std::string, 3>{trimmed(e.Load.LoadName),
                                                      trimmed(e.Load.BullStyle),
                                                      trimmed(e.Load.Powder)};
                },
                json, text);
            break;
    }
    if (!ok) {
        if (s.codes.FileErrorState != -1)
            err << "tarnx-cli: Error reported while reading " << path
                << "\n\nError Code: " << s.codes.FileErrorState << "\n";
        return 1;
    }
    out << text;
    return 0;
}

const CommandRegistration reg({
    "list",
    "list FILE [--json]",
    "Lists the active records of a test, gun or load file, one line each (--json: an array of "
    "objects named by the record fields).",
    runList,
});

}  // namespace
}  // namespace tnx::cli
