/*
 * Works out which part of each hand picture is shown and where it goes, by plain arithmetic on the
 * inputs with nothing kept between calls. Place looks up both picture names in constant tables,
 * adds the adjustments found there to the caller's percentages and clamps the sums. The main hand
 * comes first because the two-handed case hangs the off hand from the main hand's shown size;
 * otherwise the off hand is placed on its own at the left edge. Percentages cut a picture rather
 * than scale it.
 */
#include "Display/View/ViewHands.h"

#include <algorithm>
#include <string_view>

namespace {

struct NamedOffset {
  std::string_view name;
  ViewHands::Offset offset;
};

// Names are compared exactly, case included; a picture that is not listed simply keeps the
// caller's percentages.
constexpr NamedOffset kMainHandOffsets[] = {
    {"bres_hand-axe01a", {4, 0}},         {"bres_hand-axe01c", {4, 0}},      {"bres_hand-axe01d", {4, 0}},
    {"bres_hand-axe01e", {4, 0}},         {"bres_hand-club01a", {4, 0}},     {"bres_hand-club01c", {4, 0}},
    {"bres_hand-club01d", {4, 0}},        {"bres_hand-club01e", {4, 0}},     {"bres_hand-club01f", {4, 0}},
    {"bres_hand-hammer01a", {4, 0}},      {"bres_hand-hammer01c", {4, 0}},   {"bres_hand-hammer01d", {4, 0}},
    {"bres_hand-hammer01e", {4, 0}},      {"bres_hand-hammer01f", {4, 0}},   {"bres_hand-mace01b", {4, 0}},
    {"bres_hand-mace01c", {4, 0}},        {"bres_hand-mace01d", {4, 0}},     {"bres_hand-mace01e", {4, 0}},
    {"bres_hand-mace01f", {4, 0}},        {"bres_hand-sword01a", {4, 0}},    {"bres_hand-sword01c", {4, 0}},
    {"bres_hand-sword01d", {4, 0}},       {"bres_hand-sword01e", {4, 0}},    {"bres_hand-sword01f", {4, 0}},
    {"bres_hand-sword02a", {4, 0}},       {"bres_hand-sword02c", {4, 0}},    {"bres_hand-sword02d", {4, 0}},
    {"bres_hand-sword02e", {4, 0}},       {"bres_hand-sword02f", {4, 0}},    {"bres_hand-throw01a", {4, 0}},
    {"bres_hand-throw01b", {4, 0}},       {"bres_hand-throw01c", {4, 0}},    {"bres_hand-throw01d", {4, 0}},
    {"bres_hand-throw01e", {4, 0}},       {"bres_hand-spell01b", {4, 4}},    {"bres_hand-spell02b", {4, 4}},
    {"bres_hand-spell03b", {4, 4}},       {"bres_hand-wand01a", {4, 4}},     {"bres_hand-axe01b", {25, 20}},
    {"bres_hand-bow01a", {20, 0}},        {"bres_hand-bow01e", {14, 20}},    {"bres_hand-club01b", {19, 15}},
    {"bres_hand-fist01a", {5, 3}},        {"bres_hand-hammer01b", {34, 20}}, {"bres_hand-mace01a", {4, 20}},
    {"bres_hand-magicstaff01a", {15, 4}}, {"bres_hand-sword01b", {1, 20}},   {"bres_hand-sword02b", {19, 20}},
};
// Stops the build when an entry is added or lost without this count being changed too.
static_assert(std::size(kMainHandOffsets) == 48);

constexpr NamedOffset kOffHandOffsets[] = {
    {"bres_hand-spell01a", {4, 4}}, {"bres_hand-spell02a", {4, 4}}, {"bres_hand-spell03a", {4, 4}},
    {"bres_hand-shield01", {2, 0}}, {"bres_hand-shield02", {2, 0}},
};
static_assert(std::size(kOffHandOffsets) == 5);

// The array reference lets the table's length be deduced, so one linear scan serves both tables.
template <size_t N>
ViewHands::Offset FindHandOffset(const NamedOffset (&table)[N], const char* name) {
  // A string_view must not be built from a null pointer, so null becomes the empty key, which
  // matches no entry.
  const std::string_view key = name != nullptr ? std::string_view(name) : std::string_view();
  for (const NamedOffset& entry : table) {
    if (entry.name == key) return entry.offset;
  }
  return ViewHands::Offset{0, 0};
}

// Keeps a cut between nothing and the whole picture: 80 with an adjustment of 25 gives 100, not
// 105.
int32_t AdjustedPercent(int32_t value, int32_t adjustment) {
  return std::clamp(value + adjustment, 0, 100);
}

}  // namespace

ViewHands::Offset ViewHands::MainHandOffset(const char* name) {
  return FindHandOffset(kMainHandOffsets, name);
}

ViewHands::Offset ViewHands::OffHandOffset(const char* name) {
  return FindHandOffset(kOffHandOffsets, name);
}

int32_t ViewHands::Place(const Inputs& in, Draw out[2]) {
  const Offset mainOffset = MainHandOffset(in.main.present ? in.main.name : "");
  const Offset offOffset = OffHandOffset(in.off.present ? in.off.name : "");
  int32_t mainW = AdjustedPercent(in.mainWidthPercent, mainOffset.width);
  const int32_t mainH = AdjustedPercent(in.mainHeightPercent, mainOffset.height);
  const int32_t offW = AdjustedPercent(in.offWidthPercent, offOffset.width);
  const int32_t offH = AdjustedPercent(in.offHeightPercent, offOffset.height);
  // The fixed width replaces the adjusted one, table entry included; the height keeps its
  // adjustment.
  if (in.mainFixed) mainW = 60;

  const int32_t right = in.viewX + in.viewWidth;
  const int32_t bottom = in.viewY + in.viewHeight;
  int32_t count = 0;

  int32_t mainShownW = 0;
  int32_t mainShownH = 0;
  if (in.main.present) {
    const int32_t pw = in.main.width;
    const int32_t ph = in.main.height;
    // Division truncates: 70 percent of 145 rows shows 101. As sourceY stays 0, these are the top
    // rows, resting on the view's bottom edge.
    mainShownH = mainH * ph / 100;
    Draw& draw = out[count++];
    draw = Draw{};
    draw.main = true;
    draw.y = bottom - mainShownH;
    if (in.main.hasImage && in.mainCentred) {
      mainShownW = pw;
      // The full width is shown here, and the percentage only shifts it: in a view 640 wide, a
      // 200-wide picture at 60 percent starts 320 - 100 = 220 from the view's left.
      draw.x = in.viewWidth / 2 - (mainW - 10) * pw / 100 + in.viewX;
    } else {
      mainShownW = mainW * pw / 100;
      // The left part of the picture is kept, flush with the view's right edge.
      draw.x = right - mainShownW;
    }
    draw.width = mainShownW;
    draw.height = mainShownH;
  }

  // The off hand's own percentages play no part in this branch, and the early return keeps it from
  // being placed a second time at the left.
  if (in.main.present && in.off.present && in.twoHanded) {
    int32_t qw = in.off.width;
    int32_t qh = in.off.height;
    const int32_t ox = in.offTargetWidth;
    const int32_t oy = in.offTargetHeight;
    int32_t x2;
    if (in.off.hasImage && in.mainCentred) {
      // A main picture without a view size contributes no scaled offset rather than dividing by zero.
      const int32_t scaled = in.main.viewWidth != 0 ? mainShownW * ox / in.main.viewWidth : 0;
      // Uses the same centring term as the main picture above, so that the two move together.
      x2 = scaled - (mainW - 10) * in.main.width / 100 + in.viewWidth / 2 + in.viewX + 4;
    } else {
      x2 = right - mainShownW + ox;
    }
    int32_t y2 = bottom - mainShownH + oy;
    int32_t sourceY = 0;
    // Rows above 0 are cut from the source: y2 = -10 with 50 rows becomes sourceY 10, 40 rows, y2
    // = 0.
    if (y2 < 0) {
      sourceY = -y2;
      qh += y2;
      y2 = 0;
    }
    if (y2 + qh >= bottom) qh = bottom - y2;
    if (x2 + qw >= right) qw = right - x2;
    // The cuts at the bottom and right can leave nothing, and then no entry is written or counted.
    if (qw > 0 && qh > 0) {
      Draw& draw = out[count++];
      draw = Draw{};
      draw.x = x2;
      draw.y = y2;
      draw.sourceY = sourceY;
      draw.width = qw;
      draw.height = qh;
    }
    return count;
  }

  // Also reached by a two-handed off hand when there is no main picture to hang it from.
  if (in.off.present) {
    const int32_t qw = in.off.width;
    const int32_t qh = in.off.height;
    Draw& draw = out[count++];
    draw = Draw{};
    draw.width = qw * offW / 100;
    draw.height = qh * offH / 100;
    draw.x = in.viewX;
    draw.y = bottom - draw.height;
    if (in.offMirrored) {
      draw.mirrored = true;
    } else {
      // Skips the left columns so that the right part meets the view's left edge: 75 percent of
      // 200 shows 150 columns starting at source column 50.
      draw.sourceX = (100 - offW) * qw / 100;
    }
  }
  return count;
}
