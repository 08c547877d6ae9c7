// tarnx-cli list FILE [options] [--json]: one line per active record of a test, gun or load file
// (the kind is told by the file's first record), through the same listing as the data browser:
// --templates or --groups list only templates or only recorded groups of a test file, --from and
// --to limit the test date to whole days, --gun and --load search whole gun and load names,
// --sort name|date|off orders the rows as the browser does (gun and load files: name or off).
// --json prints an array of objects keyed by the records' own field names, texts trimmed and
// dates in ISO 8601 local time.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <tuple>

#include "cli/command.h"
#include "cli/file_session.h"
#include "core/date_time.h"
#include "core/text_util.h"
#include "library/listing.h"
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

// The listed records with trimmed texts, as the text and JSON outputs print them.
std::vector<TestSummary> summaries(const std::vector<ListedTest>& rows) {
    std::vector<TestSummary> out;
    out.reserve(rows.size());
    for (const ListedTest& t : rows)
        out.push_back({t.RecordNo, trimmed(t.TestName), t.GroupNo, t.ShotCount, t.TestDate,
                       trimmed(t.Operator), trimmed(t.TestBay), trimmed(t.GunName),
                       trimmed(t.LoadName), t.Edited});
    return out;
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
                   ", \"Edited\": " + (r.Edited ? "true" : "false") +
                   ", \"Expect\": " + jsonString(ExpectationText(r.TestName, r.GroupNo)) + "}";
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
            // What delete --expect takes for the record: its name.
            out += ", \"Expect\": " + jsonString(ExpectationText(f[0], std::nullopt)) + "}";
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

// YYYY-MM-DD as a whole day; false when it is no date.
bool parseDay(const std::string& text, DateTime& day) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 ||
        y < 1 || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    day = EncodeDate(y, m, d);
    DateTimeParts p = DecodeDateTime(day);
    return p.year == y && p.month == m && p.day == d;
}

constexpr const char* kUsage =
    "Usage: tarnx-cli list FILE [--templates | --groups] [--from YYYY-MM-DD] [--to YYYY-MM-DD]\n"
    "                      [--gun NAME] [--load NAME] [--sort name|date|off] [--json]\n";

int runList(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    const bool json = hasFlag(args, "--json");
    TestListingQuery q;
    const bool templates = hasFlag(args, "--templates");
    const bool groups = hasFlag(args, "--groups");
    q.which = templates ? TestSelection::Templates
                        : (groups ? TestSelection::Groups : TestSelection::All);
    bool ok = true, optOk = true;
    auto option = [&](const char* name, bool& active, std::string& value) {
        bool present = std::find(args.begin(), args.end(), name) != args.end();
        value = takeOption(args, name, ok);
        optOk = optOk && ok;
        active = present;
    };
    std::string from, to, sort;
    bool sortGiven = false;
    option("--from", q.fromActive, from);
    option("--to", q.toActive, to);
    option("--gun", q.gunActive, q.gunName);
    option("--load", q.loadActive, q.loadName);
    option("--sort", sortGiven, sort);
    if (!optOk || args.size() != 1 || (templates && groups) ||
        (sortGiven && sort != "name" && sort != "date" && sort != "off")) {
        err << kUsage;
        return 2;
    }
    // A date that is no date, and a range that holds no day, are named rather than listed as
    // an empty file.
    for (auto [active, name, text, day] : {std::tuple{q.fromActive, "--from", &from, &q.fromDay},
                                           std::tuple{q.toActive, "--to", &to, &q.toDay}}) {
        if (active && !parseDay(*text, *day)) {
            err << "tarnx-cli list: " << name << " is not a date (YYYY-MM-DD): '" << *text << "'\n";
            return 2;
        }
    }
    if (q.fromActive && q.toActive && q.fromDay > q.toDay) {
        err << "tarnx-cli list: --from " << from << " is after --to " << to
            << ": no day lies between them\n";
        return 2;
    }
    q.sort = sort == "name" ? ListSort::Name : (sort == "date" ? ListSort::Date : ListSort::Off);
    const std::string& path = args[0];
    FileSession s(err);
    auto kind = KindOfFile(s.files, path);
    if (!kind) return ReportNoKind(s, path, err);
    const bool testOnly = templates || groups || q.fromActive || q.toActive || q.gunActive ||
                          q.loadActive || q.sort == ListSort::Date;
    if (*kind != RecordKind::Test && testOnly) {
        err << "tarnx-cli: " << path << " is a " << KindInfo(*kind).word
            << " file: only --sort name|off applies to it\n";
        return 2;
    }

    std::string text;
    ListingState state;
    if (*kind == RecordKind::Test) {
        TestListing l = ListTests(s.files, path, q);
        state = l.state;
        listTests(summaries(l.rows), json, text);
    } else {
        const bool isGun = *kind == RecordKind::Gun;
        TemplateListing l = ListTemplates(s.files, *kind, path, q.sort == ListSort::Name);
        state = l.state;
        listTemplates(
            l.rows,
            isGun ? std::array<const char*, 3>{"GunName", "MfgModel", "Caliber"}
                  : std::array<const char*, 3>{"LoadName", "BullStyle", "Powder"},
            isGun ? std::array<const char*, 3>{"Gun Name", "Mfg / Model", "Caliber"}
                  : std::array<const char*, 3>{"Load Name", "Bullet Style", "Powder"},
            [](const ListedTemplate& e) {
                return std::array<std::string, 3>{Trim(e.Name), Trim(e.Second), Trim(e.Third)};
            },
            json, text);
    }
    // A file with nothing active, or nothing that passes the search, lists no rows.
    if (state != ListingState::Listed && state != ListingState::NoRows &&
        state != ListingState::EmptyOrMissing) {
        if (s.codes.FileErrorState != FileError::OpenAbandoned)
            err << "tarnx-cli: Error reported while reading " << path
                << "\n\nError Code: " << s.codes.FileErrorState << "\n";
        return 1;
    }
    out << text;
    return 0;
}

const CommandRegistration reg({
    "list",
    "list FILE [--templates|--groups] [--from DATE] [--to DATE] [--gun NAME] [--load NAME] "
    "[--sort name|date|off] [--json]",
    "Lists the active records of a test, gun or load file, one line each, with the data "
    "browser's choices: templates or groups only, a date range (YYYY-MM-DD, whole days), whole "
    "gun and load names, sorted by name or date (--json: an array of objects named by the record "
    "fields).",
    runList,
});

}  // namespace
}  // namespace tnx::cli
