#pragma once

#include <cstdint>
#include <vector>

#include "Display/View/ViewSpan.h"

class ViewDrawList;
struct ViewPolygon;

// Marks the polygons of the sorted draw list that nearer wall faces do not completely cover. Wall
// faces are recorded as spans in two per-column buffers (upper and lower storey), nearest first.
class ViewOcclusion {
 public:
  static constexpr int32_t kColumns = 16384;
  static constexpr int32_t kSpans = 500;
  static constexpr int32_t kEmpty = -1;
  // Stops every run scan at the column limit.
  static constexpr int32_t kSentinel = -2;

  struct Box {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
  };

  ViewOcclusion();

  // The whole pass; `columnLimit` is ceil(view rectangle x + width).
  void TestOcclusion(ViewDrawList& list, int32_t columnLimit);

  // Pieces of the pass, for a list whose buffers Reset has prepared.
  void Reset(int32_t columnLimit);
  void GetPolygonSpan(ViewSpan& span, const ViewDrawList& list, const ViewPolygon& polygon) const;
  void GetPolygonBounds(Box& box, const ViewDrawList& list, const ViewPolygon& polygon) const;
  void TestSpans(const std::vector<int32_t>& columns, const ViewDrawList& list, ViewPolygon& polygon) const;
  void InsertWallSpan(const ViewDrawList& list, ViewPolygon& polygon);
  bool InsertUpperWallSpan(const ViewDrawList& list, ViewPolygon& polygon);

  // Column limit L + 1 entries are used: the one past the limit holds the sentinel.
  std::vector<int32_t> columnsA;  // upper storey
  std::vector<int32_t> columnsB;  // lower storey
  std::vector<ViewSpan> spans;
  int32_t spanCount = 0;

 private:
  int32_t ClampColumn(int32_t column) const;
  int32_t limit_ = 0;
};
