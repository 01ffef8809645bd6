#pragma once

#include <cstdint>
#include <string>

#include "Controls/SCtrl.h"

// One line of a label and a value in two colours, centred together.
class SLabelValueCtrl : public SCtrl {
 public:
  // Null counts as empty.
  void SetLabel(const char* text) { label = text != nullptr ? text : ""; }
  void SetValue(const char* text) { value = text != nullptr ? text : ""; }
  void Draw() override;

  std::string label;
  std::string value;
  uint32_t labelColour = 0xFFFFFFFFu;
  uint32_t valueColour = 0xFFFFFFFFu;
  uint32_t bottomColour = 0xFFFFFFFFu;
};
