#include "Controls/SState.h"

void SState::Leave() {
  suspended = 0;
  ClearChildren();
}

int32_t SState::Resume() {
  return 0;
}
