#include "library/locked_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace tnx {

LockedFile::~LockedFile() {
    close();
}

LockedFile::LockedFile(LockedFile&& other) noexcept : fd_(other.fd_), mode_(other.mode_) {
    other.fd_ = -1;
}

LockedFile& LockedFile::operator=(LockedFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.fd_;
        mode_ = other.mode_;
        other.fd_ = -1;
    }
    return *this;
}

LockedFile LockedFile::tryOpen(const std::string& path, OpenMode mode, int& error) {
    LockedFile f;
    error = 0;
    // O_NONBLOCK so that a FIFO given as a record file cannot hang the open; regular files ignore
    // it.
    int flags = (mode == OpenMode::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK;
    int fd;
    do fd = ::open(path.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno;
        return f;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        error = errno;
        ::close(fd);
        return f;
    }
    if (!S_ISREG(st.st_mode)) {  // a folder or a device is no record file
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return f;
    }
    struct flock lk = {};
    lk.l_type = mode == OpenMode::Read ? F_RDLCK : F_WRLCK;
    lk.l_whence = SEEK_SET;
    lk.l_start = 0;
    lk.l_len = 0;  // the whole file, however long it grows
    int rc;
    do rc = ::fcntl(fd, F_OFD_SETLK, &lk);
    while (rc != 0 && errno == EINTR);
    // A folder whose file system keeps no locks (some network and FUSE mounts) is still used,
    // without the share modes: refusing every open there would make its files unusable.
    if (rc != 0 && errno != ENOLCK && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
        error = errno;
        ::close(fd);
        return f;
    }
    f.fd_ = fd;
    f.mode_ = mode;
    return f;
}

int64_t LockedFile::size() const {
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
    return st.st_size;
}

namespace {
// Moves n bytes at `offset` with pread or pwrite, carrying on after interruptions and partial
// transfers; the bytes moved, or -1 when the first call failed.
template <typename Buf, typename Call>
ssize_t transfer(Buf* buf, size_t n, int64_t offset, Call call) {
    size_t done = 0;
    while (done < n) {
        ssize_t r = call(buf + done, n - done, static_cast<off_t>(offset + done));
        if (r < 0) {
            if (errno == EINTR) continue;
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        }
        if (r == 0) break;
        done += static_cast<size_t>(r);
    }
    return static_cast<ssize_t>(done);
}
}  // namespace

ssize_t LockedFile::readAt(void* buf, size_t n, int64_t offset) const {
    return transfer(static_cast<unsigned char*>(buf), n, offset,
                    [this](unsigned char* p, size_t k, off_t o) { return ::pread(fd_, p, k, o); });
}

ssize_t LockedFile::writeAt(const void* buf, size_t n, int64_t offset) const {
    return transfer(
        static_cast<const unsigned char*>(buf), n, offset,
        [this](const unsigned char* p, size_t k, off_t o) { return ::pwrite(fd_, p, k, o); });
}

bool LockedFile::flush() const {
    int rc;
    do rc = ::fdatasync(fd_);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool LockedFile::truncate(int64_t size) const {
    int rc;
    do rc = ::ftruncate(fd_, static_cast<off_t>(size));
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool LockedFile::close() {
    if (fd_ < 0) return true;
    int rc = ::close(fd_);  // never retried: the descriptor is gone either way
    fd_ = -1;
    return rc == 0;
}

void FlushFolderOf(const std::string& path) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
    if (ec) return;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace tnx
