/*
 * Removes the copy that an interrupted move leaves at the end of a record file.
 * RepairInterruptedMove reads the last active record and asks repeats whether any earlier record
 * holds the same bytes. On a match it marks that last record deleted and tries again below it.
 */
#include "library/move_repair.h"

#include <cstring>
#include <memory>

#include "library/record_files.h"

namespace tnx {

namespace {

// Whether active record n (< last) holds exactly the bytes of `record`, the last active record
// whose head is `lastHead`. Only records whose head matches are read whole. 1 yes, 0 no, -1 a
// read failed.
int repeats(const LockedFile& f, RecordKind kind, int64_t n, const unsigned char* lastHead,
            const unsigned char* record, unsigned char* buf) {
    const auto& k = KindInfo(kind);
    unsigned char head[sizeof(TestHead)];
    const int r = RecordFiles::ReadHead(f, kind, n, head);
    if (r < 0) return -1;
    // This is a cheap test first: a deleted record, or one whose head differs, cannot be a repeat,
    // so its body is never read.
    if (r == 0 || head[kDeletedOffset] != 0 ||
        std::memcmp(head, lastHead, static_cast<size_t>(k.headSize)) != 0)
        return 0;
    int64_t off;
    if (!RecordOffset(n, k.size, off) ||
        f.readAt(buf, static_cast<size_t>(k.size), off) != static_cast<ssize_t>(k.size))
        return -1;
    return std::memcmp(buf, record, static_cast<size_t>(k.size)) == 0 ? 1 : 0;
}

}  // namespace

int RepairInterruptedMove(const LockedFile& f, RecordKind kind, int64_t count) {
    const auto& k = KindInfo(kind);
    const auto size = static_cast<size_t>(k.size);
    std::unique_ptr<unsigned char[]> last, other;
    int removed = 0;
    for (int64_t from = count;;) {
        const int64_t l = RecordFiles::LastActiveIn(f, kind, from);
        if (l < 0) return -1;
        // With one active record or none, there is no earlier record that could repeat the last.
        if (l <= 1) return removed;
        if (!last) {
            last = std::make_unique<unsigned char[]>(size);
            other = std::make_unique<unsigned char[]>(size);
        }
        int64_t off;
        if (!RecordOffset(l, k.size, off) ||
            f.readAt(last.get(), size, off) != static_cast<ssize_t>(size))
            return -1;
        bool twice = false;
        // The loop stops at the first twin, and n stays below l, so the last record is never
        // compared with itself.
        for (int64_t n = 1; n < l && !twice; ++n) {
            const int r = repeats(f, kind, n, last.get(), last.get(), other.get());
            if (r < 0) return -1;
            twice = r == 1;
        }
        if (!twice) return removed;
        const unsigned char mark = kDeletedSlot;
        // The mark is flushed before the next round, so each removal is on the disk before another
        // last record is looked at.
        if (f.writeAt(&mark, 1, off + kDeletedOffset) != 1 || !f.flush()) return -1;
        ++removed;
        // For example, when l = 5 is removed, the next round looks for the last active record up
        // to 4.
        from = l - 1;
    }
}

}  // namespace tnx
