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
