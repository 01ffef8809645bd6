/*
 * Paints small control pictures in memory and converts them to engine images. The constructor does
 * all the painting; each image goes through Keep, which holds it for the life of the object, and
 * the ones a control takes as a media object go on through Picture. The public members are bare
 * pointers into those two private lists. Install then gives a game new media objects that point to
 * the same images.
 */
#include "support/TestControlPictures.h"

#include "Core/PdbRecord.h"
#include "Daxo/Graphics/Image.h"
#include "Game/SControlPictures.h"
#include "Game/SMediaObject.h"
#include "common/Canvas.h"
#include "common/RgbaImage.h"

namespace OrvaneTest {

namespace {

using OrvaneTools::Canvas;
using OrvaneTools::RgbaImage;
using Colour = Canvas::Colour;

// Cuts a rectangle out of the painted picture into an image of its own, row by row without gaps.
// The rectangle has to lie inside the picture: nothing here clips it.
std::unique_ptr<Daxo::Image> ToImage(const RgbaImage& rgba, int x0, int y0, int width, int height) {
  auto image = std::make_unique<Daxo::Image>();
  image->format = Daxo::kImageBgra8;
  image->width = image->storedWidth = width;
  image->height = image->storedHeight = height;
  image->pixels.resize(size_t(width) * size_t(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* from = rgba.At(x0 + x, y0 + y);
      uint8_t* to = &image->pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
      // Red and blue change places because the engine format puts blue first: the bytes 1, 2, 3, 4
      // become 3, 2, 1, 4.
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
      to[3] = from[3];
    }
  }
  return image;
}

std::unique_ptr<Daxo::Image> ToImage(const RgbaImage& rgba) {
  return ToImage(rgba, 0, 0, rgba.width, rgba.height);
}

// A vertical gradient from `top` to `bottom` over a height.
Canvas::Shader Vertical(unsigned top, unsigned bottom, float height) {
  // Captured by value, since the shader runs after this call has returned and its parameters are
  // gone.
  return [=](float, float y) { return Colour::Hex(top).Mix(Colour::Hex(bottom), y / height); };
}

// A rounded button face with a rim.
RgbaImage Button(int width, int height, float radius, unsigned top, unsigned bottom, unsigned rim) {
  RgbaImage rgba(width, height);
  Canvas canvas(rgba);
  const Canvas::Sdf shape = Canvas::RoundRect(0, 0, float(width), float(height), radius);
  canvas.Fill(shape, Vertical(top, bottom, float(height)));
  canvas.Outline(shape, 2, Colour::Hex(rim));
  return rgba;
}

// A border piece of 8 x 8: a bronze line with dark edges from the centre towards each direction
// (up, down, left, right) that the piece joins.
RgbaImage BorderPiece(bool up, bool down, bool left, bool right) {
  RgbaImage rgba(8, 8);
  Canvas canvas(rgba);
  // The wide dark stroke goes first and the narrow bronze one over it; half widths of 2 and 1
  // leave one dark pixel on either side.
  for (const auto& [halfWidth, colour] : {std::pair{2.0f, 0x4a3214u}, std::pair{1.0f, 0xd9a95bu}}) {
    // The circle rounds the joint and gives the union a shape to start from, whichever arms
    // follow.
    Canvas::Sdf line = Canvas::Circle(4, 4, halfWidth);
    // The arms end well outside the piece (-8 or 16), so their ends are cut off and the line
    // reaches the edge at full width, where the next piece takes it up.
    if (up) line = Canvas::Union(line, Canvas::Segment(4, 4, 4, -8, halfWidth));
    if (down) line = Canvas::Union(line, Canvas::Segment(4, 4, 4, 16, halfWidth));
    if (left) line = Canvas::Union(line, Canvas::Segment(4, 4, -8, 4, halfWidth));
    if (right) line = Canvas::Union(line, Canvas::Segment(4, 4, 16, 4, halfWidth));
    canvas.Fill(line, Colour::Hex(colour));
  }
  return rgba;
}

RgbaImage CheckBox(bool on, unsigned face, unsigned rim, unsigned mark) {
  RgbaImage rgba(32, 32);
  Canvas canvas(rgba);
  const Canvas::Sdf box = Canvas::RoundRect(2, 2, 30, 30, 5);
  canvas.Fill(box, Colour::Hex(face));
  canvas.Outline(box, 2.5f, Colour::Hex(rim));
  // The tick is two strokes that share the point (14, 22). An unticked box ignores the mark
  // colour.
  if (on) {
    canvas.Fill(
        Canvas::Union(Canvas::Segment(9, 16.5f, 14, 22, 2.4f), Canvas::Segment(14, 22, 23.5f, 10, 2.4f)),
        Colour::Hex(mark));
  }
  return rgba;
}

}  // namespace

TestControlPictures::TestControlPictures() {
  // The panel is painted whole and cut into its nine pieces, so that the pieces meet seamlessly.
  RgbaImage panelPicture(48, 48);
  {
    Canvas canvas(panelPicture);
    const Canvas::Sdf outer = Canvas::RoundRect(0, 0, 48, 48, 10);
    canvas.Fill(outer, Colour::Hex(0xeadcb8));
    canvas.Outline(outer, 3, Colour::Hex(0x6b4c2a));
    canvas.Outline(Canvas::RoundRect(6, 6, 42, 42, 5), 1, Colour::Hex(0xb8955a));
  }
  // Column first, then row, so the pieces run down each column: piece 5 is {1, 2}, cut at x 16 and
  // y 32, the bottom of the middle column.
  static const int kCells[9][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
  for (int i = 0; i < 9; ++i)
    panel.pieces[i] = Picture(Keep(ToImage(panelPicture, kCells[i][0] * 16, kCells[i][1] * 16, 16, 16)));

  const RgbaImage normal = Button(32, 40, 10, 0xdce7f2, 0xb7c9dc, 0x2b3a5c);
  const RgbaImage pressed = Button(32, 40, 10, 0x9fb4cc, 0x8aa0bb, 0x2b3a5c);
  for (int i = 0; i < 3; ++i) {
    // The cuts are columns 0 to 13, 14 to 17 and 18 to 31. The corner radius of 10 stays within
    // the 14 wide ends, so the middle has straight edges and can be stretched or repeated.
    const int x = i == 0 ? 0 : i == 1 ? 14 : 18;
    const int w = i == 1 ? 4 : 14;
    messageButton.pieces[i] = Picture(Keep(ToImage(normal, x, 0, w, 40)));
    messageButtonPressed.pieces[i] = Picture(Keep(ToImage(pressed, x, 0, w, 40)));
  }

  // Directions up, down, left, right of the thirteen pieces in border-set order.
  static const bool kJoins[13][4] = {
      {false, true, false, true}, {true, true, false, false}, {true, false, false, true},
      {false, false, true, true}, {false, false, true, true}, {false, true, true, false},
      {true, true, false, false}, {true, false, true, false}, {false, true, true, true},
      {true, true, false, true},  {true, false, true, true},  {true, true, true, false},
      {true, true, true, true}};
  // Piece 0 joins down and right, which makes it a top left corner. Pieces 3 and 4 join the same
  // sides, as do 1 and 6, but each slot still has its own image.
  for (int i = 0; i < 13; ++i)
    border.pieces[i] = Keep(ToImage(BorderPiece(kJoins[i][0], kJoins[i][1], kJoins[i][2], kJoins[i][3])));

  // The index is twice the style plus one when ticked: the ticked box of the second style is 3.
  checkBoxes[0] = Keep(ToImage(CheckBox(false, 0xf2f5f9, 0x2b3a5c, 0x2f8f4f)));
  checkBoxes[1] = Keep(ToImage(CheckBox(true, 0xf2f5f9, 0x2b3a5c, 0x2f8f4f)));
  checkBoxes[2] = Keep(ToImage(CheckBox(false, 0xf4e6c4, 0x6b4c2a, 0x8a3a1f)));
  checkBoxes[3] = Keep(ToImage(CheckBox(true, 0xf4e6c4, 0x6b4c2a, 0x8a3a1f)));

  // The normal face darkens downwards and the pressed one lightens, so the two can be told apart
  // by gradient as well as by colour. The green pair below does the same.
  buttonPair[0] = Keep(ToImage(Button(160, 64, 10, 0x4a6090, 0x26324c, 0x8ca4cc)));
  buttonPair[1] = Keep(ToImage(Button(160, 64, 10, 0x1e2840, 0x2e3d60, 0x5c7096)));
  pictureSet[0] = Picture(Keep(ToImage(Button(160, 64, 10, 0x5f9a6a, 0x2f5a3a, 0xa6d4ae))));
  pictureSet[1] = Picture(Keep(ToImage(Button(160, 64, 10, 0x244a2e, 0x386a44, 0x7aa884))));
  pictureSet[2] = Picture(Keep(ToImage(Button(160, 64, 10, 0x8a8a8a, 0x626262, 0xb4b4b4))));
}

// Defined here because the header only declares the image and media object classes, and the owning
// pointers need the full types to delete them.
TestControlPictures::~TestControlPictures() = default;

// The returned pointer stays good as the list grows: the vector moves its owning pointers, not the
// images they point to.
const Daxo::Image* TestControlPictures::Keep(std::unique_ptr<Daxo::Image> image) {
  images_.push_back(std::move(image));
  return images_.back().get();
}

SMediaObject* TestControlPictures::Picture(const Daxo::Image* image) {
  pictures_.push_back(std::make_unique<SMediaObject>());
  pictures_.back()->image = image;
  return pictures_.back().get();
}

// Leaves buttonPair and pictureSet out: tests take those from this object directly.
void TestControlPictures::Install(SControlPictures& game) const {
  auto give = [](SMediaObject*& slot, const SMediaObject* from) {
    // The old picture's record is deleted separately, before the picture that leads to it. The
    // check guards only the read of the record, as deleting a null slot does nothing.
    if (slot != nullptr) delete slot->record;
    delete slot;
    slot = new SMediaObject();
    slot->image = from->image;
  };
  for (int i = 0; i < 9; ++i) give(game.scrollFrame.pieces[i], panel.pieces[i]);
  for (int i = 0; i < 3; ++i) {
    give(game.messageButton.pieces[i], messageButton.pieces[i]);
    give(game.messageButtonPressed.pieces[i], messageButtonPressed.pieces[i]);
  }
  game.messageButtonTextColour = SControlPictures::kMessageButtonTextColour;
  game.messageButtonPressedTextColour = SControlPictures::kMessageButtonPressedTextColour;
  // The border and the check boxes are handed over as they stand, with no media objects made for
  // them, so the game points straight at the images kept here.
  game.borderSet8 = border;
  for (int i = 0; i < 4; ++i) game.checkBoxPictures[i] = checkBoxes[i];
}

}  // namespace OrvaneTest
