/*
 * Checks how a window passes input, updates and drawing to its child controls and to a modal
 * window on top of it. Logging controls and windows write each call they receive to a shared list
 * of strings, and the tests compare that list with the expected order. A control's non-zero answer
 * ends the visit and goes to the window's OnCommand, whose result the event handler returns. The
 * remaining tests cover hover and tooltip placement, the state bits set by adding and removing
 * children, relayout, layout codes, leaving a state, and hit testing with the single pressed
 * control kept in the game object.
 */
#include "Controls/SWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controls/SCtrl.h"
#include "Game/GameFixture.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

using Strings = std::vector<std::string>;

// A control that logs what the window gives it and answers a set command.
class LoggingCtrl : public SCtrl {
 public:
  // The mask decides which kinds of event the window offers to this control. The log is not owned
  // and must outlive the control.
  LoggingCtrl(std::string name, Strings* log, uint8_t mask) : name_(std::move(name)), log_(log) {
    inputMask = mask;
  }
  int32_t OnKeyDown(int32_t) override { return Note("KeyDown"); }
  int32_t OnKeyUp(int32_t) override { return Note("KeyUp"); }
  int32_t OnChar(uint32_t) override { return Note("Char"); }
  int32_t OnPointerDown(int32_t, int32_t) override { return Note("PointerDown"); }
  int32_t OnPointerUp(int32_t, int32_t) override { return Note("PointerUp"); }
  int32_t OnDoubleClick(int32_t, int32_t) override { return Note("DoubleClick"); }
  int32_t OnPointerMove(int32_t, int32_t, bool) override { return Note("PointerMove"); }
  int32_t OnWheel(int32_t, int32_t, int32_t, bool) override { return Note("Wheel"); }
  int32_t Update() override { return Note("Update"); }
  void Draw() override { Note("Draw"); }
  void OnHide() override { Note("Hide"); }

  // With 0 the control lets an event pass on to the next child; any other value stops it there.
  int32_t command = 0;

 private:
  // Every override goes through here, so each call is logged and, where the handler has a result,
  // answered with the command.
  int32_t Note(const char* what) {
    log_->push_back(name_ + "." + what);
    return command;
  }
  std::string name_;
  Strings* log_;
};

// A window that logs its commands and answers them with command + 1000.
class LoggingWindow : public SWindow {
 public:
  explicit LoggingWindow(Strings* log, std::string name = "window") : name_(std::move(name)), log_(log) {}
  // Adding 1000 shows in the result that the command passed through OnCommand: a control's 77
  // comes back as 1077, while a bare 77 would mean that this step was skipped.
  int32_t OnCommand(int32_t command) override {
    log_->push_back(name_ + ".OnCommand(" + std::to_string(command) + ")");
    return command + 1000;
  }
  // Logs first and then runs the base handler, which does the routing. Only OnCommand, OnKeyDown,
  // Draw and Relayout are logged for a window, so other events leave no entry of its own.
  int32_t OnKeyDown(int32_t key) override {
    log_->push_back(name_ + ".KeyDown");
    return SWindow::OnKeyDown(key);
  }
  void Draw() override {
    log_->push_back(name_ + ".Draw");
    SWindow::Draw();
  }
  void Relayout() override {
    log_->push_back(name_ + ".Relayout");
    SWindow::Relayout();
  }

 private:
  std::string name_;
  Strings* log_;
};

class SWindowTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    window.Attach(game.get());
  }

  // Declared before the window, which holds a pointer to it, so that it is destroyed after the
  // window.
  Strings calls;
  LoggingWindow window{&calls};
};

constexpr uint8_t kAll = SCtrl::kInputKeys | SCtrl::kInputPointer | SCtrl::kInputUpdate;

TEST_F(SWindowTest, ConstructionDefaults) {
  SWindow fresh;
  EXPECT_EQ(fresh.isOpen, 0);
  EXPECT_EQ(fresh.modalChild, nullptr);
  EXPECT_EQ(fresh.parent, nullptr);
  EXPECT_EQ(fresh.drawBackground, 1);
  EXPECT_TRUE(fresh.children.empty());
  EXPECT_EQ(fresh.hoveredControl, nullptr);
}

TEST_F(SWindowTest, AttachTakesTheGameObjectsDisplayAndClearsTheHover) {
  LoggingCtrl control("a", &calls, kAll);
  // Set by hand so that Attach has a hover to clear.
  window.hoveredControl = &control;
  window.Attach(game.get());
  EXPECT_EQ(window.game, game.get());
  EXPECT_EQ(window.display, game->display.get());
  EXPECT_EQ(window.hoveredControl, nullptr);
}

TEST_F(SWindowTest, TopmostChildGetsTheEventFirstAndTheFirstCommandEndsTheVisit) {
  LoggingCtrl lower("lower", &calls, kAll);
  LoggingCtrl upper("upper", &calls, kAll);
  window.AddChild(&lower);
  // The child added last is the topmost one: it is asked first.
  window.AddChild(&upper);
  // Both controls answer 0, so the event visits them both and the window itself returns 0.
  EXPECT_EQ(window.OnPointerDown(5, 5), 0);
  EXPECT_EQ(calls, (Strings{"upper.PointerDown", "lower.PointerDown"}));

  calls.clear();
  upper.command = 77;
  lower.command = 88;
  // The lower control would answer 88, but it is never asked, because the upper one's 77 ends the
  // visit.
  EXPECT_EQ(window.OnPointerDown(5, 5), 1077);
  EXPECT_EQ(calls, (Strings{"upper.PointerDown", "window.OnCommand(77)"}));
}

TEST_F(SWindowTest, EligibilityByInputMaskAndStateBits) {
  struct Case {
    const char* name;
    uint8_t mask;
    uint16_t state;
    Strings expected;
  };
  const uint16_t shown = SCtrl::kVisible | SCtrl::kInWindow;
  const uint16_t all = shown | SCtrl::kEnabled;
  // Every call needs both the visible and the in-window bit. Keys and pointer events also need
  // their mask bit and the enabled bit, characters need only the enabled bit, updates need only
  // their mask bit, and drawing needs neither.
  const std::vector<Case> cases = {
      {"everything",
       kAll,
       all,
       {"c.KeyDown", "c.KeyUp", "c.Char", "c.PointerDown", "c.PointerUp", "c.DoubleClick", "c.PointerMove",
        "c.Wheel", "c.Update", "c.Draw"}},
      {"keys only", SCtrl::kInputKeys, all, {"c.KeyDown", "c.KeyUp", "c.Char", "c.Draw"}},
      {"no input", 0, all, {"c.Char", "c.Draw"}},
      {"pointer only",
       SCtrl::kInputPointer,
       all,
       {"c.Char", "c.PointerDown", "c.PointerUp", "c.DoubleClick", "c.PointerMove", "c.Wheel", "c.Draw"}},
      {"disabled", kAll, shown, {"c.Update", "c.Draw"}},
      {"hidden", kAll, SCtrl::kInWindow | SCtrl::kEnabled, {}},
      {"not in a window", kAll, SCtrl::kVisible | SCtrl::kEnabled, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoggingCtrl control("c", &calls, c.mask);
    // The list is assigned directly instead of through AddChild, which would set state bits of its
    // own; the case's state is then the only one in effect.
    window.children = {&control};
    control.state = c.state;
    calls.clear();
    window.OnKeyDown(1);
    window.OnKeyUp(1);
    window.OnChar(65);
    window.OnPointerDown(1, 1);
    window.OnPointerUp(1, 1);
    window.OnDoubleClick(1, 1);
    window.OnPointerMove(1, 1, false);
    window.OnWheel(1, 1, 120, false);
    window.Update();
    window.Draw();
    // The window logs its own key and draw calls too. They are taken out so that only the
    // control's entries are compared.
    calls.erase(std::remove(calls.begin(), calls.end(), "window.KeyDown"), calls.end());
    calls.erase(std::remove(calls.begin(), calls.end(), "window.Draw"), calls.end());
    EXPECT_EQ(calls, c.expected);
    // The control is destroyed at the end of this pass, so the window must not keep a pointer to
    // it.
    window.children.clear();
  }
}

TEST_F(SWindowTest, ModalChildTakesEveryInputAndIsDrawnOverTheWindow) {
  LoggingCtrl control("c", &calls, kAll);
  window.AddChild(&control);
  // The modal window and its control write to a separate log, which shows on which side each call
  // arrived.
  Strings modalCalls;
  LoggingWindow modal(&modalCalls, "modal");
  modal.Attach(game.get());
  LoggingCtrl modalControl("m", &modalCalls, kAll);
  modal.AddChild(&modalControl);
  modalControl.command = 5;
  window.modalChild = &modal;

  // The control's 5 becomes 1005 in the modal window's OnCommand, and the outer window returns
  // that unchanged. A second pass through its own OnCommand would give 2005.
  EXPECT_EQ(window.OnKeyDown(1), 1005);
  EXPECT_EQ(window.OnKeyUp(1), 1005);
  EXPECT_EQ(window.OnChar(65), 1005);
  EXPECT_EQ(window.OnPointerDown(1, 1), 1005);
  EXPECT_EQ(window.OnPointerUp(1, 1), 1005);
  EXPECT_EQ(window.OnDoubleClick(1, 1), 1005);
  EXPECT_EQ(window.OnPointerMove(1, 1, false), 1005);
  EXPECT_EQ(window.OnWheel(1, 1, -120, true), 1005);
  EXPECT_EQ(window.Update(), 1005);
  // The window's own children got nothing; its OnCommand was not asked.
  EXPECT_EQ(calls, (Strings{"window.KeyDown"}));

  calls.clear();
  modalCalls.clear();
  control.tooltipText = "tip";
  control.alwaysShowTooltip = 1;
  window.hoveredControl = &control;
  window.Draw();
  EXPECT_EQ(calls, (Strings{"window.Draw", "c.Draw"}));
  EXPECT_EQ(modalCalls, (Strings{"modal.Draw", "m.Draw"}));
}

TEST_F(SWindowTest, HoverFollowsTooltipRulesTopmostFirst) {
  LoggingCtrl lower("lower", &calls, 0);  // no pointer input: still shows its tooltip
  LoggingCtrl upper("upper", &calls, kAll);
  window.AddChild(&lower);
  window.AddChild(&upper);
  // Both controls cover the same square, so only their order and the tooltip rules decide which
  // one is hovered.
  for (SCtrl* c : {static_cast<SCtrl*>(&lower), static_cast<SCtrl*>(&upper)}) {
    c->x = 0;
    c->y = 0;
    c->width = 100;
    c->height = 100;
    c->tooltipText = "tip";
  }
  game->preferences.showTooltips = true;
  window.OnPointerMove(10, 10, false);
  EXPECT_EQ(window.hoveredControl, &upper);

  // A control without tooltip text does not block the hover: the search goes on to the control
  // beneath it.
  upper.tooltipText.clear();
  window.OnPointerMove(10, 10, false);
  EXPECT_EQ(window.hoveredControl, &lower);

  window.OnPointerMove(10, 10, true);
  EXPECT_EQ(window.hoveredControl, nullptr) << "left button held";

  window.OnPointerMove(200, 10, false);
  EXPECT_EQ(window.hoveredControl, nullptr) << "outside";

  game->preferences.showTooltips = false;
  window.OnPointerMove(10, 10, false);
  EXPECT_EQ(window.hoveredControl, nullptr);
  // This flag overrides the preference that is switched off, but only for this control.
  lower.alwaysShowTooltip = 1;
  window.OnPointerMove(10, 10, false);
  EXPECT_EQ(window.hoveredControl, &lower);

  window.OnPointerDown(10, 10);
  EXPECT_EQ(window.hoveredControl, nullptr) << "button events clear the hover";
  // The press has just cleared the hover, so it is set again to give the right button something to
  // clear.
  window.OnPointerMove(10, 10, false);
  window.OnRightDown(10, 10);
  EXPECT_EQ(window.hoveredControl, nullptr);
}

TEST_F(SWindowTest, MoveCommandReturnsAtOnceKeepingTheHoverSoFar) {
  LoggingCtrl lower("lower", &calls, kAll);
  LoggingCtrl upper("upper", &calls, kAll);
  window.AddChild(&lower);
  window.AddChild(&upper);
  upper.width = upper.height = 50;
  upper.tooltipText = "tip";
  upper.alwaysShowTooltip = 1;
  lower.command = 9;
  // The upper control is visited first, becomes the hovered one and answers 0. The lower one then
  // answers 9, which ends the visit as 1009 without undoing the hover.
  EXPECT_EQ(window.OnPointerMove(10, 10, false), 1009);
  EXPECT_EQ(window.hoveredControl, &upper);
}

TEST_F(SWindowTest, TooltipPlacement) {
  struct Case {
    int32_t advance, minWidth, lines, lineHeight, px, py;
    Rect expected;
  };
  // The height is lines * lineHeight + 24, so two lines of 20 give 64. The box opens 35 pixels
  // right of the pointer: at 1800 it would end at 1800 + 35 + 137 = 1972, beyond 1920, so it goes
  // to the left. At 1050 it would end at 1094, beyond 1080, so it goes above.
  const std::vector<Case> cases = {
      // width = advance + 37; opens right of and below the pointer.
      {100, 0, 2, 20, 400, 300, {435, 300, 137, 64}},
      {1000, 0, 3, 20, 100, 100, {135, 100, 850, 84}},  // capped at 850
      {10, 200, 1, 20, 100, 100, {135, 100, 200, 44}},  // raised to the minimum
      // Near the right edge it opens to the left: right edge 15 pixels left of the pointer.
      {100, 0, 1, 20, 1800, 100, {1800 - 137 - 15, 100, 137, 44}},
      // Near the bottom it opens above.
      {100, 0, 1, 20, 100, 1050, {135, 1050 - 44, 137, 44}},
  };
  for (const Case& c : cases) {
    Rect box = SWindow::PlaceTooltip(c.advance, c.minWidth, c.lines, c.lineHeight, c.px, c.py, 1920, 1080);
    EXPECT_EQ(box.x, c.expected.x);
    EXPECT_EQ(box.y, c.expected.y);
    EXPECT_EQ(box.width, c.expected.width);
    EXPECT_EQ(box.height, c.expected.height);
  }
}

TEST_F(SWindowTest, ChildListBits) {
  LoggingCtrl control("c", &calls, kAll);
  window.AddChild(&control);
  // Adding the same control again must not list it twice, or it would get each event twice.
  window.AddChild(&control);
  EXPECT_EQ(window.children.size(), 1u);
  EXPECT_EQ(control.state, SCtrl::kAddedBits);

  window.hoveredControl = &control;
  // Clearing calls OnHide on the child and drops its visible bit but leaves the in-window bit,
  // whereas RemoveChild drops both.
  window.ClearChildren();
  EXPECT_TRUE(window.children.empty());
  EXPECT_EQ(window.hoveredControl, nullptr);
  EXPECT_EQ(control.state, SCtrl::kEnabled | SCtrl::kInWindow) << "in-a-window stays after clearing";
  EXPECT_EQ(calls, (Strings{"c.Hide"}));

  window.AddChild(&control);
  EXPECT_TRUE(control.IsVisible());
  window.RemoveChild(&control);
  EXPECT_TRUE(window.children.empty());
  EXPECT_EQ(control.state, SCtrl::kEnabled);
  LoggingCtrl stranger("s", &calls, kAll);
  stranger.state = SCtrl::kAddedBits;
  // The bits are dropped even though this control was never in the window's list.
  window.RemoveChild(&stranger);
  EXPECT_EQ(stranger.state, SCtrl::kEnabled);
}

TEST_F(SWindowTest, RelayoutRecentresAndMovesTheChildren) {
  LoggingCtrl control("c", &calls, kAll);
  window.AddChild(&control);
  // The child is 5 pixels right of and below the window's corner. Positions are absolute, so
  // Relayout has to shift children by as much as the window moves.
  control.x = 15;
  control.y = 25;
  window.x = 10;
  window.y = 20;
  window.width = 401;
  window.height = 301;
  window.centreOnScreen = 1;
  Strings modalCalls;
  LoggingWindow modal(&modalCalls, "modal");
  modal.Attach(game.get());
  window.modalChild = &modal;
  window.hoveredControl = &control;
  window.Relayout();
  // Odd sizes round down: 1519 / 2 = 759 and 779 / 2 = 389. The window moves by 749 and 369, which
  // takes the child to (764, 394).
  EXPECT_EQ(window.x, (1920 - 401) / 2);
  EXPECT_EQ(window.y, (1080 - 301) / 2);
  EXPECT_EQ(control.x, 15 + window.x - 10);
  EXPECT_EQ(control.y, 25 + window.y - 20);
  EXPECT_EQ(window.hoveredControl, nullptr);
  EXPECT_EQ(modalCalls.front(), "modal.Relayout");

  window.modalChild = nullptr;
  // Without centring on the screen, the window is centred in the game view, whose own offset is
  // added: 100 + 399 / 2 = 299 and 50 + 299 / 2 = 199.
  window.centreOnScreen = 0;
  gameState->viewX = 100;
  gameState->viewY = 50;
  gameState->viewWidth = 800;
  gameState->viewHeight = 600;
  window.Relayout();
  EXPECT_EQ(window.x, 100 + (800 - 401) / 2);
  EXPECT_EQ(window.y, 50 + (600 - 301) / 2);
}

TEST_F(SWindowTest, LayoutCodesOutsideTheTwelveShapesAreFatal) {
  for (int32_t code = 19; code <= 30; ++code) {
    game->screenLayoutCode = code;
    // The caller passes its own source position, and a fatal error is reported there rather than
    // inside the check.
    EXPECT_EQ(window.ScreenLayoutCode({"States/SStateMain", 311}), code);
  }
  // 18 and 31 lie just outside the range on either side, and -19 shows that the sign is not
  // ignored.
  for (int32_t code : {0, 18, 31, -19}) {
    SCOPED_TRACE(code);
    game->screenLayoutCode = code;
    EXPECT_FATAL_AT(window.ScreenLayoutCode({"States/SStateMain", 311}), "States/SStateMain", 311);
  }
}

TEST_F(SWindowTest, StateLeaveClearsTheSuspendedFlagAndTheChildren) {
  LoggingCtrl control("c", &calls, kAll);
  // The shop keeps the default Leave and Resume.
  SStateShop state;
  state.Attach(game.get());
  state.AddChild(&control);
  // Set by hand so that Leave has a flag to clear.
  state.suspended = 1;
  EXPECT_EQ(state.Resume(), 0);
  state.Leave();
  EXPECT_EQ(state.suspended, 0);
  EXPECT_TRUE(state.children.empty());
  // Its Enter stores the parameters first; no NPC type at place 2 is then fatal.
  EXPECT_FATAL_AT(state.Enter(1, 2, 3, 4), "States/SStateShop", 37);
  EXPECT_EQ(state.entryParams[3], 4);
}

TEST_F(SWindowTest, ControlHitTestAndPress) {
  LoggingCtrl a("a", &calls, kAll);
  a.AddToWindowAt(&window, 10, 20, 40, 20, 3);
  EXPECT_TRUE(a.HitTest(10, 20));
  // The right and lower edges are exclusive: from x 10 with width 40 the last column inside is 49,
  // and from y 20 with height 20 the last row is 39.
  EXPECT_FALSE(a.HitTest(50, 20));
  EXPECT_FALSE(a.HitTest(10, 40));
  a.circularHitArea = 1;  // radius 10 around (30, 30)
  // The circle includes its edge: (40, 30) is exactly 10 from the centre. The radius is half the
  // height of 20; half the width would be 20 and would let (41, 30) in as well.
  EXPECT_TRUE(a.HitTest(40, 30));
  EXPECT_FALSE(a.HitTest(41, 30));

  LoggingCtrl b("b", &calls, kAll);
  b.AddToWindowAt(&window, 0, 0, 5, 5, 4);
  a.Press();
  // Only one control can be pressed at a time, so pressing b takes the pressed bit from a.
  b.Press();
  EXPECT_EQ(a.state & SCtrl::kPressed, 0);
  EXPECT_EQ(game->pressedControl, &b);
  b.Release();
  EXPECT_EQ(game->pressedControl, nullptr);
  {
    LoggingCtrl c("c", &calls, kAll);
    c.AddToWindowAt(&window, 0, 0, 5, 5, 5);
    c.Press();
    // Taken out before the block ends, so that the window keeps no pointer to a control that no
    // longer exists.
    window.RemoveChild(&c);
  }
  EXPECT_EQ(game->pressedControl, nullptr) << "a destroyed control is no longer the pressed one";
}

}  // namespace
}  // namespace OrvaneTest
