#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Core/SName.h"
#include "Objects/SNpcConversations.h"

class SArchive;
class SDungeonMap;
class SGame;
class SMapEntry;
class SMediaObject;

// A person the player can talk to: names, portrait, the services offered with their numbers, the
// race and the NPC's own conversations.
class SNpcType {
 public:
  static constexpr uint8_t kTag = '*';

  // ---- Topics and greeting.
  // One line of the NPC's topic list: the caption, the conversation and the node it opens at.
  struct Topic {
    const char* title = nullptr;
    SNpcConversation* conversation = nullptr;
    SNpcDialogNode* node = nullptr;
  };
  // Appends, in order, the topics whose start condition passes and that have a node to show.
  void CollectTopics(std::vector<Topic>& list, SGame& game) const;
  // The first named conversation whose start condition passes and that has a node to show.
  std::optional<std::pair<SNpcConversation*, SNpcDialogNode*>> FindGreeting(SGame& game) const;
  // ---- End of topics and greeting.

  static constexpr uint8_t kPairTag = ')';
  // Version gates of the world form.
  static constexpr int kFirstInteriorVersion = 49;
  static constexpr int kFirstTextBVersion = 56;
  static constexpr int kFirstPriceGlobalVersion = 81;
  static constexpr int kFirstShopLevelVersion = 69;
  static constexpr int kFirstCardPurseVersion = 104;
  static constexpr int kFirstByteAVersion = 57;
  static constexpr int kFirstByteBVersion = 67;
  // The highest shop level: the random item tables stop there.
  static constexpr uint8_t kMaxShopLevel = 6;
  static constexpr uint8_t kLastRace = 5;
  static constexpr uint16_t kCompleteStock = 0x80;
  static constexpr uint8_t kEntryStocked = 0x80;  // the shop entry's mark for the day
  // Services.
  static constexpr uint8_t kTrades = 1;
  static constexpr uint8_t kTrains = 2;
  static constexpr uint8_t kEnchants = 4;
  static constexpr uint8_t kRepairs = 8;
  static constexpr uint8_t kPlaysCards = 64;
  // The hours byte: 1 by day, 2 by night.
  static constexpr uint8_t kOpenByDay = 1;
  static constexpr uint8_t kOpenAtNight = 2;

  SNpcType() = default;
  SNpcType(const SNpcType&) = delete;
  SNpcType& operator=(const SNpcType&) = delete;

  // The world form in both directions. The own conversations are read as an NPC's collection,
  // whose references point at the game's world table.
  void Serialize(SArchive& archive, int version);
  // Price factor in tenths: the named script global when it holds a positive integer, else the own.
  int32_t GetPriceFactor(SGame& game) const;
  // Decides whether the NPC is willing to help the player, from fame, personality, crime, race and
  // the time of day.
  void ComputeAttitude(SGame& game);
  // Fills the shop's pile anew, once a day: the whole stock or random items of the shop's classes.
  void RestockShop(SGame& game, SDungeonMap& map, SMapEntry& shopEntry) const;

  SGame* game = nullptr;
  SName name;
  const char* displayName = nullptr;
  const char* textA = nullptr;
  const char* portraitName = nullptr;  // a face or monster look name; null: none
  const char* interiorName = nullptr;
  const char* textB = nullptr;
  const char* priceGlobal = nullptr;
  uint32_t valueA = 0;
  uint8_t shopLevel = 0;
  std::vector<std::pair<const char*, const char*>> namePairs;  // first, second
  bool hasNamePairs = false;
  std::unique_ptr<SNpcConversations> conversations;
  uint16_t shopCategories = 0;
  uint8_t race = 1;
  uint8_t priceFactor = 10;
  uint8_t trainedSkill = 16;
  uint8_t trainingLimit = 10;
  uint8_t enchantLevel = 10;
  uint16_t cardPurse = 10;
  uint8_t services = 0;
  uint8_t byteA = 1;
  uint8_t byteB = 1;
  uint8_t willing = 1;
  // A picture of the media store; only the exploration state's scratch type for a talking creature
  // has one ("bres_monster"). No world record holds it.
  SMediaObject* mediaRecord = nullptr;
};
