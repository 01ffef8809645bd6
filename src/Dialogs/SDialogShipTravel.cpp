/*
 * Shows a sea voyage as a full-screen window and hands the continue command back to the parent
 * window. Open stores the text, builds the controls, pauses the exploration state's sounds and
 * starts the sea sound. Layout asks ArrangementOf for the numbers of the current screen shape,
 * works out both frames from them and hangs the animation, text and button on those, so a new
 * shape needs an entry there and no new layout code. Layout can run again at any time, because it
 * reads the stored text and starts no sound.
 */
#include "Dialogs/SDialogShipTravel.h"

#include <string>

#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/Preferences.h"
#include "Core/ResourcePicture.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SControlPictures.h"
#include "Game/SExplorationHost.h"
#include "Game/SGameContext.h"
#include "Game/SSoundManager.h"
#include "Objects/SSounds.h"

namespace {

constexpr int32_t kSeaLevel = 10;
constexpr int32_t kShipTravelClickLevel = 8;
constexpr int32_t kFrameSize = 600;
// The animation fills the inner frame exactly: 44 + 512 + 44 = 600. Change one of the three sizes
// and the others must follow.
constexpr int32_t kShipInset = 44;
constexpr int32_t kShipSize = 512;
constexpr int32_t kShipTravelButtonWidth = 96;
constexpr int32_t kShipTravelButtonHeight = 76;
constexpr uint32_t kShipTravelShade = 0xA0000000u;

// How one screen shape arranges the voyage.
struct ShipTravelArrangement {
  const char* background;
  int32_t left, top, rightLess, bottomLess;  // the outer frame: (left, top, W - rightLess, H - bottomLess)
  bool portrait;
  int32_t frameLeft;   // landscape: inner frame from the outer frame's left
  int32_t textGap;     // landscape: from the animation's right to the text
  int32_t textLess;    // landscape: the text is ow - textLess wide
  bool cornerOffset;   // the inner frame sits c lower (c: the stone corner's height)
  int32_t frameTop;    // portrait: inner frame below the outer frame's top (plus c)
  int32_t textBelow;   // portrait: text from the animation's top
  int32_t textHeight;  // portrait
};

// Starts from the 16x9 landscape values, which code 19 uses as they are. The other cases build on
// a helper and then override the fields that differ.
ShipTravelArrangement ArrangementOf(int32_t code) {
  const ShipTravelArrangement landscape16x9{
      "controls/inventory/background16x9"_picture, 300, 150, 600, 300, false, 100, 100, 844, true, 0, 0, 0};
  ShipTravelArrangement a = landscape16x9;
  // Side margins are equal because the width shrinks by twice the left edge. The text starts 552
  // below the animation's top, which is 40 below its bottom edge, as the animation is 512 high.
  auto portrait = [](const char* background, int32_t left, int32_t top, int32_t less) {
    return ShipTravelArrangement{background, left, top, 2 * left, less, true, 0, 0, 0, true, 100, 552, 290};
  };
  // Centres the outer frame by taking twice the left and top margins off the screen size.
  // Everything else, such as frameLeft 100 and textLess 844, is inherited from the 16x9 entry
  // unless the case changes it afterwards.
  auto wide = [&](const char* background, int32_t left, int32_t top) {
    ShipTravelArrangement w = landscape16x9;
    w.background = background;
    w.left = left;
    w.top = top;
    w.rightLess = 2 * left;
    w.bottomLess = 2 * top;
    return w;
  };
  switch (code) {
    case 19:
      break;
    case 20:
      a = wide("controls/inventory/background16x10"_picture, 200, 150);
      break;
    case 21:
      a = portrait("controls/inventory/background3x4"_picture, 120, 150, 300);
      break;
    case 22:
      a = wide("controls/inventory/background4x3"_picture, 150, 150);
      break;
    case 23:
      a = wide("controls/inventory/background16x9"_picture, 150, 150);
      break;
    case 24:
      a = portrait("controls/inventory/background9x16"_picture, 120, 150, 300);
      break;
    case 25:
      a = wide("controls/inventory/background16x10"_picture, 150, 150);
      break;
    case 26:
      a = portrait("controls/inventory/background10x16"_picture, 120, 150, 300);
      break;
    case 27:
      a = portrait("controls/inventory/backgroundI9x16"_picture, 30, 30, 60);
      break;
    case 28:
      a = wide("controls/inventory/backgroundI16x9"_picture, 30, 30);
      a.cornerOffset = false;
      a.textGap = 70;
      a.textLess = 784;
      break;
    case 29:
      a = portrait("controls/inventory/backgroundI9x16"_picture, 20, 20, 40);
      a.frameTop = 80;
      a.textBelow = 532;
      a.textHeight = 280;
      break;
    default:  // 30; the caller has refused anything outside 19..30
      // The gaps and textLess belong together. Here the text starts 50 + 44 + 512 + 70 = 676 into
      // the outer frame and is ow - 714 wide, so 38 pixels stay free on the right. Changing a gap
      // alone moves that margin.
      a = wide("controls/inventory/backgroundI16x9"_picture, 20, 20);
      a.cornerOffset = false;
      a.frameLeft = 50;
      a.textGap = 70;
      a.textLess = 714;
      break;
  }
  return a;
}

}  // namespace

// The text must be stored before Layout, which copies it into the label. The host's sounds are
// paused before the sea starts, so that the pause comes too early to touch the new sound.
void SDialogShipTravel::Open(const char* voyageText, const char* target) {
  isOpen = 1;
  text = voyageText != nullptr ? voyageText : "";
  destination = target != nullptr ? target : "";
  Layout();
  const SGameContext context = Context();
  if (SExplorationHost* host = Host()) host->PauseSounds(true, true);
  context.Sounds().Play("bsnd_shiptravel", kSeaLevel, true);
}

// Relayout runs this again on the same member controls, so the old children are cleared before
// they are added anew.
void SDialogShipTravel::Layout() {
  ClearChildren();
  const ShipTravelArrangement a = ArrangementOf(ScreenLayoutCode({"Dialogs/SDialogShipTravel", 58}));
  const SGameContext context = Context();
  SControlPictures& pictures = context.Pictures();
  x = 0;
  y = 0;
  width = context.LogicalWidth();
  height = context.LogicalHeight();
  backgroundPicture = nullptr;
  backgroundImage = Picture(a.background);
  drawBackground = 1;

  const int32_t ox = a.left;
  const int32_t oy = a.top;
  const int32_t ow = width - a.rightLess;
  const int32_t oh = height - a.bottomLess;
  // Without a corner picture c is 0, and the inner frame and the button simply lose that extra
  // offset.
  const Daxo::Image* corner = pictures.stone2Border.pieces[0];
  const int32_t c = corner != nullptr ? corner->height : 0;

  outerFrame.AddToWindowAt(this, ox, oy, ow, oh, 0);
  outerFrame.borderSet = &pictures.stone2Border;
  outerFrame.edgeMask = SPanels::kAllEdges;
  outerFrame.fill = 1;
  outerFrame.fillWhole = 1;
  outerFrame.fillColour = kShipTravelShade;

  int32_t fx = 0, fy = 0, tx = 0, ty = 0, tw = 0, th = 0;
  if (a.portrait) {
    fx = ox + (ow - kFrameSize) / 2;
    fy = oy + a.frameTop + c;
    tx = ox + 10;
    ty = fy + kShipInset + a.textBelow;
    tw = ow - 20;
    th = a.textHeight;
  } else {
    fx = ox + a.frameLeft;
    fy = oy + (oh - kFrameSize) / 2 + (a.cornerOffset ? c : 0);
    // Landscape puts the text beside the animation, with the same top and height; portrait puts it
    // below, across the outer frame less 10 pixels on either side.
    tx = fx + kShipInset + kShipSize + a.textGap;
    ty = fy + kShipInset;
    tw = ow - a.textLess;
    th = kShipSize;
  }
  innerFrame.AddToWindowAt(this, fx, fy, kFrameSize, kFrameSize, 0);
  innerFrame.borderSet = &pictures.travelLargeBorder;
  innerFrame.edgeMask = SPanels::kAllEdges;
  innerFrame.fill = 0;

  ship.AddToWindowAt(this, fx + kShipInset, fy + kShipInset, kShipSize, kShipSize, 0);
  // The strings live in their own array because frames holds bare pointers into them, which must
  // stay valid through LoadFrames. Numbers count from 1 with two digits: i = 8 gives travel09 and
  // i = 9 gives travel10.
  std::string names[kShipFrames];
  const char* frames[kShipFrames];
  for (int32_t i = 0; i < kShipFrames; ++i) {
    names[i] = "controls/travel/travel" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
    frames[i] = names[i].c_str();
  }
  ship.LoadFrames(frames, kShipFrames, kShipFrameTime, false);

  textLabel.AddToWindowAt(this, tx, ty, tw, th, 0);
  textLabel.align = SLabelCtrl::kAlignCentre | SLabelCtrl::kAlignMiddle;
  textLabel.topColour = 0xFFC8C8C8u;
  textLabel.bottomColour = 0xFF000000u;
  textLabel.SetTextString(text);

  // Centred under the text's column. The button is 76 high, so its lower edge lies 50 + c above
  // the bottom of the outer frame.
  continueButton.AddToWindowAt(this, tx + (tw - kShipTravelButtonWidth) / 2, oy + oh - 126 - c,
                               kShipTravelButtonWidth, kShipTravelButtonHeight, 0);
  continueButton.SetupIconPair(Picture("controls/inventory/ok"_picture),
                               Picture("controls/inventory/okp"_picture), kCommandContinue, 7);
}

// Can still be null when neither source has a state, which is why Open tests the result.
SExplorationHost* SDialogShipTravel::Host() const {
  return exploration != nullptr ? exploration : Context().Exploration();
}

void SDialogShipTravel::Draw() {
  if (isOpen) SWindow::Draw();
}

// The sea is stopped before the click is played; the other way round, the stop would cut off the
// click as well. The window does not close itself: the parent gets the same command and its answer
// is returned.
int32_t SDialogShipTravel::OnCommand(int32_t command) {
  if (command != kCommandContinue) return 0;
  const SGameContext context = Context();
  if (context.Sound() != nullptr) context.Sound()->StopSoundEffects();
  if (context.GetPreferences().clickSoundIsEnabled && context.Sound() != nullptr &&
      context.Pictures().resultClickSound != nullptr)
    context.Sound()->PlaySound(context.Pictures().resultClickSound.get(), kShipTravelClickLevel, false,
                               false);
  return parent != nullptr ? parent->OnCommand(command) : 0;
}
