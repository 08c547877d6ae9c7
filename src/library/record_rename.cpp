#include "library/record_rename.h"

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
}  // namespace

bool RenameTestRecords(RecordFiles& files, const std::string& path, const std::string& oldName,
                       const std::string& newName, int kind, int group) {
    auto& codes = files.codes();
    if (RecordFiles::RecordCount(RecordKind::Test, path) == 0) {
        codes.FileErrorState = 6;
        return false;
    }
    int64_t count;
    LockedFile f = files.OpenChecked(RecordKind::Test, path, OpenMode::Write, 1, true, count);
    if (!f.isOpen()) return false;
    const std::string key = NameKey(oldName);
    const std::string stored = Trim(utf8ToCp1252(newName));
    bool renamed = false;
    TestHead head;
    for (int64_t n = 1; n <= count; ++n) {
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
            codes.FileErrorState = 15;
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
                 int selectedGroup, const std::string& newName, RenameOption option) {
    const std::string oldTrim = Trim(oldName);
    const std::string newTrim = Trim(newName);
    auto& codes = files.codes();
    auto failed = [&] {
        files.prompt().error("Error trying to rename.  Error Code: " +
                             std::to_string(codes.FileErrorState));
        return false;
    };
    static const std::string templateTaken = "Sorry, the new name for the template already exists.";
    static const std::string someGroupTaken =
        "Sorry, the new name for at least one group number already exists.";

    // Conflicts are tested before anything is written; a file that cannot be read for the test
    // is not written either.
    codes.FileErrorState = 0;
    std::string conflict;
    switch (option) {
        case RenameOption::SelectedGroup:
            if (files.TestRecordExists(testFile, newTrim, selectedGroup))
                conflict = "Sorry, the new name for group number " + std::to_string(selectedGroup) +
                           " already exists.";
            break;
        case RenameOption::Template:
            if (files.TestRecordExists(testFile, newTrim, 0)) conflict = templateTaken;
            break;
        case RenameOption::AllGroups:
            if (files.TestRecordExists(testFile, newTrim, kAnyGroup)) conflict = someGroupTaken;
            break;
        case RenameOption::GroupsAndTemplate:
            if (files.TestRecordExists(testFile, newTrim, 0))
                conflict = templateTaken;
            else if (codes.FileErrorState == 0 &&
                     files.TestRecordExists(testFile, newTrim, kAnyRecord))
                conflict = someGroupTaken;
            break;
    }
    if (!conflict.empty()) {
        files.prompt().error(conflict);
        return false;
    }
    if (codes.FileErrorState != 0) return failed();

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
    if (!RenameTestRecords(files, testFile, oldTrim, newTrim, kind, group)) return failed();
    return true;
}

}  // namespace tnx
