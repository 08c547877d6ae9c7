/*
 * Runs the setup wizard's Finish. It checks the typed name, then finds the record to write: the
 * group being modified, or an existing template with the same name. It fills `current` from the
 * page, writes it to the test file and reports the result. The page is reached only through
 * SetupPageView and the files only through RecordFiles. RecordFiles' StatusCodes carry
 * LastRecordNo from the search to the write, and FileErrorState from the write to the closing
 * message. The busy cursor lives in a BusyScope and is switched off around every question.
 */
#include "library/setup_finish.h"

#include "core/clock.h"
#include "core/program_settings.h"
#include "core/prompt.h"
#include "core/test_record.h"
#include "core/text_util.h"
#include "library/busy_scope.h"
#include "library/record_files.h"

namespace tnx {

bool SetupFinish(RecordFiles& files, Clock& clock, const ProgramSettings& s, TestRecord& current,
                 bool modify, SetupPageView& page) {
    Prompt& prompt = files.prompt();
    StatusCodes& codes = files.codes();
    // The length is counted after trimming, so "  A " counts as one character and is refused with
    // the wizard left open.
    if (CharCount(Trim(page.testName())) < 2) {
        prompt.warning(kNameTooShortText);
        return false;
    }
    // The busy cursor while the flow works; the prompt shows the normal pointer over its questions.
    BusyScope busy([&page](bool on) { page.busy(on); });
    if (!modify) page.showTemplateGroup();
    codes.FileErrorState = FileError::None;

    int target = 0;
    bool save = true;
    if (modify) {
        // The group as it was read: its name and number cannot be edited.
        if (!files.FindTestRecord(s.TestFile, current.TestName.str(), current.GroupNo)) {
            busy.set(false);
            prompt.error(kEditedGroupMissingText);
            page.closeWizard();
            // True because the wizard is closed, although nothing was written.
            return true;
        }
        target = codes.LastRecordNo;
    } else if (files.FindTestRecord(s.TestFile, page.testName(), 0)) {
        target = codes.LastRecordNo;
        busy.set(false);
        // Yes here skips the write but still closes the wizard. No leads to the overwrite
        // question, and only Yes to that one keeps the write, aimed at the existing template's
        // record.
        if (prompt.message(MessageKind::Warning, kUseWithoutSavingText, Buttons::YesNo) ==
            Answer::Yes) {
            save = false;
        } else if (prompt.message(MessageKind::Warning, kOverwriteTemplateText, Buttons::YesNo) !=
                   Answer::Yes) {
            return false;  // the wizard stays open, nothing done
        }
        busy.set(true);
    }

    // Stamp, reformat and label choice all come before recordFromScreen, so the record takes the
    // page as they leave it.
    page.stampNow();
    page.reformatParameters();
    if (!modify) {
        // The record is cleared only for a new description; a modified group keeps its fields
        // until the page is copied over them.
        ClearTestRecord(current, clock.now(), s.LoadLabel12, s.LoadLabel13);
        if (page.loadLabel12() != s.LoadLabel12 || page.loadLabel13() != s.LoadLabel13) {
            const std::string question =
                "The optional load labels are different than the current labels.\r\n"
                "Do you want to change to \"" +
                s.LoadLabel12 + "\" and \"" + s.LoadLabel13 + "\"?";
            busy.set(false);
            if (prompt.message(MessageKind::Information, question, Buttons::YesNo) == Answer::Yes)
                page.setLoadLabels(s.LoadLabel12, s.LoadLabel13);
            busy.set(true);
        }
    }
    page.recordFromScreen(current);
    current.Edited = modify ? 1 : 0;
    if (modify) page.showEdited();

    // Cleared again so the message below reflects only this write, not the earlier search.
    codes.FileErrorState = FileError::None;
    if (save) files.WriteTestRecord(s.TestFile, target, current);
    busy.set(false);
    page.closeWizard();
    // When the changes are used without saving, the wizard closes with no message.
    if (!save) return true;
    if (codes.FileErrorState != FileError::None)
        prompt.warning(kSaveErrorText + CodeText(codes.FileErrorState));
    else
        prompt.information(kRecordSavedText);
    return true;
}

}  // namespace tnx
