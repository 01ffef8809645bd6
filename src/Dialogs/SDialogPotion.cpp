/*
 * Lists the player's potions by category on five tabs, with equal potions gathered into one row. A
 * fixed table of type names decides the category, and what it does not name falls to the last tab.
 * Fill does the main work: it lays the dialog out again, walks the inventory for the current tab,
 * groups and orders what it finds, and writes the rows or a message for an empty tab. The tabs,
 * the page buttons and the list commands are handled by the tabbed list that this class builds on,
 * which gets its pictures and commands from GetLook. Drinking itself is left to the parent.
 */
#include "Dialogs/SDialogPotion.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Core/GamePictures.h"
#include "Core/Preferences.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Dialogs/DialogParts.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SSounds.h"

namespace {

// Turns four rows of type names into a map from name to tab number, 1 to 4.
std::map<std::string, int32_t> MakeCategories() {
  // The second size is that of the longest row, the fourth, with 46 names. Shorter rows are filled
  // up with null pointers, which the loop below skips. A longer row needs a larger size here.
  static const char* const kByCategory[4][46] = {
      {"base_phealfull", "base_phealfullhm", "base_phealhm", "base_phealsmall", "base_phealstrong",
       "base_pmanafull", "base_pmanafullhm", "base_pmanahm", "base_pmanasmall", "base_pmanastrong",
       "base_punholyfull", "base_punholyfullhm", "base_punholyhm", "base_punholysmall", "base_punholystrong"},
      {"base_pcureparalysis", "base_pcureparalysishm", "base_pcureplague", "base_pcureplaguehm",
       "base_pcurepoison", "base_pcurepoisonhm", "base_pcurewarrt", "base_pcurewarrthm", "base_pdispel",
       "base_pdispelhm"},
      {"base_presistdiseaseshm",       "base_presistdiseasessmall",   "base_presistdiseasesstrong",
       "base_presistdiseasesultimate", "base_presistmagichm",         "base_presistmagicsmall",
       "base_presistmagicstrong",      "base_presistmagicultimate",   "base_presistparalysishm",
       "base_presistparalysissmall",   "base_presistparalysisstrong", "base_presistparalysisultimate",
       "base_presistplaguehm",         "base_presistplaguesmall",     "base_presistplaguestrong",
       "base_presistpoisonhm",         "base_presistpoisonsmall",     "base_presistpoisonstrong",
       "base_presistpoisonultimate",   "base_presistwarrthm",         "base_presistwarrtsmall",
       "base_presistwarrtstrong"},
      {"base_permdexterity",       "base_permdexterityhm",
       "base_permendurance",       "base_permendurancehm",
       "base_permintelligence",    "base_permintelligencehm",
       "base_permpersonality",     "base_permpersonalityhm",
       "base_permstrength",        "base_permstrengthhm",
       "base_pfeatherhm",          "base_pfeathersmall",
       "base_pfeatherstrong",      "base_pfeatherultimate",
       "base_pfortifydexhm",       "base_pfortifydexsmall",
       "base_pfortifydexstrong",   "base_pfortifydexultimate",
       "base_pfortifyendhm",       "base_pfortifyendsmall",
       "base_pfortifyendstrong",   "base_pfortifyendultimate",
       "base_pfortifyinthm",       "base_pfortifyintsmall",
       "base_pfortifyintstrong",   "base_pfortifyintultimate",
       "base_pfortifymagichm",     "base_pfortifymagicsmall",
       "base_pfortifymagicstrong", "base_pfortifymagicultimate",
       "base_pfortifymanahm",      "base_pfortifymanasmall",
       "base_pfortifymanastrong",  "base_pfortifymanaultimate",
       "base_pfortifymeleehm",     "base_pfortifymeleesmall",
       "base_pfortifymeleestrong", "base_pfortifymeleeultimate",
       "base_pfortifyperhm",       "base_pfortifypersmall",
       "base_pfortifyperstrong",   "base_pfortifyperultimate",
       "base_pfortifystrhm",       "base_pfortifystrsmall",
       "base_pfortifystrstrong",   "base_pfortifystrultimate"}};
  std::map<std::string, int32_t> map;
  for (int32_t c = 0; c < 4; ++c)
    for (const char* name : kByCategory[c])
      if (name != nullptr) map.emplace(name, c + 1);
  return map;
}

constexpr const char* kPotionTabPictures[SDialogPotion::kCategories][2] = {
    {"controls/potioncats/healing"_picture, "controls/potioncats/healingb"_picture},
    {"controls/potioncats/curing"_picture, "controls/potioncats/curingb"_picture},
    {"controls/potioncats/protection"_picture, "controls/potioncats/protectionb"_picture},
    {"controls/potioncats/boost"_picture, "controls/potioncats/boostb"_picture},
    {"controls/potioncats/others"_picture, "controls/potioncats/othersb"_picture}};

// In tab order, as are the pictures and the commands: tab 1 reads entry 0.
constexpr const char* kEmptyMessages[SDialogPotion::kCategories] = {
    "Vous n'avez plus de potion de soin ou de mana.", "Vous n'avez aucune potion de gu$rison.",
    "Vous n'avez aucune potion de r$sistance. ",
    "Vous n'avez aucune potion d'augmentation permanente ou temporaire.",
    "Vous n'avez aucune potion non identifi$e."};

constexpr const char* kPotionSortCaption = "Trier";
constexpr uint32_t kPotionTextColour = 0xff00141eu;
constexpr uint32_t kPotionStatusBottom = 0xff6496c8u;
// These have to stay consecutive, because OnCommand gets the tab number by subtracting the first
// command.
constexpr int32_t kPotionTabCommands[SDialogPotion::kCategories] = {871, 872, 873, 874, 875};

// One row in the making: a potion type, how many inventory entries have it, and the index of the
// first of them.
struct Group {
  const SItemType* type;
  int32_t count;
  int32_t first;
};

}  // namespace

// Built once during static initialisation and constant from then on.
const std::map<std::string, int32_t> PotionCategories = MakeCategories();

const SDialogTabbedList::Look& SDialogPotion::GetLook() const {
  // Static, so the reference handed out stays valid and the record is built on the first call
  // alone. The values are matched to the fields by position: a new field in Look must get its
  // value at the same place here.
  static const Look look{
      "Dialogs/SDialogPotion",
      265,
      "controls/game/potionback"_picture,
      kCategories,
      kPotionTabPictures,
      kPotionTabCommands,
      {"controls/game/potiondrink"_picture, "controls/game/potiondrinkp"_picture},
      {"controls/game/potioncancel"_picture, "controls/game/potioncancelp"_picture},
      {"controls/inventory/potionmoreup"_picture, "controls/inventory/potionmoreupp"_picture},
      {"controls/inventory/potionmoredown"_picture, "controls/inventory/potionmoredownp"_picture},
      kCommandDrink,
      kCommandClose,
      kCommandPageUp,
      kCommandPageDown,
      kCommandList,
      kCommandSort,
      kKeyDrink,
      0xffb0a091u};
  return look;
}

void SDialogPotion::PlaceOwnControls(int32_t t) {
  // The box is as wide as its picture, the caption in the current font and 15 of spacing, so a
  // longer caption widens it.
  const Daxo::Image* box = CheckBoxPicture();
  sortBox.AddToWindowAt(this, x + 477, y + 30, box->width + font->GetTextWidth(kPotionSortCaption) + 15, t,
                        0);
  sortBox.SetCaption(kPotionSortCaption, kCommandSort, kPotionTextColour);
  // The tick is read from the preferences at each layout and so survives the rebuild that Fill
  // does.
  sortBox.checked = Context().GetPreferences().potionsAreSorted ? 1 : 0;
  // The empty category's message stands where the rows would.
  statusLabel.AddToWindowAt(this, x + 40, y + 92, 598, ListHeight(t), 0);
  statusLabel.align = SLabelCtrl::kAlignLeft;
  statusLabel.topColour = kPotionTextColour;
  statusLabel.bottomColour = kPotionStatusBottom;
  statusLabel.SetText("");
}

// Moves the sort box up by 5 from where PlaceOwnControls puts it, so it has to run after that.
void SDialogPotion::ArrangeTall() {
  sortBox.y = y + 25;
}

// Stores the choice and nothing more; the rows take the new order when Fill next runs.
void SDialogPotion::SetSortPreference(bool sorted) {
  Context().EditPreferences().potionsAreSorted = sorted;
}

// Rebuilds the whole dialog for the current tab. It has to run again whenever the inventory
// changes, since the rows carry inventory indices.
void SDialogPotion::Fill() {
  // Taken before Layout and the clearing below, which would lose it.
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
    // A name missing from the table gives the last category, so an unlisted potion still appears
    // somewhere.
    const int32_t category = known != PotionCategories.end() ? known->second : kCategories;
    if (category != tab) continue;
    // Potions are the same when they share the type object, not when their names agree. Entries 2,
    // 5 and 9 of one type become a single group with count 3 and first 2.
    auto same = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.type == type; });
    if (same != groups.end())
      ++same->count;
    else
      groups.push_back(Group{type, 1, i});
  }
  // Common types come first; the stable sort leaves types of equal frequency in inventory order.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Group& a, const Group& b) { return a.type->frequency > b.type->frequency; });
  for (const Group& g : groups) {
    std::string text = g.type->displayName != nullptr ? g.type->displayName : "";
    // A count is added from two upwards: three of a kind end in " (3)", a single one shows its
    // bare name.
    if (g.count > 1) text += " (" + std::to_string(g.count) + ")";
    // The row's key is the inventory index of the group's first potion, written as text.
    list.AddItem(std::to_string(g.first).c_str(), text.c_str(), 0);
  }
  // Sorts the finished rows rather than the groups, so that each key moves along with its text.
  // Unsorted, the order by frequency stands.
  if (Context().GetPreferences().potionsAreSorted)
    std::stable_sort(list.rows.begin(), list.rows.end(),
                     [](const SListBoxItem& a, const SListBoxItem& b) { return a.text < b.text; });

  // Whole rows that fit: a height of 300 with rows of 28 gives 10. Without a row height the count
  // is 0, which avoids a division by zero.
  list.visibleRows = list.rowHeight > 0 ? list.height / list.rowHeight : 0;
  list.top = 0;
  if (!list.rows.empty()) list.selection = 0;
  // What is remembered is a position, not a potion: when the row above it has gone, the same
  // number names the next potion down.
  list.SetSelection(remembered);

  // Has to come before the message lookup, which uses tab - 1 as an index.
  if (tab < 1 || tab > kCategories) FATAL_ERROR("Dialogs/SDialogPotion", 215);
  statusLabel.SetText(list.rows.empty() ? kEmptyMessages[tab - 1] : "");
  // Comes last, as it depends on the rows and the scroll position set above.
  UpdatePageButtons();
}

// Drinking is passed up without touching the list or the inventory; with no parent it does
// nothing.
int32_t SDialogPotion::OnCommand(int32_t command) {
  if (command == kCommandDrink) return parent != nullptr ? parent->OnCommand(kCommandDrink) : 0;
  if (command == kCommandClose) return DialogParts::Close(*this, kCommandClose);
  if (command >= kCommandFirstTab && command < kCommandFirstTab + kCategories) {
    // Tabs count from 1: the first tab command plus 2 selects tab 3.
    SelectTab(command - kCommandFirstTab + 1);
    return 0;
  }
  // What is left, such as paging and sorting, goes to the shared list handling.
  OnListCommand(command);
  return 0;
}
