// HumidityFromBulbs: the psychrometric table lookup of the humidity calculator.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

#include "compute/environment.h"
#include "core/program_folder.h"
#include "core/status_codes.h"

namespace tnx {

namespace {

constexpr int kRows = 51;      // dry bulb -10 .. 40 °C
constexpr int kRowBytes = 42;  // depressions 0.5 .. 21 °C; the 42nd byte is not read
constexpr int kLastColumn = 41;

enum class ReadOutcome { Whole, Short, Fault };

// Opens the table for reading while refusing writers, as every reader of a shared file does: a
// read lock on the open file description. No wait and no retry: the table is only ever read.
int openShared(const std::string& path) {
    int fd;
    do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct flock lk = {};
    lk.l_type = F_RDLCK;
    lk.l_whence = SEEK_SET;
    int rc;
    do rc = ::fcntl(fd, F_OFD_SETLK, &lk);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

ReadOutcome readRow(int fd, int row, unsigned char (&bytes)[kRowBytes]) {
    size_t done = 0;
    const off_t at = static_cast<off_t>(row - 1) * kRowBytes;
    while (done < sizeof bytes) {
        ssize_t r = ::pread(fd, bytes + done, sizeof bytes - done, at + static_cast<off_t>(done));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return ReadOutcome::Fault;
        if (r == 0) return ReadOutcome::Short;
        done += static_cast<size_t>(r);
    }
    return ReadOutcome::Whole;
}

}  // namespace

double HumidityFromBulbs(double dry, double wet, const std::string& tablePath,
                         StatusCodes& status) {
    status.FileErrorState = FileError::None;
    if (!std::isfinite(dry) || !std::isfinite(wet)) {  // no temperature: nothing to look up
        status.FileErrorState = FileError::OutOfRange;
        return 0;
    }
    if (dry < wet || dry - wet < 1) return 100;  // no depression worth looking up: saturated

    const double dc = (dry - 32) * 5 / 9, wc = (wet - 32) * 5 / 9;
    if (!(dc >= -10 && dc <= 40)) {
        status.FileErrorState = FileError::OutOfRange;
        return 0;
    }
    int row = static_cast<int>(dc + 11);
    if (row < 1) row = 1;
    if (row > kRows) row = kRows;
    const int row2 = row == kRows ? row : row + 1;

    if (!FileExists(tablePath)) {
        status.FileErrorState = FileError::FileMissing;
        return 0;
    }
    const int fd = openShared(tablePath);
    if (fd < 0) {
        status.FileErrorState = FileError::OpenAbandoned;
        return 0;
    }
    unsigned char row1Bytes[kRowBytes] = {}, row2Bytes[kRowBytes] = {};
    ReadOutcome outcome = readRow(fd, row, row1Bytes);
    if (outcome == ReadOutcome::Whole) outcome = readRow(fd, row2, row2Bytes);
    if (outcome == ReadOutcome::Short) {
        ::close(fd);
        status.FileErrorState = FileError::ShortTableRead;
        return 0;
    }
    if (outcome == ReadOutcome::Fault) {
        // A humidity interpolated from rows that were not read would look like a real value:
        // report the fault and return 0 like every other failure.
        status.FileErrorState = FaultClosing(::close(fd) == 0);
        return 0;
    }
    ::close(fd);

    // Bytes are numbered from 1: byte k holds the humidity at a depression of k * 0.5 °C.
    auto at = [](const unsigned char(&bytes)[kRowBytes], int k) -> double { return bytes[k - 1]; };
    const double depression = dc - wc;
    const double columns = depression / 0.5;  // a wet bulb far below the table is dry air
    const int c = columns < kLastColumn ? static_cast<int>(columns) : kLastColumn;
    double a = 0, b = 0, e = 0, f = 0;
    if (c > 0 && c < kLastColumn) {
        a = at(row1Bytes, c), b = at(row1Bytes, c + 1);
        e = at(row2Bytes, c), f = at(row2Bytes, c + 1);
    } else if (c == 0) {
        a = 100, b = at(row1Bytes, 1);
        e = 100, f = at(row2Bytes, 1);
    }
    const double t = dc - row + 11;  // fraction of the 1 °C step between the two rows
    const double h1 = (e - a) * t + a;
    const double h2 = (f - b) * t + b;
    return h1 - (h1 - h2) / 0.5 * (depression - 0.5 * c);
}

}  // namespace tnx
