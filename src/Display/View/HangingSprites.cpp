#include "Display/View/HangingSprites.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

// Asked for every decoration of a frame: the names are compared in place, nothing is allocated.
constexpr std::string_view kHangingSpriteNames[] = {"bres_dripstone03", "bres_root01", "bres_root02",
                                                    "bres_rope", "bres_ropelong"};

}  // namespace

bool HangingSprites::Contains(const char* name) {
  if (name == nullptr) return false;
  const std::string_view wanted(name);
  return std::find(std::begin(kHangingSpriteNames), std::end(kHangingSpriteNames), wanted) !=
         std::end(kHangingSpriteNames);
}
