/*
 * Turns the five measurement selections into the columns of the shot grid. UsedSlots picks the
 * slot numbers in left-to-right order, and the fixed slot table gives each slot its heading, its
 * sample text and its quantity. LayOutColumns measures all headings and all samples together to
 * pick one gap for every column. It places each column at the wider of its heading and its sample,
 * then adds dash-padded upper headings over the muzzle and target spans.
 */
#include "compute/column_layout.h"

#include <algorithm>

#include "core/measure_flags.h"

namespace tnx {

namespace {

constexpr int kAvailable = 760;  // pixels the columns must fit in
constexpr int kMinGap = 15, kMaxGap = 25;

struct SlotFacts {
    const char* heading;
    const char* sample;
    ShotColumn quantity;
};

// Slot 1 is never used; it keeps the slot numbers of the printed report's layout.
constexpr std::array<SlotFacts, kColumnSlots> kSlots = {{
    {"Rnd", "400", ColRnd},
    {"", "", ColRnd},
    {"Epoch Time", "1234567", ColMuzzleTime},
    {"ROF", "12345", ColMuzzleROF},
    {"Vel12", "12345", ColVelocity},
    {"Epoch Time", "1234567", ColTargetTime},
    {"ROF", "12345", ColTargetROF},
    {"Horz", "-12.34", ColHorz},
    {"Vert", "-12.34", ColVert},
}};

// Slot order is column order. The target selection always brings its four slots together, and slot
// 1 is never pushed.
std::vector<int> UsedSlots(const MeasureSelection& s) {
    std::vector<int> used;
    if (s.ShotNumber) used.push_back(0);
    if (s.MuzzleTime) used.push_back(2);
    if (s.MuzzleRof) used.push_back(3);
    if (s.Velocity) used.push_back(4);
    if (s.Target)
        for (int slot : {5, 6, 7, 8}) used.push_back(slot);
    return used;
}

// The span of the used columns among slots first..last: left of the first, right of the last.
bool SpanOf(const std::vector<LaidOutColumn>& cols, int first, int last, int& left, int& right) {
    // Columns are in ascending slot order, so left comes from the first column in range and right
    // from the last one.
    bool any = false;
    for (const LaidOutColumn& c : cols) {
        if (c.slot < first || c.slot > last) continue;
        if (!any) left = c.left;
        right = c.right;
        any = true;
    }
    return any;
}

}  // namespace

MeasureSelection MeasureSelection::FromRecord(const TestRecord& rec) {
    MeasureSelection s;
    s.ShotNumber = Measures(rec, Measure::ShotNumber);
    s.Target = Measures(rec, Measure::Target);
    s.Velocity = Measures(rec, Measure::Velocity);
    s.MuzzleTime = Measures(rec, Measure::MuzzleTime);
    s.MuzzleRof = Measures(rec, Measure::MuzzleRof);
    return s;
}

std::vector<ShotColumn> SelectedColumns(const MeasureSelection& selection) {
    std::vector<ShotColumn> out;
    for (int slot : UsedSlots(selection)) out.push_back(kSlots[slot].quantity);
    return out;
}

std::string_view SlotHeading(int slot) {
    return kSlots.at(slot).heading;
}
std::string_view SlotSample(int slot) {
    return kSlots.at(slot).sample;
}

int ColumnLayout::gridColumnOf(ShotColumn quantity) const {
    for (int c = 0; c < count(); ++c)
        if (columns[c].quantity == quantity) return c;
    return -1;
}

int ColumnLayout::gridWidth(int c) const {
    if (c < 0 || c >= count()) return 0;
    // A column's width includes the gap after it. The last column ends at its right edge, which
    // LayOutColumns moves 5 pixels past its content.
    if (c + 1 < count()) return columns[c + 1].left - columns[c].left;
    return columns[c].right - columns[c].left;
}

int ColumnLayout::totalWidth() const {
    int total = 0;
    for (int c = 0; c < count(); ++c) total += gridWidth(c);
    return total;
}

std::string PadHeadingWord(std::string_view word, int span, const TextWidth& width) {
    std::string text(word);
    const int target = span - width("--");
    // Each step widens the word by two dashes, so this ends for any span.
    while (width(text) < target) text = "-" + text + "-";
    return text;
}

bool LayOutColumns(const TextWidth& width, const MeasureSelection& selection, ColumnLayout& layout,
                   std::string_view widestLocation) {
    const std::vector<int> used = UsedSlots(selection);
    const int j = static_cast<int>(used.size());
    const auto sample = [&](int slot) -> std::string_view {
        const ShotColumn q = kSlots[slot].quantity;
        const std::string_view own = kSlots[slot].sample;
        if ((q == ColHorz || q == ColVert) && width(widestLocation) > width(own))
            return widestLocation;
        return own;
    };

    std::string headings, samples;
    for (int slot : used) {
        headings += kSlots[slot].heading;
        samples += sample(slot);
    }
    // The content width w is the wider of all headings or all samples run together, each measured
    // with two spaces added.
    const int w = std::max(width(headings + "  "), width(samples + "  "));
    // For example, with w = 400 and 8 columns, the gap is (760 - 400) / 8 = 45, clamped to 25, so
    // the total is 600 and fits. With w = 700 the gap is 7, raised to 15, so the total is 820 and
    // the layout fails. A single column always gets the minimum gap.
    int gap = j >= 2 ? (kAvailable - w) / j : 0;
    gap = std::clamp(gap, kMinGap, kMaxGap);
    const int total = w + j * gap;
    if (total > kAvailable) return false;

    ColumnLayout out;
    out.gap = gap;
    // This centres the total in 760 pixels, less 2, and never goes below zero: a total of 600
    // gives 78.
    out.margin = std::max((kAvailable - total) / 2 - 2, 0);
    int x = 2;
    for (int slot : used) {
        LaidOutColumn c;
        c.slot = slot;
        c.quantity = kSlots[slot].quantity;
        c.heading = kSlots[slot].heading;
        c.left = x;
        c.right = x + std::max(width(kSlots[slot].heading), width(sample(slot)));
        x = c.right + gap;
        out.columns.push_back(c);
    }
    // Here x - gap is the last column's own right edge, so its right is extended by 5 pixels.
    if (!out.columns.empty()) out.columns.back().right = x - gap + 5;

    int left = 0, right = 0;
    // The "Muzzle" heading depends on MuzzleRof being selected, but it spans whichever of slots 2
    // to 4 are shown, velocity included.
    if (selection.MuzzleRof && SpanOf(out.columns, 2, 4, left, right))
        out.upper.push_back({PadHeadingWord("Muzzle", right - left, width), left});
    if (selection.Target && SpanOf(out.columns, 5, 8, left, right))
        out.upper.push_back({PadHeadingWord("Target", right - left, width), left});

    // Assigned only on success, so a layout that does not fit leaves the caller's layout
    // unchanged.
    layout = std::move(out);
    return true;
}

}  // namespace tnx
