#include "States/SStateInventory.h"

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"

SStateInventory::SStateInventory() = default;

SStateInventory::~SStateInventory() = default;

int32_t SStateInventory::OnCommand(int32_t command) {
  if (mode == kModeNameEntry) return OnNameEntryCommand(command);
  if (command == kCommandName || command == kCommandNameLabel) OpenNameEntry();
  return 0;
}

void SStateInventory::OpenNameEntry() {
  previousMode = mode;
  mode = kModeNameEntry;
  textEdit.Attach(game);
  textEdit.Open(SDialogTextEdit::kNamePrompt);
  // The name may come from a save: the entry cuts it to its field.
  textEdit.SetText(Context().Player().name.c_str());
  modalChild = &textEdit;
  textEdit.parent = this;
  hoveredControl = nullptr;
}

int32_t SStateInventory::OnNameEntryCommand(int32_t command) {
  if (command != SDialogTextEdit::kCommandOk && command != SDialogTextEdit::kCommandCancel)
    FATAL_ERROR("States/SStateInventoryStatus", 507);
  if (command == SDialogTextEdit::kCommandOk) Context().Player().name = textEdit.GetText();
  mode = previousMode;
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
