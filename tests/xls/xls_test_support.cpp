/*
 * Implements the test helpers: a scratch folder with a random name, the xlrd round trip, and
 * little-endian readers with a BIFF record splitter for the layout tests. readWithXlrd runs a
 * Python script through the shell and collects all its output, stderr included. It then parses the
 * output line by line into a ReadBook: "sheet" lines open a sheet, and "width" and "cell" lines
 * fill the latest one. Text fields arrive hex-encoded, so names and texts with spaces survive the
 * whitespace-split parsing.
 */
#include "xls_test_support.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>

#include "support/test_paths.h"

namespace tnx::xls::test {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    std::random_device random;
    // create_directory returns false when the name already exists; another random number is then
    // tried until a new folder is made.
    for (;;) {
        path_ = fs::temp_directory_path() / ("tarnx-xls-test-" + std::to_string(random()));
        if (fs::create_directory(path_)) break;
    }
}

ScratchDir::~ScratchDir() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDir::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// Wraps the text in single quotes, turning each embedded quote into '\'' (close, escaped quote,
// reopen). For example O'B becomes 'O'\''B'.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// Skips the field's first character and decodes the following pairs of hex digits, so "?4142"
// gives "AB". A field of one character gives an empty string, which keeps empty texts parseable.
std::string unhex(const std::string& field) {
    std::string out;
    for (std::size_t i = 1; i + 1 < field.size(); i += 2)
        out.push_back(char(std::stoi(field.substr(i, 2), nullptr, 16)));
    return out;
}

}  // namespace

ReadBook readWithXlrd(const fs::path& file) {
    ReadBook book;
    const std::string command = "/usr/bin/python3 " +
                                shellQuoted(tnx::test::SourceDir() + "/tests/xls/read_xls.py") +
                                " " + shellQuoted(file.string()) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        book.output = "could not start /usr/bin/python3";
        return book;
    }
    char buffer[65536];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) book.output.append(buffer, n);
    // pclose gives the shell's exit status; any non-zero value leaves ok false.
    const int status = pclose(pipe);

    std::istringstream lines(book.output);
    std::string line;
    bool ended = false;
    bool clean = true;
    // A width or cell line before any sheet line falls to the last branch and also marks the read
    // unclean.
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string what;
        fields >> what;
        if (what == "sheet") {
            int index;
            std::string name;
            fields >> index >> name;
            book.sheets.push_back({unhex(name), {}, {}});
        } else if (what == "width" && !book.sheets.empty()) {
            int column, width;
            fields >> column >> width;
            book.sheets.back().widths[column] = width;
        } else if (what == "cell" && !book.sheets.empty()) {
            int row, column, bold;
            std::string value;
            ReadCell cell;
            fields >> row >> column >> cell.type >> bold >> value;
            cell.bold = bold != 0;
            if (cell.type == kXlrdText) cell.text = unhex(value);
            if (cell.type == kXlrdNumber) cell.number = std::strtod(value.c_str(), nullptr);
            book.sheets.back().cells[{row, column}] = cell;
        } else if (what == "end") {
            ended = true;
        } else {
            clean = false;
        }
    }
    // ok needs all three: a zero exit, an "end" line, and no unknown lines.
    book.ok = status == 0 && ended && clean;
    return book;
}

std::uint16_t le16(std::span<const std::uint8_t> bytes, std::size_t at) {
    // The high byte is promoted to int before the shift, so it is not lost.
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t le32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return le16(bytes, at) | std::uint32_t(le16(bytes, at + 2)) << 16;
}

std::vector<Record> splitRecords(std::span<const std::uint8_t> stream) {
    std::vector<Record> records;
    std::size_t at = 0;
    // Each record is a 16-bit id, a 16-bit length and that many data bytes.
    while (at + 4 <= stream.size()) {
        const std::uint16_t id = le16(stream, at);
        const std::uint16_t length = le16(stream, at + 2);
        // An all-zero header marks padding and ends the walk. A record whose length runs past the
        // stream is dropped, and so is everything after it.
        if (id == 0 && length == 0) break;
        if (at + 4 + length > stream.size()) break;
        records.push_back(
            {id, {stream.begin() + long(at) + 4, stream.begin() + long(at) + 4 + length}});
        at += 4 + length;
    }
    return records;
}

}  // namespace tnx::xls::test
