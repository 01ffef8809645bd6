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

void SStateDialog::Leave() {
  SState::Leave();
}

void SStateDialog::SetSpeech(const char* text) {
  speechBox.AddText(text != nullptr ? text : "", 0, false);
}
