#include "Dialogs/SDialogMarkRecall.h"

void SDialogMarkRecall::Layout() {
  FillList(0);
}

void SDialogMarkRecall::FillList(int32_t first) {
  firstShown = first < 0 ? 0 : first;
}

void SDialogMarkRecall::UpdatePageButtons() {}
