#include "run/raw_data_file.h"

#include <sys/stat.h>

#include <fstream>

#include "core/text_util.h"

namespace tnx {

std::string RawDataFileName(const std::string& programFolder, const std::string& testName,
                            int groupNo) {
    return programFolder + "RawData-" + FileNameForm(Trim(testName)) + "-" +
           std::to_string(groupNo) + ".csv";
}

bool WriteRawDataFile(const std::string& path, const std::vector<std::string>& lines) {
    // An earlier file of the name may have been made read-only; it is replaced all the same.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
        ::chmod(path.c_str(), (st.st_mode | S_IWUSR) & 07777);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (const std::string& line : lines) out << line << "\r\n";
    out.close();
    return !out.fail();
}

}  // namespace tnx
