#include "Objects/SSkills.h"

void SSkills::Init(SGame* owner) {
  SetGame(owner);
}

void SSkills::Reset() {}
