// The carried items: receiving and losing them, names in messages, food, equipment, weight and gold.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Random.h"
#include "Core/String.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "Steam/StatsAndAchievements.h"

namespace {

constexpr uint8_t kPlayerItemsClassGold = 10;
constexpr uint8_t kPlayerItemsClassFood = 14;
constexpr uint8_t kPlayerItemsClassGem = 15;
constexpr uint8_t kPlayerItemsFoodSubclass = 1;
constexpr uint8_t kPlayerItemsWaterSubclass = 2;
constexpr uint8_t kPlayerItemsBookSubclass = 1;
constexpr uint8_t kRingSubclass = 2;
// Marks food that only the undead race can consume; CanConsume tests it.
constexpr uint8_t kPlayerItemsFlagUndeadFood = 8;
constexpr char kPlayerItemsGoldGlyph = '\t';

bool IsFood(const SItemType& type) {
  return type.itemClass == kPlayerItemsClassFood && type.subclass == kPlayerItemsFoodSubclass;
}
bool IsWater(const SItemType& type) {
  return type.itemClass == kPlayerItemsClassFood && type.subclass == kPlayerItemsWaterSubclass;
}

// Books, potions, scrolls, wands and spell books are named by a kind word and the quoted name.
const char* KindWord(const SItemType& type, bool plural) {
  if (type.itemClass == SItemType::kClassBook && type.subclass == kPlayerItemsBookSubclass)
    return plural ? "books" : "the book";
  if (type.itemClass == SItemType::kClassPotion) return plural ? "potions" : "the potion";
  if (type.itemClass == SItemType::kClassMagicItem) {
    if (type.subclass == SItemType::kMagicScroll) return plural ? "scrolls" : "the scroll";
    if (type.subclass == SItemType::kMagicWand) return plural ? "wands" : "the wand";
    if (type.subclass == SItemType::kMagicSpellBook) return plural ? "spell books" : "the spell book";
  }
  // Null tells FormatItemName that the type has no kind word, so it picks another form.
  return nullptr;
}

// Falls back to the type's own name and then to an empty text, so the result can go straight into
// a %s.
const char* DisplayName(const SItemType& type) {
  return type.displayName != nullptr ? type.displayName : (type.name.name != nullptr ? type.name.name : "");
}

}  // namespace

// Adds n items of a type and returns the entry that holds them, the last one if there are several.
// Gold goes into the purse and has no entry, so a null result does not by itself mean that nothing
// was received.
SItemEntry* SPlayer::AddItems(const SItemType* type, int32_t n) {
  if (type == nullptr || n <= 0) return nullptr;
  // Only ammunition that has effects or cannot be enchanted is gathered into one stack here. Other
  // ammunition falls through to the loop at the end and gets an entry for each of the n bundles.
  if (type->IsAmmunition() && (type->effects != nullptr || type->enchantCapacity == 0)) {
    std::unique_ptr<SItemEntry> bundle = type->CreateItem(-1);
    uint32_t count = bundle->value;
    for (int32_t i = 1; i < n; ++i) count += type->CreateItem(-1)->value;
    // The count is kept in 16 bits, so the sum is capped at 65535 instead of wrapping round. Three
    // bundles of 20 make 60, and merging them into a stack of 40 leaves 100.
    bundle->value = static_cast<uint16_t>(std::min<uint32_t>(count, UINT16_MAX));
    if (SItemEntry* stack = inventory.FindStackable(bundle.get())) {
      stack->value =
          static_cast<uint16_t>(std::min<uint32_t>(uint32_t(stack->value) + bundle->value, UINT16_MAX));
      return stack;
    }
    // The plain pointer is taken before the move, because the unique_ptr is empty afterwards.
    SItemEntry* added = bundle.get();
    inventory.AddEntry(std::move(bundle));
    return added;
  }
  if (type->itemClass == kPlayerItemsClassGold) {
    // Each piece of a gold type is worth the type's price, so price 50 with n = 3 adds 150.
    RaiseGold(int64_t(type->price) * n);
    return nullptr;
  }
  SItemEntry* last = nullptr;
  for (int32_t i = 0; i < n; ++i) {
    std::unique_ptr<SItemEntry> entry = type->CreateItem(-1);
    last = entry.get();
    inventory.AddEntry(std::move(entry));
  }
  return last;
}

// Takes over the entry. If it is gold or merges into a stack, it is destroyed on return, so the
// caller must not keep a pointer to it.
void SPlayer::AddItemEntry(std::unique_ptr<SItemEntry> entry) {
  if (entry == nullptr || entry->type == nullptr) return;
  if (entry->type->itemClass == kPlayerItemsClassGold) {
    // The amount comes from the type's price; the entry's own value plays no part.
    AddItems(entry->type, 1);
    return;
  }
  if (entry->type->IsAmmunition()) {
    if (SItemEntry* stack = inventory.FindStackable(entry.get())) {
      stack->value =
          static_cast<uint16_t>(std::min<uint32_t>(uint32_t(stack->value) + entry->value, UINT16_MAX));
      return;
    }
  }
  inventory.AddEntry(std::move(entry));
}

// Returns null for an unknown type or a count below 1, and also for gold that was added, so
// callers cannot use the result as a test of success.
SItemEntry* SPlayer::FindItem(const char* typeName, int32_t n, bool showMessage) {
  const SItemType* type =
      game != nullptr && typeName != nullptr ? game->itemTypes.FindType(typeName) : nullptr;
  if (type == nullptr || n <= 0) return nullptr;
  SItemEntry* entry = AddItems(type, n);
  if (showMessage) {
    std::string itemName;
    FormatItemName(type, n, itemName);
    ShowFormatted(false, "You found %s.", itemName.c_str());
  }
  return entry;
}

SItemEntry* SPlayer::ReceiveItem(const char* typeName, int32_t n, bool showMessage) {
  const SItemType* type =
      game != nullptr && typeName != nullptr ? game->itemTypes.FindType(typeName) : nullptr;
  if (type == nullptr || n <= 0) return nullptr;
  SItemEntry* entry = AddItems(type, n);
  if (showMessage) {
    std::string itemName;
    FormatItemName(type, n, itemName);
    ShowFormatted(false, "You received %s.", itemName.c_str());
  }
  return entry;
}

void SPlayer::RemoveItem(const char* typeName, int32_t count) {
  const SItemType* type =
      game != nullptr && typeName != nullptr ? game->itemTypes.FindType(typeName) : nullptr;
  // All or nothing: if the player has fewer than count, nothing is removed and no message appears.
  if (type == nullptr || count <= 0 || CountItems(typeName) < count) return;
  DestroyItems(type, count);
  std::string itemName;
  FormatItemName(type, count, itemName);
  ShowFormatted(false, "You lost %s.", itemName.c_str());
}

// Removes up to n entries of the type, worn ones included. It counts entries and not their values,
// so a stack of 40 arrows goes as one.
void SPlayer::DestroyItems(const SItemType* type, int32_t n) {
  // Runs backwards because RemoveEntry shortens the list, which would make a forward loop skip
  // entries.
  for (int index = inventory.Count() - 1; index >= 0 && n > 0; --index) {
    SItemEntry* entry = inventory.entries[index];
    if (entry->type != type) continue;
    std::unique_ptr<SItemEntry> removed = RemoveEntry(entry);
    --n;
  }
}

SItemEntry* SPlayer::GetInventoryEntry(int index) const {
  // A bad index is treated as a program error rather than answered with null, so callers must stay
  // below Count().
  if (index < 0 || index >= inventory.Count()) FATAL_ERROR("Game/SPlayer", 144);
  return inventory.entries[index];
}

// Hands ownership to the caller; letting the result go out of scope destroys the item.
std::unique_ptr<SItemEntry> SPlayer::RemoveEntry(SItemEntry* entry) {
  if (entry == nullptr) return nullptr;
  if (HoldsEquipped(entry)) {
    // The slots hold plain pointers, so they must be cleared before the entry leaves the
    // inventory, or they would point at a destroyed item. The effects are recalculated only if the
    // item was worn.
    ClearEquipped(entry);
    ReapplyEquipmentEffects();
  }
  return inventory.DetachEntry(entry);
}

// An entry with value 0 is destroyed here, so the caller must not touch the pointer after the call
// unless it knows the value was above 0.
void SPlayer::DiscardIfEmpty(SItemEntry* entry) {
  if (entry != nullptr && entry->value == 0) std::unique_ptr<SItemEntry> removed = RemoveEntry(entry);
}

void SPlayer::FormatItemName(const SItemType* type, int32_t count, std::string& text) const {
  // Cleared first, so a null type leaves an empty text and not the caller's old one.
  text.clear();
  if (type == nullptr) return;
  const char* itemName = DisplayName(*type);
  const char* kind = KindWord(*type, count > 1);
  // Counts of 0 and below are worded like a single item.
  if (count <= 1) {
    if (type->itemClass == kPlayerItemsClassGold)
      String::Format(text, "%d%c", type->price, kPlayerItemsGoldGlyph);
    else if (kind != nullptr)
      String::Format(text, "%s \"%s\"", kind, itemName);
    else if (type->itemClass == kPlayerItemsClassGem)
      String::Format(text, "%s%s", String::GetArticle(itemName), itemName);
    else
      text = itemName;
    return;
  }
  // Item names have no plural form, so the number is set around them: 3 potions "Healing", 2 gems
  // of Ruby, or (5) Torch.
  if (kind != nullptr)
    String::Format(text, "%d %s \"%s\"", count, kind, itemName);
  else if (type->itemClass == kPlayerItemsClassGem)
    String::Format(text, "%d gems of %s", count, itemName);
  else
    String::Format(text, "(%d) %s", count, itemName);
}

// ---- Food

bool SPlayer::CanConsume(const SItemType& type) const {
  // The undead race can consume everything; the other races are barred from food that carries the
  // flag.
  return race == kUndeadRace || (type.flags & kPlayerItemsFlagUndeadFood) == 0;
}

void SPlayer::CreateFood() {
  if (game == nullptr) return;
  QueueBox("You conjure food and water.", nullptr);
  // Draw among the usable types only: a world without one gives nothing rather than drawing forever.
  std::vector<const SItemType*> foods;
  std::vector<const SItemType*> waters;
  for (const SItemType* type : game->itemTypes.types) {
    if (type->itemClass != kPlayerItemsClassFood || !CanConsume(*type)) continue;
    (type->subclass == kPlayerItemsFoodSubclass ? foods : waters).push_back(type);
  }
  // Gives one item from each list. Without a generator the first type of the list is taken.
  for (const auto* list : {&foods, &waters}) {
    if (list->empty()) continue;
    const int32_t pick = game->random != nullptr ? game->random->Next(int32_t(list->size())) : 0;
    AddItems((*list)[size_t(pick)], 1);
  }
}

bool SPlayer::HasFoodAndWater() const {
  bool food = false;
  bool water = false;
  for (const SItemEntry* entry : inventory.entries) {
    // Provisions the player's race cannot consume do not count, which matches the choice made in
    // ConsumeFoodAndWater.
    if (entry->type == nullptr || !CanConsume(*entry->type)) continue;
    food = food || IsFood(*entry->type);
    water = water || IsWater(*entry->type);
  }
  return food && water;
}

// Uses up one food entry and one water entry. A kind that is missing is passed over silently, so
// callers that need both must ask HasFoodAndWater first.
void SPlayer::ConsumeFoodAndWater() {
  for (bool (*test)(const SItemType&) : {&IsFood, &IsWater}) {
    for (int index = inventory.Count() - 1; index >= 0; --index) {
      SItemEntry* entry = inventory.entries[index];
      if (entry->type == nullptr || !test(*entry->type) || !CanConsume(*entry->type)) continue;
      std::unique_ptr<SItemEntry> eaten = RemoveEntry(entry);
      // Stops after one entry per kind; the removal has also changed the list that the index runs
      // over.
      break;
    }
  }
}

bool SPlayer::HasEnchantableItem() const {
  for (const SItemEntry* entry : inventory.entries) {
    const SItemType* type = entry->type;
    if (type == nullptr) continue;
    // This is a range test, so it depends on the order of the class constants: whatever lies
    // between weapon and accessory counts as workable.
    const bool workable =
        type->itemClass >= SItemType::kClassWeapon && type->itemClass <= SItemType::kClassAccessory;
    const bool blank =
        type->itemClass == SItemType::kClassMagicItem &&
        (type->subclass == SItemType::kMagicBlankScroll || type->subclass == SItemType::kMagicEmptyWand);
    if (workable || blank) {
      // The item must be free of effects both on the entry itself and on its type, and the type
      // must have room for an enchantment.
      if (entry->effects == nullptr && type->effects == nullptr && type->enchantCapacity != 0) return true;
    } else if (type->subclass == SItemType::kMagicWand && type->effects != nullptr) {
      const SEnchantment* first = type->effects->First();
      // A wand qualifies while its value is below the strength of its first enchantment: 3 of 10
      // does, 10 of 10 does not.
      if (first != nullptr && entry->value < first->strength) return true;
    }
  }
  return false;
}

// ---- Equipment

bool SPlayer::HoldsEquipped(const SItemEntry* entry) const {
  // Both weapon sets are searched, as an item in the inactive one is still held. Empty slots are
  // null, so a null entry would match them; RemoveEntry rules that out beforehand.
  for (int slot = 1; slot <= kEquipmentSlots; ++slot)
    if (equipment[slot] == entry || equipmentSetB[slot] == entry) return true;
  return false;
}

// Clears every slot in both sets that points to the entry, whereas Unequip stops at the first. It
// leaves the effects alone, so the caller must reapply them.
void SPlayer::ClearEquipped(const SItemEntry* entry) {
  for (int slot = 1; slot <= kEquipmentSlots; ++slot) {
    if (equipment[slot] == entry) equipment[slot] = nullptr;
    if (equipmentSetB[slot] == entry) equipmentSetB[slot] = nullptr;
  }
}

namespace {

// The slot an item of the type is worn in, in the main or the off hand; 0 for one that is not worn.
int EquipSlot(const SItemType& type, bool offHand) {
  switch (type.itemClass) {
    case SItemType::kClassWeapon:
      if (type.subclass == SItemType::kWeaponQuiver || type.subclass == SItemType::kWeaponBoltQuiver)
        return SPlayer::kQuiverSlot;
      return offHand ? SPlayer::kOffHandSlot : SPlayer::kMainHandSlot;
    case SItemType::kClassAccessory:
      // Rings go to slot 8, or 9 for the off hand; the other accessories share slot 3.
      return type.subclass == kRingSubclass ? (offHand ? 9 : 8) : 3;
    case SItemType::kClassHeavyArmour:
    case SItemType::kClassLightArmour: {
      // Indexed by the armour subclass, with index 0 unused: subclass 3 goes to slot 4, and a
      // subclass above 8 is not worn. Armour ignores the choice of hand, and subclass 1 goes to
      // the off hand.
      static constexpr int kArmourSlots[9] = {0, SPlayer::kOffHandSlot, 10, 4, 1, 13, 11, 2, 7};
      return type.subclass >= 1 && type.subclass <= 8 ? kArmourSlots[type.subclass] : 0;
    }
    default:
      return 0;
  }
}

}  // namespace

bool SPlayer::CanHold(const SItemType& type, int slot, bool setB) {
  // Both hands are tried, so a ring fits slot 8 as well as 9. Slot 0 is refused first, because
  // EquipSlot returns 0 for things that cannot be worn and the two would match.
  if (slot == 0 || (slot != EquipSlot(type, false) && slot != EquipSlot(type, true))) return false;
  // The second set holds only the hands.
  return !setB || slot == kMainHandSlot || slot == kOffHandSlot;
}

// Puts the entry into its slot without taking ownership. An item already there is merely replaced
// in the slot and stays in the inventory.
void SPlayer::Equip(SItemEntry* entry, bool offHand, bool setB) {
  if (entry == nullptr || entry->type == nullptr) return;
  const int slot = EquipSlot(*entry->type, offHand);
  if (slot == 0) return;
  // The second set covers the two hands alone, so with setB a helmet still goes into the main set.
  SItemEntry** slots = setB && (slot == kMainHandSlot || slot == kOffHandSlot) ? equipmentSetB : equipment;
  slots[slot] = entry;
  bool changed = false;
  StatsAndAchievements::OnOutfitRated(GetOutfitRating(changed));
  ReapplyEquipmentEffects();
}

// Takes the item off but leaves it in the inventory. Only the first matching slot is cleared, with
// the main set checked before the second at each slot number.
void SPlayer::Unequip(const SItemEntry* entry) {
  if (entry == nullptr) return;
  for (int slot = 1; slot <= kEquipmentSlots; ++slot) {
    if (equipment[slot] == entry) {
      equipment[slot] = nullptr;
      break;
    }
    if (equipmentSetB[slot] == entry) {
      equipmentSetB[slot] = nullptr;
      break;
    }
  }
  ReapplyEquipmentEffects();
}

void SPlayer::SwapWeaponSet() {
  activeWeaponSet = activeWeaponSet == 0 ? 1 : 0;
  // The other set brings different items into the hands, so the effects of the worn equipment have
  // to be worked out again.
  ReapplyEquipmentEffects();
}

// ---- Weight and gold

int32_t SPlayer::GetInventoryWeight() const {
  int64_t weight = 0;
  // Each entry weighs as much as its type, whatever its value, so a stack weighs no more than a
  // single piece.
  for (const SItemEntry* entry : inventory.entries)
    if (entry->type != nullptr) weight += entry->type->weight;
  return int32_t(std::min<int64_t>(weight, INT32_MAX));
}

int32_t SPlayer::GetCarryCapacity() const {
  const int64_t strength = std::max<int32_t>(1, GetAttributeValue(kAttributeStrength));
  const int64_t dexterity = std::max<int32_t>(1, GetAttributeValue(kAttributeDexterity));
  const int64_t endurance = std::max<int32_t>(1, GetAttributeValue(kAttributeEndurance));
  constexpr int kCategoryFeather = 10;
  int64_t feather = 0;
  for (const auto& effect : effects[kCategoryFeather]) feather += effect->value;
  // Strength counts 5, endurance 4 and dexterity 2: with 40, 50 and 30 the sum is 200 + 200 + 60 =
  // 460, a capacity of 46000. Negative feather effects cannot push the result below 0.
  const int64_t capacity = (strength * 5 + (dexterity + endurance * 2) * 2 + feather) * 100;
  return int32_t(std::clamp<int64_t>(capacity, 0, INT32_MAX));
}

void SPlayer::RaiseGold(int64_t amount) {
  // The sum is formed in 64 bits and then clamped, so a large gain stops at kMaxGold and a
  // negative amount stops at 0 instead of wrapping.
  gold = uint32_t(std::clamp<int64_t>(int64_t(gold) + amount, 0, kMaxGold));
  StatsAndAchievements::OnGoldChanged(int32_t(gold));
}

void SPlayer::AddGold(int64_t amount, bool showMessage, bool found) {
  RaiseGold(amount);
  // The message names the amount passed in, even when the limit in RaiseGold let less of it into
  // the purse.
  if (showMessage)
    ShowFormatted(false, "You %s %lld%c.", found ? "found" : "earned", static_cast<long long>(amount),
                  kPlayerItemsGoldGlyph);
}

void SPlayer::RemoveGold(uint32_t amount, bool showMessage) {
  // Compared before subtracting because gold is unsigned: 5 - 8 would wrap to a huge sum, so the
  // purse is emptied instead.
  gold = amount > gold ? 0 : gold - amount;
  if (showMessage) ShowFormatted(false, "You spent %u%c.", amount, kPlayerItemsGoldGlyph);
}

const char* SPlayer::GetOutfitTitle() const {
  bool changed = false;
  const int32_t rating = GetOutfitRating(changed);
  static constexpr struct {
    int32_t upTo;
    const char* title;
  } kTitles[] = {{10, "Ragged"},       {20, "Shabby"},  {40, "Plain"},   {60, "Decent"},
                 {80, "Well dressed"}, {90, "Elegant"}, {95, "Splendid"}};
  // The first row whose limit is not exceeded wins, so the rows must stay in ascending order: 20
  // is still Shabby, 21 is Plain, and anything above 95 falls through to the last title.
  for (const auto& row : kTitles)
    if (rating <= row.upTo) return row.title;
  return "Magnificent";
}
