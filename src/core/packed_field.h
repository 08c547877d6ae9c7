#pragma once
// Field types of the stored records. Every record is a packed little-endian byte layout; these
// wrappers have alignment 1 so a struct made of them has exactly the stored offsets, and they
// read and write their value through memcpy so an odd offset is never dereferenced as a double.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tnx {

static_assert(std::endian::native == std::endian::little,
              "records are stored little-endian and mapped directly");

template <typename T>
struct PackedValue {
    unsigned char bytes[sizeof(T)];

    T get() const {
        T v;
        std::memcpy(&v, bytes, sizeof(T));
        return v;
    }
    void set(T v) { std::memcpy(bytes, &v, sizeof(T)); }

    operator T() const { return get(); }
    PackedValue& operator=(T v) {
        set(v);
        return *this;
    }
    PackedValue& operator+=(T v) { return *this = static_cast<T>(get() + v); }
    PackedValue& operator-=(T v) { return *this = static_cast<T>(get() - v); }
};

using F64 = PackedValue<double>;   // Double
using I16 = PackedValue<int16_t>;  // SmallInt

static_assert(sizeof(F64) == 8 && alignof(F64) == 1);
static_assert(sizeof(I16) == 2 && alignof(I16) == 1);

// string[N]: a length byte followed by N 8-bit (Windows-1252) characters. Assigning a shorter text
// rewrites only the length byte and the new characters; the bytes beyond keep what they held, and
// are written back to files as they are. A reader clamps the length byte to N.
template <int N>
struct ShortString {
    static constexpr int MaxLength = N;
    unsigned char length;
    unsigned char chars[N];

    int size() const { return length > N ? N : length; }

    // The stored 8-bit characters, as they stand (Windows-1252).
    std::string raw() const { return std::string(reinterpret_cast<const char*>(chars), size()); }
    // Stores 8-bit text as it stands, cut to N characters.
    void setRaw(std::string_view text) {
        size_t n = text.size() > static_cast<size_t>(N) ? N : text.size();
        std::memcpy(chars, text.data(), n);
        length = static_cast<unsigned char>(n);
    }

    // The text as UTF-8.
    std::string str() const;
    // Stores UTF-8 text converted to Windows-1252 and cut to N characters.
    void set(std::string_view utf8);

    ShortString& operator=(std::string_view utf8) {
        set(utf8);
        return *this;
    }
};

}  // namespace tnx

#include "core/cp1252.h"

namespace tnx {
template <int N>
std::string ShortString<N>::str() const {
    return cp1252ToUtf8(raw());
}
template <int N>
void ShortString<N>::set(std::string_view utf8) {
    setRaw(utf8ToCp1252(utf8));
}
}  // namespace tnx
