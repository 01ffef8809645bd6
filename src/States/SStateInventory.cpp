#include "States/SStateInventory.h"

#include "Core/SArchive.h"

SStateInventory::SStateInventory() = default;

SStateInventory::~SStateInventory() = default;

void SStateInventory::SaveState(SArchive& archive) {
  SaveBlock block{mode,       previousMode, characterSubPage, equipmentHidden ? 1 : 0,
                  itemFilter, effectFilter, questFilter,      spellPage};
  SerializeBlock(archive, block);
}

void SStateInventory::LoadState(SArchive& archive) {
  SaveBlock block;
  SerializeBlock(archive, block);
  if (archive.HasFailed()) return;
  mode = block.mode;
  previousMode = block.previousMode;
  characterSubPage = block.characterSubPage > 4 ? 0 : block.characterSubPage;
  equipmentHidden = block.equipmentHidden != 0;
  itemFilter = block.itemFilter;
  effectFilter = block.effectFilter;
  questFilter = block.questFilter;
  spellPage = block.spellPage;
}
