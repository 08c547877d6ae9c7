#pragma once
// Helpers of the workbook writer's tests: a scratch folder, the xlrd read-back, and a BIFF record
// splitter.

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tnx::xls::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Names of the entries in the folder, sorted.
    std::vector<std::string> entries() const;

  private:
    std::filesystem::path path_;
};

// xlrd's cell types.
enum XlrdType { kXlrdText = 1, kXlrdNumber = 2, kXlrdBlank = 6 };

struct ReadCell {
    int type = 0;
    bool bold = false;
    std::string text;  // UTF-8
    double number = 0;
};

struct ReadSheet {
    std::string name;
    std::map<int, int> widths;  // column -> width in 1/256 characters
    std::map<std::pair<int, int>, ReadCell> cells;
};

struct ReadBook {
    bool ok = false;  // the reader ran to the end and said nothing else
    std::string output;
    std::vector<ReadSheet> sheets;
};

// Reads the workbook with python3-xlrd (the system python, /usr/bin/python3). A missing xlrd,
// a reader error or any warning leaves ok false with the reader's words in `output`.
ReadBook readWithXlrd(const std::filesystem::path& file);

struct Record {
    std::uint16_t id;
    std::vector<std::uint8_t> data;
};
// Splits a BIFF stream into its records; stops at trailing zero padding.
std::vector<Record> splitRecords(std::span<const std::uint8_t> stream);

std::uint16_t le16(std::span<const std::uint8_t> bytes, std::size_t at);
std::uint32_t le32(std::span<const std::uint8_t> bytes, std::size_t at);

}  // namespace tnx::xls::test
