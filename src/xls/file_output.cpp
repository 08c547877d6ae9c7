#include "xls/file_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "xls/xls_error.h"

namespace tnx::xls {

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& reason) {
    throw XlsError(XlsErrorKind::WriteFailed,
                   "The workbook \"" + file.string() + "\" could not be written: " + reason);
}

std::string systemReason(int error) {
    return std::strerror(error);
}

// Opens a fresh temporary file beside `file`. Its name does not depend on the final name's
// length, so a final name close to the file-name limit still gets a temporary file.
int openTemporary(const std::filesystem::path& file, std::filesystem::path& temporary) {
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, ".tarnx-xls-%08x.tmp", unsigned(random()));
        temporary = folder / name;
        // 0666 before the umask: the finished workbook gets the same rights as any new file.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST || attempt == 16) return fd;
    }
}

}  // namespace

void writeFileReplacing(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    if (file.empty() || !file.has_filename()) fail(file, "no file name was given.");
    std::filesystem::path temporary;
    const int fd = openTemporary(file, temporary);
    if (fd < 0) fail(file, systemReason(errno) + ".");

    auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        fail(file, systemReason(error) + ".");
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) abandon(errno);
        done += std::size_t(n);
    }
    // On disk before the rename, so that a crash cannot leave the final name on an empty file.
    if (::fsync(fd) != 0) abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(file, systemReason(error) + ".");
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(file, systemReason(error) + ".");
    }
}

}  // namespace tnx::xls
