#include "Objects/SAttributes.h"

void SAttributes::Init(SGame* owner) {
  SetGame(owner);
}
