#include "cli/file_session.h"

#include <charconv>
#include <ostream>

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
    if (RecordFiles::FileSizeOf(path) <= 9) return std::nullopt;
    LockedFile f = files.OpenRecordFile(path, OpenMode::Read);
    if (!f.isOpen()) {
        files.codes().FileErrorState = FileError::OpenAbandoned;
        return std::nullopt;
    }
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
    err << "tarnx-cli: " << CrLfToLf(NoKindText(path)) << "\n";
    return false;
}

bool ParseRecordNumbers(const std::vector<std::string>& args, std::vector<int>& out,
                        std::ostream& err) {
    for (const auto& a : args) {
        int n = 0;
        auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), n);
        if (ec != std::errc() || end != a.data() + a.size() || n < 1) {
            err << "tarnx-cli: not a record number: '" << a << "'\n";
            return false;
        }
        out.push_back(n);
    }
    return true;
}

bool ReadStoredGroup(FileSession& session, const std::string& command, const std::string& path,
                     const std::string& name, int group, TestRecord& rec, std::ostream& err) {
    StatusCodes& codes = session.codes;
    if (session.files.FindTestRecord(path, name, group) &&
        session.files.ReadTestRecord(path, codes.LastRecordNo, rec))
        return true;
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
    if (ReadSettings(settings, table, folder, prompt, SystemSeparators().decimal, TodayLocal()) ==
        0)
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
    if (metric) {
        bool useEnglish = false;
        LoadUnits(units, useEnglish, folder, session.prompt, decimal);
    }
    table.setUnits(&units);
}

}  // namespace tnx::cli
