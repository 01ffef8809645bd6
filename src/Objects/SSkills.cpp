#include "Objects/SSkills.h"

#include "Core/CallTrace.h"

void SSkills::Init(SGame* owner) {
  SetGame(owner);
}

void SSkills::Reset() {
  CallTrace::Note("SSkills::Reset");
}
