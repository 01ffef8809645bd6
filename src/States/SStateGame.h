#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Controls/SButtonCtrl.h"
#include "Controls/SCompassCtrl.h"
#include "Controls/SGameMapCtrl.h"
#include "Controls/SGaugeCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SPortraitCtrl.h"
#include "Controls/SState.h"
#include "Dialogs/SDialogEnchantItem.h"
#include "Dialogs/SDialogGameMap.h"
#include "Dialogs/SDialogLockpick.h"
#include "Dialogs/SDialogMarkRecall.h"
#include "Dialogs/SDialogPotion.h"
#include "Dialogs/SDialogRest.h"
#include "Dialogs/SDialogShipTravel.h"
#include "Dialogs/SDialogSpellbook.h"
#include "Core/View/ViewCell.h"
#include "Core/View/ViewFloor.h"
#include "Core/View/ViewItemPile.h"
#include "Core/View/ViewMonster.h"
#include "Core/View/ViewObject.h"
#include "Core/View/ViewSide.h"
#include "Core/View/ViewUpperCell.h"
#include "Display/SDungeonView.h"
#include "Game/SExplorationHost.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"
#include "MapObjects/SMapObjectKind27.h"
#include "States/SAutomapWindow.h"

class Random;
class SArchive;
class SItemList;
class SMapEntry;
class SMapObject;
class SMonster;

// The two ways a direction is numbered: the direction index (0 north, 1 east, 2 south, 3 west) walks
// the cell sides and offsets; the facing code (0 north, 1 west, 2 south, 3 east) is the facing angle
// divided by 90.
enum class Direction : uint8_t { kNorth = 0, kEast = 1, kSouth = 2, kWest = 3 };
enum class FacingCode : uint8_t { kNorth = 0, kWest = 1, kSouth = 2, kEast = 3 };
inline FacingCode FacingCodeOfAngle(int32_t degrees) {
  return static_cast<FacingCode>(((degrees % 360 + 360) % 360) / 90);
}
inline Direction DirectionOfAngle(int32_t degrees) {
  return static_cast<Direction>((360 - (degrees % 360 + 360) % 360) % 360 / 90);
}
// The two codes run opposite ways round from north, so one rule converts both ways.
inline Direction DirectionOf(FacingCode code) {
  return static_cast<Direction>((4 - int(code)) % 4);
}
inline FacingCode FacingCodeOf(Direction direction) {
  return static_cast<FacingCode>((4 - int(direction)) % 4);
}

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

  // ---- The state's life: entering, leaving, drawing and the lookup tables.
  int32_t Enter(int32_t p0, int32_t p1, int32_t p2, int32_t p3) override;
  void Leave() override;
  int32_t Resume() override;
  void Draw() override;
  void Relayout() override;
  void DrawView();
  void UpdateStatusIcons();
  void BuildLayout();
  // Moves the player at once to the cell of the entry of that name (the start entry of a new game).
  // False, with nothing changed, when no loaded world has the entry.
  bool MoveNow(const char* target, int moveMode);
  // The light arrays: (2r + 2)^2 entries each, allocated at the first Attach.
  std::vector<uint16_t> lightA;
  std::vector<uint16_t> lightB;
  std::vector<uint8_t> lightC;
  uint32_t lightAllocations = 0;
  SWindow* activeDialog = nullptr;  // the dialog that takes input and draws over the state
  int32_t subX = 0x8000;
  int32_t subY = 0x8000;
  int32_t shakeX = 0;
  int32_t shakeY = 0;
  bool turning = false, stepping = false, bumping = false;
  size_t pendingActions = 0;  // first-person actions other than damage indicators
  size_t activeMonsters = 0;  // entries of the active-monster list
  bool monsterTurnPending = false;
  bool monstersActing = false;  // a monster near still counts down its action
  bool earlyTurn = false;
  uint32_t tickTime = 0;
  int32_t inventoryPage = 0;
  Rect viewRect;
  // Operations of later work that the state already calls; each counts its calls.
  struct LaterCalls {
    uint32_t updateSky = 0, invalidateView = 0, lightPasses = 0, updateShelter = 0;
    uint32_t collectAnimated = 0, rebuildTownsfolk = 0, ambientSounds = 0, updateRain = 0;
    uint32_t targetPanels = 0, renderView = 0;
  } later;
  void UpdateSky(bool rebuildTownsfolk);
  void InvalidateView();
  void UpdateShelter() { ++later.updateShelter; }
  void CollectAnimatedSurfaces();
  void RebuildTownsfolk() { ++later.rebuildTownsfolk; }
  void UpdateAmbientSounds(bool) { ++later.ambientSounds; }
  void UpdateRain(bool start);
  void LayoutTargetPanels() { ++later.targetPanels; }

  // ---- The state's dialogs; the active one takes input and draws over the state.
  SDialogGameMap gameMapDialog;
  SDialogSpellbook spellbookDialog;
  SDialogLockpick lockpickDialog;
  SDialogPotion potionDialog;
  SDialogRest restDialog;
  SDialogShipTravel shipTravelDialog;
  SDialogMarkRecall markRecallDialog;
  SDialogEnchantItem enchantItemDialog;

  // ---- The side panel and its layouts by screen shape.
  enum Button {
    kAttack,
    kSpellbook,
    kPotion,
    kRest,
    kWeaponSet1,
    kWeaponSet2,
    kTurnLeft,
    kForward,
    kTurnRight,
    kStrafeLeft,
    kBack,
    kStrafeRight,
    kMenu,
    kButtonCount
  };
  void Layout16x9();
  void Layout4x3();
  void Layout3x4();
  void LayoutI9x16();
  void LayoutI16x9();
  void UpdateWeaponSetButtons();
  SImageCtrl panelPicture, compassFrame, mapFrame, portraitFrame, healthFrame, manaFrame, arrowsPicture;
  SCompassCtrl compass;
  // Where the automap goes; the automap control itself comes with the automap.
  Rect automapRect{};
  std::string automapTooltip;
  SPortraitCtrl portrait;
  SGaugeCtrl healthGauge, manaGauge;
  SButtonCtrl buttons[kButtonCount];
  SImageCtrl statusIcons[4];

  // ---- The map window: cells around the player in window coordinates (x east, y south).
  struct WindowSection {
    int32_t dx, dy, sourceX, sourceY, width, height, windowX, windowY;
  };
  static constexpr int32_t kDirectionOffsets[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  void BuildWindowTables(int32_t drawDistance);
  void AllocateWindow();
  void FreeWindow();
  void ClearWindow();
  SMapCell* GetCell(int32_t x, int32_t y) override;
  SMapCellLayer* GetLayerCell(int32_t x, int32_t y);
  int32_t GetSectionIndex(int32_t x, int32_t y) const;
  // The map that holds the cell: the section's on the surface, the current map in a dungeon.
  SDungeonMap* GetMapAt(int32_t x, int32_t y) const;
  bool FindWindowMap(const SDungeonMap* candidate) const override;
  int32_t WindowToMapX(int32_t x, int32_t y) const;
  int32_t WindowToMapY(int32_t x, int32_t y) const;
  void WindowToTileCoords(int32_t& x, int32_t& y) const;
  const char* GetMapNameAt(int32_t x, int32_t y) const;
  bool MapToWindow(const SDungeonMap* source, int32_t mapX, int32_t mapY, int32_t& x, int32_t& y) const;
  SMapEntry* FindMapObject(int32_t x, int32_t y, uint8_t id) const;
  SItemList* FindItemList(int32_t x, int32_t y, uint8_t id) const;
  SMonster* FindMonster(int32_t x, int32_t y, uint8_t id) const;
  // Direction -1 is the facing one; null outside the window, the outputs still set.
  SMapCell* GetFacingCell(int32_t direction, int32_t& x, int32_t& y, int32_t& side, SDungeonMap*& cellMap);
  bool IsCellExplored(int32_t x, int32_t y) const;
  void GetObjectWindowPosition(const SDungeonMap* source, const SMapEntry* entry, int32_t& x,
                               int32_t& y) const override;
  void LocateMapObject(const SDungeonMap* source, const SMapEntry* entry, int32_t& x, int32_t& y,
                       int32_t& side, int32_t& layer) override;
  SMapObject* GetMapObjectMedia(const SDungeonMap* source, const SMapEntry* entry) override;
  // Occupant slots 1 and 2 are the low and high halves of the cell's occupant word.
  static uint16_t Occupant(const SMapCell& cell, int slot);
  static void SetOccupant(SMapCell& cell, int slot, uint16_t id);

  // ---- Loading the window and keeping its occupants.
  void LoadWindow();
  void UpdateMapResources();
  void NumberViewEntities();
  bool PlaceItemListAt(SDungeonMap& source, SItemList& pile, int32_t mapX, int32_t mapY);
  bool PlaceMonsterAt(SDungeonMap& source, SMonster& monster, int32_t mapX, int32_t mapY);
  void RemoveMonster(SDungeonMap& source, SMonster& monster) override;
  SItemList* CreateItemPileAt(int32_t x, int32_t y);
  bool IsCentreObjectBlocking(const SDungeonMap& source, const SMapCell& cell) const;
  SMapCell* GetMonsterFreeCell(const SDungeonMap& source, int32_t x, int32_t y);
  void UpdateOccupantPositions();
  void GetOccupantPosition(int32_t x, int32_t y, int32_t& subCellX, int32_t& subCellY, bool wide, bool first,
                           bool second) const;
  void MarkExploredAround();
  bool IsViewBlockingWall(int32_t x, int32_t y) const;
  void ClearAllEntryMarks();
  // The loaders' calls: the monster's and pile's own map cell is where they go.
  void PlaceMonster(SMonster& monster, SDungeonMap& source, int32_t x, int32_t y) override;
  void PlaceItemList(SItemList& pile, SDungeonMap& source, int32_t x, int32_t y) override;
  // View numbers index tables of this many records; 0 is none, so 255 entities at most are drawn.
  static constexpr int32_t kViewRecords = 256;
  int32_t radius = 7;
  int32_t windowSize = 35;
  WindowSection sections[9] = {};
  SDungeonMap* sectionMaps[9] = {};
  std::vector<SMapCell> cells;
  std::vector<SMapCellLayer> layerCells;
  uint16_t monsterViewCounter = 1;
  uint16_t pileViewCounter = 1;
  // Sub-cell positions of occupants by view number, as the view records will take them.
  struct OccupantPosition {
    int32_t x = 0x8000, y = 0x8000;
  };
  OccupantPosition occupantPositions[kViewRecords];
  // Monsters that a removal takes out of the townsfolk or active-monster list (kept by later work).
  std::vector<SMonster*> townsfolk;
  std::vector<SMonster*> activeMonsterList;
  // The displacement's random source; the game's when null.
  Random* random = nullptr;
  bool deferPlacement = false;
  std::vector<SMonster*> deferredMonsters;
  std::vector<SItemList*> deferredPiles;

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
  // ---- Furnishings requests. Until conversations, shops and the container view are the state's,
  // nobody answers, nothing opens and the window has no cell under the player.
  int32_t TalkToNpcObject(SDungeonMap* map, SMapEntry* entry, SMapObject* object, bool& noAnswer) override;
  int32_t OpenContainer(SDungeonMap* map, SMapEntry* entry) override;
  void MarkEnteredThroughDoor() override;
  SMapCell* GetPlayerMapCell() override;
  // ---- End of the furnishings requests.

  // ---- Script requests. Until the state has its map window and event handling, the requests are
  // kept here and no entry is found in the window.
  void FlushCellRefreshes() override;
  void QueueMoveToJail(const char* prison) override;
  void QueueTalkToNpc(const char* npc) override;
  void QueuePlayScene(const char* scene) override;
  void SetSkyName(const char* name, int32_t cloud) override;
  void UpdateSky() override;
  int32_t GetMapX() const override;
  int32_t GetMapY() const override;
  void FormatDayAndTime(std::string& text) const override;
  void PassTime(int32_t days, int32_t hours, int32_t minutes) override;
  int32_t SetMonstersAggressive(int32_t radius, bool attract) override;
  std::string pendingJail;
  std::string pendingTalk;
  std::string pendingScene;
  uint32_t skyUpdates = 0;
  // ---- End of the script requests.

  // ---- View: the first-person view records of the window, their pools, sky and fog, animation.
  // Pools are indexed from 1 (0 none) and never pass their capacity; records equal in every byte
  // are shared, the ones of cells whose objects carry map entries stay private.
  template <typename Record>
  struct ViewPool {
    std::vector<Record> records;  // capacity + 1, entry 0 unused
    std::vector<uint16_t> used;   // in creation order
    std::vector<uint8_t> shared;  // 1 shared by content, 0 private
    std::unordered_multimap<uint64_t, uint16_t> byHash;
    void Allocate(size_t capacity);
    void Empty();
    bool Full() const { return used.size() + 1 >= records.size(); }
    // Sharing: an equal shared record's index, else a new entry; a private cell keeps its own.
    uint16_t Intern(uint16_t current, bool shareable, const Record& record, bool& overflow);
  };
  ViewPool<ViewFloor> floorPool;
  ViewPool<ViewObject> centrePool;
  ViewPool<ViewSide> sidePool;
  std::vector<ViewCell> viewCells;
  std::vector<ViewUpperCell> viewUpperCells;
  std::vector<ViewItemPile> pilePictures;  // by pile view number
  std::vector<ViewMonster> monsterViews;   // by monster view number
  // Each window cell's map view as the automap reads it: ground and the centre and side codes.
  struct CellMapView {
    uint16_t ground = 0;
    uint16_t centre = 0;
    uint16_t side[4] = {};
  };
  std::vector<CellMapView> cellMapViews;
  // Fog in cells; the view record holds them in view units.
  int32_t fogStartCells = 0;
  int32_t fogEndCells = 1;
  uint8_t skyPresetFlags = 0;
  uint8_t thunderFlash = 0;
  std::string viewMapName;
  bool rebuildingView = false;
  bool viewOverflow = false;
  // Kind-3 surfaces found at the last window load, with their current frames.
  std::vector<SMapObject*> animatedSurfaces;
  std::vector<uint16_t> animatedFrames;
  void AllocateViewRecords();
  void LoadWindowPictures();
  void PointViewAtRecords();
  void ApplySkySettings();
  // Hands the records to the display's renderer for this frame; nothing without a map or a display.
  void RenderView();
  uint16_t BuildCellView(int32_t x, int32_t y);
  void BuildLayerView(int32_t x, int32_t y);
  uint16_t BuildFloorRecord(int32_t x, int32_t y);
  void FillCellSide(int32_t x, int32_t y, int32_t direction, ViewSide& record, bool& isPrivate);
  void RefreshCellSide(int32_t x, int32_t y, int32_t direction);
  void RefreshLayerSide(int32_t x, int32_t y, int32_t direction);
  void ApplyCellRefresh(const SDungeonMap* source, int32_t layer, int32_t x, int32_t y, int32_t side);
  int32_t TextureEdgeVariant(int32_t x, int32_t y);
  int32_t WallConnectionTile(int32_t x, int32_t y, const SMapCell& cell);
  int32_t LayerConnectionTile(int32_t x, int32_t y, const SMapCellLayer& layer);
  int32_t SurfaceConnectionMask(bool ceiling, int32_t x, int32_t y);
  uint16_t NumberPile(SItemList& pile);
  void AnimateSurfaces();
  void AnimateDoors();
  void UpdateTownsfolkSprites();
  void AdvanceMonsterFrames();
  void UpdateMonsterActions();
  ViewMonster* GetMonsterDisplay(uint16_t displaySlot) override;
  // The 47 masks that survive the corner rule: tile number and border ordinal of every 8-bit mask.
  static int32_t CornerRule(int32_t mask);
  static int32_t TileOfMask(int32_t mask);
  static int32_t BorderOrdinal(int32_t mask);
  // ---- End of the view.
  // ---- Walking: the update loop and its tickers, keys, steps, turns, cell events and passability.
  int32_t Update() override;
  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t OnKeyUp(int32_t gameKey) override;
  // Tickers A..M; instants are 64-bit so that a long game never stops them.
  enum Ticker { kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM, kTickerCount };
  static constexpr int32_t kTickerPeriods[kTickerCount] = {17, 15, 200, 100, 200, 100, 75,
                                                           950, 50, 50, 30, 12, 10000};
  int64_t walkTickTime = 0;  // the state's accumulated milliseconds
  int64_t tickerLast[kTickerCount] = {};
  int32_t tickerCounters[kTickerCount] = {};
  // The passes a frame ran, as ticker letters ('B' for a pass where B ticked), for checks.
  std::string lastPasses;
  int32_t StepForward();
  int32_t StepBackward();
  int32_t StrafeLeft();
  int32_t StrafeRight();
  int32_t TryStep(int32_t direction, int32_t key);
  int32_t StepBack();
  void TurnLeft();
  void TurnRight();
  void TurnTo(int32_t facingCode);
  void StartTurn(int32_t target, int32_t degreesPer30);
  void AnimateStep();
  void AnimateBump();
  void AnimateTurn();
  void AnimateShake();
  int32_t RepeatPressedArrow();
  int32_t RepeatHeldKey();
  int32_t StartKeyAction(int32_t key);
  int32_t FireCellEvent(int32_t event, int32_t flags, SDungeonMap* cellMap, SMapCell* cell, int32_t x, int32_t y,
                        int32_t side, bool query, bool* answered);
  void FireStepOn();
  int32_t UseFront(int32_t direction, int32_t target);
  bool IsSolidCell(int32_t x, int32_t y);
  bool IsWalkThroughObject(int32_t x, int32_t y);
  bool IsNoWalkCell(int32_t x, int32_t y);
  bool IsCellBlocked(const SMonster* monster, int32_t direction, int32_t x, int32_t y);
  void ProcessEvent(bool newest);
  // One game minute passes (the clock's effects come with the clock).
  void AdvanceMinute() { ++gameMinutes; }
  uint32_t Now() const;
  uint32_t FrameMilliseconds() const;
  uint8_t heldKeys[9] = {};
  int32_t pressedArrow = 0;
  int32_t blockedKey = 0;
  uint32_t blockedUntil = 0;
  int32_t selectedTarget = 0;
  int32_t stepVelocityX = 0, stepVelocityY = 0;
  int32_t footstepDelay = 0;
  uint32_t bumpT1 = 0, bumpT2 = 0, bumpT3 = 0;
  uint32_t bumpFrom = 0;  // the previous frame's instant the bump last advanced from
  int32_t turnTarget = 0;
  uint32_t turnEnd = 0;
  float turnAngle = 0;
  int32_t turnStep = 0;
  bool shaking = false;
  bool useResult = false;
  bool viewRefreshRequest = false;
  uint32_t stepCount = 0;
  uint32_t footsteps = 0;
  // ---- End of walking.

  // ---- World (h40)
  // The side panel's automap, made with the first layout (its pictures come with the interface), and
  // the map window as it reads it.
  std::unique_ptr<SGameMapCtrl> automap;
  SAutomapWindow automapWindow{*this};
  void PlaceAutomap(const Rect& r);
  // The automap's icon codes that a cell's centre object and its own side objects show.
  uint16_t CentreMapIcon(int32_t x, int32_t y, SMapObject& object, const SMapEntry* entry);
  uint16_t SideMapIcon(int32_t x, int32_t y, int32_t side);
  // Light: each cell's light from animated light sources, spread a fifth past open corners; the
  // light sources' animation. Cells flagged built-in draw their centre through the state's own
  // kind-27 object.
  void UpdateLights(bool centres, bool sides);
  void AnimateLightSources(bool centres, bool sides);
  static bool IsLightSourceKind(int kind);
  static bool IsBuiltInCentre(const SMapCell& cell);
  SMapObject& BuiltInObject();
  SMapObjectKind27 builtInObject;
  SMapEntry* CellEntry(int32_t x, int32_t y, uint8_t id) const;
  bool IsPresentWall(int32_t x, int32_t y);
  bool IsPresentLayerWall(int32_t x, int32_t y);
  // ---- End of World (h40)
};
