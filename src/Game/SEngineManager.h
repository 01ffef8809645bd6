#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "Script/SScriptFunction.h"
#include "Script/SScriptValue.h"

class SDungeonMap;
class SEngineRun;
class SItemEntry;
class SMapEntry;
class SMonster;
class SGame;

// The script-engine manager: the call context and the table of script functions.
class SEngineManager {
 public:
  SEngineManager() = default;
  ~SEngineManager();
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
  // Until the functions are dispatched to their targets, a replaceable handler performs the calls;
  // without one a call does nothing and gives no value.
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
  // ---- The hit event as the monster rules read it: the damage of the hit or spell and the hit's two
  // weapons (either may be null). The spell's level is eventCasterSkill.
  int32_t eventDamage = 0;
  const SItemEntry* eventWeapons[2] = {nullptr, nullptr};
  // ---- End of the hit event.
};
