/*
 * Checks a scrolling list box by filling it with numbered rows, calling its event handlers
 * directly and comparing selection, first shown row and return value. Each test builds its own
 * list and passes it to Fill, which gives it a window, rows and a height; the game, window and
 * recording display driver come from the fixture. A handler returns the list's id when the
 * selection moved or a row was activated, and 0 otherwise. The selection drives the view: the list
 * shows the page that contains the selected row, while the paging keys move the view and pull the
 * selection along.
 */
#include "Controls/SListBoxCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controls/ControlsFixture.h"
#include "Controls/GameKey.h"
#include "Controls/Rgb565.h"
#include "Daxo/Graphics/Color32.h"
#include "Game/SSoundManager.h"
#include "Objects/SSound.h"
#include "Platform/Audio/ManualAudioDevice.h"
#include "hss/hssSpeaker.h"
#include "support/TestSounds.h"

namespace OrvaneTest {
namespace {

// Must not be 0, because 0 is how a handler reports that nothing happened.
constexpr int32_t kId = 300;

class SListBoxCtrlTest : public ControlsFixture {
 protected:
  // A list of `count` rows ("row0", key "k0", value 100 + i) showing `visible` rows.
  void Fill(SListBoxCtrl& list, int count, int visible) {
    // The height is passed as 0 here and set further down, once the height of a row can be read
    // from the list.
    list.AddToWindowAt(&window, 100, 50, 300, 0, kId);
    list.Setup(0xFFC8C8C8u, 0xFF000000u, nullptr);
    for (int i = 0; i < count; ++i) {
      const std::string text = "row" + std::to_string(i);
      list.AddItem(("k" + std::to_string(i)).c_str(), text.c_str(), 0);
      // Values start at 100 so that a value can't be mistaken for a row index: value 117 belongs
      // to row 17.
      list.rows.back().value = 100 + i;
    }
    list.height = visible * list.rowHeight;
    // Refresh works out visibleRows from the new height, so it has to follow that assignment. With
    // false it also resets the selection: row 0 in a filled list, -1 in an empty one.
    list.Refresh(false);
  }
};

TEST_F(SListBoxCtrlTest, MovingPastThePageJumpsAWholePage) {
  SListBoxCtrl list;
  Fill(list, 20, 8);
  EXPECT_EQ(list.visibleRows, 8);
  EXPECT_EQ(list.selection, 0);
  list.SetSelection(7);
  EXPECT_EQ(list.top, 0);
  // Despite its name, kKeyBack moves down the list and kKeyForward moves up. From row 7, the last
  // one of the first page, one step down reaches row 8 and turns the whole page.
  EXPECT_EQ(list.OnKeyDown(kKeyBack), kId);
  EXPECT_EQ(list.selection, 8);
  EXPECT_EQ(list.top, 8);  // rows 8..15, not 1..8
  EXPECT_EQ(list.OnKeyDown(kKeyForward), kId);
  EXPECT_EQ(list.top, 0);
}

TEST_F(SListBoxCtrlTest, BothEndsWithAndWithoutWrap) {
  SListBoxCtrl list;
  Fill(list, 20, 8);
  // Wrap off: the ends hold and nothing is returned.
  EXPECT_EQ(list.OnKeyDown(kKeyForward), 0);
  EXPECT_EQ(list.selection, 0);
  list.SetSelection(19);
  // Pages start at multiples of the visible rows: 19 - 19 % 8 = 16, so the view shows rows 16 to
  // 19 and stays partly empty. The page down key stops at 12 instead, where the view is still
  // full.
  EXPECT_EQ(list.top, 16);
  EXPECT_EQ(list.OnKeyDown(kKeyBack), 0);
  EXPECT_EQ(list.selection, 19);
  // Wrap on: past an end to the other one, with the view following.
  list.wrap = 1;
  EXPECT_EQ(list.OnKeyDown(kKeyBack), kId);
  EXPECT_EQ(list.selection, 0);
  EXPECT_EQ(list.top, 0);
  EXPECT_EQ(list.OnKeyDown(kKeyForward), kId);
  EXPECT_EQ(list.selection, 19);
  EXPECT_EQ(list.top, 16);
  // Without a selection, up takes the last row and down the first.
  list.selection = -1;
  list.MoveDown();
  EXPECT_EQ(list.selection, 0);
  list.selection = -1;
  list.MoveUp();
  EXPECT_EQ(list.selection, 19);
}

TEST_F(SListBoxCtrlTest, PagingKeepsTheSelectionOnThePage) {
  SListBoxCtrl list;
  Fill(list, 20, 8);
  list.SetSelection(3);
  // The steps form one sequence: each starts from the top and selection that the step before it
  // left, so they can't be reordered or dropped singly.
  const struct {
    int32_t key;
    int32_t top;
    int32_t selection;
    int32_t result;
  } steps[] = {
      {kKeyPageDown, 8, 8, kId},                              // the selection moves onto the new page
      {kKeyPageDown, 12, 12, kId},                            // the last page ends with the last row
      {kKeyPageDown, 12, 19, kId},                            // nothing below: the last row
      {kKeyPageDown, 12, 19, 0},   {kKeyPageUp, 4, 11, kId},  // below the page: its last row
      {kKeyPageUp, 0, 7, kId},     {kKeyPageUp, 0, 0, kId},   // at the top: row 0
      {kKeyPageUp, 0, 0, 0},
  };
  // For example, page up from top 12 with row 19 selected gives top 12 - 8 = 4. Row 19 is then
  // below the page 4 to 11, so the selection is pulled back to 11.
  for (const auto& step : steps) {
    SCOPED_TRACE(::testing::Message() << "key " << step.key << " to top " << step.top);
    EXPECT_EQ(list.OnKeyDown(step.key), step.result);
    EXPECT_EQ(list.top, step.top);
    EXPECT_EQ(list.selection, step.selection);
  }
}

TEST_F(SListBoxCtrlTest, AnEmptyListTakesEveryEventQuietly) {
  SListBoxCtrl list;
  Fill(list, 0, 8);
  for (int32_t key : {1, 2, 7, 16, 17}) EXPECT_EQ(list.OnKeyDown(key), 0) << key;
  EXPECT_EQ(list.OnWheel(0, 0, 120, false), 0);
  EXPECT_EQ(list.OnWheel(0, 0, -120, false), 0);
  // This point lies within the list's area, so it is the lack of rows that makes the press return
  // 0.
  EXPECT_EQ(list.OnPointerDown(110, 55), 0);
  EXPECT_EQ(list.OnPointerUp(110, 55), 0);
  list.wrap = 1;
  // Neither wrapping nor the fallback to the first row may pick row 0 here, as there is none; the
  // selection has to stay at -1.
  list.MoveDown();
  list.SelectByKey("k0");
  list.SelectByValue(100);
  list.SetSelection(4);
  EXPECT_EQ(list.selection, -1);
  EXPECT_EQ(list.top, 0);
  EXPECT_EQ(list.GetSelectedKey(), "");
  EXPECT_EQ(list.GetSelectedValue(), 0);
  list.Draw();
  EXPECT_TRUE(Texts().empty());
}

TEST_F(SListBoxCtrlTest, AListWithoutAVisibleRowScrollsAsIfItHadOne) {
  SListBoxCtrl list;
  // A height of 0 leaves no visible row. Dividing by visibleRows or stepping by it would then fail
  // or stand still, so the list has to count a page as one row.
  Fill(list, 3, 0);
  EXPECT_EQ(list.visibleRows, 0);
  EXPECT_EQ(list.OnKeyDown(kKeyBack), kId);
  EXPECT_EQ(list.top, 1);
  // With a page of one row, page down goes from row 1 to row 2 and page up goes back to row 1.
  EXPECT_EQ(list.OnKeyDown(kKeyPageDown), kId);
  EXPECT_EQ(list.selection, 2);
  EXPECT_EQ(list.OnKeyDown(kKeyPageUp), kId);
  EXPECT_EQ(list.selection, 1);
  // The pointer never finds a row in a list no row high.
  EXPECT_EQ(list.OnPointerDown(110, 50), 0);
}

TEST_F(SListBoxCtrlTest, TheWheelMovesOneRowPerEvent) {
  SListBoxCtrl list;
  Fill(list, 20, 8);
  list.SetSelection(5);
  const struct {
    int32_t delta;
    // The starting row is 5. Only the sign of the delta counts once its size reaches 120: 240
    // moves up one row, not two, and -600 moves down one. Smaller turns are dropped and not added
    // up, so 60 followed by -119 changes nothing.
    int32_t selection;
    int32_t result;
  } turns[] = {{240, 4, kId}, {120, 3, kId}, {60, 3, 0}, {-119, 3, 0}, {-120, 4, kId}, {-600, 5, kId}};
  for (const auto& turn : turns) {
    EXPECT_EQ(list.OnWheel(0, 0, turn.delta, false), turn.result) << turn.delta;
    EXPECT_EQ(list.selection, turn.selection) << turn.delta;
  }
}

TEST_F(SListBoxCtrlTest, TheSelectionSoundPlaysOnlyWhenTheSelectionMoves) {
  // The factory has to be in place before the sound manager opens its speaker, so that the test
  // runs on the manual device.
  hssDevice::SetFactory(&Platform::ManualAudioDevice::Create);
  game->soundManager = std::make_unique<SSoundManager>(game.get());
  game->soundManager->Open(true, 10, 10, &game->musicChannels);
  ASSERT_TRUE(game->soundManager->GetSpeaker()->IsOpen());
  game->clickSound = WaveEntry(1000, 480000);
  auto playing = [&] {
    int count = 0;
    // Counts channels that have not stopped. The first sound is still counted at the end, so the
    // later checks expect 1, and a second sound would make it 2.
    for (int i = 0; i < 16; ++i) count += game->soundManager->GetSpeaker()->GetChannel(i)->stopped ? 0 : 1;
    return count;
  };

  SListBoxCtrl list;
  Fill(list, 5, 5);
  game->preferences.clickSoundIsEnabled = true;
  list.OnKeyDown(kKeyBack);
  EXPECT_EQ(playing(), 0);  // the list's own switch is off
  list.clickSound = 1;
  list.OnKeyDown(kKeyForward);
  EXPECT_EQ(playing(), 1);
  EXPECT_EQ(game->soundManager->GetSpeaker()->GetChannel(0)->volume, SSoundManager::MixerVolume(8));
  list.OnKeyDown(kKeyForward);  // already on row 0
  EXPECT_EQ(playing(), 1);
  // The list's own switch is still on. The wheel does move the selection from row 0 to row 1, but
  // the player's preference is off, so no sound is added: both switches are needed.
  game->preferences.clickSoundIsEnabled = false;
  list.OnWheel(0, 0, -120, false);
  EXPECT_EQ(playing(), 1);

  // The manager goes first and the factory is put back afterwards, so that later tests don't
  // inherit the manual device.
  game->soundManager.reset();
  hssDevice::SetFactory(nullptr);
}

TEST_F(SListBoxCtrlTest, PointerSelectsWholeRowsAndDragging) {
  SListBoxCtrl list;
  Fill(list, 20, 3);
  const int32_t row = list.rowHeight;
  list.height = 3 * row + row / 2;  // the fourth row is only half inside
  list.Refresh(true);
  EXPECT_EQ(list.visibleRows, 3);
  // The row index is the distance from the list's top divided by the row height: (row + 1) / row =
  // 1.
  EXPECT_EQ(list.OnPointerDown(110, 50 + row + 1), kId);
  EXPECT_EQ(list.selection, 1);
  EXPECT_EQ(list.OnPointerDown(110, 50 + row + 1), 0);  // the same row again
  // The point is inside the list but on the half row, which does not count as visible and so can't
  // be selected.
  EXPECT_EQ(list.OnPointerDown(110, 50 + 3 * row + 2), 0);
  EXPECT_EQ(list.selection, 1);
  // Dragging with the button held selects; moving without it does nothing.
  EXPECT_EQ(list.OnPointerMove(110, 50 + 2 * row, false), 0);
  EXPECT_EQ(list.selection, 1);
  EXPECT_EQ(list.OnPointerMove(110, 50 + 2 * row, true), kId);
  EXPECT_EQ(list.selection, 2);
  // A press outside keeps the selection unless the list deselects outside.
  EXPECT_EQ(list.OnPointerDown(10, 10), 0);
  EXPECT_EQ(list.selection, 2);
  list.deselectOutside = 1;
  // Losing the selection is not reported: the result is 0 although the selection goes from 2 to
  // -1.
  EXPECT_EQ(list.OnPointerDown(10, 10), 0);
  EXPECT_EQ(list.selection, -1);
}

TEST_F(SListBoxCtrlTest, ActivationByReleaseKeyAndTouch) {
  SListBoxCtrl list;
  Fill(list, 5, 5);
  const int32_t rowY = 50 + list.rowHeight * 2 + 1;
  // Here 0 does not mean that nothing changed: the release moves the selection to row 2 but
  // reports only activation, which is still switched off.
  EXPECT_EQ(list.OnPointerUp(110, rowY), 0);  // selects without activating
  EXPECT_EQ(list.selection, 2);
  EXPECT_EQ(list.OnKeyDown(kKeyUse), 0);
  list.mayActivate = 1;
  EXPECT_EQ(list.OnPointerUp(110, rowY), kId);
  EXPECT_EQ(list.activated, 1);
  EXPECT_EQ(list.OnKeyDown(kKeyBack), kId);
  EXPECT_EQ(list.activated, 0);  // every event starts by clearing it
  EXPECT_EQ(list.OnKeyDown(kKeyUse), kId);
  EXPECT_EQ(list.activated, 1);
  // Touch mode: the press selects and activates, the release does nothing.
  game->preferences.touchActionIsEnabled = true;
  EXPECT_EQ(list.OnPointerDown(110, 51), kId);
  EXPECT_EQ(list.selection, 0);
  EXPECT_EQ(list.activated, 1);
  // Without touch mode, pressing the selected row again returns 0. Here it has to return the id,
  // or a row that is already selected could not be activated.
  EXPECT_EQ(list.OnPointerDown(110, 51), kId);  // the selected row activates again
  EXPECT_EQ(list.OnPointerUp(110, 51), 0);
  EXPECT_EQ(list.activated, 0);
  EXPECT_EQ(list.selection, 0);
}

TEST_F(SListBoxCtrlTest, SelectingByKeyOrValueFallsBackToTheFirstRow) {
  SListBoxCtrl list;
  Fill(list, 20, 8);
  list.SelectByKey("k13");
  EXPECT_EQ(list.selection, 13);
  // Row 13 is on the second page: 13 - 13 % 8 = 8.
  EXPECT_EQ(list.top, 8);
  EXPECT_EQ(list.GetSelectedKey(), "k13");
  EXPECT_EQ(list.GetSelectedValue(), 113);
  // An unknown or null key selects row 0, so a caller can't tell a failed search from a match on
  // the first row.
  list.SelectByKey("nothing");
  EXPECT_EQ(list.selection, 0);
  list.SelectByValue(117);
  EXPECT_EQ(list.selection, 17);
  list.SelectByKey(nullptr);
  EXPECT_EQ(list.selection, 0);
  // Indexes out of range are clamped to the nearest end: 99 becomes 19 and -5 becomes 0.
  list.SetSelection(99);
  EXPECT_EQ(list.selection, 19);
  list.SetSelection(-5);
  EXPECT_EQ(list.selection, 0);
  // Refresh keeps a valid selection on request and brings it into view.
  list.SetSelection(18);
  list.Refresh(true);
  EXPECT_EQ(list.selection, 18);
  EXPECT_EQ(list.top, 16);
  list.Refresh(false);
  EXPECT_EQ(list.selection, 0);
  // There is no row 42, so the call must leave the list as it is.
  list.SetItemText(42, "ignored", "");
  list.SetItemText(0, "first", "detail");
  EXPECT_EQ(list.rows[0].text, "first");
  EXPECT_EQ(list.rows[0].key, "");
}

TEST_F(SListBoxCtrlTest, AutoSizeShowsAtMostEightRowsAndCutsAtALineFeed) {
  SListBoxCtrl list;
  Fill(list, 12, 1);
  list.rows[3].text = "a long line\nthat goes on";
  // The cut is made in the stored row text, so what follows the line feed is gone from the row
  // afterwards.
  list.AutoSize(1000);
  EXPECT_EQ(list.visibleRows, 8);
  EXPECT_EQ(list.height, 8 * list.rowHeight);
  EXPECT_EQ(list.rows[3].text, "a long line...");
  int32_t widest = 0;
  int32_t lines = 0;
  game->font->MeasureTextBlock("a long line...", 1000, widest, lines);
  // The shortened row is wider than the \"row\" texts, so it sets the width, plus 10 pixels.
  EXPECT_EQ(list.width, widest + 10);
  EXPECT_EQ(list.selection, 0);
}

TEST_F(SListBoxCtrlTest, DrawingHighlightsTheSelectedRowInverted) {
  SListBoxCtrl list;
  Fill(list, 20, 3);
  list.drawFrame = 0;
  list.SetSelection(4);
  list.textColour = 0xFF3366CCu;
  // Cleared just before drawing, so that the fills counted below come from this one Draw.
  driver->ClearCalls();
  list.Draw();
  // Background, then the highlight: the text colour with red and blue exchanged, through 5-6-5.
  std::vector<const DisplayDriverRecording::Call*> fills;
  for (const auto& call : driver->Calls())
    if (call.name == "FillRect") fills.push_back(&call);
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(uint32_t(fills[0]->numbers[0]), 0xFF000000u);
  // The text colour has red 0x33, green 0x66 and blue 0xCC; with red and blue exchanged that is
  // 0xCC, 0x66, 0x33. Going through 16 bits drops low bits, so the expected colour has to take the
  // same way.
  const uint16_t highlight = Rgb565::FromRgb888(0xCC, 0x66, 0x33);
  const Daxo::Color32 expanded = Daxo::Color32::FromRgb565(highlight);
  EXPECT_EQ(uint32_t(fills[1]->numbers[0]),
            0xFF000000u | uint32_t(expanded.r) << 16 | uint32_t(expanded.g) << 8 | expanded.b);
  // With three rows to a page, row 4 is on the page that starts at 4 - 4 % 3 = 3. It is the second
  // row shown, so the highlight lies one row height below the list's top at 50.
  EXPECT_EQ(fills[1]->numbers[2], 50 + list.rowHeight);
  // The visible page: rows 3..5.
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0]->text, "row3");
  EXPECT_EQ(texts[2]->text, "row5");
}

TEST_F(SListBoxCtrlTest, TheFrameSurroundsTheListEightPixelsOut) {
  SListBoxCtrl list;
  Fill(list, 2, 3);
  list.Draw();
  // The thin border's corners lie 8 pixels outside every edge.
  auto drawnAt = [&](double x, double y) {
    for (const DrawnQuad& quad : Quads())
      if (quad.x == x && quad.y == y && quad.w == 8 && quad.h == 8) return true;
    return false;
  };
  // The list starts at (100, 50) and is 300 wide: the left corners begin at 100 - 8 = 92, the
  // upper ones at 50 - 8 = 42 and the right ones at 100 + 300 = 400.
  EXPECT_TRUE(drawnAt(92, 42));
  EXPECT_TRUE(drawnAt(400, 42));
  EXPECT_TRUE(drawnAt(92, 50 + list.height));
  EXPECT_TRUE(drawnAt(400, 50 + list.height));
  list.drawFrame = 0;
  driver->ClearCalls();
  list.Draw();
  EXPECT_FALSE(drawnAt(92, 42));
}

}  // namespace
}  // namespace OrvaneTest
