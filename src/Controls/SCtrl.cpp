/*
 * Supplies the shared behaviour of controls: default handlers that report no command, attachment
 * to a window, hit tests and the tracking of the pressed control. Attach takes the game from the
 * window and the display and font from the game's context. That context holds one pressed-control
 * pointer, which Press, Release and the destructor keep in step with the kPressed bits.
 */
#include "Controls/SCtrl.h"

#include "Controls/SWindow.h"
#include "Core/Preferences.h"
#include "Game/SGameContext.h"

SCtrl::~SCtrl() {
  // Otherwise the context would keep a pointer to a destroyed control.
  if (game != nullptr && Context().PressedControl() == this) Context().PressedControl() = nullptr;
}

void SCtrl::Attach(SWindow* window) {
  owner = window;
  game = window->game;
  if (game != nullptr) {
    display = Context().GetDisplay();
    font = Context().GetFont();
  }
}

int32_t SCtrl::OnKeyDown(int32_t) {
  return 0;
}
int32_t SCtrl::OnKeyUp(int32_t) {
  return 0;
}
int32_t SCtrl::OnChar(uint32_t) {
  return 0;
}
int32_t SCtrl::OnPointerDown(int32_t, int32_t) {
  return 0;
}
int32_t SCtrl::OnPointerUp(int32_t, int32_t) {
  return 0;
}
int32_t SCtrl::OnDoubleClick(int32_t px, int32_t py) {
  // The second click of a quick pair counts as another press unless a control overrides this.
  return OnPointerDown(px, py);
}
int32_t SCtrl::OnPointerMove(int32_t, int32_t, bool) {
  return 0;
}
int32_t SCtrl::OnWheel(int32_t, int32_t, int32_t, bool) {
  return 0;
}
int32_t SCtrl::Update() {
  return 0;
}
void SCtrl::Draw() {}
void SCtrl::OnHide() {}

void SCtrl::AddToWindow(SWindow* window, Point position, Size size, int32_t command) {
  AddToWindowAt(window, position.x, position.y, size.width, size.height, command);
}

void SCtrl::AddToWindowAt(SWindow* window, int32_t px, int32_t py, int32_t w, int32_t h, int32_t command) {
  Attach(window);
  id = command;
  x = px;
  y = py;
  width = w;
  height = h;
  window->AddChild(this);
}

bool SCtrl::HitTest(int32_t px, int32_t py) const {
  // The right and bottom edges are outside: x 10 with width 5 covers 10 to 14.
  if (circularHitArea == 0) return px >= x && px < x + width && py >= y && py < y + height;
  // The circle fits the shorter side: 40 x 30 gives radius 15, rim included.
  int32_t r = (width < height ? width : height) / 2;
  int32_t dx = px - (x + width / 2);
  int32_t dy = py - (y + height / 2);
  return dx * dx + dy * dy <= r * r;
}

void SCtrl::Press() {
  if (game == nullptr) {
    state |= kPressed;
    return;
  }
  // The earlier control is cleared before the new bit is set, which also works when both are this
  // control.
  if (SCtrl* before = Context().PressedControl(); before != nullptr) {
    before->state &= ~kPressed;
    if (Context().PressedControl() == before) Context().PressedControl() = nullptr;
  }
  state |= kPressed;
  Context().PressedControl() = this;
}

void SCtrl::Release() {
  state &= ~kPressed;
  if (game != nullptr && Context().PressedControl() == this) Context().PressedControl() = nullptr;
}

int32_t SCtrl::FireOnHit(int32_t px, int32_t py) {
  return HitTest(px, py) ? id : 0;
}

int32_t SCtrl::DragAsPress(int32_t px, int32_t py, bool leftHeld) {
  return leftHeld ? OnPointerDown(px, py) : 0;
}

bool SCtrl::TouchActionIsEnabled() const {
  return game != nullptr && Context().GetPreferences().touchActionIsEnabled;
}

int32_t SCtrl::FireOnTouchDown(int32_t px, int32_t py) {
  return TouchActionIsEnabled() ? FireOnHit(px, py) : 0;
}

int32_t SCtrl::FireOnRelease(int32_t px, int32_t py) {
  return TouchActionIsEnabled() ? 0 : FireOnHit(px, py);
}
