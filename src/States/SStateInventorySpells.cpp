// The spells page: the known spells of six schools, the wands and the scrolls, and the selected
// entry's text, effects and mana cost.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Core/GamePictures.h"
#include "Core/NumberText.h"
#include "Core/Preferences.h"
#include "Core/SFont.h"
#include "Core/String.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Game/SSoundManager.h"
#include "Objects/SEnchantment.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SSounds.h"
#include "Objects/SSpell.h"
#include "Objects/SSpells.h"
#include "States/PageArrows.h"
#include "States/SStateInventory.h"

namespace {

// Seven consecutive commands start here, so 208 opens page 1 and 214 opens page 7. The scroll page
// has a separate command, kCommandScrollPage, and every range check has to test for it as well.
constexpr int32_t kFirstPageCommand = 208;
constexpr uint32_t kSpellsTitleTop = 0xff000078u;
constexpr uint32_t kSpellsTitleBottom = 0xff6f87abu;
constexpr uint32_t kFill = 0xbe140a00u;
constexpr uint32_t kSpellsTextColour = 0xff8c7db6u;
constexpr char kScrollGlyph = char(181);
constexpr char kWandGlyph = char(182);
constexpr int32_t kSpellsLeftBar = 114;
constexpr int32_t kSpellsBottomBar = 100;
constexpr int32_t kSpellsNarrowBottomBar = 92;
constexpr const char* kDescriptionCaption = "Description:";

// One screen code's numbers. Heights of 0 run the frame down to H - 80; side-by-side layouts put the
// description at the title's height.
struct SpellsLayout {
  // Positional data: SpellsLayoutOf fills these fields by order, not by name, so a field added or
  // moved here means changing the initialiser of each screen code.
  const char* background;
  int32_t bgX, bgY, bgW, bgH;  // bgW 0: the picture's own size
  // step runs from one button's left edge to the next. Buttons are 52 wide, so a step of 59 leaves
  // a gap of 7 and a step of 63 a gap of 11.
  int32_t buttonX, buttonY, step;
  int32_t listW, listH;
  // arrow is the side of a square button, arrowGap its distance from the frame's right edge, and
  // arrowStep the distance between the tops of the two arrows.
  int32_t arrow, arrowGap, arrowStep;
  bool keyed;
  bool sideBySide;
  int32_t descriptionX;    // side by side only
  int32_t descriptionGap;  // stacked: below the list frame
  int32_t descriptionW, descriptionH;
  // Measured from the bottom of the page buttons to the top of the page title.
  int32_t titleGap;
  bool blankAfterTitle;
};

// The spell page's backdrop of each shape of screen.
constexpr const char* kSpells16x9 = "controls/inventory/background-spells16x9"_picture;
constexpr const char* kSpells3x4 = "controls/inventory/background-spells3x4"_picture;
constexpr const char* kSpells4x3 = "controls/inventory/background-spells4x3"_picture;
constexpr const char* kSpellsI9x16 = "controls/inventory/background-spellsI9x16"_picture;
constexpr const char* kSpellsI16x9 = "controls/inventory/background-spellsI16x9"_picture;

// L is the font's line height. The stacked layouts size their frames in lines, so they grow with
// the font, while the side-by-side ones leave both heights at 0 and let LayoutSpells stretch the
// frames down the screen.
SpellsLayout SpellsLayoutOf(int32_t code, int32_t W, int32_t H, int32_t L) {
  switch (code) {
    case 19:
      return {kSpells16x9, 128, 0,    0,    0,    215, 70,  59, 720, 0,   52,
              10,          64,  true, true, 1110, 0,   710, 0,  15,  true};
    case 20:
      return {kSpells16x9, 128, 0,    1600, 1080, 184, 70,  59, 700, 0,   52,
              0,           64,  true, true, 974,  0,   690, 0,  15,  true};
    case 21:
      return {kSpells3x4, 0,  0,   W,     H - kSpellsBottomBar,
              150,        40, 59,  820,   9 * L,
              52,         0,  64,  true,  false,
              0,          20, 820, 9 * L, 15,
              true};
    case 22:
      return {kSpells4x3, 122, 0,    1318, 1080, 220, 70,  59, 510, 0,   52,
              0,          64,  true, true, 800,  0,   580, 0,  15,  true};
    case 23:
      return {kSpells4x3, 122, 0,    1798, 1080, 270, 70,  59, 550, 0,   52,
              0,          64,  true, true, 900,  0,   850, 0,  15,  true};
    case 24:
      return {kSpells3x4, 0,  0,   W,      H - kSpellsBottomBar,
              150,        40, 59,  820,    14 * L,
              52,         0,  64,  true,   false,
              0,          20, 820, 12 * L, 15,
              true};
    case 25:
      return {kSpells4x3, 122, 0,    1606, 1080, 250, 70,  59, 550, 0,   52,
              0,          64,  true, true, 880,  0,   700, 0,  15,  true};
    case 26:
      return {kSpells3x4, 0,  0,   W,      H - kSpellsBottomBar,
              150,        40, 59,  820,    12 * L,
              52,         0,  64,  true,   false,
              0,          20, 820, 12 * L, 15,
              true};
    case 27:
      // The extra 40 pays for the list's margin of 20 above and below. With L at 30 the frame is
      // 280 high and the list inside gets 240, exactly eight lines.
      return {kSpellsI9x16,
              0,
              0,
              W,
              H - kSpellsNarrowBottomBar,
              30,
              40,
              63,
              640,
              8 * L + 40,
              76,
              0,
              91,
              false,
              false,
              0,
              20,
              640,
              8 * L + 40,
              15,
              true};
    case 29:
      return {kSpellsI9x16,
              0,
              0,
              W,
              H - kSpellsNarrowBottomBar,
              30,
              30,
              63,
              640,
              7 * L + 40,
              76,
              0,
              91,
              false,
              false,
              0,
              0,
              640,
              6 * L + 40,
              15,
              false};
    // LayoutSpells has already refused codes outside 19 to 30, so no other code lands here from
    // that call.
    default:  // 28 and 30
      return {kSpellsI16x9,
              kSpellsLeftBar,
              0,
              W - kSpellsLeftBar,
              H,
              kSpellsLeftBar + 50,
              20,
              63,
              800,
              4 * L + 40,
              76,
              0,
              91,
              false,
              false,
              0,
              10,
              800,
              4 * L + 40,
              10,
              false};
  }
}

// The effects an entry carries for the page: its own for blank scrolls and empty wands, the type's
// for scrolls and wands.
const SEnchantmentList* CarriedEffects(const SItemEntry& entry) {
  // The result is borrowed from the entry or its type, so it must not be kept beyond either. Null
  // means there is nothing to describe: no type, another subclass, or a list that was not set.
  const SItemType* type = entry.type;
  if (type == nullptr) return nullptr;
  switch (type->subclass) {
    case SItemType::kMagicBlankScroll:
    case SItemType::kMagicEmptyWand:
      return entry.effects.get();
    case SItemType::kMagicScroll:
    case SItemType::kMagicWand:
      return type->effects.get();
    default:
      return nullptr;
  }
}

}  // namespace

// Places the controls from top to bottom, each measured from the one before: buttons, title, list
// frame, list, then the description. The order matters because later positions read the x, y,
// width and height of frames already added to the window. No rows or spell text are filled in
// here; RebuildSpellList does that.
void SStateInventory::LayoutSpells() {
  SGameContext context = Context();
  const int32_t code = context.ScreenLayoutCode();
  // Must come before SpellsLayoutOf, whose default case would otherwise accept an unknown code and
  // give it the layout of 28 and 30.
  if (code < 19 || code > 30) FATAL_ERROR("States/SStateInventorySpells", 54);
  const int32_t W = context.LogicalWidth();
  const int32_t H = context.LogicalHeight();
  const int32_t TH = font->GetTextHeight();
  const int32_t LH = font->GetLineHeight();
  const SpellsLayout at = SpellsLayoutOf(code, W, H, LH);
  SControlPictures& pictures = context.Pictures();

  if (at.bgW == 0)
    spellBackground.CreateSized(this, at.background, at.bgX, at.bgY);
  else
    spellBackground.CreateFromName(this, at.background, at.bgX, at.bgY, at.bgW, at.bgH);

  // Button i stands for page i + 1, the same pairing that UpdateSpellPageTabs and SelectSpellPage
  // use. The first seven send consecutive commands and the last sends the scroll page's own.
  for (int32_t i = 0; i < kSpellPages; ++i) {
    SButtonCtrl& button = spellPageButtons[i];
    const int32_t command = i < 7 ? kFirstPageCommand + i : kCommandScrollPage;
    button.AddToWindowAt(this, at.buttonX + at.step * i, at.buttonY, 52, 52, command);
    if (i < 7)
      button.SetupIconSet(pictures.spellCategoryButtons[i], command, 0);
    else
      button.SetupIconPair(pictures.scrollCategoryButton[0], pictures.scrollCategoryButton[1], command, 0);
  }

  auto label = [&](SLabelCtrl& control, int32_t px, int32_t py, int32_t w, const char* text) {
    control.AddToWindowAt(this, px, py, w, TH, 0);
    control.align = SLabelCtrl::kAlignLeft;
    control.topColour = kSpellsTitleTop;
    control.bottomColour = kSpellsTitleBottom;
    control.SetText(text);
  };
  auto frame = [&](SFrameCtrl& control, int32_t px, int32_t py, int32_t w, int32_t h, bool filled) {
    control.AddToWindowAt(this, px, py, w, h, 0);
    control.borderSet = &pictures.patternBorder;
    control.edgeMask = 15;
    control.fill = filled ? 1 : 0;
    control.fillWhole = 0;
    control.fillColour = kFill;
  };
  // Both arrows hang on the frame's lower right corner: the down arrow ends level with the frame's
  // bottom and the up arrow sits arrowStep higher. For a frame at x 215, 720 wide, with a gap of
  // 10, they start at x 945. A frame ending at y 1000 with arrows of 52 and a step of 64 puts
  // their tops at 948 and 884.
  auto arrows = [&](SButtonCtrl& down, SButtonCtrl& up, const SFrameCtrl& against, int32_t downId,
                    int32_t upId, bool keyed) {
    const int32_t ax = against.x + against.width + at.arrowGap;
    const int32_t downY = against.y + against.height - at.arrow;
    down.AddToWindowAt(this, ax, downY, at.arrow, at.arrow, downId);
    down.SetupIconPair(pictures.spellMoreButtons2[1][0], pictures.spellMoreButtons2[1][1], downId, 0);
    down.keyed = keyed ? 1 : 0;
    up.AddToWindowAt(this, ax, downY - at.arrowStep, at.arrow, at.arrow, upId);
    up.SetupIconPair(pictures.spellMoreButtons2[0][0], pictures.spellMoreButtons2[0][1], upId, 0);
    up.keyed = keyed ? 1 : 0;
  };

  // The 52 is the height of the page buttons. With buttons at y 70 and a gap of 15 the title
  // starts at 137.
  const int32_t titleY = at.buttonY + 52 + at.titleGap;
  label(spellPageTitle, at.buttonX, titleY, 400, "");
  const int32_t frameY = titleY + TH + 10;
  // A height of 0 becomes whatever is left above H - 80. With H at 1080 and the frame starting at
  // 177 that is 823, so the frame ends at 1000.
  frame(spellListFrame, at.buttonX, frameY, at.listW, at.listH != 0 ? at.listH : H - 80 - frameY, true);
  spellList.AddToWindowAt(this, spellListFrame.x + 20, spellListFrame.y + 20, spellListFrame.width - 40,
                          spellListFrame.height - 40, kCommandSpellList);
  spellList.Setup(kSpellsTextColour, kFill, nullptr);
  spellList.drawBackground = 0;
  spellList.drawFrame = 0;
  // The list's arrows take the layout's keyed flag; the description's pair further down is given
  // false in all layouts.
  arrows(spellListDownButton, spellListUpButton, spellListFrame, kCommandSpellListDown, kCommandSpellListUp,
         at.keyed);

  // Side by side, the description has its own x and shares the title's y, so both frames start at
  // the same height. Stacked, it lines up with the buttons and follows the bottom of the list
  // frame, which must be placed by now.
  const int32_t dx = at.sideBySide ? at.descriptionX : at.buttonX;
  const int32_t dy = at.sideBySide ? titleY : spellListFrame.y + spellListFrame.height + at.descriptionGap;
  label(spellDescriptionLabel, dx, dy, font->GetTextWidth(kDescriptionCaption), kDescriptionCaption);
  const int32_t descriptionY = dy + TH + 10;
  frame(spellDescriptionFrame, dx, descriptionY, at.descriptionW,
        at.descriptionH != 0 ? at.descriptionH : H - 80 - descriptionY, false);
  spellDescription.AddToWindowAt(this, spellDescriptionFrame.x + 16, spellDescriptionFrame.y + 16,
                                 spellDescriptionFrame.width - 32, spellDescriptionFrame.height - 32, 0);
  spellDescription.Setup(0xff797ac7u, kSpellsTextColour, kFill, true, 4, 4, 0xffffffffu, 0xffffffffu);
  spellDescription.gapAfterTitle = at.blankAfterTitle ? 1 : 0;
  arrows(spellDescriptionDownButton, spellDescriptionUpButton, spellDescriptionFrame, kCommandSpellTextDown,
         kCommandSpellTextUp, false);
}

// The rebuild asks for the row held in spellRowToRestore, not the one selected now, so a caller
// that wants the current row kept has to store it there first.
void SStateInventory::RefreshSpellsPage() {
  RebuildSpellList();
}

void SStateInventory::UpdateSpellPageTabs() {
  for (int32_t i = 0; i < kSpellPages; ++i) {
    // Pages count from 1 and buttons from 0. Clearing the flag on the other buttons leaves one
    // highlighted at most, and none when the page is out of range.
    if (i + 1 == spellPage)
      spellPageButtons[i].state |= SCtrl::kHighlighted;
    else
      spellPageButtons[i].state &= uint16_t(~SCtrl::kHighlighted);
  }
  // Only a restored save can bring a page outside the book.
  const char* name = spellPage >= 1 && spellPage <= kSpellPages
                         ? SGameContext::Spells(*game).GetCategoryName(spellPage)
                         : "?";
  std::string title;
  String::Format(title, "%s:", name != nullptr ? name : "");
  spellPageTitle.SetTextString(title);
}

// Fills the list for spellPage, sorts it, restores the selection and shows its text. A row's key
// depends on the page: an inventory index in decimal for scrolls and wands, the spell's name for
// the schools. ShowSpellDescription decodes the key by the same page test, so the two must change
// together. Index keys hold only while the inventory keeps its order, so the list needs rebuilding
// after items move.
void SStateInventory::RebuildSpellList() {
  UpdateSpellPageTabs();
  spellList.Clear();
  const SPlayer& player = Context().Player();
  const SItemList& inventory = player.inventory;
  if (spellPage == kSpellPages) {
    // Scrolls of one type share a row. Usable scrolls of the same type at indices 2, 5 and 9
    // become first 2 and count 3, giving one row with key 2 and " (3)" after the name.
    struct Group {
      const SItemType* type;
      int32_t first;
      uint32_t count;
    };
    std::vector<Group> groups;
    for (int32_t i = 0; i < inventory.Count(); ++i) {
      const SItemEntry& entry = *inventory.GetEntry(i);
      const SItemType* type = entry.type;
      if (type == nullptr || type->itemClass != SItemType::kClassMagicItem) continue;
      // A blank scroll is listed only if it carries effects of its own; an ordinary scroll takes
      // its effects from the type.
      const bool ownSpell = type->subclass == SItemType::kMagicBlankScroll && entry.effects != nullptr;
      if (type->subclass != SItemType::kMagicScroll && !ownSpell) continue;
      // Tested before grouping, so copies the player cannot use do not add to the count.
      if (!player.CanUseItem(entry)) continue;
      auto same = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.type == type; });
      if (same != groups.end())
        ++same->count;
      else
        groups.push_back(Group{type, i, 1});
    }
    for (const Group& g : groups) {
      std::string name;
      g.type->GetDisplayName(inventory.GetEntry(g.first), name, true);
      std::string text = std::string(1, kScrollGlyph) + name;
      if (g.count > 1) {
        std::string count;
        String::Format(count, " (%u)", g.count);
        text += count;
      }
      spellList.AddItem(std::to_string(g.first).c_str(), text.c_str(), 0);
    }
  } else if (spellPage == kSpellPages - 1) {
    // Wands are not grouped: charges belong to the single entry, so each gets a row keyed by its
    // own index.
    for (int32_t i = 0; i < inventory.Count(); ++i) {
      const SItemEntry& entry = *inventory.GetEntry(i);
      const SItemType* type = entry.type;
      if (type == nullptr || type->itemClass != SItemType::kClassMagicItem) continue;
      const uint8_t sub = type->subclass;
      // The filter works by exclusion. Any magic item that is not a scroll, spell book or blank
      // scroll goes on, so a new subclass would show up on this page unless it is added here.
      if (sub == SItemType::kMagicScroll || sub == SItemType::kMagicSpellBook ||
          sub == SItemType::kMagicBlankScroll)
        continue;
      if (sub == SItemType::kMagicEmptyWand && (entry.effects == nullptr || entry.effects->Empty())) continue;
      if (!player.CanUseItemCharges(entry)) continue;
      std::string name;
      type->GetDisplayName(&entry, name, true);
      std::string text = std::string(1, kWandGlyph) + name;
      // Null for subclasses other than the two wands, which are then listed without a charge
      // count.
      const SEnchantmentList* effects = sub == SItemType::kMagicWand        ? type->effects.get()
                                        : sub == SItemType::kMagicEmptyWand ? entry.effects.get()
                                                                            : nullptr;
      if (effects != nullptr && !effects->Empty()) {
        const unsigned current = entry.value;
        // The first effect's strength serves as the wand's full charge, and the entry's value is
        // what remains. A value of 10 against a strength of 10 prints the one number; a value of 3
        // prints 3/10.
        const int32_t maximum = effects->First()->strength;
        std::string charges;
        if (int32_t(current) == maximum)
          String::Format(charges, " (%u}charges)", current);
        else
          String::Format(charges, "}(%u/%u}charges)", current, unsigned(maximum));
        text += charges;
      }
      spellList.AddItem(std::to_string(i).c_str(), text.c_str(), 0);
    }
  } else if (spellPage >= 1 && spellPage < SPlayer::kSpellSchoolLists) {
    for (const SSpell* spell : player.spellsBySchool[spellPage]) {
      if (spell == nullptr) continue;
      spellList.AddItem(spell->name.name != nullptr ? spell->name.name : "",
                        spell->displayName != nullptr ? spell->displayName : "", 0);
    }
  }
  // Byte order, as unsigned bytes, a prefix first.
  std::sort(spellList.rows.begin(), spellList.rows.end(),
            [](const SListBoxItem& a, const SListBoxItem& b) { return a.text < b.text; });
  // The division drops a partly visible row: a height of 300 with rows of 32 shows 9. The test
  // avoids dividing by zero when the row height is not set.
  spellList.visibleRows = spellList.rowHeight > 0 ? spellList.height / spellList.rowHeight : 0;
  spellList.top = 0;
  // A valid starting state, with -1 for an empty list, is set before the remembered row is
  // requested, since that row may come from a longer list.
  spellList.selection = spellList.rows.empty() ? -1 : 0;
  spellList.SetSelection(spellRowToRestore);
  ShowSpellDescription();
  UpdateSpellListArrows();
  // Needed even after ShowSpellDescription, which returns early without touching these arrows when
  // there is no selection or its key finds nothing.
  UpdateSpellDescriptionArrows();
}

// Turns the selected row's key back into an inventory entry or a spell and builds the text from
// it. Items give their own effects first, then those of the spell named by their first effect;
// spells give their description, effects and mana cost. The text is set before the arrows are
// updated, because they depend on its page count.
void SStateInventory::ShowSpellDescription() {
  UpdateSpellListArrows();
  if (!spellList.HasValidSelection()) {
    spellDescription.SetText("", "", false, false);
    return;
  }
  const SSpells& spells = SGameContext::Spells(*game);
  const SPlayer& player = Context().Player();
  const std::string& key = spellList.rows[size_t(spellList.selection)].key;
  std::string title;
  std::string body;
  const SSpell* spell = nullptr;
  int32_t level = 0;
  const bool itemPage = spellPage == kSpellPages || spellPage == kSpellPages - 1;
  if (itemPage) {
    const SItemEntry* entry = player.GetInventoryEntry(int(std::strtol(key.c_str(), nullptr, 10)));
    // The key is an index saved when the list was built, so the entry is looked up again and
    // checked rather than assumed to be there.
    if (entry == nullptr || entry->type == nullptr) {
      spellDescription.SetText("", "", false, false);
      return;
    }
    entry->type->GetDisplayName(entry, title, false);
    const SEnchantmentList* effects = CarriedEffects(*entry);
    if (effects == nullptr) {
      spellDescription.SetText(title.c_str(), "", false, false);
      UpdateSpellDescriptionArrows();
      return;
    }
    effects->Describe(*game, entry->type->GetEnchantKind(), entry->value, body);
    NumberText::UseNumberGlyphs(body);
    body += "\r";
    if (const SEnchantment* first = effects->First()) {
      // The spell may remain null here, for an unnamed effect or a name that is not found. The
      // item's own text is then shown alone.
      spell = first->name != nullptr ? spells.Find(first->name) : nullptr;
      // For an item the level comes from its first effect, so the player's skill does not alter
      // the figures shown.
      level = first->strengthPerLevel;
    }
  } else {
    spell = spells.Find(key.c_str());
    if (spell == nullptr) {
      spellDescription.SetText("", "", false, false);
      return;
    }
    const int32_t governing = spells.GetCategorySkill(spell->school);
    // A governing skill below 1 is treated as none, and the spell is described at level 0.
    level = governing >= 1 ? player.GetSkillValue(governing) : 0;
    title = spell->displayName != nullptr ? spell->displayName : "";
    body = spell->description != nullptr ? spell->description : "";
    body += "\r";
  }
  if (spell != nullptr) {
    std::string line;
    for (const SEnchantment* effect : spell->effects.entries) {
      effect->Describe(*game, SEnchantment::kSpell, level, line);
      // Effects without a description are skipped, so they leave no bare line prefix in the text.
      if (line.empty()) continue;
      NumberText::UseNumberGlyphs(line);
      body += "\r^^";
      body += line;
    }
  }
  // On the school pages a missing spell has already returned, so spell is not null here. Item
  // pages show no mana cost.
  if (!itemPage) {
    // Multiplying before dividing keeps the share of the skill that level / 100 would round away.
    // A base of 10, 30 per skill and level 45 give 10 + 1350 / 100, shown as 23.
    const unsigned cost = unsigned(spell->baseMana + spell->manaPerSkill * level / 100);
    std::string line;
    String::Format(line, "\r\rCo_t %u manas", cost);
    NumberText::UseNumberGlyphs(line);
    body += line;
  }
  spellDescription.SetText(title.c_str(), body.c_str(), false, false);
  UpdateSpellDescriptionArrows();
}

void SStateInventory::UpdateSpellListArrows() {
  PageArrows::ForList(spellList, spellListUpButton, spellListDownButton);
}

void SStateInventory::UpdateSpellDescriptionArrows() {
  PageArrows::ForText(spellDescription, spellDescriptionUpButton, spellDescriptionDownButton);
}

// The description is rebuilt as well, from whichever row is selected after the list has paged.
void SStateInventory::SpellListPageUp() {
  PlayClick(false);
  spellList.PageUp();
  UpdateSpellListArrows();
  ShowSpellDescription();
}

void SStateInventory::SpellListPageDown() {
  PlayClick(false);
  spellList.PageDown();
  UpdateSpellListArrows();
  ShowSpellDescription();
}

void SStateInventory::SpellDescriptionPreviousPage() {
  PlayClick(false);
  // Text pages count from 0. On the first page the click still sounds but the page stays.
  if (spellDescription.page > 0) --spellDescription.page;
  UpdateSpellDescriptionArrows();
}

void SStateInventory::SpellDescriptionNextPage() {
  PlayClick(false);
  // Stops at the last page: with three pages, page 2 is not advanced.
  if (spellDescription.page + 1 < spellDescription.PageCount()) ++spellDescription.page;
  UpdateSpellDescriptionArrows();
}

// Maps 208 to 214 onto pages 1 to 7 and the scroll command onto the last page. Any other command
// is a fatal error, so callers must filter first, as OnSpellsCommand does.
void SStateInventory::SelectSpellPage(int32_t command) {
  int32_t page = 0;
  if (command >= kFirstPageCommand && command < kFirstPageCommand + 7)
    page = command - kFirstPageCommand + 1;
  else if (command == kCommandScrollPage)
    page = kSpellPages;
  else
    FATAL_ERROR("States/SStateInventorySpells", 997);
  // Must run before spellPage is overwritten, as it compares the old page with the new. Pressing
  // the open page's button keeps the selected row; another page starts at its first.
  spellRowToRestore = page == spellPage ? spellList.selection : 0;
  spellPage = page;
  RebuildSpellList();
}

int32_t SStateInventory::OnSpellsCommand(int32_t command) {
  // Page commands are handled ahead of the switch because they form a range, and they play the
  // page sound in place of the click.
  if ((command >= kFirstPageCommand && command < kFirstPageCommand + 7) || command == kCommandScrollPage) {
    Context().Sounds().Play("bsnd_bookpage", 10, false);
    SelectSpellPage(command);
    return 0;
  }
  switch (command) {
    case kCommandSpellList:
      PlayClick(false);
      ShowSpellDescription();
      break;
    case kCommandSpellListUp:
      SpellListPageUp();
      break;
    case kCommandSpellListDown:
      SpellListPageDown();
      break;
    case kCommandSpellTextUp:
      SpellDescriptionPreviousPage();
      break;
    case kCommandSpellTextDown:
      SpellDescriptionNextPage();
      break;
    // Commands that do not belong to this page are ignored, and the result is 0 in every case.
    default:
      break;
  }
  return 0;
}

// Steps through the pages and wraps at both ends: left from page 1 goes to the scrolls, right from
// the scrolls goes to page 1. The <= and >= tests also bring an out-of-range page back into the
// book. Other keys return before any sound or rebuild.
void SStateInventory::TurnSpellPage(int32_t gameKey) {
  if (gameKey == kKeyStrafeLeft || gameKey == kKeyTurnLeft)
    spellPage = spellPage <= 1 ? kSpellPages : spellPage - 1;
  else if (gameKey == kKeyStrafeRight || gameKey == kKeyTurnRight)
    spellPage = spellPage >= kSpellPages ? 1 : spellPage + 1;
  else
    return;
  Context().Sounds().Play("bsnd_bookpage", 10, false);
  // Unlike a page button, turning by key carries the row number over: with row 4 selected, row 4
  // is requested on the new page. It must be read before the rebuild clears the list.
  spellRowToRestore = spellList.selection;
  RebuildSpellList();
}
