#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Core/Geometry.h"
#include "Game/SGameContext.h"

class Display;
class PdbFile;
class SCtrl;
class SFont;
class SGame;
class SMediaObject;
namespace Daxo {
class Image;
}

// Base of every dialog, message box and game state: a rectangle with a background, child controls
// (not owned: they are members of the concrete window), an optional modal child and a tooltip box.
class SWindow {
 public:
  // Tooltip metrics.
  static constexpr int32_t kTooltipFrameInset = 8;
  static constexpr int32_t kTooltipTextInsetX = 10;
  static constexpr int32_t kTooltipTextInsetY = 4;
  static constexpr int32_t kTooltipMaxWidth = 850;
  static constexpr int32_t kTooltipPointerOffset = 35;

  // Where a layout routine reports a screen layout code outside 19..30.
  struct LayoutSite {
    const char* sourceId;
    int line;
  };

  SWindow() = default;
  SWindow(const SWindow&) = delete;
  SWindow& operator=(const SWindow&) = delete;

  virtual ~SWindow();                                                           // 1
  virtual void Relayout();                                                      // 2
  virtual void Attach(SGame* game);                                             // 3
  virtual void Draw();                                                          // 4
  virtual int32_t OnCommand(int32_t command);                                   // 5
  virtual int32_t OnKeyDown(int32_t gameKey);                                   // 6
  virtual int32_t OnKeyUp(int32_t gameKey);                                     // 7
  virtual int32_t OnChar(uint32_t character);                                   // 8
  virtual int32_t OnRawKeyDown(int32_t virtualKey);                             // 9
  virtual int32_t OnPointerDown(int32_t x, int32_t y);                          // 10
  virtual int32_t OnPointerUp(int32_t x, int32_t y);                            // 11
  virtual int32_t OnRightDown(int32_t x, int32_t y);                            // 12
  virtual int32_t OnRightUp(int32_t x, int32_t y);                              // 13
  virtual int32_t OnDoubleClick(int32_t x, int32_t y);                          // 14
  virtual int32_t OnPointerMove(int32_t x, int32_t y, bool leftHeld);           // 15
  virtual int32_t OnWheel(int32_t x, int32_t y, int32_t delta, bool leftHeld);  // 16
  virtual int32_t Update();                                                     // 17

  void AddChild(SCtrl* control);
  void RemoveChild(SCtrl* control);
  void ClearChildren();
  void DrawBackground();
  // The running game as windows and controls see it (read through `game`).
  SGameContext Context() const { return SGameContext(game); }

  // Where the window goes when it recentres: the middle of the logical screen with centreOnScreen,
  // else the middle of the exploration view.
  void CentredPosition(int32_t* cx, int32_t* cy) const;

  // The game object's screen layout code; anything outside 19..30 is fatal at the caller's site.
  int32_t ScreenLayoutCode(LayoutSite site) const;

  // The tooltip box for a text of that advance width and, wrapped to (box width - 36), that many lines.
  static Rect PlaceTooltip(int32_t advanceWidth, int32_t minWidth, int32_t lineCount, int32_t lineHeight,
                           int32_t pointerX, int32_t pointerY, int32_t screenWidth, int32_t screenHeight);

  uint8_t isOpen = 0;
  SWindow* modalChild = nullptr;
  SWindow* parent = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint8_t centreOnScreen = 0;
  SMediaObject* backgroundPicture = nullptr;
  const Daxo::Image* backgroundImage = nullptr;
  uint8_t backgroundRed = 0;
  uint8_t backgroundGreen = 0;
  uint8_t backgroundBlue = 0;
  uint8_t drawBackground = 1;
  // Set by a window whose own drawing starts with an opaque picture over the whole screen: a parent
  // that shows it as its modal child draws nothing of its own beneath it.
  uint8_t coversScreen = 0;
  std::vector<SCtrl*> children;
  SGame* game = nullptr;
  Display* display = nullptr;
  SFont* font = nullptr;
  PdbFile* gameData = nullptr;
  SCtrl* hoveredControl = nullptr;
  Rect tooltip{0, 0, 0, 0};

 private:
  enum class Dispatch { KeyDown, KeyUp, Char, PointerDown, PointerUp, DoubleClick, Wheel, Update };
  int32_t DispatchToChildren(Dispatch what, int32_t a, int32_t b, int32_t c, bool held);
  bool ShowsTooltip(const SCtrl* control) const;
  void ComputeTooltip(const SCtrl* control, int32_t pointerX, int32_t pointerY);
  // Without a font the text measures nothing.
  void MeasureTooltipText(const std::string& text, int32_t wrapWidth, int32_t* advanceWidth,
                          int32_t* lineCount, int32_t* lineHeight) const;
  void DrawTooltipFrameAndText();
};
