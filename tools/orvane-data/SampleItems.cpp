/*
 * Reads the item, disease, ability and alchemy texts of one sample package into the game's own
 * table objects and hands those tables to a world record writer. The constructor does all the
 * reading: each text that exists goes to its reader, which turns the named sections into records
 * and enters their names in the shared name book. Effect lines have one parser, used for item
 * types, diseases and abilities alike, while recipes parse their conditions themselves. Bad input
 * ends the reading with an error that points at the section or field. AddChunks comes afterwards
 * and passes on just the tables whose text was found.
 */
#include "SampleItems.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "NameBook.h"
#include "WorldText.h"
#include "common/ItemTypeChunks.h"

namespace fs = std::filesystem;

namespace OrvaneData {

namespace {

// The item readers name the section too: its kind and name.
[[noreturn]] void FailInSection(const WorldTextSection& section, const std::string& what) {
  // For a section of kind itemclass named Lamp the message starts with "[itemclass Lamp] ".
  // Callers go on as if the fault could not be there, so this must not return.
  section.Fail("[" + section.kind + " " + section.name + "] " + what);
}

// A number of a field's value (the whole value or one of its words); anything else is an error naming
// the field.
int Number(const WorldTextSection& section, const WorldTextField& field, const std::string& text, int low,
           int high) {
  // The callers pass the range of the member they fill as low and high, which is what makes their
  // narrowing casts to 8 or 16 bits keep the value.
  return int(section.FieldNumber(field, text, low, high));
}

// An optional whole number of the key; the default without one.
int Optional(const WorldTextSection& section, const char* key, int fallback, int low, int high) {
  // Find comes first, so GetNumber is asked only for a key that is present. The default is
  // returned as given, without a check against low and high.
  return section.Find(key) != nullptr ? section.GetNumber(key, low, high) : fallback;
}

}  // namespace

// Every text is optional, and a missing one leaves its table empty and its has flag unset. An
// error thrown by a reader leaves the constructor too, so no half-read object comes into being.
SampleItems::SampleItems(const fs::path& source, const std::string& worldId, NameBook& book) : book_(book) {
  const fs::path folder = source / "worlds" / worldId;
  if (fs::exists(folder / "items.txt")) ReadItems(folder / "items.txt");
  if (fs::exists(folder / "diseases.txt")) ReadDiseases(folder / "diseases.txt");
  if (fs::exists(folder / "abilities.txt")) ReadAbilities(folder / "abilities.txt");
  if (fs::exists(folder / "alchemy.txt")) ReadRecipes(folder / "alchemy.txt");
}

// The pointer leads into the string now held by texts_, not into the caller's text, which may be a
// temporary such as a substr result. It stays good only while texts_ lives and keeps its elements
// in place as it grows.
const char* SampleItems::Keep(const std::string& text) {
  texts_.push_back(text);
  return texts_.back().c_str();
}

// Null means that the key is absent. A key written with an empty value gives a pointer to an empty
// string instead, so the two cases stay apart in the record.
const char* SampleItems::KeepOrNull(const WorldTextSection& section, const char* key) {
  const std::string* value = section.Find(key);
  return value != nullptr ? Keep(*value) : nullptr;
}

// Goes through the fields in file order and takes those with the key effect, so a section may have
// several. The first two words are the type and strength, and the rest are key=value settings in
// any order. With "duration=10 range=3" after the strength, duration becomes 10 and range 3, and
// the other members keep their defaults.
void SampleItems::ReadEffects(const WorldTextSection& section, SEnchantmentList& list) {
  for (const WorldTextField& field : section.fields) {
    if (field.key != "effect") continue;
    const std::vector<std::string> words = SplitWords(field.value);
    if (words.size() < 2) section.FailField(field, "an effect is TYPE STRENGTH [key=value ...]");
    auto effect = std::make_unique<SEnchantment>();
    // The type lookup throws without knowing where the word stood. Catching it here lets the error
    // name the field as well.
    try {
      effect->type = uint8_t(OrvaneTools::SourceFields::EffectType(words[0]));
    } catch (const std::exception& e) {
      section.FailField(field, e.what());
    }
    effect->strength = int16_t(Number(section, field, words[1], -32768, 32767));
    // Set before the settings are read, so that a mode= word can replace it.
    effect->mode = SEnchantment::kModeWorn;
    for (size_t i = 2; i < words.size(); ++i) {
      // The split is at the first equals sign, so "name=a=b" gives the name "a=b". A setting
      // written twice keeps its last value.
      const size_t eq = words[i].find('=');
      if (eq == std::string::npos) section.FailField(field, "\"" + words[i] + "\" is not key=value");
      const std::string name = words[i].substr(0, eq), text = words[i].substr(eq + 1);
      if (name == "key")
        effect->key = uint8_t(Number(section, field, text, 0, 255));
      else if (name == "mode")
        effect->mode = uint8_t(Number(section, field, text, 1, 4));
      else if (name == "duration")
        effect->duration = int16_t(Number(section, field, text, -32768, 32767));
      else if (name == "perLevel")
        effect->strengthPerLevel = int16_t(Number(section, field, text, -32768, 32767));
      else if (name == "durationPerLevel")
        effect->durationPerLevel = int16_t(Number(section, field, text, -32768, 32767));
      else if (name == "range")
        effect->range = uint8_t(Number(section, field, text, 0, 255));
      else if (name == "name")
        effect->name = Keep(text);
      else
        section.FailField(field, "unknown effect field \"" + name + "\"");
    }
    // As the game's open reads it: a key that picks a row of a table names one.
    const std::string wrong = effect->WrongValue();
    // The check waits until all settings are in, because key= may stand anywhere after the
    // strength. Only an effect that passes it is added to the list.
    if (!wrong.empty()) section.FailField(field, "\"" + field.value + "\" has " + wrong);
    list.entries.Add(std::move(effect));
  }
  // The value belongs to the whole list, not to one effect, so it is read once after the loop.
  if (const WorldTextField* value = section.FindField("value"))
    list.value = Number(section, *value, value->value, -2147483647, 2147483647);
}

void SampleItems::ReadItems(const fs::path& file) {
  // Set because the file exists, not because it has records: an empty text still gives a chunk,
  // with empty tables.
  hasItems_ = true;
  const std::vector<WorldTextSection> sections = book_.ReadText(file);
  for (const WorldTextSection& section : sections) {
    if (section.kind == "itempicture") {
      auto picture = std::make_unique<SItemPicture>();
      picture->name.SetName(Keep(section.name));
      book_.Define(NameBook::Kind::kItemPicture, section.name);
      picture->noImage = uint8_t(Optional(section, "noImage", 0, 0, 1));
      // Without the key the picture simply gets no variants.
      if (const std::string* variants = section.Find("variants"))
        for (const std::string& variant : SplitWords(*variants)) picture->mediaVariants.Add(Keep(variant));
      items_.pictures.Add(std::move(picture));
    } else if (section.kind == "itemanimation") {
      auto animation = std::make_unique<SItemAnimation>();
      animation->name.SetName(Keep(section.name));
      animation->kind = uint8_t(section.GetNumber("kind", 0, 255));
      for (const std::string& frame : SplitWords(section.Get("frames")))
        animation->imageNames.Add(Keep(frame));
      // The limit here is only that of the byte. Whether the number fits the frames listed above
      // is left to FrameFault, which therefore has to run after the frames and numbers are stored.
      animation->restFrame = uint8_t(Optional(section, "rest", 0, 0, 255));
      animation->placeA = uint8_t(Optional(section, "placeA", 0, 0, 255));
      animation->placeB = uint8_t(Optional(section, "placeB", 0, 0, 255));
      // 255: the animation has one sequence only.
      animation->furtherBytes[0] = uint8_t(Optional(section, "second", 255, 0, 255));
      animation->furtherBytes[1] = uint8_t(Optional(section, "choice", 0, 0, 1));
      animation->variantName = KeepOrNull(section, "variant");
      animation->soundName = KeepOrNull(section, "sound");
      book_.Define(NameBook::Kind::kItemAnimation, section.name);
      // As the game's open reads it: play shows the rest frame and the second sequence's first.
      const std::string fault = animation->FrameFault();
      if (!fault.empty()) FailInSection(section, fault);
      items_.animations.Add(std::move(animation));
    } else if (section.kind == "itemclass") {
      auto itemClass = std::make_unique<SItemClass>();
      itemClass->name.SetName(Keep(section.name));
      // The picture and animation are stored by name and not looked up in this loop, so their
      // sections may come after the class that uses them.
      itemClass->pictureName = Keep(section.Get("picture"));
      itemClass->iconName = Keep(section.Get("icon"));
      // A class without one is held without a hand animation.
      itemClass->animationName = KeepOrNull(section, "animation");
      book_.Define(NameBook::Kind::kItemClass, section.name);
      items_.classes.Add(std::move(itemClass));
    } else if (section.kind == "itemtype") {
      // Items, shops, saves and scripts find a type by its name, and the game refuses a world without one.
      if (section.name.empty()) section.Fail("[itemtype NAME]: the name is empty");
      auto type = std::make_unique<SItemType>();
      type->name.SetName(Keep(section.name));
      book_.Define(NameBook::Kind::kItemType, section.name);
      // The game shows an item by this name and refuses a world without one.
      if (section.Get("name").empty()) section.FailField("name", "empty");
      type->displayName = Keep(section.Get("name"));
      type->className = Keep(section.Get("class"));
      // What the reader shows for books, letters and maps.
      type->text4 = KeepOrNull(section, "text");
      type->iconVariantName = KeepOrNull(section, "iconVariant");
      type->weaponSpriteName = KeepOrNull(section, "weaponSprite");
      // Class 0 is refused, and the upper limit keeps the number below kClassCount before
      // SubclassesOf is asked about it.
      type->itemClass = uint8_t(section.GetNumber("itemClass", 1, SItemType::kClassCount - 1));
      type->subclass = uint8_t(section.GetNumber("subclass", 0, 255));
      // As the game's open reads it: the kind within the class.
      const SItemTypes::SubclassRange subclasses = SItemTypes::SubclassesOf(type->itemClass);
      // The bounds are inclusive. Where a class has subclasses 0 to 4, a 4 passes and a 5 is
      // refused, though both fit the byte.
      if (type->subclass < subclasses.first || type->subclass > subclasses.last)
        FailInSection(section, "subclass " + std::to_string(type->subclass) + ": class " +
                                   std::to_string(type->itemClass) + " has subclasses " +
                                   std::to_string(subclasses.first) + " to " +
                                   std::to_string(subclasses.last));
      type->price = section.GetNumber("price", 0, 1000000000);
      type->weight = uint16_t(Optional(section, "weight", 0, 0, 65535));
      if (const WorldTextField* damage = section.FindField("damage")) {
        const size_t dash = damage->value.find('-');
        if (dash == std::string::npos) section.FailField(*damage, "MIN-MAX");
        type->damageMin = uint16_t(Number(section, *damage, damage->value.substr(0, dash), 0, 65535));
        // The minimum just read is the lower limit of the maximum. "5-12" gives 5 and 12, "5-5" is
        // a fixed damage, and "12-5" is refused because 5 lies below 12.
        type->damageMax =
            uint16_t(Number(section, *damage, damage->value.substr(dash + 1), type->damageMin, 65535));
      }
      type->armour = uint16_t(Optional(section, "armour", 0, 0, 65535));
      type->enchantCapacity = uint16_t(Optional(section, "capacity", 0, 0, 65535));
      type->maxCondition = uint16_t(Optional(section, "condition", 1000, 0, 65535));
      type->workmanship = uint8_t(Optional(section, "workmanship", 0, 0, 255));
      type->level = uint8_t(Optional(section, "level", 0, 0, SItemTypes::kLevels - 1));
      type->frequency = uint8_t(Optional(section, "frequency", 1, 0, 255));
      type->alignment = uint8_t(Optional(section, "alignment", 0, 0, 2));
      type->flags = uint8_t(Optional(section, "flags", 0, 0, 255));
      // The list is created only for a type with at least one effect field, and the value field is
      // read along with it.
      if (section.Find("effect") != nullptr) {
        type->effects = std::make_unique<SEnchantmentList>();
        ReadEffects(section, *type->effects);
      }
      items_.types.Add(std::move(type));
    } else {
      FailInSection(section, "expected itempicture, itemanimation, itemclass or itemtype");
    }
  }
}

void SampleItems::ReadDiseases(const fs::path& file) {
  hasDiseases_ = true;
  for (const WorldTextSection& section : book_.ReadText(file)) {
    if (section.kind != "disease") FailInSection(section, "expected [disease NAME]");
    auto disease = std::make_unique<SDiseaseType>();
    disease->name.SetName(Keep(section.name));
    book_.Define(NameBook::Kind::kDisease, section.name);
    disease->displayName = Keep(section.Get("name"));
    disease->costFactor = uint8_t(Optional(section, "costFactor", 1, 0, 255));
    // The effect list is part of the record here, so it is read even without an effect field, and
    // a value field alone still counts.
    ReadEffects(section, disease->effects);
    diseases_.records.Add(std::move(disease));
  }
}

void SampleItems::ReadAbilities(const fs::path& file) {
  hasAbilities_ = true;
  for (const WorldTextSection& section : book_.ReadText(file)) {
    if (section.kind != "ability") FailInSection(section, "expected [ability NAME]");
    auto ability = std::make_unique<SAbility>();
    ability->name.SetName(Keep(section.name));
    book_.Define(NameBook::Kind::kAbility, section.name);
    ability->displayName = Keep(section.Get("name"));
    ReadEffects(section, ability->effects);
    abilities_.records.Add(std::move(ability));
  }
}

void SampleItems::ReadRecipes(const fs::path& file) {
  hasRecipes_ = true;
  for (const WorldTextSection& section : book_.ReadText(file)) {
    if (section.kind != "recipe") FailInSection(section, "expected [recipe NAME]");
    auto recipe = std::make_unique<SAlchemyRecipe>();
    recipe->name.SetName(Keep(section.name));
    int condition = 0;
    for (const WorldTextField& field : section.fields) {
      if (field.key != "condition") continue;
      // The counter is compared before it is used as an index, so conditions fill from slot 0 in
      // file order and one too many is refused instead of being written past the array.
      if (condition == SAlchemyRecipe::kConditions) section.FailField(field, "a recipe has at most three");
      const std::vector<std::string> words = SplitWords(field.value);
      if (words.empty()) section.FailField(field, "TYPE [key=K] [name=N]");
      SAlchemyRecipe::Condition& slot = recipe->conditions[condition++];
      try {
        slot.type = uint8_t(OrvaneTools::SourceFields::EffectType(words[0]));
      } catch (const std::exception& e) {
        section.FailField(field, e.what());
      }
      for (size_t i = 1; i < words.size(); ++i) {
        // The prefixes are 4 and 5 characters long, the equals sign included, so "key=12" leaves
        // "12" for the number and "name=X" leaves "X".
        if (words[i].compare(0, 4, "key=") == 0)
          slot.key = uint8_t(Number(section, field, words[i].substr(4), 0, 255));
        else if (words[i].compare(0, 5, "name=") == 0)
          slot.name = Keep(words[i].substr(5));
        else
          section.FailField(field, "unknown condition field \"" + words[i] + "\"");
      }
      // Checked once per condition after all its words, since the type and key have to be judged
      // together.
      const std::string wrong = slot.WrongValue();
      if (!wrong.empty()) section.FailField(field, "\"" + field.value + "\" has " + wrong);
    }
    recipe->productName = Keep(section.Get("product"));
    recipe->strengthBase = uint16_t(Optional(section, "strengthBase", 0, 0, 65535));
    recipe->strengthPerSkill = uint16_t(Optional(section, "strengthPerSkill", 0, 0, 65535));
    recipe->durationBase = uint16_t(Optional(section, "durationBase", 0, 0, 65535));
    recipe->durationPerSkill = uint16_t(Optional(section, "durationPerSkill", 0, 0, 65535));
    alchemy_.records.Add(std::move(recipe));
  }
}

// The has flags decide, not the record counts, so a package without a text gets no chunk for it.
// The four item tables go out together under one chunk kind.
void SampleItems::AddChunks(OrvaneTools::WorldRecordWriter& writer) {
  using OrvaneTools::WorldRecordWriter;
  if (hasItems_) writer.SetChunk(WorldChunk::kItemTypes, OrvaneTools::ItemTypeChunks(items_));
  if (hasDiseases_) writer.SetChunk(WorldChunk::kDiseases, WorldRecordWriter::TableChunk(diseases_));
  if (hasAbilities_) writer.SetChunk(WorldChunk::kAbilities, WorldRecordWriter::TableChunk(abilities_));
  if (hasRecipes_) writer.SetChunk(WorldChunk::kAlchemy, WorldRecordWriter::TableChunk(alchemy_));
}

}  // namespace OrvaneData
