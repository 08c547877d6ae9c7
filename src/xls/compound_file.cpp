#include "xls/compound_file.h"

#include <algorithm>
#include <string>

#include "xls/biff_stream.h"
#include "xls/xls_error.h"

namespace tnx::xls {

namespace {

constexpr std::size_t kDirectoryEntrySize = 128;
constexpr std::size_t kEntriesPerSector = kSectorSize / kDirectoryEntrySize;

std::size_t sectorsFor(std::size_t bytes) {
    return (bytes + kSectorSize - 1) / kSectorSize;
}

// FAT sectors needed when `other` sectors are in use besides the FAT itself.
std::size_t fatSectorsFor(std::size_t other) {
    return (other + kFatEntriesPerSector - 2) / (kFatEntriesPerSector - 1);
}

enum class EntryType : std::uint8_t { Empty = 0, Stream = 2, Root = 5 };

void putEntry(ByteWriter& out, std::u16string_view name, EntryType type, std::uint32_t child,
              std::uint32_t start, std::uint32_t size) {
    for (char16_t c : name) out.put16(c);
    out.putZeros(64 - 2 * name.size());
    // The name length counts the terminating null; readers look streams up by it.
    out.put16(name.empty() ? 0 : std::uint16_t(2 * (name.size() + 1)));
    out.put8(std::uint8_t(type));
    out.put8(type == EntryType::Empty ? 0 : 1);  // black: a tree of one node is valid red-black
    out.put32(kNoStream);                        // left sibling
    out.put32(kNoStream);                        // right sibling
    out.put32(child);
    out.putZeros(16 + 4 + 8 + 8);  // CLSID, state bits, creation and modification times
    out.put32(start);
    out.put32(size);
    out.put32(0);  // high half of the size, zero in version 3
}

}  // namespace

std::size_t maxCompoundStreamSize() {
    // With every header slot used: 109 FAT sectors list 109 * 128 sectors, of which the FAT
    // sectors and one directory sector are not stream.
    const std::size_t listed = kHeaderDifatSlots * kFatEntriesPerSector;
    return (listed - kHeaderDifatSlots - 1) * kSectorSize;
}

std::vector<std::uint8_t> buildCompoundFile(std::span<const std::uint8_t> workbookStream) {
    const std::size_t streamSize = std::max(workbookStream.size(), kMiniStreamCutoff);
    if (streamSize > maxCompoundStreamSize() || streamSize > 0xFFFFFFFFu) {
        throw XlsError(XlsErrorKind::TooLarge,
                       "The workbook is too large to be written (" +
                           std::to_string(workbookStream.size()) + " bytes; at most " +
                           std::to_string(maxCompoundStreamSize()) + " are supported).");
    }
    const std::size_t streamSectors = sectorsFor(streamSize);
    const std::size_t directorySector = streamSectors;
    const std::size_t fatSectors = fatSectorsFor(streamSectors + 1);
    const std::size_t firstFatSector = directorySector + 1;
    const std::size_t totalSectors = firstFatSector + fatSectors;

    ByteWriter out;
    out.reserve((totalSectors + 1) * kSectorSize);

    // Header.
    for (std::uint8_t b : {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}) out.put8(b);
    out.putZeros(16);   // CLSID
    out.put16(0x003E);  // minor version
    out.put16(0x0003);  // major version: 512-byte sectors
    out.put16(0xFFFE);  // byte order: little-endian
    out.put16(9);       // sector shift: 2^9 = 512
    out.put16(6);       // mini sector shift: 2^6 = 64
    out.putZeros(6);    // reserved
    out.put32(0);       // directory sectors: always 0 in version 3
    out.put32(std::uint32_t(fatSectors));
    out.put32(std::uint32_t(directorySector));
    out.put32(0);  // transaction signature
    out.put32(std::uint32_t(kMiniStreamCutoff));
    out.put32(kEndOfChain);  // first mini FAT sector: none
    out.put32(0);            // mini FAT sectors
    out.put32(kEndOfChain);  // first DIFAT sector: none
    out.put32(0);            // DIFAT sectors
    for (std::size_t i = 0; i < kHeaderDifatSlots; ++i)
        out.put32(i < fatSectors ? std::uint32_t(firstFatSector + i) : kFreeSect);

    // The Workbook stream, zero-padded to whole sectors.
    out.putBytes(workbookStream);
    out.putZeros(streamSectors * kSectorSize - workbookStream.size());

    // Directory: the root holds the one stream as its child; the rest of the sector is empty.
    putEntry(out, u"Root Entry", EntryType::Root, 1, kEndOfChain, 0);
    putEntry(out, u"Workbook", EntryType::Stream, kNoStream, 0, std::uint32_t(streamSize));
    for (std::size_t i = 2; i < kEntriesPerSector; ++i)
        putEntry(out, u"", EntryType::Empty, kNoStream, 0, 0);

    // FAT: the stream is one chain through consecutive sectors.
    for (std::size_t s = 0; s < fatSectors * kFatEntriesPerSector; ++s) {
        std::uint32_t next = kFreeSect;
        if (s + 1 < streamSectors)
            next = std::uint32_t(s + 1);
        else if (s + 1 == streamSectors || s == directorySector)
            next = kEndOfChain;
        else if (s >= firstFatSector && s < totalSectors)
            next = kFatSect;
        out.put32(next);
    }
    return out.take();
}

}  // namespace tnx::xls
