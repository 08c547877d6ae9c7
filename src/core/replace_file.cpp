#include "core/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace tnx {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = ".tarnx-";
constexpr std::string_view kSuffix = ".tmp";

std::string reasonOf(int error) {
    return std::strerror(error);
}

fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Creates a fresh temporary file beside `file` and takes its lock. The name does not depend on the
// final name's length, so a final name close to the file-name limit still gets a temporary file.
// A cleaner of another run may remove a file between its creation and the lock; the link count
// tells, and another name is tried.
int openTemporary(const fs::path& file, std::string_view kind, fs::path& temporary) {
    const fs::path folder = folderOf(file);
    std::random_device random;
    for (int attempt = 0; attempt < 32; ++attempt) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08x", unsigned(random()));
        temporary =
            folder / (std::string(kPrefix) + std::string(kind) + "-" + hex + std::string(kSuffix));
        // 0666 before the umask: the finished file gets the same rights as any new file.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        const int locked = ::flock(fd, LOCK_EX | LOCK_NB);
        // Without locks on this file system (some network shares) the file is simply not
        // protected from a cleaner; one that could lock it cannot lock it either, and keeps it.
        if (locked != 0 && errno != ENOLCK && errno != EOPNOTSUPP) {
            ::close(fd);
            continue;
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

bool isHex(std::string_view s) {
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

bool IsOwnTemporaryName(std::string_view name) {
    if (name.size() < kPrefix.size() + kSuffix.size() + 10) return false;
    if (name.substr(0, kPrefix.size()) != kPrefix) return false;
    if (name.substr(name.size() - kSuffix.size()) != kSuffix) return false;
    const std::string_view middle =
        name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    // <kind>-<8 hex digits>, the kind a plain word.
    const size_t dash = middle.rfind('-');
    if (dash == std::string_view::npos || dash == 0 || middle.size() - dash - 1 != 8) return false;
    for (char c : middle.substr(0, dash))
        if (!std::islower(static_cast<unsigned char>(c))) return false;
    return isHex(middle.substr(dash + 1));
}

std::string ReplaceFileWith(const fs::path& file, std::span<const std::uint8_t> bytes,
                            std::string_view kind) {
    if (file.empty() || !file.has_filename()) return "no file name was given";
    fs::path temporary;
    const int fd = openTemporary(file, kind, temporary);
    if (fd < 0) return reasonOf(errno);

    auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return reasonOf(error);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return abandon(errno);
        if (n == 0) return abandon(EIO);
        done += std::size_t(n);
    }
    // On disk before the rename, so that a crash cannot leave the final name on an empty file;
    // a file system that allocates late reports a full disk here or at the close.
    if (::fsync(fd) != 0) return abandon(errno);
    // The lock stays with a second descriptor until the rename is done, so that no cleaner takes
    // the finished file for one a killed run left.
    const int held = ::dup(fd);
    if (held < 0) return abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        ::close(held);
        return reasonOf(error);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        ::close(held);
        return reasonOf(error);
    }
    ::close(held);
    // The rename itself on disk too; a folder that cannot be synced has still been renamed in.
    const int dir = ::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

int RemoveStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsOwnTemporaryName(name)) continue;
        const int fd =
            ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat st {};
        // Only a regular file, and only one whose writer is gone: its lock went with it.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            struct stat now {};
            // Still the same file under that name while the lock is held.
            if (::lstat(it->path().c_str(), &now) == 0 && now.st_ino == st.st_ino &&
                now.st_dev == st.st_dev && ::unlink(it->path().c_str()) == 0)
                ++removed;
        }
        ::close(fd);
    }
    return removed;
}

}  // namespace tnx
