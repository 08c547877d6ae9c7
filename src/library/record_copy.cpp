/*
 * Copies chosen test records into the copy-to file and lets the operator choose and vet that file.
 * AskCopyTo repeats its question until Yes or Cancel, using CopyToFileProblem to refuse a bad
 * choice. CopyTestRecords then copies the records, and CopyReportOf turns the outcome into the
 * message shown.
 */
#include "library/record_copy.h"

#include <sys/stat.h>

#include <memory>

#include "core/text_util.h"
#include "library/file_selection.h"

namespace tnx {

CopyOutcome CopyTestRecords(RecordFiles& files, const std::string& fromFile,
                            const std::string& toFile, const std::vector<int>& recordNos,
                            const std::function<bool(const LockedFile&)>& stillChosen) {
    auto& codes = files.codes();
    codes.FileErrorState = FileError::None;
    CopyOutcome out;
    out.total = static_cast<int>(recordNos.size());
    // When no records are chosen, no file is opened and the outcome reads 0 of 0 with no error.
    if (recordNos.empty()) return out;
    // The source stays under a reader's lock until the copy ends: the numbers checked here are
    // the records copied.
    int64_t count;
    LockedFile held = files.OpenChecked(RecordKind::Test, fromFile, OpenMode::Read, 1, true, count);
    if (!held.isOpen()) {
        out.code = codes.FileErrorState;
        return out;
    }
    // Every number is checked before the first record is copied, as a deletion does.
    for (int n : recordNos) {
        if (n < 1 || n > count) {
            out.code = codes.FileErrorState = FileError::NoSuchRecord;
            return out;
        }
    }
    // This runs only after every number has passed, and under the held reader's lock, so no writer
    // can change the records between this check and the reads below.
    if (stillChosen && !stillChosen(held)) {
        out.code = codes.FileErrorState = FileError::FileChanged;
        return out;
    }
    auto rec = std::make_unique<TestRecord>();
    for (int n : recordNos) {
        if (!files.ReadTestRecord(fromFile, n, *rec)) break;
        // Looked for and written under one lock: two stations copying the same group at once
        // must still leave it once.
        if (!files.PutTestRecord(toFile, *rec)) break;
        ++out.copied;
    }
    // After a break, the code is whatever the failing read or write left in FileErrorState.
    out.code = codes.FileErrorState;
    return out;
}

CopyReport CopyReportOf(const CopyOutcome& o, const std::string& toFile) {
    if (o.code == FileError::None)
        return {MessageKind::Information, std::to_string(o.copied) + " of " +
                                              std::to_string(o.total) +
                                              " test records copied to:" + "\r\n\r\n" + toFile};
    std::string text;
    if (o.code == FileError::ShortWrite)
        text = "The destination drive may be full\r\n\r\nCopy aborted after " +
               std::to_string(o.copied) + " records";
    else if (o.code == FileError::WrongIdentifier)
        text = "The distination file is not a valid test file";
    else
        text =
            "<<< Error while doing record copy >>>\r\n\r\nDrive may be write protected or not "
            "ready";
    // Every error text ends with the same error number, whatever the code.
    return {MessageKind::Error, text + "\r\n" + "Error No: 0012"};
}

bool SameFile(const std::string& a, const std::string& b) {
    // Equal trimmed paths match without touching the disk. Otherwise a path that cannot be stat'ed
    // matches nothing.
    if (Trim(a) == Trim(b)) return true;
    struct stat sa, sb;
    return ::stat(Trim(a).c_str(), &sa) == 0 && ::stat(Trim(b).c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string CopyToFileProblem(RecordFiles& files, const std::string& candidate,
                              const std::string& currentTestFile) {
    struct stat st;
    // Any stat failure, a missing file included, counts as no problem.
    if (::stat(candidate.c_str(), &st) != 0) return {};
    FileError& code = files.codes().FileErrorState;
    // The shared error code is saved and restored around the identifier check, so vetting a
    // candidate leaves no error behind.
    const FileError before = code;
    code = FileError::None;
    const bool isTest = files.HasIdentifier(RecordKind::Test, candidate);
    const bool locked = code == FileError::OpenAbandoned;
    code = before;
    // This is tested first, so a locked file is reported as locked even though its identifier
    // could not be checked.
    if (locked) return kCopyToLockedText + candidate;
    if (!isTest)
        return "<<< Not a valid test file >>>\r\n\r\nIf the \"copy to\" file exists, it\r\nmust be "
               "a valid Tarnex test file.\r\nError No: 0011";
    if (SameFile(candidate, currentTestFile))
        return "<<< Not a valid test file >>>\r\n\r\nCan't copy to the current\r\nTarnex test "
               "file.\r\nError No: 0010";
    return {};
}

std::string CopyQuestionText(int count, const std::string& toFile) {
    return "Copy " + std::to_string(count) + " test(s) to the file:" + "\r\n\r\n" + toFile +
           "\r\n\r\n" + "Click Yes if correct,  No to change file,  or Cancel";
}

bool AskCopyTo(RecordFiles& files, const std::string& testFile, std::string& copyFile, int count) {
    Prompt& prompt = files.prompt();
    for (;;) {
        Answer a = prompt.message(MessageKind::Information, CopyQuestionText(count, copyFile),
                                  Buttons::YesNoCancel);
        if (a == Answer::Yes) return true;
        // Any answer other than Yes or No, Cancel included, ends the question.
        if (a != Answer::No) return false;
        std::string chosen = prompt.openFile(kCopyToDialogTitle, kRecordFileFilter, copyFile);
        // A cancelled dialog, or a folder that cannot be made, asks the same question again with
        // the old file.
        if (chosen.empty() || !EnsureDirectory(FolderOf(chosen), prompt)) continue;
        std::string problem = CopyToFileProblem(files, chosen, testFile);
        // A refused choice keeps the old file and an accepted one replaces it. Either way the
        // question is asked again, so Yes always confirms the file it names.
        if (!problem.empty())
            prompt.error(problem);
        else
            copyFile = chosen;
    }
}

}  // namespace tnx
