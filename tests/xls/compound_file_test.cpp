// The compound document around the Workbook stream, read back by following the header, the FAT
// chains and the directory the way a reader does.

#include "xls/compound_file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "xls/xls_error.h"
#include "xls_test_support.h"

namespace tnx::xls {
namespace {

using test::le16;
using test::le32;

// One 128-byte directory entry decoded from its fixed offsets.
struct Entry {
    std::u16string name;
    std::uint16_t nameLength;
    std::uint8_t type;
    std::uint32_t left, right, child, start, size;
};

// The image with its FAT rebuilt from the header, as a reader sees it; fatSectors lists where the
// FAT pages lie.
struct Container {
    std::span<const std::uint8_t> image;
    std::vector<std::uint32_t> fat;
    std::vector<std::uint32_t> fatSectors;

    std::span<const std::uint8_t> sector(std::uint32_t n) const {
        // The header takes the first sector-sized block, so sector n begins one block further on:
        // sector 0 at byte 512 when sectors are 512 bytes.
        return image.subspan((n + 1) * kSectorSize, kSectorSize);
    }
    // Follows a chain; fails the test on a loop or a chain that leaves the file.
    std::vector<std::uint32_t> chain(std::uint32_t start) const {
        std::vector<std::uint32_t> sectors;
        std::set<std::uint32_t> seen;
        // fat.at is reached only after s passed the bound check below, so stepping never reads
        // outside the FAT.
        for (std::uint32_t s = start; s != kEndOfChain; s = fat.at(s)) {
            EXPECT_LT(s, fat.size());
            EXPECT_TRUE(seen.insert(s).second) << "loop at sector " << s;
            // The length bound stops a loop once the chain is longer than the FAT, after seen has
            // already failed the test on the repeat.
            if (s >= fat.size() || sectors.size() > fat.size()) break;
            sectors.push_back(s);
        }
        return sectors;
    }
};

Container readContainer(std::span<const std::uint8_t> image) {
    Container c{image, {}, {}};
    // Offset 44 holds the count of FAT sectors; that many header slots from offset 76 name them,
    // and the unused slots must be free.
    const std::uint32_t fatCount = le32(image, 44);
    for (std::size_t i = 0; i < kHeaderDifatSlots; ++i) {
        const std::uint32_t slot = le32(image, 76 + 4 * i);
        if (i < fatCount)
            c.fatSectors.push_back(slot);
        else
            EXPECT_EQ(slot, kFreeSect) << "slot " << i;
    }
    for (std::uint32_t f : c.fatSectors) {
        const auto s = c.sector(f);
        // Each FAT sector is read as four-byte little-endian entries, which are appended in order
        // to form one FAT indexed by sector.
        for (std::size_t i = 0; i < kFatEntriesPerSector; ++i) c.fat.push_back(le32(s, 4 * i));
    }
    return c;
}

Entry readEntry(std::span<const std::uint8_t> bytes) {
    Entry e{};
    e.nameLength = le16(bytes, 64);
    // The length counts bytes and includes a two-byte terminator, so the loop stops before it:
    // "Root Entry" is 10 characters, (10 + 1) × 2 = 22.
    for (std::size_t i = 0; i + 2 < e.nameLength; i += 2)
        e.name.push_back(char16_t(le16(bytes, i)));
    e.type = bytes[66];
    e.left = le32(bytes, 68);
    e.right = le32(bytes, 72);
    e.child = le32(bytes, 76);
    e.start = le32(bytes, 116);
    e.size = le32(bytes, 120);
    // The four bytes after the size must be zero.
    EXPECT_EQ(le32(bytes, 124), 0u);
    return e;
}

class CompoundFileLayout : public ::testing::TestWithParam<std::size_t> {};

TEST_P(CompoundFileLayout, StreamComesBackThroughFatAndDirectory) {
    const std::size_t length = GetParam();
    std::vector<std::uint8_t> stream(length);
    // Adding i / 251 shifts the 31 × i byte pattern every 251 bytes, so the data is not the same
    // each 256 bytes and a sector placed wrongly in the chain changes what is compared.
    for (std::size_t i = 0; i < length; ++i) stream[i] = std::uint8_t(i * 31 + i / 251);

    const std::vector<std::uint8_t> image = buildCompoundFile(stream);
    ASSERT_EQ(image.size() % kSectorSize, 0u);
    const std::uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), image.begin()));
    EXPECT_EQ(le16(image, 24), 0x003E);
    EXPECT_EQ(le16(image, 26), 3);
    EXPECT_EQ(le16(image, 28), 0xFFFE);
    EXPECT_EQ(le16(image, 30), 9);
    EXPECT_EQ(le16(image, 32), 6);
    EXPECT_EQ(le32(image, 40), 0u);  // directory sector count, always 0 in version 3
    EXPECT_EQ(le32(image, 56), 4096u);
    EXPECT_EQ(le32(image, 60), kEndOfChain);  // no mini FAT
    EXPECT_EQ(le32(image, 64), 0u);
    EXPECT_EQ(le32(image, 68), kEndOfChain);  // no DIFAT sectors
    EXPECT_EQ(le32(image, 72), 0u);

    const Container c = readContainer(image);
    // Minus one for the header block, which has no FAT entry.
    const std::size_t sectorsInFile = image.size() / kSectorSize - 1;
    ASSERT_GE(c.fat.size(), sectorsInFile);
    // Each sector that holds FAT is itself marked as FAT in the FAT.
    for (std::uint32_t f : c.fatSectors) EXPECT_EQ(c.fat.at(f), kFatSect);

    // Offset 48 gives the first directory sector; one sector of four entries must be enough here.
    const auto directory = c.chain(le32(image, 48));
    ASSERT_EQ(directory.size(), 1u);
    const auto dirSector = c.sector(directory[0]);
    const Entry root = readEntry(dirSector.subspan(0, 128));
    const Entry book = readEntry(dirSector.subspan(128, 128));
    EXPECT_EQ(root.name, u"Root Entry");
    EXPECT_EQ(root.nameLength, 22);
    EXPECT_EQ(root.type, 5);
    EXPECT_EQ(root.child, 1u);
    EXPECT_EQ(root.size, 0u);
    EXPECT_EQ(book.name, u"Workbook");
    EXPECT_EQ(book.nameLength, 18);
    EXPECT_EQ(book.type, 2);
    EXPECT_EQ(book.left, kNoStream);
    EXPECT_EQ(book.right, kNoStream);
    EXPECT_EQ(book.child, kNoStream);
    // Entries 2 and 3 fill out the sector as unused entries with no links.
    for (int i = 2; i < 4; ++i) {
        const Entry empty = readEntry(dirSector.subspan(128 * i, 128));
        EXPECT_EQ(empty.type, 0);
        EXPECT_EQ(empty.left, kNoStream);
        EXPECT_EQ(empty.right, kNoStream);
        EXPECT_EQ(empty.child, kNoStream);
    }

    // Short streams are padded to the mini stream cutoff, longer ones keep their length.
    const std::size_t size = std::max<std::size_t>(length, 4096);
    EXPECT_EQ(book.size, size);
    const auto sectors = c.chain(book.start);
    ASSERT_EQ(sectors.size(), (size + kSectorSize - 1) / kSectorSize);
    std::vector<std::uint8_t> back;
    for (std::uint32_t s : sectors) {
        const auto bytes = c.sector(s);
        back.insert(back.end(), bytes.begin(), bytes.end());
    }
    // Cuts the tail of the last sector; bytes past the stream's own length must be zero padding.
    back.resize(size);
    EXPECT_TRUE(std::equal(stream.begin(), stream.end(), back.begin()));
    EXPECT_TRUE(
        std::all_of(back.begin() + long(length), back.end(), [](auto b) { return b == 0; }));

    // Every sector of the file is stream, directory or FAT; the FAT lists nothing beyond the file.
    EXPECT_EQ(sectors.size() + directory.size() + c.fatSectors.size(), sectorsInFile);
    // Entries past the end of the file, as in the unused part of the last FAT sector, must be
    // free.
    for (std::size_t s = sectorsInFile; s < c.fat.size(); ++s) EXPECT_EQ(c.fat[s], kFreeSect);
}

// With 512-byte sectors and 128 entries per FAT sector, 126 stream sectors plus the directory and
// one FAT sector fill 128 entries exactly; 127 need 129, so a second FAT sector is added.
INSTANTIATE_TEST_SUITE_P(StreamSizes, CompoundFileLayout,
                         ::testing::Values(0, 100, 4096, 4097, 126 * 512,  // one FAT sector full
                                           127 * 512,                      // needs a second one
                                           70000, maxCompoundStreamSize()));

// One byte over the largest size the builder takes; it must throw XlsError of kind TooLarge, and
// returning at all fails the test.
TEST(CompoundFile, StreamBeyondHeaderFatSlotsIsRefused) {
    const std::vector<std::uint8_t> stream(maxCompoundStreamSize() + 1);
    try {
        buildCompoundFile(stream);
        FAIL() << "no error";
    } catch (const XlsError& e) {
        EXPECT_EQ(e.kind(), XlsErrorKind::TooLarge);
    }
}

}  // namespace
}  // namespace tnx::xls
