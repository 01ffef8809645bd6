#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Script/SScriptFunction.h"
#include "Script/SScriptValue.h"

class SConversationHost;
class SDungeonMap;
class SExplorationHost;
class SEngineRun;
class SItemEntry;
class SMapCell;
class SMapEntry;
class SMapObject;
class SMonster;
class SMonsterType;
class SNpcType;
class SGame;

// The script-engine manager: the call context and the table of script functions.
class SEngineManager {
 public:
  SEngineManager();
  ~SEngineManager();
  SEngineManager(const SEngineManager&) = delete;
  SEngineManager& operator=(const SEngineManager&) = delete;
  // Hands one call to whatever performs it; returns 0 or an interpreter outcome, and sets the result
  // when the function gives a value.
  using CallHandler =
      std::function<int(const SScriptFunction& function, const char* target, SScriptValue& first,
                        SScriptValue& second, SScriptValue& third, std::optional<SScriptValue>& result)>;

  // Keeps the game object and links with the game's interpreter in both directions.
  void Init(SGame* owner);
  // Links with an interpreter in both directions and fills its function table.
  void Link(SEngineRun* run);
  // Appends one descriptor per script function, in id order, to the interpreter's function table.
  void BuildFunctionTable();
  // The 156 script functions, ids 100 to 255 in order.
  static std::span<const SScriptFunction> FunctionRows();
  // The descriptor of a name as scripts spell it, or null.
  static const SScriptFunction* FindFunctionRow(const char* name);

  // One call of a script function on a target ("(this)", "player" or an entry name). A function id
  // without a descriptor is fatal.
  int CallFunction(const char* target, int id, SScriptValue& first, SScriptValue& second, SScriptValue& third,
                   std::optional<SScriptValue>& result);
  // Tools and interpreter tests watch the calls through a handler that replaces the dispatch.
  void SetCallHandler(CallHandler handler) { callHandler = std::move(handler); }
  // Sets the exploration state's rain strength, clamped to 0..999.
  void SetRain(int32_t strength);
  // The media picture name of the current conversation partner; "bres_headunknown" when there is
  // none to show.
  const char* GetPartnerPortrait() const;

  // ---- Messages of scripts and of the player's rules.
  static constexpr int32_t kContextGame = 1;
  static constexpr int32_t kContextConversation = 2;
  // In the game context joins the newest queued message of the exploration state (colour 2 when
  // highlighted, else 0); in a conversation adds to the partner's speech; elsewhere nothing.
  void ShowMessage(const char* text, bool highlight);

  SGame* game = nullptr;
  SEngineRun* engineRun = nullptr;
  int32_t callContextKind = 1;
  int32_t callContextX = -1;
  int32_t callContextY = -1;
  uint32_t callContext[2] = {0, 0};
  CallHandler callHandler;
  // ---- The spell of a spell event, as map objects read it: its name and the caster's skill value.
  const char* eventSpellName = nullptr;
  int32_t eventCasterSkill = 0;
  // ---- What conversation conditions read: the pending answer (0 when none), the id chosen from the
  // last choice list, and the entry and monster (with their map) a conversation was started for.
  int32_t currentAnswer = 0;
  std::string objectListChoice;
  SMapEntry* contextEntry = nullptr;
  SMonster* contextMonster = nullptr;
  SDungeonMap* contextMap = nullptr;
  // A global's integer (a text global becomes an integer for good); 0 for an unknown name.
  int32_t GetGlobalInt(const char* name) const;
  // The global taken as a game-clock time: whole hours or days since then, 0 when it lies ahead.
  int32_t GetHoursSinceGlobal(const char* name) const;
  int32_t GetDaysSinceGlobal(const char* name) const;

  // ---- The call context, its setters and the dispatch.
  static constexpr int32_t kContextScene = 3;
  // Event codes; 32 is also the code of every conversation.
  enum : int32_t {
    kEventStepOn = 1,
    kEventStepOff = 2,
    kEventItemChange = 4,
    kEventHit = 8,
    kEventSpell = 16,
    kEventUse = 32,
    kEventDie = 64,
    kEventEquip = 128,
    kEventRemove = 256,
    kEventArrive = 512,
  };
  // A cell whose picture must be rebuilt after a script changed its object.
  struct CellRefresh {
    SDungeonMap* map;
    int32_t x, y, side, layer;
    bool operator==(const CellRefresh&) const = default;
  };
  // Each setter also clears the answer.
  void SetObjectContext(int32_t event, SMapEntry* entry, SDungeonMap* map, SMapCell* cell, SMapObject* object,
                        int32_t x, int32_t y, int32_t side, int32_t layer, int32_t kind);
  void SetMonsterContext(int32_t event, SMapEntry* entry, SDungeonMap* map, SMonster* monster, int32_t kind);
  void SetDialogContext(SNpcType* npc);
  void SetSceneContext();
  // The entry a script names, with where it is; null when there is none.
  struct Target {
    SMapEntry* entry = nullptr;
    SDungeonMap* map = nullptr;
    int32_t x = 0, y = 0, side = -1, layer = 1;
  };
  Target ResolveTarget(const char* name);
  void QueueCellRefresh(SDungeonMap* map, int32_t x, int32_t y, int32_t side, int32_t layer);
  void SetEventSpell(const char* spellName, int32_t value);
  void SetEventWeapons(SItemEntry* first, SItemEntry* second);
  bool IsEventWeapon(const char* name) const;
  // Runs the context entry's program again (after a question was answered), then the refreshes.
  void RunEntryScript();
  // The object's or monster type's own handling of the context's event.
  void RunDefaultHandler();
  // What conversation conditions ask of entries named in the current world.
  bool IsNamedMonsterAggressive(const char* name) const;
  bool IsNamedEntryDead(const char* name) const;
  int32_t GetNamedMonsterPoison(const char* name) const;
  bool NamedMonsterHasDisease(const char* name) const;
  bool IsNamedMonsterParalysed(const char* name) const;
  bool IsNamedMonsterCursed(const char* name) const;
  bool IsPartnerSpriteSet(const char* appearanceName) const;

  int32_t eventCode = 0;
  int32_t callContextSide = -1;
  int32_t callContextLayer = -1;
  SMapObject* contextObject = nullptr;
  SMapCell* contextCell = nullptr;
  SNpcType* contextNpc = nullptr;
  int32_t eventDamage = 0;
  std::string eventSpellText;
  std::string eventWeaponNames[2];
  SItemEntry* eventWeapons[2] = {nullptr, nullptr};
  std::vector<CellRefresh> pendingRefreshes;
  std::unique_ptr<SMapObject> defaultObject;
  std::unique_ptr<SMonsterType> defaultMonsterType;
  // The states scripts talk to: the ones handed in, else the game's; null without one.
  SExplorationHost* Exploration() const;
  SConversationHost* Conversation() const;
  SExplorationHost* exploration = nullptr;
  SConversationHost* conversation = nullptr;

  // ---- The global functions.
  int CallGlobalFunction(int id, SScriptValue& first, SScriptValue& second, SScriptValue& third,
                         std::optional<SScriptValue>& result);
  // A 12-hour clock text ("7am", "1130pm"); passes the time up to it, on the next day when it is past.
  void PassTimeTo(const char* text);
  void SetMapFog(const char* mapName, int32_t distance, const char* colourText);
  void ResetMapFog(const char* mapName);
  void RemoveMonsterType(const char* typeName);
  void CreateMonsterAtEntry(const char* typeName, const char* entryName);
  void CreateMonsterAt(const char* typeName, int32_t x, int32_t y);
  void CreateMonsterAhead(const char* typeName, const char* direction, int32_t distance);
  void AddObjectListItem(const char* id, const char* title);
  void ShowObjectList();
  std::string GetObjectListResult() const;
  int32_t GetObjectListSize() const;
  int32_t GetItemValue(const char* typeName) const;
  bool IsCurrentMap(const char* name) const;
  bool IsCurrentWorld(const char* id) const;
  int32_t GetDaysSince(uint32_t time) const;
  // The four texts of attracting and calming monsters (changed or not).
  static constexpr const char* kAttractedText = "You hear the monsters stir and come closer.";
  static constexpr const char* kNothingAttractedText = "Nothing answers your call.";
  static constexpr const char* kCalmedText = "The monsters nearby calm down.";
  static constexpr const char* kNothingCalmedText = "Nothing around you needs calming.";

  // ---- Globals and text variables.
  SScriptValue GetGlobal(const char* name) const;
  void SetGlobalInt(const char* name, int32_t value);
  void SetGlobalString(const char* name, const char* text);
  // Replaces the text variables in one left-to-right pass per variable: what a value brings in is
  // never scanned again, so no value can make the expansion loop.
  void ExpandTextVariables(std::string& text) const;
  static constexpr const char* kArticle = "a";
  static constexpr const char* kArticleVowel = "an";
  static constexpr const char* kArticleCapital = "A";
  static constexpr const char* kArticleVowelCapital = "An";
};
