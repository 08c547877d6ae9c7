#include "core/settings_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/ini_file.h"

namespace tnx {

namespace {

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);  // also releases the lock
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

bool readAll(int fd, std::string& out) {
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buf, size_t(n));
    }
}

}  // namespace

SettingsUpdate UpdateSettingsFile(const std::string& path,
                                  const std::function<void(IniFile&)>& change) {
    // Each round that finds the file replaced under it starts again; a writer replaces it once
    // per save, so a few rounds always suffice unless something rewrites it without end.
    for (int round = 0; round < 1000; ++round) {
        // Read-only open: flock needs no write access, and a write-protected file must still
        // be told apart from one that cannot be locked.
        Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0) return errno == ENOENT ? SettingsUpdate::Missing : SettingsUpdate::Failed;
        int rc;
        do rc = ::flock(fd.get(), LOCK_EX);
        while (rc != 0 && errno == EINTR);
        // A file system without flock (some network shares) still gets the atomic write.
        if (rc != 0 && errno != ENOLCK && errno != EOPNOTSUPP) return SettingsUpdate::Failed;

        struct stat held {
        }, now{};
        if (::fstat(fd.get(), &held) != 0) return SettingsUpdate::Failed;
        if (::stat(path.c_str(), &now) != 0) {
            if (errno == ENOENT) return SettingsUpdate::Missing;
            return SettingsUpdate::Failed;
        }
        if (held.st_dev != now.st_dev || held.st_ino != now.st_ino) continue;  // replaced

        // A settings file the user made read-only is theirs to keep as it is (also for root,
        // whom access() would let through).
        if ((now.st_mode & 0222) == 0) return SettingsUpdate::ReadOnly;
        if (::access(path.c_str(), W_OK) != 0)
            return errno == EACCES || errno == EROFS ? SettingsUpdate::ReadOnly
                                                     : SettingsUpdate::Failed;

        std::string bytes;
        if (!readAll(fd.get(), bytes)) return SettingsUpdate::Failed;
        IniFile ini;
        ini.parse(bytes);
        change(ini);
        return ini.save(path) ? SettingsUpdate::Written : SettingsUpdate::Failed;
    }
    return SettingsUpdate::Failed;
}

}  // namespace tnx
