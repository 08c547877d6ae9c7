#pragma once
// The compound document (version 3, 512-byte sectors) that carries the "Workbook" stream.
//
// Layout chosen: the header, then the stream's sectors from sector 0 on, then one directory
// sector ("Root Entry" and "Workbook"), then the FAT sectors. There is no mini stream: the stream
// is padded with zeros to the 4096-byte cutoff, because readers reject a shorter stream that has
// no mini stream behind it. Only the 109 FAT sector slots of the header are used (no DIFAT
// sectors), which caps the file at about 7 MB; beyond that building throws XlsError TooLarge.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tnx::xls {

inline constexpr std::size_t kSectorSize = 512;
inline constexpr std::size_t kFatEntriesPerSector = kSectorSize / 4;
inline constexpr std::size_t kHeaderDifatSlots = 109;
inline constexpr std::size_t kMiniStreamCutoff = 4096;
inline constexpr std::uint32_t kFreeSect = 0xFFFFFFFF;
inline constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
inline constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
inline constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

// The largest Workbook stream that fits the header's FAT slots.
std::size_t maxCompoundStreamSize();

// Wraps the Workbook stream into a complete compound document file image.
std::vector<std::uint8_t> buildCompoundFile(std::span<const std::uint8_t> workbookStream);

}  // namespace tnx::xls
