#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A compiled-in animation of a cut-scene page: its pictures, the time per frame and whether it stops on
// its last frame.
struct SScenePictureList {
  std::vector<std::string> pictures;
  int32_t interval = 0;
  bool playOnce = false;
};

// The compiled-in animations of the scenes that have them: the cut-scene screen shows them in place of
// the first pages' own pictures.
class SScenePictures {
 public:
  // One list per page; null for other scenes.
  static const std::vector<const SScenePictureList*>* Find(const char* sceneName);
};
