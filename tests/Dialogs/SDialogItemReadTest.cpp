#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Dialogs/DialogFixture.h"
#include "Dialogs/SDialogItemRead.h"
#include "Game/SEngineManager.h"
#include "Objects/SNpcType.h"
#include "common/DdsWriter.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

class SDialogItemReadTest : public DialogFixture {
 protected:
  // A picture of clear texels, or of opaque ones.
  void Bmp(const char* id, int32_t width, int32_t height, bool opaque = false) {
    OrvaneTools::RgbaImage image(width, height);
    if (opaque) {
      for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    }
    const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(image, 32);
    fonts.dir.WriteFile(std::string(id) + ".bmp", std::string(bmp.begin(), bmp.end()));
  }
  // A block-compressed picture, opaque but for one clear texel if asked.
  void Dxt1(const char* id, int32_t width, int32_t height, bool clearTexel) {
    OrvaneTools::RgbaImage image(width, height);
    for (size_t i = 0; i < image.pixels.size(); i += 4) image.pixels[i + 3] = 255;
    if (clearTexel) image.At(width / 2, height / 2)[3] = 0;
    const std::vector<uint8_t> dds =
        OrvaneTools::DdsWriter::Write(image, OrvaneTools::DdsWriter::Format::Dxt1);
    fonts.dir.WriteFile(std::string(id) + ".dds", std::string(dds.begin(), dds.end()));
    Daxo::ResourceSystem::Instance().RegisterFactory(".dds", &Daxo::Image::Create);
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
  // Code 20: the book spread and the letter's page both stretched over the screen, the book without
  // a window background.
  game->screenLayoutCode = 20;
  game->logicalWidth = 1728;
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  auto Box = [](const auto& c) {
    return std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.width) + " " +
           std::to_string(c.height);
  };
  struct Case {
    int32_t kind;
    const char* background;  // null: none drawn
    const char* page;
    const char *text, *close, *previous, *next;
  };
  const Case cases[] = {
      {1, nullptr, "controls/inventory/background-book16x9", "160 70 1372 940", "1562 954 96 76",
       "1562 800 52 52", "1562 872 52 52"},
      {3, "controls/inventory/background16x10", "controls/inventory/background-quests16x9", "100 70 1442 940",
       "1572 954 96 76", "1572 800 52 52", "1572 872 52 52"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Read(c.kind, "", "x");
    EXPECT_EQ(Box(dialog), "0 0 1728 1080");
    if (c.background == nullptr) {
      EXPECT_EQ(dialog.drawBackground, 0);
    } else {
      EXPECT_EQ(dialog.drawBackground, 1);
      EXPECT_EQ(dialog.backgroundImage, resources.GetOrFail<Daxo::Image>(c.background));
    }
    EXPECT_EQ(dialog.pagePicture.image, resources.GetOrFail<Daxo::Image>(c.page));
    EXPECT_EQ(Box(dialog.pagePicture), "0 0 1728 1080");
    EXPECT_EQ(Box(dialog.textPanel), c.text);
    EXPECT_EQ(Box(dialog.closeButton), c.close);
    EXPECT_EQ(Box(dialog.previousButton), c.previous);
    EXPECT_EQ(Box(dialog.nextButton), c.next);
  }
  game->logicalWidth = 1920;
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

// The body is kept as given and expanded once for every showing: a value that itself reads like a
// variable is shown as it is, after a relayout too.
TEST_F(SDialogItemReadTest, TheBodyIsExpandedOnceFromTheTextAsGiven) {
  game->engineManager = std::make_unique<SEngineManager>();
  game->engineManager->game = game.get();
  game->player.name = "Ann";
  SNpcType partner;
  partner.displayName = "%PCName%";
  game->engineManager->contextNpc = &partner;
  Read(3, "", "From %NPCName%.");
  EXPECT_EQ(dialog.body, "From %NPCName%.");
  ASSERT_FALSE(dialog.textPanel.pages.empty());
  EXPECT_EQ(dialog.textPanel.pages[0], "From %PCName%.\r");
  dialog.Relayout();
  EXPECT_EQ(dialog.body, "From %NPCName%.");
  EXPECT_EQ(dialog.textPanel.pages[0], "From %PCName%.\r");
  game->engineManager->contextNpc = nullptr;
}

// An opaque book or letter over the whole screen hides the screen it was opened from: drawing that
// screen draws the reader alone. A page with clear texels, or one that leaves part of the screen,
// lets the screen beneath show.
TEST_F(SDialogItemReadTest, OpaquePageOverTheWholeScreenHidesTheScreenBeneath) {
  Bmp("controls/inventory/background-book16x9", 1920, 1080, true);
  Bmp("controls/inventory/background-book3x4", 1920, 1080, true);
  Bmp("controls/inventory/background-book4x3", 1200, 1080, true);
  Bmp("controls/inventory/backgroundI9x16", 8, 8);
  Dxt1("controls/inventory/background-bookI9x16", 64, 64, false);
  Dxt1("controls/inventory/background-questsI9x16", 64, 64, true);
  owner.width = 1920;
  owner.height = 1080;
  owner.modalChild = &dialog;
  const struct {
    int32_t code;
    int32_t kind;
    bool ownerShows;
  } cases[] = {
      {19, SDialogItemRead::kKindBook, false},   // the opaque spread is the reader's background
      {21, SDialogItemRead::kKindBook, false},   // the opaque page at its own size, the screen's
      {22, SDialogItemRead::kKindBook, true},    // an opaque page narrower than the screen
      {30, SDialogItemRead::kKindBook, true},    // a page of clear texels stretched over the screen
      {19, SDialogItemRead::kKindLetter, true},  // the letter at the top centre
      {27, SDialogItemRead::kKindBook, false},   // compressed, opaque, stretched over the screen
      {27, SDialogItemRead::kKindLetter, true},  // compressed with a clear texel
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " kind " << c.kind);
    game->screenLayoutCode = c.code;
    Read(c.kind, "Title", "words");
    driver->ClearCalls();
    dialog.Draw();
    const std::vector<std::string> readerAlone = driver->CallNames();
    driver->ClearCalls();
    owner.Draw();
    const std::vector<std::string> drawn = driver->CallNames();
    ASSERT_FALSE(readerAlone.empty());
    if (c.ownerShows) {
      EXPECT_GT(drawn.size(), readerAlone.size());
    } else {
      EXPECT_EQ(drawn, readerAlone);
    }
  }
  owner.modalChild = nullptr;
}

}  // namespace
}  // namespace OrvaneTest
