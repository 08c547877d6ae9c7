// Generates the report logos data/ClrLogo.bmp (24-bit colour) and data/BWLogo.bmp (1-bit black
// and white):
//
//   gen_logos <output folder>
//
// The picture is a target of rings beside the word TARNX, 320 x 144 pixels at 300 dpi, which is
// the proportion of the logo box in the report heading (about 1 x 0.48 in).

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 144;
constexpr int kPixelsPerMetre = 11811;  // 300 dpi

using Rgb = uint32_t;  // 0xRRGGBB
constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kBlack = 0x000000;

struct Palette {
    Rgb ring, bull, text, rule;
};

// 5 x 7 letters of the word.
const std::array<std::array<const char*, 7>, 5> kGlyphs = {{
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},  // T
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
    {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"},  // N
    {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"},  // X
}};

std::vector<Rgb> draw(const Palette& p) {
    std::vector<Rgb> img(kWidth * kHeight, kWhite);
    auto put = [&](int x, int y, Rgb c) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) img[y * kWidth + x] = c;
    };

    // Target: alternating rings from the outside in, a solid bull and a cross through it.
    const int cx = 72, cy = 72;
    const int radii[] = {66, 56, 46, 36, 26, 14};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < 150; ++x) {
            int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            for (int i = 5; i >= 0; --i) {
                if (d2 <= radii[i] * radii[i]) {
                    put(x, y, i == 5 ? p.bull : (i % 2 == 0 ? p.ring : kWhite));
                    break;
                }
            }
        }
    }
    for (int t = -70; t <= 70; ++t) {
        if (t > -16 && t < 16) continue;  // leave the bull clear
        put(cx + t, cy, p.ring);
        put(cx, cy + t, p.ring);
    }

    // The word, each font pixel a 5 x 5 block, and a rule under it.
    const int scale = 5, left = 160, top = 40;
    for (size_t g = 0; g < kGlyphs.size(); ++g) {
        int gx = left + static_cast<int>(g) * (5 * scale + 6);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (kGlyphs[g][row][col] == '#')
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            put(gx + col * scale + dx, top + row * scale + dy, p.text);
    }
    for (int y = top + 7 * scale + 10; y < top + 7 * scale + 16; ++y)
        for (int x = left; x < left + 5 * (5 * scale + 6) - 6; ++x) put(x, y, p.rule);
    return img;
}

void le16(std::string& b, uint32_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
}
void le32(std::string& b, uint32_t v) {
    le16(b, v & 0xFFFF);
    le16(b, v >> 16);
}

// BITMAPFILEHEADER + BITMAPINFOHEADER (+ palette) + bottom-up rows padded to 4 bytes.
std::string bmp(const std::vector<Rgb>& img, int bits) {
    const int rowBytes = ((kWidth * bits + 31) / 32) * 4;
    const int paletteBytes = bits == 1 ? 8 : 0;
    const uint32_t offset = 14 + 40 + paletteBytes;
    const uint32_t size = offset + rowBytes * kHeight;
    std::string b;
    b += "BM";
    le32(b, size);
    le32(b, 0);
    le32(b, offset);
    le32(b, 40);
    le32(b, kWidth);
    le32(b, kHeight);
    le16(b, 1);
    le16(b, bits);
    le32(b, 0);  // no compression
    le32(b, rowBytes * kHeight);
    le32(b, kPixelsPerMetre);
    le32(b, kPixelsPerMetre);
    le32(b, bits == 1 ? 2 : 0);
    le32(b, 0);
    if (bits == 1) {
        le32(b, 0x000000);  // index 0 black
        le32(b, 0xFFFFFF);  // index 1 white
    }
    for (int y = kHeight - 1; y >= 0; --y) {
        std::string row(rowBytes, '\0');
        for (int x = 0; x < kWidth; ++x) {
            Rgb c = img[y * kWidth + x];
            if (bits == 24) {
                row[x * 3] = static_cast<char>(c & 0xFF);
                row[x * 3 + 1] = static_cast<char>((c >> 8) & 0xFF);
                row[x * 3 + 2] = static_cast<char>((c >> 16) & 0xFF);
            } else if (c == kWhite) {
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        b += row;
    }
    return b;
}

bool writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    if (!out) std::fprintf(stderr, "gen_logos: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_logos <output folder>\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const Palette colour{0x1F3A93, 0xD0202A, 0x1F3A93, 0xD0202A};
    const Palette mono{kBlack, kBlack, kBlack, kBlack};
    bool ok = writeFile(dir + "ClrLogo.bmp", bmp(draw(colour), 24));
    ok = writeFile(dir + "BWLogo.bmp", bmp(draw(mono), 1)) && ok;
    return ok ? 0 : 1;
}
