/*
 * Lets the player edit one enchantment on a private copy: its mode, its type, the skill, attribute
 * or disease it concerns, and its strength. Open copies the entry and calls Layout, which places
 * the controls and ends in ShowMode. From there control runs down a chain: the mode filters the
 * types, the type decides which sub-list and value range apply, and each step corrects the copy to
 * what is on offer. OnCommand re-enters that chain at the level the player changed and refreshes
 * the points needed. On OK the caller reads the result from working.
 */
#include "Dialogs/SDialogEnchantEntryOther.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "Controls/CtrlStateBits.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/NumberText.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Dialogs/DialogParts.h"
#include "Game/SControlPictures.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Objects/SAttributes.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SDiseaseTypes.h"
#include "Objects/SEnchantments.h"
#include "Objects/SSkills.h"

namespace {

constexpr uint32_t kEnchantEntryOtherCaption = 0xFFC8C8C8u;
constexpr uint32_t kEnchantEntryOtherWhite = 0xFFFFFFFFu;
constexpr uint32_t kChoiceHighlight = 0xFF00FFFFu;
// Skill and attribute numbers start at 1 and run up to and including these counts.
constexpr int32_t kSkillCount = 20;
constexpr int32_t kAttributeCount = 5;

std::string Number(int32_t n) {
  std::string text = std::to_string(n);
  NumberText::UseNumberGlyphs(text);
  return text;
}

// The row a page of the list starts with when the selection has left the page.
void ScrollSelectionIntoView(SListBoxCtrl& list) {
  // At least 1, since the page size is used as a divisor below.
  const int32_t page = list.visibleRows > 0 ? list.visibleRows : 1;
  if (list.selection >= 0 && (list.selection < list.top || list.selection >= list.top + page))
    list.top = list.selection / page * page;
}

// Treats null and the empty string as the same absent name, so a list row with an empty key
// matches an entry without a name.
bool SameEffectName(const char* a, const char* b) {
  const bool absentA = a == nullptr || a[0] == '\0';
  const bool absentB = b == nullptr || b[0] == '\0';
  if (absentA || absentB) return absentA == absentB;
  return std::strcmp(a, b) == 0;
}

// Where one screen shape puts the editor.
struct Geometry {
  int32_t width, height;  // 0: the logical screen's
  int32_t margin;         // from the left edge to the lists, besides the corner piece
  bool oneColumn;
  int32_t column;      // the right column from the left one
  int32_t arrow;       // the list arrows' side
  int32_t arrowGap;    // from one arrow's top to the next
  int32_t valueShift;  // the value row right of the right column
  int32_t stepGap;     // from an up step to its down step
};

// Supplies the measurements for each layout code. Column offsets leave room for the 460 wide list
// and its arrows: 460 + 5 + 52 leaves 15 of the 532, and 460 + 5 + 76 leaves 5 of the 546.
Geometry GeometryOf(int32_t code) {
  switch (code) {
    case 21:
    case 24:
    case 26:
      return {1080, 920, 10, false, 532, 52, 62, 0, 54};
    case 27:
    case 29:
      return {0, 1125, 10, true, 0, 76, 91, 0, 54};
    case 28:
    case 30:
      return {1125, 0, 20, false, 546, 76, 91, 125, 62};
    default:  // 19, 20, 22, 23, 25
      return {1100, 920, 20, false, 532, 52, 62, 0, 54};
  }
}

}  // namespace

// Takes a copy of the entry, so the caller's object is untouched whatever happens here; a null
// entry starts from a default one. The available points are meant to exclude this entry's own
// cost.
void SDialogEnchantEntryOther::Open(const SEnchantment* entry, int32_t available, SNpcType* newEnchanter,
                                    int32_t kind) {
  working = std::make_unique<SEnchantment>();
  if (entry != nullptr) working->CopyFrom(*entry);
  availablePoints = available;
  enchanter = newEnchanter;
  contextKind = kind;
  // Both lists forget their position from the previous entry, because Layout carries selection and
  // top over.
  typeList.selection = -1;
  typeList.top = 0;
  subList.selection = -1;
  subList.top = 0;
  Layout();
}

// Percent types store their strength with 100 added: a stored 130 is shown as 30. The other types
// are shown as stored.
int32_t SDialogEnchantEntryOther::ShownValue() const {
  return percent ? working->strength - 100 : working->strength;
}

// ---- Lists

void SDialogEnchantEntryOther::ShowMode() {
  Highlight(constantChoice, working->mode == SEnchantment::kModeWorn);
  Highlight(strikeChoice, working->mode == SEnchantment::kModeOnHit);
  FillTypeList();
  UpdateSubScrollButtons();
}

// Offers the types allowed for this kind of item in the current mode, then reselects the entry's
// type and sets up everything that depends on it.
void SDialogEnchantEntryOther::FillTypeList() {
  typeList.Clear();
  typeList.selection = -1;
  if (game != nullptr) {
    const SEnchantments& table = game->enchantments;
    const uint8_t* types = table.GetAllowedTypes(contextKind);
    const uint8_t* modes = table.GetAllowedModes(contextKind);
    // The two tables run in parallel, one mode for each type; a mode of 0 ends the row before
    // kRowLength.
    for (int i = 0; i < SEnchantments::kRowLength && modes[i] != 0; ++i) {
      // The three elemental strikes are the enchanters' own secret: never offered.
      if (modes[i] != working->mode || (types[i] >= 23 && types[i] <= 25)) continue;
      typeList.AddValueItem(types[i], table.GetTypeName(types[i]));
    }
  }
  typeList.Refresh(false);
  typeList.SelectByValue(working->type);
  // Writes back what the list really has selected, so the copy cannot keep a type that the new
  // mode does not offer. With no row selected the type becomes 0, which SetupForType treats as
  // having no strength.
  working->type = static_cast<uint8_t>(typeList.HasValidSelection() ? typeList.GetSelectedValue() : 0);
  ScrollSelectionIntoView(typeList);
  UpdateTypeScrollButtons();
  SetupForType();
}

// Handles a click in the type list. Choosing the type already set returns early, without a sound
// and without rebuilding the sub-list.
void SDialogEnchantEntryOther::OnTypeChosen() {
  UpdateTypeScrollButtons();
  if (!typeList.HasValidSelection() || typeList.GetSelectedValue() == working->type) return;
  DialogParts::PlaySelectionClick(*this);
  working->type = static_cast<uint8_t>(typeList.GetSelectedValue());
  SetupForType();
  ShowNeededPoints();
}

// Derives the sub-list, the value range and the storage form from working->type, then fits the
// existing strength to them. It is called after every change of type.
void SDialogEnchantEntryOther::SetupForType() {
  // Reset first, since the cases below set only what differs from a plain strength of 1 to 100.
  valueAdjustable = false;
  percent = false;
  minimum = 1;
  maximum = 100;
  switch (working->type) {
    case 1:
      FillSkillList();
      valueAdjustable = true;
      break;
    case 2:
      FillAttributeList();
      valueAdjustable = true;
      break;
    case 5:
    case 8:
    case 10:
    case 11:
    case 20:
    case 58:
      HideSubList();
      valueAdjustable = true;
      break;
    // These types keep a strength without any sub-choice, stored with the offset of 100.
    case 15:
    case 16:
    case 22:
    case 33:
    case 36:
    case 38:
      HideSubList();
      valueAdjustable = true;
      percent = true;
      break;
    case 17:
      FillDiseaseList();
      valueAdjustable = true;
      percent = true;
      break;
    // A disease is chosen but no strength: a maximum of 1 pins the value, and ShowValue hides its
    // controls.
    case 32:
      FillDiseaseList();
      maximum = 1;
      break;
    default:  // 26 to 30 and anything else: a strike without a strength
      HideSubList();
      maximum = 1;
      break;
  }
  int32_t n = working->strength;
  // Removes the offset a previous percent type may have left, so the shown number survives a
  // change of type: 130 under type 15 becomes 30 under type 5, and 130 again on the way back.
  // Exactly 100 is left alone, being the plain maximum.
  if (n > 100) n -= 100;
  n = n < minimum ? minimum : std::min(n, maximum);
  working->strength = static_cast<int16_t>(percent ? n + 100 : n);
  ShowValue();
  // Comes last because the arrows depend on whether the sub-list was shown or hidden above.
  UpdateSubScrollButtons();
}

void SDialogEnchantEntryOther::ShowSubList() {
  Show(subCaption, true);
  Show(subList, true);
  subList.Clear();
}

// Completes a freshly filled sub-list. If the old selection no longer fits, the first row is
// taken, so a list with rows has a selection before the caller looks for the entry's own choice.
void SDialogEnchantEntryOther::FinishSubList() {
  subList.Refresh(false);
  subList.visibleRows = subList.rowHeight > 0 ? subList.height / subList.rowHeight : 0;
  if (subList.selection < 0 || size_t(subList.selection) >= subList.rows.size())
    subList.selection = subList.rows.empty() ? -1 : 0;
  ScrollSelectionIntoView(subList);
}

// Skills are identified by number alone: the selected value goes into key and any name left by a
// disease is dropped.
void SDialogEnchantEntryOther::FillSkillList() {
  ShowSubList();
  SSkills& skills = Context().Skills();
  for (int32_t skill = 1; skill <= kSkillCount; ++skill) {
    const char* name = skills.GetName(skill);
    subList.AddValueItem(skill, name != nullptr ? name : "");
  }
  FinishSubList();
  subList.SelectByValue(working->key);
  ScrollSelectionIntoView(subList);
  // Stores the row actually selected, so a key left over from another type is replaced by a skill
  // that is in the list.
  working->key = static_cast<uint8_t>(subList.GetSelectedValue());
  working->SetOwnedName(nullptr);
}

// Works as FillSkillList does, with attribute numbers in key.
void SDialogEnchantEntryOther::FillAttributeList() {
  ShowSubList();
  SAttributes& attributes = Context().Attributes();
  for (int32_t attribute = 1; attribute <= kAttributeCount; ++attribute) {
    const char* name = attributes.GetName(attribute);
    subList.AddValueItem(attribute, name != nullptr ? name : "");
  }
  FinishSubList();
  subList.SelectByValue(working->key);
  ScrollSelectionIntoView(subList);
  working->key = static_cast<uint8_t>(subList.GetSelectedValue());
  working->SetOwnedName(nullptr);
}

// Diseases are identified by name instead of number: the list key holds the internal name, the
// display name is what the player sees, and each row has the value 0.
void SDialogEnchantEntryOther::FillDiseaseList() {
  ShowSubList();
  if (game != nullptr) {
    // Only the diseases marked for enchanting are offered.
    for (const SDiseaseType* disease : game->diseaseTypes.records) {
      if (disease == nullptr || disease->secondByte == 0) continue;
      subList.AddItem(disease->name.name != nullptr ? disease->name.name : "",
                      disease->displayName != nullptr ? disease->displayName : "", 0);
    }
  }
  FinishSubList();
  subList.SelectByKey(working->name != nullptr ? working->name : "");
  ScrollSelectionIntoView(subList);
  working->SetOwnedName(subList.GetSelectedKey().c_str());
  // Matches the 0 given to each row, so that OnSubChoice tells diseases apart by their names.
  working->key = 0;
}

// Used for types without a sub-choice. It also clears name and key, or a skill or disease chosen
// earlier would stay attached to the new type.
void SDialogEnchantEntryOther::HideSubList() {
  subList.Clear();
  subList.selection = -1;
  subList.top = 0;
  for (SCtrl* c : std::initializer_list<SCtrl*>{&subCaption, &subList, &subUpButton, &subDownButton})
    Show(*c, false);
  working->SetOwnedName(nullptr);
  working->key = 0;
}

// Takes over the selected row of the sub-list. Paging passes false, because its click has already
// been played.
void SDialogEnchantEntryOther::OnSubChoice(bool sound) {
  UpdateSubScrollButtons();
  if (!subList.HasValidSelection()) return;
  const std::string& key = subList.GetSelectedKey();
  const int32_t value = subList.GetSelectedValue();
  // Both parts are compared: skills and attributes differ in value, diseases only in name.
  if (value == working->key && SameEffectName(key.c_str(), working->name)) return;
  if (sound) DialogParts::PlaySelectionClick(*this);
  working->key = static_cast<uint8_t>(value);
  working->SetOwnedName(key.empty() ? nullptr : key.c_str());
  ShowNeededPoints();
}

void SDialogEnchantEntryOther::UpdateTypeScrollButtons() {
  Show(typeUpButton, typeList.top > 0);
  Show(typeDownButton, typeList.top + typeList.visibleRows < int32_t(typeList.rows.size()));
}

void SDialogEnchantEntryOther::UpdateSubScrollButtons() {
  // A hidden sub-list must not show arrows, however many rows it has.
  const bool shown = (subList.state & SCtrl::kVisible) != 0;
  Show(subUpButton, shown && subList.top > 0);
  Show(subDownButton, shown && subList.top + subList.visibleRows < int32_t(subList.rows.size()));
}

// ---- The value

void SDialogEnchantEntryOther::ShowValue() {
  for (SCtrl* c : std::initializer_list<SCtrl*>{&valueCaption, &valueFrame, &valueLabel, &plusOneButton,
                                                &minusOneButton, &plusTenButton, &minusTenButton})
    Show(*c, valueAdjustable);
  if (!valueAdjustable) {
    working->strength = 1;
    return;
  }
  valueLabel.SetTextString(std::to_string(std::max(ShownValue(), 0)));
  UpdateValueButtons();
}

// Steps in shown units and clamps before the offset is added again: 95 plus 10 stops at 100, which
// a percent type stores as 200.
void SDialogEnchantEntryOther::StepValue(int32_t delta) {
  int32_t n = ShownValue() + delta;
  n = n < minimum ? minimum : std::min(n, maximum);
  working->strength = static_cast<int16_t>(percent ? n + 100 : n);
  ShowValue();
  ShowNeededPoints();
  UpdateValueButtons();
}

// A step button shows as long as its direction has any room. At 95 the plus ten button is
// therefore still there, and StepValue shortens the step.
void SDialogEnchantEntryOther::UpdateValueButtons() {
  const int32_t n = ShownValue();
  Show(plusOneButton, valueAdjustable && n < maximum);
  Show(plusTenButton, valueAdjustable && n < maximum);
  Show(minusOneButton, valueAdjustable && n > minimum);
  Show(minusTenButton, valueAdjustable && n > minimum);
}

// Displays the cost of the copy as it stands. It must be called after each change to type, mode,
// key, name or strength; ingredients are shown as costing 0.
void SDialogEnchantEntryOther::ShowNeededPoints() {
  const int32_t points = game != nullptr && contextKind != SEnchantment::kIngredient
                             ? working->GetCost(*game, contextKind).points
                             : 0;
  neededLabel.SetTextString(Number(points));
}

// ---- Commands

int32_t SDialogEnchantEntryOther::OnCommand(int32_t command) {
  switch (command) {
    case kCommandOk:
    case kCommandCancel:
      // OK does not compare the needed points with the available ones; the enchanting dialog
      // refuses a list over capacity in its own Confirm. The copy stays in working after closing,
      // where the caller picks it up.
      return DialogParts::Close(*this, command);
    case kCommandType:
      OnTypeChosen();
      return 0;
    case kCommandTypePageUp:
    case kCommandTypePageDown:
      DialogParts::PlaySelectionClick(*this);
      if (command == kCommandTypePageUp)
        typeList.PageUp();
      else
        typeList.PageDown();
      UpdateTypeScrollButtons();
      // The row the paging highlights is the type from now on, as OK would otherwise keep a type
      // that is no longer shown.
      if (typeList.HasValidSelection() && typeList.GetSelectedValue() != working->type) {
        working->type = static_cast<uint8_t>(typeList.GetSelectedValue());
        SetupForType();
        ShowNeededPoints();
      }
      return 0;
    case kCommandPlusOne:
    case kCommandMinusOne:
    case kCommandPlusTen:
    case kCommandMinusTen:
      DialogParts::PlaySelectionClick(*this);
      StepValue(command == kCommandPlusOne    ? 1
                : command == kCommandMinusOne ? -1
                : command == kCommandPlusTen  ? 10
                                              : -10);
      return 0;
    case kCommandConstant:
    case kCommandStrike: {
      DialogParts::PlaySelectionClick(*this);
      const uint8_t mode = command == kCommandConstant ? SEnchantment::kModeWorn : SEnchantment::kModeOnHit;
      // Pressing the mode already set changes nothing. Otherwise the types are filtered again,
      // which may change the type and with it the cost.
      if (working->mode != mode) {
        working->mode = mode;
        ShowMode();
        ShowNeededPoints();
      }
      return 0;
    }
    case kCommandSub:
      OnSubChoice(true);
      return 0;
    case kCommandSubPageUp:
    case kCommandSubPageDown:
      DialogParts::PlaySelectionClick(*this);
      if (command == kCommandSubPageUp)
        subList.PageUp();
      else
        subList.PageDown();
      UpdateSubScrollButtons();
      // The row selected after paging becomes the choice, just as if it had been clicked.
      OnSubChoice(false);
      return 0;
    default:
      return 0;
  }
}

// ---- Layout

void SDialogEnchantEntryOther::Layout() {
  // Can run repeatedly: the controls are members that are taken out and added again, while the
  // edited entry lives on in working.
  ClearChildren();
  // Gives the code below an entry to read even if Layout runs before Open.
  if (working == nullptr) working = std::make_unique<SEnchantment>();
  backgroundImage = Picture("controls/general/background"_picture);
  backgroundPicture = nullptr;
  drawBackground = 1;
  const int32_t code = ScreenLayoutCode({"Dialogs/SDialogEnchantEntryOther", 63});
  const Geometry g = GeometryOf(code);
  const SControlPictures& pictures = Context().Pictures();
  const int32_t screenW = Context().LogicalWidth();
  const int32_t screenH = Context().LogicalHeight();
  width = g.width > 0 ? g.width : screenW;
  height = g.height > 0 ? g.height : screenH;
  centreOnScreen = 1;
  x = (screenW - width) / 2;
  y = (screenH - height) / 2;
  const int32_t T = font->GetTextHeight();
  const int32_t L = font->GetLineHeight();
  const int32_t S = font->GetTextWidth("a a") - font->GetTextWidth("aa");
  const Daxo::Image* corner = pictures.stoneBorder.pieces[0];
  const int32_t cw = corner != nullptr ? corner->width : 0;
  const int32_t ch = corner != nullptr ? corner->height : 0;
  const int32_t l = x + g.margin + cw;
  const int32_t t = y + 15 + ch;
  // Leaves room above the lists for the title line, a gap of 30, the caption line and a gap of 10.
  const int32_t ly = t + 2 * T + 40;

  auto label = [&](SLabelCtrl& lab, int32_t lx, int32_t lyy, int32_t lw, uint32_t top, uint32_t bottom,
                   const char* text) {
    lab.AddToWindowAt(this, lx, lyy, lw, T, 0);
    lab.align = SLabelCtrl::kAlignLeft;
    lab.topColour = top;
    lab.bottomColour = bottom;
    lab.SetText(text);
  };
  auto caption = [&](SLabelCtrl& lab, int32_t lx, int32_t lyy, const char* text) {
    label(lab, lx, lyy, font->GetTextWidth(text), kEnchantEntryOtherCaption, DialogParts::kShade, text);
  };
  auto listFrame = [&](SFrameCtrl& frame, int32_t fx, int32_t fy, int32_t fw, int32_t fh) {
    frame.AddToWindowAt(this, fx, fy, fw, fh, 0);
    frame.borderSet = &pictures.stone2Border;
    frame.edgeMask = SPanels::kAllEdges;
    frame.fill = 1;
    frame.fillColour = DialogParts::kListFill;
  };
  auto list = [&](SListBoxCtrl& box, int32_t bx, int32_t by, int32_t bw, int32_t rows, int32_t id) {
    box.AddToWindowAt(this, bx, by, bw, rows * L, id);
    // Selection and top are saved around Setup and put back, so the list's position does not
    // depend on what Setup does to them.
    const int32_t kept = box.selection;
    const int32_t keptTop = box.top;
    box.Setup(kEnchantEntryOtherCaption, 0xFF000000u, nullptr);
    box.drawBackground = 0;
    box.drawFrame = 0;
    box.selection = kept;
    box.top = keptTop;
    // Set by hand from the planned number of rows, because the scroll position and the arrows are
    // worked out from it.
    box.visibleRows = L > 0 ? rows : 0;
  };
  auto button = [&](SButtonCtrl& b, int32_t bx, int32_t by, int32_t side, const char* picture,
                    const char* pressed, int32_t command, int32_t hotkey) {
    b.AddToWindowAt(this, bx, by, side, side, 0);
    b.SetupIconPair(Picture(picture), Picture(pressed), command, hotkey);
  };
  // The lower arrow sends upCommand + 1, so each page-down command must be numbered directly after
  // its page-up command.
  auto arrows = [&](SButtonCtrl& up, SButtonCtrl& down, int32_t ax, int32_t ay, int32_t upCommand) {
    button(up, ax, ay, g.arrow, "controls/inventory/moreup"_picture, "controls/inventory/moreupp"_picture,
           upCommand, 0);
    button(down, ax, ay + g.arrowGap, g.arrow, "controls/inventory/moredown"_picture,
           "controls/inventory/moredownp"_picture, upCommand + 1, 0);
  };

  dialogFrame.AddToWindowAt(this, x, y, width, height, 0);
  dialogFrame.borderSet = &pictures.stoneBorder;
  dialogFrame.edgeMask = SPanels::kAllEdges;
  dialogFrame.fill = 0;
  label(titleLabel, l, t, font->GetTextWidth("Enchantements"), kEnchantEntryOtherWhite, DialogParts::kShade,
        "Enchantements");

  // The two lists: side by side, or one above the other on a narrow screen.
  const int32_t listW = g.oneColumn ? width - 2 * (g.margin + cw) - g.arrow - 5 : 460;
  const int32_t typeRows = g.oneColumn ? 5 : 9;
  const int32_t typeBottom = ly + typeRows * L + 16;
  caption(typeCaption, l, t + T + 30, "Types");
  listFrame(typeFrame, l, ly, listW, typeRows * L + 16);
  list(typeList, l + 8, ly + 8, listW - 16, typeRows, kCommandType);
  arrows(typeUpButton, typeDownButton, l + listW + 5, ly, kCommandTypePageUp);

  const int32_t r = g.oneColumn ? l : l + g.column;
  // The two lines of points stand below the type list. In one column the sub-list follows beneath
  // them, so its position is derived from this one.
  const int32_t ny = g.oneColumn ? typeBottom + 20 : ly + 9 * L + 31;
  const int32_t subCaptionY = g.oneColumn ? ny + 2 * T + 30 : t + T + 30;
  const int32_t sy = g.oneColumn ? subCaptionY + T + 10 : ly;
  caption(subCaption, r, subCaptionY, "Enchanter");
  listFrame(subFrame, r, sy, listW, 7 * L + 16);
  list(subList, r + 8, sy + 8, listW - 16, 7, kCommandSub);
  arrows(subUpButton, subDownButton, r + listW + 5, sy, kCommandSubPageUp);

  const int32_t modeX = g.oneColumn ? l + 260 : r;
  caption(modeCaption, modeX, t, "Type:");
  // The extra letter and space in the measured text reserve room for the bullet in front of the
  // caption.
  const int32_t constantW = font->GetTextWidth("H Constant");
  const int32_t strikeW = font->GetTextWidth("H Strike");
  constantChoice.AddToWindowAt(this, modeX + font->GetTextWidth("Type:") + 20, t, constantW, T, 0);
  constantChoice.SetupBulleted("Constant", kCommandConstant, kEnchantEntryOtherCaption, kChoiceHighlight,
                               DialogParts::kShade);
  constantChoice.hotkeys.clear();
  strikeChoice.AddToWindowAt(this, constantChoice.x + constantW + 20, t, strikeW, T, 0);
  strikeChoice.SetupBulleted("Attaque", kCommandStrike, kEnchantEntryOtherCaption, kChoiceHighlight,
                             DialogParts::kShade);
  strikeChoice.hotkeys.clear();

  // Both forms put the value row 40 below the bottom of the seven-row sub-list frame.
  const int32_t vy = g.oneColumn ? sy + 7 * L + 16 + 40 : ly + 7 * L + 56;
  const int32_t vx = r + g.valueShift;
  caption(valueCaption, vx, vy, "Valeur :");
  const int32_t fx = vx + font->GetTextWidth("Valeur :") + 10;
  valueFrame.AddToWindowAt(this, fx, vy - 8, 100, T + 16, 0);
  valueFrame.borderSet = &pictures.borderSet8;
  valueFrame.edgeMask = SPanels::kAllEdges;
  valueFrame.fill = 1;
  valueFrame.fillColour = DialogParts::kListFill;
  label(valueLabel, fx + 16, vy + 3, 76, kEnchantEntryOtherCaption, 0xFF000000u, nullptr);
  // Centres the step buttons on the value frame: two buttons of 44 at a distance of 54 span 98,
  // and 49 is half of that.
  const int32_t by = vy - 8 + (T + 16) / 2 - 49;
  button(plusOneButton, fx + 110, by, 44, "controls/inventory/itemdescup"_picture,
         "controls/inventory/itemdescupp"_picture, kCommandPlusOne, 0);
  button(minusOneButton, fx + 110, by + g.stepGap, 44, "controls/inventory/itemdescdown"_picture,
         "controls/inventory/itemdescdownp"_picture, kCommandMinusOne, 0);
  button(plusTenButton, fx + 164, by, 44, "controls/inventory/arrowup10"_picture,
         "controls/inventory/arrowup10p"_picture, kCommandPlusTen, 0);
  button(minusTenButton, fx + 164, by + g.stepGap, 44, "controls/inventory/arrowdown10"_picture,
         "controls/inventory/arrowdown10p"_picture, kCommandMinusTen, 0);

  // The figures start after the wider of the two captions, so that neither runs into its figure.
  const int32_t wd = std::max(font->GetTextWidth("Disponible"), font->GetTextWidth("N$cessaire"));
  label(neededCaption, l, ny, wd, kEnchantEntryOtherCaption, DialogParts::kShade, "N$cessaire");
  label(neededLabel, l + wd + S, ny, 200, kEnchantEntryOtherWhite, DialogParts::kShade, nullptr);
  label(availableCaption, l, ny + T + 5, wd, kEnchantEntryOtherCaption, DialogParts::kShade, "Disponible");
  label(availableLabel, l + wd + S, ny + T + 5, 200, kEnchantEntryOtherWhite, DialogParts::kShade, nullptr);

  const int32_t buttonsY = y + height - ch - 96;
  // In one column the buttons move to the right edge, clear of the corner piece; otherwise the 207
  // wide pair is centred.
  const int32_t okX = g.oneColumn ? x + width - cw - 10 - 207 : x + (width - 207) / 2;
  button(okButton, okX, buttonsY, 96, "controls/inventory/ok"_picture, "controls/inventory/okp"_picture,
         kCommandOk, 7);
  // The helper makes square buttons, so the size is corrected to 96 by 76 afterwards.
  okButton.width = 96;
  okButton.height = 76;
  button(cancelButton, okX + 111, buttonsY, 96, "controls/inventory/exit"_picture,
         "controls/inventory/exitp"_picture, kCommandCancel, 10);
  cancelButton.width = 96;
  cancelButton.height = 76;

  // Only plain weapons choose between constant and on strike; the others keep the entry's mode.
  const bool modeShown = contextKind == SEnchantment::kWeapon || contextKind == SEnchantment::kStaff;
  for (SCtrl* c : std::initializer_list<SCtrl*>{&modeCaption, &constantChoice, &strikeChoice})
    Show(*c, modeShown);
  // Has to wait until all controls are placed, since it fills the lists and hides what the type
  // does not need.
  ShowMode();
  availableLabel.SetTextString(Number(availablePoints));
  // Follows ShowMode, which may have corrected the type, the sub-choice or the strength that the
  // cost depends on.
  ShowNeededPoints();
}
