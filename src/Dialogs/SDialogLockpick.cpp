/*
 * Runs the lock picking screen as a loop of tries on one door. Relayout builds the controls,
 * collects the usable lockpicks from the player's inventory, then shows the chosen pick and its
 * chance. The arrow commands move the selection, and the try command goes to TryPick, which wears
 * the pick, rolls against the lock level held in the door's state bits, and either reports to the
 * parent or puts up a failure word. Update takes that word down again after its time. The
 * selection index ties the steps together: -1 means that no pick is left.
 */
#include "Dialogs/SDialogLockpick.h"

#include <algorithm>
#include <string>

#include "Controls/CtrlStateBits.h"
#include "Controls/GameKey.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/Random.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Dialogs/DialogParts.h"
#include "Game/SControlPictures.h"
#include "Game/SExplorationHost.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SMediaStore.h"
#include "Game/SPlayer.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SSounds.h"

namespace {

constexpr int32_t kLockpickSkill = 18;
// Percent of the maximum condition below which a pick is neither listed nor kept; a pick at
// exactly 10 still counts.
constexpr int32_t kUsablePercent = 10;
constexpr int32_t kMaxWear = 1000;
constexpr uint16_t kLockpickPracticeCap = 255;
// The complement of 15 << 6 (0x03c0): it zeroes bits 6 to 9, the field that LockLevel reads, and
// leaves the door's other state bits alone.
constexpr uint16_t kClearLockBits = 0xfc3f;
constexpr int32_t kLockpickNamedSoundLevel = 10;
constexpr uint32_t kLockpickFrameFill = 0xa0000000u;

// "<prefix><word>": the words are fixed texts, never formats.
std::string WithWord(const char* prefix, const char* word) {
  return std::string(prefix) + word;
}

// The class, the subclass and a clear 0x10 flag must all agree; another kind of key fails on the
// subclass.
bool IsLockpick(const SItemType& type) {
  return type.itemClass == SItemType::kClassKey && type.subclass == SItemType::kKeyLockpick &&
         (type.flags & 0x10) == 0;
}

}  // namespace

SDialogLockpick::~SDialogLockpick() {
  DeleteToolEntries(entries);
  entries.clear();
}

// Frees the records but not the inventory items they point to. The pointers are taken by reference
// so that each slot becomes null, and a second call on the same vector does no harm.
void SDialogLockpick::DeleteToolEntries(std::vector<ToolEntry*>& tools) {
  for (ToolEntry*& tool : tools) {
    delete tool;
    tool = nullptr;
  }
}

int32_t SDialogLockpick::PercentOf(const SItemEntry& item) {
  const int32_t max = item.type != nullptr ? item.type->maxCondition : 0;
  // A type without a maximum would divide by zero: it counts as whole.
  if (max <= 0) return 100;
  // Widened before multiplying, since a 16-bit condition times 100 would not fit in 16 bits. The
  // division truncates: 99 of 1000 gives 9, which is already under the usable limit.
  return int32_t(item.value) * 100 / max;
}

// Each limit belongs to the better word: 10 percent is no longer the worst one, and the last word
// needs a full 100.
const char* SDialogLockpick::ConditionWord(int32_t percent) {
  if (percent < 10) return "cass$e";
  if (percent < 30) return "ab=m$e";
  if (percent < 70) return "moyenne";
  if (percent < 100) return "bonne";
  return "parfaite";
}

// Mirrors the roll in TryPick, so the two must change together. The second test takes the best
// possible roll: e = 50 reaches 40 + 19 = 59, so a lock of 59 is hopeless. With the same e, a lock
// of 39 gives the best word, 40 the next (45 > 40), 45 the third (50 > 45), and 50 to 58 fall
// through to the last.
const char* SDialogLockpick::ChanceWord(int32_t e, int32_t l) {
  if (l >= 101) return "Aucune";
  if (4 * e / 5 + std::max(0, 2 * e / 5 - 1) <= l) return "Aucune";
  if (8 * e / 10 > l) return "tr*s bonne";
  if (9 * e / 10 > l) return "bonne";
  if (e > l) return "mod$r$e";
  return "moyenne";
}

// Places the controls from the dialog's corner, with t, the font's text height, pushing the upper
// rows down. The children are cleared first because a relayout adds the same member controls
// again.
void SDialogLockpick::Layout() {
  ClearChildren();
  (void)ScreenLayoutCode({"Dialogs/SDialogLockpick", 81});
  const Rect view = Context().Exploration() != nullptr ? Context().Exploration()->GetViewRect() : Rect{};
  width = kWidth;
  height = kHeight;
  x = view.x + (view.width - kWidth) / 2;
  y = view.y + (view.height - kHeight) / 2;
  backgroundPicture = Context().Pictures().background;
  drawBackground = 1;
  const int32_t t = font->GetTextHeight();
  const int32_t lh = font->GetLineHeight();
  const SControlPictures& pictures = Context().Pictures();

  dialogFrame.AddToWindowAt(this, x, y, kWidth, kHeight, 0);
  dialogFrame.borderSet = &pictures.stoneBorder;
  dialogFrame.edgeMask = SPanels::kAllEdges;
  dialogFrame.fill = 0;

  titleLabel.AddToWindowAt(this, x + 30, y + 30, 694, t, 0);
  titleLabel.align = SLabelCtrl::kAlignCentre;
  titleLabel.topColour = 0xffffffffu;
  titleLabel.bottomColour = 0xff585858u;
  titleLabel.SetText(kTitle);

  // The picture and the text share this frame style. Their contents are inset evenly: the 100 wide
  // picture sits 12 inside its 124 frame, the text 8 inside its own.
  auto darkFrame = [&](SFrameCtrl& frame, int32_t fx, int32_t fy, int32_t fw, int32_t fh) {
    frame.AddToWindowAt(this, fx, fy, fw, fh, 0);
    frame.borderSet = &pictures.stone2Border;
    frame.edgeMask = SPanels::kAllEdges;
    frame.fill = 1;
    frame.fillColour = kLockpickFrameFill;
  };
  darkFrame(pictureFrame, x + 30, y + 60 + t, 124, 124);
  pickPicture.AddToWindowAt(this, x + 42, y + 72 + t, 100, 100, 0);

  previousButton.AddToWindowAt(this, x + 164, y + 60 + t, 44, 44, 0);
  previousButton.SetupIconPair(Picture("controls/inventory/itemdescup"_picture),
                               Picture("controls/inventory/itemdescupp"_picture), kCommandPrevious, 0);
  nextButton.AddToWindowAt(this, x + 164, y + 114 + t, 44, 44, 0);
  nextButton.SetupIconPair(Picture("controls/inventory/itemdescdown"_picture),
                           Picture("controls/inventory/itemdescdownp"_picture), kCommandNext, 0);

  // Room for two lines, the pick's name and its condition, plus 8 above and below.
  darkFrame(textFrame, x + 224, y + 60 + t, 500, 2 * lh + 16);
  pickText.AddToWindowAt(this, x + 232, y + 68 + t, 484, 2 * lh, 0);
  pickText.Setup(0xffffffffu, 0xffc8c8c8u, 0xff000000u, false, 0, 0, 0xffffffffu, 0xffffffffu);

  chanceLabel.AddToWindowAt(this, x + 30, y + 212 + t, 694, t, 0);
  chanceLabel.align = SLabelCtrl::kAlignCentre;
  chanceLabel.topColour = 0xffc8c8c8u;
  chanceLabel.bottomColour = 0xff000000u;
  chanceLabel.SetText("");

  // The two buttons span 273 to 480, which centres the pair in the 754 wide dialog.
  tryButton.AddToWindowAt(this, x + 273, y + 354, 96, 76, 0);
  tryButton.SetupIconPair(Picture("controls/general/lockpick"_picture),
                          Picture("controls/general/lockpickp"_picture), kCommandTry, kKeyUse);
  giveUpButton.AddToWindowAt(this, x + 384, y + 354, 96, 76, 0);
  giveUpButton.SetupIconPair(Picture("controls/inventory/exit"_picture),
                             Picture("controls/inventory/exitp"_picture), kCommandGiveUp, kKeyCancel);
}

// Borrows the item from the inventory, so the record must not outlive it. Setting the selection to
// 0 each time leaves the first pick chosen once the list is filled.
void SDialogLockpick::AddToolEntry(const SItemType* type, SItemEntry* item) {
  auto* tool = new ToolEntry;
  tool->type = type;
  tool->item = item;
  tool->picture = Context().FindItemPicture(type->className);
  tool->variant =
      type->iconVariantName != nullptr ? Context().Media().FindVariant(type->iconVariantName) : nullptr;
  entries.push_back(tool);
  selection = 0;
}

// Starts from nothing, so a refill also moves the selection back to the first pick, or to -1 when
// no pick qualifies.
void SDialogLockpick::FillLockpickList() {
  DeleteToolEntries(entries);
  entries.clear();
  selection = -1;
  const SItemList& inventory = Context().Player().inventory;
  for (int i = 0; i < inventory.Count(); ++i) {
    SItemEntry* item = inventory.GetEntry(i);
    if (item->type == nullptr || !IsLockpick(*item->type) || PercentOf(*item) < kUsablePercent) continue;
    AddToolEntry(item->type, item);
  }
}

// Hiding the arrow at either end is what keeps the selection in range, as OnCommand steps it
// without a check. With an empty list both are hidden: -1 is neither above 0 nor below -1.
void SDialogLockpick::UpdateArrows() {
  Show(previousButton, selection > 0);
  Show(nextButton, selection < int32_t(entries.size()) - 1);
}

void SDialogLockpick::ShowSelectedLockpick() {
  const bool has = selection >= 0 && size_t(selection) < entries.size();
  if (!has) {
    // Clears what the last pick left behind, since the list can run empty while the dialog is
    // open.
    pickPicture.SetItem(nullptr, nullptr, 0, 1, 0);
    pickText.SetText("", "", false, false);
  } else {
    const ToolEntry& tool = *entries[size_t(selection)];
    pickPicture.SetItem(tool.picture, tool.variant, 0, 1, 0);
    const std::string body = WithWord("Durabilit$: ", ConditionWord(PercentOf(*tool.item)));
    pickText.SetText(tool.type->displayName != nullptr ? tool.type->displayName : "", body.c_str(), false,
                     false);
  }
  Show(tryButton, has && PercentOf(*entries[size_t(selection)]->item) >= kUsablePercent);
  UpdateArrows();
}

// Bits 6 to 9 hold the level in tens: a field of 4 is a lock of 40. Fields 11 to 15 give 110 to
// 150, beyond what TryPick can open. Without a door the level is 0.
int32_t SDialogLockpick::LockLevel() const {
  return door != nullptr ? ((door->state >> 6) & 15) * 10 : 0;
}

// Indexes without a check: the caller makes sure that a pick is selected.
int32_t SDialogLockpick::SelectedCondition() const {
  return entries[size_t(selection)]->item->value;
}

void SDialogLockpick::ShowChance() {
  const char* word = "Aucune";
  if (selection >= 0 && size_t(selection) < entries.size()) {
    // The condition adds little to the skill: a pick at 1000 adds 2, one under 500 adds nothing.
    const int32_t e = Context().Player().GetSkillValue(kLockpickSkill) + SelectedCondition() / 500;
    word = ChanceWord(e, LockLevel());
  }
  chanceLabel.SetTextString(WithWord("Chance: ", word));
}

// The order matters: filling sets the selection that both show methods read, and they write into
// controls that Layout has just placed.
void SDialogLockpick::Relayout() {
  Layout();
  FillLockpickList();
  ShowSelectedLockpick();
  ShowChance();
  if (modalChild != nullptr) modalChild->Relayout();
}

// Takes the pick out of this list, not out of the inventory. If the last one went, the selection
// steps back by one, which gives -1 when the list is now empty.
void SDialogLockpick::RemoveSelectedLockpick() {
  delete entries[size_t(selection)];
  entries.erase(entries.begin() + selection);
  if (selection >= int32_t(entries.size())) selection = int32_t(entries.size()) - 1;
  ShowSelectedLockpick();
}

// One try: wear first, then the roll with the worn condition, so a poor pick counts against the
// very try that wore it.
int32_t SDialogLockpick::TryPick() {
  if (selection < 0 || size_t(selection) >= entries.size()) return 0;
  const int32_t l = LockLevel();
  SPlayer& player = Context().Player();
  const int32_t s = player.GetSkillValue(kLockpickSkill);
  Random& random = *Context().GetRandom();

  SItemEntry& item = *entries[size_t(selection)]->item;
  // A higher skill narrows the first roll and so the wear: with skill 40, a roll of 30 costs 3 *
  // 30 / 2 + 10 = 55 before the second roll is added.
  int32_t wear = 3 * random.Next(100 - s) / 2 + 10;
  wear += random.Next(20);
  wear = std::min(wear, kMaxWear);
  // The condition is unsigned, so it stops at 0 instead of wrapping round to a large value.
  item.value = item.value < wear ? 0 : uint16_t(item.value - wear);
  const int32_t condition = item.value;
  // The item reference stays good here: it names the inventory entry, while the removal deletes
  // the list's record of it.
  if (PercentOf(item) < kUsablePercent) RemoveSelectedLockpick();
  ShowSelectedLockpick();

  // Practice counts for a failed try as well as for a successful one.
  if (player.practice[kLockpickSkill] < kLockpickPracticeCap) ++player.practice[kLockpickSkill];

  const int32_t e = s + condition / 500;
  // Skill 40 with a pick at 1000 gives e = 42: the base is 33, so against a lock of 40 a roll of 8
  // or more opens it (41 > 40). Above 100 no roll is made.
  if (l <= 100 && 4 * e / 5 + random.Next(2 * e / 5) > l) {
    if (SExplorationHost* host = Context().Exploration()) host->AppendToLastMessage(kForcedMessage, 0);
    Context().Sounds().Play("bsnd_lockout", kLockpickNamedSoundLevel, false);
    // The level drops to 0 before the parent hears of it, so the parent already finds the door
    // unlocked.
    if (door != nullptr) door->state &= kClearLockBits;
    return parent != nullptr ? parent->OnCommand(kCommandGiveUp) : 0;
  }
  Context().Sounds().Play("bsnd_lockpicktry", kLockpickNamedSoundLevel, false);
  // A non-zero field in bits 10 to 13 turns the failure over to the parent as a try command, and
  // no failure word is shown here.
  if (door != nullptr && ((door->state >> 10) & 15) != 0)
    return parent != nullptr ? parent->OnCommand(kCommandTry) : 0;
  chanceLabel.SetText(kFailureWord);
  failureShown = 1;
  // Update compares the clock with this moment and then restores the chance text.
  failureEnd = Context().Milliseconds() + kFailureMillis;
  return 0;
}

int32_t SDialogLockpick::OnCommand(int32_t command) {
  switch (command) {
    case kCommandPrevious:
    case kCommandNext:
      DialogParts::PlaySelectionClick(*this);
      selection += command == kCommandNext ? 1 : -1;
      UpdateArrows();
      ShowSelectedLockpick();
      // The chance counts the pick's condition: it follows the pick now shown.
      failureShown = 0;
      ShowChance();
      return 0;
    case kCommandTry:
      return TryPick();
    case kCommandGiveUp:
      return DialogParts::Close(*this, kCommandGiveUp);
    default:
      return 0;
  }
}

int32_t SDialogLockpick::Update() {
  // Wrap-safe: the clock is 32 bits of milliseconds.
  if (failureShown != 0 && int32_t(Context().Milliseconds() - failureEnd) > 0) {
    failureShown = 0;
    ShowChance();
  }
  SWindow::Update();
  return 0;
}
