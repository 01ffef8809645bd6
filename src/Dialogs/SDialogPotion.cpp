#include "Dialogs/SDialogPotion.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Core/Preferences.h"
#include "Core/SFont.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Dialogs/DialogParts.h"
#include "Game/SExplorationHost.h"
#include "Game/SGameContext.h"
#include "Game/SItemList.h"
#include "Game/SPlayer.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SSounds.h"

namespace {

std::map<std::string, int32_t> MakeCategories() {
  static const char* const kByCategory[4][46] = {
      {"base_phealfull", "base_phealfullhm", "base_phealhm", "base_phealsmall", "base_phealstrong",
       "base_pmanafull", "base_pmanafullhm", "base_pmanahm", "base_pmanasmall", "base_pmanastrong",
       "base_punholyfull", "base_punholyfullhm", "base_punholyhm", "base_punholysmall", "base_punholystrong"},
      {"base_pcureparalysis", "base_pcureparalysishm", "base_pcureplague", "base_pcureplaguehm",
       "base_pcurepoison", "base_pcurepoisonhm", "base_pcurewarrt", "base_pcurewarrthm", "base_pdispel",
       "base_pdispelhm"},
      {"base_presistdiseaseshm", "base_presistdiseasessmall", "base_presistdiseasesstrong",
       "base_presistdiseasesultimate", "base_presistmagichm", "base_presistmagicsmall",
       "base_presistmagicstrong", "base_presistmagicultimate", "base_presistparalysishm",
       "base_presistparalysissmall", "base_presistparalysisstrong", "base_presistparalysisultimate",
       "base_presistplaguehm", "base_presistplaguesmall", "base_presistplaguestrong", "base_presistpoisonhm",
       "base_presistpoisonsmall", "base_presistpoisonstrong", "base_presistpoisonultimate",
       "base_presistwarrthm", "base_presistwarrtsmall", "base_presistwarrtstrong"},
      {"base_permdexterity", "base_permdexterityhm", "base_permendurance", "base_permendurancehm",
       "base_permintelligence", "base_permintelligencehm", "base_permpersonality", "base_permpersonalityhm",
       "base_permstrength", "base_permstrengthhm", "base_pfeatherhm", "base_pfeathersmall",
       "base_pfeatherstrong", "base_pfeatherultimate", "base_pfortifydexhm", "base_pfortifydexsmall",
       "base_pfortifydexstrong", "base_pfortifydexultimate", "base_pfortifyendhm", "base_pfortifyendsmall",
       "base_pfortifyendstrong", "base_pfortifyendultimate", "base_pfortifyinthm", "base_pfortifyintsmall",
       "base_pfortifyintstrong", "base_pfortifyintultimate", "base_pfortifymagichm",
       "base_pfortifymagicsmall", "base_pfortifymagicstrong", "base_pfortifymagicultimate",
       "base_pfortifymanahm", "base_pfortifymanasmall", "base_pfortifymanastrong",
       "base_pfortifymanaultimate", "base_pfortifymeleehm", "base_pfortifymeleesmall",
       "base_pfortifymeleestrong", "base_pfortifymeleeultimate", "base_pfortifyperhm",
       "base_pfortifypersmall", "base_pfortifyperstrong", "base_pfortifyperultimate", "base_pfortifystrhm",
       "base_pfortifystrsmall", "base_pfortifystrstrong", "base_pfortifystrultimate"}};
  std::map<std::string, int32_t> map;
  for (int32_t c = 0; c < 4; ++c)
    for (const char* name : kByCategory[c])
      if (name != nullptr) map.emplace(name, c + 1);
  return map;
}

constexpr const char* kTabPictures[SDialogPotion::kCategories][2] = {
    {"controls/potioncats/healing", "controls/potioncats/healingb"},
    {"controls/potioncats/curing", "controls/potioncats/curingb"},
    {"controls/potioncats/protection", "controls/potioncats/protectionb"},
    {"controls/potioncats/boost", "controls/potioncats/boostb"},
    {"controls/potioncats/others", "controls/potioncats/othersb"}};

constexpr const char* kEmptyMessages[SDialogPotion::kCategories] = {
    "Vous n'avez plus de potion de soin ou de mana.", "Vous n'avez aucune potion de gu$rison.",
    "Vous n'avez aucune potion de r$sistance. ",
    "Vous n'avez aucune potion d'augmentation permanente ou temporaire.",
    "Vous n'avez aucune potion non identifi$e."};

constexpr const char* kSortCaption = "Trier";
constexpr uint32_t kTextColour = 0xff00141eu;
constexpr uint32_t kStatusBottom = 0xff6496c8u;
constexpr int32_t kNamedSoundLevel = 10;

const Daxo::Image* Picture(const char* id) {
  return Daxo::ResourceSystem::Instance().GetOrFail<Daxo::Image>(id);
}

void SetVisible(SCtrl& c, bool visible) {
  if (visible)
    c.state |= SCtrl::kVisible;
  else
    c.state &= ~SCtrl::kVisible;
}

struct Group {
  const SItemType* type;
  int32_t count;
  int32_t first;
};

}  // namespace

const std::map<std::string, int32_t> PotionCategories = MakeCategories();

void SDialogPotion::Attach(SGame* owner) {
  SWindow::Attach(owner);
  tab = 1;
}

void SDialogPotion::Relayout() {
  Fill();
}

int32_t SDialogPotion::Update() {
  SWindow::Update();
  return 0;
}

void SDialogPotion::Layout() {
  const int32_t code = ScreenLayoutCode({"Dialogs/SDialogPotion", 265});
  if (code <= 26)
    LayoutWide();
  else
    LayoutTall();
}

void SDialogPotion::LayoutWide() {
  const Rect view = Context().Exploration() != nullptr ? Context().Exploration()->GetViewRect() : Rect{};
  width = kWidth;
  height = kHeight;
  x = view.x + view.width - kWidth;
  y = view.y + view.height - kHeight;
  const int32_t t = font->GetTextHeight();
  background.CreateSized(this, "controls/game/potionback", x, y);
  for (int32_t i = 0; i < kCategories; ++i) {
    tabButtons[i].AddToWindowAt(this, x + 40 + 59 * i, y + 30, 52, 52, 0);
    tabButtons[i].SetupIconPair(Picture(kTabPictures[i][0]), Picture(kTabPictures[i][1]), kCommandFirstTab + i, 0);
  }
  const Daxo::Image* box = Picture("controls/general/checkbox-off");
  sortBox.AddToWindowAt(this, x + 477, y + 30, box->width + font->GetTextWidth(kSortCaption) + 15, t, 0);
  sortBox.SetCaption(kSortCaption, kCommandSort, kTextColour);
  sortBox.checked = Context().GetPreferences().potionsAreSorted ? 1 : 0;

  list.AddToWindowAt(this, x + 40, y + 92, 598, 388, kCommandList);
  list.Setup(kTextColour, 0xffb0a091u, nullptr);
  list.drawBackground = 0;
  list.drawFrame = 0;
  list.rowHeight = font->GetLineHeight();

  statusLabel.AddToWindowAt(this, list.x, list.y, list.width, list.height, 0);
  statusLabel.align = SLabelCtrl::kAlignLeft;
  statusLabel.topColour = kTextColour;
  statusLabel.bottomColour = kStatusBottom;
  statusLabel.SetText("");

  auto button = [&](SButtonCtrl& b, int32_t bx, int32_t by, int32_t size, const char* normal, const char* pressed,
                    int32_t command) {
    b.AddToWindowAt(this, bx, by, size, size, 0);
    b.SetupIconPair(Picture(normal), Picture(pressed), command, 0);
  };
  button(closeButton, x + 688, y + 428, 52, "controls/game/potioncancel", "controls/game/potioncancelp",
         kCommandClose);
  button(drinkButton, x + 688, y + 366, 52, "controls/game/potiondrink", "controls/game/potiondrinkp",
         kCommandDrink);
  button(pageUpButton, x + 688, y + 92, 52, "controls/inventory/potionmoreup", "controls/inventory/potionmoreupp",
         kCommandPageUp);
  button(pageDownButton, x + 688, y + 164, 52, "controls/inventory/potionmoredown",
         "controls/inventory/potionmoredownp", kCommandPageDown);
}

void SDialogPotion::LayoutTall() {
  LayoutWide();
  // The tall screens get larger buttons and tabs a little higher and wider apart.
  for (int32_t i = 0; i < kCategories; ++i) {
    tabButtons[i].x = x + 40 + 63 * i;
    tabButtons[i].y = y + 25;
  }
  sortBox.y = y + 25;
  const int32_t listTop = y + 25 + 52 + 15;
  list.y = listTop;
  list.height = y + kHeight - 20 - listTop;
  statusLabel.y = list.y;
  statusLabel.height = list.height;
  const int32_t closeX = list.x + list.width + 43;
  auto place = [](SCtrl& c, int32_t cx, int32_t cy, int32_t size) {
    c.x = cx;
    c.y = cy;
    c.width = size;
    c.height = size;
  };
  place(closeButton, closeX, y + 408, 72);
  place(drinkButton, closeX, y + 408 - 92, 72);
  place(pageUpButton, closeX - 2, listTop, 76);
  place(pageDownButton, closeX - 2, listTop + 76 + 15, 76);
}

void SDialogPotion::HighlightTab() {
  for (int32_t i = 0; i < kCategories; ++i) {
    if (i + 1 == tab)
      tabButtons[i].state |= SCtrl::kHighlighted;
    else
      tabButtons[i].state &= ~SCtrl::kHighlighted;
  }
}

void SDialogPotion::UpdatePageButtons() {
  SetVisible(pageUpButton, list.top > 0);
  SetVisible(pageDownButton, list.top + list.visibleRows < int32_t(list.rows.size()));
}

void SDialogPotion::Fill() {
  const int32_t remembered = list.selection;
  ClearChildren();
  drawBackground = 0;
  Layout();
  HighlightTab();
  list.Clear();
  list.selection = -1;

  std::vector<Group> groups;
  const SItemList& inventory = Context().Player().inventory;
  for (int32_t i = 0; i < inventory.Count(); ++i) {
    const SItemType* type = inventory.GetEntry(i)->type;
    if (type == nullptr || type->itemClass != SItemType::kClassPotion || (type->flags & 0x10) != 0) continue;
    const char* name = type->name.name != nullptr ? type->name.name : "";
    const auto known = PotionCategories.find(name);
    const int32_t category = known != PotionCategories.end() ? known->second : kCategories;
    if (category != tab) continue;
    auto same = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.type == type; });
    if (same != groups.end())
      ++same->count;
    else
      groups.push_back(Group{type, 1, i});
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Group& a, const Group& b) { return a.type->frequency > b.type->frequency; });
  for (const Group& g : groups) {
    std::string text = g.type->displayName != nullptr ? g.type->displayName : "";
    if (g.count > 1) text += " (" + std::to_string(g.count) + ")";
    list.AddItem(std::to_string(g.first).c_str(), text.c_str(), 0);
  }
  if (Context().GetPreferences().potionsAreSorted)
    std::stable_sort(list.rows.begin(), list.rows.end(),
                     [](const SListBoxItem& a, const SListBoxItem& b) { return a.text < b.text; });

  list.visibleRows = list.rowHeight > 0 ? list.height / list.rowHeight : 0;
  list.top = 0;
  if (!list.rows.empty()) list.selection = 0;
  list.SetSelection(remembered);

  if (tab < 1 || tab > kCategories) FATAL_ERROR("Dialogs/SDialogPotion", 215);
  statusLabel.SetText(list.rows.empty() ? kEmptyMessages[tab - 1] : "");
  UpdatePageButtons();
}

SItemEntry* SDialogPotion::GetChosenItem() const {
  if (!list.HasValidSelection()) return nullptr;
  const std::string& key = list.rows[size_t(list.selection)].key;
  if (key.empty()) return nullptr;
  const long index = std::strtol(key.c_str(), nullptr, 10);
  if (index < 0) return nullptr;
  return Context().Player().GetInventoryEntry(int(index));
}

void SDialogPotion::ToggleSort() {
  sortBox.checked = sortBox.checked != 0 ? 0 : 1;
  Context().EditPreferences().potionsAreSorted = sortBox.checked != 0;
  Context().SavePreferences();
  Fill();
}

void SDialogPotion::SwitchTab(int32_t category) {
  Context().Sounds().Play("bsnd_bookpage", kNamedSoundLevel, false);
  tab = category;
  Fill();
}

int32_t SDialogPotion::OnCommand(int32_t command) {
  switch (command) {
    case kCommandPageUp:
    case kCommandPageDown:
      DialogParts::PlaySelectionClick(*this);
      if (command == kCommandPageUp)
        list.PageUp();
      else
        list.PageDown();
      UpdatePageButtons();
      return 0;
    case kCommandDrink:
      return parent != nullptr ? parent->OnCommand(kCommandDrink) : 0;
    case kCommandClose:
      return DialogParts::Close(*this, kCommandClose);
    case kCommandList:
      DialogParts::PlaySelectionClick(*this);
      UpdatePageButtons();
      return 0;
    case kCommandSort:
      DialogParts::PlaySelectionClick(*this);
      ToggleSort();
      return 0;
    default:
      if (command >= kCommandFirstTab && command < kCommandFirstTab + kCategories) {
        SwitchTab(command - kCommandFirstTab + 1);
      }
      return 0;
  }
}

int32_t SDialogPotion::OnKeyDown(int32_t gameKey) {
  switch (gameKey) {
    case kKeyStrafeLeft:
    case kKeyTurnLeft:
      SwitchTab(tab == 1 ? kCategories : tab - 1);
      return 0;
    case kKeyStrafeRight:
    case kKeyTurnRight:
      SwitchTab(tab == kCategories ? 1 : tab + 1);
      return 0;
    case kKeyUse:
    case kKeyDrink:
      return OnCommand(kCommandDrink);
    case kKeyCancel:
      return OnCommand(kCommandClose);
    default:
      return SWindow::OnKeyDown(gameKey);
  }
}

int32_t SDialogPotion::OnDoubleClick(int32_t px, int32_t py) {
  if (list.HitTest(px, py) && list.selection != -1) return OnCommand(kCommandDrink);
  return SWindow::OnDoubleClick(px, py);
}
