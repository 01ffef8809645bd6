/*
 * Runs the screen shown inside a shop or inn, from its entry with a keeper to its leaving. SetUp
 * writes stand-alone pictures and adds one keeper record; a test changes that keeper's fields,
 * calls Enter and then sends keys or commands. The screen's mode and modalChild tell which dialog
 * or notice is open, and a nonzero result from a command is the code for leaving or handing over
 * to another state. Placement is checked too, for layout codes 19 to 30. The keeper's fields have
 * to be set before Enter or Relayout, because the buttons are placed there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Dialogs/DialogFixture.h"
#include "Game/SEngineManager.h"
#include "Game/SPlayer.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SEnchantment.h"
#include "Objects/SInteriorPicture.h"
#include "Objects/SNpcType.h"
#include "Script/SScriptGlobal.h"
#include "Script/SScriptGlobals.h"
#include "States/SStateDialogInterior.h"
#include "States/SStateGame.h"
#include "support/FatalHook.h"

namespace {

class SStateDialogInteriorTest : public OrvaneTest::DialogFixture {
 protected:
  // The base class makes the game and the fonts, so it runs first. Attach comes last, when the
  // game already has its pictures, sounds, keeper and engine manager.
  void SetUp() override {
    DialogFixture::SetUp();
    for (const char* shape : {"16x9", "16x10", "3x4", "4x3", "9x16", "10x16", "I9x16", "I16x9"}) {
      Bmp(std::string("controls/interior/background") + shape, 4, 4);
      Bmp(std::string("controls/inventory/background") + shape, 4, 4);
    }
    // These sizes matter, unlike the 4 x 4 ones: the layout places things by the size of their
    // pictures, and the expected rectangles further down contain 192 x 180, 520 x 140, 660 x 195
    // and 140 x 140.
    Bmp("controls/interior/portraitframe", 192, 180);
    Bmp("controls/interior/nameback", 520, 140);
    Bmp("controls/interior/messageback", 660, 195);
    for (const char* logo : {"inn", "alchemist", "blacksmith", "magic", "tailor"})
      Bmp(std::string("controls/interior/logo-") + logo, 140, 140);
    for (const char* id :
         {"controls/general/background", "controls/inventory/itemdescup", "controls/inventory/itemdescupp",
          "controls/inventory/itemdescdown", "controls/inventory/itemdescdownp",
          "controls/inventory/arrowup10", "controls/inventory/arrowup10p", "controls/inventory/arrowdown10",
          "controls/inventory/arrowdown10p", "controls/inventory/moreup", "controls/inventory/moreupp",
          "controls/inventory/moredown", "controls/inventory/moredownp", "controls/inventory/repair",
          "controls/inventory/repairp"})
      Bmp(id, 4, 4);
    game->logicalWidth = 1920;
    game->logicalHeight = 1080;
    game->screenLayoutCode = 19;
    // Short sounds stand in for the music streams.
    for (const char* music : {"music/tavern", "music/title"})
      game->sounds.streams[music] = OrvaneTest::WaveEntry(400, 10);
    game->sounds.SetGame(game.get());
    // The keeper is added after whatever records exist, so its index is the last one, and the
    // index after it is sure to be invalid.
    game->npcTypes.records.Add(std::make_unique<SNpcType>());
    keeperIndex = game->npcTypes.records.Size() - 1;
    Keeper().displayName = "Smith";
    game->engineManager = std::make_unique<SEngineManager>();
    game->engineManager->game = game.get();
    room.Attach(game.get());
    // A sober player with personality 15, persuade 10 and mercantile 10.
    game->player.attributes[5] = 15;
    // Together with the attribute above, these set the room price the tests expect: 49 for a price
    // factor of 10.
    game->player.skills[17] = 10;
    game->player.skills[15] = 10;
  }
  // Leaves the room while the game still exists. Some tests have left already or never entered, so
  // Leave has to accept being called again.
  void TearDown() override {
    room.Leave();
    DialogFixture::TearDown();
  }
  // Writes a blank picture of the given size under the id the screen asks for. It must exist
  // before Enter or Relayout needs it.
  void Bmp(const std::string& id, int32_t w, int32_t h) {
    const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(w, h), 32);
    fonts.dir.WriteFile(id + ".bmp", std::string(bmp.begin(), bmp.end()));
  }
  using Quad = std::array<int32_t, 4>;
  static Quad Box(const SCtrl& c) { return {c.x, c.y, c.width, c.height}; }
  SNpcType& Keeper() { return *game->npcTypes.records[keeperIndex]; }
  // The last three arguments are the values expected again in entryParams[1] to [3] when the
  // screen hands over to the talk.
  int32_t Enter() { return room.Enter(0, keeperIndex, 0x55, 9); }

  int32_t keeperIndex = 0;
  SStateDialogInterior room;
};

TEST_F(SStateDialogInteriorTest, ButtonsFollowTheServiceBits) {
  struct Case {
    uint8_t services;
    std::vector<int32_t> placed;
  };
  // The expected ids are listed from top to bottom, which is not their numeric order. 256 and 261
  // are there even for a keeper without services.
  const Case cases[] = {
      {0, {256, 261}},
      {0xff, {256, 257, 260, 259, 258, 262, 263, 261}},
      {SNpcType::kRepairs, {256, 259, 261}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.services));
    Keeper().services = c.services;
    Enter();
    std::vector<int32_t> placed;
    // Children without a command of their own have id 0 and are passed over.
    for (const SCtrl* child : room.children)
      if (child->id != 0) placed.push_back(child->id);
    // Sorted by height on the screen, so the test checks what the player sees and not the order in
    // which the children were added.
    std::sort(placed.begin(), placed.end(), [&](int32_t a, int32_t b) {
      auto y = [&](int32_t id) {
        for (const SCtrl* child : room.children)
          if (child->id == id) return child->y;
        return 0;
      };
      return y(a) < y(b);
    });
    EXPECT_EQ(placed, c.placed);
    room.Leave();
  }
  Keeper().services = 0xff;
  Enter();
  // Rows are 85 pixels apart, so the seventh button is 6 * 85 = 510 below the first. The index in
  // buttons is fixed for each service, but the row is not: with repair alone, buttons[3] moves up
  // to the second row.
  EXPECT_EQ(room.buttons[6].y, room.buttons[0].y + 6 * 85) << "the seventh sits six rows below the first";
  room.Leave();
  Keeper().services = SNpcType::kRepairs;
  Enter();
  EXPECT_EQ(room.buttons[3].y, room.buttons[0].y + 85) << "repair alone comes second, with no gap";
}

// A letter key must act like its button and so depends on two things, mode 1 and the button being
// placed. The result 0 alone does not show whether a key worked, because opening a dialog also
// gives 0; that is why the mode is checked after each key.
TEST_F(SStateDialogInteriorTest, LetterKeysOnlyInModeOneAndForPlacedButtons) {
  Keeper().services = SNpcType::kRepairs;
  Enter();
  EXPECT_EQ(room.OnRawKeyDown('B'), 0) << "no trade offered";
  EXPECT_EQ(room.mode, 1);
  EXPECT_EQ(room.OnRawKeyDown('R'), 0);
  EXPECT_EQ(room.mode, 2);
  EXPECT_EQ(room.OnRawKeyDown('T'), 0) << "a dialog is open";
  EXPECT_EQ(room.suspended, 0);
  // Command 26 closes the repair dialog and brings back mode 1, after which the same 'T' that was
  // just ignored is accepted.
  room.OnCommand(26);
  EXPECT_EQ(room.mode, 1);
  EXPECT_EQ(room.OnRawKeyDown('T'), 2);
  EXPECT_EQ(room.suspended, 1);
  EXPECT_EQ(room.entryParams[1], keeperIndex);
  EXPECT_EQ(room.entryParams[2], 0x55);
  EXPECT_EQ(room.entryParams[3], 9);
  EXPECT_EQ(game->engineManager->callContextKind, SEngineManager::kContextConversation);
}

TEST_F(SStateDialogInteriorTest, RoomPriceAndRenting) {
  Keeper().services = 0x20;
  Keeper().priceFactor = 10;
  Enter();
  EXPECT_EQ(room.GetRoomPrice(), 49);
  // The keeper's price global, when positive, stands in for the factor.
  auto global = std::make_unique<SScriptGlobal>();
  global->name.SetName("base_innprice");
  // Taken before the move. The record list owns the object from then on, and the reference still
  // reaches it to change its value between the cases.
  SScriptGlobal& price = *global;
  game->scriptGlobals.records.Add(std::move(global));
  Keeper().priceGlobal = "base_innprice";
  struct Case {
    int32_t global;
    int32_t price;
  };
  // A global of 20 doubles the price from 49 to 98. Zero and -5 are not positive, so the keeper's
  // own factor of 10 counts again and gives 49.
  for (const Case& c : {Case{20, 98}, Case{10, 49}, Case{0, 49}, Case{-5, 49}}) {
    price.value.SetInt(c.global);
    EXPECT_EQ(room.GetRoomPrice(), c.price) << "global " << c.global;
  }
  Keeper().priceGlobal = nullptr;
  game->player.attributes[5] = 100;
  game->player.skills[17] = 100;
  game->player.skills[15] = 100;
  // With the global gone the factor is 10 once more, and the better attribute and skills alone
  // lower the price from 49 to 38.
  EXPECT_EQ(room.GetRoomPrice(), 38);

  // Gold below the price is refused; gold equal to it rents and leaves nothing.
  game->player.gold = 37;
  // At 37 gold the price of 38 is one too much, so a notice opens in mode 5 instead of the offer.
  room.OnCommand(SStateDialogInterior::kRent);
  EXPECT_EQ(room.mode, 5);
  EXPECT_EQ(room.modalChild, &room.messageBox);
  room.OnCommand(1);
  EXPECT_EQ(room.mode, 1);
  EXPECT_EQ(game->player.gold, 37u);
  // Enough for exactly two nights at 38. The first leaves 38, and the second is paid with gold
  // equal to the price.
  game->player.gold = 76;
  const uint32_t before = game->stateGame->gameMinutes;
  for (uint32_t left : {38u, 0u}) {
    room.OnCommand(SStateDialogInterior::kRent);
    // Command 4 accepts the offer: the gold is taken at once and mode 6 begins. Command 5 ends
    // that and returns to mode 1.
    room.OnCommand(4);
    EXPECT_EQ(game->player.gold, left);
    EXPECT_EQ(room.mode, 6);
    room.OnCommand(5);
    EXPECT_EQ(room.mode, 1);
  }
  EXPECT_EQ(room.timePassed, 1);
  EXPECT_EQ(game->stateGame->gameMinutes - before, 16u * 60u) << "two nights of eight hours";

  // The sky, the townsfolk and the view are refreshed once on leaving, only after a rental.
  // A redone sky sets the view's fog anew, even for a surface window without a map.
  game->stateGame->surfaceWindow = 1;
  // Serves as a probe. It is set to -1 before leaving, and a redone sky writes another value over
  // it.
  int32_t& fogEnd = game->stateGame->dungeonView.fogEnd;
  fogEnd = -1;
  EXPECT_EQ(room.OnCommand(SStateDialogInterior::kLeave), 99);
  EXPECT_NE(fogEnd, -1) << "the sky is redone";
  room.Leave();
  // Entering again has to forget the earlier rental, or this second leaving would refresh the sky
  // once more.
  Enter();
  fogEnd = -1;
  EXPECT_EQ(room.OnCommand(SStateDialogInterior::kLeave), 99);
  EXPECT_EQ(fogEnd, -1) << "no rental, no refresh";
}

TEST_F(SStateDialogInteriorTest, ASeriouslyIllPlayerIsRefusedARoom) {
  Keeper().services = 0x20;
  game->player.gold = 500;
  SDiseaseType plague;
  auto deadly = std::make_unique<SEnchantment>();
  // An effect of type 25 is what makes the illness serious enough for a refusal; 500 gold rules
  // out the price as the reason.
  deadly->type = 25;
  plague.effects.entries.Add(std::move(deadly));
  game->player.diseases.push_back(&plague);
  Enter();
  room.OnCommand(SStateDialogInterior::kRent);
  EXPECT_EQ(room.mode, 5);
  EXPECT_EQ(room.messageBox.buttonMask, 1) << "a notice with OK, no offer";
  room.OnCommand(4);
  EXPECT_EQ(game->player.gold, 500u) << "a Yes to a notice rents nothing";
  room.OnCommand(1);
  EXPECT_EQ(room.mode, 1);
  // The player's list holds a pointer to the local plague, so it is emptied before that object
  // goes out of scope and TearDown runs.
  game->player.diseases.clear();
}

TEST_F(SStateDialogInteriorTest, LeavingSoundsAndTheStake) {
  Keeper().services = SNpcType::kPlaysCards;
  Enter();
  game->player.gold = 20;
  Keeper().cardPurse = 100;
  room.OnCommand(SStateDialogInterior::kPlayCards);
  EXPECT_EQ(room.mode, 8);
  // The dialog opens with a stake of 10, given 20 gold and a purse of 100. The test then writes
  // other stakes straight into it.
  EXPECT_EQ(room.cardBet.stake, 10) << "opened for the keeper";
  // More than the gold: refused with a notice; the gold exactly: the match.
  room.cardBet.stake = 30;
  // Command 25 accepts the stake. With 30 against 20 gold the dialog closes, a notice opens and
  // the result is 0; with exactly 20 the result is 12 and the stake goes into entryParams[0].
  EXPECT_EQ(room.OnCommand(25), 0);
  EXPECT_EQ(room.mode, 1);
  EXPECT_EQ(room.modalChild, &room.messageBox);
  room.OnCommand(1);
  room.OnCommand(SStateDialogInterior::kPlayCards);
  room.cardBet.stake = 20;
  EXPECT_EQ(room.OnCommand(25), 12);
  EXPECT_EQ(room.entryParams[0], 20);
  EXPECT_EQ(room.entryParams[1], keeperIndex);
  EXPECT_EQ(room.entryParams[2], 0);
  EXPECT_EQ(room.suspended, 1);
  // Put back by hand, because the match is not played here and the test goes on with the same
  // room.
  room.suspended = 0;
  ClearSounds();
  EXPECT_EQ(room.OnCommand(SStateDialogInterior::kLeave), 99);
  EXPECT_EQ(Heard(), "second");
  // The flag works once: it silences the click of this leaving and is back at 0 afterwards.
  room.doorFlag = 1;
  EXPECT_EQ(room.OnCommand(SStateDialogInterior::kLeave), 99);
  EXPECT_EQ(Heard(), "");
  EXPECT_EQ(room.doorFlag, 0);
}

TEST_F(SStateDialogInteriorTest, EnterWithoutKeeperOrOutsideTheLayoutsIsFatal) {
  EXPECT_FATAL_AT(room.Enter(0, keeperIndex + 1, 0, 0), "States/SStateDialogInterior", 1176);
  // The nearest codes on either side of the range 19 to 30, so both ends of the check are tested.
  for (int32_t code : {18, 31}) {
    game->screenLayoutCode = code;
    EXPECT_FATAL_AT(Enter(), "States/SStateDialogInterior", 87);
  }
}

TEST_F(SStateDialogInteriorTest, Layouts19And20PlaceTheScreenFromThePortraitFrame) {
  // Without services only the talk and leave buttons are placed, and these are the two whose boxes
  // are checked.
  Keeper().services = 0;
  const struct {
    int32_t code, width, frameX, borderX, panelX, buttonX;
  } layouts[] = {{19, 1920, 980, 160, 171, 1250}, {20, 1728, 880, 90, 101, 1160}};
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.code);
    game->screenLayoutCode = l.code;
    game->logicalWidth = l.width;
    Enter();
    EXPECT_EQ((Quad{room.x, room.y, room.width, room.height}), (Quad{0, 0, l.width, 1080}));
    EXPECT_EQ(Box(room.portraitFrame), (Quad{l.frameX, 83, 192, 180}));
    EXPECT_EQ(Box(room.portrait), (Quad{l.frameX + 32, 110, 128, 128}));
    // The plate starts 30 pixels right of the portrait frame and is centred on its height. On code
    // 19 that gives x = 980 + 192 + 30 = 1202 and y = 83 + 20 = 103.
    EXPECT_EQ(Box(room.namePlate), (Quad{l.frameX + 192 + 30, 83 + (180 - 140) / 2, 520, 140}));
    EXPECT_EQ(Box(room.nameLabel), (Quad{room.namePlate.x + 40, room.namePlate.y + 20, 441, 100}));
    EXPECT_EQ(Box(room.pictureBorder), (Quad{l.borderX, 70, 728, 728}));
    // The border is 44 pixels wide on each side, so 728 - 88 leaves 640 for the picture.
    EXPECT_EQ(Box(room.interiorPicture), (Quad{l.borderX + 44, 114, 640, 640}));
    EXPECT_EQ(Box(room.messagePanel), (Quad{l.panelX, 820, 660, 195}));
    // Centred in the panel's height: (195 - 140) / 2 is 27, and 820 + 27 = 847.
    EXPECT_EQ(Box(room.logo), (Quad{l.panelX + 480, 847, 140, 140}));
    EXPECT_EQ(Box(room.greetingLabel), (Quad{l.panelX + 78, 847, 400, 141}));
    EXPECT_EQ(Box(room.buttons[0]), (Quad{l.buttonX, 83 + 180 + 30, 236, 76})) << "talk";
    EXPECT_EQ(Box(room.buttons[7]), (Quad{l.buttonX, 880, 236, 76})) << "leave";
    EXPECT_EQ(room.buttons[7].hotkeys, (std::vector<int32_t>{10, 7}));
    EXPECT_EQ(room.buttons[0].caption, "Converser");
    room.Leave();
  }
}

TEST_F(SStateDialogInteriorTest, EveryOtherShapeKeepsItsButtonsOnTheScreen) {
  Keeper().services = 0xff;
  const struct {
    int32_t code, width, height;
  } shapes[] = {{21, 1080, 1440}, {22, 1440, 1080}, {23, 1920, 1080}, {24, 1080, 1920}, {25, 1728, 1080},
                {26, 1080, 1728}, {27, 1080, 1920}, {28, 1920, 1080}, {29, 1080, 1728}, {30, 1728, 1080}};
  // Entered once, on code 19. Each shape is then reached by Relayout alone, so nothing from the
  // previous arrangement may remain.
  Enter();
  for (const auto& s : shapes) {
    SCOPED_TRACE(s.code);
    game->screenLayoutCode = s.code;
    game->logicalWidth = s.width;
    game->logicalHeight = s.height;
    room.Relayout();
    // All eight services are on, which is the fullest column of buttons and so the hardest one to
    // fit on a screen.
    for (const SButtonCtrl& button : room.buttons) {
      EXPECT_GE(button.x, 0);
      EXPECT_GE(button.y, 0);
      EXPECT_LE(button.x + button.width, s.width) << button.command;
      EXPECT_LE(button.y + button.height, s.height) << button.command;
    }
    EXPECT_EQ(room.interiorPicture.width, room.pictureBorder.width - 88);
  }
  // Letter keys follow the buttons the new layout placed.
  Keeper().services = 0;
  room.Relayout();
  // The keeper's services were cleared before Relayout, so the key has lost its button and mode 1
  // stays.
  EXPECT_EQ(room.OnRawKeyDown('C'), 0);
  EXPECT_EQ(room.mode, 1);
}

TEST_F(SStateDialogInteriorTest, TheGreetingBreaksAfterTheOpeningAndTheLogoFollowsTheSetName) {
  const struct {
    const char* greeting;
    std::string shown;
  } greetings[] = {
      {nullptr, "- welcome message not found -"},
      {"Bienvenue chez", "Bienvenue chez"},
      {"Bienvenue chez Odo !", "Bienvenue chez\rOdo !"},
      {"Bonjour et bienvenue", "Bonjour et bienvenue"},
  };
  // The space after an opening "Bienvenue chez" becomes a line break, provided a name follows. The
  // same word later in the text changes nothing, and a null greeting gets a fixed text.
  for (const auto& g : greetings) EXPECT_EQ(SStateDialogInterior::GreetingText(g.greeting), g.shown);
  const struct {
    const char* set;
    const char* logo;
  } logos[] = {{"bres_intblacksmith", "controls/interior/logo-blacksmith"},
               {"bres_intalchemist", "controls/interior/logo-alchemist"},
               {"bres_intmagicshop", "controls/interior/logo-magic"},
               {"bres_inttailor", "controls/interior/logo-tailor"},
               {"bres_intblacksmith2", "controls/interior/logo-inn"},
               {nullptr, "controls/interior/logo-inn"}};
  // The set's name has to match in full: one more character, as in "bres_intblacksmith2", already
  // gives the inn's logo, and so does null.
  for (const auto& l : logos) EXPECT_STREQ(SStateDialogInterior::LogoFor(l.set), l.logo);
  Keeper().textB = "Bienvenue chez Odo !";
  Enter();
  EXPECT_EQ(room.greetingLabel.text, "Bienvenue chez\rOdo !");
}

// The set found by name is played on the sample data (InteriorSampleGameTest).
TEST_F(SStateDialogInteriorTest, WithoutASetOfTheKeepersNameTheTavernPlaysAndNoPictureStarts) {
  // A set with its own music is present but under another name, so the tavern music below shows
  // that no near match was taken.
  auto scene = std::make_unique<SInteriorPicture>();
  scene->SetName("bres_intblacksmith");
  scene->musicKey = "bmus_forge";
  game->interiorPictures.records.Add(std::move(scene));
  Keeper().interiorName = "bres_intsmithy";
  Enter();
  EXPECT_EQ(room.pictureSet, nullptr) << "only the exact name";
  EXPECT_EQ(room.interiorPicture.interiorPicture, nullptr);
  EXPECT_EQ(room.musicKey, "bmus_tavern");
  EXPECT_NE(room.logo.image, nullptr) << "the inn's logo for any other name";
}

TEST_F(SStateDialogInteriorTest, ServicesOpenTheirDialogsAndAnyForwardedCommandClosesThem) {
  Keeper().services = SNpcType::kRepairs | SNpcType::kTrains;
  Keeper().trainedSkill = 3;
  Enter();
  const struct {
    int32_t command, mode, closing;
    const SWindow* dialog;
  } services[] = {{SStateDialogInterior::kRepair, 2, 26, &room.repairShop},
                  {SStateDialogInterior::kTrain, 4, 18, &room.training}};
  for (const auto& service : services) {
    SCOPED_TRACE(service.command);
    EXPECT_EQ(room.OnCommand(service.command), 0);
    EXPECT_EQ(Heard(), "first");
    EXPECT_EQ(room.mode, service.mode);
    EXPECT_EQ(room.modalChild, service.dialog);
    // A dialog gets its children when it is opened. Setting modalChild alone would leave this list
    // empty.
    EXPECT_FALSE(service.dialog->children.empty()) << "opened, not only shown";
    room.OnCommand(service.closing);
    EXPECT_EQ(room.mode, 1);
    EXPECT_EQ(room.modalChild, nullptr);
  }
  // Nothing to enchant: the notice, and mode 1 stays.
  room.OnCommand(SStateDialogInterior::kEnchant);
  // The command is sent directly, although this keeper offers only repairs and training. The
  // notice uses the message box and not a service dialog, so the mode does not change.
  EXPECT_EQ(room.mode, 1);
  EXPECT_EQ(room.modalChild, &room.messageBox);
  room.OnCommand(1);
  EXPECT_EQ(room.modalChild, nullptr);
}

}  // namespace
