/*
 * Fills the shared tabbed list with spells, wands or scrolls and tells the owner which one is
 * chosen. Fill rebuilds the whole dialog for the current tab: it places the controls, adds the
 * rows, sorts them if the preference says so, restores the selection and sets the status line. A
 * row's key carries the choice back: the spell's name on the spell tabs, an inventory index in
 * decimal on the wand and scroll tabs. GetChosenSpell and GetChosenItem therefore look at the tab
 * before they read the key.
 */
#include "Dialogs/SDialogSpellbook.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Core/GamePictures.h"
#include "Core/Preferences.h"
#include "Core/SFont.h"
#include "Core/String.h"
#include "Daxo/Graphics/Image.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Objects/SEnchantment.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SSounds.h"
#include "Objects/SSpells.h"

namespace {

// Entry i belongs to tab i + 1 and to entry i of kSpellbookTabCommands, so the two tables must
// keep the same order.
constexpr const char* kSpellbookTabPictures[SDialogSpellbook::kTabs][2] = {
    {"controls/spellcats/heal"_picture, "controls/spellcats/healp"_picture},
    {"controls/spellcats/prot"_picture, "controls/spellcats/protp"_picture},
    {"controls/spellcats/attack"_picture, "controls/spellcats/attackp"_picture},
    {"controls/spellcats/mind"_picture, "controls/spellcats/mindp"_picture},
    {"controls/spellcats/undead"_picture, "controls/spellcats/undeadp"_picture},
    {"controls/spellcats/env"_picture, "controls/spellcats/envp"_picture},
    {"controls/spellcats/item"_picture, "controls/spellcats/itemp"_picture},
    {"controls/spellcats/scroll"_picture, "controls/spellcats/scrollp"_picture}};

constexpr const char* kUndeadHealing = "Les morts-vivants ne peuvent poss$der de sorts de soin.";
constexpr const char* kNoUndeadSpells = "Vous ne pouvez apprendre les sorts des morts-vivants.";
constexpr const char* kNoScroll = "Vous n'avez aucun parchemin.";
constexpr const char* kNoWand = "Vous n'avez aucun b=ton de mage.";
constexpr const char* kSpellbookSortCaption = "Trier";
constexpr uint32_t kSpellbookTextColour = 0xff00141eu;
constexpr uint32_t kSpellbookStatusBottom = 0xff6496c8u;
constexpr int32_t kSpellbookNamedSoundLevel = 10;
// The first seven commands run on without a gap, and OnCommand turns them into tabs by subtracting
// 207. The eighth stands apart because 215 is already the list's command.
constexpr int32_t kSpellbookTabCommands[SDialogSpellbook::kTabs] = {
    208, 209, 210, 211, 212, 213, 214, SDialogSpellbook::kCommandScrollTab};
constexpr int32_t kUndeadRace = 1;
constexpr int32_t kHealingTab = 1;
constexpr int32_t kDarknessTab = 5;

// Undead are refused the healing tab, everyone else the darkness tab. StatusText tests the same
// two cases to pick its message, so a change here needs one there.
bool IsRefused(int32_t race, int32_t tab) {
  return race == kUndeadRace ? tab == kHealingTab : tab == kDarknessTab;
}

// The spell a scroll of its own spell names by its first effect; "" for any other scroll.
std::string OwnSpellName(const SItemEntry& entry) {
  // The type is read without a null test; AddScrollRows has skipped entries without a type by
  // then.
  if (entry.type->subclass != SItemType::kMagicBlankScroll || entry.effects == nullptr ||
      entry.effects->Empty())
    return "";
  const char* name = entry.effects->First()->name;
  return name != nullptr ? name : "";
}

}  // namespace

// The base class reads this table for its layout, its commands and its keys. It is built once and
// shared, so nothing in it may depend on the player or the current tab.
const SDialogTabbedList::Look& SDialogSpellbook::GetLook() const {
  static const Look look{
      "Dialogs/SDialogSpellbook",
      227,
      "controls/game/spellback"_picture,
      kTabs,
      kSpellbookTabPictures,
      kSpellbookTabCommands,
      {"controls/game/spellbookcast"_picture, "controls/game/spellbookcastp"_picture},
      {"controls/game/spellbookcancel"_picture, "controls/game/spellbookcancelp"_picture},
      {"controls/inventory/spellmoreup2"_picture, "controls/inventory/spellmoreup2p"_picture},
      {"controls/inventory/spellmoredown2"_picture, "controls/inventory/spellmoredown2p"_picture},
      kCommandCast,
      kCommandClose,
      kCommandPageUp,
      kCommandPageDown,
      kCommandList,
      kCommandSort,
      kKeyCast,
      0xff8c7db6u};
  return look;
}

// The mana label goes first because the sort box takes its height on the page from it. The mana
// and the box's tick are read afresh on every layout.
void SDialogSpellbook::PlaceOwnControls(int32_t t) {
  const int32_t l = font->GetLineHeight();
  manaLabel.AddToWindowAt(this, x + 40, y + 490 - t, 598, t, 0);
  manaLabel.align = SLabelCtrl::kAlignLeft;
  manaLabel.topColour = kSpellbookTextColour;
  manaLabel.bottomColour = kSpellbookStatusBottom;
  std::string mana;
  String::Format(mana, "Vous avez %u mana.", unsigned(Context().Player().mana));
  manaLabel.SetTextString(mana);
  const Daxo::Image* box = CheckBoxPicture();
  sortBox.AddToWindowAt(this, x + 477, manaLabel.y,
                        box->width + font->GetTextWidth(kSpellbookSortCaption) + 15, t, 0);
  sortBox.SetCaption(kSpellbookSortCaption, kCommandSort, kSpellbookTextColour);
  sortBox.checked = Context().GetPreferences().spellsAreSorted ? 1 : 0;

  // Lies over the top of the list, which also starts at y + 92. They don't collide, because
  // StatusText gives words just for tabs that have no rows.
  statusLabel.AddToWindowAt(this, x + 40, y + 92, 598, t + l, 0);
  statusLabel.align = SLabelCtrl::kAlignLeft;
  statusLabel.topColour = kSpellbookTextColour;
  statusLabel.bottomColour = kSpellbookStatusBottom;
  statusLabel.SetText("");
}

void SDialogSpellbook::SetSortPreference(bool sorted) {
  Context().EditPreferences().spellsAreSorted = sorted;
}

// The tab number is also the index into spellsBySchool, hence the range test before the loop. A
// refused tab stays empty, and StatusText explains why.
void SDialogSpellbook::AddSpellRows() {
  const SPlayer& player = Context().Player();
  if (IsRefused(player.race, tab) || tab < 1 || tab >= SPlayer::kSpellSchoolLists) return;
  const SSpells& spells = SGameContext::Spells(*game);
  for (const SSpell* spell : player.spellsBySchool[tab]) {
    const int32_t governing = spells.GetCategorySkill(spell->school);
    const int32_t skill = governing < 1 ? 0 : player.GetSkillValue(governing);
    // The cost grows with the governing skill, and the division drops the fraction: skill 25, 10
    // mana per skill and a base of 3 give 250 / 100 = 2, plus 3, so 5. A school without a
    // governing skill counts as skill 0 and costs the base alone.
    const unsigned cost = unsigned(skill * spell->manaPerSkill / 100 + spell->baseMana);
    std::string text;
    String::Format(text, "%s (%u}mana)", spell->displayName != nullptr ? spell->displayName : "", cost);
    // The key is the internal name, not the shown one, because GetChosenSpell looks the spell up
    // by it. A spell without a name gets an empty key and can't be chosen.
    list.AddItem(spell->name.name != nullptr ? spell->name.name : "", text.c_str(), 0);
  }
}

void SDialogSpellbook::AddWandRows() {
  const SPlayer& player = Context().Player();
  const SItemList& inventory = player.inventory;
  for (int32_t i = 0; i < inventory.Count(); ++i) {
    const SItemEntry& entry = *inventory.GetEntry(i);
    const SItemType* type = entry.type;
    // Only the wands the owner's cast knows: subclasses 4 and 5.
    if (type == nullptr || type->itemClass != SItemType::kClassMagicItem || (type->flags & 0x10) != 0)
      continue;
    if (type->subclass != SItemType::kMagicWand && type->subclass != SItemType::kMagicEmptyWand) continue;
    // An empty wand takes its effects from the entry itself, any other wand from its type. Without
    // effects of its own, an empty wand has nothing to cast and gets no row.
    const bool own = type->subclass == SItemType::kMagicEmptyWand;
    if (own && (entry.effects == nullptr || entry.effects->Empty())) continue;
    if (!player.CanUseItemCharges(entry)) continue;
    std::string name;
    type->GetDisplayName(&entry, name, true);
    std::string text = std::string(1, kWandGlyph) + name;
    const SEnchantmentList* effects = own ? entry.effects.get() : type->effects.get();
    if (effects != nullptr && !effects->Empty()) {
      const unsigned current = entry.value;
      // The first effect's strength serves as the full charge. A wand at 5 of 5 shows 5 alone, one
      // at 3 of 5 shows 3/5, and the singular is kept for a full wand with a single charge.
      const int32_t maximum = effects->First()->strength;
      std::string charges;
      if (int32_t(current) == maximum)
        String::Format(charges, current > 1 ? " (%u}charges)" : " (%u}charge)", current);
      else
        String::Format(charges, "}(%u/%u}charges)", current, unsigned(maximum));
      text += charges;
    }
    // The key is the position in the inventory, so it holds until entries move; after that the
    // list needs another Fill.
    list.AddItem(std::to_string(i).c_str(), text.c_str(), 0);
  }
}

// Works in two passes: the first gathers equal scrolls into groups, the second adds a row for each
// group in order of first appearance. Three equal scrolls at positions 2, 5 and 7 become one row
// with the key 2 and the suffix (3).
void SDialogSpellbook::AddScrollRows() {
  struct Group {
    const SItemType* type;
    std::string spell;
    int32_t first;
    int32_t count;
  };
  std::vector<Group> groups;
  const SPlayer& player = Context().Player();
  const SItemList& inventory = player.inventory;
  for (int32_t i = 0; i < inventory.Count(); ++i) {
    const SItemEntry& entry = *inventory.GetEntry(i);
    const SItemType* type = entry.type;
    if (type == nullptr || type->itemClass != SItemType::kClassMagicItem || (type->flags & 0x10) != 0)
      continue;
    const bool own =
        type->subclass == SItemType::kMagicBlankScroll && entry.effects != nullptr && !entry.effects->Empty();
    if (type->subclass != SItemType::kMagicScroll && !own) continue;
    if (!player.CanUseItem(entry)) continue;
    // Scrolls of their own spell group by that spell too: each can then be chosen.
    const std::string spell = OwnSpellName(entry);
    auto same = std::find_if(groups.begin(), groups.end(),
                             [&](const Group& g) { return g.type == type && g.spell == spell; });
    if (same != groups.end())
      ++same->count;
    else
      groups.push_back(Group{type, spell, i, 1});
  }
  for (const Group& g : groups) {
    std::string name;
    g.type->GetDisplayName(inventory.GetEntry(g.first), name, true);
    std::string text = std::string(1, kScrollGlyph) + name;
    if (g.count > 1) text += " (" + std::to_string(g.count) + ")";
    list.AddItem(std::to_string(g.first).c_str(), text.c_str(), 0);
  }
}

// The refusals come before the test for rows, so that a refused tab gives its reason and not the
// general message for an empty one.
std::string SDialogSpellbook::StatusText() const {
  const int32_t race = Context().Player().race;
  if (race == kUndeadRace && tab == kHealingTab) return kUndeadHealing;
  if (race != kUndeadRace && tab == kDarknessTab) return kNoUndeadSpells;
  if (!list.rows.empty()) return "";
  if (tab == kScrollTab) return kNoScroll;
  if (tab == kWandTab) return kNoWand;
  std::string text;
  String::Format(text, "%s (aucun)", SGameContext::Spells(*game).GetCategoryName(tab));
  return text;
}

// Layout has to come before the rows are counted, since it sets the list's height and row height.
// The selection is carried over as a row number and restored after the rows are in.
void SDialogSpellbook::Fill() {
  const int32_t remembered = list.selection;
  ClearChildren();
  drawBackground = 0;
  Layout();
  HighlightTab();
  list.Clear();
  list.selection = -1;
  if (tab == kWandTab)
    AddWandRows();
  else if (tab == kScrollTab)
    AddScrollRows();
  else
    AddSpellRows();
  list.selection = remembered;
  if (Context().GetPreferences().spellsAreSorted)
    std::stable_sort(list.rows.begin(), list.rows.end(),
                     [](const SListBoxItem& a, const SListBoxItem& b) { return a.text < b.text; });
  list.visibleRows = list.rowHeight > 0 ? list.height / list.rowHeight : 0;
  list.top = 0;
  if (!list.rows.empty() && list.selection == -1) list.selection = 0;
  // A remembered row beyond the new end falls back to the first: row 7 of a list that now has 3
  // becomes row 0.
  if (list.selection >= int32_t(list.rows.size())) list.selection = 0;
  if (list.selection != -1 && list.visibleRows > 0 && list.selection >= list.visibleRows)
    list.top = list.visibleRows * (list.selection / list.visibleRows);
  statusLabel.SetTextString(StatusText());
  UpdatePageButtons();
}

const SSpell* SDialogSpellbook::GetChosenSpell() const {
  if (tab == kWandTab || tab == kScrollTab) return nullptr;
  const std::string& key = list.GetSelectedKey();
  return key.empty() ? nullptr : SGameContext::Spells(*game).Find(key.c_str());
}

SItemEntry* SDialogSpellbook::GetChosenItem() const {
  if (tab != kWandTab && tab != kScrollTab) return nullptr;
  return ChosenInventoryEntry();
}

int32_t SDialogSpellbook::OnCommand(int32_t command) {
  // 208 becomes tab 1 and 214 tab 7, the wands.
  if (command >= 208 && command <= 214) {
    SelectTab(command - 207);
    return 0;
  }
  if (command == kCommandScrollTab) {
    SelectTab(kScrollTab);
    return 0;
  }
  // Cast and close are treated alike here: the sound plays and the parent gets the command. The
  // parent has to ask for the chosen spell or item itself.
  if (command == kCommandCast || command == kCommandClose) {
    Context().Sounds().Play("bsnd_bookclose", kSpellbookNamedSoundLevel, false);
    return parent != nullptr ? parent->OnCommand(command) : 0;
  }
  OnListCommand(command);
  return 0;
}
