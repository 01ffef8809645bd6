#pragma once

#include <cstdint>

#include "Controls/SCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/STextPanelCtrl.h"

// The arrows beside a paged list or text show only where there is more to turn to.
namespace PageArrows {

inline void SetShown(SCtrl& control, bool shown) {
  if (shown)
    control.state |= SCtrl::kVisible;
  else
    control.state &= uint16_t(~SCtrl::kVisible);
}

inline void ForList(const SListBoxCtrl& list, SCtrl& up, SCtrl& down) {
  SetShown(up, list.top > 0);
  SetShown(down, list.top + list.visibleRows < int32_t(list.rows.size()));
}

inline void ForText(const STextPanelCtrl& text, SCtrl& up, SCtrl& down) {
  SetShown(up, text.page > 0);
  SetShown(down, text.page + 1 < text.PageCount());
}

}  // namespace PageArrows
