/*
 * Fills the numbers into a card's description. FormatText counts the "%u" places first, because
 * their count and the card's face decide which numbers go where.
 */
#include "Objects/SCard.h"

#include "Game/SMediaObject.h"

SCard::SCard() : picture(std::make_unique<SMediaObject>()) {}

SCard::~SCard() = default;

void SCard::FormatText(std::string& out, int32_t value) const {
  out.clear();
  if (description == nullptr) return;
  int count = 0;
  for (const char* p = description; *p != '\0'; ++p) {
    if (*p != '%' || p[1] == '\0') continue;
    if (p[1] == 'u') ++count;
    ++p;  // "%%" and "%u" alike are read as one
  }
  const bool instant = HasPlainFace();
  const uint32_t number = uint32_t(value == -1 ? z : value);
  uint32_t arguments[3] = {};
  // With two places, a marked card in a hand with x 20 and z 5 shows 20 and 5, while a plain-faced
  // one shows x and y. A plain-faced card with three places, or any card with more than three,
  // leaves the text empty.
  switch (count) {
    case 0:
      out = description;
      return;
    case 1:
      arguments[0] = instant ? uint32_t(x) : number;
      break;
    case 2:
      arguments[0] = uint32_t(x);
      arguments[1] = instant ? uint32_t(y) : number;
      break;
    case 3:
      if (instant) return;
      arguments[0] = uint32_t(x);
      arguments[1] = uint32_t(y);
      arguments[2] = number;
      break;
    default:
      return;
  }
  // The texts are the program's own: "%u" takes the next number, "%%" is one percent sign.
  int next = 0;
  for (const char* p = description; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 'u') {
      out += std::to_string(arguments[next++]);
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      out += '%';
      ++p;
    } else {
      out += *p;
    }
  }
}
