#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Window/SyntheticInput.h"
#include "common/PlayScript.h"
#include "common/RgbaImage.h"
#include "common/TempDir.h"

class DisplayDriverGL;
class MainWindow;
class SGame;

namespace OrvaneTools {

// Runs the real game, MainWindow and SGame, on SDL's offscreen video driver with Mesa's software GL,
// the manual audio output and a user folder of its own, and plays input into it frame by frame: what
// orvane-play and the end-to-end tests use.
//
// Frames are stepped: each pass of the loop (the window's events drained, then one update and render)
// starts kFrameMilliseconds after the one before, whatever it cost, mixes one buffer of sound of the
// same length, and never sleeps. Within a pass every clock reading moves on by a millisecond, so no
// wait on the clock can stall. The random seed is fixed. Everything the driver replaces is the
// process's, so one driver runs at a time.
class PlayDriver {
 public:
  static constexpr uint32_t kFrameMilliseconds = 30;

  struct Options {
    // A data.pak, a folder holding one (that archive) or a resource folder, mounted where the program
    // finds its own; empty: the data.pak beside the running program.
    std::string data;
    // The window's client size, which config.ini asks for; the offscreen display is made that size.
    int32_t width = 1920;
    int32_t height = 1080;
    uint32_t seed = 1;
    // The view's draw distance in cells (7..21); 0 keeps what config.ini says.
    int32_t drawDistance = 0;
    // A folder that keeps the user's folders across runs (its "saved" and "docs"); empty: a temporary
    // folder removed with the driver.
    std::string user;
  };

  explicit PlayDriver(const Options& options);
  // The game data Start mounts for Options::data: the data.pak beside the program when it is empty,
  // the data.pak a folder holds, else the path itself; empty, with a one-line reason in `error`, when
  // the path is missing.
  static std::string ResolveData(const std::string& data, std::string* error);
  // Whether ResolveData's answer can hold the game's data: false, with a one-line reason, for a
  // folder without the game database, such as a game's folder that keeps its data in a "data" folder.
  // (Start lets the game meet such a folder: its fatal report names what it missed.)
  static bool HoldsGameData(const std::string& data, std::string* error);
  // One JSON line about the running game: the state code, where the player stands, the play mode,
  // the clock, the player's pools and gold, the weather and music, the townsfolk near, and what the
  // screen shows (ScreenContents).
  static std::string StateLine(SGame& running);
  // Closes a game still running, puts back what the driver replaced and removes its folder.
  ~PlayDriver();
  PlayDriver(const PlayDriver&) = delete;
  PlayDriver& operator=(const PlayDriver&) = delete;

  // The user's "Saved Games" and "Documents" folders, empty until the game writes there; files put
  // there before Start are the user's own (config.ini in SavedGamesFolder()/Orvane is kept, but for
  // the window size and mode).
  std::string SavedGamesFolder() const { return UserFolder() + "/saved"; }
  std::string DocumentsFolder() const { return UserFolder() + "/docs"; }
  std::string UserFolder() const {
    return options_.user.empty() ? std::string(folder_.path()) : options_.user;
  }

  // Sets the process up as the program does (resource factories, locations, the font's code points)
  // on the data and starts the game: the main window is created and the game's start-up ends in the
  // main menu. A fatal report ends it as anywhere else.
  void Start();
  // Runs passes of the main loop; false once the game has ended (the quit request came).
  bool RunFrames(int32_t count);
  // The same, with none of the frames rasterised: for stepping the game on to a state that is read
  // from the game, not from the picture. Capture answers an empty image until RunFrames draws again.
  bool RunFramesUnseen(int32_t count);
  bool IsRunning() const { return running_; }
  // Frames updated and drawn so far (a paused game runs passes without frames).
  int32_t FramesRun() const { return framesRun_; }

  // Input, queued as the devices would deliver it: the next pass hands it to the game.
  Platform::SyntheticInput& Input() { return input_; }

  // The frame drawn last, as it went to the window (window pixels); empty after unseen frames.
  RgbaImage Capture() const;
  // Asks the window to close as its user would, runs passes until the game's quit request ends the
  // loop, then destroys the window and the game as the program's exit does.
  void Close();

  // Plays a script; false at the first step that cannot be done, with a message naming its line.
  bool Run(const PlayScript& script, std::string* error);

  MainWindow* mainWindow() const { return main_.get(); }
  SGame* game() const;

 private:
  // One pass of the main loop; false once the quit request came.
  bool Pass();
  // Runs passes, rasterising only the last when `lastSeen` is set.
  bool RunFrames(int32_t count, bool lastSeen);
  // The running game's GL display driver once it has its device; null before and after.
  DisplayDriverGL* GLDriver() const;
  void MixSound();
  void InstallProcessHooks();
  void RemoveProcessHooks();

  Options options_;
  TempDir folder_;
  std::unique_ptr<MainWindow> main_;
  Platform::SyntheticInput input_;
  std::vector<int16_t> sound_;
  bool hooksInstalled_ = false;
  bool running_ = false;
  int32_t framesRun_ = 0;
  bool lastFrameUnseen_ = false;
};

}  // namespace OrvaneTools
