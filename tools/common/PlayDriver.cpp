#include "common/PlayDriver.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Core/Preferences.h"
#include "Core/Random.h"
#include "Core/SFileStore.h"
#include "Daxo/OS/Counter.h"
#include "Daxo/OS/Folders.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Display/Display.h"
#include "Display/Driver/DisplayDriverGL.h"
#include "Game/SCharacterCreationHost.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Game/SSoundManager.h"
#include "Main/GameSetup.h"
#include "Main/MainWindow.h"
#include "Objects/SMonsterType.h"
#include "Platform/Audio/ManualAudioDevice.h"
#include "Platform/Window/Window.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"
#include "States/STownsperson.h"
#include "common/OffscreenDisplay.h"
#include "common/PngWriter.h"
#include "common/ScreenContents.h"
#include "hss/hssDevice.h"
#include "hss/hssSpeaker.h"

namespace fs = std::filesystem;

namespace OrvaneTools {

namespace {

// The driver that holds the process's hooks.
std::atomic<PlayDriver*> activeDriver{nullptr};

// The stepped clock: a pass starts at frameStart; readings within it move on a millisecond each.
std::atomic<int64_t> frameStart{1000};
int64_t lastReading = 999;  // read and written under the clock's own lock

uint32_t SteppedClock() {
  lastReading = std::max(frameStart.load(), lastReading + 1);
  return uint32_t(lastReading);
}

void NoSleep(uint32_t) {}

// Enough passes for the close request to post the quit request and the quit request to arrive.
constexpr int kPassesToQuit = 10;

bool Fail(std::string* error, const PlayScript::Step& step, const std::string& what) {
  *error = step.where + ": " + what;
  return false;
}

}  // namespace

PlayDriver::PlayDriver(const Options& options) : options_(options), folder_("orvane-play-") {
  PlayDriver* none = nullptr;
  if (!activeDriver.compare_exchange_strong(none, this))
    throw std::logic_error("only one offscreen game runs at a time");
  // The game runs in a folder of its own: a relative user folder must still name the caller's.
  if (!options_.user.empty()) options_.user = fs::absolute(options_.user).lexically_normal().string();
  fs::create_directories(SavedGamesFolder());
  fs::create_directories(DocumentsFolder());
}

PlayDriver::~PlayDriver() {
  try {
    Close();
  } catch (...) {
    // A fatal report while closing (tests make it throw) leaves nothing more to close.
  }
  RemoveProcessHooks();
  activeDriver.store(nullptr);
}

SGame* PlayDriver::game() const {
  return main_ != nullptr ? main_->game.get() : nullptr;
}

void PlayDriver::InstallProcessHooks() {
  // Mesa's software rasteriser with no display: the same pixels on every machine.
  PinSoftwareRenderer(Overwrite::kYes, Overwrite::kYes);
  hooksInstalled_ = true;
  Daxo::Folders::SetSavedGamesOverride(SavedGamesFolder());
  Daxo::Folders::SetDocumentsOverride(DocumentsFolder());
  const Platform::WindowMode desktop{uint32_t(options_.width), uint32_t(options_.height), 60};
  Platform::Window::SetDesktopModeOverride(&desktop);
  Daxo::Counter::SetTimeSource(&SteppedClock);
  Daxo::Counter::SetSleepFunction(&NoSleep);
  Random::SetSeedOverride(options_.seed);
  hssDevice::SetFactory(&Platform::ManualAudioDevice::Create);
}

void PlayDriver::RemoveProcessHooks() {
  if (!hooksInstalled_) return;
  hooksInstalled_ = false;
  Daxo::ResourceSystem::Initialize();
  Daxo::ResourceSystem::Instance().RemovePaths();
  Daxo::ResourceSystem::Instance().ClearCache();
  hssDevice::SetFactory(nullptr);
  Random::SetSeedOverride(std::nullopt);
  Daxo::Counter::SetSleepFunction(nullptr);
  Daxo::Counter::SetTimeSource(nullptr);
  Platform::Window::SetDesktopModeOverride(nullptr);
  Daxo::Folders::SetDocumentsOverride("");
  Daxo::Folders::SetSavedGamesOverride("");
}

std::string PlayDriver::ResolveData(const std::string& given, std::string* error) {
  std::string data = given;
  if (data.empty()) {
    std::string programFolder;
    if (Daxo::Folders::GetExecutableDirectory(programFolder)) data = programFolder + "/data.pak";
  }
  std::error_code ignored;
  if (data.empty() || !fs::exists(data, ignored)) {
    *error = "no game data at \"" + data + "\"";
    return "";
  }
  // The game's own folder is given as often as its archive: the data.pak it holds is meant.
  if (fs::is_directory(data, ignored) && fs::is_regular_file(fs::path(data) / "data.pak", ignored))
    return fs::path(data) / "data.pak";
  return data;
}

bool PlayDriver::HoldsGameData(const std::string& data, std::string* error) {
  std::error_code ignored;
  if (!fs::is_directory(data, ignored)) return true;
  // A resource folder holds the game database; without it the game stops at its first read.
  const fs::path database = fs::path("pdbs") / (std::string(SGame::kGameDatabase) + ".pdb");
  if (fs::is_regular_file(fs::path(data) / database, ignored)) return true;
  if (fs::is_regular_file(fs::path(data) / "data" / database, ignored))
    *error = "\"" + data + "\" keeps its game data in a folder: give --data \"" +
             (fs::path(data) / "data").string() + "\"";
  else
    *error = "no game data in \"" + data + "\": neither data.pak nor " + database.string();
  return false;
}

void PlayDriver::Start() {
  if (main_ != nullptr) throw std::logic_error("the game has started already");
  std::string error;
  const std::string data = ResolveData(options_.data, &error);
  if (data.empty()) throw std::runtime_error(error);

  // The data goes where the program looks for its own: "data.pak" or "data" in its folder.
  const std::string program = folder_ / "program";
  fs::create_directories(program);
  if (fs::is_directory(data)) {
    fs::create_directory_symlink(fs::absolute(data), program + "/data");
  } else {
    fs::create_symlink(fs::absolute(data), program + "/data.pak");
  }

  InstallProcessHooks();
  Daxo::ResourceSystem::Initialize();
  Daxo::ResourceSystem::Instance().RemovePaths();
  Daxo::ResourceSystem::Instance().ClearCache();
  GameSetup::SetUp({program, folder_ / "work", program, DocumentsFolder()});

  // The window the player configured: windowed at the size asked for.
  Preferences preferences;
  preferences.Load();
  preferences.videoMode = MainWindow::kWindowed;
  preferences.windowWidth = options_.width;
  preferences.windowHeight = options_.height;
  if (options_.drawDistance != 0) preferences.drawDistance = options_.drawDistance;
  preferences.Save();

  main_ = std::make_unique<MainWindow>();
  main_->Create();
  running_ = true;
}

bool PlayDriver::Pass() {
  if (!running_) return false;
  frameStart += kFrameMilliseconds;
  if (!main_->PumpEvents()) {
    running_ = false;
    return false;
  }
  if (main_->RunFrame()) ++framesRun_;
  MixSound();
  return true;
}

bool PlayDriver::RunFrames(int32_t count) {
  return RunFrames(count, true);
}

bool PlayDriver::RunFramesUnseen(int32_t count) {
  return RunFrames(count, false);
}

bool PlayDriver::RunFrames(int32_t count, bool lastSeen) {
  // Only the last frame of a run can be looked at (Capture reads the frame drawn last), and each
  // frame clears and draws the whole back buffer: the frames before it go through the game and the
  // GL calls but skip the software rasteriser, which is most of a frame's cost.
  for (int32_t i = 0; i < count; ++i) {
    const bool skipRaster = (i + 1 < count || !lastSeen) && GLDriver() != nullptr;
    if (skipRaster) glEnable(GL_RASTERIZER_DISCARD);
    const bool passed = Pass();
    if (skipRaster) glDisable(GL_RASTERIZER_DISCARD);
    lastFrameUnseen_ = skipRaster;
    if (!passed) return false;
  }
  return running_;
}

void PlayDriver::MixSound() {
  SSoundManager* sound = game() != nullptr ? game()->soundManager.get() : nullptr;
  hssSpeaker* speaker = sound != nullptr ? sound->GetSpeaker() : nullptr;
  auto* device =
      speaker != nullptr ? dynamic_cast<Platform::ManualAudioDevice*>(speaker->GetDevice()) : nullptr;
  if (device == nullptr) return;
  sound_.clear();
  device->MixBuffers(1, sound_);
}

DisplayDriverGL* PlayDriver::GLDriver() const {
  SGame* g = game();
  auto* driver = g != nullptr && g->display != nullptr
                     ? dynamic_cast<DisplayDriverGL*>(g->display->driver.get())
                     : nullptr;
  return driver != nullptr && driver->HasDevice() ? driver : nullptr;
}

RgbaImage PlayDriver::Capture() const {
  RgbaImage image;
  if (lastFrameUnseen_) return image;
  if (DisplayDriverGL* driver = GLDriver()) driver->ReadBackBuffer(image.pixels, &image.width, &image.height);
  return image;
}

void PlayDriver::Close() {
  if (main_ == nullptr) return;
  if (running_) {
    Platform::SyntheticInput::Close();
    for (int i = 0; i < kPassesToQuit && Pass(); ++i) {
    }
  }
  running_ = false;
  main_->Destroy();
  main_.reset();
}

bool PlayDriver::Run(const PlayScript& script, std::string* error) {
  using Kind = PlayScript::Step::Kind;
  using Platform::SyntheticInput;
  for (const PlayScript::Step& step : script.steps) {
    if (!running_) return Fail(error, step, "the game has ended");
    switch (step.kind) {
      case Kind::kWait:
        RunFrames(step.count);
        break;
      case Kind::kKey:
        input_.Key(step.text, true);
        input_.Key(step.text, false);
        break;
      case Kind::kKeyDown:
      case Kind::kKeyUp:
        input_.Key(step.text, step.kind == Kind::kKeyDown);
        break;
      case Kind::kChar:
        input_.Text(step.text);
        break;
      case Kind::kMove:
        input_.Move(step.x, step.y);
        break;
      case Kind::kClick:
      case Kind::kRightClick: {
        const uint8_t button = step.kind == Kind::kClick ? SyntheticInput::kLeft : SyntheticInput::kRight;
        input_.Move(step.x, step.y);
        input_.Button(button, true, step.x, step.y);
        input_.Button(button, false, step.x, step.y);
        break;
      }
      case Kind::kDoubleClick:
        // A frame between the clicks: a screen that times its double clicks on the game clock sees
        // the second press a frame later, well within its interval, and not at the same instant.
        input_.Move(step.x, step.y);
        for (uint8_t clicks = 1; clicks <= 2; ++clicks) {
          if (clicks == 2 && !RunFrames(1)) return Fail(error, step, "the game has ended");
          input_.Button(SyntheticInput::kLeft, true, step.x, step.y, clicks);
          input_.Button(SyntheticInput::kLeft, false, step.x, step.y, clicks);
        }
        break;
      case Kind::kPress:
      case Kind::kRelease:
        input_.Move(step.x, step.y);
        input_.Button(SyntheticInput::kLeft, step.kind == Kind::kPress, step.x, step.y);
        break;
      case Kind::kWheel:
        input_.Move(step.x, step.y);
        input_.Wheel(step.x, step.y, step.count);
        break;
      case Kind::kShot: {
        if (framesRun_ == 0) return Fail(error, step, "no frame has been drawn yet (wait first)");
        // Shots are read back by the tests or looked at once: packed for speed, not size.
        if (!PngWriter::Write(step.text, Capture(), PngWriter::Packing::kFast))
          return Fail(error, step, "cannot write \"" + step.text + "\"");
        break;
      }
      case Kind::kNewGame: {
        SGame* running = game();
        SCharacterCreationHost* creation = running->CharacterCreation();
        if (creation == nullptr) return Fail(error, step, "the game has no character creation");
        *creation = SCharacterCreationHost();
        if (!step.skills.empty()) {
          creation->characterName = step.text;
          creation->race = step.count;
          std::copy(step.skills.begin(), step.skills.end(), creation->skills);
        }
        // As character creation ends: the new game, then exploration entered for a new game.
        running->saveManager.StartNewGame();
        if (running->currentState != nullptr) running->currentState->entryParams[0] = 1;
        running->SwitchState(SGame::kStateGame);
        break;
      }
      case Kind::kSave: {
        SGame* running = game();
        static constexpr const char* kScratch = "orvane-play.save";
        if (!running->saveManager.WriteSave(kScratch))
          return Fail(error, step, "the game could not be saved");
        std::error_code failure;
        std::filesystem::copy_file(running->fileStore->GetPath(kScratch), step.text,
                                   std::filesystem::copy_options::overwrite_existing, failure);
        if (failure) return Fail(error, step, "cannot write \"" + step.text + "\"");
        break;
      }
      case Kind::kState: {
        std::ofstream out(step.text, std::ios::app);
        if (!out) return Fail(error, step, "cannot write \"" + step.text + "\"");
        out << StateLine(*game()) << "\n";
        if (!out) return Fail(error, step, "cannot write \"" + step.text + "\"");
        break;
      }
    }
  }
  return true;
}

std::string PlayDriver::StateLine(SGame& running) {
  const std::pair<int32_t, const void*> states[] = {
      {SGame::kStateGame, running.stateGame.get()},
      {SGame::kStateDialog, running.stateDialog.get()},
      {SGame::kStateDialogInterior, running.stateDialogInterior.get()},
      {SGame::kStateInventory, running.stateInventory.get()},
      {SGame::kStateShop, running.stateShop.get()},
      {SGame::kStateDeath, running.stateDeath.get()},
      {SGame::kStateLoadSave, running.stateLoadSave.get()},
      {SGame::kStateMain, running.stateMain.get()},
      {SGame::kStateGenerate, running.stateGenerate.get()},
      {SGame::kStateScene, running.stateScene.get()},
      {SGame::kStateCard, running.stateCard.get()},
      {SGame::kStateSettings, running.stateSettings.get()},
      {SGame::kStateWorkshopWorlds, running.stateWorkshopWorlds.get()},
  };
  int32_t code = -1;
  for (const auto& [candidate, state] : states)
    if (running.currentState != nullptr && state == static_cast<const void*>(running.currentState))
      code = candidate;
  const SStateGame& exploration = *running.stateGame;
  const SDungeonWorld* world = running.currentWorld;
  const std::string worldId = world != nullptr ? std::string(world->id, strnlen(world->id, 4)) : "";
  const std::string mapName = exploration.map != nullptr ? exploration.map->name : "";
  const SPlayer& player = running.player;
  std::ostringstream line;
  line << "{\"code\": " << code << ", \"world\": " << ScreenContents::Quoted(worldId)
       << ", \"map\": " << ScreenContents::Quoted(mapName) << ", \"x\": " << exploration.cellX
       << ", \"y\": " << exploration.cellY << ", \"facing\": " << exploration.facing
       << ", \"mode\": " << exploration.playMode
       << ", \"busy\": " << (exploration.IsBusy() ? "true" : "false")
       << ", \"minutes\": " << exploration.gameMinutes << ", \"health\": " << player.health
       << ", \"healthMax\": " << player.GetMaxHealth() << ", \"mana\": " << player.mana
       << ", \"manaMax\": " << player.GetMaxMana() << ", \"gold\": " << player.gold;
  // ---- Combat (h43): the target panels shown, the selected one and the threat counter.
  line << ", \"targets\": [";
  for (int i = 0; i < 2; ++i) {
    const bool shown = i == 0 ? (exploration.target1 != nullptr || exploration.npcTarget != nullptr)
                              : exploration.target2 != nullptr;
    if (!shown) continue;
    line << (i == 1 && (exploration.target1 != nullptr || exploration.npcTarget != nullptr) ? ", " : "")
         << "{\"name\": " << ScreenContents::Quoted(exploration.targetName[i])
         << ", \"percent\": " << exploration.targetPercent[i]
         << ", \"hostile\": " << (exploration.targetHostile[i] != 0 ? "true" : "false") << "}";
  }
  line << "], \"selectedTarget\": " << exploration.selectedTarget
       << ", \"threat\": " << exploration.threatCounter;
  // ---- Living world and saves (h45): the weather, the music chosen and the jail sentence.
  line << ", \"rain\": " << exploration.rainStrength << ", \"cloud\": " << exploration.cloudLevel
       << ", \"music\": " << ScreenContents::Quoted(exploration.musicName)
       << ", \"jail\": " << exploration.jailFlag;
  // The townsfolk walking near the player: type, window cell and what each is doing.
  line << ", \"townsfolk\": [";
  for (size_t i = 0; i < exploration.townsfolk.size(); ++i) {
    const STownsperson& person = *exploration.townsfolk[i];
    const SMonsterType* type = person.monster != nullptr ? person.monster->type : nullptr;
    line << (i > 0 ? ", " : "")
         << "{\"type\": " << ScreenContents::Quoted(type != nullptr && type->name.name ? type->name.name : "")
         << ", \"x\": " << int(person.currentX) << ", \"y\": " << int(person.currentY)
         << ", \"state\": " << int(person.state) << "}";
  }
  line << "]";
  // The inventory's tab, character sub-page and spell page, kept between visits.
  if (const SStateInventory* inventory = running.stateInventory.get())
    line << ", \"inventory\": {\"mode\": " << inventory->mode
         << ", \"subPage\": " << inventory->characterSubPage << ", \"spellPage\": " << inventory->spellPage
         << ", \"questFilter\": " << inventory->questFilter << "}";
  // The character's five base attributes and the points left to spend on them.
  line << ", \"attributes\": [";
  for (int a = 1; a <= 5; ++a) line << (a > 1 ? ", " : "") << player.attributes[a];
  line << "], \"attributePoints\": " << player.attributePoints;
  // What the screen shows: its texts and pictures, a shown item grid and the view ahead.
  line << ", \"screen\": " << ScreenContents::Of(running).Json();
  line << "}";
  return line.str();
}

}  // namespace OrvaneTools
