#pragma once

#include <memory>
#include <vector>

#include "Game/SBorderSet.h"
#include "Game/SNinePatch.h"
#include "Game/SThreePatch.h"

class SControlPictures;
class SMediaObject;
namespace Daxo {
class Image;
}

namespace OrvaneTest {

// Small interface pictures that tests draw controls with, generated in memory as engine images:
// a parchment panel in nine pieces of 16 x 16, light message buttons and their pressed look in three
// pieces 40 high (ends 14 wide, middle 4), a bronze border of thirteen pieces of 8 x 8 whose line runs
// through the pieces' centre, check boxes of 32 x 32 in two styles, a dark button pair of 160 x 64 and
// a green picture set (normal, pressed, disabled) of the same size.
class TestControlPictures {
 public:
  TestControlPictures();
  ~TestControlPictures();
  TestControlPictures(const TestControlPictures&) = delete;
  TestControlPictures& operator=(const TestControlPictures&) = delete;

  // Gives the game object the panel as its scroll frame, the message buttons, the border as its thin
  // border set and the check boxes. The game object gets pictures of its own (it frees them); the
  // images stay here, so this object must outlive the game's drawing.
  void Install(SControlPictures& game) const;

  SNinePatch panel;
  SThreePatch messageButton;
  SThreePatch messageButtonPressed;
  SBorderSet border;
  const Daxo::Image* checkBoxes[4] = {};  // off, on, off in the second style, on in the second style
  const Daxo::Image* buttonPair[2] = {};  // normal, pressed
  SMediaObject* pictureSet[3] = {};       // normal, pressed, disabled

 private:
  const Daxo::Image* Keep(std::unique_ptr<Daxo::Image> image);
  SMediaObject* Picture(const Daxo::Image* image);

  std::vector<std::unique_ptr<Daxo::Image>> images_;
  std::vector<std::unique_ptr<SMediaObject>> pictures_;
};

}  // namespace OrvaneTest
