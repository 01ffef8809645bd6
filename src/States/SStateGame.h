#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controls/SState.h"
#include "Display/SDungeonView.h"
#include "Game/SExplorationHost.h"

class SArchive;

// The exploration state (state code 1).
class SStateGame : public SState, public SExplorationHost {
 public:
  SStateGame();
  ~SStateGame() override;
  void Attach(SGame* owner) override;

  void Reset() override;
  // A step or turn animates, a dialog is open, something is pending or the state is not in play.
  bool IsBusy() const;
  void ReleaseHeldInput();
  int32_t GetMessageWidth() const override;
  Rect GetViewRect() const override;
  void LookUpSpecialPictures() override;
  void ClearHandSprites() override;
  // Points the view's per-index tables at the media store's.
  void ReceiveMediaTables(const SMediaTables& tables) override;
  void SaveState(SArchive& archive, int version) override;
  void LoadState(SArchive& archive, int version) override;
  void ApplySurfaceWindowOffset() override;
  // Moves the game clock on by whole hours.
  void AdvanceHours(int32_t hours);

  // ---- The event queue and the gauges, as the player's rules use them.
  void QueueMessage(const char* text, int32_t buttonMask, const char* sound) override;
  void AppendToLastMessage(const char* text, int32_t colourIndex) override;
  void QueueShipTravel(const char* target, const char* text) override;
  void QueueEvent(const SGameEvent& event) override;
  void SetHealthGauge(int32_t percent, const std::string& label) override;
  void SetManaGauge(int32_t percent, const std::string& label) override;
  void UpdateHandSprites() override;
  std::vector<SGameEvent> events;
  int32_t healthPercent = 0;
  std::string healthLabel;
  int32_t manaPercent = 0;
  std::string manaLabel;
  uint32_t handSpriteUpdates = 0;

  // The full first-person view rectangle and the view control's, logical.
  int32_t viewX = 0;
  int32_t viewY = 0;
  int32_t viewWidth = 0;
  int32_t viewHeight = 0;
  int32_t viewControlX = 0;
  int32_t viewControlY = 0;
  int32_t viewControlWidth = 0;
  int32_t viewControlHeight = 0;
  bool busy = false;
  SDungeonView dungeonView;
  // The media store's picture flags by picture index (the store owns them).
  uint16_t* pictureFlags = nullptr;
  uint32_t pictureFlagCount = 0;
  uint16_t* GetPictureFlags(uint32_t& count) override {
    count = pictureFlagCount;
    return pictureFlags;
  }

  // ---- Map objects' requests. Until the state has its map window, questions and moves wait here for
  // the state's turn, and no window cell is the player's; messages join the event queue.
  void QueueLockQuestion(const char* text, SDungeonMap* map, SMapEntry* entry, SMapCell* cell,
                         SMapObject* object, bool offerDisarm, bool offerForce, bool offerOpen) override;
  void QueueMoveQuestion(const char* target, const char* question, int moveMode, int flag) override;
  void MoveToMapObject(const char* target, int moveMode) override;
  void QueueTravel(const char* target, int moveMode) override;
  bool IsPlayerCell(const SMapCell* cell) const override;
  bool HasSideOpening() const override;
  int32_t GetCellItemWeight(const SMapEntry* entry, const SMapCell* cell) const override;
  void ShowPlayerDamage(int32_t amount, int32_t direction) override;
  std::vector<std::string> pendingTexts;
  std::string pendingMoveTarget;
  int32_t pendingMoveMode = 0;
  // ---- End of the map objects' block.

  // ---- Script requests. Until the state has its map window and event handling, the requests are
  // kept here and no entry is found in the window.
  void FlushCellRefreshes() override;
  void QueueMoveToJail(const char* prison) override;
  void QueueTalkToNpc(const char* npc) override;
  void QueuePlayScene(const char* scene) override;
  void SetSkyName(const char* name, int32_t cloud) override;
  void UpdateSky() override;
  void LocateMapObject(SDungeonMap* map, SMapEntry* entry, int32_t& x, int32_t& y, int32_t& side,
                       int32_t& layer) override;
  void GetObjectWindowPosition(SDungeonMap* map, SMapEntry* entry, int32_t& x, int32_t& y) override;
  SMapObject* GetMapObjectMedia(SDungeonMap* map, SMapEntry* entry) override;
  SMapCell* GetCell(int32_t x, int32_t y) override;
  int32_t GetMapX() const override;
  int32_t GetMapY() const override;
  void FormatDayAndTime(std::string& text) const override;
  void PassTime(int32_t days, int32_t hours, int32_t minutes) override;
  int32_t SetMonstersAggressive(int32_t radius, int32_t attract) override;
  std::string pendingJail;
  std::string pendingTalk;
  std::string pendingScene;
  uint32_t skyUpdates = 0;
  // ---- End of the script requests.
};
