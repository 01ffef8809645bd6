#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Dialogs/SDialogTabbedList.h"

class SItemEntry;

// The built-in world's potion types by record name, with their category 1..4; every other potion is
// in category 5.
extern const std::map<std::string, int32_t> PotionCategories;

// The quick potion list: one row per carried potion type of a category. It reports drink (224) and
// close (225) to its owner, which drinks `GetChosenItem`.
class SDialogPotion : public SDialogTabbedList {
 public:
  static constexpr int32_t kCategories = 5;
  static constexpr int32_t kCommandPageUp = 222;
  static constexpr int32_t kCommandPageDown = 223;
  static constexpr int32_t kCommandDrink = 224;
  static constexpr int32_t kCommandClose = 225;
  static constexpr int32_t kCommandList = 226;
  static constexpr int32_t kCommandSort = 869;
  static constexpr int32_t kCommandFirstTab = 871;

  // Fills the potion list of the current tab.
  void Fill() override;
  // The inventory entry of the chosen row, or null.
  SItemEntry* GetChosenItem() const { return ChosenInventoryEntry(); }

  int32_t OnCommand(int32_t command) override;

 protected:
  const Look& GetLook() const override;
  void PlaceOwnControls(int32_t textHeight) override;
  void ArrangeTall() override;
  int32_t ListHeight(int32_t) const override { return 388; }
  void SetSortPreference(bool sorted) override;
};
