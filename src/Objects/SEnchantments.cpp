#include "Objects/SEnchantments.h"

void SEnchantments::Init(SGame* owner) {
  SetGame(owner);
}
