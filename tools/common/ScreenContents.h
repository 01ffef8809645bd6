#pragma once

#include <string>
#include <vector>

class SGame;
class SWindow;

namespace OrvaneTools {

// What the running game's screen shows, read from the game rather than from its pixels: the texts and
// pictures of the visible controls of the current state and of the dialogs and boxes over it, the
// items of a shown item grid, and for the exploration state the portrait and what the view draws
// ahead. The state lines of the play scripts carry it, so that a test asserts the screen beside the
// golden frame that shows it.
struct ScreenContents {
  // Texts as stored (the font's code-page signs are not turned into the letters drawn).
  std::vector<std::string> texts;
  // The names of the media-store pictures drawn by picture and portrait controls.
  std::vector<std::string> pictures;
  // The item types of a shown item grid, cell by cell: the type's name, then " x" and the count when
  // the cell stands for more than one item.
  std::vector<std::string> grid;
  // The exploration state's side-panel portrait.
  std::string portrait;
  // The view from the player's cell: the picture on the side it faces, the pictures of what stands
  // in the cell ahead, the items drawn lying in the cell ahead and in the player's own cell.
  std::string sideAhead;
  std::vector<std::string> centreAhead;
  std::vector<std::string> itemsAhead;
  std::vector<std::string> itemsHere;

  static ScreenContents Of(SGame& game);
  // A stored text as a JSON string. Texts are bytes of the font's code page, one sign a byte, not
  // UTF-8: every byte outside printable ASCII (a number glyph, a line break) is written as \u00XX
  // with its value, so the line is plain ASCII and each sign reads back as its byte's code point.
  static std::string Quoted(const std::string& text);
  // The JSON object of the state line.
  std::string Json() const;

 private:
  void AddWindow(const SWindow& window);
};

}  // namespace OrvaneTools
