#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Controls/ControlsFixture.h"
#include "Core/Random.h"
#include "Dialogs/DialogFixture.h"
#include "Game/SGame.h"
#include "Objects/SItemClass.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "States/SStateGame.h"

namespace OrvaneTest {

// The dialog fixture with what the exploration dialogs reach: the view area of the exploration state,
// small pictures for their buttons, named sounds heard through the bank, a seeded random source and
// item types made by the test.
class ExplorationDialogFixture : public DialogFixture {
 protected:
  static constexpr uint32_t kSeed = 4242;

  void SetUp() override {
    DialogFixture::SetUp();
    for (const char* id : {"controls/inventory/itemdescup",     "controls/inventory/itemdescupp",
                           "controls/inventory/itemdescdown",   "controls/inventory/itemdescdownp",
                           "controls/general/lockpick",         "controls/general/lockpickp",
                           "controls/potioncats/healing",       "controls/potioncats/healingb",
                           "controls/potioncats/curing",        "controls/potioncats/curingb",
                           "controls/potioncats/protection",    "controls/potioncats/protectionb",
                           "controls/potioncats/boost",         "controls/potioncats/boostb",
                           "controls/potioncats/others",        "controls/potioncats/othersb",
                           "controls/game/potioncancel",        "controls/game/potioncancelp",
                           "controls/game/potiondrink",         "controls/game/potiondrinkp",
                           "controls/inventory/potionmoreup",   "controls/inventory/potionmoreupp",
                           "controls/inventory/potionmoredown", "controls/inventory/potionmoredownp",
                           "controls/general/checkbox-off",     "controls/spellcats/heal",
                           "controls/spellcats/healp",          "controls/spellcats/prot",
                           "controls/spellcats/protp",          "controls/spellcats/attack",
                           "controls/spellcats/attackp",        "controls/spellcats/mind",
                           "controls/spellcats/mindp",          "controls/spellcats/undead",
                           "controls/spellcats/undeadp",        "controls/spellcats/env",
                           "controls/spellcats/envp",           "controls/spellcats/item",
                           "controls/spellcats/itemp",          "controls/spellcats/scroll",
                           "controls/spellcats/scrollp",        "controls/game/spellbookcancel",
                           "controls/game/spellbookcancelp",    "controls/game/spellbookcast",
                           "controls/game/spellbookcastp",      "controls/inventory/spellmoreup2",
                           "controls/inventory/spellmoreup2p",  "controls/inventory/spellmoredown2",
                           "controls/inventory/spellmoredown2p"})
      WritePicture(id, 4, 4);
    WritePicture("controls/game/potionback", 760, 500);
    WritePicture("controls/game/spellback", 760, 500);
    // Code 19: the view is the screen less the side panel.
    game->stateGame->viewX = 0;
    game->stateGame->viewY = 0;
    game->stateGame->viewWidth = 1552;
    game->stateGame->viewHeight = 1080;
    game->random = std::make_unique<Random>();
    game->random->SeedWith(kSeed);
    twin.SeedWith(kSeed);
    ClearNamedSounds();
  }

  // The bank's named sounds, none heard yet.
  void ClearNamedSounds() {
    game->sounds.entries.DeleteNamedItems();
    for (const char* name :
         {"bsnd_lockout", "bsnd_lockpicktry", "bsnd_bookpage", "bsnd_bookopen", "bsnd_bookclose"}) {
      std::unique_ptr<SSound> sound = WaveEntry(300, 10);
      sound->name.SetName(name);
      game->sounds.entries.Add(std::move(sound));
    }
  }
  // The named sounds heard since the last clear, in bank order.
  std::string HeardNamed() {
    std::string heard;
    for (const SSound* sound : game->sounds.entries)
      if (sound->mixerSound != nullptr) heard += (heard.empty() ? "" : " ") + std::string(sound->name.name);
    ClearNamedSounds();
    return heard;
  }

  SItemType& Type(uint8_t itemClass, uint8_t subclass, const char* name, const char* display) {
    types.push_back(std::make_unique<SItemType>());
    SItemType& t = *types.back();
    t.game = game.get();
    t.itemClass = itemClass;
    t.subclass = subclass;
    t.name.SetName(name);
    t.displayName = display;
    return t;
  }
  // Puts the type into an item class of its own whose inventory picture and floor icon are two
  // pictures of the media store; answers the inventory picture, the one the item grid shows.
  SMediaObject* ClassPictures(SItemType& type) {
    if (game->mediaStore.images.empty()) game->mediaStore.Init(game.get());
    const std::string name = std::string(type.name.name) + "_class";
    auto itemClass = std::make_unique<SItemClass>();
    itemClass->name.SetName(names.emplace_back(name).c_str());
    itemClass->pictureName = names.emplace_back(name + "_inventory").c_str();
    itemClass->iconName = names.emplace_back(name + "_floor").c_str();
    AddToMediaStore(game->mediaStore, itemClass->iconName, new SMediaObject);
    SMediaObject* shown = AddToMediaStore(game->mediaStore, itemClass->pictureName, new SMediaObject);
    type.className = itemClass->name.name;
    game->itemTypes.classes.Add(std::move(itemClass));
    return shown;
  }
  SItemEntry& Give(const SItemType& type, uint16_t value) {
    auto entry = std::make_unique<SItemEntry>();
    entry->type = &type;
    entry->value = value;
    SItemEntry& kept = *entry;
    game->player.inventory.AddEntry(std::move(entry));
    return kept;
  }

  void WritePicture(const char* id, int32_t w, int32_t h) {
    const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(w, h), 32);
    fonts.dir.WriteFile(std::string(id) + ".bmp", std::string(bmp.begin(), bmp.end()));
  }

  // A rectangle as "x y w h" for a readable comparison.
  static std::string Box(int32_t x, int32_t y, int32_t w, int32_t h) {
    return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h);
  }
  static std::string Box(const SCtrl& c) { return Box(c.x, c.y, c.width, c.height); }
  static std::string Box(const SWindow& w) { return Box(w.x, w.y, w.width, w.height); }

  Random twin;
  std::vector<std::unique_ptr<SItemType>> types;
  std::list<std::string> names;  // the class and picture names, kept where they stay put
};

}  // namespace OrvaneTest
