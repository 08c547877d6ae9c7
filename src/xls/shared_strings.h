#pragma once
// The workbook's shared string table (SST): every text cell refers to one entry by index, and
// equal texts share one entry.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xls/biff_stream.h"

namespace tnx::xls {

// The longest text a cell can hold; the cell model cuts longer texts to this length.
inline constexpr std::size_t kMaxTextLength = 32767;

class SharedStrings {
  public:
    // Returns the index of the text, adding it when new; counts one reference. Throws
    // std::length_error for a text longer than kMaxTextLength.
    std::uint32_t add(const std::u16string& text);

    std::uint32_t totalReferences() const { return references_; }
    std::size_t uniqueCount() const { return order_.size(); }

    // Writes the SST record and the CONTINUE records it needs. A record holds at most 8224 data
    // bytes. A string whose 3-byte header and first character do not both fit in the space left
    // starts the next CONTINUE record; a string that is cut goes on in the next CONTINUE record
    // after a one-byte flag that repeats its encoding. Characters are never split.
    void write(BiffStream& out) const;

  private:
    std::unordered_map<std::u16string, std::uint32_t> index_;
    std::vector<const std::u16string*> order_;  // keys of index_, which do not move
    std::uint32_t references_ = 0;
};

}  // namespace tnx::xls
