/*
 * Keeps an INI document as a vector of UTF-8 lines, held word for word. parse records the file's
 * BOM, encoding, line ending and final newline, and serialize and save use those to turn the lines
 * back into the same form. Each lookup scans the lines afresh through findSection, findKey and
 * splitKey; there is no index. Writes edit, replace or insert single lines, so text the program
 * does not touch keeps its place.
 */
#include "core/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/cp1252.h"
#include "core/number_format.h"
#include "core/text_util.h"

namespace tnx {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Case folding is ASCII only; bytes of UTF-8 characters must match exactly.
bool sameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// Blanks and control characters around a name or value do not count.
std::string_view trimView(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// The name of a section line ("[name]" with blanks allowed around it), or nothing.
std::optional<std::string_view> sectionName(std::string_view line) {
    std::string_view t = trimView(line);
    if (t.empty() || t[0] != '[') return std::nullopt;
    // Text after "]" is ignored and a missing "]" takes the rest: "[ Setup ] ; x" gives "Setup",
    // and "[]" is a section with an empty name.
    size_t close = t.find(']');
    return trimView(t.substr(1, close == std::string_view::npos ? close : close - 1));
}

// Splits a key line into trimmed key and value; false for comments, sections and lines without
// "=". The views point into `line`.
bool splitKey(std::string_view line, std::string_view& key, std::string_view& value) {
    std::string_view t = trimView(line);
    if (t.empty() || t[0] == '[' || t[0] == ';' || t[0] == '#') return false;
    // Only the first "=" splits, so "a = b=c" gives key "a" and value "b=c"; comment lines are
    // skipped even when they hold "=".
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) return false;
    key = trimView(t.substr(0, eq));
    value = trimView(t.substr(eq + 1));
    // A value in matching quotes loses them, as the profile functions do.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

// Text kept in memory is always well-formed UTF-8: bytes that are not are taken as Windows-1252.
std::string asUtf8(std::string_view text) {
    // Bytes that are not UTF-8 are read as Windows-1252; valid characters that Windows-1252 cannot
    // hold become '?' on the way.
    if (isValidUtf8(text)) return std::string(text);
    return cp1252ToUtf8(utf8ToCp1252(text));
}

// A line break would split the written line and let a value start a new key or section.
std::string oneLine(std::string_view text) {
    std::string out = asUtf8(text);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

// Loops over partial writes and retries after a signal.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool IniFile::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A failure still resets the document, so a later save writes UTF-8 with LF and no BOM.
    if (!in) {
        parse({});
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        parse({});
        return false;
    }
    parse(bytes);
    return true;
}

void IniFile::parse(std::string_view bytes) {
    lines_.clear();
    bom_ = bytes.substr(0, kBom.size()) == kBom;
    if (bom_) bytes.remove_prefix(kBom.size());
    // One invalid sequence anywhere makes the whole file Windows-1252.
    encoding_ = isValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Cp1252;
    std::string text = encoding_ == Encoding::Utf8 ? std::string(bytes) : cp1252ToUtf8(bytes);

    size_t firstLf = text.find('\n');
    // Only the first line ending decides, so a file with mixed endings is written back all in that
    // style.
    crlf_ = firstLf != std::string::npos && firstLf > 0 && text[firstLf - 1] == '\r';
    finalNewline_ = text.empty() || text.back() == '\n';

    size_t pos = 0;
    // A trailing LF adds no empty last line: "a\n" gives just "a", and finalNewline_ restores the
    // LF on output.
    while (pos < text.size()) {
        size_t lf = text.find('\n', pos);
        size_t end = lf == std::string::npos ? text.size() : lf;
        size_t e = end;
        while (e > pos && text[e - 1] == '\r') --e;  // CR LF, or stray CRs before the LF
        lines_.emplace_back(text, pos, e - pos);
        pos = lf == std::string::npos ? text.size() : lf + 1;
    }
}

std::string IniFile::serialize() const {
    const char* eol = crlf_ ? "\r\n" : "\n";
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        text += lines_[i];
        // "a\nb" reads and writes back without a final line ending.
        if (i + 1 < lines_.size() || finalNewline_) text += eol;
    }
    std::string out = bom_ ? std::string(kBom) : std::string();
    // On the way back, characters that Windows-1252 cannot hold become '?'.
    out += encoding_ == Encoding::Utf8 ? text : utf8ToCp1252(text);
    return out;
}

bool IniFile::save(const std::string& path) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    // A settings file reached through a link is replaced where it really lives.
    if (fs::is_symlink(target, ec)) {
        fs::path real = fs::canonical(target, ec);
        // When canonical fails, the link path stays and the rename replaces the link itself.
        if (!ec) target = real;
    }
    // The rename below needs only the folder's permission; a file its owner made read-only must
    // still stay as it is.
    struct stat current {};
    const bool exists = ::stat(target.c_str(), &current) == 0;
    // No write bit, or no write access for the effective user, refuses the save before anything is
    // created.
    if (exists && ((current.st_mode & 0222) == 0 ||
                   ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
        return false;
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    // Using the same folder keeps the rename on one file system; mkstemp fills in XXXXXX and
    // creates the file exclusively.
    std::string tmp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;

    // An existing file keeps its mode bits; fchmod ignores the umask, so a new file gets exactly
    // 0644.
    const mode_t mode = exists ? (current.st_mode & 07777) : 0644;
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, serialize()) && ::fsync(fd) == 0;
    // close comes first so that it runs even when an earlier step failed.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmp.c_str(), target.c_str()) == 0;
    // On any failure the temporary file is removed and the old file stays as it was.
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    // A failed folder sync does not fail the save.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// The range ends at the next section line of any name.
std::optional<IniFile::Range> IniFile::findSection(std::string_view section) const {
    std::string_view want = trimView(section);
    for (size_t i = 0; i < lines_.size(); ++i) {
        auto name = sectionName(lines_[i]);
        if (!name || !sameNoCase(*name, want)) continue;
        size_t end = i + 1;
        while (end < lines_.size() && !sectionName(lines_[end])) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

// Only this section's lines are searched; the first matching key wins.
std::optional<size_t> IniFile::findKey(const Range& r, std::string_view key) const {
    std::string_view want = trimView(key);
    std::string_view k, v;
    for (size_t i = r.header + 1; i < r.end; ++i)
        if (splitKey(lines_[i], k, v) && sameNoCase(k, want)) return i;
    return std::nullopt;
}

bool IniFile::hasSection(std::string_view section) const {
    return findSection(section).has_value();
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const {
    return value(section, key).has_value();
}

// The line is split again, and the value is copied so that the result does not point into lines_.
std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    auto r = findSection(section);
    if (!r) return std::nullopt;
    auto i = findKey(*r, key);
    if (!i) return std::nullopt;
    std::string_view k, v;
    splitKey(lines_[*i], k, v);
    return std::string(v);
}

// Each name is compared with all those kept so far; the first spelling is the one kept.
std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> out;
    for (const auto& line : lines_) {
        auto name = sectionName(line);
        if (!name) continue;
        bool seen = false;
        for (const auto& s : out) seen = seen || sameNoCase(s, *name);
        if (!seen) out.emplace_back(*name);
    }
    return out;
}

// Only the first section with that name is read.
std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> out;
    auto r = findSection(section);
    if (!r) return out;
    std::string_view k, v;
    for (size_t i = r->header + 1; i < r->end; ++i) {
        if (!splitKey(lines_[i], k, v)) continue;
        bool seen = false;
        for (const auto& s : out) seen = seen || sameNoCase(s, k);
        if (!seen) out.emplace_back(k);
    }
    return out;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    auto v = value(section, key);
    return v ? *v : std::string(fallback);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const {
    auto v = value(section, key);
    return v ? SettingBool(*v) : fallback;
}

int32_t IniFile::readInt(std::string_view section, std::string_view key, int32_t fallback) const {
    auto v = value(section, key);
    return v ? ParseIntDef(*v, fallback) : fallback;
}

double IniFile::readReal(std::string_view section, std::string_view key, double fallback,
                         char decimal) const {
    auto v = value(section, key);
    if (!v) return fallback;
    auto d = SettingReal(*v, decimal);
    return d ? *d : fallback;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    // An "=" in a key would move the split point on reading, so key "a=b" is stored as "a b".
    std::string k = Trim(oneLine(key));
    for (char& c : k)
        if (c == '=') c = ' ';
    // The value is not trimmed or quoted here; on reading, blanks around it and a pair of matching
    // quotes are removed.
    std::string line = k + "=" + oneLine(value);
    // Any write makes the file end with a line ending.
    finalNewline_ = true;

    auto r = findSection(section);
    if (!r) {
        // A blank line separates the new section from non-blank text before it.
        if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
        lines_.push_back("[" + Trim(oneLine(section)) + "]");
        lines_.push_back(line);
        return;
    }
    if (auto i = findKey(*r, k)) {
        // The whole line is replaced, so the key takes the caller's spelling and the old spacing
        // around "=" is lost.
        lines_[*i] = line;
        return;
    }
    // After the last key of the section, so blank lines and comments that lead into the next
    // section stay in front of it.
    size_t at = r->header + 1;
    std::string_view sk, sv;
    // With no keys in the section, the new line goes right after the header.
    for (size_t i = r->header + 1; i < r->end; ++i)
        if (splitKey(lines_[i], sk, sv)) at = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line);
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    writeString(section, key, value ? "True" : "False");
}

void IniFile::writeInt(std::string_view section, std::string_view key, int64_t value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeReal(std::string_view section, std::string_view key, double value) {
    writeString(section, key, FormatFixed(value, 15, 4));
}

bool SettingBool(std::string_view text) {
    std::string t = UpperCase(Trim(text));
    // Anything else is false, "1" and "on" included.
    return t == "YES" || t == "TRUE";
}

std::optional<double> SettingReal(std::string_view text, char decimal) {
    // "12.5 in" reads as 12.5.
    std::string t = BeforeFirst(Trim(text), " ");
    if (decimal != '.') t = LocalizeDecimal(t, decimal);
    auto v = ParseFloat(t, decimal);
    // Non-finite results are refused, so the caller's default applies.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

}  // namespace tnx
