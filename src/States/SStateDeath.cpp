/*
 * Shows a full-screen picture with clouds moving across it, an epitaph and one button, and leaves
 * for the main menu when that button is pressed. Enter resets the drift and builds the controls
 * through Layout, which Relayout runs again. Update turns the elapsed game time into a cloud
 * offset. cloudX and cloudY hold that offset outside the panel, so a rebuilt screen carries on
 * from where the clouds were.
 */
#include "States/SStateDeath.h"

#include <cmath>

#include "Core/GamePictures.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"

namespace {

// Keeps a drifting offset inside one picture, never negative.
float WrapOffset(float value, float size) {
  if (size <= 0.0f) return 0.0f;
  // fmod keeps the sign of value, so a drift to the left gives a negative rest: -0.5 in a picture
  // 100 wide becomes 99.5.
  float rest = std::fmod(value, size);
  if (rest < 0.0f) rest += size;
  // A tiny negative remainder can round up to the size itself.
  return rest >= size ? 0.0f : rest;
}

}  // namespace

SStateDeath::SStateDeath() = default;

SStateDeath::~SStateDeath() {
  shown = 0;
  suspended = 0;
  ClearChildren();
}

int32_t SStateDeath::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  SState::Enter(p1, p2, p3, p4);
  shown = 1;
  // The offsets are zeroed before Layout because Layout copies them into the cloud panel.
  cloudX = 0.0f;
  cloudY = 0.0f;
  Layout();
  return 0;
}

void SStateDeath::Relayout() {
  Layout();
  if (modalChild != nullptr) modalChild->Relayout();
}

void SStateDeath::Layout() {
  ClearChildren();
  const SGameContext context(game);
  const int32_t w = context.LogicalWidth();
  const int32_t h = context.LogicalHeight();
  x = 0;
  y = 0;
  width = w;
  height = h;
  drawBackground = 1;
  backgroundImage = nullptr;
  backgroundPicture = nullptr;
  backgroundRed = backgroundGreen = backgroundBlue = 0;
  const int32_t code = ScreenLayoutCode({"States/SStateDeath", 65});

  const Daxo::Image* back = Picture("controls/death/background"_picture);
  const int32_t bw = back->width;
  const int32_t bh = back->height;
  int32_t bx = 0, by = 0, bWidth = bw, bHeight = bh;
  int32_t ex = (w - 1200) / 2, ey = 0, eWidth = 1200, okY = 0;
  switch (code) {
    case 19:
    case 20:
      bx = (w - bw) / 2, by = (h - bh) / 2, ey = h - 260, okY = h - 116;
      break;
    case 21:
    case 24:
    case 26:
      // The picture fills the width and keeps its proportions: 1000 x 600 on a screen 500 wide
      // becomes 500 x 300. A picture width of 0 gives height 0 instead of a division by zero.
      bx = 0, by = 150, bWidth = w, bHeight = bw > 0 ? bh * w / bw : 0, ey = h - 290, okY = h - 146;
      break;
    case 22:
    case 23:
    case 25:
      bx = (w - bw) / 2, by = -40, ey = h - 240, okY = h - 96;
      break;
    case 28:
    case 30:
      bx = (w - bw) / 2, by = -150, ey = h - 240, okY = h - 96;
      break;
    default:  // 27 and 29
      bx = -100, by = code == 27 ? 150 : 50, bWidth = 3 * w / 2, bHeight = bw > 0 ? bh * w * 3 / (2 * bw) : 0;
      ex = 10, ey = h - 310, eWidth = w - 20, okY = h - 116;
      break;
  }
  background.CreateFromPicture(this, back, bx, by, bWidth, bHeight);
  clouds.AddToWindowAt(this, bx, by, bWidth, bHeight, 0);
  clouds.LoadCloudsPicture();
  // Read after LoadCloudsPicture, since DriftClouds wraps the offsets by these sizes.
  cloudWidth = float(clouds.tileImage->width);
  cloudHeight = float(clouds.tileImage->height);
  clouds.tileOffsetX = int32_t(cloudX);
  clouds.tileOffsetY = int32_t(cloudY);
  mask.CreateFromPicture(this, Picture("controls/death/mask"_picture), bx, by, bWidth, bHeight);
  mask.keyed = 1;

  const int32_t eh = font->GetTextHeight() + 2 * font->GetLineHeight();
  epitaph.AddToWindowAt(this, ex, ey, eWidth, eh, 0);
  epitaph.topColour = 0xFFC8C8C8u;
  epitaph.bottomColour = 0xFF5B3A34u;
  epitaph.align = SLabelCtrl::kAlignCentre;
  epitaph.SetText(kEpitaph);

  okButton.AddToWindowAt(this, (w - 96) / 2, okY, 96, 76, kOkCommand);
  okButton.SetupIconPair(Picture("controls/inventory/ok"_picture), Picture("controls/inventory/okp"_picture),
                         kOkCommand, 7);
}

void SStateDeath::DriftClouds(uint32_t dt) {
  // The float keeps the fraction that the panel's whole-pixel offset drops: at -18 pixels a second
  // a 16 ms step is only -0.288 pixels, which whole numbers would lose.
  cloudX = WrapOffset(cloudX + cloudSpeedX * float(dt) * 0.001f, cloudWidth);
  cloudY = WrapOffset(cloudY + cloudSpeedY * float(dt) * 0.001f, cloudHeight);
  clouds.tileOffsetX = int32_t(cloudX);
  clouds.tileOffsetY = int32_t(cloudY);
}

int32_t SStateDeath::Update() {
  DriftClouds(uint32_t(game->gameTime - game->previousGameTime));
  SWindow::Update();
  return 0;
}

int32_t SStateDeath::OnCommand(int32_t command) {
  if (command != kOkCommand) return 0;
  entryParams[0] = entryParams[1] = entryParams[2] = entryParams[3] = 0;
  suspended = 0;
  return SGame::kStateMain;
}
