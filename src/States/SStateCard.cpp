#include "States/SStateCard.h"

#include "States/SFlyingCard.h"

SStateCard::SStateCard() = default;

SStateCard::~SStateCard() {
  // The children are hidden before the controls go.
  SState::Leave();
}

void SStateCard::Relayout() {
  SWindow::Relayout();
}

void SStateCard::Attach(SGame* owner) {
  SWindow::Attach(owner);
}

int32_t SStateCard::OnCommand(int32_t command) {
  return SWindow::OnCommand(command);
}

int32_t SStateCard::Update() {
  return SWindow::Update();
}

int32_t SStateCard::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  entryParams[0] = p1;
  entryParams[1] = p2;
  entryParams[2] = p3;
  entryParams[3] = p4;
  modalChild = nullptr;
  hoveredControl = nullptr;
  return 0;
}
