#include "States/SStateSettings.h"

SStateSettings::SStateSettings() = default;

SStateSettings::~SStateSettings() = default;

void SStateSettings::Relayout() {
  SWindow::Relayout();
}

void SStateSettings::Attach(SGame* owner) {
  SWindow::Attach(owner);
}

int32_t SStateSettings::OnCommand(int32_t command) {
  return SWindow::OnCommand(command);
}

int32_t SStateSettings::OnKeyDown(int32_t gameKey) {
  return SWindow::OnKeyDown(gameKey);
}

int32_t SStateSettings::OnRawKeyDown(int32_t virtualKey) {
  return SWindow::OnRawKeyDown(virtualKey);
}

int32_t SStateSettings::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  entryParams[0] = p1;
  entryParams[1] = p2;
  entryParams[2] = p3;
  entryParams[3] = p4;
  modalChild = nullptr;
  hoveredControl = nullptr;
  return 0;
}
