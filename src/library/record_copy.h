#pragma once
// "Copy test(s)": copies chosen records of the current test file into the copy-to file (the
// CopyFile setting). A record whose name and group number the copy-to file already holds replaces
// that record; any other is appended after the copy-to file's last active record, so copying the
// same group twice leaves one record. The copy-to file is created by the first write.

#include <string>
#include <vector>

#include "core/prompt.h"
#include "library/record_files.h"

namespace tnx {

struct CopyOutcome {
    int copied = 0;                    // records written
    int total = 0;                     // records chosen
    FileError code = FileError::None;  // FileErrorState after the loop; None = all copied
};

// The copy loop: for each chosen record of `fromFile`, in list order, read it, look for its name
// and group in `toFile`, and write it there (over the record found, or appended). Clears
// FileErrorState first and stops at the first failure; records copied before it stay. A number
// that is not a whole record of `fromFile` refuses the whole copy (NoSuchRecord) before anything
// is copied. Works on a record of its own: the current records are not touched.
//
// `stillChosen`, when given, runs under a reader's lock on `fromFile` that is held until the
// copy ends, so no station changes the records between the check and their reads; when it
// answers false nothing is copied and the code is FileChanged.
CopyOutcome CopyTestRecords(RecordFiles& files, const std::string& fromFile,
                            const std::string& toFile, const std::vector<int>& recordNos,
                            const std::function<bool(const LockedFile&)>& stillChosen = {});

// What the copy reports afterwards: information "<copied> of <total> test records copied to:"
// and the path, or an error chosen by the code and ending in "Error No: 0012".
struct CopyReport {
    MessageKind kind;
    std::string text;
};
CopyReport CopyReportOf(const CopyOutcome& outcome, const std::string& toFile);

// Why `candidate` cannot be the copy-to file, as the error to show; empty when it can. A file
// that exists must be a test file (Error No 0011) and must not be the current test file (Error No
// 0010; the same file under another path counts as the same). A missing file is fine. A file
// another program holds locked is said to be locked (kCopyToLockedText and the path), not
// foreign.
std::string CopyToFileProblem(RecordFiles& files, const std::string& candidate,
                              const std::string& currentTestFile);

// Whether two paths name the same file: equal after trimming, or the same file on disk.
bool SameFile(const std::string& a, const std::string& b);

// The question asked before copying.
std::string CopyQuestionText(int count, const std::string& toFile);
inline constexpr const char* kCopyToLockedText =
    "The \"copy to\" file is in use by another program.\r\n\r\nNothing was copied.  Try again "
    "when it is free:\r\n";
inline constexpr const char* kNothingToCopyText = "No tests were selected to copy";
inline constexpr const char* kCopyToDialogTitle = "Select File To Copy To";
inline constexpr const char* kRecordFileFilter = "Tarnex files (*.tnx);;all files (*.*)";

// The copy question for `count` records (Yes copies, No picks another copy-to file through the
// file dialog and asks again, Cancel ends). `copyFile` is the CopyFile setting and changes when the
// user picks another file. True when the operator answered Yes.
bool AskCopyTo(RecordFiles& files, const std::string& testFile, std::string& copyFile, int count);

}  // namespace tnx
