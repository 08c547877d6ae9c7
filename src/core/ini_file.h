#pragma once
// Our own reader and writer of INI files (sections in square brackets, key=value lines), with the
// behaviour of the profile functions the settings files were made for: section and key names are
// compared without regard to letter case, the first of duplicate keys or sections wins, keys and
// values are trimmed and a value in matching quotes loses them, and everything the program does
// not write (other keys, comments, unknown sections, lines without "=") survives a write.
//
// Files written on Windows (Windows-1252, CR LF) and by a Linux editor (UTF-8, LF) both read;
// values are handed out as UTF-8 and a file is written back in the form it was read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tnx {

class IniFile {
  public:
    enum class Encoding { Utf8, Cp1252 };

    IniFile() = default;

    // Reads a file. Returns false, leaving an empty document, when it cannot be read.
    bool load(const std::string& path);
    // Takes the document from the bytes of a file (any bytes: nothing here can fail).
    void parse(std::string_view bytes);
    // The bytes of the document in the encoding and line ending it was read with.
    std::string serialize() const;
    // Writes the document to a temporary file in the same folder and renames it over `path`, so a
    // crash mid-write leaves the old file whole. Returns false when it could not be written.
    bool save(const std::string& path) const;

    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // Section names in file order (the first of duplicates), and the keys of a section.
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    // Typed reads with this program's conventions. A missing key gives the default.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    // True exactly when the text is "yes" or "true" in any letter case.
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;
    // Decimal or hexadecimal 32-bit integer; the default when it does not convert.
    int32_t readInt(std::string_view section, std::string_view key, int32_t fallback) const;
    // Trimmed, cut at the first space, the first "." taken as the decimal separator `decimal`;
    // the default when it does not convert to a finite number.
    double readReal(std::string_view section, std::string_view key, double fallback,
                    char decimal) const;

    // Sets a key: an existing key keeps its place, a new key goes at the end of its section and
    // a new section at the end of the file. Line breaks in the value become spaces.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeBool(std::string_view section, std::string_view key, bool value);  // True/False
    void writeInt(std::string_view section, std::string_view key, int64_t value);
    // Fixed notation with 4 decimals and a "." as separator, which reads back in every locale.
    void writeReal(std::string_view section, std::string_view key, double value);

    Encoding encoding() const { return encoding_; }
    bool crlf() const { return crlf_; }

  private:
    struct Range {
        size_t header;  // index of the section line
        size_t end;     // one past the last line of the section
    };
    std::optional<Range> findSection(std::string_view section) const;
    std::optional<size_t> findKey(const Range& r, std::string_view key) const;

    std::vector<std::string> lines_;  // UTF-8, without line endings
    Encoding encoding_ = Encoding::Utf8;
    bool crlf_ = false;
    bool bom_ = false;
    bool finalNewline_ = true;
};

// The text form of the settings reals and booleans, shared with readers of single values.
bool SettingBool(std::string_view text);
std::optional<double> SettingReal(std::string_view text, char decimal);

}  // namespace tnx
