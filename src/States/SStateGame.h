#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controls/SState.h"
#include "Display/SDungeonView.h"
#include "Game/SExplorationHost.h"

// The exploration state (state code 1).
class SArchive;
class SDungeonMap;
class SDungeonWorld;

class SStateGame : public SState, public SExplorationHost {
 public:
  static constexpr uint8_t kSaveTag = 'W';
  // The save thumbnail: 256 x 144 RGB565 pixels.
  static constexpr int32_t kThumbnailWidth = 256;
  static constexpr int32_t kThumbnailHeight = 144;
  static constexpr uint32_t kThumbnailBytes = kThumbnailWidth * kThumbnailHeight * 2;

  // The exploration block of a save.
  struct SaveBlock {
    int32_t facing = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t previousCellX = 0;
    int32_t previousCellY = 0;
    int32_t drawDistance = 7;
    int32_t lastStepDirection = 0;
    uint32_t gameMinutes = 0;
    int32_t cloudLevel = 0;
    std::string skyName;
    int32_t rainStrength = 0;
    int32_t rainTarget = 0;
    int32_t rainCountdown = 0;
    int32_t rainDirection = 0;
    int32_t playMode = 1;
    int32_t jailFlag = 0;
    int32_t jailStart = 0;
    std::string jailMapName;
  };
  static void WriteBlock(SArchive& archive, SaveBlock& block);
  // With the version gates; the play mode is read and then set to 1.
  static void ReadBlock(SArchive& archive, int version, SaveBlock& block);

  SStateGame();
  ~SStateGame() override;
  void Attach(SGame* owner) override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;

  // Clears the state for a new game or before a load.
  void Reset();
  // A step or turn animates, a dialog is open, something is pending or the state is not in play.
  bool IsBusy() const;
  void ReleaseHeldInput();
  // The width that message texts wrap to: a share of the view width by the screen layout code.
  int32_t GetMessageWidth() const;
  static int32_t MessageWidth(int32_t viewWidth, int32_t layoutCode);
  // Looks up the state's special pictures after a world is loaded.
  void LookUpSpecialPictures();
  // Points the view's per-index tables at the media store's.
  void ReceiveMediaTables(const SMediaTables& tables) override;

  // Record 3004 of a save.
  void SaveState(SArchive& archive, int version);
  void LoadState(SArchive& archive, int version);
  // After loading onto a surface tile: moves the stored positions by the difference between the
  // draw distance now and at saving, so the player stands on the same tile cell.
  void ApplySurfaceWindowOffset();

  uint8_t gameRunning = 0;  // set while a game is played
  // The full first-person view rectangle and the view control's, logical.
  int32_t viewX = 0;
  int32_t viewY = 0;
  int32_t viewWidth = 0;
  int32_t viewHeight = 0;
  int32_t viewControlX = 0;
  int32_t viewControlY = 0;
  int32_t viewControlWidth = 0;
  int32_t viewControlHeight = 0;
  int32_t areaSoundChannel = -1;
  int32_t rainStrength = 0;  // 0..999
  bool busy = false;
  // What the exploration block keeps.
  int32_t facing = 0;  // degrees
  int32_t cellX = 0;   // the player's cell in the map window
  int32_t cellY = 0;
  int32_t previousCellX = 0;
  int32_t previousCellY = 0;
  int32_t lastStepDirection = 0;
  uint32_t gameMinutes = 0;  // the game clock
  int32_t cloudLevel = 0;    // 0..100
  std::string skyName;
  int32_t rainTarget = 0;
  int32_t rainCountdown = 0;
  int32_t rainDirection = 0;
  int32_t playMode = 1;
  int32_t jailFlag = 0;
  int32_t jailStart = 0;
  std::string jailMapName;
  // The world and map being explored (not owned).
  SDungeonWorld* world = nullptr;
  SDungeonMap* map = nullptr;
  // The game's draw distance less the one the loaded save was made with.
  int32_t surfaceWindowOffset = 0;
  // The view capture the save writer stores with the save header.
  std::vector<uint8_t> thumbnail = std::vector<uint8_t>(kThumbnailBytes, 0);
  SDungeonView dungeonView;
  // The media store's picture flags by picture index (the store owns them).
  uint16_t* pictureFlags = nullptr;
};
