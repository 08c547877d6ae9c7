/*
 * Builds record listings from one generic scan. The scan opens a file under a read lock, reads a
 * fixed prefix of each record into a caller's buffer and calls back for every active whole record.
 * Test listings read the summary prefix into a zeroed heap TestRecord. Gun and load listings read
 * whole records straight into the entry being built, and the name list folds names into a sorted,
 * case-free set.
 */
#include "library/record_listing.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/text_util.h"

namespace tnx {

namespace {

// Reads the first `bytes` of every active whole record of `kind` into `buf` and calls visit.
bool scanRecords(RecordFiles& files, RecordKind kind, const std::string& path, size_t bytes,
                 bool checkIdentifier, void* buf, const std::function<void(int recordNo)>& visit) {
    auto& codes = files.codes();
    // A missing file, or one with no whole record, is refused before it is opened.
    if (RecordFiles::RecordCount(kind, path) == 0) {
        codes.FileErrorState = FileError::NoSuchRecord;
        return false;
    }
    int64_t count;
    LockedFile f = files.OpenChecked(kind, path, OpenMode::Read, 1, checkIdentifier, count);
    if (!f.isOpen()) return false;
    const int size = KindInfo(kind).size;
    auto* p = static_cast<unsigned char*>(buf);
    for (int64_t n = 1; n <= count; ++n) {
        int64_t off;
        // A record number whose start lies past a 32-bit offset is handled like a failed read.
        ssize_t r = RecordOffset(n, size, off) ? f.readAt(p, bytes, off) : -1;
        if (r < 0) {
            files.FailWhileOpen(f);
            return false;
        }
        // A short read, as for a partial record at the end, is skipped, and so is a record whose
        // Deleted byte is set. The buffer is reused, so visit must take what it needs before the
        // next read.
        if (static_cast<size_t>(r) == bytes && p[kDeletedOffset] == 0) visit(static_cast<int>(n));
    }
    f.close();
    return true;
}

template <int N>
std::string text(const ShortString<N>& s) {
    return Trim(s.str());
}

}  // namespace

bool ScanTestSummaries(RecordFiles& files, const std::string& path,
                       const std::function<void(int recordNo, const TestRecord& prefix)>& visit) {
    auto rec = std::make_unique<TestRecord>();
    // The scan fills only the summary prefix, so zeroing leaves every later byte at zero.
    std::memset(rec.get(), 0, sizeof(TestRecord));
    return scanRecords(files, RecordKind::Test, path, kTestSummaryBytes, true, rec.get(),
                       [&](int n) { visit(n, *rec); });
}

std::vector<TestSummary> ListTestRecords(RecordFiles& files, const std::string& path, bool* ok) {
    std::vector<TestSummary> out;
    bool done = ScanTestSummaries(files, path, [&](int n, const TestRecord& r) {
        TestSummary s;
        s.RecordNo = n;
        s.TestName = text(r.TestName);
        s.GroupNo = r.GroupNo;
        s.ShotCount = r.ShotCount;
        s.TestDate = r.TestDate;
        s.Operator = text(r.Operator);
        s.TestBay = text(r.TestBay);
        s.GunName = text(r.Gun.GunName);
        s.LoadName = text(r.Load.LoadName);
        s.Edited = r.Edited != 0;
        out.push_back(std::move(s));
    });
    // After a failure part way through, the records visited so far are still returned, with ok
    // false.
    if (ok) *ok = done;
    return out;
}

namespace {
// Whole gun or load records: Entry holds RecordNo and the record as its second member.
template <typename Entry, typename Record, Record Entry::*member>
std::vector<Entry> listWhole(RecordFiles& files, RecordKind kind, const std::string& path,
                             bool* ok) {
    std::vector<Entry> out;
    Entry e{};
    // Reading straight into the member of one reused entry lets each push_back copy the number and
    // the record together.
    bool done = scanRecords(files, kind, path, sizeof(Record), true, &(e.*member), [&](int n) {
        e.RecordNo = n;
        out.push_back(e);
    });
    if (ok) *ok = done;
    return out;
}
}  // namespace

std::vector<GunEntry> ListGunRecords(RecordFiles& files, const std::string& path, bool* ok) {
    return listWhole<GunEntry, GunRecord, &GunEntry::Gun>(files, RecordKind::Gun, path, ok);
}

std::vector<LoadEntry> ListLoadRecords(RecordFiles& files, const std::string& path, bool* ok) {
    return listWhole<LoadEntry, LoadRecord, &LoadEntry::Load>(files, RecordKind::Load, path, ok);
}

std::vector<std::string> ListNamesInTestFile(RecordFiles& files, const std::string& path,
                                             NameListMode mode) {
    files.codes().FileErrorState = FileError::None;
    // Kept sorted by the case-free key; a name already present under its key is not added again.
    std::vector<std::pair<std::string, std::string>> names;  // key, name as first met
    auto rec = std::make_unique<TestRecord>();
    std::memset(rec.get(), 0, sizeof(TestRecord));
    // The scan's result is dropped; callers learn of a failure from FileErrorState and an empty or
    // partial list.
    scanRecords(files, RecordKind::Test, path, kTestSummaryBytes, false, rec.get(), [&](int) {
        std::string name =
            text(mode == NameListMode::GunNames ? rec->Gun.GunName : rec->Load.LoadName);
        if (name.empty()) return;
        std::string key = UpperCase(name);
        auto it = std::lower_bound(names.begin(), names.end(), key,
                                   [](const auto& e, const std::string& k) { return e.first < k; });
        // Example: with "Alpha" met first, "ALPHA" has the same key and is skipped, so the list
        // shows "Alpha".
        if (it != names.end() && it->first == key) return;
        names.insert(it, {std::move(key), std::move(name)});
    });
    std::vector<std::string> out;
    out.reserve(names.size());
    for (auto& e : names) out.push_back(std::move(e.second));
    return out;
}

const char* NameListCaption(NameListMode mode) {
    return mode == NameListMode::GunNames ? "Gun Names" : "Load Names";
}

}  // namespace tnx
