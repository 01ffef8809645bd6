#include "Display/View/HangingSprites.h"

#include <string>
#include <unordered_set>

namespace {

const std::unordered_set<std::string>& HangingSpritesTable() {
  static const std::unordered_set<std::string> table = {"bres_dripstone03", "bres_root01", "bres_root02",
                                                        "bres_rope", "bres_ropelong"};
  return table;
}

// Built with the other constant tables, before the program's entry.
[[maybe_unused]] const auto& hangingSpritesBuiltAtStart = HangingSpritesTable();

}  // namespace

bool HangingSprites::Contains(const char* name) {
  return name != nullptr && HangingSpritesTable().count(name) != 0;
}
