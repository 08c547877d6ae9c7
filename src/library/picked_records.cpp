/*
 * Checks that records named by number still hold what a listing showed or a script stated. Picks
 * from a listing are compared against the raw stored head: the name, and for a test record also
 * the group and date. Script expectations go through the head readers and compare names as names.
 * Each check can also be wrapped as a function that runs on a file the caller already holds
 * locked; CheckPicks takes a reader's lock of its own.
 */
#include "library/picked_records.h"

#include <charconv>
#include <cstring>

#include "core/cp1252.h"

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
    // A gun or load pick needs only the head, while a test pick reads on through the stored date.
    const size_t want = test ? sizeof buf : sizeof(NameHead);
    for (const PickedRecord& p : picks) {
        int64_t off;
        if (!RecordOffset(p.RecordNo, KindInfo(kind).size, off) ||
            file.readAt(buf, want, off) != static_cast<ssize_t>(want))
            return false;
        if (buf[kDeletedOffset] != 0) return false;
        const unsigned char* name = buf + kDeletedOffset + 1;
        const size_t width = test ? 30 : 20;
        // The stored name is a length byte followed by the characters. A length beyond the field,
        // say 45 in a 30-character test name, is cut to the field width.
        const size_t len = name[0] > width ? width : name[0];
        if (p.StoredName.size() != len || std::memcmp(name + 1, p.StoredName.data(), len) != 0)
            return false;
        if (test) {
            int16_t group;
            std::memcpy(&group, buf + offsetof(TestRecord, GroupNo), sizeof group);
            // The date is compared byte for byte rather than as a number, so it must be stored
            // exactly as it was listed.
            if (group != p.GroupNo ||
                std::memcmp(buf + offsetof(TestRecord, TestDate), &p.TestDate, sizeof(double)) != 0)
                return false;
        }
    }
    return true;
}

bool CheckPicks(RecordFiles& files, RecordKind kind, const std::string& path,
                const std::vector<PickedRecord>& picks) {
    // When nothing is picked, no file is opened and the picks count as unchanged.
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
    // The list is moved into the closure, which owns it for as long as the check is kept.
    return [kind, picks = std::move(picks)](const LockedFile& f) {
        return PicksStillHold(f, kind, picks);
    };
}

std::optional<ExpectedRecord> ParseExpectation(const std::string& text, bool withGroup) {
    ExpectedRecord e;
    e.Name = text;
    if (withGroup) {
        // The split is at the last colon, so "A:B:3" gives the name "A:B" and group 3.
        const size_t colon = text.rfind(':');
        if (colon == std::string::npos) return std::nullopt;
        const std::string group = text.substr(colon + 1);
        int g = 0;
        // Decimal digits only, with an optional minus: "0x1" or "+1" name no group.
        const char* b = group.data();
        const char* end = b + group.size();
        auto [p, ec] = std::from_chars(b, end, g);
        // An empty group, a number outside the int range, or trailing text such as "3x" names no
        // group.
        if (group.empty() || ec != std::errc() || p != end) return std::nullopt;
        e.GroupNo = g;
        e.Name = text.substr(0, colon);
    }
    // RecordNo stays 0 here; the caller sets it.
    if (!FirstUnstorableChar(e.Name).empty()) return std::nullopt;
    return e;
}

std::string ExpectationText(const std::string& trimmedName, std::optional<int> groupNo) {
    // "Gun A" with group 3 gives "Gun A:3", which ParseExpectation reads back.
    return groupNo ? trimmedName + ":" + std::to_string(*groupNo) : trimmedName;
}

bool ExpectationsHold(const LockedFile& file, RecordKind kind,
                      const std::vector<ExpectedRecord>& expected) {
    for (const ExpectedRecord& e : expected) {
        const std::string key = NameKey(e.Name);
        if (kind == RecordKind::Test) {
            TestHead h;
            // ReadHead must answer exactly 1; any other result, a read error included, counts as
            // changed. The group is compared only when the expectation states one.
            if (RecordFiles::ReadHead(file, kind, e.RecordNo, &h) != 1 || !h.active() ||
                !StoredNameMatches(h.TestName.chars, h.TestName.size(), key) ||
                (e.GroupNo && h.GroupNo != *e.GroupNo))
                return false;
        } else {
            NameHead h;
            if (RecordFiles::ReadHead(file, kind, e.RecordNo, &h) != 1 || !h.active() ||
                !StoredNameMatches(h.Name.chars, h.Name.size(), key))
                return false;
        }
    }
    return true;
}

std::function<bool(const LockedFile&)> ExpectationCheck(RecordKind kind,
                                                        std::vector<ExpectedRecord> expected) {
    return [kind, expected = std::move(expected)](const LockedFile& f) {
        return ExpectationsHold(f, kind, expected);
    };
}

}  // namespace tnx
