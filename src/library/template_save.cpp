/*
 * Saves a gun or load panel as a template through one function template, saveTemplate. Both public
 * functions call it with their own PanelTexts and with lambdas around RecordFiles' find and write
 * for their record kind. The steps run in order: name check, busy cursor, search, stop on an
 * access error, overwrite question, copy from the panel, write, report. FileErrorState in the
 * shared StatusCodes is cleared before the search and again before the write, so each check sees
 * only its own step. Every early exit returns false and leaves the file unchanged.
 */
#include "library/template_save.h"

#include "core/prompt.h"
#include "core/text_util.h"
#include "library/busy_scope.h"
#include "library/record_files.h"

namespace tnx {

namespace {

// The texts of one panel.
struct PanelTexts {
    const char* tooShort;
    const char* accessError;  // followed by the path
    const char* notSaved;
    const char* errorNo;
    const char* exists;
    const char* saved;
};

// Fields in PanelTexts order: the access-error message is accessError, the path, notSaved and
// errorNo, one per line.
const PanelTexts kGunTexts = {
    "The Gun template must have a unique name\r\nof at least two characters in length",
    "Errors trying to access gun file:\r\n",
    "The Gun template is NOT saved!",
    "Error No: 0014",
    "This gun template name already exists!\r\n\r\nDo you want to overwrite existing template?",
    "Gun template saved.\r\n\r\nNo errors reported."};

const PanelTexts kLoadTexts = {
    "The Load template must have a unique name\r\nof at least two characters in length",
    "Errors trying to access load file:\r\n",
    "The Load template is NOT saved!",
    "Error No: 0015",
    "This load template name already exists!\r\n\r\nDo you want to overwrite existing template?",
    "Load template saved.\r\n\r\nNo errors reported."};

// The common steps of both saves; `find` and `write` are the panel's own.
template <typename Record, typename Find, typename Write>
bool saveTemplate(RecordFiles& files, const PanelTexts& t, const std::string& name,
                  const std::string& path, Record& rec,
                  const std::function<void(Record&)>& fromScreen,
                  const std::function<void(bool)>& busyCursor, Find find, Write write) {
    Prompt& prompt = files.prompt();
    StatusCodes& codes = files.codes();
    // Same rule as the test name: at least two characters after trimming, otherwise nothing is
    // searched or written.
    if (CharCount(Trim(name)) < 2) {
        prompt.warning(t.tooShort);
        return false;
    }
    BusyScope busy(busyCursor);
    codes.FileErrorState = FileError::None;
    // A true result leaves the record number of the same-named template in LastRecordNo, read just
    // below as the write target.
    const bool found = find(path, name);
    // A search that fails to reach the file ends the save before any question, with a single Abort
    // button.
    if (codes.FileErrorState != FileError::None) {
        prompt.message(MessageKind::Error,
                       std::string(t.accessError) + path + "\r\n" + t.notSaved + "\r\n" + t.errorNo,
                       Buttons::Abort);
        return false;
    }
    // Stays 0 when no template of that name exists, and is passed to `write` unchanged.
    int target = 0;
    if (found) {
        target = codes.LastRecordNo;
        // Any answer but Yes leaves both the file and `rec` untouched.
        if (prompt.message(MessageKind::Warning, t.exists, Buttons::YesNo) != Answer::Yes)
            return false;
    }
    // The panel is copied only after every question has passed, so a refused save leaves `rec` as
    // it was.
    fromScreen(rec);
    codes.FileErrorState = FileError::None;
    // The write reports only through FileErrorState, which is checked next.
    write(path, target);
    if (codes.FileErrorState != FileError::None) {
        prompt.warning("Error reported while saving template.\r\n\r\nError Code: " +
                       CodeText(codes.FileErrorState));
        return false;
    }
    prompt.information(t.saved);
    return true;
}

}  // namespace

bool SaveGunTemplate(RecordFiles& files, const std::string& path, const std::string& name,
                     GunRecord& gun, const std::function<void(GunRecord&)>& fromScreen,
                     const std::function<void(bool)>& busy) {
    // The lambdas hold `files` and `gun` by reference, so the write stores the same record that
    // fromScreen has just filled.
    return saveTemplate(
        files, kGunTexts, name, path, gun, fromScreen, busy,
        [&](const std::string& p, const std::string& n) { return files.FindGunRecord(p, n); },
        [&](const std::string& p, int target) { files.WriteGunRecord(p, target, gun); });
}

bool SaveLoadTemplate(RecordFiles& files, const std::string& path, const std::string& name,
                      LoadRecord& load, const std::function<void(LoadRecord&)>& fromScreen,
                      const std::function<void(bool)>& busy) {
    return saveTemplate(
        files, kLoadTexts, name, path, load, fromScreen, busy,
        [&](const std::string& p, const std::string& n) { return files.FindLoadRecord(p, n); },
        [&](const std::string& p, int target) { files.WriteLoadRecord(p, target, load); });
}

}  // namespace tnx
