#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Dialogs/DialogFixture.h"
#include "Dialogs/SDialogItemRead.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

class SDialogItemReadTest : public DialogFixture {
 protected:
  void Bmp(const char* id, int32_t width, int32_t height) {
    const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(width, height), 32);
    fonts.dir.WriteFile(std::string(id) + ".bmp", std::string(bmp.begin(), bmp.end()));
  }
  void SetUp() override {
    DialogFixture::SetUp();
    for (const char* id : {"controls/inventory/bookok", "controls/inventory/bookokp",
                           "controls/inventory/spellmoreup", "controls/inventory/spellmoreupp",
                           "controls/inventory/spellmoredown", "controls/inventory/spellmoredownp"})
      Bmp(id, 4, 4);
    Bmp("controls/inventory/background-book16x9", 1920, 1080);
    Bmp("controls/inventory/background16x9", 8, 8);
    Bmp("controls/inventory/background16x10", 8, 8);
    Bmp("controls/inventory/background-quests16x9", 1200, 1080);
    Bmp("controls/inventory/backgroundI16x9", 8, 8);
    Bmp("controls/inventory/background-questsI16x9", 8, 8);
    Bmp("controls/inventory/background-bookI16x9", 8, 8);
    game->screenLayoutCode = 19;
    game->logicalWidth = 1920;
    game->logicalHeight = 1080;
    Own(dialog);
    ClearNamed();
  }
  void TearDown() override {
    dialog.ClearChildren();
    DialogFixture::TearDown();
  }
  void ClearNamed() {
    game->sounds.entries.DeleteNamedItems();
    for (const char* name : {"bsnd_bookpage", "bsnd_bookopen", "bsnd_bookclose", "bsnd_letteropenclose"}) {
      std::unique_ptr<SSound> sound = WaveEntry(300, 10);
      sound->name.SetName(name);
      game->sounds.entries.Add(std::move(sound));
    }
  }
  std::string HeardNamed() {
    std::string heard;
    for (const SSound* sound : game->sounds.entries)
      if (sound->mixerSound != nullptr) heard += (heard.empty() ? "" : " ") + std::string(sound->name.name);
    ClearNamed();
    return heard;
  }
  void Read(int32_t kind, const char* title, const std::string& body) {
    dialog.kind = kind;
    dialog.Open();
    dialog.SetText(title, body.c_str());
  }
  // Lines that fit a page of the panel as the book look lays it out.
  int32_t PageLines() {
    dialog.kind = SDialogItemRead::kKindBook;
    dialog.Open();
    return dialog.textPanel.height / game->font->GetLineHeight();
  }

  SDialogItemRead dialog;
};

std::string ReadPageLines(int32_t n) {
  std::string body;
  for (int32_t i = 0; i < n; ++i) body += (i == 0 ? "" : "\r") + std::string("line");
  return body;
}

// Pages as the panel builds them: a title takes its line and a blank one on the first page only; a
// "\r\n" pair leaves an empty line; an empty body is one page.
TEST_F(SDialogItemReadTest, PageCounts) {
  const int32_t n = PageLines();
  ASSERT_GT(n, 3);
  struct Case {
    int32_t kind;
    const char* title;
    std::string body;
    int32_t pages;
  };
  for (const Case& c :
       {Case{3, "", "", 1}, Case{3, "", ReadPageLines(n), 1}, Case{3, "", ReadPageLines(n + 1), 2},
        Case{1, "T", ReadPageLines(n - 2), 1}, Case{1, "T", ReadPageLines(n - 1), 2},
        Case{3, "", ReadPageLines(n - 1) + "\r\nx", 2}, Case{3, "", ReadPageLines(n - 2) + "\r\nx", 1}}) {
    Read(c.kind, c.title, c.body);
    EXPECT_EQ(dialog.textPanel.PageCount(), c.pages) << c.kind << " '" << c.title << "' " << c.body.size();
  }
}

TEST_F(SDialogItemReadTest, PagesTurnByButtonsKeysAndWheel) {
  const int32_t n = PageLines();
  ClearNamed();
  Read(1, "A book", ReadPageLines(3 * n - 2));
  EXPECT_EQ(HeardNamed(), "bsnd_bookopen");
  EXPECT_FALSE(dialog.previousButton.IsVisible());
  EXPECT_TRUE(dialog.nextButton.IsVisible());
  // Up on the first page: the button is hidden, so nothing turns and nothing sounds.
  dialog.OnKeyDown(kKeyForward);
  EXPECT_EQ(HeardNamed(), "");
  dialog.OnKeyDown(kKeyBack);
  EXPECT_EQ(dialog.textPanel.page, 1);
  EXPECT_EQ(HeardNamed(), "bsnd_bookpage");
  struct Case {
    int32_t delta;
    int32_t page;
  };
  for (Case c : {Case{-119, 1}, Case{-120, 2}, Case{119, 2}, Case{120, 1}, Case{-1200, 2}}) {
    dialog.OnWheel(10, 10, c.delta, false);
    EXPECT_EQ(dialog.textPanel.page, c.page) << c.delta;
  }
  EXPECT_FALSE(dialog.nextButton.IsVisible());
  // Closing plays the look's sound and tells the owner.
  ClearNamed();
  dialog.OnKeyDown(kKeyCancel);
  EXPECT_EQ(HeardNamed(), "bsnd_bookclose");
  EXPECT_EQ(owner.received.back().substr(0, 2), "25");
  Read(3, "", "letter");
  dialog.OnCommand(25);
  EXPECT_EQ(HeardNamed(), "bsnd_letteropenclose");
}

// Code 19: the book spread is the window's background; the letter's page sits at the top centre.
TEST_F(SDialogItemReadTest, LayoutsOfTheWideScreen) {
  Read(1, "", "x");
  EXPECT_EQ(dialog.textPanel.x, 160);
  EXPECT_EQ(dialog.textPanel.width, 1564);
  EXPECT_EQ(dialog.closeButton.x, 1754);
  EXPECT_EQ(dialog.closeButton.y, 954);
  EXPECT_EQ(dialog.previousButton.y, 800);
  EXPECT_EQ(dialog.nextButton.y, 872);
  Read(3, "", "x");
  EXPECT_EQ(dialog.pagePicture.x, 360);
  EXPECT_EQ(dialog.textPanel.x, 460);
  EXPECT_EQ(dialog.textPanel.width, 1200 - 286);
  EXPECT_EQ(dialog.closeButton.x, 360 + 1200 - 156);
  game->screenLayoutCode = 30;
  Read(1, "", "x");
  EXPECT_EQ(dialog.closeButton.y, 1080 - 116);
  EXPECT_EQ(dialog.previousButton.y, 1080 - 116 - 197);
  EXPECT_EQ(dialog.previousButton.width, 76);
  game->screenLayoutCode = 18;
  EXPECT_FATAL_AT(dialog.Open(), "Dialogs/SDialogItemRead", 64);
}

// The notice over the page takes the input until its OK; a relayout starts on page 1 again from the
// body as given.
TEST_F(SDialogItemReadTest, NoticeAndRelayout) {
  const int32_t n = PageLines();
  Read(2, "Spells", ReadPageLines(2 * n));
  const int32_t pages = dialog.textPanel.PageCount();
  ASSERT_GT(pages, 1);
  dialog.OnKeyDown(kKeyBack);
  ASSERT_EQ(dialog.textPanel.page, 1);
  dialog.ShowMessageBox("You learn a spell.");
  ASSERT_EQ(dialog.modalChild, &dialog.messageBox);
  dialog.OnKeyDown(kKeyForward);
  dialog.OnWheel(10, 10, 240, false);
  EXPECT_EQ(dialog.textPanel.page, 1);
  dialog.OnKeyDown(kKeyUse);
  EXPECT_EQ(dialog.modalChild, nullptr);
  EXPECT_EQ(owner.received.size(), 0u);
  // A relayout opens the book again on its first page, with the whole text.
  HeardNamed();
  dialog.Relayout();
  EXPECT_EQ(dialog.textPanel.page, 0);
  EXPECT_EQ(dialog.textPanel.PageCount(), pages);
  EXPECT_EQ(HeardNamed(), "bsnd_bookopen");
}

}  // namespace
}  // namespace OrvaneTest
