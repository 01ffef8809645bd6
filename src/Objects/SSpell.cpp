#include "Objects/SSpell.h"

bool SSpell::ScalesWithLevel() const {
  for (const SEnchantment* effect : effects.entries) {
    switch (effect->type) {
      // Outcomes that no level changes.
      case 4:
      case 7:
      case 12:
      case 13:
      case 14:
      case 19:
      case 21:
      case 27:
      case 37:
      case 41:
      case 46:
      case 47:
      case 48:
      case 49:
      case 52:
      case 55:
        break;
      default:
        return true;
    }
  }
  return false;
}
