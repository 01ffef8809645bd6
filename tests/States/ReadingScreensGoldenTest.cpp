// The character sheet's portrait picker and the reader on the sample data, as the player sees them:
// golden frames at both wide screen shapes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Controls/GameKey.h"
#include "Dialogs/SDialogFaceSelect.h"
#include "Dialogs/SDialogItemRead.h"
#include "Dialogs/SDialogTextEdit.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "States/SStateInventory.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"

namespace OrvaneTest {
namespace {

// A tale of a few paragraphs, long enough for two pages of the book; the reader's name is a variable.
std::string Tale() {
  const char* paragraphs[] = {
      "Il $tait une fois un meunier qui vivait au bord de la rivi*re, pr*s du vieux pont de pierre. Chaque "
      "matin, il ouvrait les vannes et la grande roue se mettait # tourner.",
      "Un jour, un voyageur nomm$ %PCName% frappa # sa porte et demanda un peu de farine pour la route. Le "
      "meunier lui offrit du pain, du fromage et une place pr*s du feu.",
      "Pendant la nuit, la roue s'arr<ta. Le meunier descendit avec sa lanterne et trouva, coinc$e entre "
      "deux pales, une petite cl$ de bronze couverte de mousse.",
      "Le voyageur reconnut la cl$: elle ouvrait le coffre de la chapelle en ruine, sur la colline. Ils y "
      "mont*rent ensemble au lever du jour.",
      "Dans le coffre, ils ne trouv*rent ni or ni bijoux, mais un vieux registre dans lequel chaque meunier "
      "du "
      "village avait $crit son nom depuis cent ans.",
      "Le meunier y ajouta le sien, puis celui du voyageur, et referma le coffre. Depuis ce jour, la roue "
      "n'a plus jamais cess$ de tourner.",
  };
  std::string body;
  // Two rounds of six paragraphs make twelve, with a line break between them but none before the
  // first. The std::string around the paragraph is needed because the conditional yields a plain
  // char pointer, and two of those cannot be added.
  for (int round = 0; round < 2; ++round)
    for (const char* paragraph : paragraphs) body += (body.empty() ? "" : "\r\n") + std::string(paragraph);
  return body;
}

// Shows the character sheet as the current state and lays dialogs over it. Begin comes first for
// each screen size, then Read or the portrait picker, then Matches to draw and compare.
class ReadingScreensTest : public SampleGameTest {
 protected:
  // Asks the game each time instead of keeping a reference, since Begin starts the game again for
  // each screen size.
  SStateInventory& Sheet() { return *game().stateInventory; }
  // A failed ASSERT in here only leaves this function; the calling test carries on.
  void Begin(int32_t width, int32_t height) {
    StartGame(width, height);
    SGame& g = game();
    ASSERT_TRUE(g.saveManager.StartNewGame());
    g.player.name = "Ayla";
    SStateInventory& sheet = Sheet();
    sheet.Open(true, nullptr, nullptr, nullptr);
    // The sheet is made current by plain assignment further down, so its place, size, mode and
    // sub-page are set by hand, all before RefreshPage builds the page from them.
    sheet.x = 0;
    sheet.y = 0;
    sheet.width = width;
    sheet.height = height;
    sheet.mode = SStateInventory::kModeCharacter;
    sheet.characterSubPage = 0;
    sheet.RefreshPage();
    g.currentState = &sheet;
    ASSERT_TRUE(driver->RunFrames(2));
  }
  // Opens the reader over the sheet, as reading an item does.
  SDialogItemRead& Read(int32_t kind, const char* title, const std::string& body) {
    // The reader is a member of the sheet, so each call reuses the same object and replaces what
    // it showed before. The kind is set before Open and the text after it.
    SDialogItemRead& reader = Sheet().itemReadDialog;
    reader.Attach(&game());
    reader.kind = kind;
    reader.Open();
    reader.SetText(title, body.c_str());
    // The link goes both ways: parent leads from the reader back to the sheet, and modalChild
    // makes the reader the dialog lying over the sheet.
    reader.parent = &Sheet();
    Sheet().modalChild = &reader;
    return reader;
  }
  // Draws two frames before the capture so that the latest change is on screen. If the driver
  // cannot run them, the answer is false and nothing is compared. A name such as reading_letter
  // becomes reading_letter_1728x1080.
  bool Matches(const std::string& name, const char* suffix) {
    if (!driver->RunFrames(2)) return false;
    return MatchesGoldenFrame(driver->Capture(), name + "_" + suffix);
  }
};

// The portrait picker one step on; a book's first and second page; the notice over a page; a letter.
TEST_F(ReadingScreensTest, PortraitPickerBookLetterAndNotice) {
  const struct {
    int32_t width, height;
    const char* suffix;
  } screens[] = {{1920, 1080, "1920x1080"}, {1728, 1080, "1728x1080"}};
  for (const auto& s : screens) {
    Begin(s.width, s.height);
    Sheet().OpenPortraitDialog();
    Sheet().faceSelectDialog.OnCommand(SDialogFaceSelect::kCommandNext);
    EXPECT_TRUE(Matches("portrait_picker", s.suffix));
    // Ends the picker as cancelled, before Read puts the reader into the sheet's modalChild.
    Sheet().OnPortraitDialogResult(SDialogTextEdit::kCommandCancel);

    SDialogItemRead& book = Read(SDialogItemRead::kKindBook, "Le conte du meunier", Tale());
    // Guards the page turn below: with a single page there would be no second one to show.
    ASSERT_GE(book.textPanel.PageCount(), 2);
    EXPECT_TRUE(Matches("reading_book_page1", s.suffix));
    book.OnCommand(SDialogItemRead::kCommandNextPage);
    // Pages count from 0, so 1 is the second page.
    EXPECT_EQ(book.textPanel.page, 1);
    EXPECT_TRUE(Matches("reading_book_page2", s.suffix));
    book.ShowMessageBox("Vous avez appris le sort Lumi*re.");
    EXPECT_TRUE(Matches("reading_notice", s.suffix));
    // The notice is a child of the book, not of the sheet. The key is given to the book, which
    // closes the notice and itself stays open.
    book.OnKeyDown(kKeyUse);
    ASSERT_EQ(book.modalChild, nullptr) << "the notice's OK";

    // Takes over the dialog the book was using, so the book needs no closing first.
    Read(SDialogItemRead::kKindLetter, "",
         "Cher %PCName%,\r\nLe pont est r$par$ et la route du nord est de nouveau ouverte. Venez nous "
         "voir "
         "# l'auberge d*s que vous le pourrez.\r\nVotre ami, le meunier");
    EXPECT_TRUE(Matches("reading_letter", s.suffix));
    // Read linked the reader by hand, so it is unlinked by hand too, before the next size starts.
    Sheet().modalChild = nullptr;
  }
}

}  // namespace
}  // namespace OrvaneTest
