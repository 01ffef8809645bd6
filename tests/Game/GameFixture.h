#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Controls/SState.h"
#include "Daxo/OS/Counter.h"
#include "Daxo/OS/Folders.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Display/Display.h"
#include "Game/SGame.h"
#include "States/SStateCard.h"
#include "States/SStateDeath.h"
#include "States/SStateDialog.h"
#include "States/SStateDialogInterior.h"
#include "States/SStateGame.h"
#include "States/SStateGenerate.h"
#include "States/SStateInventory.h"
#include "States/SStateLoadSave.h"
#include "States/SStateMain.h"
#include "States/SStateScene.h"
#include "States/SStateSettings.h"
#include "States/SStateShop.h"
#include "States/StateWorkshopWorlds.h"
#include "support/DisplayDriverRecording.h"
#include "support/TempDir.h"

namespace OrvaneTest {

// The engine clock and the frame sleep under the test's control: the clock moves only when a test
// moves it, by `step` at every reading, and a sleep is logged and moves the clock by its length.
struct FakeClock {
  static inline uint32_t now = 1000;
  static inline uint32_t step = 0;
  static inline std::vector<uint32_t> sleeps;

  static uint32_t Read() {
    uint32_t value = now;
    now += step;
    return value;
  }
  static void Sleep(uint32_t ms) {
    sleeps.push_back(ms);
    now += ms;
  }
  static void Install() {
    now = 1000;
    step = 0;
    sleeps.clear();
    Daxo::Counter::SetTimeSource(&Read);
    Daxo::Counter::SetSleepFunction(&Sleep);
  }
  static void Remove() {
    Daxo::Counter::SetTimeSource(nullptr);
    Daxo::Counter::SetSleepFunction(nullptr);
  }
};

// A stand-in state: logs every operation the game object calls as "name.Operation(args)" and answers
// the codes a test sets.
template <class Base>
class Recorder : public Base {
 public:
  Recorder(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}

  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override {
    Note("Enter(" + std::to_string(p1) + "," + std::to_string(p2) + "," + std::to_string(p3) + "," +
         std::to_string(p4) + ")");
    this->entryParams[0] = p1;
    this->entryParams[1] = p2;
    this->entryParams[2] = p3;
    this->entryParams[3] = p4;
    return enterResult;
  }
  void Leave() override {
    Note("Leave");
    SState::Leave();
  }
  int32_t Resume() override {
    Note("Resume");
    return resumeResult;
  }
  int32_t Update() override {
    Note("Update");
    return updateResult;
  }
  void Draw() override {
    Note("Draw");
    // What the driver sees between BeginScene and EndScene.
    if (this->game != nullptr && this->game->display != nullptr) this->game->display->driver->SetSampling2D();
  }
  void Relayout() override { Note("Relayout"); }
  int32_t OnPointerDown(int32_t x, int32_t y) override {
    Note("OnPointerDown(" + std::to_string(x) + "," + std::to_string(y) + ")");
    return pointerDownResult;
  }
  int32_t OnChar(uint32_t character) override {
    Note("OnChar(" + std::to_string(character) + ")");
    return charResult;
  }

  int32_t enterResult = 0;
  int32_t resumeResult = 0;
  int32_t updateResult = 0;
  int32_t pointerDownResult = 0;
  int32_t charResult = 0;

 private:
  void Note(const std::string& what) { log_->push_back(name_ + "." + what); }

  std::string name_;
  std::vector<std::string>* log_;
};

// A game object with stand-in states, a recording display with a device, a fake clock and the user
// data folder in a temporary folder.
class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Daxo::Folders::SetSavedGamesOverride(temp.path());
    Daxo::Folders::CreateFolder(temp / "Orvane");
    FakeClock::Install();
    // The game data reset looks the creature sprites up among the resources.
    Daxo::ResourceSystem::Initialize();
    game = std::make_unique<SGame>();
    game->logicalWidth = 1920;
    game->logicalHeight = 1080;
    game->screenLayoutCode = 19;
    game->stateGame = Make<SStateGame>("game", gameState);
    game->stateDialog = Make<SStateDialog>("dialog", dialog);
    game->stateDialogInterior = Make<SStateDialogInterior>("interior");
    game->stateInventory = Make<SStateInventory>("inventory", inventory);
    game->stateShop = Make<SStateShop>("shop");
    game->stateDeath = Make<SStateDeath>("death");
    game->stateLoadSave = Make<SStateLoadSave>("loadsave", loadSave);
    game->stateMain = Make<SStateMain>("main", mainMenu);
    game->stateGenerate = Make<SStateGenerate>("generate");
    game->stateScene = Make<SStateScene>("scene", scene);
    game->stateCard = Make<SStateCard>("card");
    game->stateSettings = Make<SStateSettings>("settings");
    game->stateWorkshopWorlds = Make<StateWorkshopWorlds>("workshop");
    game->display =
        std::make_unique<Display>(game.get(), [](Display* display) -> std::unique_ptr<DisplayDriver> {
          return std::make_unique<DisplayDriverRecording>(display);
        });
    driver = static_cast<DisplayDriverRecording*>(game->display->driver.get());
    driver->CreateDevice(nullptr);
    driver->ClearCalls();
  }

  // The game goes last, after the members of derived fixtures (their dialogs and controls look the
  // game up as they are destroyed), and before the clock and folders it may still use.
  ~GameFixture() override {
    game.reset();
    FakeClock::Remove();
    Daxo::Folders::SetSavedGamesOverride("");
  }

  template <class State>
  std::unique_ptr<State> Make(const std::string& name) {
    auto state = std::make_unique<Recorder<State>>(name, &log);
    state->Attach(game.get());
    return state;
  }
  template <class State>
  std::unique_ptr<State> Make(const std::string& name, Recorder<State>*& keep) {
    auto state = std::make_unique<Recorder<State>>(name, &log);
    state->Attach(game.get());
    keep = state.get();
    return state;
  }

  // A running game in exploration with a living player.
  void StartPlaying() {
    game->SwitchState(SGame::kStateGame);
    game->stateGame->gameRunning = 1;
    game->player.health = 10;
    log.clear();
  }

  TempDir temp;
  std::vector<std::string> log;
  std::unique_ptr<SGame> game;
  DisplayDriverRecording* driver = nullptr;
  Recorder<SStateGame>* gameState = nullptr;
  Recorder<SStateDialog>* dialog = nullptr;
  Recorder<SStateInventory>* inventory = nullptr;
  Recorder<SStateLoadSave>* loadSave = nullptr;
  Recorder<SStateMain>* mainMenu = nullptr;
  Recorder<SStateScene>* scene = nullptr;
};

}  // namespace OrvaneTest
