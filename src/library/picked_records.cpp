#include "library/picked_records.h"

#include <cstring>

namespace tnx {

PickedRecord PickOf(const ListedTest& t) {
    return {t.RecordNo, t.TestName.raw(), t.GroupNo, t.TestDate};
}

PickedRecord PickOf(const ListedTemplate& t) {
    return {t.RecordNo, t.StoredName, 0, 0};
}

bool PicksStillHold(const LockedFile& file, RecordKind kind,
                    const std::vector<PickedRecord>& picks) {
    const bool test = kind == RecordKind::Test;
    // A test record's head and description up to the stored date; a gun or load record's head.
    unsigned char buf[offsetof(TestRecord, TestDate) + sizeof(F64)];
    const size_t want = test ? sizeof buf : sizeof(NameHead);
    for (const PickedRecord& p : picks) {
        int64_t off;
        if (!RecordOffset(p.RecordNo, KindInfo(kind).size, off) ||
            file.readAt(buf, want, off) != static_cast<ssize_t>(want))
            return false;
        if (buf[kDeletedOffset] != 0) return false;
        const unsigned char* name = buf + kDeletedOffset + 1;
        const size_t width = test ? 30 : 20;
        const size_t len = name[0] > width ? width : name[0];
        if (p.StoredName.size() != len || std::memcmp(name + 1, p.StoredName.data(), len) != 0)
            return false;
        if (test) {
            int16_t group;
            std::memcpy(&group, buf + offsetof(TestRecord, GroupNo), sizeof group);
            if (group != p.GroupNo ||
                std::memcmp(buf + offsetof(TestRecord, TestDate), &p.TestDate, sizeof(double)) != 0)
                return false;
        }
    }
    return true;
}

bool CheckPicks(RecordFiles& files, RecordKind kind, const std::string& path,
                const std::vector<PickedRecord>& picks) {
    if (picks.empty()) return true;
    int64_t count = 0;
    LockedFile f = files.OpenChecked(kind, path, OpenMode::Read, 1, false, count);
    if (!f.isOpen()) return false;
    const bool hold = PicksStillHold(f, kind, picks);
    f.close();
    if (!hold) files.codes().FileErrorState = FileError::FileChanged;
    return hold;
}

std::function<bool(const LockedFile&)> PickCheck(RecordKind kind, std::vector<PickedRecord> picks) {
    return [kind, picks = std::move(picks)](const LockedFile& f) {
        return PicksStillHold(f, kind, picks);
    };
}

}  // namespace tnx
