#pragma once
// The record files: the test file (TestRecord, 40534 bytes), the gun file (GunRecord, 205 bytes)
// and the load file (LoadRecord, 468 bytes). A file is records end to end, with no header: record
// N (from 1) starts at (N - 1) * size, the count is the size divided by the record size (a
// trailing partial record is ignored), and the file's identity is the RecordId of record 1. A
// record whose Deleted byte is 0 is active; 7 marks a deleted slot.
//
// Every operation opens the file, does its work and closes it before it returns; nothing stays
// open between operations. Operations report through the program's StatusCodes:
//   FileErrorState  set when an operation fails, never cleared by it (a caller clears it before
//                   a sequence); the codes are those of FileError (core/file_error.h):
//                   OpenAbandoned, Fault, FaultAndCloseFailed, NoSuchRecord, WrongIdentifier,
//                   ShortWrite, ShortRead, and FileChanged when records picked from a listing
//                   no longer hold what was listed.
//   LastRecordNo    the record last found by a Find, or written by a Write.
//
// Names are UTF-8 in the program and Windows-1252 in the files; searches compare them trimmed and
// without regard to letter case.
//
// Data safety: a record is stored with one write of the whole record and flushed to the disk
// before a write reports success. A write that fails leaves every other record as it was.

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "core/clock.h"
#include "core/gun_record.h"
#include "core/load_record.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "core/test_record.h"
#include "library/locked_file.h"
#include "library/record_kind.h"

namespace tnx {

// Group selector of FindTestRecord: >= 0 that GroupNo exactly; < 0 any recorded group (GroupNo
// above 0). Of TestRecordExists: >= 0 exactly; -1 any recorded group; below -1 any record of the
// name, the template included.
inline constexpr int kAnyGroup = -1;
inline constexpr int kAnyRecord = -2;

// The two bytes CreateRecordFile writes; nothing reads them, the first record goes over them.
inline constexpr unsigned char kCreateMark[2] = {0x05, 0x0A};
inline constexpr int kCreateMarkSize = 2;

class RecordFiles {
  public:
    // The window stays responsive through `clock` while an open waits for another program;
    // `prompt` asks the "Unable to open file" question.
    RecordFiles(StatusCodes& codes, Prompt& prompt, Clock& clock);

    StatusCodes& codes() { return codes_; }
    Prompt& prompt() { return prompt_; }
    Clock& clock() { return clock_; }

    // Opens an existing file in a share mode. When another program holds it, tries again for
    // 1100 ms with pauses of 300 to 499 ms, then asks "Unable to open file <path>" with Abort and
    // Retry; Retry waits another round. Returns a closed handle when the user chose Abort. Sets no
    // code: callers set -1.
    LockedFile OpenRecordFile(const std::string& path, OpenMode mode);

    // Size in bytes; 0 when there is no such file; -1 when the size cannot be queried.
    static int64_t FileSizeOf(const std::string& path);
    // Whole records of a kind in the file (0 when it is missing).
    static int RecordCount(RecordKind kind, const std::string& path);
    // The identifier text of the first 11 bytes; empty when the file is missing, shorter than 10
    // bytes or could not be opened.
    std::string ReadFileId(const std::string& path);
    // True when the file's first record carries exactly the identifier of `kind`, or when the
    // file holds only what CreateRecordFile writes (an empty record file of any kind). False with
    // code OpenAbandoned when the file could not be opened (another program holds it).
    bool HasIdentifier(RecordKind kind, const std::string& path);
    // Creates the file, replacing any file of that name, holding the two bytes 0x05 0x0A (no whole
    // record). Returns false when it could not be made.
    static bool CreateRecordFile(const std::string& path);

    // Reads record n (>= 1) into `rec`. On failure `rec` is left as it was.
    bool ReadTestRecord(const std::string& path, int n, TestRecord& rec);
    bool ReadGunRecord(const std::string& path, int n, GunRecord& rec);
    bool ReadLoadRecord(const std::string& path, int n, LoadRecord& rec);
    bool ReadRecord(RecordKind kind, const std::string& path, int n, void* rec);

    // Writes `rec` as record n, or with n = 0 appends it right after the last active record
    // (reusing deleted slots at the end of the file). A missing file is created first. Sets
    // LastRecordNo to the number used. A number more than one past the last whole record is
    // refused with code 6, so a write can never leave a gap of blank records.
    bool WriteTestRecord(const std::string& path, int n, const TestRecord& rec);
    bool WriteGunRecord(const std::string& path, int n, const GunRecord& rec);
    bool WriteLoadRecord(const std::string& path, int n, const LoadRecord& rec);
    bool WriteRecord(RecordKind kind, const std::string& path, int n, const void* rec);

    // Writes a test record over the active record of its name and group, or appends it when the
    // file holds none (or its group number is below 0), looking and writing under one writer
    // lock. Codes and LastRecordNo as WriteTestRecord.
    bool PutTestRecord(const std::string& path, const TestRecord& rec);

    // First active record (file order) of the name that fits the group selector. LastRecordNo is
    // its number, 0 when none. A missing file returns false and sets no code.
    bool FindTestRecord(const std::string& path, const std::string& name, int group);
    // The record FindTestRecord finds, found and read under one reader's lock: a station that
    // deletes or compacts meanwhile cannot move another record into the slot between the two.
    // LastRecordNo is its number, 0 when there is none (false, no code set: the group is not
    // there); a failed open or read sets its code. On failure `rec` is left as it was.
    bool ReadTestGroup(const std::string& path, const std::string& name, int group,
                       TestRecord& rec);
    // The same scan without LastRecordNo; a missing file sets code 6.
    bool TestRecordExists(const std::string& path, const std::string& name, int group);
    bool FindGunRecord(const std::string& path, const std::string& name);
    bool FindLoadRecord(const std::string& path, const std::string& name);

    // Number of the highest active record, 0 when there is none (or the file is missing, or the
    // open was abandoned). This, not the file size, is the number of records appends and listings
    // go by.
    int LastActiveTestRecord(const std::string& path);
    int LastActiveGunRecord(const std::string& path);
    int LastActiveLoadRecord(const std::string& path);
    int LastActiveRecord(RecordKind kind, const std::string& path);

    // Whether test record n is active; its head is copied to `head` when given and read in full.
    // No identifier check.
    bool IsActiveTestRecord(const std::string& path, int n, TestHead* head = nullptr);

    // Cuts the file to `size` bytes (a size of 0 or less deletes the file). 0 done, -1 failed,
    // -2 failed and the file could not be closed.
    int TruncateRecordFile(const std::string& path, int64_t size);
    // True when the file is gone afterwards (also when there was none).
    static bool DeleteDataFile(const std::string& path);

    // --- Building blocks for operations that work under one open (delete, rename, lists) ---

    // Opens the file in `mode` (with the retry) and checks under the lock that it holds at least
    // `needed` whole records (else code 6) and, when `checkIdentifier`, carries the identifier of
    // `kind` (else 7). `count` receives the number of whole records. On failure the handle comes
    // back closed with the code set (-1 for an abandoned open, 3 / 4 when the size is unknown).
    LockedFile OpenChecked(RecordKind kind, const std::string& path, OpenMode mode, int64_t needed,
                           bool checkIdentifier, int64_t& count);
    // Sets code 3, or 4 when closing fails too, and closes the file.
    void FailWhileOpen(LockedFile& file);
    // Reads record n of the open file (a whole record) and closes it, aside first so that a short
    // read leaves `rec` as it was. False with code 3 / 4 or 10.
    bool ReadOpen(LockedFile& file, RecordKind kind, int64_t n, void* rec);
    // Reads the head (headSize bytes) of record n. 1 read in full, 0 not (past the end), -1 the
    // read failed or the offset passed the 2 GB limit.
    static int ReadHead(const LockedFile& file, RecordKind kind, int64_t n, void* head);
    // Whole records in the open file, -1 when its size cannot be queried.
    static int64_t CountOf(const LockedFile& file, RecordKind kind);
    // Whether the open file holds only what CreateRecordFile writes, or the start of it (a
    // creation cut short): an empty record file of any kind.
    static bool IsFreshRecordFile(const LockedFile& file);
    // Whether the open file's first 11 bytes spell the identifier of `kind`.
    static bool IdentifierIn(const LockedFile& file, RecordKind kind);
    // The first active test record of the open file whose name has the key `key` (NameKey) and
    // whose group fits `selector` (as TestRecordExists); 0 when none, -1 when a read failed.
    static int64_t FindTestIn(const LockedFile& file, int64_t count, const std::string& key,
                              int selector);
    // The highest active record of the open file below or at `from`; 0 when none, -1 when a read
    // failed.
    static int64_t LastActiveIn(const LockedFile& file, RecordKind kind, int64_t from);

  private:
    bool isFreshFile(const std::string& path);
    // Opens for writing (creating a missing file), checks the file, asks `choose` under the lock
    // for the record to write (0 appends after the last active record, -1 a read failed) and
    // writes it.
    bool writeLocked(RecordKind kind, const std::string& path, const void* rec,
                     const std::function<int64_t(const LockedFile&, int64_t)>& choose);
    LockedFile openWithRetry(const std::string& path, OpenMode mode, bool createMissing);
    bool scanTests(const std::string& path, const std::string& name, int group, bool exists);
    bool findNamed(RecordKind kind, const std::string& path, const std::string& name);
    static void createIfMissing(const std::string& path);

    StatusCodes& codes_;
    Prompt& prompt_;
    Clock& clock_;
    std::minstd_rand random_;
};

}  // namespace tnx
