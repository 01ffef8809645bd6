#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Objects/SNamedRecord.h"
#include "Script/SScriptValue.h"

class SArchive;
class SDungeonMap;
class SExplorationHost;
class SGame;
class SMapCell;
class SMapCellLayer;
class SMapEntry;
class SMapObjects;
struct ViewObject;
struct ViewSide;

// One map object of a world: a wall, door, lever or another thing placed in cells. Every placement's
// state lives in the map's entry; the object carries the rules.
class SMapObject : public SNamedRecord {
 public:
  // Flag word bits.
  static constexpr uint16_t kFlagBlocks = 0x0040;
  static constexpr uint16_t kFlagPlaceCleared = 0x0200;
  static constexpr uint16_t kFlagClearPlace = 0x0400;
  static constexpr uint16_t kFlagStanding = 0x0800;
  static constexpr uint16_t kFlagPlacementBit15 = 0x1000;
  static constexpr uint16_t kFlagDaySilent = 0x2000;
  static constexpr uint16_t kFlagPassage = 0x4000;
  static constexpr uint16_t kFlagSprite = 0x8000;

  // Entry flags as map objects read them.
  static constexpr uint8_t kEntryVisible = 0x01;
  static constexpr uint8_t kEntryOff = 0x02;
  // The entry is given and switched off.
  static bool IsEntryOff(const SMapEntry* entry);
  static constexpr uint8_t kEntryOpening = 0x20;
  static constexpr uint8_t kEntryClosing = 0x40;
  static constexpr uint8_t kEntryHighlight = 0x80;

  // Cell events.
  static constexpr int kEventStepOn = 1;
  static constexpr int kEventStepOff = 2;
  static constexpr int kEventItemChange = 4;
  static constexpr int kEventHit = 8;
  static constexpr int kEventSpell = 16;
  static constexpr int kEventUse = 32;
  static constexpr int kEventArrive = 512;

  // Move modes of passages.
  static constexpr int kMoveNone = 0;
  static constexpr int kMoveTeleport = 1;
  static constexpr int kMoveHole = 2;
  static constexpr int kMoveFall = 3;
  static constexpr int kMoveLadderDown = 4;
  static constexpr int kMoveLadderUp = 5;
  static constexpr int kMoveStairsDown = 6;
  static constexpr int kMoveStairsUp = 7;

  // World-record gates.
  static constexpr int kFirstTextVersion = 8;
  static constexpr int kFirstSound1Version = 10;
  static constexpr int kFirstFlagsVersion = 11;
  static constexpr int kFirstEntryBitsVersion = 59;
  static constexpr int kFirstSound2Version = 106;
  static constexpr int kFirstSound3Version = 108;
  static constexpr int kFirstFrameValuesVersion = 131;

  // 32,768: a scale of 1.0 in view records.
  static constexpr uint16_t kUnitScale = 0x8000;

  SMapObject() = default;
  ~SMapObject() override = default;

  // The view records' light is 16 bits: a raise never wraps it.
  static void RaiseLight(uint16_t& light, uint32_t amount);

  // ---- The per-kind operations (the base does nothing).
  virtual void InitEntryState(SMapEntry* entry);
  virtual bool IsBlocking(const SMapEntry* entry) const;
  // Why the object cannot stand as a cell's centre with or without an entry of its map and an object
  // in the cell's section 4, in words after its name ("has no entry"); null when it can. Play asks a
  // door for its entry and draws a teleport's glow from section 4, so a world is refused for these
  // when it opens rather than ending a game when the cell is reached.
  virtual const char* CentreFault(bool hasEntry, bool hasSection4) const;
  // The same for the object as a layer's centre, with or without an object in the layer's section 1.
  virtual const char* LayerCentreFault(bool hasSection1) const;
  // The fault of an object whose blocking is its entry's state (a door, web or wall of force).
  static const char* EntryFault(bool hasEntry) { return hasEntry ? nullptr : "has no entry"; }
  // The cell's section-3 object in the first-person view; answers the geometry builder number.
  virtual int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light);
  virtual void FillLayerView(SMapEntry* entry, SMapCellLayer* layer, ViewObject& view, uint16_t& light);
  virtual void FillSideView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                            uint16_t& light);
  virtual void FillSideOverlayView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                                   uint16_t& light);
  virtual int FillSectionViewExtra(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light);
  virtual void Reserved8(int, int, int, int) {}
  virtual void FillMapSideView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                               uint16_t& light);
  virtual void FillMapSideOverlayView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                                      uint16_t& light);
  virtual const char* GetAmbientSound(const SMapEntry* entry, const SMapCell* cell) const;
  virtual const char* GetAmbientSound2(const SMapEntry* entry, const SMapCell* cell) const;
  virtual void Animate(SMapEntry* entry, int x, int y, SMapCell* cell, ViewObject& view, int value);
  // A script function on the object's entry: the interpreter's error code (the base always 0).
  virtual int ScriptMethod(SDungeonMap* map, SMapEntry* entry, int x, int y, int id, SScriptValue& first,
                           SScriptValue& second, SScriptValue& third, std::optional<SScriptValue>& result,
                           bool& changed);
  // A cell event the object takes; answers a state code (0 stays).
  virtual int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
                      bool& changed);

  // ---- The world form (both directions); the kind byte before it is the table's.
  void Serialize(SArchive& archive, int version);

  // Marks the object's sounds as needed by the current map, so the sound bank loads them.
  void MarkSounds();
  void LoadResources();
  void UnloadResources();
  int CountImageNames() const;
  // The picture index at a position; 0 past the list.
  uint16_t ImageAt(int position) const;

  bool AlwaysBlocks(const SMapEntry*) const { return true; }

  // The entry's item pile, by its id in the map.
  void AddItemsToPile(SDungeonMap* map, SMapEntry* entry, const char* typeName, int n);
  void RemoveItemsFromPile(SDungeonMap* map, SMapEntry* entry, const char* typeName, int n);
  int CountItemsInPile(SDungeonMap* map, SMapEntry* entry, const char* typeName);

  // "target#question", "target" or "#..." (nothing).
  static void SplitTarget(const char* text, std::string& target, std::string& question);
  static void RotateCellPoint(int side, int& x, int& y);
  // Placement words of a picture standing in the cell or fixed to a side.
  uint16_t PlaceInCell(int side, uint16_t picture, bool keepY, int x, int y) const;
  uint16_t PlaceOnSide(int side, uint16_t picture, int u, int v) const;

  // The exploration state the object talks to (the table's, else the game's); null without one.
  SExplorationHost* Host() const;
  // A random value 0..n-1 from the game's generator; 0 without one.
  int32_t RandomNext(int32_t n) const;
  // Plays a sound of the bank at a level.
  void PlaySound(const char* sound, int level) const;
  // The game's animation counters A..D; 0 without a game.
  uint32_t Counter(int which) const;
  // True on a surface map in daytime (hours 6 to 21).
  bool IsSurfaceDay() const;
  // The passage target and question of an entry; false when there is no target.
  static bool EntryTarget(const SMapEntry* entry, std::string& target, std::string& question);
  // What the object's events read in the npcKey text of its entry: a passage's destination (teleports,
  // stairs, and hatches and the kinds 7, 8, 9 and 40 flagged as passages), a door's key item type, a
  // sign's text, or nothing.
  enum class KeyUse { kNothing, kDestination, kKeyItem, kText };
  KeyUse GetKeyUse() const;

  // A cell's texture index as view records take it: 0 for none.
  static uint16_t TextureValue(uint16_t index) { return index == 0xFFFF ? 0 : index; }
  // The texture value of a side of the cell, its overlay or its wall; 0 without a cell.
  static uint16_t SideTextureOf(const SMapCell* cell, int side, bool overlay);
  // The two fires of a door or stairs: the linked object's current frame into slotA at (x, y) and the
  // frame two ahead, mirrored across the object's first picture, into slotB. The light grows by
  // 64 + (16 << Random(lightRange)). Nothing without a linked object, or on a surface map by day.
  void DrawLinkedFires(ViewObject& view, int slotA, int slotB, int x, int y, uint16_t& light, int lightRange,
                       uint16_t picture) const;
  SMapObject* LinkedObject() const;
  // The door or stairs placement by the first picture's name, settled when pictures are resolved.
  void SettleDefaultFrame();

  SGame* game = nullptr;
  SMapObjects* table = nullptr;
  std::vector<uint16_t> imageIndexes;
  std::vector<const char*> imageNames;
  const char* description = nullptr;
  uint32_t propertyBits = 0;
  uint16_t flags = 0;
  uint8_t kind = 0;
  uint16_t eventMask = 0;
  uint8_t entryBits = 0;
  uint8_t resourcesLoaded = 0;
  uint8_t soundsMarked = 0;
  const char* linkedName = nullptr;
  uint16_t place0 = 0;
  uint16_t place1 = 0;
  uint16_t place2 = 0;
  uint16_t place3 = 0;
  uint16_t place4 = 0;
  uint16_t place5 = 0;
  const char* text = nullptr;
  const char* sound1 = nullptr;
  const char* sound2 = nullptr;
  const char* sound3 = nullptr;
  uint8_t frameCount = 0;
  uint8_t frameCount2 = 0;
  uint8_t animated = 0;
  uint8_t hasFrameValues = 0;
  uint16_t frameValue0 = 0;
  uint16_t frameValue1 = 0;
  uint16_t frameValue2 = 0;
  uint16_t frameValue3 = 0;
  uint16_t frameValue4 = 0;
  // Placements (x0, y0, x1, y1) by picture name, and whether the first picture is the inner door
  // frame other doors' placement follows.
  uint16_t defaultFrame[4] = {};
  uint8_t isInnerDoorFrame = 0;
};
