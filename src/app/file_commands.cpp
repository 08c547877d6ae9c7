/*
 * Runs the library's choose and create flows directly on the settings field that holds each kind's
 * current path, and announces the path as switched only when the flow returns true.
 */
#include "app/file_commands.h"

#include "app/app_context.h"
#include "library/file_selection.h"

namespace tnx {

std::string& FileCommands::currentPath(RecordKind kind) {
    switch (kind) {
        case RecordKind::Gun:
            return ctx_.Settings.GunFile;
        case RecordKind::Load:
            return ctx_.Settings.LoadFile;
        case RecordKind::Test:
            break;
    }
    // The Test kind, and any value outside the switch's cases, resolves to the test file path.
    return ctx_.Settings.TestFile;
}

void FileCommands::chooseCurrent(RecordKind kind) {
    if (ChooseCurrentFile(ctx_.Files, kind, currentPath(kind)))
        ctx_.FileEvents.switched(kind, currentPath(kind));
}

void FileCommands::createNew(RecordKind kind) {
    if (CreateNewFile(ctx_.Files, kind, currentPath(kind), ctx_.Settings.LoadLabel12,
                      ctx_.Settings.LoadLabel13))
        ctx_.FileEvents.switched(kind, currentPath(kind));
}

}  // namespace tnx
