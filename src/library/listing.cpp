/*
 * Builds the data browser's rows from record files, together with the keys that sort them.
 * ListTests and ListTemplates open a file through RecordFiles for reading and read each record
 * with a positioned read. They drop deleted, short and filtered-out records, copy the shown
 * fields, close the file, and then order the rows with sortByKeys. Failures become a ListingState,
 * and ListingMessage turns that state into the browser's lines. Name keys fold letter case with
 * foldByte and then use the locale's collation, while searches compare SearchForm strings.
 */
#include "library/listing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale>
#include <memory>
#include <numeric>

#include "core/cp1252.h"
#include "core/text_util.h"
#include "library/record_listing.h"

namespace tnx {

namespace {

// Lower case of one Windows-1252 byte: ASCII, the Latin-1 capitals and the four capitals the
// code page adds (Š, Œ, Ž, Ÿ).
unsigned char foldByte(unsigned char c) {
    // A–Z and the Latin-1 capitals lie 32 below their lower-case forms; 0xD7, inside that range,
    // is no letter and stays as it is.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    switch (c) {
        case 0x8A:
        case 0x8C:
        case 0x8E:
            // Š, Œ and Ž lie 0x10 below their small forms; the small form of Ÿ is 0xFF.
            return c + 0x10;
        case 0x9F:
            return 0xFF;
        default:
            return c;
    }
}

bool blank(unsigned char c) {
    // Control bytes, including NUL padding, count as blank, as does the space.
    return c <= ' ';
}

template <int N>
std::string_view rawView(const ShortString<N>& s) {
    return {reinterpret_cast<const char*>(s.chars), static_cast<size_t>(s.size())};
}

// Orders rows by their keys; equal keys in the reverse of file order, as the browser always has.
template <typename Row>
void sortByKeys(std::vector<Row>& rows, const std::vector<std::string>& keys) {
    // Indices are sorted instead of rows, so keys[i] stays paired with rows[i]. For equal keys,
    // records 3 and 7 list 7 first.
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int c = keys[a].compare(keys[b]);
        return c != 0 ? c < 0 : rows[a].RecordNo > rows[b].RecordNo;
    });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (size_t i : order) sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

ListingState stateOfFailedOpen(FileError code) {
    switch (code) {
        case FileError::NoSuchRecord:
            return ListingState::EmptyOrMissing;
        case FileError::WrongIdentifier:
            return ListingState::FailsId;
        case FileError::OpenAbandoned:
            return ListingState::CannotOpen;
        default:
            // Any other code, including read failures, counts as a failed read.
            return ListingState::ReadFailed;
    }
}

}  // namespace

std::string SearchForm(std::string_view cp1252Text) {
    size_t b = 0, e = cp1252Text.size();
    while (b < e && blank(static_cast<unsigned char>(cp1252Text[b]))) ++b;
    while (e > b && blank(static_cast<unsigned char>(cp1252Text[e - 1]))) --e;
    // "  Smith  " becomes "Smith" here, and then "smith" after folding.
    std::string out(cp1252Text.substr(b, e - b));
    for (char& c : out) c = static_cast<char>(foldByte(static_cast<unsigned char>(c)));
    return out;
}

const std::locale& UserLocale() {
    // A broken locale setting falls back to code point order.
    static const std::locale loc = [] {
        try {
            // std::locale("") throws when the environment names a locale the system lacks. The
            // static is initialised once, even with several threads.
            return std::locale("");
        } catch (...) {
            return std::locale::classic();
        }
    }();
    return loc;
}

std::string CollationKey(std::string_view cp1252Text, const std::locale& locale) {
    std::wstring wide;
    wide.reserve(cp1252Text.size());
    for (char c : cp1252Text)
        wide += static_cast<wchar_t>(cp1252ToUnicode(foldByte(static_cast<unsigned char>(c))));
    const std::wstring t = std::use_facet<std::collate<wchar_t>>(locale).transform(
        wide.data(), wide.data() + wide.size());
    // Big-endian bytes of each transformed unit, so that comparing bytes compares the units.
    std::string key;
    // Comparing transform results element by element gives the same order as the facet's compare.
    // Four bytes per unit cover a 32-bit wchar_t.
    key.reserve(t.size() * 4);
    for (wchar_t w : t) {
        auto u = static_cast<uint32_t>(w);
        key += static_cast<char>(u >> 24);
        key += static_cast<char>(u >> 16);
        key += static_cast<char>(u >> 8);
        key += static_cast<char>(u);
    }
    return key;
}

std::string NameSortKey(const ShortString<30>& storedName, int groupNo, const std::locale& locale) {
    // Only the first 20 stored bytes count, so names that differ only after byte 20 tie and fall
    // back to the group number.
    std::string name(rawView(storedName).substr(0, 20));
    name.resize(20, ' ');
    // The group after the name's own key and a unit below any the collation gives: a collation
    // that passes over blanks would otherwise read "Lot 9   10" as "Lot910", before "Lot92".
    return CollationKey(name, locale) + std::string(4, '\0') + PadLeft(std::to_string(groupNo), 5);
}

namespace {
// Dates outside years 1..9999 (damaged records) are no date.
bool plausibleDate(DateTime v) {
    // isfinite rejects NaN and the infinities that damaged bytes can hold.
    return std::isfinite(v) && v > -693594.0 && v < 2958466.0;
}
}  // namespace

std::string DateSortKey(DateTime date) {
    // The empty key sorts before every real date.
    if (!plausibleDate(date)) return {};
    DateTimeParts p = DecodeDateTime(date);
    char buf[32];
    // Each field is zero-padded to a fixed width, so byte order equals time order.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", p.year, p.month, p.day, p.hour,
                  p.minute, p.second);
    return buf;
}

bool CalendarDay(DateTime value, DateTime& day) {
    if (!plausibleDate(value)) return false;
    DateTimeParts p = DecodeDateTime(value);
    // Rebuilding from year, month and day drops the time of day, so the result compares with the
    // query's whole days.
    day = EncodeDate(p.year, p.month, p.day);
    return true;
}

TestListing ListTests(RecordFiles& files, const std::string& path, const TestListingQuery& q) {
    TestListing out;
    auto& codes = files.codes();
    // With no records, or no file, the default EmptyOrMissing is returned without opening the
    // file.
    if (RecordFiles::RecordCount(RecordKind::Test, path) == 0) return out;
    int64_t count = 0;
    LockedFile f = files.OpenChecked(RecordKind::Test, path, OpenMode::Read, 1, false, count);
    if (!f.isOpen()) {
        out.state = stateOfFailedOpen(codes.FileErrorState);
        return out;
    }
    // The last active record bounds the loop, so deleted records after it are never read; a
    // negative value means the read failed.
    const int64_t last = RecordFiles::LastActiveIn(f, RecordKind::Test, count);
    if (last < 0) {
        files.FailWhileOpen(f);
        out.state = ListingState::ReadFailed;
        return out;
    }
    if (last == 0) return out;
    if (!RecordFiles::IdentifierIn(f, RecordKind::Test)) {
        f.close();
        codes.FileErrorState = FileError::WrongIdentifier;
        out.state = ListingState::FailsId;
        return out;
    }

    // The search names are converted and folded once, so each record needs only its own fold.
    const std::string gunKey = SearchForm(utf8ToCp1252(q.gunName));
    const std::string loadKey = SearchForm(utf8ToCp1252(q.loadName));
    auto rec = std::make_unique<TestRecord>();
    // Only the first kTestSummaryBytes of each record land at the start of *rec; the fields after
    // that keep their default contents and are not used.
    auto* buf = reinterpret_cast<unsigned char*>(rec.get());
    const int size = KindInfo(RecordKind::Test).size;
    out.rows.reserve(static_cast<size_t>(last));
    for (int64_t n = 1; n <= last; ++n) {
        int64_t off;
        ssize_t r = RecordOffset(n, size, off) ? f.readAt(buf, kTestSummaryBytes, off) : -1;
        if (r < 0) {
            files.FailWhileOpen(f);
            // Rows gathered so far are dropped, so a partial listing is never returned.
            out.rows.clear();
            out.state = ListingState::ReadFailed;
            return out;
        }
        // A short read, such as at a cut-off end of the file, skips the record instead of failing.
        if (static_cast<size_t>(r) != kTestSummaryBytes || rec->Deleted != 0) continue;
        const int group = rec->GroupNo;
        // Templates have group 0, so a record with GroupNo 3 shows under Groups and All but not
        // under Templates.
        if ((q.which == TestSelection::Templates && group != 0) ||
            (q.which == TestSelection::Groups && group == 0))
            continue;
        if (q.fromActive || q.toActive) {
            DateTime day;
            // When a date limit is active, records without a plausible date are left out.
            if (!CalendarDay(rec->TestDate, day)) continue;
            if ((q.fromActive && day < q.fromDay) || (q.toActive && day > q.toDay)) continue;
        }
        if (q.gunActive && SearchForm(rawView(rec->Gun.GunName)) != gunKey) continue;
        if (q.loadActive && SearchForm(rawView(rec->Load.LoadName)) != loadKey) continue;
        ListedTest& t = out.rows.emplace_back();
        t.RecordNo = static_cast<int>(n);
        t.GroupNo = group;
        t.ShotCount = rec->ShotCount;
        t.TestDate = rec->TestDate;
        t.Edited = rec->Edited != 0;
        t.TestName = rec->TestName;
        t.Operator = rec->Operator;
        t.TestBay = rec->TestBay;
        t.GunName = rec->Gun.GunName;
        t.LoadName = rec->Load.LoadName;
    }
    f.close();

    // Keys are built after the close, so the lock is not held while sorting.
    if (q.sort != ListSort::Off) {
        std::vector<std::string> keys;
        keys.reserve(out.rows.size());
        for (const ListedTest& t : out.rows)
            keys.push_back(q.sort == ListSort::Name ? NameSortKey(t.TestName, t.GroupNo)
                                                    : DateSortKey(t.TestDate));
        sortByKeys(out.rows, keys);
    }
    out.state = out.rows.empty() ? ListingState::NoRows : ListingState::Listed;
    return out;
}

TemplateListing ListTemplates(RecordFiles& files, RecordKind kind, const std::string& path,
                              bool sortByName) {
    TemplateListing out;
    auto& codes = files.codes();
    if (RecordFiles::RecordCount(kind, path) == 0) return out;
    int64_t count = 0;
    // Here the loop bound is the file's whole record count, not its last active record.
    LockedFile f = files.OpenChecked(kind, path, OpenMode::Read, 1, true, count);
    if (!f.isOpen()) {
        out.state = stateOfFailedOpen(codes.FileErrorState);
        return out;
    }
    std::vector<std::string> keys;
    for (int64_t n = 1; n <= count; ++n) {
        // Both buffers are zeroed for each record; only the one for `kind` is read into, with its
        // sizeof as the record size.
        GunRecord gun{};
        LoadRecord load{};
        void* buf = kind == RecordKind::Gun ? static_cast<void*>(&gun) : &load;
        const size_t size = kind == RecordKind::Gun ? sizeof gun : sizeof load;
        int64_t off;
        ssize_t r = RecordOffset(n, static_cast<int>(size), off) ? f.readAt(buf, size, off) : -1;
        if (r < 0) {
            files.FailWhileOpen(f);
            out.rows.clear();
            out.state = ListingState::ReadFailed;
            return out;
        }
        if (static_cast<size_t>(r) != size) continue;
        const bool isGun = kind == RecordKind::Gun;
        if ((isGun ? gun.Deleted : load.Deleted) != 0) continue;
        const auto& name = isGun ? gun.GunName : load.LoadName;
        out.rows.push_back({static_cast<int>(n), name.str(),
                            isGun ? gun.MfgModel.str() : load.BullStyle.str(),
                            isGun ? gun.Caliber.str() : load.Powder.str(), name.raw()});
        // A key is pushed only for a kept row, so keys stay aligned with rows.
        if (sortByName) keys.push_back(CollationKey(rawView(name)));
    }
    f.close();
    if (sortByName) sortByKeys(out.rows, keys);
    out.state = out.rows.empty() ? ListingState::NoRows : ListingState::Listed;
    return out;
}

std::vector<std::string> ListingMessage(RecordKind kind, ListingState state,
                                        const std::string& path) {
    const std::string word = KindInfo(kind).word;
    std::string Word = word;
    // Upper-cases by ASCII arithmetic, "gun" to "Gun", which relies on the word starting with a
    // lower-case letter.
    Word[0] = static_cast<char>(Word[0] - 'a' + 'A');
    switch (state) {
        case ListingState::Listed:
            return {};
        case ListingState::NoRows:
            return {Word + " file empty or no " + word + "s to view"};
        case ListingState::EmptyOrMissing:
            return {Word + " file empty or missing:  " + path};
        case ListingState::FailsId:
            return {Word + " file fails ID check:  " + path};
        case ListingState::CannotOpen:
            return {"Could not open the " + word + " file for read", "File:  " + path};
        case ListingState::ReadFailed:
            return {"Could not read the " + word + " file", "File:  " + path};
    }
    // Reached only for a value outside the enum.
    return {};
}

std::string TestNameCell(const ListedTest& t, bool templates) {
    std::string name = t.TestName.str();
    // A group row adds its number after a bar, e.g. "Lot A  |4"; a template row shows the name
    // alone.
    return templates ? name : name + "  |" + std::to_string(t.GroupNo);
}

}  // namespace tnx
