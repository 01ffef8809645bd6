#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Dialogs/DialogFixture.h"
#include "Game/SPlayer.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"

namespace OrvaneTest {

// The inventory state attached to the dialog fixture's game, with small pictures under the
// backgrounds and the tab panel, and item types made to order.
class InventoryFixture : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    WriteInventoryBackdrops();
    // The spells tab lays out over its own backdrop.
    for (const char* suffix : {"16x9", "3x4", "4x3", "I9x16", "I16x9"}) {
      const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(4, 4), 32);
      fonts.dir.WriteFile(std::string("controls/inventory/background-spells") + suffix + ".bmp",
                          std::string(bmp.begin(), bmp.end()));
    }
    state->Attach(game.get());
  }
  void TearDown() override {
    owned.reset();  // its controls before the game they point to
    game->player.inventory.entries.DeleteAllAndFree();
    DialogFixture::TearDown();
  }
  int32_t& Page() { return game->stateGame->inventoryPage; }

  SItemType& Type(const char* name, uint8_t itemClass, uint8_t subclass, uint16_t maxCondition = 1000,
                  int32_t price = 0) {
    auto type = std::make_unique<SItemType>();
    type->displayName = name;
    type->itemClass = itemClass;
    type->subclass = subclass;
    type->maxCondition = maxCondition;
    type->price = price;
    types.push_back(std::move(type));
    return *types.back();
  }
  static SItemEntry* Put(SItemList& list, const SItemType& type, uint16_t value = 1000) {
    auto entry = std::make_unique<SItemEntry>();
    entry->type = &type;
    entry->value = value;
    SItemEntry* put = entry.get();
    list.AddEntry(std::move(entry));
    return put;
  }
  SItemEntry* Give(const SItemType& type, uint16_t value = 1000) {
    return Put(game->player.inventory, type, value);
  }

  std::vector<std::unique_ptr<SItemType>> types;
  std::unique_ptr<SStateInventory> owned = std::make_unique<SStateInventory>();
  SStateInventory* state = owned.get();
};

}  // namespace OrvaneTest
