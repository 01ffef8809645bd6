#include "Core/GamePictures.h"

namespace {

// Made on first use: the literals of other files gather their ids before anything else runs.
std::vector<const char*>& GatheredGamePictureIds() {
  static std::vector<const char*> ids;
  return ids;
}

}  // namespace

const std::vector<const char*>& GamePictures::Ids() {
  return GatheredGamePictureIds();
}

bool GamePictures::Add(const char* id) {
  GatheredGamePictureIds().push_back(id);
  return true;
}
