#include "States/SStateInventory.h"

#include "Core/SArchive.h"

SStateInventory::SStateInventory() = default;

SStateInventory::~SStateInventory() = default;

int32_t SStateInventory::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  entryParams[0] = p1;
  entryParams[1] = p2;
  entryParams[2] = p3;
  entryParams[3] = p4;
  modalChild = nullptr;
  hoveredControl = nullptr;
  return 0;
}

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
