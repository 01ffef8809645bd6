/*
 * Keeps the table that maps a creature's picture set name to its frame names and nominal size.
 * BuildTable fills it through two helpers, one deriving frame names from a pattern and one taking
 * them as written; Find and GetTable then read it until FreeTable empties it. All of them reach
 * the same container through Sets.
 */
#include "Game/CreatureSprites.h"

namespace {

// The container exists from static initialisation on; the sets are added on the first load.
CreatureSprites::Table& Sets() {
  static CreatureSprites::Table table;
  return table;
}

// Forces the first call of Sets during static initialisation; the table is still empty then. As
// the static is local to the function, an even earlier call would also find it constructed.
[[maybe_unused]] const auto& creatureSpritesBuiltAtStart = Sets();

enum class Pattern { kWalker, kStepper, kSingle };

// Frame names start with the stem, or with the set name when no stem is given: bres_villageman
// yields bres_villagem-backstep4 and so on.
void Add(const char* name, int32_t width, int32_t height, Pattern pattern, const char* stem = nullptr) {
  auto set = std::make_unique<CreatureSprites::Set>();
  set->width = width;
  set->height = height;
  const std::string s = stem != nullptr ? stem : name;
  auto steps = [&](const char* way) {
    for (int n = 4; n <= 8; ++n) set->frames.push_back(s + way + std::to_string(n));
  };
  // A walker has 18 frames: indexes 0-4 back steps, 5-9 side steps, 10-14 front steps, then the
  // back, side and front stand at 15, 16 and 17. The other patterns have five, so an index is only
  // meaningful together with its pattern.
  switch (pattern) {
    case Pattern::kWalker:
      steps("-backstep");
      steps("-sidestep");
      steps("-step");
      set->frames.push_back(s + "-backstand");
      set->frames.push_back(s + "-sidestand");
      set->frames.push_back(s + "-stand");
      break;
    case Pattern::kStepper:
      steps("-step");
      break;
    case Pattern::kSingle:
      // One picture stands for every frame.
      set->frames.assign(5, s + "-step1");
      break;
  }
  // Assigning to a name already present replaces its set and destroys the old one.
  Sets()[name] = std::move(set);
}

void AddFrames(const char* name, int32_t width, int32_t height, std::initializer_list<const char*> frames) {
  auto set = std::make_unique<CreatureSprites::Set>();
  set->width = width;
  set->height = height;
  for (const char* frame : frames) set->frames.emplace_back(frame);
  Sets()[name] = std::move(set);
}

}  // namespace

// A filled table is left alone, so repeated calls cost nothing and keep earlier set pointers
// valid. After FreeTable the next call builds it anew.
void CreatureSprites::BuildTable() {
  if (!Sets().empty()) return;
  Add("bres_villageman", 88, 196, Pattern::kWalker, "bres_villagem");
  Add("bres_villagewoman", 88, 196, Pattern::kWalker, "bres_villagew");
  Add("bres_man", 88, 196, Pattern::kWalker);
  Add("bres_lady", 88, 196, Pattern::kWalker);
  Add("bres_child", 58, 126, Pattern::kWalker);
  Add("bres_skeleton", 174, 200, Pattern::kStepper);
  Add("bres_archer", 102, 198, Pattern::kStepper);
  Add("bres_bat", 178, 104, Pattern::kStepper);
  Add("bres_mugger", 150, 198, Pattern::kStepper);
  Add("bres_skeletonwarrior", 190, 208, Pattern::kStepper);
  Add("bres_cyclops", 256, 312, Pattern::kStepper);
  Add("bres_orc", 158, 196, Pattern::kStepper);
  Add("bres_shaman", 140, 224, Pattern::kStepper);
  Add("bres_dwarf", 174, 212, Pattern::kStepper);
  Add("bres_ghoul", 160, 200, Pattern::kStepper);
  Add("bres_reaper", 194, 286, Pattern::kSingle);
  Add("bres_barbar", 178, 220, Pattern::kStepper);
  Add("bres_goblin", 186, 178, Pattern::kStepper);
  Add("bres_dragonspawn", 278, 274, Pattern::kStepper);
  Add("bres_mistress", 102, 196, Pattern::kStepper);
  Add("bres_witch", 120, 200, Pattern::kStepper);
  Add("bres_wingedeye", 304, 140, Pattern::kStepper);
  Add("base_soul", 122, 190, Pattern::kSingle);
  Add("base_mummy", 110, 200, Pattern::kStepper);
  AddFrames("bres_teleport01", 218, 74,
            {"bres_teleport01e", "bres_teleport01f", "bres_teleport01g", "bres_teleport01h"});
  AddFrames("bres_teleport02", 216, 216, {"bres_teleport02e", "bres_teleport02f", "bres_teleport02g"});
  Add("isle_mman", 88, 196, Pattern::kWalker);
  Add("isle_beast", 120, 220, Pattern::kStepper);
  Add("isle_firebird", 208, 160, Pattern::kStepper);
  Add("isle_garg", 140, 200, Pattern::kStepper);
  Add("isle_hellhound", 90, 114, Pattern::kStepper);
  Add("isle_zombie", 110, 200, Pattern::kStepper);
}

// Destroys the sets as well, so pointers obtained from Find must not be used afterwards.
void CreatureSprites::FreeTable() {
  Sets().clear();
}

// The pointer is borrowed from the table; it survives a rehash because each set is allocated
// separately.
const CreatureSprites::Set* CreatureSprites::Find(const std::string& name) {
  const auto found = Sets().find(name);
  return found != Sets().end() ? found->second.get() : nullptr;
}

const CreatureSprites::Table& CreatureSprites::GetTable() {
  return Sets();
}
