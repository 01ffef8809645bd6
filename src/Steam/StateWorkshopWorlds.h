#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controls/SState.h"

class StateWorkshopWorlds : public SState {
 public:
  // One subscribed workshop item.
  struct WorkshopItem {
    uint64_t publishedFileId = 0;
    std::string title;  // "?" until the details query delivers it
    int32_t state = 0;  // 0 not yet known
    bool needsRestart = false;
  };

  // The user's subscribed items, filled once at start-up by the program entry (empty without Steam).
  static std::vector<WorkshopItem> workshopItems;

  StateWorkshopWorlds();
  ~StateWorkshopWorlds() override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;
};
