#include "Objects/SkillDescriptions.h"

#include "Objects/SSkills.h"

const char* SkillDescriptions::Get(int skill) {
  // Skill numbers reach here from saves; the table has only its own rows.
  if (skill < 1 || skill >= kCount) return "";
  const char* text = SSkills::skillDescriptions[skill];
  return text != nullptr ? text : "";
}
