#pragma once
// The raw-data file of a burst: the lines the decode kept (a header and one line per shot with
// the counts as received and as decoded), written into the program folder when the setting
// RecordRawTNXData is on.

#include <string>
#include <vector>

namespace tnx {

// programFolder + "RawData-" + the file-name form of the trimmed test name + "-" + the group
// number + ".csv". The file-name form turns every character that could leave the folder or is
// not allowed in a file name ("/", "\", ".", ":" and the like) into a letter, so that the name of
// a test can never point the file elsewhere.
std::string RawDataFileName(const std::string& programFolder, const std::string& testName,
                            int groupNo);

// Writes the lines, each ended by CR LF, replacing a file of that name (a read-only one too).
// Returns false when the file could not be written; the test loop ignores that.
bool WriteRawDataFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace tnx
