#include "Objects/SClasses.h"

void SClasses::Init(SGame* owner) {
  SetGame(owner);
}
