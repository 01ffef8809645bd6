#include "Dialogs/SDialogSpellbook.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Core/Preferences.h"
#include "Core/SFont.h"
#include "Core/String.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Dialogs/DialogParts.h"
#include "Game/SExplorationHost.h"
#include "Game/SGameContext.h"
#include "Game/SItemList.h"
#include "Game/SPlayer.h"
#include "Objects/SEnchantment.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SSounds.h"
#include "Objects/SSpells.h"

namespace {

constexpr const char* kTabPictures[SDialogSpellbook::kTabs][2] = {
    {"controls/spellcats/heal", "controls/spellcats/healp"},     {"controls/spellcats/prot", "controls/spellcats/protp"},
    {"controls/spellcats/attack", "controls/spellcats/attackp"}, {"controls/spellcats/mind", "controls/spellcats/mindp"},
    {"controls/spellcats/undead", "controls/spellcats/undeadp"}, {"controls/spellcats/env", "controls/spellcats/envp"},
    {"controls/spellcats/item", "controls/spellcats/itemp"},     {"controls/spellcats/scroll", "controls/spellcats/scrollp"}};

constexpr const char* kUndeadHealing = "Les morts-vivants ne peuvent poss$der de sorts de soin.";
constexpr const char* kNoUndeadSpells = "Vous ne pouvez apprendre les sorts des morts-vivants.";
constexpr const char* kNoScroll = "Vous n'avez aucun parchemin.";
constexpr const char* kNoWand = "Vous n'avez aucun b=ton de mage.";
constexpr const char* kSortCaption = "Trier";
constexpr uint32_t kTextColour = 0xff00141eu;
constexpr uint32_t kStatusBottom = 0xff6496c8u;
constexpr int32_t kNamedSoundLevel = 10;
constexpr int32_t kUndeadRace = 1;
constexpr int32_t kHealingTab = 1;
constexpr int32_t kDarknessTab = 5;

const Daxo::Image* Picture(const char* id) {
  return Daxo::ResourceSystem::Instance().GetOrFail<Daxo::Image>(id);
}

void SetVisible(SCtrl& c, bool visible) {
  if (visible)
    c.state |= SCtrl::kVisible;
  else
    c.state &= ~SCtrl::kVisible;
}

bool IsRefused(int32_t race, int32_t tab) {
  return race == kUndeadRace ? tab == kHealingTab : tab == kDarknessTab;
}

// The spell a scroll of its own spell names by its first effect; "" for any other scroll.
std::string OwnSpellName(const SItemEntry& entry) {
  if (entry.type->subclass != SItemType::kMagicBlankScroll || entry.effects == nullptr || entry.effects->Empty())
    return "";
  const char* name = entry.effects->First()->name;
  return name != nullptr ? name : "";
}

}  // namespace

void SDialogSpellbook::Attach(SGame* owner) {
  SWindow::Attach(owner);
  tab = 1;
}

void SDialogSpellbook::Relayout() {
  Fill();
}

int32_t SDialogSpellbook::Update() {
  SWindow::Update();
  return 0;
}

void SDialogSpellbook::Layout() {
  const int32_t code = ScreenLayoutCode({"Dialogs/SDialogSpellbook", 227});
  if (code <= 26)
    LayoutWide();
  else
    LayoutTall();
}

void SDialogSpellbook::LayoutWide() {
  const Rect view = Context().Exploration() != nullptr ? Context().Exploration()->GetViewRect() : Rect{};
  width = kWidth;
  height = kHeight;
  x = view.x + view.width - kWidth;
  y = view.y + view.height - kHeight;
  const int32_t t = font->GetTextHeight();
  const int32_t l = font->GetLineHeight();

  bookPicture.CreateSized(this, "controls/game/spellback", x, y);
  manaLabel.AddToWindowAt(this, x + 40, y + 490 - t, 598, t, 0);
  manaLabel.align = SLabelCtrl::kAlignLeft;
  manaLabel.topColour = kTextColour;
  manaLabel.bottomColour = kStatusBottom;
  std::string mana;
  String::Format(mana, "Vous avez %u mana.", unsigned(Context().Player().mana));
  manaLabel.SetTextString(mana);
  for (int32_t i = 0; i < kTabs; ++i) {
    tabButtons[i].AddToWindowAt(this, x + 40 + 59 * i, y + 30, 52, 52, 0);
    tabButtons[i].SetupIconPair(Picture(kTabPictures[i][0]), Picture(kTabPictures[i][1]),
                                i < 7 ? 208 + i : kCommandScrollTab, 0);
  }
  const Daxo::Image* box = Picture("controls/general/checkbox-off");
  sortBox.AddToWindowAt(this, x + 477, manaLabel.y, box->width + font->GetTextWidth(kSortCaption) + 15, t, 0);
  sortBox.SetCaption(kSortCaption, kCommandSort, kTextColour);
  sortBox.checked = Context().GetPreferences().spellsAreSorted ? 1 : 0;

  statusLabel.AddToWindowAt(this, x + 40, y + 92, 598, t + l, 0);
  statusLabel.align = SLabelCtrl::kAlignLeft;
  statusLabel.topColour = kTextColour;
  statusLabel.bottomColour = kStatusBottom;
  statusLabel.SetText("");
  list.AddToWindowAt(this, x + 40, y + 92, 598, 378 - t, kCommandList);
  list.Setup(kTextColour, 0xff8c7db6u, nullptr);
  list.drawBackground = 0;
  list.drawFrame = 0;
  list.rowHeight = l;

  auto button = [&](SButtonCtrl& b, int32_t bx, int32_t by, int32_t size, const char* normal, const char* pressed,
                    int32_t command) {
    b.AddToWindowAt(this, bx, by, size, size, 0);
    b.SetupIconPair(Picture(normal), Picture(pressed), command, 0);
  };
  button(closeButton, x + 688, y + 428, 52, "controls/game/spellbookcancel", "controls/game/spellbookcancelp",
         kCommandClose);
  button(castButton, x + 688, y + 366, 52, "controls/game/spellbookcast", "controls/game/spellbookcastp",
         kCommandCast);
  button(pageUpButton, x + 688, y + 92, 52, "controls/inventory/spellmoreup2", "controls/inventory/spellmoreup2p",
         kCommandPageUp);
  button(pageDownButton, x + 688, y + 164, 52, "controls/inventory/spellmoredown2",
         "controls/inventory/spellmoredown2p", kCommandPageDown);
}

void SDialogSpellbook::LayoutTall() {
  LayoutWide();
  for (int32_t i = 0; i < kTabs; ++i) {
    tabButtons[i].x = x + 40 + 63 * i;
    tabButtons[i].y = y + 25;
  }
  const int32_t listTop = y + 25 + 52 + 15;
  list.height -= listTop - list.y;
  list.y = listTop;
  statusLabel.y = listTop;
  const int32_t closeX = list.x + list.width + 43;
  auto place = [](SCtrl& c, int32_t cx, int32_t cy, int32_t size) {
    c.x = cx;
    c.y = cy;
    c.width = size;
    c.height = size;
  };
  place(closeButton, closeX, y + 408, 72);
  place(castButton, closeX, y + 408 - 92, 72);
  place(pageUpButton, closeX - 2, listTop, 76);
  place(pageDownButton, closeX - 2, listTop + 76 + 15, 76);
}

void SDialogSpellbook::HighlightTab() {
  for (int32_t i = 0; i < kTabs; ++i) {
    if (i + 1 == tab)
      tabButtons[i].state |= SCtrl::kHighlighted;
    else
      tabButtons[i].state &= ~SCtrl::kHighlighted;
  }
}

void SDialogSpellbook::UpdatePageButtons() {
  SetVisible(pageUpButton, list.top > 0);
  SetVisible(pageDownButton, list.top + list.visibleRows < int32_t(list.rows.size()));
}

void SDialogSpellbook::AddSpellRows() {
  const SPlayer& player = Context().Player();
  if (IsRefused(player.race, tab) || tab < 1 || tab >= SPlayer::kSpellSchoolLists) return;
  const SSpells& spells = SGameContext::Spells(*game);
  for (const SSpell* spell : player.spellsBySchool[tab]) {
    const int32_t governing = spells.GetCategorySkill(spell->school);
    const int32_t skill = governing < 1 ? 0 : player.GetSkillValue(governing);
    const unsigned cost = unsigned(skill * spell->manaPerSkill / 100 + spell->baseMana);
    std::string text;
    String::Format(text, "%s (%u}mana)", spell->displayName != nullptr ? spell->displayName : "", cost);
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
    if (type == nullptr || type->itemClass != SItemType::kClassMagicItem || (type->flags & 0x10) != 0) continue;
    if (type->subclass != SItemType::kMagicWand && type->subclass != SItemType::kMagicEmptyWand) continue;
    const bool own = type->subclass == SItemType::kMagicEmptyWand;
    if (own && (entry.effects == nullptr || entry.effects->Empty())) continue;
    if (!player.CanUseItemCharges(entry)) continue;
    std::string name;
    type->GetDisplayName(&entry, name, true);
    std::string text = std::string(1, kWandGlyph) + name;
    const SEnchantmentList* effects = own ? entry.effects.get() : type->effects.get();
    if (effects != nullptr && !effects->Empty()) {
      const unsigned current = entry.value;
      const int32_t maximum = effects->First()->strength;
      std::string charges;
      if (int32_t(current) == maximum)
        String::Format(charges, current > 1 ? " (%u}charges)" : " (%u}charge)", current);
      else
        String::Format(charges, "}(%u/%u}charges)", current, unsigned(maximum));
      text += charges;
    }
    list.AddItem(std::to_string(i).c_str(), text.c_str(), 0);
  }
}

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
    if (type == nullptr || type->itemClass != SItemType::kClassMagicItem || (type->flags & 0x10) != 0) continue;
    const bool own = type->subclass == SItemType::kMagicBlankScroll && entry.effects != nullptr &&
                     !entry.effects->Empty();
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
  if (!list.HasValidSelection()) return nullptr;
  const std::string& key = list.rows[size_t(list.selection)].key;
  if (key.empty()) return nullptr;
  return Context().Player().GetInventoryEntry(int(std::strtol(key.c_str(), nullptr, 10)));
}

void SDialogSpellbook::ToggleSort() {
  sortBox.checked = sortBox.checked != 0 ? 0 : 1;
  Context().EditPreferences().spellsAreSorted = sortBox.checked != 0;
  Context().SavePreferences();
  Fill();
}

void SDialogSpellbook::SelectTab(int32_t newTab) {
  Context().Sounds().Play("bsnd_bookpage", kNamedSoundLevel, false);
  tab = newTab;
  Fill();
}

int32_t SDialogSpellbook::OnCommand(int32_t command) {
  if (command >= 208 && command <= 214) {
    SelectTab(command - 207);
    return 0;
  }
  switch (command) {
    case kCommandScrollTab:
      SelectTab(kScrollTab);
      return 0;
    case kCommandList:
      DialogParts::PlaySelectionClick(*this);
      UpdatePageButtons();
      return 0;
    case kCommandPageUp:
    case kCommandPageDown:
      DialogParts::PlaySelectionClick(*this);
      if (command == kCommandPageUp)
        list.PageUp();
      else
        list.PageDown();
      UpdatePageButtons();
      return 0;
    case kCommandCast:
    case kCommandClose:
      Context().Sounds().Play("bsnd_bookclose", kNamedSoundLevel, false);
      return parent != nullptr ? parent->OnCommand(command) : 0;
    case kCommandSort:
      DialogParts::PlaySelectionClick(*this);
      ToggleSort();
      return 0;
    default:
      return 0;
  }
}

int32_t SDialogSpellbook::OnKeyDown(int32_t gameKey) {
  switch (gameKey) {
    case kKeyStrafeLeft:
    case kKeyTurnLeft:
      SelectTab(tab <= 1 ? kTabs : tab - 1);
      return 0;
    case kKeyStrafeRight:
    case kKeyTurnRight:
      SelectTab(tab >= kTabs ? 1 : tab + 1);
      return 0;
    case kKeyUse:
    case kKeyCast:
      return OnCommand(kCommandCast);
    case kKeyCancel:
      return OnCommand(kCommandClose);
    default:
      return SWindow::OnKeyDown(gameKey);
  }
}

int32_t SDialogSpellbook::OnDoubleClick(int32_t px, int32_t py) {
  if (list.HitTest(px, py) && list.selection != -1) return OnCommand(kCommandCast);
  return SWindow::OnDoubleClick(px, py);
}
