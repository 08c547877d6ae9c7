// Fuzz target of the INI reader and writer: any bytes must parse, every key found must read back
// the same after the document is written out and read again, the written form must be stable,
// and a key set by the program must read back unchanged without disturbing any other key.
//
// Built as a libFuzzer target with clang (TARNX_BUILD_FUZZ=ON); the seed runner feeds the same
// entry point the files of corpus_ini/ in every build.

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "core/ini_file.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_ini: %s\n", what);
        std::abort();
    }
}

bool sameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

using Values = std::map<std::pair<std::string, std::string>, std::string>;

Values allValues(const tnx::IniFile& ini) {
    Values out;
    for (const auto& section : ini.sections())
        for (const auto& key : ini.keys(section)) {
            auto v = ini.value(section, key);
            check(v.has_value(), "a listed key has no value");
            out[{section, key}] = *v;
        }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tnx::IniFile ini;
    ini.parse(bytes);
    const Values before = allValues(ini);
    for (const auto& [where, value] : before) {
        (void)ini.readReal(where.first, where.second, 0, '.');
        (void)ini.readReal(where.first, where.second, 0, ',');
        (void)ini.readInt(where.first, where.second, 0);
        (void)ini.readBool(where.first, where.second, false);
    }

    // Written out and read again: the same keys and values, and the written form is stable.
    const std::string once = ini.serialize();
    tnx::IniFile again;
    again.parse(once);
    check(allValues(again) == before, "values changed by a write and read");
    check(again.serialize() == once, "written form not stable");

    // Setting a key (its value made of the input's printable bytes) changes that key only.
    std::string value;
    for (char c : bytes.substr(0, 24))
        if (c > ' ' && c < 0x7F && c != '"' && c != '\'') value += c;
    const char* section = size % 2 ? "Program Settings" : "Fuzz Section";
    again.writeString(section, "TestFile", value);
    tnx::IniFile third;
    third.parse(again.serialize());
    check(third.value(section, "TestFile") == value, "written key does not read back");
    for (const auto& [where, v] : before) {
        if (sameNoCase(where.second, "TestFile")) continue;
        auto now = third.value(where.first, where.second);
        check(now.has_value() && *now == v, "another key changed by a write");
    }
    return 0;
}
