#include "Objects/SItemTypes.h"

void SItemTypes::Init(SGame* owner) {
  SetGame(owner);
}
