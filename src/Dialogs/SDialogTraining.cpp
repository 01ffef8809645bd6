/*
 * Sells skill levels one at a time from an NPC trainer to the player. Open records the trainer's
 * terms, lays out the window and calls Refresh, which reads the player's level and either stores
 * the next level's price and offers it or shows why not. The train command reaches Train, which
 * charges that stored price, raises the skill and refreshes again, so the next purchase is priced
 * from the new level.
 */
#include "Dialogs/SDialogTraining.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Controls/CtrlStateBits.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/NumberText.h"
#include "Core/Preferences.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Dialogs/DialogParts.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Game/SSoundManager.h"
#include "Objects/SNpcType.h"
#include "Objects/SSkills.h"
#include "Objects/SSound.h"

namespace {

constexpr char kTrainingGoldGlyph = 9;
constexpr uint32_t kTrainingGoldCap = 1000000000u;

void PlaceTrainingLabel(SLabelCtrl& label, SWindow& window, int32_t x, int32_t y, int32_t w, int32_t h,
                        int32_t align, uint32_t top) {
  label.AddToWindowAt(&window, x, y, w, h, 0);
  label.align = align;
  label.topColour = top;
  label.bottomColour = DialogParts::kShade;
}

// Works on a copy because the glyph conversion rewrites its string in place.
std::string Glyphs(const char* text) {
  std::string shown = text;
  NumberText::UseNumberGlyphs(shown);
  return shown;
}

// The skill the race can never learn.
int ExcludedSkill(int32_t race) {
  return race == 1 ? 8 : 12;
}

}  // namespace

SDialogTraining::SDialogTraining() = default;

SDialogTraining::~SDialogTraining() = default;

// The children are cleared first because LayoutAt adds every control again, also when Relayout
// comes back here. The trainer is kept by pointer and must outlive its use by a later relayout or
// refresh. Refresh runs last, as it needs the trainer fields and the placed controls.
void SDialogTraining::Open(SNpcType& trainerType) {
  isOpen = 1;
  ClearChildren();
  const int32_t code = ScreenLayoutCode({"Dialogs/SDialogTraining", 57});
  if (code >= 27)
    LayoutAt(750, 480);
  else
    LayoutAt(900, 500);
  trainer.npcType = &trainerType;
  trainer.skill = trainerType.trainedSkill;
  // Fatal outside 1..20; the world's loader refuses such a trainer first.
  trainer.skillName = Context().Skills().GetName(trainer.skill);
  trainer.highestLevel = trainerType.trainingLimit;
  // Read, and not used by the price.
  trainer.priceFactor = trainerType.priceFactor;
  char title[512];
  std::snprintf(title, sizeof title, "%s entra=ne \"%s\"",
                trainerType.displayName != nullptr ? trainerType.displayName : "",
                trainer.skillName != nullptr ? trainer.skillName : "");
  titleLabel.SetText(title);
  Refresh();
}

void SDialogTraining::Relayout() {
  if (trainer.npcType != nullptr) Open(*trainer.npcType);
}

// Interpolates linearly between the tens, multiplying before dividing to lose less to integer
// division. For 37, i is 3 and r is 7, so the price is 300 + 7 * 150 / 10 = 405. The early return
// for 100 and above also keeps kPrices[i + 1] inside the table.
int32_t SDialogTraining::BasePrice(int32_t b) {
  // A table of eleven prices for 0, 10, ..., 100; from 100 on the last one, as a trainer's level is a
  // byte up to 255 and the table has no entry past 100.
  static constexpr int32_t kPrices[11] = {50, 100, 200, 300, 450, 600, 800, 1100, 1500, 2000, 3000};
  if (b >= 100) return kPrices[10];
  if (b < 0) b = 0;
  const int32_t i = b / 10;
  const int32_t r = b % 10;
  return kPrices[i] + r * (kPrices[i + 1] - kPrices[i]) / 10;
}

// The floor limits what bargaining can achieve: base value 37 has a table price of 405, so the
// result is at least 405 * 25 / 100 = 101.
int32_t SDialogTraining::GetPrice(int32_t b) const {
  const int32_t base = BasePrice(b);
  const int32_t floor = std::max(1, base * 25 / 100);
  return std::max(Context().Player().GetTradePrice(base, true), floor);
}

void SDialogTraining::Refresh() {
  SPlayer& player = Context().Player();
  const int32_t s = trainer.skill;
  bool changed = false;
  int32_t b = 0;
  player.GetSkillValueEx(s, changed, b);
  char text[512];
  std::snprintf(text, sizeof text, "Votre niveau actuel %u", unsigned(b));
  levelLabel.SetTextString(Glyphs(text));
  // The skill's name (fatal outside 1..20).
  const char* skillName = Context().Skills().GetName(s);
  const char* name = skillName != nullptr ? skillName : "";
  bool offered = false;
  // The refusals are tested in the order race, trainer's limit, attribute, and the first that
  // applies is shown. They leave price at its earlier value, with the train button hidden.
  if (s == ExcludedSkill(player.race)) {
    std::snprintf(text, sizeof text, "Vous ne pouvez pas apprendre %s.", name);
    messageLabel.SetText(text);
  } else if (b >= trainer.highestLevel) {
    const char* npc = trainer.npcType != nullptr && trainer.npcType->displayName != nullptr
                          ? trainer.npcType->displayName
                          : "";
    std::snprintf(text, sizeof text, "%s ne peut entra=ner davantage.", npc);
    messageLabel.SetText(text);
  } else if (!player.CanRaiseSkill(s)) {
    std::snprintf(text, sizeof text, "Votre %s ne vous permet pas de progresser davantage en %s.",
                  Context().GoverningAttributeName(s), name);
    messageLabel.SetText(text);
  } else {
    offered = true;
    price = GetPrice(b);
    std::snprintf(text, sizeof text, "Le niveau suivant co_te %u%c", unsigned(price), kTrainingGoldGlyph);
    messageLabel.SetTextString(Glyphs(text));
  }
  Show(goldLabel, offered);
  // Affordability is decided here: with too little gold the price and the gold line stay visible,
  // but the button goes.
  Show(trainButton, offered && player.gold >= uint32_t(price));
  std::snprintf(text, sizeof text, "Votre or %u%c", unsigned(player.gold), kTrainingGoldGlyph);
  goldLabel.SetTextString(Glyphs(text));
}

// Needs a preceding Refresh that stored the price for the current level. The closing Refresh
// prepares the next purchase, or hides the button once gold, trainer or attribute rules it out.
void SDialogTraining::Train() {
  SPlayer& player = Context().Player();
  const int32_t s = trainer.skill;
  if (s >= 1 && s <= SPlayer::kSkillCount && s != ExcludedSkill(player.race)) ++player.skills[s];
  const uint32_t cost = uint32_t(std::max(price, 0));
  // Gold is unsigned, so the comparison keeps a larger cost from wrapping round: 500 less 405
  // leaves 95, while 300 less 405 gives 0.
  player.gold = std::min(player.gold > cost ? player.gold - cost : 0u, kTrainingGoldCap);
  Refresh();
}

int32_t SDialogTraining::OnCommand(int32_t command) {
  if (command == kCommandTrain) {
    const SGameContext context = Context();
    // The click is optional: a failed condition skips the sound, and the purchase still goes
    // ahead.
    if (context.IsValid() && context.GetPreferences().clickSoundIsEnabled && context.Sound() != nullptr &&
        context.Pictures().resultClickSound != nullptr)
      context.Sound()->PlaySound(context.Pictures().resultClickSound.get(), 8, false, false);
    Train();
    return 0;
  }
  if (command == kCommandClose) return DialogParts::Close(*this, kCommandClose);
  return 0;
}

// ---- Layout

void SDialogTraining::LayoutAt(int32_t dialogWidth, int32_t dialogHeight) {
  const SControlPictures& pictures = Context().Pictures();
  width = dialogWidth;
  height = dialogHeight;
  centreOnScreen = 1;
  // The controls below are placed in screen coordinates derived from x and y, so the window's
  // position must be settled before them.
  x = (Context().LogicalWidth() - width) / 2;
  y = (Context().LogicalHeight() - height) / 2;
  backgroundImage = Picture("controls/general/background"_picture);
  backgroundPicture = nullptr;
  drawBackground = 1;
  const int32_t T = font->GetTextHeight();
  const int32_t L = font->GetLineHeight();
  const Daxo::Image* corner = pictures.stoneBorder.pieces[0];
  const int32_t C = corner != nullptr ? corner->width : 0;
  const int32_t D = corner != nullptr ? corner->height : 0;

  dialogFrame.AddToWindowAt(this, x, y, width, height, 0);
  dialogFrame.borderSet = &pictures.stoneBorder;
  dialogFrame.edgeMask = SPanels::kAllEdges;
  dialogFrame.fill = 0;

  const int32_t w = width - 2 * C;
  PlaceTrainingLabel(titleLabel, *this, x + C, y + D + 10, w, L + T,
                     SLabelCtrl::kAlignCentre | SLabelCtrl::kAlignMiddle, 0xFFFFFFFFu);
  PlaceTrainingLabel(levelLabel, *this, titleLabel.x, titleLabel.y + titleLabel.height + 20, w, T,
                     SLabelCtrl::kAlignCentre, 0xFFC8C8C8u);
  // Two lines: a refusal with a long name wraps (the gold line it would cover is hidden then).
  PlaceTrainingLabel(messageLabel, *this, titleLabel.x, levelLabel.y + T + 10, w, L + T,
                     SLabelCtrl::kAlignCentre, 0xFFC8C8C8u);
  PlaceTrainingLabel(goldLabel, *this, titleLabel.x, messageLabel.y + T + 10, w, T, SLabelCtrl::kAlignCentre,
                     0xFFC8C8C8u);
  // Two buttons of 96 and a gap of 10 make 202, centred as a group: at width 900 they start 349
  // and 455 from the left edge.
  trainButton.AddToWindowAt(this, x + (width - 202) / 2, y + height - D - 96, 96, 76, 0);
  trainButton.SetupIconPair(Picture("controls/inventory/ok"_picture),
                            Picture("controls/inventory/okp"_picture), kCommandTrain, 7);
  closeButton.AddToWindowAt(this, trainButton.x + 106, trainButton.y, 96, 76, 0);
  closeButton.SetupIconPair(Picture("controls/inventory/exit"_picture),
                            Picture("controls/inventory/exitp"_picture), kCommandClose, 10);
}
