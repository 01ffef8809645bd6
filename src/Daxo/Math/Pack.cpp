/*
 * Finds a power-of-two area for a set of rectangles by trial: Pack steps through candidate sizes
 * by growing exponent sum, and for each rebuilds a tree of free space by inserting the rectangles
 * from largest area to smallest. A candidate is dropped at the first rectangle that finds no free
 * leaf. Nodes hold sizes but no positions, so Collect works these out from the finished tree. The
 * output arguments are written only after a candidate has taken everything.
 */
#include "Daxo/Math/Pack.h"

#include <algorithm>

#include "Daxo/Memory/FatalError.h"

namespace Daxo {

namespace {

// Index 0 can stand for "no children" because the root sits there and is never a child.
struct Node {
  int32_t width;
  int32_t height;
  const PackRect* rect;  // the rectangle placed here, leaves only
  uint32_t firstChild;   // 0: a leaf; the second child follows the first
};

// The smallest e with 2^e >= value (0 for values up to 1).
int32_t CeilLog2(uint64_t value) {
  // A value of 65 gives 7; the limit of 63 keeps the shift within 64 bits.
  int32_t e = 0;
  while (e < 63 && (uint64_t{1} << e) < value) ++e;
  return e;
}

// Tries the tree depth first, first child before second; a free leaf larger than the rectangle is
// split and the rectangle goes into its first child.
bool Insert(std::vector<Node>& nodes, std::vector<uint32_t>& stack, const PackRect* rect) {
  stack.clear();
  stack.push_back(0);
  while (!stack.empty()) {
    uint32_t index = stack.back();
    stack.pop_back();
    if (nodes[index].firstChild != 0) {
      stack.push_back(nodes[index].firstChild + 1);
      stack.push_back(nodes[index].firstChild);
      continue;
    }
    // Copied, because the push_backs below can move the vector's storage.
    Node node = nodes[index];
    if (node.rect || node.width < rect->width || node.height < rect->height) continue;
    if (node.width == rect->width && node.height == rect->height) {
      nodes[index].rect = rect;
      return true;
    }
    uint32_t first = static_cast<uint32_t>(nodes.size());
    // Cuts along the side where the rectangle leaves proportionally more room. A 30x10 in a 64x32
    // leaf compares 640 with 960, so the leaf becomes 64x10 and 64x22; the next pass cuts the
    // 64x10 into 30x10 and 34x10, and the pass after that finds an exact fit.
    if (int64_t{rect->height} * node.width < int64_t{rect->width} * node.height) {
      nodes.push_back({node.width, rect->height, nullptr, 0});
      nodes.push_back({node.width, node.height - rect->height, nullptr, 0});
    } else {
      nodes.push_back({rect->width, node.height, nullptr, 0});
      nodes.push_back({node.width - rect->width, node.height, nullptr, 0});
    }
    nodes[index].firstChild = first;
    stack.clear();
    stack.push_back(first);
  }
  return false;
}

void Collect(const std::vector<Node>& nodes, PackPlacements& placements) {
  struct Visit {
    uint32_t index;
    int32_t x;
    int32_t y;
  };
  std::vector<Visit> stack{{0, 0, 0}};
  while (!stack.empty()) {
    Visit visit = stack.back();
    stack.pop_back();
    const Node& node = nodes[visit.index];
    if (node.firstChild == 0) {
      if (node.rect) placements[node.rect] = {visit.x, visit.y};
      continue;
    }
    const Node& first = nodes[node.firstChild];
    // An equal width means the leaf was cut by height and the second child lies below; a cut by
    // width always leaves the first child narrower.
    if (first.width == node.width)
      stack.push_back({node.firstChild + 1, visit.x, visit.y + first.height});
    else
      stack.push_back({node.firstChild + 1, visit.x + first.width, visit.y});
    stack.push_back({node.firstChild, visit.x, visit.y});
  }
}

}  // namespace

bool Pack(const std::vector<const PackRect*>& rects, int32_t& width, int32_t& height,
          PackPlacements& placements, int32_t maxExponent) {
  if (!placements.empty()) FATAL_ERROR("Daxo/Math/Pack", 24);

  std::vector<const PackRect*> sorted(rects);
  std::stable_sort(sorted.begin(), sorted.end(), [](const PackRect* a, const PackRect* b) {
    return int64_t{a->width} * a->height > int64_t{b->width} * b->height;
  });

  int32_t largestWidth = 0;
  int32_t largestHeight = 0;
  uint64_t areaSum = 0;
  for (const PackRect* rect : sorted) {
    if (rect->width <= 0 || rect->height <= 0) continue;
    largestWidth = std::max(largestWidth, rect->width);
    largestHeight = std::max(largestHeight, rect->height);
    areaSum += uint64_t(rect->width) * uint64_t(rect->height);
  }
  const int32_t W = CeilLog2(uint64_t(largestWidth));
  const int32_t H = CeilLog2(uint64_t(largestHeight));
  // No area smaller than the sum can hold everything, so the search starts at this exponent.
  const int32_t A = CeilLog2(areaSum);
  if (W > maxExponent || H > maxExponent) return false;

  std::vector<uint32_t> stack;
  std::vector<Node> nodes;
  nodes.reserve(2 * sorted.size() + 1);
  // Past u = 2 x maxExponent + 1 every candidate has a side above the limit.
  for (int32_t u = A; u <= 2 * maxExponent + 1; ++u) {
    const int32_t i = u - W;
    int32_t w = std::max(u / 2, W);
    int32_t h = std::max(u - u / 2, H);
    // When W takes more than half of u, the other side gives way so the area stays 2^u: with W =
    // 6, H = 1 and u = 8, h drops from 4 to 2, giving 64x4. The next line does the same for a tall
    // H.
    if (w == W && H <= i && i < h) h = i;
    if (h == H && W <= W - H + i && W - H + i < w) w = W - H + i;
    if (w > maxExponent || h > maxExponent) continue;

    nodes.clear();
    nodes.push_back({int32_t{1} << w, int32_t{1} << h, nullptr, 0});
    bool allFit = true;
    for (const PackRect* rect : sorted) {
      if (rect->width <= 0 || rect->height <= 0) continue;  // takes no room; placed at (0, 0)
      if (!Insert(nodes, stack, rect)) {
        allFit = false;
        break;
      }
    }
    if (!allFit) continue;

    width = int32_t{1} << w;
    height = int32_t{1} << h;
    for (const PackRect* rect : sorted)
      if (rect->width <= 0 || rect->height <= 0) placements[rect] = {0, 0};
    Collect(nodes, placements);
    return true;
  }
  return false;
}

}  // namespace Daxo
