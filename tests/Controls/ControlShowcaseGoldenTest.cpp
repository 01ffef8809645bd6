/*
 * Paints its pictures in code, lays many kinds of control out in a single window and compares the
 * rendered frame with a stored golden picture for two screen shapes. Shoot fixes the order:
 * resource pictures are written before the screen opens, the other pictures go into the media
 * store after it, and only then does Relayout build the controls that use them. The fake clock
 * then runs for 3.6 seconds before the one Draw. A visible change to a painting function, a colour
 * or a position therefore calls for new golden pictures too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Controls/ControlsFixture.h"
#include "Controls/SAnimCtrl.h"
#include "Controls/SCardCtrl.h"
#include "Controls/SChoiceCtrl.h"
#include "Controls/SColorBoxCtrl.h"
#include "Controls/SCompassCtrl.h"
#include "Controls/SDeckCtrl.h"
#include "Controls/SEditCtrl.h"
#include "Controls/SGaugeCtrl.h"
#include "Controls/SGradientBarCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SLabelValueCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/SMapPictureCtrl.h"
#include "Controls/SOverlayPictureCtrl.h"
#include "Controls/SPanelCtrl.h"
#include "Controls/SPortraitCtrl.h"
#include "Controls/SScrollTextCtrl.h"
#include "Controls/STextPanelCtrl.h"
#include "Game/GameGLFixture.h"
#include "Game/SDungeonWorld.h"
#include "Objects/SInteriorPicture.h"
#include "common/Canvas.h"
#include "support/Golden.h"

namespace OrvaneTest {
namespace {

using OrvaneTools::Canvas;
using OrvaneTools::RgbaImage;
using Colour = Canvas::Colour;

// The compass letters are painted with this file, so the golden pictures need the font at this
// path.
constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A vertical gradient from `top` at y0 to `bottom` at y0 + height.
Canvas::Shader Vertical(unsigned top, unsigned bottom, float height, float y0 = 0) {
  // The share of the bottom colour is (y - y0) / height, so with y0 = 110 and a height of 40, row
  // 130 is an even mix. The values are captured by copy because the shader is called after this
  // function has returned.
  return [=](float, float y) { return Colour::Hex(top).Mix(Colour::Hex(bottom), (y - y0) / height); };
}

// Copies four channels a pixel without clipping, so the rectangle has to lie inside the source.
// Candle's does: 150 + 24 = 174 of 240 columns and 70 + 32 = 102 of 150 rows.
RgbaImage Crop(const RgbaImage& from, int x0, int y0, int width, int height) {
  RgbaImage part(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      std::copy(from.At(x0 + x, y0 + y), from.At(x0 + x, y0 + y) + 4, part.At(x, y));
  return part;
}

// A shop: panelled wall, a window with sky, shelves and a counter; 240 x 150.
RgbaImage ShopScene() {
  RgbaImage rgba(240, 150);
  Canvas c(rgba);
  // The wall's gradient ends at row 110 though the fill runs to 150; the floor, painted later,
  // covers the rest. Later shapes lie over earlier ones, so the order of the calls matters.
  c.Fill(Canvas::RoundRect(0, 0, 240, 150, 0), Vertical(0x6b4a2e, 0x4a3220, 110));
  for (int x = 0; x < 240; x += 30)
    c.Fill(Canvas::RoundRect(float(x), 0, float(x) + 2, 110, 0), Colour::Hex(0x3e2a1a));
  c.Fill(Canvas::RoundRect(0, 110, 240, 150, 0), Vertical(0x5a4030, 0x3a2818, 40, 110));
  c.Fill(Canvas::RoundRect(150, 18, 214, 72, 3), Vertical(0x8fc4ee, 0xd6ecfa, 54, 18));
  c.Outline(Canvas::RoundRect(148, 16, 216, 74, 3), 4, Colour::Hex(0x2e1e12));
  c.Fill(Canvas::RoundRect(181, 16, 183, 74, 0), Colour::Hex(0x2e1e12));
  for (float y : {34.0f, 62.0f}) {
    c.Fill(Canvas::RoundRect(14, y, 110, y + 5, 1), Colour::Hex(0x2e1e12));
    for (int i = 0; i < 5; ++i) {
      const unsigned colours[5] = {0xb83a3a, 0x3a6cb8, 0x4ea04e, 0xd0b040, 0x8a4ab8};
      const float bx = 20 + float(i) * 18;
      // The shelf's y shifts the colours: 34 % 5 is 4 and 62 % 5 is 2, so the two rows start with
      // different ones.
      c.Fill(Canvas::RoundRect(bx, y - 14, bx + 10, y, 3), Colour::Hex(colours[(i + int(y)) % 5]));
    }
  }
  c.Fill(Canvas::RoundRect(60, 96, 200, 128, 3), Vertical(0x8a5a34, 0x5e3c22, 32, 96));
  c.Outline(Canvas::RoundRect(60, 96, 200, 128, 3), 2, Colour::Hex(0x2e1e12));
  return rgba;
}

// The part of the scene around the candle on the counter, with its flame; the overlay frames replace
// that part of the base picture.
constexpr int kCandleX = 150;
// StorePictures places the overlay frames with the same two constants that Candle cuts with, so
// the patch falls back exactly where it came from.
constexpr int kCandleY = 70;
// The lean moves the flame's tip sideways and the inner flame's tip half as far: -2 puts them at x
// 10 and 11, and 2 at 14 and 13. The scene behind is part of the picture, so the frame needs no
// transparency.
RgbaImage Candle(const RgbaImage& scene, float lean) {
  RgbaImage rgba = Crop(scene, kCandleX, kCandleY, 24, 32);
  Canvas c(rgba);
  c.Fill(Canvas::RoundRect(9, 16, 15, 28, 1), Colour::Hex(0xf2ead8));
  c.Fill(Canvas::Polygon({12 + lean, 1, 16.5f, 10, 12, 15, 7.5f, 10}), Colour::Hex(0xf08a1e));
  c.Fill(Canvas::Polygon({12 + lean * 0.5f, 6, 14, 11, 12, 14, 10, 11}), Colour::Hex(0xfff0a0));
  return rgba;
}

// A parchment tile for a tiled panel.
RgbaImage Parchment() {
  RgbaImage rgba(32, 32);
  Canvas c(rgba);
  c.Fill(Canvas::RoundRect(0, 0, 32, 32, 0), Colour::Hex(0xe6d6b0));
  c.Fill(Canvas::Circle(8, 10, 5), Colour::Hex(0xdccaa2));
  c.Fill(Canvas::Circle(24, 22, 6), Colour::Hex(0xeadcb8));
  return rgba;
}

RgbaImage CardFront() {
  RgbaImage rgba(116, 160);
  Canvas c(rgba);
  const Canvas::Sdf card = Canvas::RoundRect(1, 1, 115, 159, 9);
  c.Fill(card, Vertical(0xf4e6c4, 0xd8c196, 160));
  c.Outline(card, 3, Colour::Hex(0x6b4c2a));
  // The square is 76 wide, which leaves 2 pixels on each side for the 72 x 72 Emblem that the card
  // gets as its face.
  c.Outline(Canvas::RoundRect(20, 10, 96, 86, 3), 2, Colour::Hex(0x6b4c2a));
  for (int i = 0; i < 3; ++i)
    c.Fill(Canvas::RoundRect(20, 100 + float(i) * 14, 96 - float(i) * 16, 106 + float(i) * 14, 3),
           Colour::Hex(0xb09a70));
  return rgba;
}

RgbaImage CardBack() {
  RgbaImage rgba(116, 160);
  Canvas c(rgba);
  const Canvas::Sdf card = Canvas::RoundRect(1, 1, 115, 159, 9);
  c.Fill(card, Vertical(0x34508a, 0x1c2c52, 160));
  c.Outline(card, 3, Colour::Hex(0xc8a860));
  c.Outline(Canvas::Polygon({58, 24, 94, 80, 58, 136, 22, 80}), 3, Colour::Hex(0xc8a860));
  c.Fill(Canvas::Circle(58, 80, 10), Colour::Hex(0xc8a860));
  return rgba;
}

RgbaImage Emblem() {
  RgbaImage rgba(72, 72);
  Canvas c(rgba);
  c.Fill(Canvas::RoundRect(0, 0, 72, 72, 0), Vertical(0x9cc4e4, 0xe8d8b0, 72));
  c.Fill(Canvas::Segment(18, 56, 52, 16, 4), Colour::Hex(0xc8ccd4));
  c.Fill(Canvas::Segment(14, 46, 28, 60, 3), Colour::Hex(0x6b4c2a));
  c.Fill(Canvas::Circle(13, 61, 4), Colour::Hex(0xd0a040));
  return rgba;
}

RgbaImage Face() {
  RgbaImage rgba(100, 100);
  Canvas c(rgba);
  c.Fill(Canvas::RoundRect(0, 0, 100, 100, 0), Vertical(0x4a5a78, 0x2a3448, 100));
  c.Fill(Canvas::RoundRect(22, 78, 78, 110, 18), Colour::Hex(0x7a2e2e));
  c.Fill(Canvas::RoundRect(42, 62, 58, 82, 4), Colour::Hex(0xe0b090));
  c.Fill(Canvas::Circle(50, 46, 24), Colour::Hex(0xe8bc98));
  // The hair is a disc with the face area cut out of it, so it can be painted after the head
  // without covering the face; the eyes and mouth follow.
  c.Fill(Canvas::Subtract(Canvas::Circle(50, 40, 27), Canvas::RoundRect(28, 36, 72, 80, 10)),
         Colour::Hex(0x5a3a20));
  for (float x : {41.0f, 59.0f}) c.Fill(Canvas::Circle(x, 48, 2.5f), Colour::Hex(0x2a2018));
  c.Fill(Canvas::Segment(43, 60, 57, 60, 1.2f), Colour::Hex(0x9a5a48));
  return rgba;
}

RgbaImage Potion() {
  RgbaImage rgba(64, 64);
  Canvas c(rgba);
  c.Fill(Canvas::RoundRect(0, 0, 64, 64, 0), Colour::Hex(0x2a3040));
  c.Fill(Canvas::RoundRect(27, 8, 37, 22, 2), Colour::Hex(0x8a6a4a));
  c.Fill(Canvas::Circle(32, 38, 17), Colour::Hex(0xc83a4a));
  c.Outline(Canvas::Circle(32, 38, 17), 2, Colour::Hex(0xe0e8f0));
  c.Fill(Canvas::Circle(26, 32, 4), Colour::Hex(0xf0a0a8));
  return rgba;
}

// Has the same 64 x 64 area as Potion, which it is laid over, so the mark around (50, 14) belongs
// to the top right corner of that picture.
RgbaImage Tick() {
  RgbaImage rgba(64, 64);
  Canvas c(rgba);
  c.Fill(Canvas::Circle(50, 14, 11), Colour::Hex(0x2f8f4f));
  c.Fill(Canvas::Union(Canvas::Segment(44, 14, 48, 19, 2), Canvas::Segment(48, 19, 56, 9, 2)),
         Colour::Hex(0xffffff));
  return rgba;
}

RgbaImage Shield() {
  RgbaImage rgba(80, 80);
  Canvas c(rgba);
  c.Fill(Canvas::RoundRect(0, 0, 80, 80, 0), Colour::Hex(0x1e2638));
  const Canvas::Sdf shield = Canvas::Polygon({14, 10, 66, 10, 66, 38, 40, 72, 14, 38});
  c.Fill(shield, Vertical(0x3a6cb8, 0x1c3a70, 72));
  c.Outline(shield, 3, Colour::Hex(0xd0b060));
  c.Fill(Canvas::Union(Canvas::Segment(40, 18, 40, 58, 3), Canvas::Segment(24, 32, 56, 32, 3)),
         Colour::Hex(0xd0b060));
  return rgba;
}

// 720 pixels for the full circle: letters every quarter (N at 0, E at 180, S at 360, W at 540) and a
// tick every 10 degrees.
RgbaImage CompassStrip() {
  RgbaImage rgba(720, 32);
  Canvas c(rgba);
  c.Fill(Canvas::RoundRect(0, 0, 720, 32, 0), Vertical(0x2a2216, 0x14100a, 32));
  for (int d = 0; d < 36; ++d) {
    // 36 ticks of 20 pixels make the 720, 2 pixels to a degree. The added half puts a tick on the
    // centre of a pixel column.
    const float x = float(d) * 20 + 0.5f;
    c.Fill(Canvas::Segment(x, 26, x, d % 3 == 0 ? 20 : 24, 0.8f), Colour::Hex(0xa08860));
  }
  const char* letters[4] = {"N", "E", "S", "W"};
  // Five letters for four quarters: the second N, at 720, paints the part that lies left of the
  // edge, so the letter is whole where the strip's end meets its start.
  for (int i = 0; i <= 4; ++i)
    c.Text(kSans, 16, letters[i % 4], float(i) * 180, 12, Colour::Hex(i % 4 == 0 ? 0xe85a3a : 0xf0e0c0));
  return rgba;
}

RgbaImage CompassEnd(bool left) {
  RgbaImage rgba(40, 38);
  Canvas c(rgba);
  const Canvas::Sdf end =
      left ? Canvas::Polygon({0, 0, 40, 3, 40, 35, 0, 38}) : Canvas::Polygon({0, 3, 40, 0, 40, 38, 0, 35});
  c.Fill(end, Vertical(0x8a6a3a, 0x4a3418, 38));
  c.Outline(end, 2, Colour::Hex(0xd0b070));
  return rgba;
}

RgbaImage Vessel(unsigned top, unsigned bottom) {
  RgbaImage rgba(40, 120);
  Canvas c(rgba);
  const Canvas::Sdf vial = Canvas::RoundRect(4, 2, 36, 118, 14);
  c.Fill(vial, Vertical(top, bottom, 120));
  c.Outline(vial, 2, Colour::Hex(0xe0e8f0, 0.8f));
  c.Fill(Canvas::RoundRect(9, 12, 14, 100, 3), Colour::Hex(0xffffff, 0.35f));
  return rgba;
}

RgbaImage WorldMap() {
  RgbaImage rgba(640, 400);
  Canvas c(rgba);
  c.Fill(Canvas::RoundRect(0, 0, 640, 400, 0), Colour::Hex(0x2e5e8e));
  // The parts are joined into one shape before the outline is drawn, so the line follows the coast
  // and does not cross the land where circles overlap.
  const Canvas::Sdf land =
      Canvas::Union(Canvas::Union(Canvas::Circle(200, 180, 130), Canvas::Circle(360, 230, 120)),
                    Canvas::Union(Canvas::Circle(480, 140, 80), Canvas::RoundRect(120, 250, 300, 340, 40)));
  c.Fill(land, Colour::Hex(0x6e9a4a));
  c.Outline(land, 3, Colour::Hex(0xd8c890));
  c.Fill(Canvas::Union(Canvas::Circle(240, 160, 40), Canvas::Circle(290, 190, 30)), Colour::Hex(0x8a7a5a));
  c.Fill(Canvas::Segment(330, 120, 420, 300, 3), Colour::Hex(0x3e7ab0));
  for (int x = 0; x < 640; x += 42)
    c.Fill(Canvas::RoundRect(float(x), 0, float(x) + 1, 400, 0), Colour::Hex(0x000000, 0.15f));
  for (int y = 0; y < 400; y += 42)
    c.Fill(Canvas::RoundRect(0, float(y), 640, float(y) + 1, 0), Colour::Hex(0x000000, 0.15f));
  return rgba;
}

// A cross is as tall as it is wide, a triangle 2 pixels taller: a size of 6 gives 6 x 8. The
// triangle points up and its base lies on the bottom edge.
RgbaImage Marker(unsigned colour, int size, bool cross) {
  RgbaImage rgba(size, size + (cross ? 0 : 2));
  Canvas c(rgba);
  const float s = float(size);
  if (cross) {
    c.Fill(
        Canvas::Union(Canvas::Segment(1, 1, s - 1, s - 1, 1.2f), Canvas::Segment(s - 1, 1, 1, s - 1, 1.2f)),
        Colour::Hex(colour));
  } else {
    c.Fill(Canvas::Polygon({s / 2, 0, s, s + 2, 0, s + 2}), Colour::Hex(colour));
  }
  return rgba;
}

RgbaImage Unexplored() {
  RgbaImage rgba(16, 16);
  Canvas c(rgba);
  c.Fill(Canvas::RoundRect(0, 0, 16, 16, 0), Colour::Hex(0x30343c));
  c.Fill(Canvas::RoundRect(0, 0, 8, 8, 0), Colour::Hex(0x2a2e36));
  c.Fill(Canvas::RoundRect(8, 8, 16, 16, 0), Colour::Hex(0x2a2e36));
  return rgba;
}

// Where a layout puts its three columns.
struct Columns {
  // The first three are x positions, and one width serves all three columns. On the 1920 screen
  // the right column ends at 1320 + 540 = 1860, 60 from the edge like the left one.
  int32_t left, middle, right, width;
};

// A window that holds one of each control of the library, laid out for the 16x9 and 16x10 screens.
class ControlShowcase : public SWindow {
 public:
  void Relayout() override {
    // Layout adds each control to the window again, so the old entries have to go first.
    ClearChildren();
    x = 0;
    y = 0;
    width = game->logicalWidth;
    height = game->logicalHeight;
    switch (ScreenLayoutCode({"Tests/ControlShowcase", 1})) {
      case 19:
        Layout({60, 700, 1320, 540});
        break;
      case 20:
        Layout({50, 620, 1190, 490});
        break;
      default:
        // FAIL records the failure and returns from Relayout alone; the caller goes on.
        FAIL() << "no layout for this screen";
    }
  }

  void Layout(const Columns& c) {
    title.AddToWindowAt(this, 0, 20, width, 70, 0);
    title.align = SLabelCtrl::kAlignCentre | SLabelCtrl::kAlignMiddle;
    title.outline = 1;
    title.topColour = 0xFFF4E2B0u;
    title.bottomColour = 0xFFC08A3Au;
    title.SetText("Orvane controls");

    // Left: an interior scene, a list and the edit field.
    shop.AddToWindowAt(this, c.left, 110, c.width, c.width * 150 / 240, 0);
    // The height keeps the scene's 240 : 150 shape, 540 * 150 / 240 = 337 rounded down, so the
    // picture is hardly distorted. The scene must be set before the start, which fails without
    // one.
    shop.interiorMode = 1;
    shop.interiorPicture = interior;
    shop.StartInteriorPicture();
    list.AddToWindowAt(this, c.left + 8, 110 + shop.height + 30, c.width - 16, 0, 0);
    list.Setup(0xFFC8C8C8u, 0xFF10141Cu, nullptr);
    const char* rows[8] = {"Iron sword",   "Leather armour", "Healing potion", "Torch",
                           "Rope (20 ft)", "Lantern",        "Rations",        "Map of the coast"};
    for (const char* row : rows) list.AddItem(row, row, 0);
    // The list was added with a height of 0 and gets it here from its own row height. Six of the
    // eight rows fit, which leaves two out of view; Refresh follows once rows and height are both
    // in place.
    list.height = 6 * list.rowHeight;
    list.Refresh(false);
    list.SetSelection(2);
    const int32_t editY = list.y + list.height + 40;
    editBack.AddToWindowAt(this, c.left, editY - 6, c.width, 52, 0);
    editBack.colour = 0xC0201810u;
    edit.AddToWindowAt(this, c.left + 12, editY, c.width - 24, 40, 0);
    edit.maxLength = 30;
    edit.topColour = 0xFFF0F0F0u;
    edit.bottomColour = 0xFF9AA8C0u;
    edit.caretColour = 0xFFE0;
    for (char ch : std::string("Northern gate")) edit.AppendChar(ch);

    // Middle: portrait, cards and pictures, then a framed text panel with answers.
    portrait.AddToWindowAt(this, c.middle, 110, 100, 100, 0);
    portrait.SetMediaPicture("base_face", 0xFF503020u);
    card.AddToWindowAt(this, c.middle + 124, 110, 116, 160, 0);
    card.background = cardFront;
    card.face = emblem;
    deck.AddToWindowAt(this, c.middle + 264, 114, 116, 160, 0);
    deck.cardBack = cardBack;
    deck.count = 12;
    potion.AddToWindowAt(this, c.middle + 404, 110, 80, 80, 0);
    potion.picture = potionPicture;
    potion.firstOverlay = tick;
    potion.firstOverlayShown = 1;
    image.AddToWindowAt(this, c.middle + 10, 240, 80, 80, 0);
    image.SetPicture(shieldPicture);
    image.frame = 1;
    image.frameInsetX = 6;
    image.frameInsetY = 6;
    image.frameBorder = &game->borderSet8;
    panel.AddToWindowAt(this, c.middle - 10, 350, c.width + 20, 560, 0);
    panel.ninePatch = &game->scrollFrame;
    panel.keyed = 1;
    text.AddToWindowAt(this, c.middle + 14, 370, c.width - 28, 290, 0);
    text.Setup(0xFF5A2A10u, 0xFF2A2418u, 0xFF8A7050u, false, 6, 4, 0xFF2A6A2Au, 0xFF8A1A1Au);
    text.gapAfterTitle = 1;
    text.SetText("Healing potion",
                 "A small flask of red liquid that smells of mint.\nIt restores twenty hit points.", true,
                 false);
    answers[0].AddToWindowAt(this, 0, 0, 0, 0, 0);
    answers[0].SetupNumbered("Tell me about the old mine.", '1', 0x1000, c.middle + 20, 690, c.width - 40, 0,
                             0xFF3A3020u, 0xFF7A6448u);
    answers[1].AddToWindowAt(this, 0, 0, 0, 0, 0);
    // Each answer starts 8 pixels below the one before and reads that one's height, which was 0
    // until its own setup ran, so the three must be set up in this order.
    answers[1].SetupNumbered("What do you sell?", '2', 0x1001, c.middle + 20, 690 + answers[0].height + 8,
                             c.width - 40, 0, 0xFF3A3020u, 0xFF7A6448u);
    answers[1].state |= SCtrl::kHighlighted;
    answers[1].highlightColour = 0xFF1A6A9Au;
    answers[2].AddToWindowAt(this, 0, 0, 0, 0, 0);
    answers[2].Create("Farewell.", 0x2000, c.middle + 20, answers[1].y + answers[1].height + 8, c.width - 40,
                      0, 10);
    answers[2].normalColour = 0xFF3A3020u;
    answers[2].shadeColour = 0xFF7A6448u;

    // Right: compass, world map, gauges and bars, then the scrolling text.
    compass.Create(this, "controls/game/compassletters", c.right + (c.width - 160) / 2, 120);
    compass.SetLeftOverlay("controls/game/compassleft");
    compass.SetRightOverlay("controls/game/compassright");
    // The end pieces are 40 wide, so -40 puts the left one against the strip's left edge and 160
    // the right one against its right edge, with none of the strip covered.
    compass.leftOffsetX = -40;
    compass.rightOffsetX = 160;
    map.AddToWindowAt(this, c.right, 180, c.width, 300, 0);
    map.LoadWorldMap();
    map.targetColumn = 9;
    map.targetRow = 5;
    hp.Create(this, "controls/game/hp", c.right, 510, 544);
    hp.SetPercent(SGaugeCtrl::PercentOf(33, 47));
    sp.Create(this, "controls/game/sp", c.right + 56, 510, 545);
    sp.SetPercent(SGaugeCtrl::PercentOf(12, 40));
    fame.AddToWindowAt(this, c.right + 130, 520, c.width - 130, 20, 0);
    fame.shown = 1;
    fame.startColour = 0xFF5064FAu;
    fame.middleColour = 0xFFBEDCE6u;
    fame.endColour = 0xFF64DC64u;
    fame.markerColour = 0xFF0000A0u;
    fame.minimum = -100;
    fame.maximum = 100;
    // (35 + 100) / 200 puts the value at 67.5 percent of the range, between the middle and the end
    // colour.
    fame.value = 35;
    score.AddToWindowAt(this, c.right + 130, 560, c.width - 130, 40, 0);
    score.labelColour = 0xFFC8C8C8u;
    score.valueColour = 0xFFFFD24Au;
    score.bottomColour = 0xFF404040u;
    score.SetLabel("Score:");
    score.SetValue("1250");
    parchment.AddToWindowAt(this, c.right, 630, c.width, 400, 0);
    parchment.tilePicture = parchmentPicture;
    credits.AddToWindowAt(this, c.right + 20, 660, c.width - 40, 300, 0);
    credits.SetText(
        "The road north is closed.\n\nSnow buries the pass\nand the wolves grow bold.\n\nOnly the old "
        "mine\nleads through the mountain.\nNo one who went in\nhas come back.");
  }

  SLabelCtrl title;
  SAnimCtrl shop;
  SListBoxCtrl list;
  SColorBoxCtrl editBack;
  SEditCtrl edit;
  SPortraitCtrl portrait;
  SCardCtrl card;
  SDeckCtrl deck;
  SOverlayPictureCtrl potion;
  SImageCtrl image;
  SPanelCtrl panel;
  STextPanelCtrl text;
  SChoiceCtrl answers[3];
  SCompassCtrl compass;
  SMapPictureCtrl map;
  SGaugeCtrl hp;
  SGaugeCtrl sp;
  SGradientBarCtrl fame;
  SLabelValueCtrl score;
  SPanelCtrl parchment;
  SScrollTextCtrl credits;

  // The pictures the layout hands to its controls.
  const SInteriorPicture* interior = nullptr;
  // Null until StorePictures fills them in; the window borrows these pointers and frees none of
  // them.
  SMediaObject* cardFront = nullptr;
  SMediaObject* cardBack = nullptr;
  SMediaObject* emblem = nullptr;
  SMediaObject* potionPicture = nullptr;
  SMediaObject* tick = nullptr;
  SMediaObject* shieldPicture = nullptr;
  SMediaObject* parchmentPicture = nullptr;
};

class ControlShowcaseGoldenTest : public GameGLFixture {
 protected:
  // Resources written before the screen opens, pictures into the store after.
  void MakePictures() {
    WriteImageResource(fonts.dir, "controls/game/compassletters", CompassStrip());
    WriteImageResource(fonts.dir, "controls/game/compassleft", CompassEnd(true));
    WriteImageResource(fonts.dir, "controls/game/compassright", CompassEnd(false));
    WriteImageResource(fonts.dir, "controls/game/hp", Vessel(0xe04040, 0x801818));
    WriteImageResource(fonts.dir, "controls/game/sp", Vessel(0x4a80e0, 0x1a3a80));
  }

  void StorePictures(ControlShowcase& showcase) {
    SMediaStore& store = game->mediaStore;
    store.Init(game.get());
    // Kept in a variable because both flame frames are cut from this same picture, which makes
    // them match the base around the candle.
    const RgbaImage shop = ShopScene();
    AddToMediaStore(store, "base_shop", NewRawPicture(shop, false));
    AddToMediaStore(store, "base_flame1", NewRawPicture(Candle(shop, -2), false));
    AddToMediaStore(store, "base_flame2", NewRawPicture(Candle(shop, 2), false));
    showcase.parchmentPicture = AddToMediaStore(store, "base_parchment", NewRawPicture(Parchment(), false));
    AddToMediaStore(store, "base_face", NewRawPicture(Face(), false));
    // The last argument is true for the pictures that leave pixels unpainted, here outside the
    // card's rounded edge; those that fill their whole area pass false.
    showcase.cardFront = AddToMediaStore(store, "base_cardfront", NewRawPicture(CardFront(), true));
    showcase.cardBack = AddToMediaStore(store, "base_cardback", NewRawPicture(CardBack(), true));
    showcase.emblem = AddToMediaStore(store, "base_emblem", NewRawPicture(Emblem(), false));
    showcase.potionPicture = AddToMediaStore(store, "base_potion", NewRawPicture(Potion(), false));
    showcase.tick = AddToMediaStore(store, "base_tick", NewRawPicture(Tick(), true));
    showcase.shieldPicture = AddToMediaStore(store, "base_shield", NewRawPicture(Shield(), false));
    game->mapIcons[0] = NewRawPicture(Unexplored(), false);
    game->worldMapMarkers[0] = NewRawPicture(Marker(0xe83a2a, 6, false), true);
    game->worldMapMarkers[1] = NewRawPicture(Marker(0xf0d040, 10, true), true);
    world.worldMapPicture.reset(NewRawPicture(WorldMap(), false));
    world.partyX = 150;
    world.partyY = 95;
    game->currentWorld = &world;
    scene.frames.push_back({"base_shop", 0, 0, 50});
    // 40 is 400 ms for each flame. The position is in the base picture's own pixels, not the
    // control's.
    scene.frames.push_back({"base_flame1", kCandleX, kCandleY, 40});
    scene.frames.push_back({"base_flame2", kCandleX, kCandleY, 40});
    showcase.interior = &scene;
  }

  void TearDown() override {
    // The world belongs to this fixture, so the game has to let go of it before it is torn down.
    // The null check covers a test that ended before there was a game.
    if (game != nullptr) game->currentWorld = nullptr;
    GameGLFixture::TearDown();
  }

  // The showcase at a layout code, a moment after it opened.
  void Shoot(int32_t windowWidth, int32_t windowHeight, int32_t logicalWidth, int32_t code,
             const char* name) {
    MakePictures();
    OpenScreen(windowWidth, windowHeight, logicalWidth, 1080, code);
    game->ResetClock();
    // At 2 pixels a degree, heading 30 is 330 * 2 = 660 pixels in; less 71 the view starts at 589,
    // so 131 pixels come from the strip's end and 29 from its start. The golden picture thus shows
    // the seam, with the N across it.
    game->stateGame->facing = 30;
    ControlShowcase showcase;
    showcase.Attach(game.get());
    showcase.backgroundRed = 0x1c;
    showcase.backgroundGreen = 0x24;
    showcase.backgroundBlue = 0x33;
    StorePictures(showcase);
    // Needs the attached game for the size and the stored pictures for the controls; any earlier,
    // StartInteriorPicture would fail.
    showcase.Relayout();
    // Twelve frames of 300 ms: the candle flickers, the caret blinks and the text scrolls half way.
    for (int frame = 0; frame < 12; ++frame) {
      // The step is shorter than the 400 ms of a flame, so at most one change is due in each
      // Update. TickClock comes before Update so that the controls see the new time.
      FakeClock::now += 300;
      game->TickClock();
      showcase.Update();
    }
    showcase.Draw();
    EXPECT_TRUE(MatchesGoldenFrame(Frame(), name));
  }

  SDungeonWorld world;
  SInteriorPicture scene;
};

// The window is half the logical size, 960 x 540 for 1920 x 1080, so the comparison also covers
// drawing at a reduced scale.
TEST_F(ControlShowcaseGoldenTest, OneOfEachControlOnA16x9Screen) {
  Shoot(960, 540, 1920, 19, "controls_showcase_16x9");
}

TEST_F(ControlShowcaseGoldenTest, OneOfEachControlOnA16x10Screen) {
  Shoot(864, 540, 1728, 20, "controls_showcase_16x10");
}

}  // namespace
}  // namespace OrvaneTest
