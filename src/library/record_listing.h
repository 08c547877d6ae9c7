#pragma once
// Listings of the active records of a file, and the gun and load names found in a test file.
// A test listing reads only the first kTestSummaryBytes of each record (the description and the
// gun and load names, not the shots), one read per record.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "library/record_files.h"

namespace tnx {

// Bytes of a test record a listing reads: up to and including the load name.
inline constexpr size_t kTestSummaryBytes = offsetof(TestRecord, Load) + sizeof(NameHead);

// Calls `visit` for every active whole record of the test file in file order, with a record
// whose first kTestSummaryBytes are those of the stored record (the rest is not meaningful).
// Returns false with a code when the file is missing or holds no whole record (6), is not a test
// file (7), the open was abandoned (-1) or a read failed (3 / 4).
bool ScanTestSummaries(RecordFiles& files, const std::string& path,
                       const std::function<void(int recordNo, const TestRecord& prefix)>& visit);

// One active test record as a list shows it; texts are UTF-8 and trimmed.
struct TestSummary {
    int RecordNo = 0;
    std::string TestName;
    int GroupNo = 0;
    int ShotCount = 0;
    DateTime TestDate = 0;
    std::string Operator;
    std::string TestBay;
    std::string GunName;
    std::string LoadName;
    bool Edited = false;
};
std::vector<TestSummary> ListTestRecords(RecordFiles& files, const std::string& path,
                                         bool* ok = nullptr);

struct GunEntry {
    int RecordNo;
    GunRecord Gun;
};
struct LoadEntry {
    int RecordNo;
    LoadRecord Load;
};
// The active records of a gun or load file, in file order (codes as ScanTestSummaries).
std::vector<GunEntry> ListGunRecords(RecordFiles& files, const std::string& path,
                                     bool* ok = nullptr);
std::vector<LoadEntry> ListLoadRecords(RecordFiles& files, const std::string& path,
                                       bool* ok = nullptr);

// The gun names (or load names) of the records of a test file, for the name list dialog: trimmed,
// without empty names, sorted without regard to letter case, each name once in the spelling met
// first. Clears FileErrorState first; a missing file or one without whole records gives code 6
// and an empty list, an abandoned open -1. No identifier check. Records marked deleted are left
// out, as the data browser does not show them either.
enum class NameListMode { GunNames, LoadNames };
std::vector<std::string> ListNamesInTestFile(RecordFiles& files, const std::string& path,
                                             NameListMode mode);
// The caption of the name list dialog: "Gun Names" or "Load Names".
const char* NameListCaption(NameListMode mode);

}  // namespace tnx
