#pragma once
// The column layout of the shot grid: which columns the measurement selections ask for, how wide
// each is for the grid's font, the gap between them and the upper headings ("Muzzle", "Target")
// that span them. The grid, the summary window, the sample printout heading of the setup page and
// the printed shot table all use the same layout; widths come from whoever draws it, so nothing
// here knows a font or a widget.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "compute/shot_texts.h"
#include "core/test_record.h"

namespace tnx {

// The five measurement selections, each controlling a group of columns.
struct MeasureSelection {
    bool ShotNumber = true;  // "Rnd"
    bool MuzzleTime = true;  // muzzle "Epoch Time"
    bool MuzzleRof = true;   // muzzle "ROF"
    bool Velocity = true;    // "Vel12"
    bool Target = true;      // target "Epoch Time", "ROF", "Horz", "Vert"

    // The selections as stored in MeasureFlags: [12] shot number, [14] target, [18] velocity,
    // [19] muzzle time, [20] muzzle rate of fire.
    static MeasureSelection FromRecord(const TestRecord& rec);
};

// The quantities of the grid's columns, left to right, for a selection (the grid column number
// k, 1-based, is element k - 1).
std::vector<ShotColumn> SelectedColumns(const MeasureSelection& selection);

// Widths of texts in pixels, in the font the columns are laid out for.
using TextWidth = std::function<int(std::string_view)>;

// The slots of the layout, 0..8 (slot 1 is never used).
inline constexpr int kColumnSlots = 9;

struct LaidOutColumn {
    int slot = 0;
    ShotColumn quantity = ColRnd;
    std::string heading;  // lower heading
    int left = 0;         // pixels, before the left margin is added
    int right = 0;
};

struct UpperHeading {
    std::string text;  // the word padded with "-" to its span
    int left = 0;
};

struct ColumnLayout {
    std::vector<LaidOutColumn> columns;  // used slots, left to right
    int gap = 0;                         // pixels between columns
    int margin = 0;                      // left margin of the printed heading
    std::vector<UpperHeading> upper;

    int count() const { return static_cast<int>(columns.size()); }
    // The grid column of a quantity, or -1 when it is not shown.
    int gridColumnOf(ShotColumn quantity) const;
    // Width of grid column c: up to the next column's left; the last up to its right end.
    int gridWidth(int c) const;
    // The sum of all grid column widths.
    int totalWidth() const;
};

// Lays the selected columns out for the given text widths. Returns false, leaving `layout` as it
// was, when they do not fit in 760 pixels. `widestLocation`, when wider than the sample "-12.34",
// widens the Horz and Vert columns: the text of the farthest impact the target holds (a 6 m target
// in centimetres reaches "-304.80"), which the sample alone would cut off.
bool LayOutColumns(const TextWidth& width, const MeasureSelection& selection, ColumnLayout& layout,
                   std::string_view widestLocation = {});

// The lower heading and the sample text that fixes the minimum width of a slot.
std::string_view SlotHeading(int slot);
std::string_view SlotSample(int slot);

// A word padded with "-" on both sides, one on each side at a time, until it is at least as wide
// as `span` less the width of "--".
std::string PadHeadingWord(std::string_view word, int span, const TextWidth& width);

}  // namespace tnx
