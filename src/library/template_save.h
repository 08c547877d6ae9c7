#pragma once
// "&Save" of the gun and load panels without their window: the name check, the search of the gun
// or load file with its overwrite question, the write and the messages. The panel's fields are
// taken into the record by the caller's `fromScreen`, called once the template will be written.

#include <functional>
#include <string>

namespace tnx {

class RecordFiles;
struct GunRecord;
struct LoadRecord;

// Stores the panel as a template in `path` under `name` (the text of its name field). `busy`
// shows the busy cursor while the files are searched and written. Returns true when written.
bool SaveGunTemplate(RecordFiles& files, const std::string& path, const std::string& name,
                     GunRecord& gun, const std::function<void(GunRecord&)>& fromScreen,
                     const std::function<void(bool)>& busy = {});
bool SaveLoadTemplate(RecordFiles& files, const std::string& path, const std::string& name,
                      LoadRecord& load, const std::function<void(LoadRecord&)>& fromScreen,
                      const std::function<void(bool)>& busy = {});

}  // namespace tnx
