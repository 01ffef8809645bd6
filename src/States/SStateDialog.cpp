#include "States/SStateDialog.h"

SStateDialog::SStateDialog() = default;

SStateDialog::~SStateDialog() {
  // The children are hidden before the controls go.
  SStateDialog::Leave();
}

void SStateDialog::Relayout() {
  SWindow::Relayout();
}

void SStateDialog::Attach(SGame* owner) {
  SWindow::Attach(owner);
}

int32_t SStateDialog::OnCommand(int32_t command) {
  return SWindow::OnCommand(command);
}

int32_t SStateDialog::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  entryParams[0] = p1;
  entryParams[1] = p2;
  entryParams[2] = p3;
  entryParams[3] = p4;
  modalChild = nullptr;
  hoveredControl = nullptr;
  return 0;
}

void SStateDialog::Leave() {
  SState::Leave();
}
