/*
 * Turns one group into two CSV texts and writes them as a pair. GroupShotsCsv emits the header
 * from kShotCsvColumns and then one row per shot. GroupSetupCsv emits name,value,unit rows for the
 * set-up fields, followed by the statistics. Every row passes through Row, which quotes fields
 * with Field, and every number passes through Number, so the output does not change with the
 * locale. WriteGroupCsv builds both texts, writes the shot file, and then names the setup file
 * after the path the shot file actually received.
 */
#include "reports/csv_export.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <span>

#include "compute/group_statistics.h"
#include "compute/shot_computation.h"
#include "compute/shot_results.h"
#include "core/date_time.h"
#include "core/parameter_binding.h"
#include "core/parameter_table.h"
#include "core/program_settings.h"
#include "core/test_record.h"
#include "core/text_util.h"
#include "core/unit_system.h"
#include "reports/output_name.h"
#include "reports/report_text.h"

namespace tnx {

namespace {

// The shortest text that reads back as the same double, "." as decimal point in every locale
// (to_chars does not look at the locale). Non-finite values have no place in a CSV number column.
std::string Number(double v) {
    // Infinity and NaN become an empty field, the same as a missing value.
    if (!std::isfinite(v)) return {};
    char buffer[32];
    // Without a precision argument, to_chars writes the shortest form that reads back as the same
    // double, which fits in 32 characters; 0.1 comes out as "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

std::string Number(int v) {
    return std::to_string(v);
}

// RFC 4180: a field holding a comma, a quote or a line break is quoted, quotes doubled.
std::string Field(std::string_view text) {
    // A field without a comma, quote, CR or LF is copied unchanged. Otherwise the whole field is
    // wrapped, so a,b becomes "a,b" and say "hi" becomes "say ""hi""".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

void Row(std::string& out, std::span<const std::string> fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        // A comma goes before every field but the first, and each row ends with a bare LF, never
        // CRLF.
        if (i) out += ',';
        out += Field(fields[i]);
    }
    out += '\n';
}

std::string Present(double v, const UnitSystem& u, UnitKind kind) {
    // A value that IsPresent rejects gives an empty field; UnitKind::None skips the conversion,
    // which is how the RPM rates are written.
    return IsPresent(v) ? Number(kind == UnitKind::None ? v : u.toDisplay(kind, v)) : std::string();
}
std::string Positive(double v, const UnitSystem& u, UnitKind kind) {
    // Same as Present, but the test is IsPositive, so any value it rejects is left empty.
    return IsPositive(v) ? Number(kind == UnitKind::None ? v : u.toDisplay(kind, v))
                         : std::string();
}
std::string Time(double v) {
    // A negative time means no time; zero is still written as "0".
    return v >= 0 ? Number(v) : std::string();
}

// Without a unit the third field is empty, so every row of the setup file has three fields.
void NameValue(std::string& out, const std::string& name, const std::string& value,
               const std::string& unit = {}) {
    const std::string fields[] = {name, value, unit};
    Row(out, fields);
}

}  // namespace

std::string GroupShotsCsv(const WorkbookInputs& in) {
    const UnitSystem& u = in.units;
    const TestRecord& rec = in.rec;
    std::string out;
    out.reserve(160 * 402);
    {
        std::vector<std::string> header(kShotCsvColumns.begin(), kShotCsvColumns.end());
        Row(out, header);
    }
    // The group number and the distance are the same on every row, so they are formatted once. The
    // distance is the value the setup page shows, not the raw stored number.
    const std::string group = Number(rec.GroupNo.get());
    const std::string distance = Number(
        in.table.shownValue(Parameter::MuzlToTrgt, StoredNumber(rec, Parameter::MuzlToTrgt)));
    const int shots = ShotsOf(rec);
    // One array of fields is reused for all shots. Every element is assigned on each pass, so
    // nothing carries over from the previous shot.
    std::array<std::string, kShotCsvColumns.size()> f;
    for (int n = 1; n <= shots; ++n) {
        // Shots are numbered from 1, and results are indexed by that same number.
        const ShotResult& r = in.results[n];
        const bool omitted = rec.omitted(n);
        f[0] = Number(n);
        f[1] = omitted ? "1" : "0";
        f[2] = Time(r.MuzzleTime);
        f[3] = Positive(r.MuzzleROF, u, UnitKind::None);
        f[4] = Time(r.TargetTime);
        f[5] = Positive(r.TargetROF, u, UnitKind::None);
        f[6] = Present(r.Horz, u, UnitKind::SmallLength);
        f[7] = Present(r.Vert, u, UnitKind::SmallLength);
        f[8] = group;
        f[9] = distance;
        f[10] = "0";
        f[11] = "0";
        // point.x and point.y repeat the converted Horz and Vert only for a kept shot that has
        // both coordinates. An omitted shot at Horz 1.2 still shows 1.2 under Horz but leaves
        // point.x empty.
        const bool located = !omitted && IsPresent(r.Horz) && IsPresent(r.Vert);
        f[12] = located ? f[6] : std::string();
        f[13] = located ? f[7] : std::string();
        f[14] = Positive(r.Velocity, u, UnitKind::Velocity);
        Row(out, f);
    }
    return out;
}

std::string GroupSetupCsv(const WorkbookInputs& in) {
    const TestRecord& rec = in.rec;
    const UnitSystem& u = in.units;
    std::string out;
    NameValue(out, "name", "value", "unit");
    // Text parameters are trimmed and have no unit.
    auto text = [&](const char* name, Parameter p) {
        NameValue(out, name, Trim(StoredText(rec, p)));
    };
    // Setup values as the setup page shows them: they were typed, not computed, and their last
    // digits would be the noise of the single-precision entry and the unit conversion.
    auto number = [&](const char* name, Parameter p, const std::string& unit) {
        NameValue(out, name, Number(in.table.shownValue(p, StoredNumber(rec, p))), unit);
    };
    text("TestName", Parameter::TestName);
    NameValue(out, "GroupNo", Number(rec.GroupNo.get()));
    text("Operator", Parameter::Operator);
    text("TestBay", Parameter::TestBay);
    NameValue(out, "TestDate", IsoDateTime(rec.TestDate));
    NameValue(out, "Edited", rec.Edited ? "1" : "0");
    // The test file's path is written as given; Field quotes it when it contains a comma.
    NameValue(out, "File", in.testFile);
    NameValue(out, "Shots", Number(ShotsOf(rec)));
    number("MuzlToScr1", Parameter::MuzlToScr1, u.label(UnitKind::Distance));
    number("Scr1ToScr2", Parameter::Scr1ToScr2, u.label(UnitKind::Distance));
    number("MuzlToTrgt", Parameter::MuzlToTrgt, u.label(UnitKind::Distance));
    number("TrgtSize", Parameter::TrgtSize, u.label(UnitKind::SmallLength));
    number("TrgtVel", Parameter::TrgtVel, u.label(UnitKind::Velocity));
    number("Temp", Parameter::Temp, u.label(UnitKind::Temperature));
    // Humidity, rate of fire and BC carry fixed units (BC has none) instead of a unit-system
    // label.
    number("Humid", Parameter::Humid, "%");
    number("Alt", Parameter::Alt, u.label(UnitKind::Distance));
    number("Baro", Parameter::Baro, u.label(UnitKind::Pressure));
    text("GunName", Parameter::GunName);
    text("MfgModel", Parameter::MfgModel);
    text("Caliber", Parameter::Caliber);
    text("SerNo", Parameter::SerNo);
    number("RateOfFire", Parameter::RateOfFire, "RPM");
    text("LoadName", Parameter::LoadName);
    text("BullMfg", Parameter::BullMfg);
    number("BullWgt", Parameter::BullWgt, u.label(UnitKind::BulletWeight));
    text("BullStyle", Parameter::BullStyle);
    number("BC", Parameter::BC, "");
    text("Powder", Parameter::Powder);
    number("PowderWgt", Parameter::PowderWgt, u.label(UnitKind::Weight));
    text("LotNumber", Parameter::LotNumber);
    text("Primer", Parameter::Primer);
    text("Brass", Parameter::Brass);
    // The two free load fields carry the captions the operator gave them.
    NameValue(out, "Load12", Trim(StoredText(rec, Parameter::Load12)),
              Trim(LoadCaption12(rec.Load, in.settings)));
    NameValue(out, "Load13", Trim(StoredText(rec, Parameter::Load13)),
              Trim(LoadCaption13(rec.Load, in.settings)));
    // Any comma, quote or line break left in the cleaned note is quoted by Field, so the note
    // stays a single field.
    NameValue(out, "Note", CleanNote(rec.Load.LoadNote.str()));

    const GroupStats& st = in.stats;
    struct Block {
        const char* name;
        const StatBlock& b;
        UnitKind kind;
        std::string unit;
        bool rate;  // rates and velocity are missing when negative, positions when NoValue
    };
    const Block blocks[] = {
        {"Velocity", st.Velocity, UnitKind::Velocity, u.label(UnitKind::Velocity), true},
        {"MuzzleROF", st.MuzzleROF, UnitKind::None, "RPM", true},
        {"TargetROF", st.TargetROF, UnitKind::None, "RPM", true},
        {"Horz", st.Horz, UnitKind::SmallLength, u.label(UnitKind::SmallLength), false},
        {"Vert", st.Vert, UnitKind::SmallLength, u.label(UnitKind::SmallLength), false},
    };
    // Each block gives five rows named block.suffix, such as "Velocity.SD" or "Horz.ES", making 25
    // rows, each with the block's unit.
    for (const Block& b : blocks) {
        const std::pair<const char*, double> fields[] = {
            {"Avg", b.b.Avg}, {"SD", b.b.SD}, {"High", b.b.High}, {"Low", b.b.Low}, {"ES", b.b.ES}};
        for (const auto& [suffix, v] : fields) {
            // For rates, zero counts as present; only a negative value gives an empty field.
            const bool present = b.rate ? v >= 0 : IsPresent(v);
            NameValue(out, std::string(b.name) + "." + suffix,
                      present ? Number(b.kind == UnitKind::None ? v : u.toDisplay(b.kind, v))
                              : std::string(),
                      b.unit);
        }
    }
    const std::string small = u.label(UnitKind::SmallLength);
    NameValue(out, "RadialSD", Present(st.RadialSD, u, UnitKind::SmallLength), small);
    NameValue(out, "GroupSize", Present(st.GroupSize, u, UnitKind::SmallLength), small);
    NameValue(out, "MeanRadius", Present(st.MeanRadius, u, UnitKind::SmallLength), small);
    return out;
}

std::string GroupCsvName(const std::string& folder, const std::string& testName, int group) {
    return GroupFileName(folder, testName, group, ".csv");
}

std::string SetupCsvName(const std::string& shotsFile) {
    std::filesystem::path p(shotsFile);
    // stem drops only the last extension. A bare file name gives a bare setup name, because its
    // parent path is empty.
    return (p.parent_path() / (p.stem().string() + " setup.csv")).string();
}

std::string WriteGroupCsv(const WorkbookInputs& in, const std::string& file,
                          const OutputRules& rules) {
    // Both texts are complete before either file is opened.
    const std::string shots = GroupShotsCsv(in);
    const std::string setup = GroupSetupCsv(in);
    // Views the string's bytes without copying them; the strings outlive both write calls.
    auto bytes = [](const std::string& s) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()),
                                             s.size());
    };
    const std::string written = WriteExportFile(file, rules, bytes(shots), "CSV file");
    // The set-up file follows the name the shot file got, so the two stay a pair.
    WriteExportFile(SetupCsvName(written), {NameRule::Exact, rules.keep}, bytes(setup), "CSV file");
    return written;
}

}  // namespace tnx
