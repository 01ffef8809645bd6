/*
 * Connects scripts to the running game: it holds the context of the event or conversation being
 * handled and routes script function calls to the code that performs them. Init stores the game
 * and Link fills the interpreter's function table, which has to happen before CallFunction can
 * look up an id. A caller then sets an object, monster, dialog or scene context, and
 * RunEntryScript runs the program of the context's entry. While it runs, CallFunction either
 * handles a call as a global function or resolves a target name to an object, monster or player.
 * Changes that alter a map cell are queued as refreshes, which the exploration state is asked to
 * flush after the script.
 */
#include "Game/SEngineManager.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

#include "Core/String.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SConversationHost.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SMonsterAppearance.h"
#include "Objects/SMonsterType.h"
#include "Objects/SNpcType.h"
#include "Script/SEngineRun.h"
#include "Script/SScriptGlobals.h"
#include "Script/SScripts.h"

namespace {

// name, id, argument count, argument text, target flags (1 global, 2 map object, 4 monster, 8 player)
const SScriptFunction kFunctionRows[] = {
    {"getglobal", 100, 1, "globalid", 1},
    {"setglobal", 101, 2, "globalid,value (int)", 1},
    {"isopened", 102, 0, "", 2},
    {"open", 103, 0, "", 2},
    {"close", 104, 0, "", 2},
    {"getlockedstate", 105, 0, "", 2},
    {"setlockedstate", 106, 1, "value (0..101)", 2},
    {"gettrappedstate", 107, 0, "", 2},
    {"settrappedstate", 108, 1, "value (0..101)", 2},
    {"isvisible", 109, 0, "", 6},
    {"setvisible", 110, 0, "", 6},
    {"sethidden", 111, 0, "", 6},
    {"ison", 112, 0, "", 2},
    {"seton", 113, 0, "", 2},
    {"setoff", 114, 0, "", 2},
    {"getstate", 115, 0, "", 6},
    {"setstate", 116, 1, "state[int]", 6},
    {"isdaylight", 117, 0, "", 1},
    {"isnight", 118, 0, "", 1},
    {"gettime", 119, 0, "", 1},
    {"getday", 120, 0, "", 1},
    {"gethour", 121, 0, "", 1},
    {"getminute", 122, 0, "", 1},
    {"getdaydiff", 123, 1, "time", 1},
    {"gethourdiff", 124, 1, "time", 1},
    {"getminutediff", 125, 1, "time", 1},
    {"isdead", 126, 0, "", 4},
    {"getdamage", 127, 0, "", 1},
    {"setdamage", 128, 1, "value (int)", 1},
    {"isspell", 129, 1, "spellid", 1},
    {"isweapon", 130, 1, "weaponid", 1},
    {"addquest", 131, 1, "questid", 8},
    {"solvequest", 132, 1, "questid", 8},
    {"failquest", 133, 1, "questid", 8},
    {"hasquest", 134, 1, "questid", 8},
    {"isquestsolved", 135, 1, "questid", 8},
    {"isquestfailed", 136, 1, "questid", 8},
    {"removequest", 137, 1, "questid", 8},
    {"finditem", 138, 2, "itemtypeid,amount", 12},
    {"receiveitem", 139, 2, "itemtypeid,amount", 14},
    {"removeitem", 140, 2, "itemtypeid,amount", 14},
    {"hasitem", 141, 2, "itemtypeid,amount", 14},
    {"itemvalue", 142, 1, "itemtypeid", 1},
    {"addxp", 143, 1, "value (cannot be negative)", 8},
    {"removexp", 144, 2, "value (cannot be negative),canberestored (1 | 0)", 8},
    {"restoresavedxp", 145, 0, "", 8},
    {"findgold", 146, 1, "value (int)", 8},
    {"receivegold", 147, 1, "value (int)", 8},
    {"removegold", 148, 1, "value (int)", 8},
    {"getgold", 149, 0, "", 8},
    {"stealgold", 150, 0, "", 4},
    {"movemode", 151, 2,
     "mapobjid,movemode (\"\" or \"teleport\" or \"fall\" or \"ladderdown\" or \"ladderup\" or \"stairdown\" "
     "or \"stairup\")",
     8},
    {"getskillvalue", 152, 1, "skillid", 8},
    {"addskillvalue", 153, 2, "skillid,value (can be negative)", 8},
    {"addspell", 154, 1, "spellid", 8},
    {"removespell", 155, 1, "spellid", 8},
    {"knowsspell", 156, 1, "spellid", 12},
    {"addability", 157, 1, "abilityid", 8},
    {"removeability", 158, 1, "abilityid", 8},
    {"hasability", 159, 1, "abilityid", 8},
    {"getattributevalue", 160, 1, "attributeid", 8},
    {"addattributevalue", 161, 2, "attributeid,value (can be negative)", 8},
    {"move", 162, 1, "mapobjid", 12},
    {"movequestion", 163, 2, "mapobjid,question", 8},
    {"tour", 164, 1, "direction (north | west | south | east)", 12},
    {"movepos", 165, 2, "x,y", 12},
    {"getposx", 166, 0, "", 12},
    {"getposy", 167, 0, "", 12},
    {"iscurrentmap", 168, 1, "mapid", 1},
    {"iscurrentworld", 169, 1, "worldid", 1},
    {"addobjecttolist", 170, 2, "id,title", 1},
    {"showobjectlist", 171, 0, "", 1},
    {"getobjectlistresult", 172, 0, "", 1},
    {"infectdisease", 173, 1, "diseaseid", 12},
    {"curedisease", 174, 1, "diseaseid", 12},
    {"isdiseased", 175, 1, "diseaseid (or \"\" for any)", 12},
    {"getrace", 176, 0, "", 8},
    {"gethp", 177, 0, "", 12},
    {"sethp", 178, 1, "value (0..max hp)", 12},
    {"addhp", 179, 1, "value (can be negative)", 12},
    {"setfullhp", 180, 0, "", 12},
    {"getmaxhp", 181, 0, "", 12},
    {"getsp", 182, 0, "", 8},
    {"setsp", 183, 1, "value (0..max)", 8},
    {"addsp", 184, 1, "value (can be negative)", 8},
    {"setfullsp", 185, 0, "", 8},
    {"getmaxsp", 186, 0, "", 8},
    {"message", 187, 1, "string", 1},
    {"random", 188, 1, "max (returns 0..max-1)", 1},
    {"talknpc", 189, 1, "npcid", 1},
    {"setmapfog", 190, 3, "mapid, viewdistance [0..100], fogcolor [f.e. \"FF0000\" as red]", 1},
    {"resetmapfog", 191, 1, "mapid", 1},
    {"isgood", 192, 0, "", 8},
    {"isevil", 193, 0, "", 8},
    {"isundead", 194, 0, "", 12},
    {"executespell", 195, 2, "spellid,skillvalue", 12},
    {"getfame", 196, 0, "", 8},
    {"addfame", 197, 1, "value (can be negative)", 8},
    {"getcrime", 198, 0, "", 8},
    {"clearcrime", 199, 0, "", 8},
    {"addcrime", 200, 1, "value (can be negative)", 8},
    {"getoutfit", 201, 0, "", 8},
    {"getweathercloud", 202, 0, "", 1},
    {"setweathercloud", 203, 2, "skyid[can be empty],value[0..100]", 1},
    {"getweatherrain", 204, 0, "", 1},
    {"setweatherrain", 205, 1, "value[0..100]", 1},
    {"removemonstertypes", 206, 1, "monstertypeid", 1},
    {"createmonsterobj", 207, 2, "monstertypeid,mapobjid", 1},
    {"createmonsterpos", 208, 3, "monstertypeid,x,y", 1},
    // Three arguments, as its text says and as the call reads them.
    {"createmonsterdir", 209, 3, "monstertypeid,dir (north | west | south | east), distance", 1},
    {"getlevel", 210, 0, "", 12},
    {"playsound", 211, 2, "soundid,volume[0..10]", 1},
    {"playmusic", 212, 1, "soundid", 1},
    {"getac", 213, 0, "", 12},
    {"isaggressive", 214, 0, "", 4},
    {"setaggressive", 215, 0, "", 4},
    {"setpeaceful", 216, 0, "", 4},
    {"attractmonsters", 217, 1, "distance", 1},
    {"calmmonsters", 218, 1, "distance", 1},
    {"playscene", 219, 1, "sceneid", 1},
    {"playcard", 220, 1, "opponentcardskill[1..100]", 1},
    {"evtstepon", 221, 0, "", 1},
    {"evtstepoff", 222, 0, "", 1},
    {"evtitemchange", 223, 0, "", 1},
    {"evthit", 224, 0, "", 1},
    {"evtspell", 225, 0, "", 1},
    {"evtuse", 226, 0, "", 1},
    {"evtdie", 227, 0, "", 1},
    {"movequestionmode", 228, 3,
     "mapobjid,question,movemode (\"\" or \"teleport\" or \"fall\" or \"ladderdown\" or \"ladderup\" or "
     "\"stairdown\" or \"stairup\")",
     8},
    {"default", 229, 0, "", 1},
    {"questionyesno", 230, 1, "question text", 1},
    {"questionokcancel", 231, 1, "question text", 1},
    {"answer", 232, 0, "", 1},
    {"goodbye", 233, 0, "", 1},
    {"movetojail", 234, 1, "", 8},
    {"moveback", 235, 0, "", 8},
    {"clearjail", 236, 0, "", 8},
    {"isinjail", 237, 0, "", 8},
    {"createobjectlist", 238, 1, "title", 1},
    {"isparalyzed", 239, 0, "", 12},
    {"ispoisoned", 240, 0, "", 12},
    {"iscursed", 241, 0, "", 12},
    {"hassavedxp", 242, 0, "", 8},
    {"evtequip", 243, 0, "", 1},
    {"passtime", 244, 3, "days,hours,minutes", 1},
    {"evtremove", 245, 0, "", 1},
    {"ismale", 246, 0, "", 8},
    {"evtarrive", 247, 0, "", 1},
    {"gonext", 248, 0, "", 1},
    {"passtimeto", 249, 1, "time", 1},
    {"gofirst", 250, 0, "", 1},
    {"gethighestskill", 251, 1, "skill list", 8},
    {"getglobalstr", 252, 1, "globalid", 1},
    {"setglobalstr", 253, 2, "globalid,value (string)", 1},
    {"movebyship", 254, 2, "targetid,text", 8},
    {"objectlistsize", 255, 0, "", 1},
};
// The assertion checks the number of rows, not their order. CallFunction finds a descriptor by
// position, id minus kFirstId, so "getglobal" with id 100 has to be row 0 and "isopened" with id
// 102 row 2. A row out of place would pass this check and give a call the wrong target flags.
static_assert(std::size(kFunctionRows) == SScriptFunction::kLastId - SScriptFunction::kFirstId + 1);

}  // namespace

SEngineManager::SEngineManager() = default;

// Defined here, where SMapObject and SMonsterType are complete types, because destroying the owned
// defaults needs their definitions.
SEngineManager::~SEngineManager() = default;

// The owner must already hold an interpreter, and Link comes last. The manager keeps plain
// pointers into the owner, so the game has to outlive it.
void SEngineManager::Init(SGame* owner) {
  game = owner;
  // The interpreter is made first; without it nothing could run a script.
  if (owner->engineRun == nullptr) FATAL_ERROR("Game/SEngineManager", 58);
  // This object answers script calls for map object entries that have no media object of their
  // own. It gets the game and the object table here because no loader fills them in.
  defaultObject = std::make_unique<SMapObject>();
  defaultObject->game = owner;
  defaultObject->table = &owner->mapObjects;
  Link(owner->engineRun.get());
}

// The interpreter must not be null. Link each interpreter once: the table is appended to, not
// replaced, so a second call would add the whole set of rows again.
void SEngineManager::Link(SEngineRun* run) {
  engineRun = run;
  engineRun->manager = this;
  BuildFunctionTable();
}

// Expects an empty table. Rows already present would shift the new ones, and the id-based index in
// CallFunction would then pick the wrong descriptor.
void SEngineManager::BuildFunctionTable() {
  for (const SScriptFunction& row : kFunctionRows) engineRun->functions.push_back(row);
}

// The span points at static storage, so it remains valid for the whole run of the program.
std::span<const SScriptFunction> SEngineManager::FunctionRows() {
  return kFunctionRows;
}

// A linear scan with an exact, case-sensitive comparison, unlike the reserved target names in
// ResolveTarget. The name must not be null, since it goes straight to strcmp.
const SScriptFunction* SEngineManager::FindFunctionRow(const char* name) {
  for (const SScriptFunction& row : kFunctionRows) {
    if (std::strcmp(row.name, name) == 0) return &row;
  }
  return nullptr;
}

// A state set directly on the manager takes precedence over the game's own. The result can be
// null, for instance when no game is attached, so callers test it.
SExplorationHost* SEngineManager::Exploration() const {
  if (exploration != nullptr) return exploration;
  return game != nullptr ? game->Exploration() : nullptr;
}

// Follows the same precedence as Exploration, and callers must likewise expect null.
SConversationHost* SEngineManager::Conversation() const {
  if (conversation != nullptr) return conversation;
  return game != nullptr ? game->Conversation() : nullptr;
}

// ---- The call context.

namespace {

// Any missing link on the way from entry to key gives null, so callers can pass a context's entry
// without checking it first.
SNpcType* NpcOfEntry(SGame* game, const SMapEntry* entry) {
  if (game == nullptr || entry == nullptr || entry->names == nullptr || entry->names->npcKey == nullptr)
    return nullptr;
  return game->npcTypes.Find(entry->names->npcKey);
}

// Objects of this kind can have an NPC in SetObjectContext and a portrait of their own in
// GetPartnerPortrait.
constexpr uint8_t kPersonKind = 12;
constexpr uint8_t kEngineManagerWallKind = 5;

}  // namespace

// Takes the position, side and layer as given, with no window offset added. The monster is cleared
// so that an earlier monster event can't leak into this one. Damage, spell and weapons are left
// alone; they belong to the event and are set separately.
void SEngineManager::SetObjectContext(int32_t event, SMapEntry* entry, SDungeonMap* map, SMapCell* cell,
                                      SMapObject* object, int32_t x, int32_t y, int32_t side, int32_t layer,
                                      int32_t kind) {
  eventCode = event;
  contextEntry = entry;
  contextMap = map;
  contextCell = cell;
  contextObject = object;
  contextMonster = nullptr;
  callContextX = x;
  callContextY = y;
  callContextSide = side;
  callContextLayer = layer;
  callContextKind = kind;
  // Objects of other kinds get no NPC even if their entry carries an NPC key.
  contextNpc = object != nullptr && object->kind == kPersonKind ? NpcOfEntry(game, entry) : nullptr;
  // An answer belongs to one question, so a new context starts with none and the script function
  // "answer" gives 0 until one is stored.
  currentAnswer = 0;
}

// Derives the position from the monster instead of taking it from the caller. Without a monster
// both coordinates are -1 and the cell is null.
void SEngineManager::SetMonsterContext(int32_t event, SMapEntry* entry, SDungeonMap* map, SMonster* monster,
                                       int32_t kind) {
  eventCode = event;
  contextEntry = entry;
  contextMap = map;
  contextMonster = monster;
  contextObject = nullptr;
  callContextKind = kind;
  callContextX = monster != nullptr ? monster->x : -1;
  callContextY = monster != nullptr ? monster->y : -1;
  // On a surface tile the monster's coordinates are relative to that tile, so the tile's window
  // offset is added. A monster at x 3 on a tile with offset 40 gets context x 43. This has to
  // precede the cell lookup below, which uses the shifted position.
  if (monster != nullptr && map != nullptr && map->IsSurfaceTile()) {
    callContextX += map->windowOffsetX;
    callContextY += map->windowOffsetY;
  }
  SExplorationHost* exploration = Exploration();
  contextCell = exploration != nullptr && monster != nullptr
                    ? exploration->GetCell(callContextX, callContextY)
                    : nullptr;
  // A monster stands on no wall side, hence -1, while refreshes queued for it use layer 1.
  callContextSide = -1;
  callContextLayer = 1;
  contextNpc = NpcOfEntry(game, entry);
  currentAnswer = 0;
}

// A conversation opened this way counts as a use event but has no place on a map. With the entry
// cleared, "(this)" resolves to nothing and neither RunEntryScript nor RunDefaultHandler does any
// work. A null NPC is accepted, as SetSceneContext shows.
void SEngineManager::SetDialogContext(SNpcType* npc) {
  eventCode = kEventUse;
  callContextKind = kContextConversation;
  contextNpc = npc;
  contextEntry = nullptr;
  contextMap = nullptr;
  contextCell = nullptr;
  contextObject = nullptr;
  contextMonster = nullptr;
  callContextX = callContextY = callContextSide = callContextLayer = -1;
  eventDamage = 0;
  currentAnswer = 0;
}

// Borrows the clearing done for dialogs and then overrides two fields. The order matters, because
// SetDialogContext writes both the event code and the context kind.
void SEngineManager::SetSceneContext() {
  SetDialogContext(nullptr);
  eventCode = 0;
  callContextKind = kContextScene;
}

// Turns a target name into an entry with its map and position. A target without an entry means
// failure, which CallFunction reports as kNotAnObject. "(this)" and "player" are compared without
// regard to case and before the world lookup, so an entry with one of those names can't be reached
// by name.
SEngineManager::Target SEngineManager::ResolveTarget(const char* name) {
  Target target;
  if (game == nullptr || name == nullptr) return target;
  if (String::StrCmpNoCase(name, "(this)") == 0) {
    if (contextEntry == nullptr) return target;
    target.entry = contextEntry;
    // The map comes from the current world, not from contextMap, while the position comes from the
    // context.
    target.map = game->currentWorld != nullptr ? game->currentWorld->currentMap : nullptr;
    target.x = callContextX;
    target.y = callContextY;
    target.side = callContextSide;
    target.layer = callContextLayer;
    return target;
  }
  if (String::StrCmpNoCase(name, "player") == 0) {
    // The player needs no map or position here; CallFunction passes such calls directly to the
    // player object.
    target.entry = &game->player;
    return target;
  }
  if (game->currentWorld == nullptr) return target;
  SDungeonMap* map = nullptr;
  // The search covers the world, so the map it reports may differ from the current one.
  SMapEntry* entry = game->currentWorld->FindEntry(name, &map);
  if (entry == nullptr) return target;
  target.entry = entry;
  target.map = map;
  SExplorationHost* exploration = Exploration();
  // An object is located with its side and layer, a monster by position alone. Without an
  // exploration state the entry is still returned, but the position keeps its defaults.
  if (entry->flags & SMapEntry::kFlagMapObject) {
    if (exploration != nullptr)
      exploration->LocateMapObject(map, entry, target.x, target.y, target.side, target.layer);
  } else if (entry->flags & SMapEntry::kFlagMonster) {
    if (exploration != nullptr) exploration->GetObjectWindowPosition(map, entry, target.x, target.y);
  } else {
    // World data names an entry that is neither an object nor a monster.
    FATAL_ERROR_DETAIL("Game/SEngineManager", 501, "entry \"%s\" of world \"%s\" is no object", name,
                       game->currentWorld->title.c_str());
  }
  return target;
}

// Returns 0 or an outcome for the interpreter, and sets the result when the function has a value.
// The function's flags decide whether a target is needed at all; after that the flags of the
// resolved entry, not those of the function, choose the receiver.
int SEngineManager::CallFunction(const char* target, int id, SScriptValue& first, SScriptValue& second,
                                 SScriptValue& third, std::optional<SScriptValue>& result) {
  // An id below the first one wraps to a huge index, and the check that follows tests both ends of
  // the range before the table is read.
  const size_t index = size_t(id - SScriptFunction::kFirstId);
  if (engineRun == nullptr || id < SScriptFunction::kFirstId || index >= engineRun->functions.size())
    FATAL_ERROR("Game/SEngineManager", 521);
  const SScriptFunction& function = engineRun->functions[index];
  // An installed handler takes over everything, global functions included, and receives the target
  // name unresolved.
  if (callHandler) return callHandler(function, target, first, second, third, result);
  // Global functions skip target resolution, so they work even when the script names a target that
  // doesn't exist.
  if (function.targetFlags & 1) return CallGlobalFunction(id, first, second, third, result);

  const Target resolved = ResolveTarget(target);
  if (resolved.entry == nullptr) return SEngineRun::kNotAnObject;
  SMapEntry* entry = resolved.entry;
  if (entry->flags & SMapEntry::kFlagMapObject) {
    SExplorationHost* exploration = Exploration();
    SMapObject* object =
        exploration != nullptr ? exploration->GetMapObjectMedia(resolved.map, entry) : nullptr;
    // An entry without a media object still gets an answer from the default object, so the script
    // can go on.
    if (object == nullptr) object = defaultObject.get();
    if (object == nullptr) return 0;
    bool changed = false;
    const int outcome = object->ScriptMethod(resolved.map, entry, resolved.x, resolved.y, id, first, second,
                                             third, result, changed);
    if (changed) {
      // The object reports through the changed flag whether its look was altered, so mere queries
      // cause no redraw.
      QueueCellRefresh(resolved.map, resolved.x, resolved.y, resolved.side, resolved.layer);
      // A wall shows on the sides of its neighbours too.
      if (object->kind == kEngineManagerWallKind && (id == 110 || id == 111)) {
        // 110 and 111 are "setvisible" and "sethidden". The object's own side was queued just
        // before, but QueueCellRefresh drops duplicates: for side 2, five requests leave four
        // entries.
        for (int32_t side = 0; side < 4; ++side)
          QueueCellRefresh(resolved.map, resolved.x, resolved.y, side, resolved.layer);
      }
    }
    return outcome;
  }
  if (entry->flags & SMapEntry::kFlagMonster) {
    // The entry may have no live monster. The call still goes through with a null monster and the
    // default type.
    SMonster* monster = resolved.map != nullptr ? resolved.map->FindMonsterOfEntry(*entry) : nullptr;
    const SMonsterType* type = monster != nullptr ? monster->type : nullptr;
    if (type == nullptr) {
      // Built on first need and kept for later calls. If the named appearance is not found, the
      // type stays without one.
      if (defaultMonsterType == nullptr) {
        defaultMonsterType = std::make_unique<SMonsterType>();
        defaultMonsterType->game = game;
        if (const SMonsterAppearance* look = game->monsterTypes.FindAppearance("bres_cyclops"))
          defaultMonsterType->SetAppearance(look);
      }
      type = defaultMonsterType.get();
    }
    // Monster methods are numbered from 0, with 109 as their base: "isvisible" (109) becomes 0 and
    // "isdead" (126) becomes 17. Ids outside 109 to 241 do nothing and give no value.
    if (id < 109 || id > 241) return 0;
    bool changed = false;
    const int outcome =
        type->ScriptMethod(entry, resolved.map, monster, first, second, result, changed, id - 109);
    if (changed) QueueCellRefresh(resolved.map, resolved.x, resolved.y, resolved.side, resolved.layer);
    return outcome;
  }
  // The player gets the id unshifted, unlike a monster type.
  if (entry->flags & SMapEntry::kFlagPlayer)
    return game->player.CallScriptFunction(id, first, second, third, result);
  return 0;
}

// Records a cell side for redrawing, once however often a script changes it. Map, position, side
// and layer all take part in the comparison, so two layers of one cell remain separate requests.
void SEngineManager::QueueCellRefresh(SDungeonMap* map, int32_t x, int32_t y, int32_t side, int32_t layer) {
  const CellRefresh refresh{map, x, y, side, layer};
  if (std::find(pendingRefreshes.begin(), pendingRefreshes.end(), refresh) == pendingRefreshes.end())
    pendingRefreshes.push_back(refresh);
}

// Keeps its own text and points eventSpellName into it, so the caller's string may go away
// afterwards. The pointer has to be taken again after each assignment, because assigning can move
// the text. A null name becomes an empty one.
void SEngineManager::SetEventSpell(const char* spellName, int32_t value) {
  eventSpellText = spellName != nullptr ? spellName : "";
  eventSpellName = eventSpellText.c_str();
  eventCasterSkill = value;
}

// Stores both weapons together with their type names, which IsEventWeapon compares. Slots without
// a weapon, a type or a type name get an empty name, so nothing from an earlier hit stays behind.
void SEngineManager::SetEventWeapons(SItemEntry* first, SItemEntry* second) {
  SItemEntry* const weapons[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    eventWeapons[i] = weapons[i];
    const SItemType* type = weapons[i] != nullptr ? weapons[i]->type : nullptr;
    eventWeaponNames[i] = type != nullptr && type->name.name != nullptr ? type->name.name : "";
  }
}

// The stored names outlive their hit, so the event code is tested first. Outside a hit event no
// weapon matches; during one, either slot is enough.
bool SEngineManager::IsEventWeapon(const char* name) const {
  if (eventCode != kEventHit || name == nullptr) return false;
  return eventWeaponNames[0] == name || eventWeaponNames[1] == name;
}

// The caller must have set a context first. Refreshes are flushed once after the program ends, so
// several changes to the same cell during the run need a single redraw.
void SEngineManager::RunEntryScript() {
  if (game == nullptr || contextEntry == nullptr || contextEntry->names == nullptr) return;
  const char* program = contextEntry->names->scriptProgram;
  // An empty program is treated like a missing one: neither the interpreter nor the flush is
  // called.
  if (program == nullptr || program[0] == 0) return;
  game->scripts.Run(program);
  if (SExplorationHost* exploration = Exploration()) exploration->FlushCellRefreshes();
}

// Gives the event to the built-in rules of the object or monster, as when a script calls
// "default". The entry's flag and the matching context pointer must both be present; otherwise
// nothing happens. A reported change is queued at the context's position.
void SEngineManager::RunDefaultHandler() {
  if (contextEntry == nullptr) return;
  bool changed = false;
  if ((contextEntry->flags & SMapEntry::kFlagMapObject) && contextObject != nullptr)
    contextObject->OnEvent(eventCode, contextMap, contextEntry, contextCell, callContextX, callContextY,
                           changed);
  else if ((contextEntry->flags & SMapEntry::kFlagMonster) && contextMonster != nullptr &&
           contextMonster->type != nullptr && contextMap != nullptr)
    // The monster's entry is also where a killed monster leaves its loot.
    contextMonster->type->OnEvent(eventCode, *contextMap, *contextMonster, contextEntry, callContextX,
                                  callContextY, contextEntry, changed);
  if (changed) QueueCellRefresh(contextMap, callContextX, callContextY, callContextSide, callContextLayer);
}

// ---- What conversation conditions ask of named entries.

namespace {

struct NamedEntry {
  SMapEntry* entry = nullptr;
  SMonster* monster = nullptr;
  SDungeonMap* map = nullptr;
};

// The one lookup behind the named-entry queries below. Without a game, a world or a name it
// returns all nulls, which those queries read as false or 0.
NamedEntry FindNamed(const SGame* game, const char* name) {
  NamedEntry found;
  if (game == nullptr || game->currentWorld == nullptr || name == nullptr) return found;
  found.entry = game->currentWorld->FindEntryAndMonster(name, &found.monster, &found.map);
  // Callers test the monster alone, so it must not be left set when no entry was found.
  if (found.entry == nullptr) found.monster = nullptr;
  return found;
}

}  // namespace

bool SEngineManager::IsNamedMonsterAggressive(const char* name) const {
  const NamedEntry found = FindNamed(game, name);
  return found.monster != nullptr && found.monster->IsAggressiveByFlags();
}

// Reads the flag on the entry itself, so it can answer even when the lookup gives no monster. An
// unknown name counts as not dead.
bool SEngineManager::IsNamedEntryDead(const char* name) const {
  const NamedEntry found = FindNamed(game, name);
  return found.entry != nullptr && (found.entry->flags & SMapEntry::kFlagDead);
}

// Poison is asked of the map by monster id, which is why both a monster and its map are needed.
int32_t SEngineManager::GetNamedMonsterPoison(const char* name) const {
  const NamedEntry found = FindNamed(game, name);
  return found.monster != nullptr && found.map != nullptr ? found.map->GetMonsterPoison(found.monster->id)
                                                          : 0;
}

bool SEngineManager::NamedMonsterHasDisease(const char* name) const {
  const NamedEntry found = FindNamed(game, name);
  return found.monster != nullptr && found.map != nullptr &&
         found.map->MonsterHasDisease(found.monster->id, nullptr);
}

// The map adds up the monster's effects of this type, and any sum other than zero counts, so a
// negative total would also give true.
bool SEngineManager::IsNamedMonsterParalysed(const char* name) const {
  const NamedEntry found = FindNamed(game, name);
  return found.monster != nullptr && found.map != nullptr &&
         found.map->SumMonsterEffect(found.monster->id, 28) != 0;
}

// Works like the paralysis query, with another effect type.
bool SEngineManager::IsNamedMonsterCursed(const char* name) const {
  const NamedEntry found = FindNamed(game, name);
  return found.monster != nullptr && found.map != nullptr &&
         found.map->SumMonsterEffect(found.monster->id, 27) != 0;
}

// Tests the monster of the current context and compares its appearance name exactly, case
// included. Conversations with map objects give false, since their context has no monster.
bool SEngineManager::IsPartnerSpriteSet(const char* appearanceName) const {
  if (contextMonster == nullptr || contextMonster->type == nullptr || appearanceName == nullptr) return false;
  const char* look = contextMonster->type->GetAppearanceName();
  return look != nullptr && std::strcmp(look, appearanceName) == 0;
}

// A strength of -5 is stored as 0 and 1500 as 999. Without an exploration state the value is
// dropped, not kept for later.
void SEngineManager::SetRain(int32_t strength) {
  SExplorationHost* exploration = Exploration();
  if (exploration == nullptr) return;
  exploration->rainStrength = strength < 0 ? 0 : (strength > 999 ? 999 : strength);
}

// The object is tested before the monster. A person shows the second of its images, and null comes
// back if it has fewer than two, so callers must handle null. Other objects, and a context with no
// partner, get the unknown head.
const char* SEngineManager::GetPartnerPortrait() const {
  if (contextObject != nullptr) {
    if (contextObject->kind != kPersonKind) return "bres_headunknown";
    return contextObject->imageNames.size() >= 2 ? contextObject->imageNames[1] : nullptr;
  }
  if (contextMonster == nullptr) return "bres_headunknown";
  const SMonsterType* type = contextMonster->type;
  // Needed for the fatal messages below, to tell which world's data is at fault.
  const char* world =
      game != nullptr && game->currentWorld != nullptr ? game->currentWorld->title.c_str() : "";
  // A missing partner is normal, but a monster without a type or look is broken data and stops the
  // game.
  if (type == nullptr || type->appearance == nullptr)
    FATAL_ERROR_DETAIL("Game/SEngineManager", 361, "monster type without a look in world \"%s\"", world);
  const SMonsterAppearance* look = type->appearance;
  const char* portrait = look->GetPortraitName();
  // World data may give a look fewer pictures than the portrait needs.
  if (portrait == nullptr)
    FATAL_ERROR_DETAIL("Game/SEngineManager", 362, "look \"%s\" of world \"%s\" has no portrait picture",
                       look->GetName() != nullptr ? look->GetName() : "", world);
  return portrait;
}

void SEngineManager::ShowMessage(const char* text, bool highlight) {
  if (game == nullptr || text == nullptr) return;
  // ExpandTextVariables edits its argument in place, so it works on a copy and the caller's text
  // stays unchanged.
  std::string expanded = text;
  ExpandTextVariables(expanded);
  // The highlight matters in the game context alone; a conversation receives the plain text. In a
  // scene the message is dropped.
  if (callContextKind == kContextGame) {
    if (SExplorationHost* exploration = Exploration())
      exploration->AppendToLastMessage(expanded.c_str(), highlight ? 2 : 0);
  } else if (callContextKind == kContextConversation) {
    if (SConversationHost* conversation = Conversation()) conversation->SetSpeech(expanded.c_str());
  }
}

// Looks the global up without creating it, so asking for an unknown name leaves the table as it
// was.
int32_t SEngineManager::GetGlobalInt(const char* name) const {
  SScriptGlobal* global = game != nullptr && name != nullptr ? game->scriptGlobals.Find(name) : nullptr;
  return global != nullptr ? global->value.GetInt() : 0;
}

namespace {

// An unknown global gives 0 at once. Without that test it would read as time 0, and the whole game
// clock would count as elapsed.
int32_t MinutesSinceGlobal(const SEngineManager& engine, const char* name) {
  if (engine.game == nullptr || engine.game->scriptGlobals.Find(name != nullptr ? name : "") == nullptr)
    return 0;
  const SExplorationHost* exploration = engine.Exploration();
  // The subtraction is done in 64 bits, since a global can hold any integer, including a negative
  // one that would overflow 32 bits. The result is capped again on return.
  const int64_t clock = exploration != nullptr ? exploration->gameMinutes : 0;
  const int64_t since = clock - engine.GetGlobalInt(name);
  return since > 0 ? static_cast<int32_t>(std::min<int64_t>(since, INT32_MAX)) : 0;
}

}  // namespace

// Rounds down: 3000 elapsed minutes are 50 hours, and 59 minutes are 0.
int32_t SEngineManager::GetHoursSinceGlobal(const char* name) const {
  return MinutesSinceGlobal(*this, name) / 60;
}

// Counts full spans of 1440 minutes, not changes of date, so 3000 minutes give 2 days.
int32_t SEngineManager::GetDaysSinceGlobal(const char* name) const {
  return MinutesSinceGlobal(*this, name) / 1440;
}
