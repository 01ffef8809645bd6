/*
 * Plays a rest out in steps: Open shows hour 1 and starts the fire sound, Update moves the hour on
 * as the frame clock passes, and the last hour calls Finish, which writes the outcome and reveals
 * the OK button. With a host, Finish also changes the player's health, mana and poison; without
 * one it only chooses a text. Layout rebuilds every control from the screen layout code through
 * one of two builders and leaves the hour and outcome labels blank. Open and Relayout therefore
 * call it first and fill the labels afterwards.
 */
#include "Dialogs/SDialogRest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Controls/CtrlStateBits.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Dialogs/DialogParts.h"
#include "Game/SControlPictures.h"
#include "Game/SExplorationHost.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Game/SSoundManager.h"
#include "Objects/SNpcType.h"
#include "Objects/SSounds.h"

namespace {

constexpr int32_t kPoisonEffect = 26;
// The outer side of the square fire frame; the animation loses the inset on both sides, so 568
// leaves 568 - 2 * 44 = 480 pixels.
constexpr int32_t kFireSize = 568;
constexpr int32_t kFireInset = 44;
constexpr int32_t kRowGap = 30;
constexpr int32_t kAlignRight = 0;  // neither left nor centred

constexpr const char* kRestTitle = "Repos";
constexpr const char* kRestUnit = "heures";
// Finish passes this to snprintf with one string argument, so it must keep exactly one %s. A piece
// that ends in \r can have another appended after it.
constexpr const char* kInnFormat = "Apr*s votre sommeil, %s vous offre eau et nourriture.\r";
constexpr const char* kInnRested =
    "Vous voil# compl*tement repos$ : votre sant$ et votre mana ont augment$.\r";
constexpr const char* kCured = "Le poison a quitt$ votre corps.\r";
constexpr const char* kCampMeal = "A votre r$veil, vous mangez et buvez.\r";
constexpr const char* kCampRain =
    "A cause de la pluie, votre sant$ et votre mana ne sont pas enti*rement restaur$s.";
constexpr const char* kCampRested = "Votre sant$ et votre mana sont enti*rement restaur$s.";

// Screen layout codes 19 to 30.
constexpr const char* kRestBackgrounds[12] = {
    "controls/inventory/background16x9"_picture,  "controls/inventory/background16x10"_picture,
    "controls/inventory/background3x4"_picture,   "controls/inventory/background4x3"_picture,
    "controls/inventory/background16x9"_picture,  "controls/inventory/background9x16"_picture,
    "controls/inventory/background16x10"_picture, "controls/inventory/background10x16"_picture,
    "controls/inventory/backgroundI9x16"_picture, "controls/inventory/backgroundI16x9"_picture,
    "controls/inventory/backgroundI9x16"_picture, "controls/inventory/backgroundI16x9"_picture,
};

// The bottom colour is the same opaque black for each label, so only the top colour tells the
// title, the hour and the grey texts apart.
void PlaceRestLabel(SLabelCtrl& label, SWindow& window, int32_t x, int32_t y, int32_t w, int32_t h,
                    int32_t align, uint32_t top, const char* text) {
  label.AddToWindowAt(&window, x, y, w, h, 0);
  label.align = align;
  label.topColour = top;
  label.bottomColour = 0xFF000000u;
  label.SetText(text);
}

// The campfire's frames, when the media store has all eight.
void SetFire(SAnimCtrl& campfire, const SControlPictures& pictures) {
  // One missing frame is enough to leave the control without new frames, so it is never handed a
  // set with a null in it.
  for (const SMediaObject* frame : pictures.campfireFrames)
    if (frame == nullptr) return;
  campfire.SetFrames(pictures.campfireFrames);
}

}  // namespace

SDialogRest::SDialogRest() = default;

SDialogRest::~SDialogRest() = default;

// The host is kept as a plain pointer and read again only when the last hour strikes, so it must
// stay alive until then. Null means camping.
void SDialogRest::Open(SNpcType* newHost) {
  isOpen = 1;
  // Comes before the texts below, because the builders place the hour and outcome labels with
  // empty text.
  Layout();
  host = newHost;
  // Cleared on each opening, so rain from an earlier night can't carry over. Finish reads it at
  // the last hour, which leaves the owner until then to set it.
  rain = 0;
  const SGameContext context = Context();
  if (SExplorationHost* exploration = context.Exploration()) exploration->PauseSounds(true, true);
  hourCount = 1;
  // The first hour is timed from here; a stale value would let the first Update skip straight to
  // hour 2.
  lastHourTime = context.Milliseconds();
  ShowHour();
  context.Sounds().Play("bsnd_fire", kFireLevel, true);
  outcomeLabel.SetText("");
  Show(okButton, false);
}

int32_t SDialogRest::Update() {
  const uint32_t now = Context().Milliseconds();
  // The clock's difference, not "now > last + interval": the sum wraps near 2^31 ms and the count
  // would stop there for good.
  if (hourCount < kLastHour && uint32_t(now - lastHourTime) > kHourInterval) {
    // One call advances one hour at most, however long the frame took. Going from 1 to 8 takes
    // seven steps of more than 700 ms each, so the night lasts at least 4.9 seconds.
    ++hourCount;
    ShowHour();
    // The test on hourCount above fails from now on, so Finish runs once per opening and the
    // player's values are set once.
    if (hourCount == kLastHour) Finish();
    // Restarts from the current time rather than adding the interval, so time lost in a slow frame
    // isn't made up by quicker hours afterwards. The unsigned difference also survives the wrap at
    // 2^32: from 4294967000 to 500 is 796 ms, which counts as an hour.
    lastHourTime = now;
  }
  return SWindow::Update();
}

int32_t SDialogRest::OnCommand(int32_t command) {
  if (command != kCommandOk) return 0;
  // The fire was started as a looping sound, so it has to be stopped before the dialog closes.
  if (SSoundManager* sound = Context().Sound()) sound->StopSoundEffects();
  return DialogParts::Close(*this, kCommandOk);
}

void SDialogRest::Relayout() {
  // These are copies, since Layout overwrites both labels. The hour count, its time and the host
  // are untouched by Layout, so the night goes on where it was.
  const std::string outcome = outcomeLabel.text;
  const std::string hour = hourLabel.text;
  const bool okShown = okButton.IsVisible();
  Layout();
  outcomeLabel.SetTextString(outcome);
  hourLabel.SetTextString(hour);
  Show(okButton, okShown);
}

void SDialogRest::ShowHour() {
  hourLabel.SetTextString(std::to_string(unsigned(hourCount)));
}

// Must follow a Layout, as it fills the outcome label and reveals the OK button that the builders
// placed.
void SDialogRest::Finish() {
  std::string text;
  if (host != nullptr) {
    char line[512];
    // A missing name becomes an empty string, and snprintf cuts a line that would pass 511
    // characters.
    std::snprintf(line, sizeof line, kInnFormat, host->displayName != nullptr ? host->displayName : "");
    text = line;
    text += kInnRested;
    SPlayer& player = Context().Player();
    // Asks for a quarter more than the maximum. The multiplication comes first, so little is lost
    // to integer division: a maximum of 90 gives 450 / 4 = 112, while 90 / 4 * 5 would give 110.
    player.SetHealth(player.GetMaxHealth() * 5 / 4, false);
    player.SetMana(player.GetMaxMana() * 5 / 4, false);
    // Tested before the effects are removed, so the cure is mentioned only to a player who was
    // poisoned.
    if (player.GetPoisonDamage() > 0) {
      text += kCured;
      player.RemoveTimedEffectsOfType(kPoisonEffect);
    }
  } else {
    // Camping touches no player value here; the rain flag only decides which sentence closes the
    // text.
    text = kCampMeal;
    text += rain ? kCampRain : kCampRested;
  }
  outcomeLabel.SetTextString(text);
  Show(okButton, true);
}

// ---- Layout

void SDialogRest::Layout() {
  // The controls are members that the builders add again, so the old child list has to be emptied
  // first.
  ClearChildren();
  const int32_t code = ScreenLayoutCode({"Dialogs/SDialogRest", 66});
  // The table starts at code 19, so code 27 reads entry 8. A code outside 19 to 30 would index
  // past the table.
  backgroundImage = Picture(kRestBackgrounds[code - 19]);
  backgroundPicture = nullptr;
  drawBackground = 1;
  centreOnScreen = 0;
  x = 0;
  y = 0;
  width = Context().LogicalWidth();
  height = Context().LogicalHeight();
  const int32_t W = width;
  const int32_t H = height;
  // In the wide cases the frame width is the screen width less twice the left margin (530 = 2 *
  // 265), which centres the frame.
  switch (code) {
    case 19:
      BuildWide(265, W - 530, 650, 100);
      break;
    case 20:
      BuildWide(165, W - 330, 650, 100);
      break;
    case 22:
      BuildWide(80, W - 160, 635, 40);
      break;
    case 23:
    case 25:
      BuildWide(80, W - 160, 635, 140);
      break;
    case 27:
      BuildTall(20, 20, 568, true);
      break;
    case 29:
      BuildTall(20, 20, 468, true);
      break;
    case 28:
      BuildTall(30, 30, 568, false);
      break;
    case 30:
      BuildTall(30, 30, 488, false);
      break;
    default:  // 21, 24, 26
      BuildTall(100, 100, kFireSize, true);
      break;
  }
  (void)H;
}

// titleInset is measured back from the frame's right corner to the start of the text column, and
// fireOffset from the frame's left edge to the fire.
void SDialogRest::BuildWide(int32_t frameX, int32_t frameWidth, int32_t titleInset, int32_t fireOffset) {
  const SControlPictures& pictures = Context().Pictures();
  const int32_t T = font->GetTextHeight();
  // Without a corner picture the border counts as zero pixels thick and the layout still works.
  const Daxo::Image* corner = pictures.stone2Border.pieces[0];
  const int32_t C = corner != nullptr ? corner->width : 0;
  const int32_t D = corner != nullptr ? corner->height : 0;
  const int32_t S = int32_t(std::ceil(double(font->GetAdvanceWidth(" "))));
  const Rect F{frameX, 130, frameWidth, height - 260};

  outerFrame.AddToWindowAt(this, F.x, F.y, F.width, F.height, 0);
  outerFrame.borderSet = &pictures.stone2Border;
  outerFrame.edgeMask = SPanels::kAllEdges;
  outerFrame.fill = 1;
  outerFrame.fillColour = 0xA0000000u;

  // Centred vertically: a screen height of 1080 gives a frame of 820, and (820 - 568) / 2 puts the
  // fire 126 pixels below its top.
  fireFrame.AddToWindowAt(this, F.x + fireOffset, F.y + (F.height - kFireSize) / 2, kFireSize, kFireSize, 0);
  fireFrame.borderSet = &pictures.travelLargeBorder;
  fireFrame.edgeMask = SPanels::kAllEdges;
  fireFrame.fill = 0;

  campfire.AddToWindowAt(this, fireFrame.x + kFireInset, fireFrame.y + kFireInset, kFireSize - 2 * kFireInset,
                         kFireSize - 2 * kFireInset, 0);
  SetFire(campfire, pictures);

  const int32_t tx = F.x + F.width - C - titleInset;
  const int32_t ty = F.y + 50;
  PlaceRestLabel(titleLabel, *this, tx, ty, 600, T, SLabelCtrl::kAlignCentre, 0xFFFFFFFFu, kRestTitle);
  // The number is right-aligned and the unit starts one space width after its box, so the two read
  // as one phrase whatever the number's width.
  PlaceRestLabel(hourLabel, *this, tx, ty + T + kRowGap, 250, T, kAlignRight, 0xFFA7FBFFu, "");
  PlaceRestLabel(unitLabel, *this, tx + 250 + S, hourLabel.y, 100, T, SLabelCtrl::kAlignLeft, 0xFFC8C8C8u,
                 kRestUnit);
  PlaceRestLabel(outcomeLabel, *this, tx, hourLabel.y + T + kRowGap, 600, 400, SLabelCtrl::kAlignCentre,
                 0xFFC8C8C8u, "");
  // Centred under the 600 pixel column (half of it less half of the button's 96), with its bottom
  // 30 pixels above the border corner.
  okButton.AddToWindowAt(this, tx + 300 - 48, F.y + F.height - D - 106, 96, 76, kCommandOk);
  okButton.SetupIconPair(Picture("controls/inventory/ok"_picture), Picture("controls/inventory/okp"_picture),
                         kCommandOk, 7);
  okButton.hotkeys.push_back(10);
}

// The fire above the texts (narrow, and the portrait screens), or the fire left of them (the low
// screens); the frame fills the screen less the margin.
void SDialogRest::BuildTall(int32_t frameX, int32_t frameY, int32_t fireSize, bool stacked) {
  const SControlPictures& pictures = Context().Pictures();
  const int32_t T = font->GetTextHeight();
  const Daxo::Image* corner = pictures.stone2Border.pieces[0];
  const int32_t D = corner != nullptr ? corner->height : 0;
  const int32_t S = int32_t(std::ceil(double(font->GetAdvanceWidth(" "))));
  const Rect F{frameX, frameY, width - 2 * frameX, height - 2 * frameY};
  // At most 700 pixels, otherwise the frame less 40 on each side: a frame of 880 gives 700, one of
  // 600 gives 520.
  const int32_t column = std::min(700, F.width - 2 * 40);

  outerFrame.AddToWindowAt(this, F.x, F.y, F.width, F.height, 0);
  outerFrame.borderSet = &pictures.stone2Border;
  outerFrame.edgeMask = SPanels::kAllEdges;
  outerFrame.fill = 1;
  outerFrame.fillColour = 0xA0000000u;

  int32_t tx, ty, okY;
  if (stacked) {
    fireFrame.AddToWindowAt(this, F.x + (F.width - fireSize) / 2, F.y + 40, fireSize, fireSize, 0);
    tx = F.x + (F.width - column) / 2;
    ty = fireFrame.y + fireSize + kRowGap;
  } else {
    fireFrame.AddToWindowAt(this, F.x + 40, F.y + (F.height - fireSize) / 2, fireSize, fireSize, 0);
    const int32_t right = fireFrame.x + fireSize;
    // Centres the column in the space right of the fire. On a 1600 pixel screen with margin 30 and
    // fire 568, the fire ends at 638 and the frame at 1570, so the column starts at 638 + (932 -
    // 700) / 2 = 754.
    tx = right + (F.x + F.width - right - column) / 2;
    ty = F.y + 50;
  }
  // Worked out before the texts, because the outcome label's height depends on it.
  okY = F.y + F.height - D - 96;
  fireFrame.borderSet = &pictures.travelLargeBorder;
  fireFrame.edgeMask = SPanels::kAllEdges;
  fireFrame.fill = 0;
  campfire.AddToWindowAt(this, fireFrame.x + kFireInset, fireFrame.y + kFireInset, fireSize - 2 * kFireInset,
                         fireSize - 2 * kFireInset, 0);
  SetFire(campfire, pictures);

  const int32_t hourWidth = column / 2 - 50;
  PlaceRestLabel(titleLabel, *this, tx, ty, column, T, SLabelCtrl::kAlignCentre, 0xFFFFFFFFu, kRestTitle);
  PlaceRestLabel(hourLabel, *this, tx, ty + T + kRowGap, hourWidth, T, kAlignRight, 0xFFA7FBFFu, "");
  PlaceRestLabel(unitLabel, *this, tx + hourWidth + S, hourLabel.y, 100, T, SLabelCtrl::kAlignLeft,
                 0xFFC8C8C8u, kRestUnit);
  const int32_t outcomeY = hourLabel.y + T + kRowGap;
  // Ends 10 pixels above the OK button but is never taller than 400 or shorter than one text line.
  // With the button at 900 and the label at 700 it gets 190.
  PlaceRestLabel(outcomeLabel, *this, tx, outcomeY, column, std::max(T, std::min(400, okY - 10 - outcomeY)),
                 SLabelCtrl::kAlignCentre, 0xFFC8C8C8u, "");
  okButton.AddToWindowAt(this, tx + column / 2 - 48, okY, 96, 76, kCommandOk);
  okButton.SetupIconPair(Picture("controls/inventory/ok"_picture), Picture("controls/inventory/okp"_picture),
                         kCommandOk, 7);
  okButton.hotkeys.push_back(10);
}
