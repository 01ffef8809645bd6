/*
 * Reads and writes an NPC's record and answers the game's questions about the NPC: prices,
 * attitude, shop stock, topics and greeting. Serialize fills the fields and the NPC's
 * conversations, which the other methods then use. Attitude is stored in willing, while the price
 * factor, the topics and the greeting are worked out anew on each call from the state of the game.
 */
#include "Objects/SNpcType.h"

#include "Core/Random.h"
#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SDungeonMap.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SPlayer.h"
#include "Objects/SItemList.h"
#include "Objects/SItemTypes.h"
#include "Objects/STypeTable.h"
#include "Script/SScriptGlobals.h"

void SNpcType::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  name.Serialize(archive, version);
  archive.SerializeCString(displayName);
  archive.SerializeCString(textA);
  archive.SerializeCString(portraitName);
  // The gates follow the record's layout, not the order of versions: the one for 81 stands before
  // the one for 69. A field the version lacks keeps its default when read, so cardPurse stays 10
  // below version 104.
  if (version >= kFirstInteriorVersion) archive.SerializeCString(interiorName);
  if (version >= kFirstTextBVersion) archive.SerializeCString(textB);
  if (version >= kFirstPriceGlobalVersion) archive.SerializeCString(priceGlobal);
  archive.SerializeUInt(valueA);
  if (version >= kFirstShopLevelVersion) archive.SerializeByte(shopLevel);
  archive.SerializeShort(shopCategories);
  for (uint8_t* value : {&race, &priceFactor, &trainedSkill, &trainingLimit, &enchantLevel, &services})
    archive.SerializeByte(*value);
  if (version >= kFirstCardPurseVersion) archive.SerializeShort(cardPurse);

  // Kept apart from the list's size, so that a list that is present but empty is written back as
  // present with a count of 0.
  uint8_t present = hasNamePairs ? 1 : 0;
  archive.SerializeByte(present);
  hasNamePairs = present != 0;
  if (hasNamePairs) {
    // A tag and two NULs at the least.
    const uint16_t count = STypeTable::SerializeCount(archive, static_cast<int>(namePairs.size()), 3);
    // Sized before the loop, so that one loop serves both directions. Each pair is stored with its
    // second string first.
    if (!archive.IsWriting()) namePairs.assign(count, {nullptr, nullptr});
    for (auto& [first, second] : namePairs) {
      archive.SerializeTag(kPairTag);
      archive.SerializeCString(second);
      archive.SerializeCString(first);
    }
  }

  present = conversations != nullptr ? 1 : 0;
  archive.SerializeByte(present);
  if (present != 0 && !archive.HasFailed()) {
    if (!archive.IsWriting()) {
      conversations = std::make_unique<SNpcConversations>(false);
      // The game must be set before Serialize runs, because references are resolved through its
      // world table.
      conversations->SetGame(game != nullptr ? game : archive.GetOwner());
      conversations->owner = this;
    }
    conversations->Serialize(archive, version);
  }
  if (version >= kFirstByteAVersion) archive.SerializeByte(byteA);
  if (version >= kFirstByteBVersion) archive.SerializeByte(byteB);
}

int32_t SNpcType::GetPriceFactor(SGame& game) const {
  if (priceGlobal == nullptr) return priceFactor;
  SScriptGlobal* global = game.scriptGlobals.Find(priceGlobal);
  if (global == nullptr) return priceFactor;
  const int32_t value = global->value.GetInt();
  // A global of 0 or less counts as unset, so a script can return to the NPC's own factor by
  // storing 0.
  return value > 0 ? value : priceFactor;
}

void SNpcType::ComputeAttitude(SGame& game) {
  const SPlayer& player = game.player;
  const int32_t personality = player.GetAttributeWithoutAlcohol(SPlayer::kAttributePersonality);
  willing = 1;
  // High fame or personality wins over crime, race and night, so this test comes before the
  // refusals.
  if (player.fame >= 50 || personality >= 40) return;
  willing = 0;
  if (player.fame < 0 || player.crime > 0) return;
  // Only race 1 is set apart: a player of race 2 and an NPC of race 3 pass, while race 1 facing
  // any other race is refused.
  if ((player.race == 1) != (race == 1)) return;
  const SExplorationHost* exploration = game.Exploration();
  if (race != 1 && exploration != nullptr && exploration->IsNight()) return;
  // Personality is below 40 here, so 10 to 39 makes the NPC willing and less does not.
  willing = personality >= 10 ? 1 : 0;
}

void SNpcType::RestockShop(SGame& game, SDungeonMap& map, SMapEntry& shopEntry) const {
  if (shopEntry.flags & kEntryStocked) return;
  shopEntry.flags |= kEntryStocked;
  SItemList* pile = shopEntry.pileId != 0 ? map.FindItemPileById(shopEntry.pileId) : nullptr;
  if (pile == nullptr)
    FATAL_ERROR_DETAIL("Objects/SNpcTypes", 252, "The shop of \"%s\" on map \"%s\" has no item pile",
                       name.name ? name.name : "", map.name.c_str());
  // The old stock goes even when the shop level is 0, which leaves such a shop empty.
  pile->DeleteEntries();
  const uint8_t level = shopLevel;
  if (level == 0) return;
  const SItemTypes& itemTypes = game.itemTypes;
  Random& random = *game.random;
  auto typeAt = [&](uint32_t index) -> const SItemType* {
    return index < uint32_t(itemTypes.types.Size()) ? itemTypes.types[int(index)] : nullptr;
  };
  auto add = [&](const SItemType* type) {
    if (type != nullptr) pile->AddItems(type, 1);
  };
  for (int itemClass = 1; itemClass < SItemTypes::kClasses; ++itemClass) {
    if ((itemTypes.classShopBits[itemClass] & shopCategories) == 0) continue;
    const std::vector<uint32_t>& table = itemTypes.RandomByLevelAndClass(level, itemClass);
    const std::vector<uint32_t>* next = &itemTypes.RandomByLevelAndClass(level + 1, itemClass);
    if (shopCategories & kCompleteStock) {
      for (uint32_t index : table) {
        const SItemType* type = typeAt(index);
        if (type == nullptr) continue;
        // A type listed once is always stocked. A repeat, also one from another table, is added
        // only when the draw exceeds 50; those of the next level need more than 60.
        if (pile->CountType(type) > 0 && random.Next(100) <= 50) continue;
        add(type);
      }
      if (level < 5 && next != nullptr) {
        for (uint32_t index : *next) {
          const SItemType* type = typeAt(index);
          if (type == nullptr) continue;
          if (pile->CountType(type) > 0 && random.Next(100) <= 60) continue;
          add(type);
        }
      }
      continue;
    }
    const int32_t w = itemTypes.classShopWeights[itemClass];
    // With w = 9 and Next(n) giving 0 to n - 1, as the indexing in draw needs, level 5 draws 10 to
    // 18 items and other levels 4 to 6.
    const int32_t n = level == 5 ? random.Next(w) + w + 1 : random.Next(w / 3) + w / 3 + 1;
    auto draw = [&](const std::vector<uint32_t>& from, int32_t count) {
      // The same type may be drawn repeatedly, and an index past the type table adds nothing, so
      // count is an upper limit.
      for (int32_t i = 0; i < count; ++i) {
        if (from.empty()) return;
        add(typeAt(from[size_t(random.Next(int32_t(from.size())))]));
      }
    };
    draw(table, n);
    if (level <= 4 && next != nullptr) {
      // Up to level 4 the larger share comes from the next level: w = 9 gives k = 6 and so 7 to 12
      // items.
      const int32_t k = 2 * w / 3;
      draw(*next, k + random.Next(k) + 1);
    }
  }
}

void SNpcType::CollectTopics(std::vector<Topic>& list, SGame& game) const {
  if (conversations == nullptr) return;
  for (SNpcConversation* topic : conversations->topics) {
    if (!topic->StartConditionPasses(this, game)) continue;
    for (int i = 0; i < topic->nodes.Size(); ++i) {
      if (!topic->nodes[i]->ConditionsPass(this, game)) continue;
      list.push_back(Topic{topic->title, topic, topic->nodes[i]});
      // A topic is listed once, at its first node that passes, the same one FindNextNode gives
      // without a current node.
      break;
    }
  }
}

std::optional<std::pair<SNpcConversation*, SNpcDialogNode*>> SNpcType::FindGreeting(SGame& game) const {
  if (conversations == nullptr) return std::nullopt;
  // A conversation that may start but has no node to show does not end the search. The list also
  // holds conversations that scripts start, so order and conditions decide which one greets.
  for (SNpcConversation* greeting : conversations->named) {
    if (!greeting->StartConditionPasses(this, game)) continue;
    for (int i = 0; i < greeting->nodes.Size(); ++i)
      if (greeting->nodes[i]->ConditionsPass(this, game)) return std::make_pair(greeting, greeting->nodes[i]);
  }
  return std::nullopt;
}
