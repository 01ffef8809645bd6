#include "Objects/SCards.h"

void SCards::Init(SGame* owner) {
  game = owner;
}
