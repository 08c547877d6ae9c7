#include "app/file_commands.h"

#include "app/app_context.h"
#include "app/main_window.h"
#include "app/setup_page.h"
#include "core/program_folder.h"
#include "library/file_selection.h"

namespace tnx {

namespace {

struct KindTexts {
    const char* selectTitle;
    const char* newTitle;
    const char* notValid;
    const char* exists;
    const char* notCreated;
};

const KindTexts& textsOf(RecordKind kind) {
    static const KindTexts gun = {
        "Select Current Gun Data File", "Enter a New Gun Data File Name",
        "<<< Not a valid gun file >>>\r\n\r\nThe prior file setting is still in use.\r\n"
        "Error No: 0017",
        "<<< File Already Exists >>>\r\n\r\nThe prior file setting is still in use.\r\n"
        "Use the \"Current gun file\" option to\r\nchange to an existing gun file.\r\n"
        "Error No: 0020",
        "<<< Could Not Create File >>>\r\n\r\nError No: 0020a"};
    static const KindTexts load = {
        "Select Current Load Data File", "Enter a New Load Data File Name",
        "<<< Not a valid load file >>>\r\n\r\nThe prior file setting is still in use.\r\n"
        "Error No: 0018",
        "<<< File Already Exists >>>\r\n\r\nThe prior file setting is still in use.\r\n"
        "Use the \"Current load file\" option to\r\nchange to an existing load file.\r\n"
        "Error No: 0021",
        "<<< Could Not Create File >>>\r\n\r\nError No: 0021a"};
    static const KindTexts test = {
        "Select Current Test Data File", "Enter a New Test Data File Name",
        "<<< Not a valid test file >>>\r\n\r\nThe prior file setting is still in use.\r\n"
        "Error No: 0019",
        "<<< File Already Exists >>>\r\n\r\nThe prior file setting is still in use.\r\n"
        "Use the \"Current test file\" option to\r\nchange to an existing test file.\r\n"
        "Error No: 0022",
        "<<< Could Not Create File >>>\r\n\r\nError No: 0022a"};
    switch (kind) {
        case RecordKind::Gun:
            return gun;
        case RecordKind::Load:
            return load;
        case RecordKind::Test:
            break;
    }
    return test;
}

}  // namespace

std::string& FileCommands::currentPath(RecordKind kind) {
    switch (kind) {
        case RecordKind::Gun:
            return ctx_.Settings.GunFile;
        case RecordKind::Load:
            return ctx_.Settings.LoadFile;
        case RecordKind::Test:
            break;
    }
    return ctx_.Settings.TestFile;
}

void FileCommands::chooseCurrent(RecordKind kind) {
    const KindTexts& t = textsOf(kind);
    const std::string path =
        ctx_.prompt.openFile(t.selectTitle, kRecordFileFilter, currentPath(kind));
    if (path.empty()) return;
    if (!EnsureDirectory(FolderOf(path), ctx_.prompt)) return;
    // A file that does not exist yet becomes current as it is: the first record written to it
    // creates it.
    if (FileExists(path) && !ctx_.Files.HasIdentifier(kind, path)) {
        ctx_.prompt.error(t.notValid);
        return;
    }
    currentPath(kind) = path;
    win_.setupPage().ShowCurrentFiles();
}

void FileCommands::createNew(RecordKind kind) {
    const KindTexts& t = textsOf(kind);
    const std::string path = ctx_.prompt.saveFile(t.newTitle, kRecordFileFilter, currentPath(kind));
    if (path.empty()) return;
    if (!EnsureDirectory(FolderOf(path), ctx_.prompt)) return;
    if (FileExists(path)) {
        ctx_.prompt.error(t.exists);
        return;
    }
    currentPath(kind) = path;
    win_.setupPage().ShowCurrentFiles();
    // The placeholder record makes the file pass the identifier check while it holds no
    // template; the current records are not touched.
    ctx_.Codes.FileErrorState = 0;
    if (!CreateNewRecordFile(ctx_.Files, kind, path, ctx_.Settings.LoadLabel12,
                             ctx_.Settings.LoadLabel13))
        ctx_.prompt.error(t.notCreated);
}

}  // namespace tnx
