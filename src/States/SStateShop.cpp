#include "States/SStateShop.h"

SStateShop::SStateShop() = default;

SStateShop::~SStateShop() {
  // The children are hidden before the controls go.
  SState::Leave();
}

void SStateShop::Relayout() {
  SWindow::Relayout();
}

int32_t SStateShop::OnCommand(int32_t command) {
  return SWindow::OnCommand(command);
}

int32_t SStateShop::OnKeyDown(int32_t gameKey) {
  return SWindow::OnKeyDown(gameKey);
}

int32_t SStateShop::OnDoubleClick(int32_t px, int32_t py) {
  return OnPointerDown(px, py);
}

int32_t SStateShop::Update() {
  return SWindow::Update();
}
