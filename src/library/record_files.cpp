#include "library/record_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include "core/cp1252.h"
#include "library/move_repair.h"

namespace tnx {

namespace {

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether a write that stored too little ran out of room (the "drive may be full" case) rather
// than failing outright.
bool outOfRoom(int err) {
    return err == 0 || err == ENOSPC || err == EDQUOT || err == EFBIG;
}

// Group selectors (see record_files.h).
bool existsFits(int selector, int groupNo) {
    if (selector >= 0) return groupNo == selector;
    if (selector == kAnyGroup) return groupNo > 0;
    return true;
}

}  // namespace

RecordFiles::RecordFiles(StatusCodes& codes, Prompt& prompt, Clock& clock)
    : codes_(codes), prompt_(prompt), clock_(clock), random_(std::random_device{}()) {}

LockedFile RecordFiles::OpenRecordFile(const std::string& path, OpenMode mode) {
    return openWithRetry(path, mode, false);
}

LockedFile RecordFiles::openWithRetry(const std::string& path, OpenMode mode, bool createMissing) {
    int err = 0;
    // A writer that finds the file gone (another station deleted its last record meanwhile)
    // makes it again rather than waiting for a file that will not come back.
    auto attempt = [&] {
        if (createMissing) createIfMissing(path);
        return LockedFile::tryOpen(path, mode, err);
    };
    LockedFile f = attempt();
    if (f.isOpen()) return f;
    for (;;) {
        // Another station may hold the file for a moment: try again for 1100 ms, keeping the
        // window responsive between attempts.
        const uint64_t start = clock_.tickMs();
        while (clock_.tickMs() - start < 1100) {
            clock_.processEvents();
            clock_.wait(300 + random_() % 200);
            f = attempt();
            if (f.isOpen()) return f;
        }
        Answer a = prompt_.message(MessageKind::Error,
                                   "Unable to open file " + path + "\r\n" + "Error No: 0029",
                                   Buttons::AbortRetry);
        if (a != Answer::Retry) return {};
    }
}

int64_t RecordFiles::FileSizeOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
    return S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
}

int RecordFiles::RecordCount(RecordKind kind, const std::string& path) {
    int64_t size = FileSizeOf(path);
    if (size <= 0) return 0;
    int64_t n = size / KindInfo(kind).size;
    return n > INT32_MAX ? INT32_MAX : static_cast<int>(n);
}

std::string RecordFiles::ReadFileId(const std::string& path) {
    if (FileSizeOf(path) <= 9) return {};
    LockedFile f = OpenRecordFile(path, OpenMode::Read);
    if (!f.isOpen()) return {};
    unsigned char id[11] = {};
    ssize_t r = f.readAt(id, sizeof id, 0);
    if (r < 0) {
        FailWhileOpen(f);
        return {};
    }
    f.close();
    return IdentifierText(id, static_cast<size_t>(r));
}

bool RecordFiles::HasIdentifier(RecordKind kind, const std::string& path) {
    const int64_t size = FileSizeOf(path);
    if (size < 0 || !isFile(path) || (size > kCreateMarkSize && size <= 9)) return false;
    LockedFile f = OpenRecordFile(path, OpenMode::Read);
    if (!f.isOpen()) {
        // Locked by another program: the callers say so instead of calling it a foreign file.
        codes_.FileErrorState = FileError::OpenAbandoned;
        return false;
    }
    bool ok = IsFreshRecordFile(f) || IdentifierIn(f, kind);
    f.close();
    return ok;
}

bool RecordFiles::IsFreshRecordFile(const LockedFile& file) {
    // What CreateRecordFile writes, or the part of it a creation cut short left behind.
    const int64_t size = file.size();
    if (size < 0 || size > kCreateMarkSize) return false;
    unsigned char bytes[kCreateMarkSize] = {};
    const ssize_t r = file.readAt(bytes, static_cast<size_t>(size), 0);
    return r == size && std::memcmp(bytes, kCreateMark, static_cast<size_t>(size)) == 0;
}

bool RecordFiles::isFreshFile(const std::string& path) {
    if (FileSizeOf(path) > kCreateMarkSize) return false;
    LockedFile f = OpenRecordFile(path, OpenMode::Read);
    bool fresh = f.isOpen() && IsFreshRecordFile(f);
    f.close();
    return fresh;
}

bool RecordFiles::CreateRecordFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return false;
    ::close(fd);
    // Take the writer's lock before cutting, so a file another station is using is never
    // emptied under it.
    int err = 0;
    LockedFile f = LockedFile::tryOpen(path, OpenMode::Write, err);
    if (!f.isOpen()) return false;
    bool ok =
        f.truncate(0) && f.writeAt(kCreateMark, kCreateMarkSize, 0) == kCreateMarkSize && f.flush();
    ok = f.close() && ok;
    FlushFolderOf(path);
    return ok;
}

void RecordFiles::createIfMissing(const std::string& path) {
    // Exclusive create: when another station made the file meanwhile, its records are kept.
    // The file is left empty, which is a fresh record file: writing the creation mark here,
    // outside the writer's lock, could land over the first record of a station that took the
    // new file in between.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return;
    ::close(fd);
    FlushFolderOf(path);
}

LockedFile RecordFiles::OpenChecked(RecordKind kind, const std::string& path, OpenMode mode,
                                    int64_t needed, bool checkIdentifier, int64_t& count) {
    count = 0;
    LockedFile f = OpenRecordFile(path, mode);
    if (!f.isOpen()) {
        codes_.FileErrorState = FileError::OpenAbandoned;
        return f;
    }
    // Counted under the lock: another station may have changed the file since it was looked at.
    count = CountOf(f, kind);
    if (count < 0) {
        FailWhileOpen(f);
    } else if (count < needed) {
        f.close();
        codes_.FileErrorState = FileError::NoSuchRecord;
    } else if (checkIdentifier && !IdentifierIn(f, kind)) {
        f.close();
        codes_.FileErrorState = FileError::WrongIdentifier;
    } else if (mode == OpenMode::Write && IdentifierIn(f, kind) &&
               RepairInterruptedMove(f, kind, count) < 0) {
        FailWhileOpen(f);
    }
    return f;
}

void RecordFiles::FailWhileOpen(LockedFile& file) {
    codes_.FileErrorState = FaultClosing(file.close());
}

int RecordFiles::ReadHead(const LockedFile& file, RecordKind kind, int64_t n, void* head) {
    const auto& k = KindInfo(kind);
    int64_t off;
    if (!RecordOffset(n, k.size, off)) return -1;
    ssize_t r = file.readAt(head, static_cast<size_t>(k.headSize), off);
    if (r < 0) return -1;
    return r == k.headSize ? 1 : 0;
}

int64_t RecordFiles::CountOf(const LockedFile& file, RecordKind kind) {
    int64_t size = file.size();
    return size < 0 ? -1 : size / KindInfo(kind).size;
}

bool RecordFiles::IdentifierIn(const LockedFile& file, RecordKind kind) {
    unsigned char id[11];
    return file.readAt(id, sizeof id, 0) == 11 && IdentifierMatches(id, KindInfo(kind).id);
}

int64_t RecordFiles::LastActiveIn(const LockedFile& file, RecordKind kind, int64_t from) {
    unsigned char head[sizeof(TestHead)];
    for (int64_t n = from; n >= 1; --n) {
        int r = ReadHead(file, kind, n, head);
        if (r < 0) return -1;
        if (r == 1 && head[kDeletedOffset] == 0) return n;
    }
    return 0;
}

// --- Reading ---

bool RecordFiles::ReadRecord(RecordKind kind, const std::string& path, int n, void* rec) {
    if (n < 1 || RecordCount(kind, path) < n) {
        codes_.FileErrorState = FileError::NoSuchRecord;
        return false;
    }
    int64_t count;
    LockedFile f = OpenChecked(kind, path, OpenMode::Read, n, true, count);
    if (!f.isOpen()) return false;
    return ReadOpen(f, kind, n, rec);
}

bool RecordFiles::ReadOpen(LockedFile& f, RecordKind kind, int64_t n, void* rec) {
    const auto& k = KindInfo(kind);
    int64_t off;
    if (!RecordOffset(n, k.size, off)) {
        FailWhileOpen(f);
        return false;
    }
    // Read aside first, so a short read leaves the current record as it was.
    auto buf = std::make_unique<unsigned char[]>(static_cast<size_t>(k.size));
    ssize_t r = f.readAt(buf.get(), static_cast<size_t>(k.size), off);
    if (r < 0) {
        FailWhileOpen(f);
        return false;
    }
    f.close();
    if (r != k.size) {
        codes_.FileErrorState = FileError::ShortRead;
        return false;
    }
    std::memcpy(rec, buf.get(), static_cast<size_t>(k.size));
    return true;
}

bool RecordFiles::ReadTestGroup(const std::string& path, const std::string& name, int group,
                                TestRecord& rec) {
    codes_.LastRecordNo = 0;
    if (!FirstUnstorableChar(name).empty()) return false;
    if (!isFile(path) || isFreshFile(path)) return false;
    int64_t count;
    LockedFile f = OpenChecked(RecordKind::Test, path, OpenMode::Read, 1, true, count);
    if (!f.isOpen()) return false;
    const int64_t found = FindTestIn(f, count, NameKey(name), group >= 0 ? group : kAnyGroup);
    if (found < 0) {
        FailWhileOpen(f);
        return false;
    }
    if (found == 0) {
        f.close();
        return false;
    }
    if (!ReadOpen(f, RecordKind::Test, found, &rec)) return false;
    codes_.LastRecordNo = static_cast<int>(found);
    return true;
}

bool RecordFiles::ReadTestRecord(const std::string& path, int n, TestRecord& rec) {
    return ReadRecord(RecordKind::Test, path, n, &rec);
}
bool RecordFiles::ReadGunRecord(const std::string& path, int n, GunRecord& rec) {
    return ReadRecord(RecordKind::Gun, path, n, &rec);
}
bool RecordFiles::ReadLoadRecord(const std::string& path, int n, LoadRecord& rec) {
    return ReadRecord(RecordKind::Load, path, n, &rec);
}

// --- Writing ---

bool RecordFiles::WriteRecord(RecordKind kind, const std::string& path, int n, const void* rec) {
    if (n < 0) {
        codes_.FileErrorState = FileError::NoSuchRecord;
        return false;
    }
    return writeLocked(kind, path, rec, [n](const LockedFile&, int64_t) -> int64_t { return n; });
}

bool RecordFiles::PutTestRecord(const std::string& path, const TestRecord& rec) {
    // A group number below 0 (a damaged record) would search for "any group" and replace an
    // unrelated one, so such a record is appended.
    const int group = rec.GroupNo;
    const std::string key = NameKey(rec.TestName.str());
    return writeLocked(RecordKind::Test, path, &rec,
                       [&](const LockedFile& f, int64_t count) -> int64_t {
                           return group < 0 ? 0 : FindTestIn(f, count, key, group);
                       });
}

bool RecordFiles::writeLocked(RecordKind kind, const std::string& path, const void* rec,
                              const std::function<int64_t(const LockedFile&, int64_t)>& choose) {
    const auto& k = KindInfo(kind);
    LockedFile f = openWithRetry(path, OpenMode::Write, true);
    if (!f.isOpen()) {
        codes_.FileErrorState = FileError::OpenAbandoned;
        return false;
    }
    // The last active record is found under the writer's lock, so two stations appending at the
    // same moment never take the same slot.
    const int64_t size = f.size();
    if (size < 0) {
        FailWhileOpen(f);
        return false;
    }
    const int64_t count = size / k.size;
    // Only a file just created (or whose creation was cut short) is written without the
    // identifier check: anything else that does not carry the identifier of its kind is another
    // program's file, even when it holds no active record of ours.
    const bool fresh = IsFreshRecordFile(f);
    if (!fresh && !IdentifierIn(f, kind)) {
        f.close();
        codes_.FileErrorState = FileError::WrongIdentifier;
        return false;
    }
    if (!fresh && RepairInterruptedMove(f, kind, count) < 0) {
        FailWhileOpen(f);
        return false;
    }
    const int64_t last = LastActiveIn(f, kind, count);
    if (last < 0) {
        FailWhileOpen(f);
        return false;
    }
    // The record to write over is chosen under the same lock, so another station cannot write
    // the same name between the look and the write.
    const int64_t chosen = choose(f, count);
    if (chosen < 0) {
        FailWhileOpen(f);
        return false;
    }
    const int64_t target = chosen == 0 ? last + 1 : chosen;
    if (target > count + 1) {
        f.close();
        codes_.FileErrorState = FileError::NoSuchRecord;
        return false;
    }
    int64_t off;
    if (!RecordOffset(target, k.size, off)) {
        FailWhileOpen(f);
        return false;
    }
    codes_.LastRecordNo = static_cast<int>(target);
    ssize_t w = f.writeAt(rec, static_cast<size_t>(k.size), off);
    int err = w < 0 ? errno : 0;
    if (w != k.size) {
        // Take back what a failed append added, so no partial record stays behind.
        if (off + k.size > size) f.truncate(size);
        if (!outOfRoom(err)) {
            FailWhileOpen(f);
            return false;
        }
        f.close();
        codes_.FileErrorState = FileError::ShortWrite;
        return false;
    }
    if (!f.flush()) {
        err = errno;
        if (outOfRoom(err)) {
            f.close();
            codes_.FileErrorState = FileError::ShortWrite;
        } else {
            FailWhileOpen(f);
        }
        return false;
    }
    if (!f.close()) {
        codes_.FileErrorState = FileError::Fault;
        return false;
    }
    return true;
}

bool RecordFiles::WriteTestRecord(const std::string& path, int n, const TestRecord& rec) {
    return WriteRecord(RecordKind::Test, path, n, &rec);
}
bool RecordFiles::WriteGunRecord(const std::string& path, int n, const GunRecord& rec) {
    return WriteRecord(RecordKind::Gun, path, n, &rec);
}
bool RecordFiles::WriteLoadRecord(const std::string& path, int n, const LoadRecord& rec) {
    return WriteRecord(RecordKind::Load, path, n, &rec);
}

// --- Searching ---

bool RecordFiles::scanTests(const std::string& path, const std::string& name, int group,
                            bool exists) {
    if (!exists) codes_.LastRecordNo = 0;
    // A name the file cannot hold names no stored record: converted it would read "?" for the
    // characters it lacks and match another test.
    if (!FirstUnstorableChar(name).empty()) return false;
    if (!isFile(path) || (!exists && isFreshFile(path))) {
        if (exists) codes_.FileErrorState = FileError::NoSuchRecord;
        return false;
    }
    int64_t count;
    LockedFile f = OpenChecked(RecordKind::Test, path, OpenMode::Read, 1, true, count);
    if (!f.isOpen()) return false;
    // FindTestRecord takes any negative selector as "any recorded group".
    const int selector = exists || group >= 0 ? group : kAnyGroup;
    const int64_t found = FindTestIn(f, count, NameKey(name), selector);
    if (found < 0) {
        FailWhileOpen(f);
        return false;
    }
    f.close();
    if (found > 0 && !exists) codes_.LastRecordNo = static_cast<int>(found);
    return found > 0;
}

int64_t RecordFiles::FindTestIn(const LockedFile& file, int64_t count, const std::string& key,
                                int selector) {
    TestHead head;
    for (int64_t n = 1; n <= count; ++n) {
        int r = ReadHead(file, RecordKind::Test, n, &head);
        if (r < 0) return -1;
        if (r == 0 || !head.active()) continue;
        if (!StoredNameMatches(head.TestName.chars, head.TestName.size(), key)) continue;
        if (existsFits(selector, head.GroupNo)) return n;
    }
    return 0;
}

bool RecordFiles::FindTestRecord(const std::string& path, const std::string& name, int group) {
    return scanTests(path, name, group, false);
}

bool RecordFiles::TestRecordExists(const std::string& path, const std::string& name, int group) {
    return scanTests(path, name, group, true);
}

bool RecordFiles::findNamed(RecordKind kind, const std::string& path, const std::string& name) {
    codes_.LastRecordNo = 0;
    if (!FirstUnstorableChar(name).empty()) return false;  // as for a test name
    if (!isFile(path) || isFreshFile(path)) return false;
    int64_t count;
    LockedFile f = OpenChecked(kind, path, OpenMode::Read, 1, true, count);
    if (!f.isOpen()) return false;
    const std::string key = NameKey(name);
    NameHead head;
    for (int64_t n = 1; n <= count; ++n) {
        int r = ReadHead(f, kind, n, &head);
        if (r < 0) {
            FailWhileOpen(f);
            return false;
        }
        if (r == 1 && head.active() && StoredNameMatches(head.Name.chars, head.Name.size(), key)) {
            codes_.LastRecordNo = static_cast<int>(n);
            f.close();
            return true;
        }
    }
    f.close();
    return false;
}

bool RecordFiles::FindGunRecord(const std::string& path, const std::string& name) {
    return findNamed(RecordKind::Gun, path, name);
}

bool RecordFiles::FindLoadRecord(const std::string& path, const std::string& name) {
    return findNamed(RecordKind::Load, path, name);
}

int RecordFiles::LastActiveRecord(RecordKind kind, const std::string& path) {
    if (RecordCount(kind, path) == 0) return 0;
    LockedFile f = OpenRecordFile(path, OpenMode::Read);
    if (!f.isOpen()) return 0;
    int64_t count = CountOf(f, kind);
    int64_t last = count < 0 ? -1 : LastActiveIn(f, kind, count);
    if (last < 0) {
        FailWhileOpen(f);
        return 0;
    }
    f.close();
    return static_cast<int>(last);
}

int RecordFiles::LastActiveTestRecord(const std::string& path) {
    return LastActiveRecord(RecordKind::Test, path);
}
int RecordFiles::LastActiveGunRecord(const std::string& path) {
    return LastActiveRecord(RecordKind::Gun, path);
}
int RecordFiles::LastActiveLoadRecord(const std::string& path) {
    return LastActiveRecord(RecordKind::Load, path);
}

bool RecordFiles::IsActiveTestRecord(const std::string& path, int n, TestHead* out) {
    if (RecordCount(RecordKind::Test, path) == 0) {
        codes_.FileErrorState = FileError::NoSuchRecord;
        return false;
    }
    if (n < 1) return false;
    LockedFile f = OpenRecordFile(path, OpenMode::Read);
    if (!f.isOpen()) return false;
    TestHead head;
    int r = ReadHead(f, RecordKind::Test, n, &head);
    if (r < 0) {
        FailWhileOpen(f);
        return false;
    }
    f.close();
    if (r == 0) return false;
    if (out) *out = head;
    return head.active();
}

// --- Cutting and deleting ---

int RecordFiles::TruncateRecordFile(const std::string& path, int64_t size) {
    if (size <= 0) return DeleteDataFile(path) ? 0 : -1;
    LockedFile f = OpenRecordFile(path, OpenMode::Write);
    if (!f.isOpen()) return -1;
    if (!f.truncate(size) || !f.flush()) return f.close() ? -1 : -2;
    return f.close() ? 0 : -2;
}

bool RecordFiles::DeleteDataFile(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
    if (S_ISDIR(st.st_mode)) return false;
    // A read-only file goes as well: removing it needs only the folder's permission.
    if (::unlink(path.c_str()) != 0) return false;
    FlushFolderOf(path);
    return true;
}

}  // namespace tnx
