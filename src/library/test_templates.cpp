/*
 * Helpers for tests and their templates: the starting text of numeric fields, the next group
 * number, list labels, date-time stamps and the start-up template. Only NextGroupNumber opens the
 * test file itself. It walks every record head and keeps the highest matching GroupNo. The other
 * file access goes through RecordFiles' find and read, which report through codes().
 */
#include "library/test_templates.h"

#include <cstdint>
#include <cstdio>

#include "core/text_util.h"

namespace tnx {

std::string DefaultNumberText(const ParameterTable& table, Parameter p) {
    const std::string text = DefaultDescription::NumericValue;
    // "-1" is parsed, converted to stored units and range-checked. Out of range, the text stays
    // "-1" and tidying turns it into the default. In range, for example a temperature, the
    // formatted default is returned instead.
    const double stored = table.toStored(p, table.textToNumber(text, 0));
    if (!table.inRange(p, stored)) return text;
    return table.FormatParameter(p, table.entry(p).Default);
}

int NextGroupNumber(RecordFiles& files, const std::string& testFile, const std::string& testName) {
    // No records means no groups yet, so the answer is 1 without opening the file.
    if (RecordFiles::RecordCount(RecordKind::Test, testFile) == 0) return 1;
    int64_t count;
    LockedFile f = files.OpenChecked(RecordKind::Test, testFile, OpenMode::Read, 0, false, count);
    if (!f.isOpen()) return 0;
    const std::string key = NameKey(testName);
    int highest = 0;
    TestHead head;
    for (int64_t n = 1; n <= count; ++n) {
        // Only a result of 1 is examined. A negative result abandons the scan, and any other
        // result is passed over.
        int r = RecordFiles::ReadHead(f, RecordKind::Test, n, &head);
        if (r < 0) {
            files.FailWhileOpen(f);
            return 0;
        }
        if (r == 1 && head.active() &&
            StoredNameMatches(head.TestName.chars, head.TestName.size(), key) &&
            head.GroupNo > highest)
            highest = head.GroupNo;
    }
    f.close();
    // For example, a highest group of 32767 gives 0 rather than 32768.
    if (highest >= INT16_MAX) return 0;  // the next number would not fit in GroupNo
    return highest + 1;
}

std::string GroupLabel(const std::string& testName, int groupNo) {
    if (groupNo == 0) return testName;
    // For example, "Rifle" with group 3 gives "Rifle  |3".
    return testName + "  |" + std::to_string(groupNo);
}

Stamp StampOf(DateTime value, const std::string& dateFormat) {
    Stamp s;
    s.value = value;
    s.date = FormatDateTime(dateFormat, value);
    DateTimeParts p = DecodeDateTime(value);
    char buf[8];
    // Eight bytes hold the five characters of "hh:nn" and the terminator.
    std::snprintf(buf, sizeof buf, "%02d:%02d", p.hour, p.minute);
    s.time = buf;
    return s;
}

Stamp StampNow(Clock& clock, const std::string& dateFormat) {
    return StampOf(clock.now(), dateFormat);
}

bool ReadStartupTemplate(RecordFiles& files, const std::string& testFile,
                         const std::string& templateName, TestRecord& rec) {
    files.codes().FileErrorState = FileError::None;
    // An empty setting names no template (it would otherwise match a record with a blank name).
    if (Trim(templateName).empty()) return false;
    // An error during the search counts as no template, so `rec` is read only from a record that
    // was really found.
    if (!files.FindTestRecord(testFile, templateName, 0) ||
        files.codes().FileErrorState != FileError::None)
        return false;
    return files.ReadTestRecord(testFile, files.codes().LastRecordNo, rec);
}

}  // namespace tnx
