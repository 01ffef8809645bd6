/*
 * Keeps a table from sprite image names to scale factors and answers lookups by exact name. Small
 * helpers expand a stem into its numbered, lettered or animation frame names, and BuildScaleTable
 * calls them group by group in rising order of factor. Factors owns the single table, which is
 * filled once during static initialisation and is read-only afterwards. Find tells a listed name
 * from an unlisted one, while Lookup hides the difference behind a default of 1.0.
 */
#include "Display/View/SpriteScaleFactors.h"

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// Looked up by the view for every sprite of a frame: a name is found without making a string.
struct NameHash {
  using is_transparent = void;
  // Lookup by view needs is_transparent here and on the equality, which std::equal_to<> provides.
  // Stored strings convert to views before hashing, so equal text gives equal hashes.
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using SpriteScaleFactorsTable = std::unordered_map<std::string, float, NameHash, std::equal_to<>>;

// Pads to at least two digits: 7 gives "07" and 12 gives "12".
std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof(text), "%02d", n);
  return text;
}

// stem01 .. stemNN
void Numbered(SpriteScaleFactorsTable& t, float factor, const char* stem, int first, int last) {
  // Both ends are included, so "bres_fern" with 1 and 3 adds bres_fern01 to bres_fern03. As in the
  // other helpers, assigning through operator[] means a repeated name would keep the last factor.
  for (int n = first; n <= last; ++n) t[stem + TwoDigits(n)] = factor;
}

void Names(SpriteScaleFactorsTable& t, float factor, std::initializer_list<const char*> names) {
  for (const char* name : names) t[name] = factor;
}

// stem + 'a' .. stem + lastLetter
void Lettered(SpriteScaleFactorsTable& t, float factor, const char* stem, char lastLetter) {
  // The stem becomes a std::string first, because adding a char to a const char* would move the
  // pointer instead of appending. The last letter is included: 'h' yields eight names.
  for (char c = 'a'; c <= lastLetter; ++c) t[std::string(stem) + c] = factor;
}

// Attacks, hurt and eight steps.
void CreatureFrames(SpriteScaleFactorsTable& t, float factor, const char* stem) {
  const std::string s = stem;
  t[s + "-attack1"] = factor;
  t[s + "-attack2"] = factor;
  t[s + "-hurt"] = factor;
  // Step numbers are not padded, so the name ends in "-step1" rather than "-step01". One stem
  // makes eleven entries.
  for (int n = 1; n <= 8; ++n) t[s + "-step" + std::to_string(n)] = factor;
}

// Standing three ways and eight steps each way.
void PersonFrames(SpriteScaleFactorsTable& t, float factor, const char* stem) {
  // One stem makes 27 entries: three stands plus three ways of eight unpadded steps.
  const std::string s = stem;
  t[s + "-stand"] = factor;
  t[s + "-sidestand"] = factor;
  t[s + "-backstand"] = factor;
  for (const char* way : {"-step", "-sidestep", "-backstep"}) {
    for (int n = 1; n <= 8; ++n) t[s + way + std::to_string(n)] = factor;
  }
}

SpriteScaleFactorsTable BuildScaleTable() {
  SpriteScaleFactorsTable t;
  // The groups below add up to 750 names, so the table need not rehash while it fills. Raise this
  // along with new entries.
  t.reserve(750);
  Numbered(t, 0.2f, "bres_burninghand", 1, 15);

  Numbered(t, 0.4f, "bres_drainmove", 1, 21);
  Numbered(t, 0.4f, "bres_skull", 1, 28);
  Names(t, 0.4f, {"bres_dripstone01", "bres_flower06", "bres_flower06b", "isle_icicle02"});

  Numbered(t, 0.5f, "bres_cursemove", 1, 27);
  Numbered(t, 0.5f, "bres_fireball", 1, 22);
  Numbered(t, 0.5f, "bres_fireball-move", 1, 20);
  Numbered(t, 0.5f, "bres_smitefoe", 1, 15);
  Names(t, 0.5f,
        {"bres_flower04", "bres_flower04b", "bres_flower07", "bres_flower07b", "bres_rock05", "isle_eckinish",
         "isle_eckinishb"});

  Names(t, 0.6f, {"base_fern04"});
  Numbered(t, 0.6f, "bres_cure", 1, 28);
  Numbered(t, 0.6f, "bres_curse", 1, 26);
  Numbered(t, 0.6f, "bres_damageliving", 1, 15);
  Numbered(t, 0.6f, "bres_drainhealth", 1, 15);
  Numbered(t, 0.6f, "bres_harmundead", 1, 14);
  Numbered(t, 0.6f, "bres_harmundeadmove", 1, 25);
  Numbered(t, 0.6f, "bres_massdrain", 1, 17);
  Numbered(t, 0.6f, "bres_lightning", 1, 17);
  Numbered(t, 0.6f, "bres_magicmissile", 1, 25);
  Numbered(t, 0.6f, "bres_poisoncloud", 1, 20);
  Numbered(t, 0.6f, "bres_poisontarget", 1, 18);
  Numbered(t, 0.6f, "bres_resist", 1, 24);
  Numbered(t, 0.6f, "bres_unholy", 1, 16);
  Names(t, 0.6f, {"bres_dripstone02", "bres_dripstone03", "isle_icicle01"});

  Lettered(t, 0.7f, "bres_bubble1", 'h');
  Names(t, 0.7f, {"bres_deadbody01", "bres_deadbody02"});
  Numbered(t, 0.7f, "bres_fern", 1, 3);
  // Numbered cannot add a trailing letter, hence the loop: five mushrooms, plain and with "b",
  // make ten names.
  for (int n = 1; n <= 5; ++n) {
    t["bres_mushroom" + TwoDigits(n)] = 0.7f;
    t["bres_mushroom" + TwoDigits(n) + "b"] = 0.7f;
  }
  Numbered(t, 0.7f, "bres_root", 1, 4);
  Names(
      t, 0.7f,
      {"bres_sphere01", "bres_stump06", "bres_switch02", "bres_switch02b", "bres_flower08", "bres_flower08b",
       "bres_rock01", "bres_rock02", "bres_rock04", "isle_gallows01", "isle_stump06snow", "isle_rock01snow"});

  Names(t, 0.8f, {"bres_bush02", "bres_coffin01"});
  CreatureFrames(t, 0.8f, "bres_goblin");
  Numbered(t, 0.8f, "bres_grass", 1, 6);
  CreatureFrames(t, 0.8f, "bres_reaper");
  CreatureFrames(t, 0.8f, "bres_wingedeye");
  Lettered(t, 0.8f, "bres_teleport01", 'h');
  Names(t, 0.8f,
        {"bres_tree07", "bres_tree16", "bres_tree17", "bres_tree18", "bres_flower01", "bres_flower02",
         "bres_flower03", "bres_flower05", "bres_rock03", "isle_flower10", "isle_grass04snow",
         "isle_grass06snow", "isle_wheat01", "isle_rock03snow"});

  CreatureFrames(t, 0.9f, "bres_barbar");
  CreatureFrames(t, 0.9f, "bres_shaman");
  Numbered(t, 0.9f, "bres_barrel", 1, 3);
  for (int n = 1; n <= 3; ++n) {
    // The underscore is a suffix like the letters, giving bres_candle01_ beside bres_candle01a;
    // there is no entry for the bare number.
    for (const char* suffix : {"_", "a", "b", "c"}) t["bres_candle" + TwoDigits(n) + suffix] = 0.9f;
  }
  Names(t, 0.9f, {"bres_skulls01"});
  Lettered(t, 0.9f, "bres_teleport02", 'g');
  Names(t, 0.9f, {"bres_tomb01", "bres_well02", "isle_shavings", "isle_tomb01snow", "isle_trace01snow"});

  for (const char* stem : {"bres_child", "bres_lady", "bres_man", "bres_villagem", "bres_villagew"}) {
    PersonFrames(t, 0.95f, stem);
  }
  // A factor of 1.0 changes nothing for Lookup, but Find reports these names as present and Count
  // includes them.
  CreatureFrames(t, 1.0f, "bres_skeleton");
  CreatureFrames(t, 1.1f, "bres_dragonspawn");
  Numbered(t, 1.2f, "bres_bleed", 1, 9);
  Numbered(t, 1.2f, "bres_poisonbleed", 1, 9);
  return t;
}

// The function-local static is built on first call, so a static initialiser in another source file
// that runs earlier still gets a complete table.
const SpriteScaleFactorsTable& Factors() {
  static const SpriteScaleFactorsTable table = BuildScaleTable();
  return table;
}

// Built with the other constant tables, before the program's entry.
[[maybe_unused]] const auto& spriteScaleFactorsBuiltAtStart = Factors();

}  // namespace

// Matching is exact and case-sensitive. A null or unlisted name returns false and leaves *factor
// untouched; on a match it is written without a null check, so the caller must pass a valid
// pointer.
bool SpriteScaleFactors::Find(const char* name, float* factor) {
  if (name == nullptr) return false;
  const auto found = Factors().find(std::string_view(name));
  if (found == Factors().end()) return false;
  *factor = found->second;
  return true;
}

// Null and unlisted names both give 1.0, so a caller that must tell them from a listed 1.0 needs
// Find.
float SpriteScaleFactors::Lookup(const char* name) {
  float factor = 1.0f;
  return Find(name, &factor) ? factor : 1.0f;
}

// Counts distinct names after expansion, not the calls that added them.
size_t SpriteScaleFactors::Count() {
  return Factors().size();
}
