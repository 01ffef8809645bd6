/*
 * Decides which polygons of a sorted draw list can be seen by walking it from front to back and
 * remembering, per screen column, the wall span that claimed it first. TestOcclusion drives this:
 * wall faces are inserted as spans, other polygons are only tested against the spans already
 * there, and the outcome goes into the visible flag. One column array is filled by walls of
 * classes 3 and 4, the other by walls of class 5, and both hold indices into one span table. An
 * upper wall standing exactly on a lower one is merged into its span.
 */
#include "Display/View/ViewOcclusion.h"

#include <algorithm>
#include <cmath>

#include "Display/View/ViewDrawList.h"
#include "Display/View/ViewPolygon.h"

namespace {

// The pixel a projected coordinate falls in; the range guard keeps the conversion defined.
int32_t PixelOf(float value) {
  // Rounds to the nearest pixel with halves going down: 2.5 gives 2, 2.6 gives 3.
  const float rounded = std::ceil(value - 0.5f);
  // Written as a negated comparison so that NaN is caught here as well.
  if (!(rounded > -1.0e9f)) return -1000000000;
  if (rounded > 1.0e9f) return 1000000000;
  return static_cast<int32_t>(rounded);
}

bool IsWallFace(int8_t drawMode) {
  return drawMode == 7 || drawMode == 8 || drawMode == 9;
}

void SetVisible(ViewPolygon& polygon, bool visible) {
  if (visible) {
    polygon.flags |= ViewPolygon::kVisible;
  } else {
    polygon.flags &= ~ViewPolygon::kVisible;
  }
}

// The new span lies within the band that `nearer` covers over its whole width.
bool HiddenBehind(const ViewSpan& nearer, const ViewSpan& span) {
  return nearer.InnerTop() <= span.OuterTop() && nearer.InnerBottom() >= span.OuterBottom();
}

// `upper` sits exactly on top of `lower`.
bool SitsOn(const ViewSpan& lower, const ViewSpan& upper) {
  // Every edge must agree to the pixel; a gap or overlap of one row prevents the merge.
  return lower.left == upper.left && lower.right == upper.right && upper.bottomLeft == lower.topLeft &&
         upper.bottomRight == lower.topRight;
}

// Only the top edge moves. That is enough because SitsOn has already established equal columns and
// a shared edge.
void MergeInto(ViewSpan& lower, const ViewSpan& upper) {
  lower.topLeft = upper.topLeft;
  lower.topRight = upper.topRight;
}

}  // namespace

// The extra column leaves room for the sentinel when the limit is kColumns itself.
ViewOcclusion::ViewOcclusion()
    : columnsA(kColumns + 1, 0), columnsB(kColumns + 1, 0), spans(kSpans, ViewSpan{}) {}

// limit_ itself is allowed because right edges are exclusive; a polygon wholly off one side
// collapses to zero width.
int32_t ViewOcclusion::ClampColumn(int32_t column) const {
  return std::clamp(column, 0, limit_);
}

// Old spans need no clearing: with the count at 0 and the columns empty, nothing refers to a slot
// until it is written again.
void ViewOcclusion::Reset(int32_t columnLimit) {
  limit_ = std::clamp(columnLimit, 0, kColumns);
  spanCount = 0;
  std::fill(columnsA.begin(), columnsA.begin() + limit_, kEmpty);
  std::fill(columnsB.begin(), columnsB.begin() + limit_, kEmpty);
  columnsA[limit_] = kSentinel;
  columnsB[limit_] = kSentinel;
}

void ViewOcclusion::GetPolygonSpan(ViewSpan& span, const ViewDrawList& list,
                                   const ViewPolygon& polygon) const {
  // These extremes let the first on-screen point set both ends, which is why the left and right
  // checks below are separate ifs.
  span = ViewSpan{1000000, -1, 1000000, 1000000, -1, -1};
  for (int32_t i = 0; i < polygon.pointCount; ++i) {
    const ViewPoint& p = list.positionStore[polygon.firstPosition + i];
    const int32_t column = PixelOf(p.x);
    const int32_t row = PixelOf(p.y);
    if (column < span.left) {
      span.left = column;
      span.topLeft = span.bottomLeft = row;
    } else if (column == span.left) {
      span.topLeft = std::min(span.topLeft, row);
      span.bottomLeft = std::max(span.bottomLeft, row);
    }
    if (column > span.right) {
      span.right = column;
      span.topRight = span.bottomRight = row;
    } else if (column == span.right) {
      span.topRight = std::min(span.topRight, row);
      span.bottomRight = std::max(span.bottomRight, row);
    }
  }
  // Clamped last, so the corner rows remain those of the unclamped end columns.
  span.left = ClampColumn(span.left);
  span.right = ClampColumn(span.right);
}

// Takes the first point unconditionally, so the polygon must have at least one.
void ViewOcclusion::GetPolygonBounds(Box& box, const ViewDrawList& list, const ViewPolygon& polygon) const {
  const ViewPoint& first = list.positionStore[polygon.firstPosition];
  box.left = box.right = PixelOf(first.x);
  box.top = box.bottom = PixelOf(first.y);
  for (int32_t i = 1; i < polygon.pointCount; ++i) {
    const ViewPoint& p = list.positionStore[polygon.firstPosition + i];
    const int32_t column = PixelOf(p.x);
    const int32_t row = PixelOf(p.y);
    box.left = std::min(box.left, column);
    box.right = std::max(box.right, column);
    box.top = std::min(box.top, row);
    box.bottom = std::max(box.bottom, row);
  }
  box.left = ClampColumn(box.left);
  box.right = ClampColumn(box.right);
}

// Walks runs of columns with the same span. An empty column or a span that does not cover the
// box's rows makes the polygon visible, but the walk goes on, since a later span may hide all of
// it. A box of zero width ends up hidden.
void ViewOcclusion::TestSpans(const std::vector<int32_t>& columns, const ViewDrawList& list,
                              ViewPolygon& polygon) const {
  Box box;
  GetPolygonBounds(box, list, polygon);
  SetVisible(polygon, false);
  int32_t i = box.left;
  while (i < box.right) {
    const int32_t id = columns[i];
    if (id == kEmpty) {
      SetVisible(polygon, true);
      while (i < box.right && columns[i] == kEmpty) ++i;
      continue;
    }
    while (i < box.right && columns[i] == id) ++i;
    const ViewSpan& span = spans[id];
    if (span.InnerTop() > box.top || span.InnerBottom() < box.bottom) {
      SetVisible(polygon, true);
    } else if (span.left <= box.left && span.right >= box.right) {
      // This one span covers the whole box in width and height, so it overrules any earlier run
      // that found the polygon visible.
      SetVisible(polygon, false);
      return;
    }
  }
}

void ViewOcclusion::InsertWallSpan(const ViewDrawList& list, ViewPolygon& polygon) {
  // A full table records nothing more; what cannot be tested is drawn.
  if (spanCount >= kSpans) {
    SetVisible(polygon, true);
    return;
  }
  // The next free slot serves as scratch; it is kept only if spanCount is raised, otherwise the
  // next insertion overwrites it.
  ViewSpan& scratch = spans[spanCount];
  GetPolygonSpan(scratch, list, polygon);
  const ViewSpan span = scratch;
  if (span.left >= span.right) return;

  std::vector<int32_t>& columns = columnsB;
  bool recorded = false;
  int32_t i = span.left;
  while (i < span.right) {
    const int32_t id = columns[i];
    if (id == kEmpty) {
      if (!recorded) {
        ++spanCount;
        // Raised once per polygon, so spanCount - 1 stays this wall's index for the rest of the
        // loop.
        recorded = true;
      }
      while (i < span.right && columns[i] == kEmpty) columns[i++] = spanCount - 1;
      continue;
    }
    while (i < span.right && columns[i] == id) ++i;
    // Showing past a nearer wall earns a slot, but the columns keep the nearer wall's index.
    if (!recorded && !HiddenBehind(spans[id], span)) {
      ++spanCount;
      recorded = true;
    }
  }
  if (recorded) SetVisible(polygon, true);
}

// Claims columns in columnsA while looking in columnsB for a lower wall to join. Returns whether
// it merged, which tells the caller to skip the test against columnsB.
bool ViewOcclusion::InsertUpperWallSpan(const ViewDrawList& list, ViewPolygon& polygon) {
  if (spanCount >= kSpans) {
    SetVisible(polygon, true);
    return false;
  }
  ViewSpan& scratch = spans[spanCount];
  GetPolygonSpan(scratch, list, polygon);
  const ViewSpan span = scratch;
  if (span.left >= span.right) return false;

  bool recorded = false;
  bool merged = false;
  int32_t id = 0;
  // The span this polygon committed of its own, if any.
  int32_t ownId = kEmpty;
  auto mergeWith = [&](int32_t lowerId) {
    MergeInto(spans[lowerId], span);
    merged = true;
    id = lowerId;
  };
  // Negative ids are turned away before they can index the table.
  auto matches = [&](int32_t lowerId) { return lowerId >= 0 && SitsOn(spans[lowerId], span); };

  int32_t i = span.left;
  while (i < span.right) {
    if (columnsA[i] == kEmpty) {
      if (!merged && matches(columnsB[i])) {
        mergeWith(columnsB[i]);
        recorded = true;
      } else if (!recorded) {
        recorded = true;
        // Commits the scratch slot; a merge at this point uses the lower wall's index instead and
        // leaves the slot free.
        id = ownId = spanCount++;
      }
      for (int32_t j = i; j < span.right && columnsA[j] == kEmpty; ++j) {
        if (!merged && j > i && columnsB[j] != columnsB[j - 1] && matches(columnsB[j]))
          mergeWith(columnsB[j]);
        columnsA[j] = id;
        i = j + 1;
      }
      continue;
    }
    const int32_t runId = columnsA[i];
    const int32_t runStart = i;
    while (i < span.right && columnsA[i] == runId) ++i;
    if (!recorded && !HiddenBehind(spans[runId], span)) {
      recorded = true;
      if (!merged && matches(columnsB[runStart])) {
        mergeWith(columnsB[runStart]);
      } else {
        id = ownId = spanCount++;
      }
    }
  }
  // Columns this polygon labelled with its own span before it merged now point to the merged span.
  if (merged && ownId != kEmpty && ownId != id) {
    // Happens when an early empty run found no match and a later run did: both then have to carry
    // the same index.
    for (int32_t j = span.left; j < span.right; ++j) {
      if (columnsA[j] == ownId) columnsA[j] = id;
    }
  }
  if (recorded) SetVisible(polygon, true);
  return merged;
}

void ViewOcclusion::TestOcclusion(ViewDrawList& list, int32_t columnLimit) {
  Reset(columnLimit);
  // The list must already be sorted back to front; going through it in reverse puts nearer walls
  // in place before what lies behind them.
  for (auto key = list.sortKeys.rbegin(); key != list.sortKeys.rend(); ++key) {
    ViewPolygon& polygon = list.polygons[key->polygon];
    const bool wall = IsWallFace(polygon.drawMode);
    switch (key->sortClass) {
      case 0:
      case 6:
        TestSpans(columnsA, list, polygon);
        // TestSpans rewrites the flag, so the second test runs only if the first left the polygon
        // visible; being hidden in either array is enough.
        if (polygon.flags & ViewPolygon::kVisible) TestSpans(columnsB, list, polygon);
        break;
      case 1:
      case 2:
        TestSpans(columnsB, list, polygon);
        break;
      case 3:
      case 4:
        if (wall) {
          InsertWallSpan(list, polygon);
        } else {
          TestSpans(columnsB, list, polygon);
        }
        break;
      case 5:
        if (wall) {
          const bool mergedIntoLower = InsertUpperWallSpan(list, polygon);
          // After a merge, the lower span already includes this wall, and testing it there would
          // measure the wall against itself.
          if (!mergedIntoLower && (polygon.flags & ViewPolygon::kVisible)) TestSpans(columnsB, list, polygon);
        } else {
          TestSpans(columnsA, list, polygon);
          if (polygon.flags & ViewPolygon::kVisible) TestSpans(columnsB, list, polygon);
        }
        break;
      default:
        break;
    }
  }
}
