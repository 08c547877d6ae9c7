#pragma once
// A growing little-endian byte buffer with BIFF8 record framing: each record is a 2-byte id, a
// 2-byte data length and at most 8224 data bytes.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace tnx::xls {

inline constexpr std::size_t kMaxRecordData = 8224;

class ByteWriter {
  public:
    void put8(std::uint8_t v) { bytes_.push_back(v); }
    void put16(std::uint16_t v) {
        put8(std::uint8_t(v));
        put8(std::uint8_t(v >> 8));
    }
    void put32(std::uint32_t v) {
        put16(std::uint16_t(v));
        put16(std::uint16_t(v >> 16));
    }
    void putDouble(double v) {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        put32(std::uint32_t(bits));
        put32(std::uint32_t(bits >> 32));
    }
    void putBytes(std::span<const std::uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    void putZeros(std::size_t n) { bytes_.resize(bytes_.size() + n, 0); }
    void patch16(std::size_t at, std::uint16_t v) {
        bytes_.at(at) = std::uint8_t(v);
        bytes_.at(at + 1) = std::uint8_t(v >> 8);
    }
    void patch32(std::size_t at, std::uint32_t v) {
        patch16(at, std::uint16_t(v));
        patch16(at + 2, std::uint16_t(v >> 16));
    }
    std::size_t size() const { return bytes_.size(); }
    void reserve(std::size_t n) { bytes_.reserve(n); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

class BiffStream : public ByteWriter {
  public:
    // Starts a record; returns where it starts, for endRecord.
    std::size_t beginRecord(std::uint16_t id) {
        const std::size_t start = size();
        put16(id);
        put16(0);
        return start;
    }
    void endRecord(std::size_t start) {
        const std::size_t length = size() - start - 4;
        // Only the shared string table can grow past the limit, and it splits itself.
        if (length > kMaxRecordData) throw std::logic_error("BIFF record longer than 8224 bytes");
        patch16(start + 2, std::uint16_t(length));
    }
    // Bytes of data still free in the record that starts at `start`.
    std::size_t roomLeft(std::size_t start) const { return kMaxRecordData - (size() - start - 4); }
};

}  // namespace tnx::xls
