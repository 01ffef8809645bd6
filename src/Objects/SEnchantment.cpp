/*
 * Creates, copies, compares, loads, saves and prices single effects. The name is a raw pointer
 * that either borrows text from a world's record or points into ownedName_, so code that replaces
 * one must keep the other in step. Both ways of loading end in WrongValue, but a bad world stops
 * the program while a bad save is only rejected. Pricing looks names up in the game's tables, so
 * those must be filled before GetCost is called.
 */
#include "Objects/SEnchantment.h"

#include <cstdlib>
#include <cstring>

#include "Core/SArchive.h"
#include "Core/Saturate.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SGame.h"

namespace {

// Indexed by the Context values, so both lists must keep the same order: kPotion is 6 and gives
// mode 4, kThrown is 15 and gives mode 1.
constexpr uint8_t kModeOfContext[SEnchantment::kContextCount] = {0, 3, 3, 3, 3, 4, 4, 4, 3,
                                                                 3, 2, 2, 2, 3, 3, 1, 3};

// Costs are worked out in 64 bits because 5 * v * v for a strength of 32767 is already past the
// 32-bit range.
struct Cost64 {
  int64_t points;
  int64_t gold;
};

// The extra-damage types weigh an absolute amount d or a percentage m with the range factor f.
Cost64 DamageCost(int type, int64_t strength, int64_t f) {
  // Both bounds count as amounts. For type 25 with f = 1, a strength of 10 costs 50 + 100 + 50 =
  // 200 points and 14 * 10 * 5 + 200 = 900 gold. A strength of 150 is 50 per cent and costs (3 +
  // 4) * 50 + 50 = 400 points and (25 + 5) * 50 + 200 = 1700 gold. The divisions come first and
  // truncate, so 50 / 15 counts as 3.
  const bool absolute = strength >= -100 && strength <= 100;
  const int64_t d = absolute ? std::llabs(strength) : SEnchantment::PercentMagnitude(int32_t(strength));
  switch (type) {
    case 23:
      if (absolute) return {(d * d / 4) * f + 6 * d + 50, (f * d + 3) * d * 4 + 200};
      return {(d / 17 * f + 3) * d + 50, (d / 2 * f + 4) * d + 200};
    case 24:
      if (absolute) return {(d * d / 3) * f + 8 * d + 50, (f * d + 3) * d * 5 + 200};
      return {(d / 18 * f + 3) * d + 50, (d / 3 * f + 4) * d + 200};
    default:  // 25
      if (absolute) return {(d * d / 2) * f + 10 * d + 50, (f * d + 4) * d * 5 + 200};
      return {(d / 15 * f + 4) * d + 50, (d / 2 * f + 5) * d + 200};
  }
}

SEnchantment::Cost Saturated(const Cost64& cost) {
  return {Core::Saturate32(cost.points), Core::Saturate32(cost.gold)};
}

}  // namespace

uint8_t SEnchantment::ModeForContext(int context) {
  return context >= 0 && context < kContextCount ? kModeOfContext[context] : 0;
}

int32_t SEnchantment::PercentMagnitude(int32_t value) {
  // Removes the offset of 100 on either side: 150 gives 50 and -130 gives 30.
  return value >= -100 ? std::abs(value - 100) : std::abs(value + 100);
}

void SEnchantment::InitForItemKind(int context) {
  SetOwnedName(nullptr);
  strength = strengthPerLevel = duration = durationPerLevel = 0;
  range = key = 0;
  // Type 1 starts with key 0, which WrongValue refuses, so a skill from 1 to 20 has to be set
  // before the effect can be saved and read back.
  type = context == kPotion ? 3 : 1;
  mode = ModeForContext(context);
}

void SEnchantment::SetOwnedName(const char* text) {
  // The copy is finished before the old buffer is released, so the text may be this effect's own
  // name.
  std::unique_ptr<char[]> copy;
  if (text != nullptr) {
    const size_t length = std::strlen(text) + 1;
    copy = std::make_unique<char[]>(length);
    std::memcpy(copy.get(), text, length);
  }
  ownedName_ = std::move(copy);
  name = ownedName_.get();
}

void SEnchantment::CopyFrom(const SEnchantment& other) {
  if (this == &other) return;
  SetOwnedName(other.name);
  strength = other.strength;
  strengthPerLevel = other.strengthPerLevel;
  duration = other.duration;
  durationPerLevel = other.durationPerLevel;
  range = other.range;
  key = other.key;
  mode = other.mode;
  type = other.type;
}

bool SEnchantment::Equals(const SEnchantment& other) const {
  if (type != other.type || mode != other.mode || key != other.key || range != other.range) return false;
  if (strength != other.strength || strengthPerLevel != other.strengthPerLevel ||
      duration != other.duration || durationPerLevel != other.durationPerLevel)
    return false;
  // With at least one null, the pointers match only when both are null; an empty name therefore
  // differs from a null one.
  if (name == nullptr || other.name == nullptr) return name == other.name;
  return std::strcmp(name, other.name) == 0;
}

void SEnchantment::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  // A local pointer goes through the archive, so writing leaves the name untouched. After reading,
  // the name borrows the record's text and any owned copy is dropped, so the record must outlive
  // the effect or the next SetOwnedName.
  const char* text = name;
  archive.SerializeCString(text);
  if (!archive.IsWriting()) {
    ownedName_.reset();
    name = text;
  }
  archive.SerializeShort(strength);
  archive.SerializeShort(strengthPerLevel);
  archive.SerializeShort(duration);
  archive.SerializeShort(durationPerLevel);
  archive.SerializeByte(key);
  archive.SerializeByte(mode);
  archive.SerializeByte(type);
  if (version >= kFirstRangeVersion) archive.SerializeByte(range);
  // Values from a failed read mean nothing, so they are not checked.
  if (archive.IsWriting() || archive.HasFailed()) return;
  const std::string wrong = WrongValue();
  if (!wrong.empty())
    FATAL_ERROR_DETAIL("Objects/SEnchantments", 96, "%s: the effect \"%s\" has %s",
                       archive.GetRecordName().c_str(), name != nullptr ? name : "", wrong.c_str());
}

// Reports only the first problem, in the order type, mode, key. Type 1 with key 21 gives "the
// skill 21 as its key; they go from 1 to 20".
std::string SEnchantment::WrongValue() const {
  // The type and the mode pick what the effect does; the key of some types picks a row of a table.
  if (type > kLastType)
    return "the type " + std::to_string(type) + "; types go from 0 to " + std::to_string(kLastType);
  if (mode > kLastMode)
    return "the mode " + std::to_string(mode) + "; modes go from 0 to " + std::to_string(kLastMode);
  // The lambda hides the member of the same name, hence this->key inside it.
  auto key = [&](const char* what, int first, int last) {
    return this->key < first || this->key > last
               ? std::string("the ") + what + " " + std::to_string(this->key) + " as its key; they go from " +
                     std::to_string(first) + " to " + std::to_string(last)
               : std::string();
  };
  switch (type) {
    case kTypeFortifySkill:
      return key("skill", 1, kLastSkill);
    case kTypeFortifyAttribute:
    case kTypeRaiseAttribute:
      return key("attribute", 1, kLastAttribute);
    case kTypeCreatureCategory:
      return key("creature category", 0, kLastCategory);
    default:
      return {};
  }
}

void SEnchantment::SerializeSaved(SArchive& archive) {
  const char* text = name;
  archive.SerializeCString(text);
  // Unlike the world form, the name is copied, so the effect does not depend on the archive's text
  // afterwards.
  if (!archive.IsWriting()) SetOwnedName(text);
  archive.SerializeShort(strength);
  archive.SerializeShort(strengthPerLevel);
  archive.SerializeShort(duration);
  archive.SerializeShort(durationPerLevel);
  archive.SerializeByte(key);
  archive.SerializeByte(mode);
  archive.SerializeByte(type);
  archive.SerializeByte(range);
  if (archive.IsWriting() || archive.HasFailed()) return;
  const std::string wrong = WrongValue();
  if (!wrong.empty()) archive.Reject("an effect has " + wrong);
}

// The type picks a base cost in whole-number arithmetic, then the context lowers the gold. A name
// that is not found returns zero cost at once.
SEnchantment::Cost SEnchantment::GetCost(const SGame& game, int context) const {
  const int64_t v = strength;
  const int64_t m = PercentMagnitude(strength);
  // Range 0 weighs 1 and any other range five times its value, so range 3 gives 15.
  const int64_t f = range == 0 ? 1 : 5 * int64_t(range);
  Cost64 cost{0, 0};
  switch (type) {
    case 1:
      cost = {15 * v, 100 * v};
      break;
    case 2:
      cost = {25 * v, 200 * v};
      break;
    case 3:
    case 6:
    case 9:
      // A strength of 20 costs 400 / 8 = 50 points and 100 gold; the potion reduction below then
      // leaves 66 gold.
      cost = {v * v / 8, v * v / 4};
      break;
    case 4:
    case 7:
    case 55:
      cost = {v * v / 3, 2 * v * v};
      break;
    case 5:
    case 8:
    case 10:
      cost = {10 * v, 75 * v};
      break;
    case 11:
      cost = {20 * v, 100 * v};
      break;
    case 12:
    case 13:
    case 14:
    case 19:
    case 21:
      cost = {50, 50};
      break;
    case 15:
      cost = {10 * m, 100 * m};
      break;
    case 16:
      cost = {15 * m, 100 * m};
      break;
    case 17: {
      const SDiseaseType* disease = game.diseaseTypes.Find(name);
      if (disease == nullptr) return {};
      // The cost factor counts in tenths and the sign is kept, so a negative percentage gives a
      // negative cost. A strength of 150 with factor 20 makes b = 50 * 20 / 10 = 100, which is
      // 1500 points and 20000 gold.
      const int64_t b = int64_t(strength < -100 ? strength + 100 : strength - 100) * disease->costFactor / 10;
      cost = {15 * b, 200 * b};
      break;
    }
    case 20:
      cost = {10 * v, 50 * v};
      break;
    case 22:
    case 33:
      cost = {15 * m, 200 * m};
      break;
    case 23:
      // The look only has to exist; it does not change the price.
      if (game.monsterTypes.FindAppearance(name) == nullptr) return {};
      cost = DamageCost(type, v, f);
      break;
    case 24:
    case 25:
      cost = DamageCost(type, v, f);
      break;
    case 26:
    case 27:
      cost = {100 * f, 1000 * f};
      break;
    case 28:
      cost = {400 * f, 4000 * f};
      break;
    case 29:
    case 30:
      cost = {200, 2000};
      break;
    case 31: {
      const SSpell* spell = game.spells.Find(name);
      if (spell == nullptr) return {};
      cost = {v * (spell->value / 5), v * (spell->value / 2)};
      // For a cast spell this field holds the casting level, and level 20 is worth the full price.
      // With a spell value of 100 and strength 10 the base is 200 points and 500 gold; level 10
      // halves that to 100 and 250, and the wand reduction leaves 166 gold.
      const int64_t level = strengthPerLevel;
      if (level != 0 && spell->ScalesWithLevel() && (context == kWand || context == kScroll)) {
        cost.points = level * cost.points / 20;
        cost.gold = level * cost.gold / 20;
      }
      if (context == kSpellBook) return Saturated({cost.points, cost.gold * 4});
      break;
    }
    case 32:
      if (game.diseaseTypes.Find(name) == nullptr) return {};
      cost = {100, 1000};
      break;
    case 34:
      // m / 8 and m / 4 truncate before they are multiplied: for m = 50 this is 50 * 6 + 50 = 350
      // points and 50 * 12 / 2 + 200 = 500 gold.
      cost = {m * (m / 8) + 50, m * (m / 4) / 2 + 200};
      break;
    case 35:
      cost = {m * (m / 6) + 100, m * (m / 3) / 2 + 200};
      break;
    case 36:
    case 38:
      cost = {25 * m, 200 * m};
      break;
    case 39:
      cost = {400, 1000};
      break;
    case 40:
      cost = {300, 800};
      break;
    case 41:
      cost = {200, 600};
      break;
    case 43:
    case 46:
    case 47:
    case 48:
      cost = {100, 500};
      break;
    case 44:
    case 45:
      cost = {100, 400};
      break;
    case 49:
      cost = {300, 2000};
      break;
    case 50:
    case 51:
      cost = {400, 3000};
      break;
    case 52:
      cost = {100, 200};
      break;
    case 53:
      cost = {1000, 1000};
      break;
    case 56:
      cost = {2 * v * v, 5 * v * v};
      break;
    case 57:
      cost = {m, m};
      break;
    case 58:
      // A negative strength costs as much as a positive one of the same size.
      cost = {15 * std::llabs(v), 100 * std::llabs(v)};
      break;
    default:  // 18, 37, 42, 54 and numbers outside the types
      return {};
  }
  // Only the gold depends on the kind of item here; the points stay as they are.
  if (context == kPotion || context == kWand || context == kScroll)
    cost.gold = 2 * cost.gold / 3;
  else if (context == kThrown)
    cost.gold /= 2;
  return Saturated(cost);
}
