/*
 * Builds the picture lists of the animated cut-scenes at program start and finds them by scene
 * name. Small builders join a prefix with letters or numbers into paths under controls/scenes/,
 * and the table gives each scene one list per page. The table holds pointers, so pages and scenes
 * can share a list; the lists are constants that live as long as the program.
 */
#include "Objects/SScenePictures.h"

#include <cstdio>
#include <unordered_map>

namespace {

using List = SScenePictureList;

std::string Named(const char* prefix, const std::string& letter) {
  return std::string("controls/scenes/") + prefix + letter;
}

// The frames of a cycle of letters, repeated, then a closing letter.
List Cycle(const char* prefix, const std::vector<const char*>& cycle, int repeats, const char* last,
           int32_t interval) {
  // The repeats are written out in full: {"a", "b"} with 4 repeats gives eight pictures. A null
  // last adds none.
  List list;
  for (int r = 0; r < repeats; ++r)
    for (const char* letter : cycle) list.pictures.push_back(Named(prefix, letter));
  if (last != nullptr) list.pictures.push_back(Named(prefix, last));
  list.interval = interval;
  list.playOnce = true;
  return list;
}

List NumberedList(const char* prefix, int count, int32_t interval) {
  List list;
  for (int i = 1; i <= count; ++i) {
    char number[8];
    // Padding to two digits gives 01 for the first picture and 30 for the last of a list of 30.
    // Counting starts at 1.
    std::snprintf(number, sizeof number, "%02d", i);
    list.pictures.push_back(Named(prefix, number));
  }
  list.interval = interval;
  return list;
}

List LetteredList(const char* prefix, int32_t interval) {
  List list;
  for (const char* letter : {"a", "b", "c", "d", "e", "f", "g", "h"})
    list.pictures.push_back(Named(prefix, letter));
  list.interval = interval;
  return list;
}

List Single(const char* name) {
  List list;
  list.pictures.push_back(std::string("controls/scenes/") + name);
  list.interval = 100;
  return list;
}

const List kL1 = Cycle("intro01", {"a", "b"}, 4, nullptr, 600);
// Cycle puts picture a in three times, which holds it for three frames, and sets playOnce. The
// seven other letters follow once, so the list has ten frames.
const List kL2 = [] {
  List list = Cycle("intro02", {"a", "a", "a"}, 1, nullptr, 200);
  for (const char* letter : {"b", "c", "d", "e", "f", "g", "h"})
    list.pictures.push_back(Named("intro02", letter));
  return list;
}();
// The 26 letters run four times and a closing a follows, 105 frames in all.
const List kL3 = Cycle("intro03", {"a", "e", "f", "g", "h", "g", "f", "e", "a", "a", "a", "a", "a",
                                   "b", "c", "d", "c", "b", "a", "e", "f", "e", "a", "b", "c", "b"},
                       4, "a", 90);
const List kL4 = Cycle("intro04", {"a", "b", "c", "d", "e", "d", "b", "a", "f", "g", "h",  "g", "f",
                                   "a", "a", "a", "a", "a", "b", "c", "b", "a", "f", "h2", "f"},
                       4, "a", 90);
const List kL5 = NumberedList("goodend", 30, 100);
const List kL6 = NumberedList("badend", 30, 100);
const List kL7 = Single("end-scroll");
const List kL8 = Single("misspack-end");
const List kL9 = LetteredList("misspack-intro01", 150);
const List kL10 = LetteredList("misspack-intro02", 150);
const List kL11 = Cycle("misspack-intro03", {"a", "b", "c", "b", "c", "b", "c", "b", "c"}, 1, "a", 600);

// A list's position is its page, and the number of lists is what SScenes::AnimatedPages reports:
// bres_intro has six, with kL3 and kL4 used twice. One more entry would therefore replace the
// picture of one more page.
const std::unordered_map<std::string, std::vector<const List*>> kScenePictures = {
    {"bres_intro", {&kL1, &kL2, &kL3, &kL4, &kL3, &kL4}},
    {"bres_goodending", {&kL5, &kL2, &kL4, &kL5}},
    {"bres_badending", {&kL6, &kL4, &kL3, &kL7, &kL4}},
    {"isle_misspack-bad-end", {&kL8, &kL8}},
    {"isle_misspack-good-end", {&kL8, &kL8}},
    {"isle_misspack-intro", {&kL9, &kL10, &kL11, &kL10}},
};

}  // namespace

const std::vector<const SScenePictureList*>* SScenePictures::Find(const char* sceneName) {
  // A std::string cannot be built from a null pointer, so a null name is looked up as an empty
  // one.
  auto found = kScenePictures.find(sceneName != nullptr ? sceneName : "");
  return found != kScenePictures.end() ? &found->second : nullptr;
}
