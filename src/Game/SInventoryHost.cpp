#include "Game/SInventoryHost.h"

#include "Core/SArchive.h"

void SInventoryHost::SerializeBlock(SArchive& archive, SaveBlock& block) {
  archive.SerializeTag(kSaveTag);
  archive.SerializeInt(block.mode);
  archive.SerializeInt(block.previousMode);
  archive.SerializeInt(block.characterSubPage);
  archive.SerializeInt(block.equipmentHidden);
  archive.SerializeInt(block.itemFilter);
  archive.SerializeInt(block.effectFilter);
  archive.SerializeInt(block.questFilter);
  archive.SerializeInt(block.spellPage);
}

bool SInventoryHost::IsValidBlock(const SaveBlock& block) {
  auto within = [](int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; };
  // A sub-page above 4 becomes the main page on loading. Everything else holds only what the pages
  // write: a page or one of its dialogs (4 to 9, saved when the game ends with one open), nine item
  // filters, four quest filters, spell pages 1 to 8, the hidden flag as 0 or 1.
  return within(block.mode, 0, 9) && within(block.previousMode, 0, 3) && block.characterSubPage >= 0 &&
         block.characterSubPage != 3 && within(block.equipmentHidden, 0, 1) &&
         within(block.itemFilter, 0, 8) && within(block.effectFilter, 0, 2) &&
         within(block.questFilter, 0, 3) && within(block.spellPage, 1, 8);
}
