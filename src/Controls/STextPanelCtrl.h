#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controls/SCtrl.h"

// A titled text panel: a word-wrapped title in one of three colours and a body split into pages
// that fit the panel; the owner picks the page shown.
class STextPanelCtrl : public SCtrl {
 public:
  void Setup(uint32_t titleTop, uint32_t bodyTop, uint32_t shade, bool fill, int32_t insetLeftRight,
             int32_t insetTopBottom, uint32_t titleMarked, uint32_t titleSpecial);
  // Lays the title and body out into pages (null counts as empty) and shows page 0.
  void SetText(const char* newTitle, const char* body, bool isMarked, bool isSpecial);
  int32_t PageCount() const { return int32_t(pages.size()); }
  void Draw() override;

  std::string title;
  uint32_t titleColour = 0xFFFFFFFFu;
  uint32_t titleColourMarked = 0xFFFFFFFFu;
  uint32_t titleColourSpecial = 0xFFFFFFFFu;
  std::vector<std::string> pages;  // every line ends with "\r"
  uint32_t bodyColour = 0xFFFFFFFFu;
  uint8_t marked = 0;
  uint8_t special = 0;
  uint8_t singleLineTitle = 0;
  uint8_t gapAfterTitle = 0;
  int32_t insetX = 0;
  int32_t insetY = 0;
  uint32_t shadeColour = 0xFF000000u;
  uint8_t fillBackground = 0;
  int32_t bodyTop = 0;
  int32_t page = 0;
};
