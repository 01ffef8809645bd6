/*
 * Sends keys, text, pointer actions and a close request through SyntheticInput and reads them back
 * from a window's event queue, so each one makes the whole trip to a WindowEvent. Earlier calls
 * shape later events: a held Ctrl marks the next key and a held button marks a move, so the order
 * of calls matters.
 */
#include "Platform/Window/SyntheticInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Window/VirtualKey.h"
#include "Platform/Window/Window.h"

namespace {

using Platform::SyntheticInput;
using Platform::WindowEvent;
using Kind = WindowEvent::Kind;
namespace VK = Platform::VirtualKey;

class SyntheticInputTest : public ::testing::Test {
 protected:
  // The window exists before SetUp runs, so events left from its creation are dropped here and
  // Drain returns only what the test sends.
  void SetUp() override {
    std::vector<WindowEvent> stale;
    window.PollEvents(stale);
  }
  std::vector<WindowEvent> Drain() {
    std::vector<WindowEvent> out;
    window.PollEvents(out);
    return out;
  }
  Platform::Window window{"input", 64, 48, Platform::Window::kWindowed};
  SyntheticInput input;
};

TEST_F(SyntheticInputTest, KeysByNameWithTheModifiersHeld) {
  EXPECT_TRUE(SyntheticInput::IsKeyName("left ctrl"));
  EXPECT_FALSE(SyntheticInput::IsKeyName("Hyper"));
  // An unknown name is refused and queues nothing, which the count of four events below confirms.
  EXPECT_FALSE(input.Key("Hyper", true));
  ASSERT_TRUE(input.Key("Left Ctrl", true));
  // "Left" alone is the arrow key, not a part of "Left Ctrl".
  ASSERT_TRUE(input.Key("Left", true));
  ASSERT_TRUE(input.Key("Left Ctrl", false));
  ASSERT_TRUE(input.Key("Left", true));
  std::vector<WindowEvent> events = Drain();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].virtualKey, VK::kControl);
  EXPECT_EQ(events[1].kind, Kind::kKeyDown);
  EXPECT_EQ(events[1].virtualKey, VK::kLeft);
  EXPECT_TRUE(events[1].ctrlDown);
  EXPECT_EQ(events[2].kind, Kind::kKeyUp);
  EXPECT_FALSE(events[3].ctrlDown) << "released modifiers no longer count";
}

TEST_F(SyntheticInputTest, LongTextArrivesWholeInSeveralEvents) {
  // Longer than one text event holds, with a two-byte character where the first event is full.
  std::string text = "xy";
  std::vector<uint32_t> expected = {'x', 'y'};
  // The text is 2 + 25 * 3 = 77 bytes. An SDL text event holds 32 with the closing zero, so 31 are
  // usable, and the tenth two-byte character takes bytes 31 and 32. Cutting at 31 would split it
  // and lose it, so the first event has to stop at 30.
  for (int i = 0; i < 25; ++i) {
    text += "a\xC3\xA9";
    expected.push_back('a');
    expected.push_back(0xE9);
  }
  input.Text(text);
  std::vector<uint32_t> typed;
  for (const WindowEvent& event : Drain()) {
    EXPECT_EQ(event.kind, Kind::kChar);
    typed.push_back(event.character);
  }
  EXPECT_EQ(typed, expected);
}

TEST_F(SyntheticInputTest, PointerButtonsWheelAndClose) {
  input.Move(5, 6);
  input.Button(SyntheticInput::kLeft, true, 5, 6);
  input.Move(7, 8);
  input.Button(SyntheticInput::kLeft, false, 7, 8);
  // The last argument is the click count; 2 turns this press into the double click expected fifth.
  input.Button(SyntheticInput::kLeft, true, 7, 8, 2);
  input.Button(SyntheticInput::kLeft, false, 7, 8, 2);
  input.Button(SyntheticInput::kRight, true, 1, 2);
  // Position 3, 4 and two notches in the negative direction, hence the delta of -240 below.
  input.Wheel(3, 4, -2);
  SyntheticInput::Close();
  std::vector<WindowEvent> events = Drain();
  const Kind kinds[] = {Kind::kMouseMove,       Kind::kLeftButtonDown,  Kind::kMouseMove,
                        Kind::kLeftButtonUp,    Kind::kLeftDoubleClick, Kind::kLeftButtonUp,
                        Kind::kRightButtonDown, Kind::kMouseWheel,      Kind::kClose};
  ASSERT_EQ(events.size(), std::size(kinds));
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].kind, kinds[i]) << i;
  EXPECT_TRUE(events[2].leftHeld) << "a move while the button is down drags";
  EXPECT_EQ(events[2].x, 7);
  EXPECT_EQ(events[2].y, 8);
  EXPECT_EQ(events[7].wheelDelta, -240);
  EXPECT_EQ(events[7].x, 3);
}

}  // namespace
