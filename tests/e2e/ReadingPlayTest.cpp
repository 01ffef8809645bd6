// The vault's east sack played through the window's input: a level's skill points raised, undone and
// raised again on the Skills page; a new portrait; a three-page chronicle read by wheel and keys; a
// spell book's notice over its page; the fencing manual's text under its notice.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Controls/SCtrl.h"
#include "Controls/SItemGridCtrl.h"
#include "Core/SFont.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"
#include "common/PlayScript.h"
#include "support/Contrast.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"

namespace OrvaneTest {
namespace {

class ReadingPlayTest : public SampleGameTest {
 protected:
  void Play(const std::string& text) {
    OrvaneTools::PlayScript script;
    std::string error;
    EXPECT_TRUE(script.Parse(text, "reading", &error)) << error;
    EXPECT_TRUE(driver->Run(script, &error)) << error;
  }
  static std::string Centre(int32_t x, int32_t y) { return std::to_string(x) + " " + std::to_string(y); }
  static std::string Click(const SCtrl& c) {
    return "click " + Centre(c.x + c.width / 2, c.y + c.height / 2) + "\nwait 3\n";
  }
  // Two clicks on the grid cell holding a type, two frames apart: the page's double click.
  std::string TwoClicksOn(const char* typeName) {
    const SItemGridCtrl& grid = Inventory().itemGrid;
    for (int32_t i = 0; i < grid.Count(); ++i) {
      const SItemType* type = grid.entries[size_t(i)]->type;
      if (type == nullptr || type->name.name == nullptr || std::string(type->name.name) != typeName) continue;
      const int32_t col = i % grid.columns, row = i / grid.columns;
      const std::string at = Centre(grid.originX + col * (grid.lineW + grid.innerW) + grid.innerW / 2,
                                    grid.originY + row * (grid.lineH + grid.innerH) + grid.innerH / 2);
      return "click " + at + "\nwait 2\nclick " + at + "\nwait 3\n";
    }
    ADD_FAILURE() << typeName << " is not on the page";
    return "";
  }
  static bool Shown(const SCtrl& c) { return (c.state & SCtrl::kVisible) != 0; }
  SStateInventory& Inventory() { return *game().stateInventory; }
  // The dark ink of the first two lines of the open page's text against the page under them.
  double BodyContrast() {
    const STextPanelCtrl& text = Inventory().itemReadDialog.textPanel;
    return InkContrast(driver->Capture(), text.x, text.bodyTop, text.width, 2 * game().font->GetLineHeight(),
                       Ink::kDark);
  }
  // The title's ink on the first page against the page under it.
  double TitleContrast() {
    const STextPanelCtrl& text = Inventory().itemReadDialog.textPanel;
    return InkContrast(driver->Capture(), text.x, text.y, text.width, game().font->GetLineHeight(),
                       Ink::kDark);
  }
};

TEST_F(ReadingPlayTest, SkillsPortraitAndBooksFromTheEastSack) {
  SStateGame& s = StartExploring(1920, 1080);
  game().currentState = &s;
  SPlayer& player = game().player;
  const int32_t level = player.level;

  // Before the east sack, facing it: a level's experience and four things to read.
  GoTo("base_vault", 6, 3, 3);
  Play("wait 3\nkey Space\nwait 10\n");
  Settle(s);
  EXPECT_EQ(player.level, level + 1);
  const int32_t points = player.skillPoints;
  ASSERT_GE(points, 3);

  // The Skills page: a major and a minor skill raised, Cancel gives the points back; raised again,
  // the sheet closed and opened shows no Cancel.
  Play("key R\nwait 5\n");
  Play(Click(Inventory().subPageChoices[1]));
  ASSERT_EQ(Inventory().characterSubPage, 1);
  int32_t major = -1, minor = -1;
  for (int32_t row = 0; row < 20; ++row) {
    if (!Shown(Inventory().skillPlusButtons[row])) continue;
    if (row < 6 && major < 0) major = row;
    if (row >= 6 && minor < 0) minor = row;
  }
  ASSERT_GE(major, 0);
  ASSERT_GE(minor, 0);
  const std::string raises =
      Click(Inventory().skillPlusButtons[major]) + Click(Inventory().skillPlusButtons[minor]);
  Play(raises);
  EXPECT_EQ(player.skillPoints, points - 3);
  ASSERT_TRUE(Shown(Inventory().skillUndoChoice));
  Play(Click(Inventory().skillUndoChoice));
  EXPECT_EQ(player.skillPoints, points);
  EXPECT_FALSE(Shown(Inventory().skillUndoChoice));
  Play(raises);
  EXPECT_EQ(player.skillPoints, points - 3);
  Play("key R\nwait 3\nkey R\nwait 5\n");
  Play(Click(Inventory().subPageChoices[1]));
  EXPECT_EQ(player.skillPoints, points - 3) << "kept";
  EXPECT_FALSE(Shown(Inventory().skillUndoChoice));

  // The portrait: its picker, two steps on and one back, OK.
  Play(Click(Inventory().portraitControl));
  ASSERT_EQ(Inventory().mode, SStateInventory::kModePortrait);
  SDialogFaceSelect& faces = Inventory().faceSelectDialog;
  const int32_t first = faces.currentIndex;
  ASSERT_LT(size_t(first + 1), faces.names.size());
  Play(Click(faces.nextButton) + Click(faces.nextButton) + Click(faces.previousButton));
  EXPECT_EQ(faces.currentIndex, first + 1);
  Play(Click(faces.okButton));
  EXPECT_EQ(player.portrait, faces.names[size_t(first + 1)]);
  EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "play_portrait_changed_1920x1080"));
  Play("key R\nwait 3\n");

  // The chronicle: three pages and more, the reader's name in the first; the wheel turns to the
  // second, the back key to the third, the forward key back to the second; the use key closes.
  Play("key I\nwait 5\n");
  Play(TwoClicksOn("base_vaultchronicle"));
  ASSERT_EQ(Inventory().mode, SStateInventory::kModeReading);
  SDialogItemRead& reader = Inventory().itemReadDialog;
  EXPECT_GE(reader.textPanel.PageCount(), 3);
  ASSERT_FALSE(reader.textPanel.pages.empty());
  EXPECT_NE(reader.textPanel.pages[0].find(player.name), std::string::npos);
  // The title, then the body, both in dark ink on the page.
  EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "play_chronicle_page1_1920x1080"));
  EXPECT_GE(TitleContrast(), 4.5);
  EXPECT_GE(BodyContrast(), 4.5);
  Play("wheel 960 540 -1\nwait 3\n");
  EXPECT_EQ(reader.textPanel.page, 1);
  Play("key S\nwait 3\n");
  EXPECT_EQ(reader.textPanel.page, 2);
  Play("key W\nwait 3\n");
  EXPECT_EQ(reader.textPanel.page, 1);
  Play("key Space\nwait 3\n");
  EXPECT_EQ(Inventory().mode, SStateInventory::kModeItems);

  // The spell book: its notice stands over the page until OK; then the use key closes the reader.
  Play(TwoClicksOn("base_spbookstoneskin"));
  ASSERT_EQ(Inventory().mode, SStateInventory::kModeReading);
  EXPECT_EQ(reader.modalChild, &reader.messageBox);
  Play("key Return\nwait 3\n");
  EXPECT_EQ(reader.modalChild, nullptr);
  Play("key Space\nwait 3\n");
  EXPECT_EQ(Inventory().mode, SStateInventory::kModeItems);

  // The fencing manual, a skill book: its notice first; under it, the manual has a text of its own
  // to read, in dark ink on the page.
  Play(TwoClicksOn("base_fencingmanual"));
  ASSERT_EQ(Inventory().mode, SStateInventory::kModeReading);
  EXPECT_EQ(reader.modalChild, &reader.messageBox);
  Play("key Return\nwait 3\n");
  EXPECT_EQ(reader.modalChild, nullptr);
  ASSERT_FALSE(reader.textPanel.pages.empty());
  EXPECT_NE(reader.textPanel.pages[0].find("Stand with your feet apart"), std::string::npos);
  EXPECT_GE(TitleContrast(), 4.5);
  EXPECT_GE(BodyContrast(), 4.5);
  Play("key Space\nwait 3\n");
  EXPECT_EQ(Inventory().mode, SStateInventory::kModeItems);
}

}  // namespace
}  // namespace OrvaneTest
