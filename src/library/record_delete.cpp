#include "library/record_delete.h"

#include <algorithm>
#include <memory>

#include "library/move_repair.h"

namespace tnx {

namespace {

// Error numbers of the test, gun and load files: wrong identifier, cannot open for writing.
struct ErrorNumbers {
    const char* notValid;
    const char* cannotOpen;
};
const ErrorNumbers& numbersOf(RecordKind kind) {
    static const ErrorNumbers numbers[] = {{"0034", "0035"}, {"0036", "0037"}, {"0038", "0039"}};
    return numbers[static_cast<int>(kind)];
}

std::string notValidText(RecordKind kind, const std::string& path) {
    return std::string("<<< Not a valid ") + KindInfo(kind).word + " file >>>\r\n\r\n" + path +
           "\r\n" + "Error No: " + numbersOf(kind).notValid;
}

class Compactor {
  public:
    Compactor(LockedFile& file, RecordKind kind)
        : f_(file), kind_(kind), size_(KindInfo(kind).size) {}

    bool setDeletedByte(int64_t n, unsigned char value) {
        int64_t off;
        return RecordOffset(n, size_, off) && f_.writeAt(&value, 1, off + kDeletedOffset) == 1;
    }

    // Reads the Deleted byte of record n; -1 when the read fails.
    int deletedByte(int64_t n) {
        unsigned char head[sizeof(TestHead)];
        int r = RecordFiles::ReadHead(f_, kind_, n, head);
        if (r < 0) return -1;
        return r == 1 ? head[kDeletedOffset] : kDeletedSlot;
    }

    // Moves record `from` (active) into the hole `to`. The copy goes in still marked deleted and
    // is switched on by one byte once it is on the disk; only then is the original marked. A
    // power cut in between leaves the record in its old place, or in both places, never in none.
    bool move(int64_t from, int64_t to) {
        int64_t fromOff, toOff;
        if (!RecordOffset(from, size_, fromOff) || !RecordOffset(to, size_, toOff)) return false;
        if (!buf_) buf_ = std::make_unique<unsigned char[]>(static_cast<size_t>(size_));
        if (f_.readAt(buf_.get(), static_cast<size_t>(size_), fromOff) != size_) return false;
        buf_[kDeletedOffset] = kDeletedSlot;
        return f_.writeAt(buf_.get(), static_cast<size_t>(size_), toOff) == size_ && f_.flush() &&
               setDeletedByte(to, 0) && f_.flush() && setDeletedByte(from, kDeletedSlot) &&
               f_.flush();
    }

    // Fills every hole marked 7 with the highest active record.
    bool compact(int64_t last) {
        int64_t end = last;
        for (int64_t k = 1; k <= last; ++k) {
            if (k <= end) {
                int64_t j = end;
                for (; j >= k; --j) {
                    int d = deletedByte(j);
                    if (d < 0) return false;
                    if (d == 0) break;
                }
                if (j < k) return true;  // nothing active from k up: the holes are all at the end
                end = j;
            }
            if (end <= k) return true;
            int d = deletedByte(k);
            if (d < 0) return false;
            if (d == kDeletedSlot) {
                if (!move(end, k)) return false;
                --end;
            }
        }
        return true;
    }

  private:
    LockedFile& f_;
    RecordKind kind_;
    int size_;
    std::unique_ptr<unsigned char[]> buf_;
};

}  // namespace

bool DeleteRecords(RecordFiles& files, RecordKind kind, const std::string& path,
                   std::vector<int> recordNos,
                   const std::function<bool(const LockedFile&)>& stillChosen) {
    const auto& k = KindInfo(kind);
    if (files.LastActiveRecord(kind, path) <= 0) return true;
    if (!files.HasIdentifier(kind, path)) {
        files.codes().FileErrorState = FileError::WrongIdentifier;
        files.prompt().error(notValidText(kind, path));
        return false;
    }
    LockedFile f = files.OpenRecordFile(path, OpenMode::Write);
    if (!f.isOpen()) {
        files.codes().FileErrorState = FileError::OpenAbandoned;
        files.prompt().error(std::string("Could not open the ") + k.word +
                             " file for read/write\r\n\r\n" + path + "\r\n" +
                             "Error No: " + numbersOf(kind).cannotOpen);
        return false;
    }
    // Looked at again under the writer's lock: another station may have changed the file since.
    const int64_t count = RecordFiles::CountOf(f, kind);
    const int64_t lastSeen = count < 0 ? -1 : RecordFiles::LastActiveIn(f, kind, count);
    if (lastSeen < 0) {
        files.FailWhileOpen(f);
        return false;
    }
    if (lastSeen == 0) return true;
    if (!RecordFiles::IdentifierIn(f, kind)) {
        f.close();
        files.codes().FileErrorState = FileError::WrongIdentifier;
        files.prompt().error(notValidText(kind, path));
        return false;
    }
    if (RepairInterruptedMove(f, kind, count) < 0) {
        files.FailWhileOpen(f);
        return false;
    }
    const int64_t last = RecordFiles::LastActiveIn(f, kind, count);
    if (last < 0) {
        files.FailWhileOpen(f);
        return false;
    }
    if (last == 0) return true;
    if (stillChosen && !stillChosen(f)) {
        f.close();
        files.codes().FileErrorState = FileError::FileChanged;
        return false;
    }
    std::sort(recordNos.begin(), recordNos.end());
    recordNos.erase(std::unique(recordNos.begin(), recordNos.end()), recordNos.end());
    if (!recordNos.empty() && (recordNos.front() < 1 || recordNos.back() > count)) {
        f.close();
        files.codes().FileErrorState = FileError::NoSuchRecord;
        return false;
    }

    Compactor c(f, kind);
    for (int n : recordNos) {
        if (!c.setDeletedByte(n, kDeletedSlot)) {
            files.FailWhileOpen(f);
            return false;
        }
    }
    if (!f.flush() || !c.compact(last)) {
        files.FailWhileOpen(f);
        return false;
    }

    // Cut after the last active record while still holding the lock, so a record another
    // station appends afterwards cannot be cut away.
    const int64_t remaining = RecordFiles::LastActiveIn(f, kind, last);
    if (remaining < 0) {
        files.FailWhileOpen(f);
        return false;
    }
    if (remaining == 0) {
        RecordFiles::DeleteDataFile(path);
        f.close();
        return true;
    }
    if (!f.truncate(remaining * k.size) || !f.flush()) {
        files.FailWhileOpen(f);
        return false;
    }
    if (!f.close()) files.codes().FileErrorState = FileError::Fault;
    return true;
}

}  // namespace tnx
