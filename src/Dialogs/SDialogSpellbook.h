#pragma once

#include <cstdint>
#include <string>

#include "Controls/SLabelCtrl.h"
#include "Dialogs/SDialogTabbedList.h"

class SSpell;
class SItemEntry;

// The quick-cast book: the known spells of six schools with their mana cost, the wands with their
// charges and the scrolls with their number, on eight tabs. It reports cast (218) and close (219) to
// its owner, which asks `GetChosenSpell` (tabs 1..6) or `GetChosenItem` (tabs 7 and 8).
class SDialogSpellbook : public SDialogTabbedList {
 public:
  static constexpr int32_t kTabs = 8;
  static constexpr int32_t kWandTab = 7;
  static constexpr int32_t kScrollTab = 8;
  static constexpr int32_t kCommandList = 215;
  static constexpr int32_t kCommandPageUp = 216;
  static constexpr int32_t kCommandPageDown = 217;
  static constexpr int32_t kCommandCast = 218;
  static constexpr int32_t kCommandClose = 219;
  static constexpr int32_t kCommandSort = 868;
  static constexpr int32_t kCommandScrollTab = 876;
  static constexpr char kWandGlyph = char(0xB6);
  static constexpr char kScrollGlyph = char(0xB5);

  void Fill() override;
  // The spell of the chosen row on a spell tab, or null.
  const SSpell* GetChosenSpell() const;
  // The wand or scroll of the chosen row on tabs 7 and 8, or null.
  SItemEntry* GetChosenItem() const;

  int32_t OnCommand(int32_t command) override;

  SLabelCtrl manaLabel;

 protected:
  const Look& GetLook() const override;
  void PlaceOwnControls(int32_t textHeight) override;
  int32_t ListHeight(int32_t textHeight) const override { return 378 - textHeight; }
  void SetSortPreference(bool sorted) override;

 private:
  void AddSpellRows();
  void AddWandRows();
  void AddScrollRows();
  std::string StatusText() const;
};
