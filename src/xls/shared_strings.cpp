/*
 * Collects unique texts with add, numbering each by first appearance. write serialises them in
 * that order into one SST record, followed by CONTINUE records whenever the stream's record room
 * runs out. The indices that add hands out are what cell records later cite, so write must come
 * after every add.
 */
#include "xls/shared_strings.h"

#include <algorithm>
#include <stdexcept>

#include "xls/unicode_text.h"

namespace tnx::xls {

namespace {
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kContinue = 0x003C;
}  // namespace

std::uint32_t SharedStrings::add(const std::u16string& text) {
    if (text.size() > kMaxTextLength) throw std::length_error("shared string too long");
    ++references_;
    // A repeated text keeps its first index and a new one gets the next, so "a", "b", "a" yields
    // 0, 1, 0 while the reference count reaches 3.
    const auto [it, added] = index_.try_emplace(text, std::uint32_t(order_.size()));
    if (added) order_.push_back(&it->first);
    return it->second;
}

void SharedStrings::write(BiffStream& out) const {
    std::size_t record = out.beginRecord(kSst);
    out.put32(references_);
    out.put32(std::uint32_t(order_.size()));
    for (const std::u16string* text : order_) {
        const bool wide = !fitsLatin1(*text);
        const std::size_t unit = wide ? 2 : 1;
        const std::uint8_t flags = wide ? 0x01 : 0x00;
        const std::size_t headerAndFirst = 3 + (text->empty() ? 0 : unit);
        if (out.roomLeft(record) < headerAndFirst) {
            out.endRecord(record);
            record = out.beginRecord(kContinue);
        }
        out.put16(std::uint16_t(text->size()));
        out.put8(flags);
        std::size_t done = 0;
        for (;;) {
            // Only whole characters fit: with 7 bytes left in a record and a wide text, 3
            // characters go here and the rest follow a flag byte in the next record.
            const std::size_t n = std::min(text->size() - done, out.roomLeft(record) / unit);
            for (std::size_t i = done; i < done + n; ++i) {
                if (wide)
                    out.put16((*text)[i]);
                else
                    out.put8(std::uint8_t((*text)[i]));
            }
            done += n;
            if (done == text->size()) break;
            out.endRecord(record);
            record = out.beginRecord(kContinue);
            out.put8(flags);
        }
    }
    out.endRecord(record);
}

}  // namespace tnx::xls
