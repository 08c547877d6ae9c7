#pragma once
// The program folder and the small path helpers around it. The settings, the units file, the
// temporary group file, the default record files, the raw-data files, the logos and the manual
// live in the program folder; it always ends with a separator.

#include <string>
#include <string_view>

namespace tnx {

// The folder of the running executable, links resolved, with a trailing separator. The
// environment variable TARNX_HOME, when set and not empty, names the folder instead (tests and
// installations that keep the data apart from the programs).
std::string LocateProgramFolder();

// The folder with a separator at its end ("/" added unless it already ends with "/" or "\").
// An empty text stays empty.
std::string IncludeTrailingSeparator(std::string_view folder);

// True for an absolute path: one starting with "/" or "\", and a Windows-style path with a drive
// ("C:\..." or "C:/...") as settings written on Windows hold.
bool IsAbsolutePath(std::string_view path);

// An existing regular file (links followed) / an existing folder.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// A free numbered file name: tries name_1.ext to name_99.ext, deleting each candidate first, and
// returns the first that does not exist afterwards; empty when all 99 remain. `ext` may be given
// with or without its leading ".".
std::string FreeNumberedFileName(const std::string& name, const std::string& ext);

// The name for an output file (report, workbook): an existing file of that name is deleted; when
// it cannot be deleted, the free numbered form of the name (its last four characters taken as
// the extension) is used, and when none is free, the name as given.
std::string UniqueOutputFileName(const std::string& path);

}  // namespace tnx
