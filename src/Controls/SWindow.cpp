/*
 * Places a window, draws it back to front and hands input to its controls. Attach has to come
 * first, since it fills in the game, display and font that the rest reads. DispatchToChildren and
 * OnPointerMove serve the modal child while there is one, otherwise the children from the last
 * added down, and a child's nonzero command goes to OnCommand. OnPointerMove also picks the
 * control under the pointer and measures its tooltip box, which Draw shows later.
 */
#include "Controls/SWindow.h"

#include <algorithm>

#include "Controls/SCtrl.h"
#include "Controls/SPanels.h"
#include "Core/Preferences.h"
#include "Core/SFont.h"
#include "Daxo/Memory/FatalError.h"
#include "Display/Display.h"
#include "Game/SControlPictures.h"
#include "Game/SExplorationHost.h"
#include "Game/SGameContext.h"

namespace {

// Input needs all three bits; drawing and updates need only the shown bits, so a disabled control
// is still drawn and updated.
constexpr uint16_t kDispatchBits = SCtrl::kVisible | SCtrl::kInWindow | SCtrl::kEnabled;
constexpr uint16_t kShownBits = SCtrl::kVisible | SCtrl::kInWindow;

bool HasStateBits(const SCtrl* c, uint16_t bits) {
  return (c->state & bits) == bits;
}

}  // namespace

SWindow::~SWindow() = default;

void SWindow::Relayout() {
  if (modalChild != nullptr) modalChild->Relayout();
  int32_t oldX = x;
  int32_t oldY = y;
  CentredPosition(&x, &y);
  // Children hold screen positions, so they move by the window's own shift: when it goes from x
  // 100 to 140, a child at 110 goes to 150.
  for (SCtrl* child : children) {
    child->x += x - oldX;
    child->y += y - oldY;
  }
  // The tooltip box was placed for the old position, so it goes until the pointer moves again.
  hoveredControl = nullptr;
}

// A window 640 wide on a 1024 wide screen goes to x = (1024 - 640) / 2 = 192.
void SWindow::CentredPosition(int32_t* cx, int32_t* cy) const {
  const SExplorationHost* exploration = Context().Exploration();
  // Without an exploration state there is no view to centre in: the screen stands in for it.
  if (centreOnScreen != 0 || exploration == nullptr) {
    *cx = (Context().LogicalWidth() - width) / 2;
    *cy = (Context().LogicalHeight() - height) / 2;
  } else {
    const Rect view = exploration->GetViewRect();
    *cx = view.x + (view.width - width) / 2;
    *cy = view.y + (view.height - height) / 2;
  }
}

void SWindow::Attach(SGame* g) {
  game = g;
  const SGameContext context(g);
  display = context.GetDisplay();
  font = context.GetFont();
  gameData = context.GetGameData();
  hoveredControl = nullptr;
}

void SWindow::Draw() {
  if (modalChild != nullptr && modalChild->coversScreen != 0) {
    modalChild->Draw();
    return;
  }
  DrawBackground();
  for (SCtrl* child : children) {
    if (HasStateBits(child, kShownBits)) child->Draw();
  }
  // Drawn last to lie over the children; returning here keeps this window's own tooltip from
  // showing.
  if (modalChild != nullptr) {
    modalChild->Draw();
    return;
  }
  // Asked again here because the control may have been hidden or disabled since the pointer moved.
  if (hoveredControl != nullptr && ShowsTooltip(hoveredControl)) {
    if (display != nullptr)
      display->FillRect(0xdc000000u, tooltip.x, tooltip.y, tooltip.width, tooltip.height);
    DrawTooltipFrameAndText();
  }
}

int32_t SWindow::OnCommand(int32_t) {
  return 0;
}

// A modal child's answer is returned as it is, without this window's OnCommand, and the window's
// own children get no updates meanwhile. A child's command ends the walk, so the children beneath
// it miss that event or update.
int32_t SWindow::DispatchToChildren(Dispatch what, int32_t a, int32_t b, int32_t c, bool held) {
  bool pointer = what == Dispatch::PointerDown || what == Dispatch::PointerUp ||
                 what == Dispatch::DoubleClick || what == Dispatch::Wheel;
  // Clicks and wheel turns take the tooltip away; keys and updates leave it.
  if (pointer) hoveredControl = nullptr;
  if (modalChild != nullptr) {
    switch (what) {
      case Dispatch::KeyDown:
        return modalChild->OnKeyDown(a);
      case Dispatch::KeyUp:
        return modalChild->OnKeyUp(a);
      case Dispatch::Char:
        return modalChild->OnChar(uint32_t(a));
      case Dispatch::PointerDown:
        return modalChild->OnPointerDown(a, b);
      case Dispatch::PointerUp:
        return modalChild->OnPointerUp(a, b);
      case Dispatch::DoubleClick:
        return modalChild->OnDoubleClick(a, b);
      case Dispatch::Wheel:
        return modalChild->OnWheel(a, b, c, held);
      case Dispatch::Update:
        return modalChild->Update();
    }
  }
  uint8_t mask = 0;
  uint16_t bits = kDispatchBits;
  switch (what) {
    case Dispatch::KeyDown:
    case Dispatch::KeyUp:
      mask = SCtrl::kInputKeys;
      break;
    case Dispatch::Char:
      // The mask stays 0, which passes the test below whatever the inputMask, so a shown and
      // enabled child needs no key bit to get characters.
      break;
    case Dispatch::Update:
      mask = SCtrl::kInputUpdate;
      bits = kShownBits;
      break;
    default:
      mask = SCtrl::kInputPointer;
      break;
  }
  // Topmost (last added) first; a child may change the list, so walk by index.
  for (size_t i = children.size(); i-- > 0;) {
    // A handler may have shortened the list: if the child at 4 clears it, index 3 is past the end
    // and is skipped.
    if (i >= children.size()) continue;
    SCtrl* child = children[i];
    if ((child->inputMask & mask) != mask || !HasStateBits(child, bits)) continue;
    int32_t command = 0;
    switch (what) {
      case Dispatch::KeyDown:
        command = child->OnKeyDown(a);
        break;
      case Dispatch::KeyUp:
        command = child->OnKeyUp(a);
        break;
      case Dispatch::Char:
        command = child->OnChar(uint32_t(a));
        break;
      case Dispatch::PointerDown:
        command = child->OnPointerDown(a, b);
        break;
      case Dispatch::PointerUp:
        command = child->OnPointerUp(a, b);
        break;
      case Dispatch::DoubleClick:
        command = child->OnDoubleClick(a, b);
        break;
      case Dispatch::Wheel:
        command = child->OnWheel(a, b, c, held);
        break;
      case Dispatch::Update:
        command = child->Update();
        break;
    }
    if (command != 0) return OnCommand(command);
  }
  return 0;
}

int32_t SWindow::OnKeyDown(int32_t gameKey) {
  return DispatchToChildren(Dispatch::KeyDown, gameKey, 0, 0, false);
}
int32_t SWindow::OnKeyUp(int32_t gameKey) {
  return DispatchToChildren(Dispatch::KeyUp, gameKey, 0, 0, false);
}
int32_t SWindow::OnChar(uint32_t character) {
  return DispatchToChildren(Dispatch::Char, int32_t(character), 0, 0, false);
}
// Not passed on to the modal child or the children; a window that wants raw keys overrides it.
int32_t SWindow::OnRawKeyDown(int32_t) {
  return 0;
}
int32_t SWindow::OnPointerDown(int32_t px, int32_t py) {
  return DispatchToChildren(Dispatch::PointerDown, px, py, 0, false);
}
int32_t SWindow::OnPointerUp(int32_t px, int32_t py) {
  return DispatchToChildren(Dispatch::PointerUp, px, py, 0, false);
}
// A right click only takes the tooltip away here; it reaches neither the modal child nor the
// children.
int32_t SWindow::OnRightDown(int32_t, int32_t) {
  hoveredControl = nullptr;
  return 0;
}
int32_t SWindow::OnRightUp(int32_t, int32_t) {
  hoveredControl = nullptr;
  return 0;
}
int32_t SWindow::OnDoubleClick(int32_t px, int32_t py) {
  return DispatchToChildren(Dispatch::DoubleClick, px, py, 0, false);
}
int32_t SWindow::OnWheel(int32_t px, int32_t py, int32_t delta, bool leftHeld) {
  return DispatchToChildren(Dispatch::Wheel, px, py, delta, leftHeld);
}
int32_t SWindow::Update() {
  return DispatchToChildren(Dispatch::Update, 0, 0, 0, false);
}

int32_t SWindow::OnPointerMove(int32_t px, int32_t py, bool leftHeld) {
  hoveredControl = nullptr;
  if (modalChild != nullptr) return modalChild->OnPointerMove(px, py, leftHeld);
  for (size_t i = children.size(); i-- > 0;) {
    if (i >= children.size()) continue;
    SCtrl* child = children[i];
    if ((child->inputMask & SCtrl::kInputPointer) != 0 && HasStateBits(child, kDispatchBits)) {
      int32_t command = child->OnPointerMove(px, py, leftHeld);
      if (command != 0) return OnCommand(command);
    }
    // The topmost hit gets the tooltip, but the walk goes on so that lower children still see the
    // move. A tooltip needs no pointer bit, and none starts while the left button is held.
    if (hoveredControl == nullptr && !leftHeld && ShowsTooltip(child) && child->HitTest(px, py)) {
      hoveredControl = child;
      ComputeTooltip(child, px, py);
    }
  }
  return 0;
}

// The control's own flag overrides the preference, which is read only with a game attached.
bool SWindow::ShowsTooltip(const SCtrl* control) const {
  bool wanted =
      control->alwaysShowTooltip != 0 || (game != nullptr && Context().GetPreferences().showTooltips);
  return wanted && HasStateBits(control, kDispatchBits) && !control->tooltipText.empty();
}

Rect SWindow::PlaceTooltip(int32_t advanceWidth, int32_t minWidth, int32_t lineCount, int32_t lineHeight,
                           int32_t pointerX, int32_t pointerY, int32_t screenWidth, int32_t screenHeight) {
  Rect box{};
  // An advance of 200 gives 200 + 2 * 18 + 1 = 237. The minimum is applied after the cap, so a
  // minimum above 850 wins.
  box.width = advanceWidth + 2 * (kTooltipFrameInset + kTooltipTextInsetX) + 1;
  if (box.width > kTooltipMaxWidth) box.width = kTooltipMaxWidth;
  if (box.width < minWidth) box.width = minWidth;
  // On a 1024 wide screen a 237 wide box goes right of the pointer while that is below 752; at 800
  // it flips to 800 - 237 - 35 + 20 = 548.
  if (pointerX < screenWidth - box.width - kTooltipPointerOffset) {
    box.x = pointerX + kTooltipPointerOffset;
  } else {
    box.x = pointerX - box.width - kTooltipPointerOffset + 20;
  }
  box.height = lineCount * lineHeight + 2 * (kTooltipTextInsetY + kTooltipFrameInset);
  box.y = pointerY < screenHeight - box.height ? pointerY : pointerY - box.height;
  return box;
}

void SWindow::ComputeTooltip(const SCtrl* control, int32_t pointerX, int32_t pointerY) {
  int32_t advance = 0;
  int32_t lines = 0;
  int32_t lineHeight = 0;
  // The box width does not depend on the line count, so a first pass finds the width and a second
  // the height of the text wrapped to it. The -1 goes unused, as no line count is asked for.
  MeasureTooltipText(control->tooltipText, -1, &advance, nullptr, nullptr);
  Rect first = PlaceTooltip(advance, control->minTooltipWidth, 0, 0, pointerX, pointerY,
                            Context().LogicalWidth(), Context().LogicalHeight());
  // 36 is both side insets of 8 + 10. A box 237 wide leaves 201 for a text of 200, so it need not
  // wrap.
  MeasureTooltipText(control->tooltipText, first.width - 36, nullptr, &lines, &lineHeight);
  tooltip = PlaceTooltip(advance, control->minTooltipWidth, lines, lineHeight, pointerX, pointerY,
                         Context().LogicalWidth(), Context().LogicalHeight());
}

void SWindow::MeasureTooltipText(const std::string& text, int32_t wrapWidth, int32_t* advanceWidth,
                                 int32_t* lineCount, int32_t* lineHeight) const {
  if (advanceWidth != nullptr) *advanceWidth = font != nullptr ? font->GetAdvanceWidth(text.c_str()) : 0;
  if (lineCount != nullptr) {
    int32_t widest = 0;
    *lineCount = 0;
    if (font != nullptr) font->MeasureTextBlock(text.c_str(), wrapWidth, widest, *lineCount);
  }
  if (lineHeight != nullptr) *lineHeight = font != nullptr ? font->GetLineHeight() : 0;
}

// Needs hoveredControl set, which Draw has checked. The text rectangle is the box width less 36,
// the width ComputeTooltip wrapped to; change both together, or lines may break differently than
// measured.
void SWindow::DrawTooltipFrameAndText() {
  const int32_t inset = kTooltipFrameInset + kTooltipTextInsetX;
  const int32_t insetY = kTooltipFrameInset + kTooltipTextInsetY;
  SPanels::DrawBorderSet(Context().GetDisplay(), &Context().Pictures().borderSet8, tooltip.x, tooltip.y,
                         tooltip.width, tooltip.height,
                         SPanels::kEdgeTop | SPanels::kEdgeLeft | SPanels::kEdgeBottom | SPanels::kEdgeRight,
                         0, false);
  if (font == nullptr) return;
  font->SetColors(0xffdcdcdcu, 0xff000000u);
  font->DrawTextInRect(tooltip.x + inset, tooltip.y + insetY, tooltip.x + tooltip.width - inset,
                       tooltip.y + tooltip.height - insetY, hoveredControl->tooltipText.c_str(), 0);
}

// A control already in the list keeps its place in the drawing order, yet gets its state bits set
// again.
void SWindow::AddChild(SCtrl* control) {
  if (std::find(children.begin(), children.end(), control) == children.end()) children.push_back(control);
  control->state |= SCtrl::kAddedBits;
}

void SWindow::RemoveChild(SCtrl* control) {
  auto found = std::find(children.begin(), children.end(), control);
  if (found != children.end()) children.erase(found);
  // Cleared even when the control was not in the list. A removed control may stay in
  // hoveredControl, but without these bits ShowsTooltip refuses it.
  control->state &= ~(SCtrl::kVisible | SCtrl::kInWindow);
}

void SWindow::ClearChildren() {
  for (SCtrl* child : children) {
    child->state &= ~SCtrl::kVisible;
    // The list is being walked here, so OnHide must not add or remove children.
    child->OnHide();
  }
  children.clear();
  hoveredControl = nullptr;
}

void SWindow::DrawBackground() {
  if (drawBackground == 0 || display == nullptr) return;
  // An image wins over a picture, and a picture over the plain colour.
  if (backgroundImage != nullptr) {
    display->DrawImageTiled(x, y, backgroundImage, width, height, 0, 0);
  } else if (backgroundPicture != nullptr) {
    display->DrawTiled(backgroundPicture, x, y, width, height);
  } else {
    // The channels are scaled to 5, 6 and 5 bits and rounded down: red 255, green 128, blue 0 give
    // 31, 31, 0, packed as 0xFBE0.
    uint16_t rgb565 = uint16_t(((backgroundRed * 31 / 255) << 11) | ((backgroundGreen * 63 / 255) << 5) |
                               (backgroundBlue * 31 / 255));
    display->FillRect565(rgb565, x, y, width, height);
  }
}

int32_t SWindow::ScreenLayoutCode(LayoutSite site) const {
  int32_t code = Context().ScreenLayoutCode();
  // Both ends of the range pass; the site handed in makes the error point to the layout routine
  // that asked.
  if (code < 19 || code > 30) Daxo::FatalError(site.sourceId, site.line);
  return code;
}
