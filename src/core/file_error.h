#pragma once
// FileErrorState: the program-wide error code of the record files and of the other checks that
// share it (the parameter check, the settings file, the humidity table, the shot computation).
// Set on failure, never cleared by the operation that fails, cleared by a caller before a
// sequence. The values are the numbers the messages show ("Error Code: 7") and that scripts see,
// so they never change.

#include <iosfwd>
#include <string>

namespace tnx {

enum class FileError : int {
    None = 0,
    // The file could not be opened and the operator chose Abort (or the table could not be
    // opened).
    OpenAbandoned = -1,
    // A value was refused: no measurement selected, a parameter out of range, a dry bulb outside
    // the humidity table.
    OutOfRange = 1,
    // A file the program needs is missing: the settings file, the humidity table.
    FileMissing = 2,
    // A seek, read, write or flush failed while the file was open (or an offset passed the 2 GB
    // limit), or a shot's arithmetic failed; the file was closed.
    Fault = 3,
    // As Fault, and closing the file failed as well.
    FaultAndCloseFailed = 4,
    // A row of the humidity table could not be read whole.
    ShortTableRead = 5,
    // The file does not hold the requested record, or holds no whole record.
    NoSuchRecord = 6,
    // The file's identifier is not the one of its kind.
    WrongIdentifier = 7,
    // A write stored fewer bytes than a record (the disk is full).
    ShortWrite = 9,
    // A read returned fewer bytes than a record.
    ShortRead = 10,
    // A rename could not rewrite a record head.
    HeadNotRewritten = 15,
    // Records picked from a listing no longer hold what was listed (another station changed the
    // file); nothing was changed. Also the exit code tarnx-cli gives for it.
    FileChanged = 16,
};

// The number as messages show it.
constexpr int CodeOf(FileError e) {
    return static_cast<int>(e);
}
inline std::string CodeText(FileError e) {
    return std::to_string(CodeOf(e));
}
// Fault, or FaultAndCloseFailed when `closed` is false.
constexpr FileError FaultClosing(bool closed) {
    return closed ? FileError::Fault : FileError::FaultAndCloseFailed;
}

// Writes the number, as the messages do (and as test failures show it).
std::ostream& operator<<(std::ostream& os, FileError e);

}  // namespace tnx
