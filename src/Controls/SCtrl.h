#pragma once

#include <cstdint>
#include <string>

#include "Core/Geometry.h"
#include "Game/SGameContext.h"

class Display;
class SFont;
class SGame;
class SWindow;

// Base of every control: a rectangle in logical pixels inside a window, returning command ids.
class SCtrl {
 public:
  // State word bits.
  static constexpr uint16_t kPressed = 0x1;
  static constexpr uint16_t kEnabled = 0x2;
  static constexpr uint16_t kHighlighted = 0x4;
  static constexpr uint16_t kVisible = 0x8;
  static constexpr uint16_t kInWindow = 0x10;
  static constexpr uint16_t kAddedBits = kEnabled | kVisible | kInWindow;
  // Input mask bits.
  static constexpr uint8_t kInputKeys = 1;
  static constexpr uint8_t kInputPointer = 2;
  static constexpr uint8_t kInputUpdate = 4;

  SCtrl() = default;
  SCtrl(const SCtrl&) = delete;
  SCtrl& operator=(const SCtrl&) = delete;

  virtual ~SCtrl();
  virtual void Attach(SWindow* window);
  virtual int32_t OnKeyDown(int32_t gameKey);
  virtual int32_t OnKeyUp(int32_t gameKey);
  virtual int32_t OnChar(uint32_t character);
  virtual int32_t OnPointerDown(int32_t x, int32_t y);
  virtual int32_t OnPointerUp(int32_t x, int32_t y);
  virtual int32_t OnDoubleClick(int32_t x, int32_t y);
  virtual int32_t OnPointerMove(int32_t x, int32_t y, bool leftHeld);
  virtual int32_t OnWheel(int32_t x, int32_t y, int32_t delta, bool leftHeld);
  virtual int32_t Update();
  virtual void Draw();
  virtual void OnHide();

  // Attaches the control, sets its id and rectangle and adds it to the window's children (once).
  void AddToWindow(SWindow* window, Point position, Size size, int32_t id);
  void AddToWindowAt(SWindow* window, int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);
  bool HitTest(int32_t px, int32_t py) const;
  bool IsVisible() const { return (state & (kVisible | kInWindow)) == (kVisible | kInWindow); }
  // Makes this the game object's one pressed control; the one pressed before loses its pressed bit.
  void Press();
  void Release();

  // Shared operations that controls take as their own: the id on a hit (as OnPointerDown), and a
  // move with the left button held acting as a press (as OnPointerMove).
  int32_t FireOnHit(int32_t px, int32_t py);
  int32_t DragAsPress(int32_t px, int32_t py, bool leftHeld);
  // The touch-action pair: the id on a hit, on the press with touchActionIsEnabled set and on the
  // release with it clear; else 0.
  int32_t FireOnTouchDown(int32_t px, int32_t py);
  int32_t FireOnRelease(int32_t px, int32_t py);
  // The touchActionIsEnabled preference, read at every event.
  bool TouchActionIsEnabled() const;
  // The running game as controls see it (read through `game`).
  SGameContext Context() const { return SGameContext(game); }

  SWindow* owner = nullptr;
  int32_t id = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t state = 0;
  uint8_t circularHitArea = 0;
  uint8_t inputMask = 0;
  SGame* game = nullptr;
  SFont* font = nullptr;
  Display* display = nullptr;
  std::string tooltipText;
  int32_t minTooltipWidth = 0;
  uint8_t alwaysShowTooltip = 0;
};
