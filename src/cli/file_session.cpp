/*
 * Helpers shared by the record-file commands. They tell a file's kind from its first record,
 * report why a file cannot be used, parse record numbers, group numbers and --expect texts, read
 * one stored test group, and load the settings, parameter table and units from the program folder.
 * Failures are written to the given error stream with a tarnx-cli prefix. RecordFiles sets the
 * FileSession's status codes, and ReportNoKind checks FileErrorState so it says nothing after an
 * open the user abandoned.
 */
#include "cli/file_session.h"

#include <algorithm>
#include <charconv>
#include <ostream>

#include "cli/command.h"
#include "core/cp1252.h"
#include "core/date_time.h"
#include "core/number_format.h"
#include "core/parameter_table.h"
#include "core/program_folder.h"
#include "core/program_settings.h"
#include "core/test_record.h"
#include "core/text_util.h"
#include "core/unit_system.h"

namespace tnx::cli {

std::optional<RecordKind> KindOfFile(RecordFiles& files, const std::string& path) {
    // A file of 9 bytes or fewer has no kind and is not opened; NoKindText uses the same size test
    // to pick its message.
    if (RecordFiles::FileSizeOf(path) <= 9) return std::nullopt;
    LockedFile f = files.OpenRecordFile(path, OpenMode::Read);
    if (!f.isOpen()) {
        // Marking the open as abandoned is what keeps ReportNoKind silent afterward.
        files.codes().FileErrorState = FileError::OpenAbandoned;
        return std::nullopt;
    }
    // The kinds are tried in this order, and the first whose identifier is found wins.
    for (RecordKind k : {RecordKind::Test, RecordKind::Gun, RecordKind::Load})
        if (RecordFiles::IdentifierIn(f, k)) return k;
    return std::nullopt;
}

std::string NoKindText(const std::string& path) {
    if (RecordFiles::FileSizeOf(path) <= 9) return "Test file empty or missing:  " + path;
    return "<<< Not a valid test file >>>\r\n\r\n" + path;
}

int ReportNoKind(FileSession& session, const std::string& path, std::ostream& err) {
    if (session.codes.FileErrorState != FileError::OpenAbandoned)
        err << "tarnx-cli: " << CrLfToLf(NoKindText(path)) << "\n";
    return 1;
}

bool IsTestFile(FileSession& session, const std::string& path, std::ostream& err) {
    const auto kind = KindOfFile(session.files, path);
    if (!kind) {
        ReportNoKind(session, path, err);
        return false;
    }
    if (*kind == RecordKind::Test) return true;
    // A gun or load file ends up here and gets the same "not a valid test file" text as a foreign
    // file.
    err << "tarnx-cli: " << CrLfToLf(NoKindText(path)) << "\n";
    return false;
}

bool ParseRecordNumbers(const std::vector<std::string>& args, std::vector<int>& out,
                        std::ostream& err) {
    for (const auto& a : args) {
        int n = 0;
        auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), n);
        // The whole text must convert: "12x" fails the end check, "0" and "-3" fail the range
        // check, "+1" and " 1" are not read by from_chars, and a value too large for int sets ec.
        if (ec != std::errc() || end != a.data() + a.size() || n < 1) {
            err << "tarnx-cli: not a record number: '" << a << "'\n";
            return false;
        }
        out.push_back(n);
    }
    return true;
}

std::optional<int> ParseGroupNumber(const std::string& text) {
    const std::string t = Trim(text);
    // At most five characters, so v cannot overflow; "40000" passes the length test but fails the
    // range test below, while "123456" is refused before any conversion.
    if (t.empty() || t.size() > 5) return std::nullopt;
    int v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > 32767) return std::nullopt;
    return v;
}

bool TakeExpectations(std::vector<std::string>& args, std::vector<std::string>& texts) {
    // Each takeOption removes one "--expect" (with its value when there is one), so the loop ends.
    // A trailing "--expect" with no value is removed, and false is returned.
    while (std::find(args.begin(), args.end(), "--expect") != args.end()) {
        bool ok = true;
        texts.push_back(takeOption(args, "--expect", ok));
        if (!ok) return false;
    }
    return true;
}

bool ParseExpectations(const std::vector<std::string>& texts, const std::vector<int>& recs,
                       RecordKind kind, std::vector<ExpectedRecord>& out, std::ostream& err) {
    if (texts.empty()) return true;
    const bool test = kind == RecordKind::Test;
    if (texts.size() != recs.size()) {
        err << "tarnx-cli: give one --expect per record (" << recs.size() << " records, "
            << texts.size() << " --expect)\n";
        return false;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        // Each text is parsed as NAME:GROUP for a test file or as NAME otherwise, and then gets
        // the record number at the same position in recs.
        auto e = ParseExpectation(texts[i], test);
        if (!e) {
            err << "tarnx-cli: not " << (test ? "NAME:GROUP" : "a name") << " for --expect: '"
                << texts[i] << "'\n";
            return false;
        }
        e->RecordNo = recs[i];
        out.push_back(*e);
    }
    return true;
}

int ReportRecordChanged(const std::string& nothingDone, std::ostream& err) {
    err << "tarnx-cli: the file was changed by another program since it was listed: a record no "
           "longer holds what --expect says; "
        << nothingDone << "\n";
    return kRecordChangedExit;
}

bool ReadStoredGroup(FileSession& session, const std::string& command, const std::string& path,
                     const std::string& name, int group, TestRecord& rec, std::ostream& err) {
    StatusCodes& codes = session.codes;
    // The name is checked for characters a record cannot store before the file is touched.
    if (std::string bad = UnstorableCharText(name, "a test name"); !bad.empty()) {
        err << "tarnx-cli " << command << ": " << CrLfToLf(bad) << "\n";
        return false;
    }
    // After FindTestRecord succeeds, ReadTestRecord reads the record whose number is in
    // codes.LastRecordNo.
    if (session.files.FindTestRecord(path, name, group) &&
        session.files.ReadTestRecord(path, codes.LastRecordNo, rec))
        return true;
    // A failure with no file error means the file was read but holds no such group for that name.
    if (codes.FileErrorState != FileError::None)
        err << "tarnx-cli " << command << ": could not read " << path << " (error "
            << codes.FileErrorState << ")\n";
    else
        err << "tarnx-cli " << command << ": no group " << group << " of test '" << Trim(name)
            << "' in " << path << "\n";
    return false;
}

void ReadSettingsOrDefaults(ProgramSettings& settings, ParameterTable& table,
                            const std::string& folder, Prompt& prompt, std::ostream& err) {
    // ReadSettings gets the system decimal separator and today's date; any result other than None
    // leads to the message below.
    if (ReadSettings(settings, table, folder, prompt, SystemSeparators().decimal, TodayLocal()) ==
        FileError::None)
        return;
    const std::string path = folder + kSettingsFileName;
    err << "tarnx-cli: "
        << (FileExists(path) ? "cannot read the settings file " : "no settings file ") << path
        << "; the program's defaults are used\n";
}

void ReadProgramSettings(FileSession& session, bool metric, ProgramSettings& settings,
                         ParameterTable& table, UnitSystem& units) {
    const std::string folder = LocateProgramFolder();
    const char decimal = SystemSeparators().decimal;
    ReadSettingsOrDefaults(settings, table, folder, session.prompt, session.err);
    // Without metric the units file is not read and `units` stays as the caller made it.
    if (metric) {
        bool useEnglish = false;
        LoadUnits(units, useEnglish, folder, session.prompt, decimal);
    }
    // The table keeps the address of `units`, so `units` must outlive the table's use; in Show
    // both are locals of the same scope.
    table.setUnits(&units);
}

}  // namespace tnx::cli
