#pragma once
// An open record file holding its share lock. Two test stations may work on one shared folder,
// so the open modes are real locks between processes (open file description locks, which also
// keep two opens inside one process apart): a reader admits other readers and refuses writers;
// a writer admits nobody. The lock covers the whole file and goes with the handle. On a file
// system that keeps no locks the file is opened without them.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace tnx {

enum class OpenMode {
    Read,   // read-only; other readers admitted, writers refused
    Write,  // read and write; nobody else admitted
};

class LockedFile {
  public:
    LockedFile() = default;
    ~LockedFile();
    LockedFile(LockedFile&& other) noexcept;
    LockedFile& operator=(LockedFile&& other) noexcept;
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // One attempt: opens an existing file and takes its lock without waiting. On failure the
    // handle is closed and `error` holds the errno (EWOULDBLOCK/EAGAIN when another opener holds a
    // conflicting lock).
    static LockedFile tryOpen(const std::string& path, OpenMode mode, int& error);

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    OpenMode mode() const { return mode_; }

    // Size in bytes, or -1 when it cannot be queried.
    int64_t size() const;
    // Positioned reads and writes that carry on after interruptions and partial transfers.
    // They return the bytes moved (fewer at the end of the file or when the disk is full), or -1
    // on an error with nothing moved.
    ssize_t readAt(void* buf, size_t n, int64_t offset) const;
    ssize_t writeAt(const void* buf, size_t n, int64_t offset) const;
    // Flushes the file's data (and the size needed to read it) to the disk.
    bool flush() const;
    bool truncate(int64_t size) const;
    // Closes and releases the lock; false when the close reported an error.
    bool close();

  private:
    int fd_ = -1;
    OpenMode mode_ = OpenMode::Read;
};

// Flushes a folder, so that a file just created or deleted in it survives a power cut. Best effort.
void FlushFolderOf(const std::string& path);

}  // namespace tnx
