#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The ids of the game's own pictures that its code loads by id, a failing load ending the game (the
// buttons, frames and backdrops of the screens). Each is written in the code as a literal with the
// suffix _picture ("controls/map/cancel"_picture), which is the id itself and which gathers it here as
// the program starts: the start checks every one before any screen can need it.
class GamePictures {
 public:
  // Every id so written in the program, in no order; one may be there more than once.
  static const std::vector<const char*>& Ids();
  // Gathers one; the literals call it as the program starts.
  static bool Add(const char* id);
};

namespace GamePictureLiteral {

// The literal's text as a template argument: one registration per id.
template <size_t N>
struct Text {
  char text[N];
  consteval Text(const char (&literal)[N]) { std::copy_n(literal, N, text); }
};

template <Text Id>
struct Registration {
  static inline const bool added = GamePictures::Add(Id.text);
};

}  // namespace GamePictureLiteral

// The id, gathered among the game's pictures as the program starts.
template <GamePictureLiteral::Text Id>
constexpr const char* operator""_picture() {
  (void)GamePictureLiteral::Registration<Id>::added;
  return Id.text;
}
