#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Core/Random.h"
#include "Daxo/OS/Folders.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SGame.h"
#include "Objects/SItemTypes.h"
#include "support/TempDir.h"

namespace OrvaneTest {

// A game object with its type tables initialised, a seeded random generator and the user data
// folder in a temporary folder; no display, no states.
class TablesGame : public ::testing::Test {
 protected:
  void SetUp() override {
    Daxo::Folders::SetSavedGamesOverride(temp.path());
    // The game object's teardown releases pictures through the resource system.
    Daxo::ResourceSystem::Initialize();
    game = std::make_unique<SGame>();
    game->enchantments.Init(game.get());
    game->itemTypes.Init(game.get());
    game->spells.Init(game.get());
    game->diseaseTypes.Init(game.get());
    game->abilities.Init(game.get());
    game->alchemy.Init(game.get());
    game->monsterTypes.Init(game.get());
    game->player.AttachGame(game.get());
    game->worldList.SetGame(game.get());
    game->random = std::make_unique<Random>();
    game->random->SeedWith(20240611);
  }

  void TearDown() override {
    game.reset();
    Daxo::Folders::SetSavedGamesOverride("");
  }

  // An item type of the game's table.
  SItemType& AddItemType(const char* name, uint8_t itemClass = 0, uint8_t subclass = 0) {
    auto type = std::make_unique<SItemType>();
    type->name.SetName(name);
    type->itemClass = itemClass;
    type->subclass = subclass;
    type->game = game.get();
    SItemType& kept = *type;
    game->itemTypes.types.Add(std::move(type));
    return kept;
  }

  // A spell of the school and worth, whose one effect has that type.
  SSpell& AddSpell(const char* name, uint8_t school, uint16_t value, uint8_t effectType = 3) {
    auto spell = std::make_unique<SSpell>();
    spell->name.SetName(name);
    spell->displayName = name;
    spell->school = school;
    spell->value = value;
    auto effect = std::make_unique<SEnchantment>();
    effect->type = effectType;
    effect->mode = SEnchantment::kModeOnce;
    spell->effects.entries.Add(std::move(effect));
    SSpell& kept = *spell;
    game->spells.records.Add(std::move(spell));
    return kept;
  }

  TempDir temp;
  std::unique_ptr<SGame> game;
};

// An effect made in one line.
inline std::unique_ptr<SEnchantment> Effect(uint8_t type, int16_t strength, uint8_t mode = 3, uint8_t key = 0,
                                            const char* name = nullptr, uint8_t range = 0) {
  auto effect = std::make_unique<SEnchantment>();
  effect->type = type;
  effect->strength = strength;
  effect->mode = mode;
  effect->key = key;
  effect->name = name;
  effect->range = range;
  return effect;
}

}  // namespace OrvaneTest
