#include <optional>

#include "Objects/SMonsterType.h"
#include "Script/SScriptValue.h"

// The monsters' own answers come with their rules; until then a monster knows no function.
int SMonsterType::ScriptMethod(SMapEntry*, SDungeonMap*, SMonster*, SScriptValue&, SScriptValue&,
                               std::optional<SScriptValue>&, bool&, int) const {
  return 0;
}
