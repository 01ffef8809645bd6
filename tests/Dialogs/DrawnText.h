#pragma once

#include <string>

#include "Core/SFont.h"

namespace OrvaneTest {

// What a stored text shows once the font draws its code page's signs.
inline std::u32string DrawnText(const std::string& text) {
  std::u32string out;
  for (char c : text) {
    char32_t code = static_cast<unsigned char>(c);
    for (const SFont::CodePageSign& sign : SFont::kCodePage)
      if (sign.stored == c) code = sign.drawn;
    out.push_back(code);
  }
  return out;
}

}  // namespace OrvaneTest
