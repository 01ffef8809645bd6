#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Controls/SState.h"
#include "Daxo/Graphics/Image.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SMonsterAppearance.h"
#include "Objects/SMonsterType.h"
#include "Objects/SMonsterTypes.h"
#include "Objects/SNpcType.h"
#include "Objects/SNpcTypes.h"
#include "States/SStateMain.h"
#include "common/PlayDriver.h"
#include "common/PngReader.h"
#include "e2e/PlayStates.h"
#include "support/Golden.h"
#include "support/SampleGame.h"

// The whole game as a player plays it from the menu, in three runs on one kept user folder: each run
// is a ctest entry of its own that needs the one before (tests/CMakeLists.txt).
namespace {

namespace fs = std::filesystem;
using OrvaneTest::StateField;
using OrvaneTools::PlayDriver;
using OrvaneTools::RgbaImage;

// The user folder the three runs share, and beside its own folders the first run's last view.
std::string UserFolder() {
  return std::string(ORVANE_BINARY_DIR) + "/whole-game-user";
}
std::string ExitViewFile() {
  return UserFolder() + "/exit_view.png";
}
std::string SaveFile(const char* name) {
  return UserFolder() + "/saved/Orvane/" + name;
}

std::unique_ptr<PlayDriver> StartOnTheKeptFolder() {
  PlayDriver::Options options;
  options.user = UserFolder();
  return OrvaneTest::StartSampleGame(options);
}

std::string MapOf(const std::string& line) {
  const std::string tag = "\"map\": \"";
  const size_t at = line.find(tag);
  if (at == std::string::npos) return "";
  const size_t start = at + tag.size();
  return line.substr(start, line.find('"', start) - start);
}

// Where a state line puts the player: the map, the view's cell and the facing.
std::string Place(const std::string& line) {
  return MapOf(line) + " " + std::to_string(StateField(line, "x")) + "," +
         std::to_string(StateField(line, "y")) + " facing " + std::to_string(StateField(line, "facing"));
}

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// The lines of `orvane-data save` on a save file.
std::string SaveListing(const std::string& save) {
  return Output(std::string(ORVANE_BINARY_DIR) + "/bin/orvane-data save '" + save + "'");
}

bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

RgbaImage Shot(const OrvaneTest::PlayRun& run, const std::string& name) {
  return OrvaneTools::PngReader::Read(run.folder / name);
}

// Pixels of a rectangle that differ by more than 2 in a channel.
int Differing(const RgbaImage& a, const RgbaImage& b, int x0, int y0, int x1, int y1) {
  if (a.width != b.width || a.height != b.height) return -1;
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c])) > 2) {
          ++count;
          break;
        }
  return count;
}

// The mean of the three channels over a rectangle.
int MeanLevel(const RgbaImage& image, int x0, int y0, int x1, int y1) {
  long sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) sum += image.At(x, y)[0] + image.At(x, y)[1] + image.At(x, y)[2];
  return int(sum / (3L * (x1 - x0) * (y1 - y0)));
}

// What a picture paints, as the game loads it: the box round its painted pixels, how many it paints
// and how many of those are opaque.
struct Painted {
  int left = 0, top = 0, width = 0, height = 0;
  long painted = 0, opaque = 0;
};
Painted PaintedOf(SGame& game, const char* name) {
  Painted p;
  SMediaObject* picture = game.mediaStore.FindImage(name);
  if (picture == nullptr) return p;
  picture->Load();
  if (picture->image == nullptr || picture->image->format != Daxo::kImageBgra8) return p;
  const Daxo::Image& image = *picture->image;
  int left = image.storedWidth, top = image.storedHeight, right = -1, bottom = -1;
  for (int y = 0; y < image.storedHeight; ++y)
    for (int x = 0; x < image.storedWidth; ++x) {
      const uint8_t alpha = image.pixels[(size_t(y) * size_t(image.storedWidth) + size_t(x)) * 4 + 3];
      if (alpha == 0) continue;
      ++p.painted;
      p.opaque += alpha == 255;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  p.width = right - left + 1;
  p.height = bottom - top + 1;
  p.left = left;
  p.top = top;
  return p;
}

// A loaded picture's pixel as red, green, blue and alpha.
std::array<int, 4> PixelOf(SGame& game, const char* name, int x, int y) {
  const Daxo::Image& image = *game.mediaStore.FindImage(name)->image;
  const uint8_t* bgra = &image.pixels[(size_t(y) * size_t(image.storedWidth) + size_t(x)) * 4];
  return {bgra[2], bgra[1], bgra[0], bgra[3]};
}

// The hair of a person face on: the mean colour of a patch under the top of the head, in the middle.
std::array<int, 3> HairOf(SGame& game, const char* name) {
  const Painted p = PaintedOf(game, name);
  std::array<int, 3> sum{};
  int count = 0;
  for (int y = p.top + 3; y < p.top + 8; ++y)
    for (int x = p.left + p.width / 2 - 3; x <= p.left + p.width / 2 + 3; ++x, ++count)
      for (int c = 0; c < 3; ++c) sum[size_t(c)] += PixelOf(game, name, x, y)[size_t(c)];
  for (int& c : sum) c /= std::max(count, 1);
  return sum;
}

// Separate painted stretches along a row of a picture: two legs in trousers, one skirt.
int StretchesAcross(SGame& game, const char* name, int y) {
  const Painted p = PaintedOf(game, name);
  int stretches = 0;
  bool inside = false;
  for (int x = p.left; x < p.left + p.width; ++x) {
    const bool painted = PixelOf(game, name, x, y)[3] != 0;
    stretches += painted && !inside;
    inside = painted;
  }
  return stretches;
}

// The same view of the square: the side panel (its map shows the cell and the facing) as it was, and
// the floor and the cottage's wall but for the rain's streaks, which fall anew after a load.
void ExpectSameView(const RgbaImage& before, const RgbaImage& after, const char* what) {
  EXPECT_EQ(Differing(before, after, 1560, 0, 1920, 1080), 0) << what << ": the side panel";
  const int floor = Differing(before, after, 0, 300, 1550, 995);
  EXPECT_GE(floor, 0) << what;
  EXPECT_LT(floor, 1550 * 695 / 10) << what << ": the floor and the wall";
}

// What a shot's screen shows: the state line that its script writes beside it, in a file named as the
// shot, with the screen's texts, pictures, item grid and the view ahead (its "screen" object).
class Screen {
 public:
  Screen(const OrvaneTest::PlayRun& run, const std::string& shot) : shot_(shot) {
    const std::vector<std::string> lines = run.Lines(shot + ".jsonl");
    line_ = lines.empty() ? "" : lines[0];
  }

  long Code() const { return StateField(line_, "code"); }
  // A list of strings of the screen object, with their printable signs: an escaped control byte (a line
  // break, a glyph of the font's own) is left out.
  std::vector<std::string> List(const std::string& key) const {
    std::vector<std::string> items;
    const size_t screen = line_.find("\"screen\": {");
    if (screen == std::string::npos) return items;
    size_t at = line_.find("\"" + key + "\": [", screen);
    if (at == std::string::npos) return items;
    at = line_.find('[', at) + 1;
    while (at < line_.size() && line_[at] != ']') {
      if (line_[at] != '"') {
        ++at;
        continue;
      }
      std::string item;
      for (++at; at < line_.size() && line_[at] != '"'; ++at) {
        if (line_[at] != '\\' || at + 1 >= line_.size()) {
          item += line_[at];
        } else if (line_[++at] != 'u' || at + 4 >= line_.size()) {
          item += line_[at];
        } else {
          const int byte = std::stoi(line_.substr(at + 1, 4), nullptr, 16);
          at += 4;
          if (byte >= 0x20) item += char(byte);
        }
      }
      items.push_back(item);
      ++at;
    }
    return items;
  }
  // A string of the screen object.
  std::string Text(const std::string& key) const {
    const size_t screen = line_.find("\"screen\": {");
    const std::string tag = "\"" + key + "\": \"";
    const size_t at = screen == std::string::npos ? screen : line_.find(tag, screen);
    if (at == std::string::npos) return "";
    const size_t start = at + tag.size();
    return line_.substr(start, line_.find('"', start) - start);
  }
  // The texts read one after another, a space between: a text wrapped over lines reads whole.
  bool Shows(const std::string& text) const {
    std::string all;
    for (const std::string& item : List("texts")) all += item + " ";
    return all.find(text) != std::string::npos;
  }
  bool Has(const std::string& key, const std::string& item) const {
    const std::vector<std::string> items = List(key);
    return std::find(items.begin(), items.end(), item) != items.end();
  }
  const std::string& Line() const { return line_; }
  const std::string& Name() const { return shot_; }

 private:
  std::string shot_;
  std::string line_;
};

// The state a shot's screen must be in and the texts it must show (and must not).
struct ScreenCheck {
  const char* shot;
  long code;
  std::vector<const char*> shown;
  std::vector<const char*> absent = {};
};

void ExpectScreens(const OrvaneTest::PlayRun& run, const std::vector<ScreenCheck>& checks) {
  for (const ScreenCheck& check : checks) {
    const Screen screen(run, check.shot);
    ASSERT_FALSE(screen.Line().empty()) << check.shot << ": no state beside the shot";
    EXPECT_EQ(screen.Code(), check.code) << check.shot;
    for (const char* text : check.shown)
      EXPECT_TRUE(screen.Shows(text)) << check.shot << " shows \"" << text << "\"";
    for (const char* text : check.absent)
      EXPECT_FALSE(screen.Shows(text)) << check.shot << " does not show \"" << text << "\"";
  }
}

// The exploration screens of a run show the player's chosen portrait in the side panel.
void ExpectPortrait(const OrvaneTest::PlayRun& run, const std::vector<const char*>& shots,
                    const char* portrait) {
  for (const char* shot : shots) {
    const Screen screen(run, shot);
    EXPECT_EQ(screen.Code(), 1) << shot;
    EXPECT_EQ(screen.Text("portrait"), portrait) << shot;
  }
}

void ExpectGoldenShots(const OrvaneTest::PlayRun& run, const std::vector<const char*>& shots) {
  for (const char* shot : shots)
    EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(Shot(run, std::string(shot) + ".png"),
                                               std::string("whole_game_") + shot))
        << shot;
}

// whole_game.play on a fresh user folder: the options, a new game through every screen of the front
// end, the trainer, the elder at night, the camp, the smith's shop and the inventory on the road after
// it, the inn's cards and room, the stairs down to the supplies, the inventory, the character sheet, a
// spell and the map, the wolf's den fought, its chest and a potion; the rat's passages: their door, the
// rat fought, the lever that opens the first room's door, the plate's spike, that door passed and the
// room's teleport back to the den; and back up; down the stairs beside the yew to the crypt's burning
// torch, its talking rat and a plate held down by a dropped chain mail, and the tale stone's scene in the
// south meadow; a save into slot 1, a quick save and a quick load.
TEST(WholeGamePlay, FirstRunFromTheMenuThroughTheVillage) {
  ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
  fs::remove_all(UserFolder());
  fs::create_directories(UserFolder());

  OrvaneTest::PlayRun run;
  std::unique_ptr<PlayDriver> driver = StartOnTheKeptFolder();
  ASSERT_TRUE(run.Run(*driver, "whole_game.play")) << run.error;
  const std::vector<std::string> s = run.Lines("states.jsonl");
  ASSERT_EQ(s.size(), 44u) << run.folder.ReadFile("states.jsonl");

  // Where each step of the run stands: walked with K alone, a step a cell.
  struct Stop {
    size_t line;
    const char* place;
    int code;
    const char* what;
  };
  const Stop stops[] = {
      {0, "base_s0804 30,27 facing 0", 1, "the start, the welcome box closed"},
      {1, "base_s0804 29,29 facing 0", 2, "the trainer's training"},
      {2, "base_s0804 22,23 facing 0", 1, "south of the elder"},
      {4, "base_s0804 22,24 facing 270", 1, "on the road after the camp"},
      {5, "base_s0904 29,24 facing 0", 1, "before the smithy's door"},
      {6, "base_s0904 29,24 facing 0", 5, "the smith's shop, bought"},
      {8, "base_s0904 29,24 facing 0", 1, "out of the smithy"},
      {9, "base_s0904 19,24 facing 0", 1, "before the inn's door"},
      {10, "base_s0904 19,24 facing 0", 12, "the cards dealt"},
      {11, "base_s0904 19,24 facing 0", 3, "the inn after the cards"},
      {13, "base_s0904 19,24 facing 0", 1, "out of the inn"},
      {14, "base_d1 19,8 facing 0", 1, "the foot of the stairs down, facing the den's door"},
      {15, "base_d1 19,8 facing 270", 1, "the supplies' sack"},
      {17, "base_d1 19,8 facing 270", 1, "the map closed"},
      {18, "base_d1 19,6 facing 0", 1, "before the den's door"},
      {20, "base_d1 19,6 facing 0", 1, "the wolf fallen"},
      {21, "base_d1 18,1 facing 90", 4, "the den's chest opened"},
      {22, "base_d1 19,7 facing 90", 1, "the door on the rat's passages opened"},
      {23, "base_d1 15,6 facing 0", 1, "the rat fallen"},
      {24, "base_d1 15,6 facing 0", 1, "the potion drunk"},
      {25, "base_d1 15,6 facing 90", 1, "the lever pulled"},
      {26, "base_d1 14,3 facing 0", 1, "on the pressure plate"},
      {27, "base_d1 8,3 facing 90", 1, "before the first room's door"},
      {28, "base_d1 6,3 facing 90", 1, "through it in the first room"},
      {29, "base_d1 22,1 facing 180", 1, "the room's teleport to the den"},
      {30, "base_d1 19,8 facing 180", 1, "back at the foot of the stairs"},
      {31, "base_s0804 30,26 facing 180", 1, "up again, beside the stairs down"},
      {32, "base_yewcrypt 4,10 facing 0", 1, "down the stairs beside the yew, facing up the corridor"},
      {33, "base_yewcrypt 2,4 facing 90", 2, "Old Grey talks"},
      {34, "base_yewcrypt 4,4 facing 180", 1, "off the plate under the mail"},
      {35, "base_s0805 31,30 facing 180", 1, "up again, east of the yew's stairs"},
      {36, "base_s0805 28,33 facing 0", 1, "south of the tale stone"},
      {37, "base_s0805 28,33 facing 0", 11, "the stone's scene"},
      {38, "base_s0805 28,33 facing 0", 1, "the meadow after the scene"},
      {39, "base_s0804 31,27 facing 270", 1, "west of the trapdoor"},
      {40, "base_s0804 31,27 facing 270", 1, "back from the save"},
      {42, "base_s0804 30,27 facing 90", 1, "a step west of the quick save"},
      {43, "base_s0804 31,27 facing 270", 1, "the quick load"},
  };
  for (const Stop& stop : stops) {
    EXPECT_EQ(Place(s[stop.line]), stop.place) << stop.what;
    EXPECT_EQ(StateField(s[stop.line], "code"), stop.code) << stop.what;
  }
  // A Rasvim's game begins at night, and the elder waits by the well all the same.
  EXPECT_LT(StateField(s[2], "minutes"), 6 * 60) << "still night";
  EXPECT_NE(s[2].find("\"name\": \"Elder Maren\""), std::string::npos) << "she stands ahead: " << s[2];
  // A step to the road and the camp's eight hours; the inn's room the night.
  EXPECT_EQ(StateField(s[4], "minutes") - StateField(s[3], "minutes"), 8 * 60 + 1);
  EXPECT_EQ(StateField(s[12], "minutes") - StateField(s[11], "minutes"), 8 * 60);
  // The gold: the training costs, a purchase costs, a sale pays, the abandoned game loses the stake of 10,
  // the room costs.
  const long gold0 = StateField(s[0], "gold");
  EXPECT_EQ(gold0, 500);
  EXPECT_LT(StateField(s[1], "gold"), gold0) << "a level of Repair trained";
  EXPECT_LT(StateField(s[6], "gold"), StateField(s[5], "gold")) << "bought";
  EXPECT_GT(StateField(s[7], "gold"), StateField(s[6], "gold")) << "sold";
  EXPECT_EQ(StateField(s[11], "gold"), StateField(s[7], "gold") - 10) << "the stake";
  EXPECT_LT(StateField(s[12], "gold"), StateField(s[11], "gold")) << "the room";
  const long goldSaved = StateField(s[40], "gold");
  const long manaSaved = StateField(s[40], "mana");
  // Stoneskin from the spellbook spends mana.
  EXPECT_LT(StateField(s[16], "mana"), StateField(s[15], "mana"));
  EXPECT_EQ(Place(s[16]), "base_d1 19,8 facing 270");
  // The use key at the den's door is pressed once the prowling wolf has settled: a use key pressed
  // while the state is busy is dropped, and the door would stay shut.
  EXPECT_NE(s[18].find("\"busy\": false"), std::string::npos) << s[18];
  // The wolf comes to the doorway and bites; blow for blow it falls, a minute a blow.
  EXPECT_NE(s[19].find("\"name\": \"Wolf\""), std::string::npos) << "the wolf in the doorway: " << s[19];
  EXPECT_LT(StateField(s[19], "health"), StateField(s[18], "health")) << "its bite";
  EXPECT_NE(s[20].find("\"targets\": []"), std::string::npos) << "the wolf fallen: " << s[20];
  EXPECT_GE(StateField(s[20], "minutes") - StateField(s[18], "minutes"), 30);
  // The rat comes round the lever's rock and stands ahead, bites and falls; its passages are clear.
  EXPECT_NE(Screen(run, "rat_fight").Line().find("\"name\": \"Rat\""), std::string::npos)
      << Screen(run, "rat_fight").Line();
  EXPECT_LT(StateField(s[23], "health"), StateField(s[22], "health")) << "its bites";
  EXPECT_NE(s[23].find("\"targets\": []"), std::string::npos) << "the rat fallen: " << s[23];
  // The potion heals the bites.
  EXPECT_GT(StateField(s[24], "health"), StateField(s[23], "health"));
  // The lever's handle, up until it is pulled, then down; the plate's spike costs 5.
  EXPECT_EQ(Screen(run, "lever").Text("sideAhead"), "bres_lever01on");
  EXPECT_EQ(Screen(run, "lever_pulled").Text("sideAhead"), "bres_lever01off");
  EXPECT_EQ(StateField(s[26], "health"), StateField(s[25], "health") - 5);
  // The old rat talks as its own kind.
  EXPECT_NE(s[33].find("\"name\": \"Old Grey\""), std::string::npos) << s[33];
  // The torch on the crypt hall's north wall burns: its flame is another picture a few frames later.
  EXPECT_GT(Differing(Shot(run, "torch_1.png"), Shot(run, "torch_2.png"), 760, 320, 790, 370), 0);
  // The quick load brings back the time of the quick save, not the step after it.
  EXPECT_EQ(StateField(s[43], "minutes"), StateField(s[41], "minutes"));
  EXPECT_GT(StateField(s[42], "minutes"), StateField(s[41], "minutes"));

  // Beside each frame, what its screen shows.
  ExpectScreens(
      run,
      {
          {"main_menu", 9, {"New game", "Options", "Quit"}, {"Continue"}},
          {"options_controls", 13, {"Move forward K Move back"}},
          {"intro_page", 11, {"For a hundred years the Vale of Orvane slept"}},
          {"intro_page2", 11, {"Now the passes are open again"}},
          {"character_creation", 10, {"Name: Joueur", "Race: Etherim"}},
          {"rename_entry", 10, {"Name: Voyageur"}},
          {"race_picker", 10, {"Choose a race", "The Rasvim walk on after death."}},
          {"class_picker", 10, {"Choose a class", "Battle Mage", "Undead Magic"}},
          {"character_chosen",
           10,
           {"Name: Voyageur", "Race: Rasvim", "Attack Magic Protection Magic Mind Magic"}},
          {"welcome", 1, {"Welcome, child of the Rasvim.", "New quest: A Word with the Elder"}},
          {"camp", 1, {"Repos"}},
          {"camp_end", 1, {"A votre r$veil, vous mangez et buvez."}},
          {"trainer_trained", 2, {"Hald the Trainer entra=ne \"Repair\""}},
          {"talk_topic", 2, {"Orvane grew up around this well.", "Who dug them?", "I see."}},
          // The chosen answer and its reply.
          {"talk_answer",
           2,
           {"Who dug them? Nobody remembers. The rats do not say, and the lever down there has not moved in "
            "years."},
           {"I see."}},
          {"smithy_interior", 3, {"Bera the Smith", "N$gocier"}},
          {"smithy_talk", 2, {"Mind the sparks. Need a blade mended?"}},
          {"shop_buy", 5, {"Achat", "Vente"}},
          {"shop_sold", 5, {"Vendu:Cheap Short Sword"}},
          // Outside the smithy the inventory has no floor tab: nothing lies on the road.
          {"shop_floor", 4, {"Vos objets"}, {"Au sol"}},
          {"inn_interior", 3, {"Odo the Innkeeper", "Jouer"}},
          {"cards_deck", 3, {"Quelle mise proposez-vous ?", "Paquet : Guerrier"}},
          {"cards_deal", 12, {"Vous jouez un guerrier et votre adversaire joue le sorcier."}},
          {"cards_three_turns", 12, {"Jet de froid"}},
          {"cards_result", 12, {"Vous perdez votre mise de 10."}},
          {"inn_room", 3, {"Une chambre"}},
          {"inn_rested", 3, {"Apr*s votre sommeil, Odo the Innkeeper vous offre eau et nourriture."}},
          {"stairs_question", 1, {"Go down the stairs under the village?"}},
          {"supplies", 1, {"You received Bread.", "You received Waterskin."}},
          {"inventory", 4, {"Vos objets"}},
          {"character_sheet", 4, {"Voyageur", "Rasvim"}},
          {"spellbook", 1, {"Stoneskin"}},
          {"map_hint", 1, {"Besides the map of this region, the World button"}},
          {"map", 1, {"Under the Village"}, {"Besides the map of this region"}},
          {"den_chest", 4, {"Container"}},
          {"potions", 1, {"Healing Potion", "Small Unholy Draught (2)"}},
          {"plate_spike", 1, {"A spike springs from the plate!", "Your health worsens by 5."}},
          {"old_grey", 2, {"Squeak! Few come down here, and fewer leave."}},
          {"credits", 11, {"A small adventure in a small valley."}},
          {"menu_over_game", 9, {"Continue", "Save game"}, {"Load game"}},
          {"save_screen", 8, {"Save the game (slots 1 - 4)", "Empty slot"}},
          {"save_notice", 8, {"The game has been saved.", "Voyageur"}},
          {"menu_with_load", 9, {"Continue", "Save game", "Load game"}},
      });
  // The portrait chosen at the creation: on its screen, in the side panel, on the sheet and at the cards.
  EXPECT_TRUE(Screen(run, "character_chosen").Has("pictures", "bres_head01"));
  EXPECT_TRUE(Screen(run, "character_sheet").Has("pictures", "bres_head01"));
  EXPECT_TRUE(Screen(run, "cards_deal").Has("pictures", "bres_head01"));
  ExpectPortrait(
      run, {"welcome",     "camp",       "camp_end",        "elder",       "smithy_door",  "stairs_question",
            "supplies",    "spellbook",  "spell_cast",      "map_hint",    "map",          "wolf_fight",
            "wolf_fallen", "den_taken",  "potions",         "rat_fight",   "lever_pulled", "first_door",
            "torch_1",     "plate_held", "before_trapdoor", "quick_loaded"},
      "bres_head01");
  // The view ahead: the smithy's door, the wolf in the den's doorway and fallen, the doors of the rat's
  // passages and of the first room, the plate under the mail.
  EXPECT_EQ(Screen(run, "smithy_door").Text("sideAhead"), "bres_shopdoor01");
  EXPECT_NE(Screen(run, "elder").Line().find("\"name\": \"Elder Maren\""), std::string::npos);
  EXPECT_NE(Screen(run, "wolf_fight").Line().find("\"name\": \"Wolf\""), std::string::npos);
  EXPECT_NE(Screen(run, "wolf_fallen").Line().find("\"targets\": []"), std::string::npos);
  EXPECT_TRUE(Screen(run, "rat_door").Has("centreAhead", "base_sidedoor"));
  EXPECT_TRUE(Screen(run, "first_door").Has("centreAhead", "bres_door01"));
  EXPECT_TRUE(Screen(run, "plate_held").Has("centreAhead", "bres_plate01on"));
  // The yew's stairs, met from the east, face the player: the middle of the view looks down their dark
  // well.
  EXPECT_TRUE(Screen(run, "yew_stairs").Has("centreAhead", "bres_stairdown"));
  EXPECT_LT(MeanLevel(Shot(run, "yew_stairs.png"), 736, 470, 816, 530), 30);
  EXPECT_EQ(Screen(run, "plate_held").List("itemsAhead"), std::vector<std::string>{"bres_iarmour"});
  // The smith's stock in the shop, and none of it in the pack outside: nothing was taken for free.
  const std::vector<std::string> stock = Screen(run, "shop_buy").List("grid");
  ASSERT_FALSE(stock.empty());
  EXPECT_EQ(stock.front(), "base_dagger x6");
  for (const std::string& cell : Screen(run, "shop_floor").List("grid"))
    for (const char* ware :
         {"base_shortsword", "base_longsword", "base_shortbow", "base_arrows", "base_phealstrong"})
      EXPECT_EQ(cell.rfind(ware, 0), std::string::npos) << "the smith's " << ware << " in the pack: " << cell;
  // Nor is any of it drawn on the road, before the smithy or later before the inn.
  for (const char* road : {"shop_road", "inn_door"}) {
    EXPECT_TRUE(Screen(run, road).List("itemsHere").empty()) << road;
    EXPECT_TRUE(Screen(run, road).List("itemsAhead").empty()) << road;
  }
  // The supplies in the pack; the den chest's items, and after the sword and a potion are taken the chest
  // against the wall, drawn, with nothing lying before it.
  EXPECT_TRUE(Screen(run, "inventory").Has("grid", "base_bread"));
  EXPECT_TRUE(Screen(run, "inventory").Has("grid", "base_water"));
  EXPECT_EQ(Screen(run, "den_chest").List("grid"),
            (std::vector<std::string>{"base_shortsword", "base_letterhome", "base_phealstrong x2"}));
  const Screen taken(run, "den_taken");
  EXPECT_EQ(taken.Text("sideAhead"), "bres_chest01");
  EXPECT_TRUE(taken.List("itemsAhead").empty());
  EXPECT_TRUE(taken.List("itemsHere").empty());

  ExpectGoldenShots(run, {"main_menu",
                          "options_controls",
                          "intro_page",
                          "intro_page2",
                          "character_creation",
                          "rename_entry",
                          "race_picker",
                          "class_picker",
                          "character_chosen",
                          "welcome",
                          "camp",
                          "camp_end",
                          "trainer_trained",
                          "elder",
                          "talk_topic",
                          "talk_answer",
                          "smithy_door",
                          "smithy_interior",
                          "smithy_talk",
                          "shop_buy",
                          "shop_sold",
                          "shop_floor",
                          "inn_interior",
                          "cards_deck",
                          "cards_deal",
                          "cards_three_turns",
                          "cards_result",
                          "inn_room",
                          "inn_rested",
                          "stairs_question",
                          "supplies",
                          "inventory",
                          "character_sheet",
                          "spellbook",
                          "spell_cast",
                          "map_hint",
                          "map",
                          "wolf_fight",
                          "wolf_fallen",
                          "den_chest",
                          "den_taken",
                          "potions",
                          "rat_fight",
                          "lever_pulled",
                          "first_door",
                          "torch_1",
                          "old_grey",
                          "plate_held",
                          "yew_stairs",
                          "credits",
                          "before_trapdoor",
                          "menu_over_game",
                          "save_screen",
                          "save_notice",
                          "menu_with_load",
                          "quick_loaded"});
  SGame& game = *driver->game();
  EXPECT_EQ(game.player.name, "Voyageur");
  // The pictures of those met on the way, as the game loads them: the rat runs long and low on four
  // legs; the skeleton is not painted as the rat but stands upright; people and creatures are solid but
  // for their edges; the yew rises over the storey its stairs' frame fills.
  const Painted rat = PaintedOf(game, "bres_rat0");
  EXPECT_GT(rat.width, 2 * rat.height) << "the rat";
  const SMonsterType* skeleton = game.monsterTypes.FindType("base_skeleton");
  const SMonsterType* ratType = game.monsterTypes.FindType("base_rat");
  ASSERT_TRUE(skeleton != nullptr && ratType != nullptr);
  EXPECT_NE(skeleton->appearance, ratType->appearance);
  const Painted bones = PaintedOf(game, "bres_skeleton0");
  EXPECT_GT(bones.height, 2 * bones.width) << "the skeleton";
  for (const char* name : {"bres_villagem-stand", "bres_villageman6", "bres_villagew-stand", "bres_guard6",
                           "bres_rat0", "bres_wolf0"}) {
    const Painted figure = PaintedOf(game, name);
    EXPECT_GT(figure.painted, 0) << name;
    EXPECT_GT(figure.opaque, figure.painted * 3 / 4) << name << " is solid";
  }
  // The elder, whom every newcomer is sent to, is an old woman of her own look, standing and in the talk's
  // portrait: grey hair over her face and a dress down to her shoes, where the villager beside her has
  // brown hair and two legs in trousers.
  const SMonsterType* elder = game.monsterTypes.FindType("base_elder");
  const SMonsterType* villager = game.monsterTypes.FindType("base_villager");
  const SNpcType* elderNpc = game.npcTypes.Find("base_npcelder");
  ASSERT_TRUE(elder != nullptr && villager != nullptr && elderNpc != nullptr);
  ASSERT_TRUE(elder->appearance != nullptr && villager->appearance != nullptr);
  EXPECT_NE(elder->appearance, villager->appearance) << "the elder has a look of her own";
  ASSERT_NE(elderNpc->portraitName, nullptr);
  EXPECT_STREQ(elderNpc->portraitName, elder->appearance->GetName()) << "her talk shows her own portrait";
  for (const SMonsterType* person : {elder, villager}) {
    const SMonsterAppearance& look = *person->appearance;
    const bool old = person == elder;
    const char* standing = look.imageNames[size_t(look.GetPersonStandIndex(2))];
    for (const char* picture : {standing, look.GetPortraitName()}) {
      ASSERT_GT(PaintedOf(game, picture).painted, 0) << picture;
      const std::array<int, 3> hair = HairOf(game, picture);
      const int spread = std::max({hair[0], hair[1], hair[2]}) - std::min({hair[0], hair[1], hair[2]});
      EXPECT_EQ(spread < 20 && hair[0] > 150, old)
          << picture << " hair " << hair[0] << "," << hair[1] << "," << hair[2];
    }
    const Painted figure = PaintedOf(game, standing);
    EXPECT_EQ(StretchesAcross(game, standing, figure.top + figure.height * 3 / 4), old ? 1 : 2) << standing;
  }
  SMediaObject* yew = game.mediaStore.FindImage("bres_tree01");
  ASSERT_NE(yew, nullptr);
  yew->Load();
  EXPECT_GT(SMediaObject::SpriteExtent(yew->GetHeight(), yew->scale), 240);
  // The chain mail dropped on the crypt's plate keeps it down after the player stepped off.
  SDungeonMap* crypt = game.currentWorld != nullptr ? game.currentWorld->FindMap("base_yewcrypt") : nullptr;
  ASSERT_NE(crypt, nullptr);
  const SMapEntry* plate = crypt->FindEntryByName("base_yewcrypt_plate");
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->flags & SMapObject::kEntryOff, 0) << "the mail holds the plate down";
  // Under the village: the rat lies dead and the lever has opened the first room's door.
  SDungeonMap* cellar = game.currentWorld->FindMap("base_d1");
  ASSERT_NE(cellar, nullptr);
  const SMapEntry* ratEntry = cellar->FindEntryByName("base_d1_rat");
  const SMapEntry* door = cellar->FindEntryByName("base_d1_door");
  ASSERT_TRUE(ratEntry != nullptr && door != nullptr);
  EXPECT_NE(ratEntry->flags & SMapEntry::kFlagDead, 0) << "the rat fell";
  EXPECT_EQ(door->flags & SMapObject::kEntryOff, 0) << "the lever opened the door";
  driver->Close();
  driver.reset();
  fs::copy_file(run.folder / "quick_loaded.png", ExitViewFile(), fs::copy_options::overwrite_existing);

  // The saves as the tool reads them, and the binding kept in config.ini.
  const std::string slot1 = SaveListing(SaveFile("Save1.save"));
  EXPECT_TRUE(HasLine(slot1, "player.name: Voyageur")) << slot1;
  EXPECT_TRUE(HasLine(slot1, "player.race: 1")) << "Rasvim";
  EXPECT_TRUE(HasLine(slot1, "player.portrait: bres_head01")) << "the next portrait";
  EXPECT_TRUE(HasLine(slot1, "player.gold: " + std::to_string(goldSaved))) << slot1;
  EXPECT_TRUE(HasLine(slot1, "player.mana: " + std::to_string(manaSaved))) << "after the spell";
  // The pack holds the smith's dagger, the sack's bread and water and the den chest's sword and potion.
  const std::string tag = "\nplayer.inventory: ";
  const size_t at = slot1.find(tag);
  const std::string pack =
      at == std::string::npos
          ? ""
          : " " + slot1.substr(at + tag.size(), slot1.find('\n', at + 1) - at - tag.size()) + " ";
  for (const char* item : {"base_dagger", "base_bread", "base_water", "base_shortsword", "base_phealstrong"})
    EXPECT_NE((pack + " ").find(" " + std::string(item) + " "), std::string::npos) << item << ": " << pack;
  const std::string exit = SaveListing(SaveFile("Save0.save"));
  EXPECT_TRUE(HasLine(exit, "player.name: Voyageur")) << "closing saved the living game: " << exit;
  EXPECT_TRUE(HasLine(exit, "player.gold: " + std::to_string(goldSaved)));
  const std::string ini = OrvaneTest::ReadWholeFile(SaveFile("config.ini"));
  EXPECT_NE(("\n" + ini).find("\nkeyForward=75\n"), std::string::npos) << ini;
}

// whole_game_2.play on the first run's folder: Continue shows the view the first run left, Load game
// brings slot 1 back before the trapdoor; from there down to the south meadow's teleport and the Isle
// of Gulls, a quick save there and back through the isle's teleport; slot 1 again, a step with K onto
// the trapdoor asks first, and Yes falls down the shaft: the death screen, OK, the menu.
TEST(WholeGamePlay, SecondRunContinuesLoadsVisitsTheIsleAndDiesInTheShaft) {
  ASSERT_TRUE(fs::exists(SaveFile("Save1.save"))) << "the first run saves slot 1";
  OrvaneTest::PlayRun run;
  std::unique_ptr<PlayDriver> driver = StartOnTheKeptFolder();
  ASSERT_TRUE(run.Run(*driver, "whole_game_2.play")) << run.error;
  const std::vector<std::string> s = run.Lines("states.jsonl");
  ASSERT_EQ(s.size(), 7u) << run.folder.ReadFile("states.jsonl");
  EXPECT_EQ(Place(s[0]), "base_s0804 31,27 facing 270") << "Continue: where the first run ended";
  EXPECT_EQ(Place(s[1]), "base_s0804 31,27 facing 270") << "slot 1";
  // The isle's cove, a cell north of its own teleport, facing south; the save keeps the place.
  EXPECT_EQ(MapOf(s[2]), "isle_cove") << s[2];
  EXPECT_EQ(StateField(s[2], "facing"), 180) << s[2];
  EXPECT_EQ(Place(s[3]), Place(s[2])) << "saving moves nothing";
  EXPECT_EQ(StateField(s[3], "minutes"), StateField(s[2], "minutes"));
  // Back on the meadow beside the teleport that leads out: (16, 1), window cells 14 on.
  EXPECT_EQ(Place(s[4]), "base_s0805 30,15 facing 180") << "back from the isle";
  EXPECT_EQ(Place(s[5]), "base_s0804 31,27 facing 270") << "slot 1 again";
  EXPECT_EQ(StateField(s[5], "minutes"), StateField(s[1], "minutes")) << "the saved time, not the isle's";
  EXPECT_EQ(Place(s[6]), "base_s0804 32,27 facing 270") << "on the trapdoor";
  EXPECT_EQ(StateField(s[6], "health"), 0);
  SGame& game = *driver->game();
  EXPECT_EQ(game.currentState, static_cast<SState*>(game.stateMain.get())) << "OK on the death screen";
  EXPECT_EQ(game.player.name, "Voyageur");

  ASSERT_TRUE(fs::exists(ExitViewFile()));
  const RgbaImage exitView = OrvaneTools::PngReader::Read(ExitViewFile());
  ExpectSameView(exitView, Shot(run, "continued.png"), "Continue");
  ExpectSameView(exitView, Shot(run, "loaded.png"), "slot 1");
  ExpectScreens(run, {
                         {"menu", 9, {"Continue", "Load game"}, {"Save game"}},
                         {"load_screen", 8, {"Load a game (slots 1 - 4)", "Voyageur"}},
                         {"shaft_question", 1, {"over an old shaft", "Step onto them?", "Yes", "No"}},
                         {"death_screen", 7, {"Our hero died young."}},
                         {"menu_after_death", 9, {"New game"}, {"Save game"}},
                     });
  EXPECT_GT(StateField(Screen(run, "shaft_question").Line(), "health"), 0) << "asked before the fall";
  ExpectPortrait(run, {"continued", "loaded", "isle_arrival", "meadow_back"}, "bres_head01");
  // The isle's teleport ahead on arrival, and the meadow's on the way back.
  EXPECT_TRUE(Screen(run, "isle_arrival").Has("centreAhead", "bres_teleport1"));
  EXPECT_TRUE(Screen(run, "meadow_back").Has("centreAhead", "bres_teleport1"));
  ExpectGoldenShots(
      run, {"menu", "load_screen", "isle_arrival", "meadow_back", "death_screen", "menu_after_death"});
  driver->Close();
  driver.reset();

  // The quick save made on the isle names the isle's world and map.
  const std::string quick = SaveListing(SaveFile("QuickSave.save"));
  EXPECT_TRUE(HasLine(quick, "map: The Gulls' Cove")) << quick;
  EXPECT_NE(("\n" + quick).find("\ncurrent: isle / isle_cove,"), std::string::npos) << quick;
  EXPECT_TRUE(HasLine(quick, "player.name: Voyageur")) << quick;
}

// whole_game_3.play on the same folder after the death: a new game from the menu, a step, and a new
// game again over the running one, a step; then east to Captain Rell's boathouse, the fare, the
// voyage to the wharf, its traveller's kit and the mooring post home to the square; north to the
// village's north end, its three doors and the stairs under the old watchtower to the vault; south
// to the steps by the old yew and the warden's yard.
TEST(WholeGamePlay, ThirdRunStartsANewGameTwiceSailsToTheWharfAndWalksToTheVaultAndTheYard) {
  ASSERT_TRUE(fs::exists(SaveFile("Save0.save"))) << "the runs before leave their exit save";
  OrvaneTest::PlayRun run;
  std::unique_ptr<PlayDriver> driver = StartOnTheKeptFolder();
  ASSERT_TRUE(run.Run(*driver, "whole_game_3.play")) << run.error;
  const std::vector<std::string> s = run.Lines("states.jsonl");
  ASSERT_EQ(s.size(), 13u) << run.folder.ReadFile("states.jsonl");
  for (size_t game : {0u, 2u}) {
    EXPECT_EQ(Place(s[game]), "base_s0804 30,27 facing 0") << "the start of game " << game / 2 + 1;
    EXPECT_EQ(Place(s[game + 1]), "base_s0804 30,26 facing 0") << "a step north with K";
    EXPECT_GT(StateField(s[game], "health"), 0);
  }
  // Walked with K alone: before the boathouse's door on the stream's bank (16, 17) by day; landed at the
  // wharf's west end facing along its hall an hour later; before the traveller's kit; home on the
  // square's crossing (10, 10).
  EXPECT_EQ(Place(s[4]), "base_s0904 30,31 facing 180");
  const long hour = StateField(s[4], "minutes") % (24 * 60) / 60;
  EXPECT_TRUE(hour >= 6 && hour <= 21) << "by day: " << hour;
  EXPECT_EQ(Place(s[5]), "base_wharf 1,2 facing 270");
  EXPECT_EQ(StateField(s[5], "minutes") - StateField(s[4], "minutes"), 60) << "an hour at sea";
  EXPECT_EQ(Place(s[6]), "base_wharf 5,2 facing 0");
  EXPECT_EQ(Place(s[7]), "base_s0804 24,24 facing 0");
  // Walked on from there: before the merchant's door at the north end of the village (9, 10); at the
  // foot of the vault's stairs facing its middle door; back at the watchtower's foot (5, 7); at the
  // foot of the yard's steps facing the scarecrow; back on the meadow west of the steps (13, 16).
  EXPECT_EQ(Place(s[8]), "base_s0803 23,24 facing 90");
  EXPECT_EQ(Place(s[9]), "base_vault 4,4 facing 0");
  EXPECT_EQ(Place(s[10]), "base_s0803 19,21 facing 180");
  EXPECT_EQ(Place(s[11]), "base_yewyard 2,4 facing 0");
  EXPECT_EQ(Place(s[12]), "base_s0805 27,30 facing 180");
  // The fare: 50 gold, paid as the captain answers.
  EXPECT_EQ(StateField(Screen(run, "fare_paid").Line(), "gold"), StateField(s[4], "gold") - 50);
  EXPECT_EQ(StateField(s[7], "gold"), StateField(s[4], "gold") - 50) << "the voyage home is free";
  SGame& game = *driver->game();
  EXPECT_EQ(game.player.name, "Joueur") << "the creation's default";
  EXPECT_TRUE(game.player.KnowsSpell("base_spellmark"));
  EXPECT_TRUE(game.player.KnowsSpell("base_spellrecall"));
  ExpectScreens(
      run, {
               {"new_game_question", 9, {"Start a new game? The game in progress will be lost."}},
               {"character_creation", 10, {"Name: Joueur", "Race: Etherim"}},
               {"captain",
                2,
                {"Captain Rell", "Fifty gold for the passage. Are you sailing?", "I can pay the fare.",
                 "Not today."}},
               {"fare_paid", 2, {"Then we sail with the tide. Mind the rail.", "Au revoir"}, {"Not today."}},
               {"voyage", 1, {"the sea carries it along the coast to the wharf beyond the vale."}},
               {"travel_kit",
                1,
                {"You learned the spell \"Mark\".", "You learned the spell \"Recall\".",
                 "You learn to mark a place and to recall yourself to it."}},
               {"voyage_home", 1, {"Captain Rell casts off."}},
               {"merchant", 2, {"Tomas the Merchant", "Welcome, traveller! Have a look at my wares."}},
               {"enchanter", 2, {"Mira the Enchanter", "Magic clings to old things"}},
               {"guard", 2, {"Guard", "we will get along."}, {"You are wanted"}},
               {"vault_question", 1, {"Go down the stairs under the old watchtower?"}},
           });
  // The scarecrow, on its post ahead, is in view at the foot of the yard's steps.
  EXPECT_NE(Screen(run, "yard").Line().find("\"name\": \"Scarecrow\""), std::string::npos)
      << Screen(run, "yard").Line();
  // The boathouse's door ahead; the voyages are the ship-travel dialog's play mode; the kit ahead.
  EXPECT_EQ(Screen(run, "boathouse").Text("sideAhead"), "bres_shopdoor01");
  EXPECT_EQ(StateField(Screen(run, "voyage").Line(), "mode"), 16);
  EXPECT_EQ(StateField(Screen(run, "voyage_home").Line(), "mode"), 16);
  EXPECT_TRUE(Screen(run, "travel_kit").Has("centreAhead", "base_supplies"));
  // The creation's default portrait in both games, and on the way to the wharf and back.
  ExpectPortrait(run, {"first_game", "second_game", "boathouse", "wharf", "home", "vault", "yard"},
                 "bres_head00_raceetherim");
  ExpectGoldenShots(run, {"new_game_question", "second_game", "boathouse", "captain", "voyage", "wharf",
                          "travel_kit", "merchant", "guard", "vault", "yard"});
  driver->Close();
  EXPECT_FALSE(driver->IsRunning());
}

}  // namespace
