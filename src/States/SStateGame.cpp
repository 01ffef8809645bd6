#include "States/SStateGame.h"

SStateGame::SStateGame() = default;

SStateGame::~SStateGame() = default;

void SStateGame::Attach(SGame* owner) {
  SWindow::Attach(owner);
}

int32_t SStateGame::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  entryParams[0] = p1;
  entryParams[1] = p2;
  entryParams[2] = p3;
  entryParams[3] = p4;
  modalChild = nullptr;
  hoveredControl = nullptr;
  return 0;
}

void SStateGame::Reset() {
  gameRunning = 0;
}

bool SStateGame::IsBusy() const {
  return busy || modalChild != nullptr;
}

void SStateGame::ReleaseHeldInput() {}
