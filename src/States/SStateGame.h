#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Controls/DialogText.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SCompassCtrl.h"
#include "Controls/SGameMapCtrl.h"
#include "Controls/SGaugeCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/SPortraitCtrl.h"
#include "Controls/SState.h"
#include "Core/View/ViewCell.h"
#include "Core/View/ViewFloor.h"
#include "Core/View/ViewItemPile.h"
#include "Core/View/ViewMonster.h"
#include "Core/View/ViewObject.h"
#include "Core/View/ViewSide.h"
#include "Core/View/ViewUpperCell.h"
#include "Dialogs/SDialogEnchantItem.h"
#include "Dialogs/SDialogGameMap.h"
#include "Dialogs/SDialogLockpick.h"
#include "Dialogs/SDialogMarkRecall.h"
#include "Dialogs/SDialogPotion.h"
#include "Dialogs/SDialogRest.h"
#include "Dialogs/SDialogShipTravel.h"
#include "Dialogs/SDialogSpellbook.h"
#include "Display/View/SDungeonView.h"
#include "Game/SExplorationHost.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"
#include "MapObjects/SMapObjectKind27.h"
#include "States/SAutomapWindow.h"
#include "States/SFpsAction.h"
#include "States/STownsperson.h"

class Random;
class SArchive;
class SItemList;
class SMapEntry;
class SMapObject;
class SMonster;
class SItemEntry;
class SMapObjectDoor;
class SNpcType;
class SSpell;
class SSpellEffect;
class SItemAnimation;
class SMediaVariant;
class SSound;
class SMonsterType;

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
  // The attack button and the six arrows shown released; the game forgets them as its pressed control
  // when asked.
  void ReleaseMoveButtons(bool dropPressedControl);
  int32_t GetMessageWidth() const override;
  Rect GetViewRect() const override;
  void LookUpSpecialPictures() override;
  void ClearHandSprites() override;
  // Points the view's per-index tables at the media store's.
  void ReceiveMediaTables(const SMediaTables& tables) override;
  void SaveState(SArchive& archive, int version) override;
  void LoadState(SArchive& archive, int version) override;
  void ApplySurfaceWindowOffset() override;
  std::string BringPartyOntoMap() override;
  // Whether the party can stand on a cell of a map (map cell): one of its stored cells that its steps may
  // enter, no wall and no object that stops it, and no one standing there.
  bool CanPartyStandOn(SDungeonMap& source, const SMapCell& cell, int32_t mapX, int32_t mapY) const;

  // ---- The state's life: entering, leaving, drawing and the lookup tables.
  int32_t Enter(int32_t p0, int32_t p1, int32_t p2, int32_t p3) override;
  void Leave() override;
  int32_t Resume() override;
  void Draw() override;
  void Relayout() override;
  void DrawView();
  void UpdateStatusIcons();
  void BuildLayout();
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
  int32_t inventoryPage = 0;
  Rect viewRect;
  void UpdateSky(bool rebuildTownsfolk);
  void InvalidateView();
  void UpdateShelter();
  void CollectAnimatedSurfaces();
  void RebuildTownsfolk();
  // The day's or the night's townsfolk in the window; the removal takes every townsperson out.
  void PlaceDayTownsfolk();
  void PlaceNightTownsfolk();
  void RemoveTownsfolk(bool clearLists);
  void UpdateAmbientSounds(bool restartRainLoop) { RefreshAmbientSounds(restartRainLoop); }
  void UpdateRain(bool start);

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
  // Where the side panel's automap goes, and its tooltip.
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
  // The window of the game object: its draw distance r and its side N = 2 r + 21.
  void BuildWindowTables(int32_t drawDistance, int32_t size);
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
  static uint16_t NextViewNumber(uint16_t& counter);
  uint16_t NextMonsterDisplaySlot() override;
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
  // The townsfolk near the player that the townsfolk ticker moves.
  std::vector<std::unique_ptr<STownsperson>> townsfolk;
  // The displacement's random source; the game's when null.
  Random* random = nullptr;
  bool deferPlacement = false;
  // While the window reloads, the walkers' saved positions wait for the rebuild after the numbering.
  bool loadingWindow = false;
  std::vector<SMonster*> deferredMonsters;
  std::vector<SItemList*> deferredPiles;

  // ---- The event queue and the gauges, as the player's rules use them.
  void QueueMessage(const char* text, int32_t buttonMask, const char* sound) override;
  void AppendToLastMessage(const char* text, int32_t colourIndex) override;
  void QueueShipTravel(const char* target, const char* text) override;
  void QueueEvent(const SGameEvent& event) override;
  void SetHealthGauge(int32_t percent, const std::string& label) override;
  void SetManaGauge(int32_t percent, const std::string& label) override;
  void UpdateHandSprites() override;  // combat (h43)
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
  // The trap spikes' corners for each facing: the same four points of the part of the cell ahead of
  // the player, turned with the player.
  void BuildTrapCorners();
  int32_t GetCellItemWeight(const SDungeonMap* source, const SMapEntry* entry,
                            const SMapCell* cell) const override;
  void ShowPlayerDamage(int32_t amount, int32_t direction) override;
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
  // The same while this state is the current one. A cell event that opened another state (a
  // container, a talk) leaves its refreshes queued for the return, when the cell has changed.
  void FlushCellRefreshesIfShown();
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
  std::string pendingTalk;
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
  // The window cell whose centre is being built, for the map objects' side-opening question.
  int32_t builtCellX = 0, builtCellY = 0;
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
  void MarkMonsterSprite(uint16_t displaySlot, uint8_t markBits, int32_t sizePercent,
                         const char* pictureName) override;
  // The frame tables of the marks over monsters, by effect name; the view records point into them.
  struct MarkFrames {
    static constexpr int kCapacity = 32;
    uint16_t images[kCapacity] = {};
    int count = 0;
  };
  std::map<std::string, MarkFrames> markFrames;
  // The view's two special pictures, raw pictures of the state's own, painted when it is attached: a
  // mark whose world has no pictures for it shows the first (red), or the second (green) when its
  // flags ask for that one.
  std::vector<uint16_t> specialPictures[2];
  void PaintSpecialPictures();
  // The 47 masks that survive the corner rule: tile number and border ordinal of every 8-bit mask.
  static int32_t CornerRule(int32_t mask);
  static int32_t TileOfMask(int32_t mask);
  static int32_t BorderOrdinal(int32_t mask);
  // ---- End of the view.
  // ---- Walking: the update loop and its tickers, keys, steps, turns, cell events and passability.
  int32_t Update() override;
  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t OnKeyUp(int32_t gameKey) override;
  // Tickers A..M. Their last instants and the periods of A and L are the game object's; the
  // instants are 64-bit so that a long game never stops them.
  enum Ticker { kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM, kTickerCount };
  int32_t TickerPeriod(int ticker) const;
  int64_t tickTime = 0;  // the state's accumulated milliseconds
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
  int32_t FireCellEvent(int32_t event, int32_t flags, SDungeonMap* cellMap, SMapCell* cell, int32_t x,
                        int32_t y, int32_t side, bool query, bool* answered);
  // The occupant that a cell event with these flags reaches: the second with flag 8, else the first
  // with flag 4; 0 for none.
  static uint16_t OccupantOfFlags(const SMapCell& cell, int32_t flags);
  void FireStepOn();
  int32_t UseFront(int32_t direction, int32_t target);
  // A townsperson in the first slot of the player's own cell, in its half towards the direction
  // (0 north .. 3 west); null when there is none.
  SMonster* PersonInFrontHalf(int32_t direction);
  bool IsSolidCell(int32_t x, int32_t y);
  bool IsWalkThroughObject(int32_t x, int32_t y);
  bool IsNoWalkCell(int32_t x, int32_t y);
  // A window cell no map holds: on the surface one of a section with no tile, beyond the edge of the
  // world; in a dungeon one past the map's cells, where the window runs on.
  bool IsBeyondTheWorld(int32_t x, int32_t y) const;
  bool IsCellBlocked(const SMonster* monster, int32_t direction, int32_t x, int32_t y);
  // An aggressive, present creature (no townsperson) within seven cells.
  bool IsEnemyNear();
  void ProcessEvent(bool newest);
  // One game minute passes, with everything that hangs off the clock.
  void AdvanceMinute();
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
  // Set when a creature changed cells; the 30 ms ticker lays the occupants out again.
  bool occupantsMoved = false;
  void TickTargetsAndOccupants();
  uint32_t footsteps = 0;
  // ---- End of walking.

  // ---- World (h40)
  // The side panel's automap, made with the first layout, and the map window as it reads it.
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
  // ---- Magic and actions (h44)
  // The player's actions and their checks. Each refuses with a message when the map, the player's
  // state or a threat forbids it, else opens a dialog, casts or hands over to another state.
  void OpenSpellbook();
  void CastFromSpellbook();
  void OpenPotions();
  void DrinkSelectedPotion();
  void TryRest();
  void Camp();
  void OpenShipTravel(const char* target, const char* text);
  int32_t OpenInventory();
  int32_t OpenItemList(SDungeonMap* pileMap, SItemList* pile);
  bool OpenItemPileHere();
  bool OpenItemPileAt(SDungeonMap* pileMap, int32_t x, int32_t y);
  void StartConversation(const char* npcName);
  int32_t TalkToMonster(SDungeonMap& where, SMapEntry* entry, SMonster& monster) override;
  // Made with its own conversation list the first time a monster talks as it.
  SNpcType* ScratchNpcType() override;
  int32_t StartTalk(SDungeonMap* talkMap, SNpcType* npc, SMapEntry* entry);
  void AskLockQuestion(const char* text, SMapEntry* entry, SMapObject* object, SMapObjectDoor* door,
                       bool offerDisarm, bool offerForce, bool offerOpen);
  void OpenLock();
  void TryDisarm();
  void OpenLockpick();
  void FireTrap(SMapEntry* entry, const SMapObject* object);
  void SwitchWeapons();
  void OpenGameMap();
  // The inventory state's four parameters, set before switching to it.
  int32_t inventoryParams[4] = {};
  SItemList* inventoryPile = nullptr;
  SDungeonMap* inventoryMap = nullptr;
  SMapEntry* inventoryContainer = nullptr;
  // The lock being answered: its entry (trap level in bits 10..13), object (trap kind in bits 4..6 of
  // its flags), door and object kind.
  SMapEntry* lockEntry = nullptr;
  SMapObject* lockObject = nullptr;
  SMapObjectDoor* lockDoor = nullptr;
  int32_t lockKind = 0;
  // The scratch NPC a monster without an NPC record talks as, and the partner of a conversation.
  std::unique_ptr<SNpcType> scratchNpc;
  SNpcType* talkPartner = nullptr;
  SMapEntry* talkEntry = nullptr;
  SDungeonMap* talkMap = nullptr;
  // The threat counter: 4 while an enemy threatens, counted down by the monster turns; 0 none.
  int32_t threatCounter = 0;
  // Spell casting: the gesture, then the cast and the pictures it leaves as first-person actions.
  void StartSpellCast(const SSpell& spell);
  void StartItemCast(SItemEntry* item);
  SFpsAction* CastSpell(const SSpell& spell, int32_t power, bool atCell, bool defer, int32_t x, int32_t y,
                        int32_t side);
  void ShowPotionEffect(const SSpell& spell);
  void ShowSpellEffect(const SSpell& spell, int32_t power) override;
  void ApplySpellToCell(const SSpell& spell, int32_t power, SDungeonMap* cellMap, SMapCell* cell,
                        int32_t direction, int32_t x, int32_t y, int32_t side, SDungeonMap* otherMap,
                        bool splash);
  void ApplySplash(const SSpell& spell, int32_t power, int32_t direction, int32_t x, int32_t y);
  void ApplySplashToCell(const SSpell& spell, int32_t power, SDungeonMap* cellMap, SMapCell* cell,
                         int32_t direction, int32_t x, int32_t y);
  // A monster's spell from its cell (x, y) towards the direction.
  void LaunchMissile(int32_t x, int32_t y, int32_t direction, SMonster& monster, const SSpell& spell,
                     int32_t power) override;
  void CastMonsterSpell(int32_t x, int32_t y, int32_t direction, SMonster& monster, const SSpell& spell,
                        int32_t power, bool atCell);
  void LaunchMonsterMissile(int32_t x, int32_t y, int32_t direction, SDungeonMap& monsterMap,
                            SMonster& monster, SItemAnimation* animation, SMediaVariant* variant) override;
  void MissileHitsMonster(SDungeonMap* cellMap, SMapCell* cell, SMonster& attacker, int32_t x, int32_t y);
  bool StopsMissile(const SMapCell* cell, int32_t x, int32_t y, int32_t direction, int32_t& side) const;
  int32_t CountCellsAhead(int32_t x, int32_t y, int32_t direction);
  bool FindLineTarget(int32_t x, int32_t y, int32_t direction, int32_t& outX, int32_t& outY,
                      bool monsterSearch);
  bool FindSpellTarget(int32_t x, int32_t y, int32_t direction, int32_t& outX, int32_t& outY, int32_t& side,
                       bool monsterSearch);
  // The placement value of a spell picture, or the fallback when the picture is not in the table.
  static int32_t SpellPicturePlacement(const char* picture, int32_t fallback);
  // Spell events and monster information.
  void QueueSpellEvent(int32_t kind, int32_t power) override;
  void QueueMonsterInfo(int32_t duration, SDungeonMap& map, SMonster& monster, int32_t level) override;
  void OpenMark();
  void OpenRecall();
  void CastTownPortal();
  bool FindTownPortalAt(int32_t tileX, int32_t tileY);
  void OpenRechargeFromSpell();
  void OpenEnchantFromSpell(int32_t power);
  void ShowMonsterInfo(SDungeonMap* infoMap, SMonster* monster, int32_t power);
  // Runs one of the handlers above for a spell event (kinds 14 to 18 and 20); false for other kinds.
  bool ProcessSpellEvent(const SGameEvent& event);
  // ---- End of magic and actions.
  // ---- Living world and saves (h45)
  // Saves: the block's fields go through the exploration host; these are the state's commands.
  int32_t QuickSave();
  int32_t QuickLoad();
  int32_t GoToMainMenu();
  DialogText waitText;
  SMessageBox waitBox;
  // The clock: minutes since day 1, 0:00; the day is the hours 6 to 21.
  bool IsDay() const { return !IsNight(); }
  void FormatTime(std::string& text) const override;
  const SMapWindowLookup* MapWindow() const override { return &automapWindow; }
  void OnClockMinute();
  void AdvanceHours(int32_t hours);
  void TickMonsterEffectsAround(uint32_t minutes);
  // The weather: a new roll after hours passed, else one minute of the rain's drift.
  void UpdateWeather(bool newRoll);
  void RollWeather(int32_t lowestTarget);
  int32_t DrawRainTarget(int32_t lowest);
  void UpdateRainSound();
  void StopRainSound();
  // A number below n from the state's random source (the game's when none is set); 0 without one.
  int32_t WeatherDraw(int32_t n);
  // When set, the weather's draws come from here (scripted draws in checks).
  std::function<int32_t(int32_t)> weatherDrawSource;
  uint8_t farThunder = 0;
  int32_t lastThunderSecond = -1000;
  int32_t rainChannel = -1;
  uint32_t lastRainStep = 0;  // the game's milliseconds at the rain's last step
  uint8_t rainHeavy = 0;
  uint8_t roofFlag = 0;
  // Music and ambient sounds: one stream at a time, restarted only when the choice changes; looping
  // voices of the map objects around the player, one per sound and level.
  void UpdateMusic() override;
  void StopMusic() override;
  void PauseSounds(bool pauseMusic, bool stopRainLoop) override;
  std::string ChooseMusic() const;
  void RefreshAmbientSounds(bool restartRainLoop);
  void PlayAmbient(const char* name, int32_t x, int32_t y, int32_t levelCut);
  struct AmbientVoice {
    int32_t channel = -1;
    int32_t level = 0;
    const SSound* sound = nullptr;
  };
  const AmbientVoice* FindAmbientVoice(const SSound* sound, int32_t level) const;
  std::vector<AmbientVoice> ambientVoices;
  std::string musicName;
  int32_t musicChannel = -1;
  uint8_t musicPaused = 0;
  uint8_t musicStopped = 0;
  // ---- End of the living world and saves.
  // ---- Combat (h43): monster turns, first-person actions, the player's blows and the target panels.
  // One monster's part in a turn; cells are window cells.
  struct SMonsterTurn {
    SMonster* monster = nullptr;
    SDungeonMap* map = nullptr;
    uint8_t slot = 0;
    int32_t currentX = 0, currentY = 0;  // the cell of the planning
    uint8_t targetSlot = 0;
    int32_t targetX = 0, targetY = 0;
    int32_t startX = 0, startY = 0;  // follows the monster from cell to cell
    uint8_t side = 0;                // 0 north, 1 east, 2 south, 3 west of the player
    uint8_t kind = 0;  // 1, 2 attack, 3 approach, 4 stand, 5 attack under way, 6 flee, 7 approach, 8 cast
    int32_t moveDistance = 0;
    int32_t speedX = 0, speedY = 0;  // sub-cell units per tick
    int32_t stepX = 0, stepY = 0;
    uint8_t cast = 0;
  };
  using MonsterTurnList = std::vector<std::unique_ptr<SMonsterTurn>>;
  MonsterTurnList activeMonsterList;
  void PlanMonsterTurn(bool early, int32_t x, int32_t y);
  void InsertAtRandom(MonsterTurnList& list, std::unique_ptr<SMonsterTurn> record);
  void DecideMonsterAction(SMonsterTurn& record, int32_t cx, int32_t cy);
  void ChooseMonsterStep(SMonsterTurn& record, int32_t cx, int32_t cy);
  void StartMonsterStep(SMonsterTurn& record);
  void MonsterTurn();
  bool MoveActiveMonster(SMonsterTurn& record);
  bool CanMonsterEnter(const SMonsterTurn& record, int32_t x, int32_t y, int32_t nx, int32_t ny);
  void MoveMonsterToCell(SMonsterTurn& record, int32_t x, int32_t y, int32_t dx, int32_t dy);
  // Whether the cell is taken for this turn; else the slot the mover gets and whether it shares.
  bool IsCellFullForTurn(int32_t x, int32_t y, int32_t& slot, bool& shared, const SMonster* moving);
  bool AreMonstersActing();
  void UpdateThreat();
  int32_t RemoveActiveMonster(const SMonster& monster) override;
  bool TakeActiveMonster(const SMonster& monster, ActivePlace& place) override;
  bool FindActiveMonster(const SMonster& monster, bool& ranged) override;
  SMonsterTurn* FindActiveMonsterRecord(const SMonster& monster);
  void DeleteActiveMonsterEntry(const SMonster& monster);
  void ClearMonsterTurns();
  // Keeps the busy test's counts in step with the lists.
  void SyncCombatCounts();
  int32_t CombatRandom(int32_t n);
  const SMonsterType* creatureSoundType = nullptr;
  int32_t creatureSoundX = 0, creatureSoundY = 0;
  // First-person actions, oldest first; the busy test counts those that are not damage indicators.
  std::vector<std::unique_ptr<SFpsAction>> fpsActions;
  SFpsAction currentStrike;  // the swing or missile whose blow is being resolved
  SFpsAction& AppendFpsAction(int32_t kind);
  void SyncFpsCount();
  void TickFpsActions();
  // The first action of the kind from the direction (-1 any).
  SFpsAction* FindFpsAction(int32_t kind, int32_t direction);
  bool FindMonsterAttack(int32_t direction, std::string& missSound) override;
  void RequestShake();
  bool GrantShake(int32_t ax, int32_t ay, uint32_t t1, uint32_t t2, uint32_t t3);
  void UpdateHandSprites(bool skipOffHand, bool skipWeaponHand);
  void EaseHands();
  void StartHandBobStep();
  void TickHandBob();
  // The hands rise into view: a weapon drawn anew starts low, and every 30-ms tick lifts it.
  void RaiseHands();
  void ShowDamageGauge();
  void ShowEffectDamage(int32_t amount) override;
  void ShowTimedDamage(int32_t amount);
  bool TickDamageIndicator(SFpsAction& action);
  void ShowMonsterAttack(int32_t delay, int32_t direction);
  bool TickMonsterAttack(SFpsAction& action);
  bool TickEmptyLunge(SFpsAction& action);
  void ReactWithShieldHand(const SMonsterTurn& record);
  void Attack();
  void StartAttack();
  bool TickWeaponSwing(SFpsAction& action);
  void StepWeaponHand(SFpsAction& action);
  uint16_t FirstImageSize(const SItemAnimation* animation) const;
  void LaunchPlayerMissile(const SFpsAction& swing);
  void StrikeFacingCell(const SFpsAction* action);
  void PlayStrikeSounds();
  void ResolvePlayerHit(SDungeonMap* cellMap, SMapCell* cell, int32_t x, int32_t y, int32_t side,
                        int32_t penalty);
  // The monster type's own handling of a cell event, for an occupant whose entry names no program.
  void FireMonsterEvent(int32_t event, SDungeonMap& holder, SMonster& monster, int32_t x, int32_t y);
  SItemEntry* WeaponHandItem() const;
  SItemEntry* OffHandItem() const;
  SItemEntry* AmmunitionItem() const;
  static int32_t ItemClassOf(const SItemEntry* entry);
  SItemAnimation* FindHandAnimation(const char* name) const;
  SItemAnimation* AnimationOf(const SItemEntry* entry) const;
  SMediaVariant* VariantOf(const SItemEntry* entry) const;
  SMediaVariant* ParalysedVariantOf(const SItemAnimation* animation) const;
  bool IsPlayerParalysed() const;
  void PlayCombatSound(const char* name, int32_t level);
  void PlayAnimationSound(const SItemAnimation* animation);
  int32_t MoveSpeedUnit() const;
  int32_t shakeAmplitudeX = 0, shakeAmplitudeY = 0;
  uint32_t shakeT1 = 0, shakeT2 = 0, shakeT3 = 0;
  uint32_t shakesRequested = 0, shakesGranted = 0;
  int32_t bobStep = 0, bobFrame = 0;
  int32_t bobMainX = 0, bobMainY = 0, bobOffX = 0, bobOffY = 0;
  // The resting picture and variant each hand (weapon hand, off hand) last showed: another one is a
  // weapon drawn or swapped, which rises into view.
  uint16_t restingHandImages[2] = {};
  uint16_t restingHandVariants[2] = {};
  // Target panels: what the player faces.
  SMonster* target1 = nullptr;
  SMonster* target2 = nullptr;
  const SNpcType* npcTarget = nullptr;
  std::string targetName[2];
  int32_t targetLines[2] = {1, 1};
  uint8_t targetHostile[2] = {};
  int32_t targetPercent[2] = {};
  struct TargetLayout {
    int32_t panelWidth = 0, shortHeight = 0, tallHeight = 0, markerY = 0, textWidth = 0;
    int32_t lineHeight = 0, tallTextHeight = 0, panelX[2] = {}, shortY = 0, tallY = 0;
    int32_t textXMarker[2] = {}, textXPlain[2] = {}, textYShort = 0, textYTall = 0;
  } targetLayout;
  void UpdateTargetInfo();
  void LayoutTargetPanels();
  void DrawTargetPanels();
  void FitTargetName(std::string& name, int32_t& lines);
  // ---- End of combat.
  // ---- Events and travel (h42): message boxes and questions, moves between maps and worlds, jail.
  int32_t OnPointerDown(int32_t x, int32_t y) override;
  int32_t OnPointerUp(int32_t x, int32_t y) override;
  void QueueMoveToMapObject(const char* target, int moveMode) override;
  void QueueTravelFirst(const char* target, int32_t moveMode);
  void QueueTeleport(SDungeonWorld* world, SDungeonMap* map, int32_t x, int32_t y, int32_t facing,
                     int32_t moveMode) override;
  bool IsCurrentWorldId(const char* id) const;
  // A question asked by a script keeps the script's call context for its answer.
  void CaptureQuestionContext(SGameEvent& event) const;
  void ShowQueuedMessage(SGameEvent& event);
  // Hands over to the cut-scene state with the event's scene; a scene the game lacks plays nothing.
  void PlayScene(const SGameEvent& event);
  void AskMoveQuestion(const SGameEvent& event);
  int32_t OnDialogResult(int32_t result);
  int32_t RouteDialogResult(int32_t result);
  void StartTransition(const char* target, int32_t moveMode);
  // Ticks of ticker B a move mode's transition lasts, and the sound it starts with (null: none).
  static int32_t TransitionTicks(int32_t moveMode);
  static const char* TransitionSound(int32_t moveMode, bool male, bool barefoot);
  void TeleportTo(SDungeonWorld* world, SDungeonMap* map, int32_t x, int32_t y, int32_t facing,
                  int32_t moveMode);
  void TickTransition();
  void MoveToMapPosition(SDungeonWorld* world, SDungeonMap* map, int32_t x, int32_t y, int32_t facing,
                         int32_t moveMode);
  void MoveToPosition(int32_t x, int32_t y);
  void EndParalysis();
  void FaceArrivalDirection();
  void SendToJail(const char* prison);
  void ReleaseFromJail();
  DialogText messageText;
  SMessageBox messageBox;
  // The question being answered, when it was a script's.
  bool questionHasScriptContext = false;
  SScriptCallContext questionContext;
  // The pending move question's and the running transition's target: a map object, else a position.
  std::string transitionTarget;
  SDungeonWorld* transitionWorld = nullptr;
  SDungeonMap* transitionMap = nullptr;
  int32_t transitionX = 0, transitionY = 0, transitionFacing = 0;
  int32_t moveMode = 0;
  bool questionStepBack = false;
  int32_t transitionTicks = 0;
  int32_t fadeSteps[5] = {};  // fog start, fog end, red, green, blue
  // ---- End of events and travel.
  // ---- Input (h60): the rest of the input operations, the commands and the inventory's close.
  // A game runs while there is a world with a current map; pointer input waits for one.
  bool GameRuns() const;
  int32_t OnCommand(int32_t command) override;
  int32_t OnChar(uint32_t character) override;
  int32_t OnDoubleClick(int32_t x, int32_t y) override;
  int32_t OnRightDown(int32_t x, int32_t y) override;
  int32_t OnRightUp(int32_t x, int32_t y) override;
  int32_t OnPointerMove(int32_t x, int32_t y, bool leftHeld) override;
  int32_t OnWheel(int32_t x, int32_t y, int32_t delta, bool leftHeld) override;
  // The inventory's close: the item-change event of the container whose use opened it; for a floor
  // pile the same event, only for an object of kind 4 with an entry under the player; and the pile
  // made for the visit taken away again while it is empty.
  void FireContainerClosed(SDungeonMap* containerMap);
  void FirePileClosed(SDungeonMap* pileMap);
  void DropVisitPile();
  // The floor pile that opening the inventory made for this visit, by map and id.
  SDungeonMap* visitPileMap = nullptr;
  uint8_t visitPileId = 0;
  // ---- End of input.
  // ---- Combat and magic in motion (h63): the gesture, flights and effect pictures as actions.
  SFpsAction& StartGesture(const SSpell& spell, int32_t power);
  void TakeParalysedVariants(SFpsAction& action);
  bool TickCastGesture(SFpsAction& action);
  void UseUpCastItem(SFpsAction& action);
  bool TickPortraitEffect(SFpsAction& action);
  bool TickCellEffect(SFpsAction& action);
  void ClearPortraitOverlay();
  const SSpellEffect* FindSpellEffect(const char* name) const;
  SMediaVariant* FindMediaVariant(const char* name) const;
  // Flights: a step of kind 2 or 6; false from AdvanceFlight when the flight left the window or flew
  // its eight cells.
  bool TickMissile(SFpsAction& action);
  bool TickSpellMissile(SFpsAction& action);
  bool AdvanceFlight(SFpsAction& action, int32_t distance, bool& crossed);
  int32_t MissilePenalty() const;
  // The occupant slot (0, 1) of a monster in its cell and whether it shares it; fatal when absent.
  int32_t OccupantSlotOf(int32_t x, int32_t y, const SMonster& monster, bool& shared);
  // A monster that leaves the window leaves no pointer behind in flying missiles.
  void ForgetMonsterInActions(const SMonster& monster);
  // The view record of a window cell (null outside) and its two missile slots.
  ViewCell* ViewCellAt(int32_t x, int32_t y);
  void ClearMissileSlot(const SFpsAction& action);
  void DrawMissileSlot(const SFpsAction& action, uint16_t image, uint16_t variant, int32_t placement);
  // The step sound of a monster starting to walk at (x, y), heard from the player's cell.
  void PlayMonsterStep(int32_t x, int32_t y);
  // ---- End of combat and magic in motion.
  // ---- Townsfolk and talking (h64): the townsfolk's ticker, pickpocketing, the random ambient sound.
  void SaveTownsfolkPositions();
  void ShiftTownsperson(STownsperson& person, int32_t x, int32_t y);
  void RestoreTownspersonPosition(STownsperson& person);
  void TickTownsfolk();
  STownsperson* FindTownsperson(const SMonster& monster) const;
  void ForgetTownsperson(const SMonster& monster);
  void StopTownsperson(SMonster& monster) override;
  // False when the choice already started the stand (stopped for the player).
  bool ChooseTownspersonAction(STownsperson& person);
  void StartTownspersonAction(STownsperson& person);
  void StartTownspersonTurn(STownsperson& person);
  void StepTownsperson(STownsperson& person);
  bool MoveTownspersonToCell(STownsperson& person, int32_t x, int32_t y, int32_t dx, int32_t dy);
  bool IsCellTakenForTownsfolk(int32_t x, int32_t y);
  // The townsperson's picture position: its view record's, or its own before it has one.
  int32_t& TownspersonX(STownsperson& person);
  int32_t& TownspersonY(STownsperson& person);
  // Townsfolk within two cells of the player.
  int32_t CountTownsfolkNear();
  void QueuePickpocketQuestion(SDungeonMap& map, SMonster& monster, SMapEntry* entry) override;
  void AskPickpocketQuestion(const SGameEvent& event);
  int32_t GetPickpocketChance(int32_t count);
  void Pickpocket();
  // Ticker M: the creature or the kind-43 object makes its sound.
  void PlayRandomAmbientSound();
  std::vector<STownspersonPosition> savedTownsfolkPositions;
  SDungeonMap* pickpocketMap = nullptr;
  SMapEntry* pickpocketEntry = nullptr;
  SMonster* pickpocketTarget = nullptr;
  const SMapObject* randomSoundObject = nullptr;
  int32_t randomSoundX = 0, randomSoundY = 0;
  // ---- End of townsfolk and talking.
};
