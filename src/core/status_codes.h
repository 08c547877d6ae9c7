#pragma once
// The program-wide status codes that callers test after a call and turn into text. The main
// program owns one instance and hands it down; tests make their own.

#include "core/device_status_code.h"
#include "core/file_error.h"

namespace tnx {

struct StatusCodes {
    // Error code of the record files and other checks: set on failure, never cleared by the
    // operation that fails, cleared by a caller before a sequence.
    FileError FileErrorState = FileError::None;
    // The record last found or written (1-based record number in its file).
    int LastRecordNo = 0;
    // The state of the link to the unit (Ok until a step fails).
    DeviceStatusCode DeviceStatus = DeviceStatusCode::Ok;
};

}  // namespace tnx
