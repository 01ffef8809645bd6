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
