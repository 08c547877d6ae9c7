#include "library/record_rename.h"

#include <algorithm>

#include "core/cp1252.h"
#include "core/text_util.h"

namespace tnx {

namespace {
bool kindFits(int kind, int group, int groupNo) {
    switch (kind) {
        case RenameOneGroup:
            return groupNo == group;
        case RenameAllGroups:
            return groupNo > 0;
        case RenameEverything:
            return groupNo >= 0;
    }
    return false;
}

// Renames the fitting records of the open file (see RenameTestRecords); `stored` is the new name
// in Windows-1252.
// `only`, when above 0, is the one record of the old name and group to rename (the record the
// operator picked): another record of the same name and group, which names compared without
// regard to letter case allow, is left alone.
bool renameIn(RecordFiles& files, LockedFile& f, int64_t count, const std::string& oldName,
              const std::string& stored, int kind, int group, int64_t only = 0) {
    auto& codes = files.codes();
    const std::string key = NameKey(oldName);
    bool renamed = false;
    TestHead head;
    for (int64_t n = only > 0 ? only : 1; n <= (only > 0 ? only : count); ++n) {
        int r = RecordFiles::ReadHead(f, RecordKind::Test, n, &head);
        if (r < 0) {
            files.FailWhileOpen(f);
            return false;
        }
        if (r == 0 || !head.active() ||
            !StoredNameMatches(head.TestName.chars, head.TestName.size(), key) ||
            !kindFits(kind, group, head.GroupNo))
            continue;
        head.TestName.setRaw(stored);
        int64_t off = 0;
        RecordOffset(n, KindInfo(RecordKind::Test).size, off);  // in range: the head was read
        if (f.writeAt(&head, sizeof head, off) != static_cast<ssize_t>(sizeof head)) {
            f.flush();  // keep the heads renamed so far
            f.close();
            codes.FileErrorState = FileError::HeadNotRewritten;
            return false;
        }
        renamed = true;
        if (kind == RenameOneGroup) break;
    }
    if (renamed && !f.flush()) {
        files.FailWhileOpen(f);
        return false;
    }
    f.close();
    return renamed;
}

// The new name as it is stored: trimmed and cut to the 30 characters a test name holds.
std::string storedNewName(const std::string& newName) {
    return Trim(LeftStr(Trim(newName), 30));
}

}  // namespace

bool RenameTestRecords(RecordFiles& files, const std::string& path, const std::string& oldName,
                       const std::string& newName, int kind, int group) {
    if (RecordFiles::RecordCount(RecordKind::Test, path) == 0) {
        files.codes().FileErrorState = FileError::NoSuchRecord;
        return false;
    }
    int64_t count;
    LockedFile f = files.OpenChecked(RecordKind::Test, path, OpenMode::Write, 1, true, count);
    if (!f.isOpen()) return false;
    return renameIn(files, f, count, oldName, utf8ToCp1252(storedNewName(newName)), kind, group);
}

std::string RenameOptionText(RenameOption option) {
    switch (option) {
        case RenameOption::SelectedGroup:
            return "Rename only the selected test and group";
        case RenameOption::Template:
            return "Rename only the test template for the selected test";
        case RenameOption::AllGroups:
            return "Rename all groups for the selected test";
        case RenameOption::GroupsAndTemplate:
            return "Rename all groups and test template for the selected test";
    }
    return {};
}

std::string RenameNewGroupText(RenameOption option, int selectedGroup) {
    switch (option) {
        case RenameOption::SelectedGroup:
            return std::to_string(selectedGroup);
        case RenameOption::Template:
            return "0";
        case RenameOption::AllGroups:
            return "> 0";
        case RenameOption::GroupsAndTemplate:
            return "=> 0";
    }
    return {};
}

bool RenameOptionFits(RenameOption option, int selectedGroup, int groupNo) {
    switch (option) {
        case RenameOption::SelectedGroup:
            return groupNo == selectedGroup;
        case RenameOption::Template:
            return groupNo == 0;
        case RenameOption::AllGroups:
            return groupNo > 0;
        case RenameOption::GroupsAndTemplate:
            return true;
    }
    return false;
}

bool RenameTests(RecordFiles& files, const std::string& testFile, const std::string& oldName,
                 int selectedGroup, const std::string& newName, RenameOption option, int recordNo,
                 const std::function<bool(const LockedFile&)>& stillChosen) {
    const std::string oldTrim = Trim(oldName);
    // Cut as it will be stored before the conflict test: a name that differs only past the 30th
    // character is the same name in the file.
    const std::string newTrim = storedNewName(newName);
    auto& codes = files.codes();
    auto failed = [&] {
        files.prompt().error("Error trying to rename.  Error Code: " +
                             CodeText(codes.FileErrorState));
        return false;
    };
    if (std::string bad = UnstorableCharText(newTrim, "a test name"); !bad.empty()) {
        files.prompt().error(bad);
        return false;
    }
    // A line break (or another control character) would split the name in every list and
    // report that shows it.
    if (std::any_of(newTrim.begin(), newTrim.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        files.prompt().error(kControlCharInNameText);
        return false;
    }
    static const std::string templateTaken = "Sorry, the new name for the template already exists.";
    static const std::string someGroupTaken =
        "Sorry, the new name for at least one group number already exists.";

    // The conflict test and the rename run under one writer lock, so two stations renaming to
    // the same name at once cannot both pass the test. Nothing is written when the test finds a
    // conflict or cannot read the file.
    codes.FileErrorState = FileError::None;
    if (RecordFiles::RecordCount(RecordKind::Test, testFile) == 0) {
        codes.FileErrorState = FileError::NoSuchRecord;
        return failed();
    }
    int64_t count;
    LockedFile f = files.OpenChecked(RecordKind::Test, testFile, OpenMode::Write, 1, true, count);
    if (!f.isOpen()) return failed();
    if (stillChosen && !stillChosen(f)) {
        f.close();
        codes.FileErrorState = FileError::FileChanged;
        return false;
    }
    const std::string key = NameKey(newTrim);
    bool readFailed = false;
    auto exists = [&](int selector) {
        int64_t n = RecordFiles::FindTestIn(f, count, key, selector);
        if (n < 0) readFailed = true;
        return n > 0;
    };
    std::string conflict;
    switch (option) {
        case RenameOption::SelectedGroup:
            if (exists(selectedGroup))
                conflict = "Sorry, the new name for group number " + std::to_string(selectedGroup) +
                           " already exists.";
            break;
        case RenameOption::Template:
            if (exists(0)) conflict = templateTaken;
            break;
        case RenameOption::AllGroups:
            if (exists(kAnyGroup)) conflict = someGroupTaken;
            break;
        case RenameOption::GroupsAndTemplate:
            if (exists(0))
                conflict = templateTaken;
            else if (!readFailed && exists(kAnyRecord))
                conflict = someGroupTaken;
            break;
    }
    if (readFailed) {
        files.FailWhileOpen(f);
        return failed();
    }
    if (!conflict.empty()) {
        f.close();
        files.prompt().error(conflict);
        return false;
    }

    int kind = RenameOneGroup, group = selectedGroup;
    switch (option) {
        case RenameOption::SelectedGroup:
            break;
        case RenameOption::Template:
            group = 0;
            break;
        case RenameOption::AllGroups:
            kind = RenameAllGroups;
            break;
        case RenameOption::GroupsAndTemplate:
            kind = RenameEverything;
            break;
    }
    const int64_t only = option == RenameOption::SelectedGroup && recordNo > 0 ? recordNo : 0;
    if (only > count) {
        f.close();
        codes.FileErrorState = FileError::FileChanged;
        return false;
    }
    if (!renameIn(files, f, count, oldTrim, utf8ToCp1252(newTrim), kind, group, only)) {
        // The picked record no longer holds the old name and group: another station changed it.
        if (only > 0 && codes.FileErrorState == FileError::None) {
            codes.FileErrorState = FileError::FileChanged;
            return false;
        }
        return failed();
    }
    return true;
}

}  // namespace tnx
