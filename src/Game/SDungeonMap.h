#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/SMapBounds.h"
#include "Game/SEntryIdentity.h"
#include "Game/SWorldPlacement.h"
#include "Objects/SItemList.h"

class PdbFile;
struct PdbRecord;
class SArchive;
class SDungeonWorld;
class SExplorationHost;
class SGame;
class SItemList;
class SMapCell;
class SMapCellLayer;
class SMapEntry;
class SMapObject;
class SMediaVariant;
class SMonster;
class SMonsterEffect;
class SMonsterEffectList;
class SMonsterType;
class SSaveManager;
class SDiseaseType;

// One map of a world: a dungeon level of 35 x 35 cells or a 21 x 21 tile of the surface. It owns
// what lives on it (entries, monsters with their effects, item piles) and the explored bitmap; its
// cells are read from the world database into the caller's window grids on every entry.
class SDungeonMap {
 public:
  static constexpr uint16_t kFlagSurfaceTile = 0x0080;
  static constexpr uint16_t kSlowRain = 0x800;
  // A town: the town portal spell arrives at its entry "<map>townportal".
  static constexpr uint16_t kFlagTown = 0x200;
  // The entries play moves the party onto by their names: a prison's way in ("<map>_jailentry") and out
  // ("<map>_jail" + "exit"), a town's portal.
  static constexpr const char* kJailEntrySuffix = "_jailentry";
  static constexpr const char* kJailExitSuffix = "exit";
  static constexpr const char* kJailMapSuffix = "_jail";
  static constexpr const char* kTownPortalSuffix = "townportal";
  static constexpr uint8_t kHeaderTag = 'G';
  static constexpr uint8_t kCellsTag = 'H';
  static constexpr uint8_t kEntriesTag = 'I';
  // The map state record's tag.
  static constexpr uint8_t kStateTag = 2;
  static constexpr int kSurfaceSize = 21;
  static constexpr int kDungeonSize = 35;
  // A map not visited for longer than this many game minutes is restocked.
  static constexpr uint32_t kResetMinutes = 10080;
  static constexpr int kFirstFogVersion = 117;
  static constexpr int kFirstByteEVersion = 118;
  static constexpr int kFirstDefaultsVersion = 13;
  static constexpr int kFirstStateCountersVersion = 93;
  static constexpr int kFirstStateEffectsVersion = 92;

  explicit SDungeonMap(SGame* game = nullptr, SDungeonWorld* world = nullptr);
  ~SDungeonMap();
  SDungeonMap(const SDungeonMap&) = delete;
  SDungeonMap& operator=(const SDungeonMap&) = delete;

  // The first map with that name, or null.
  static SDungeonMap* FindByName(const std::vector<SDungeonMap*>& maps, const char* name);

  bool IsSurfaceTile() const { return (flags & kFlagSurfaceTile) != 0; }
  SMapBounds Bounds() const { return SMapBounds{width, height}; }

  // --- World records ---
  // The 'G' header inside the world's maps record.
  void LoadHeader(SArchive& archive, int version);
  // The entries, monsters and item piles of the map's record block; cells are read on entry.
  void LoadRecords(PdbFile& database, SArchive& archive, int version);
  // Reads the stored cells once, once the world's local tables are known, and refuses what play could
  // not take where it stands: a centre object that cannot stand there (a door without an entry of the
  // map, a teleport without its glow), a monster or an item pile in rock, or a place the party is put on
  // (the new game's start, an entry that marks an arrival) where it cannot stand. It notes the map
  // objects on each entry and the kind of the one that holds it. A map whose cells cannot be found (no
  // cell record, a tile without its offsets) is left to its entry.
  void CheckCells();
  // The map objects that stand on each entry, in the cells' centres and sides and in their layers'
  // (entry id and object, each pair once), as CheckCells read them: what the entry's key is read by.
  std::vector<std::pair<uint8_t, const SMapObject*>> entryObjects;
  // Reads each stored cell, with its layer, as CheckCells does, and hands it over with its place and
  // the record it came from; nothing for a map whose cells cannot be found.
  void ForEachStoredCell(const std::function<void(int x, int y, const SMapCell&, const SMapCellLayer&,
                                                  const std::string& record)>& visit) const;
  void LoadMonsters(SArchive& archive, int version);
  void LoadEntries(SArchive& archive, int version);
  // Restocks monsters and the piles that are not persistent from the world database.
  void RespawnFromWorldFile();

  // --- Entries ---
  SMapEntry* FindEntryById(uint8_t id) const;
  SMapEntry* FindEntryByName(const char* name) const;

  // --- Monsters ---
  SMonster* FindMonsterById(uint8_t id, int* index = nullptr) const;
  SMonster* FindMonsterOfEntry(const SMapEntry& entry, int* index = nullptr) const;
  // 0 when every id is in use.
  uint8_t NextMonsterId();
  // Null when the map is full (or a townsperson's goods pile cannot be had).
  SMonster* SpawnMonster(const SMonsterType* type, int x, int y);
  void RemoveScriptMonsters(const SMonsterType* type);
  // A townsperson holds its goods pile; one without it is given a new one, as a new game gives it. False
  // when no pile is free for it.
  bool EnsureGoods(SMonster& monster);
  // Takes the monster off the map, no longer as its world placed it here.
  [[nodiscard]] std::unique_ptr<SMonster> DetachMonster(const SMonster* monster);
  void DeleteMonster(uint8_t id);
  void DeleteAllMonsters();

  // --- Item piles ---
  SItemList* FindItemPileById(uint8_t id, int* index = nullptr) const;
  // Null when all 255 ids are in use.
  SItemList* NewItemPile();
  uint8_t NextItemPileId();
  void DeleteItemPile(uint8_t id);

  // --- Cells, into the caller's grids ---
  // Whether the cell lies in the stored area, where the world gives the map's cells; beyond it the cell
  // loaders leave the cells clear.
  bool IsStoredCell(int x, int y) const;
  // Whether the cell is one of the map's, where the party and monsters may be: within its size and, for
  // a map read from a world, among the stored cells (a map made without one holds every cell).
  bool HoldsCell(int x, int y) const;
  // The stored cell nearest to (fromX, fromY) in steps along the axes (the first in row order among the
  // equally near) for which `fits` holds; false when none does.
  bool FindNearestStoredCell(int fromX, int fromY, const std::function<bool(int, int)>& fits, int& x,
                             int& y) const;
  // The map's cells as its world gives them, width x height (those beyond the stored area clear), for a
  // load to judge the places a save gives.
  std::vector<SMapCell> ReadStoredCells() const;
  // Whether the cell's centre object stops whoever would stand there; an object whose entry keeps it out
  // of the map stops no one.
  bool IsCentreBlocking(const SMapCell& cell) const;

  // --- Who can be on a cell ---
  // A wall laid as a cell's floor stops every step into the cell, unless a walk-through object that is
  // present stands there.
  static bool IsSolidFloor(const SMapObject* floor);
  static bool IsWalkThrough(const SMapObject* centre, const SMapEntry* centreEntry);
  // Why the party cannot stand on a cell of these objects, the centre's entry as it stands (null for
  // none), in words after the cell ("where "bres_wall" blocks"); empty when it can.
  static std::string PartyFault(const SMapObject* floor, const SMapObject* centre,
                                const SMapEntry* centreEntry);
  // Why a monster, or an item pile that lies on a cell, can be on a cell of these objects in no state of
  // its centre's entry: rock, which no monster steps into and where no party stands to take a pile. An
  // entry can be switched off, which takes its object out of the cell.
  static std::string RockFault(const SMapObject* floor, const SMapObject* centre, bool centreHasEntry);
  // How play puts the party on an entry of a map by the entry's name alone, in words ("the new game's
  // start"); null when it does not.
  static const char* ArrivalByName(const std::string& mapName, uint16_t mapFlags,
                                   const std::string& entryName);
  // The target a passage's key names ("base_d1_arrival#Go down?" names "base_d1_arrival"); empty for none.
  static std::string KeyTarget(const SMapEntry& entry);
  // The fault of a cell beyond the stored ones.
  static std::string BeyondText() { return "beyond the map's stored cells"; }
  // The same for the map's cell at (x, y), which must also be stored.
  std::string PartyFault(const SMapCell& cell, int x, int y) const;
  std::string RockFault(const SMapCell& cell, int x, int y) const;
  // Whether the map's stored cells can be read: a dungeon's cell record, a tile's with its offsets.
  bool HasStoredCells() const;
  // Width x height cells and layers.
  void LoadDungeonCells(SMapCell* cells, SMapCellLayer* layers);
  // The tile's source rectangle into a window of windowSize x windowSize cells at (dstX, dstY).
  void LoadSurfaceTile(int srcX, int srcY, int cw, int ch, int dstX, int dstY, SMapCell* cells,
                       SMapCellLayer* layers, int windowSize);
  // The map's townsfolk that are free and stand in the rectangle (map cells), placed through the
  // exploration state: all of them, or only those abroad at night.
  void PlaceNpcMonstersInRect(int x, int y, int w, int h);
  void PlaceScheduledNpcsInRect(int x, int y, int w, int h);
  // A monster without a map entry of its own, or whose entry is missing or released, lives the map's
  // life; one held by its present entry stays out of it.
  bool IsFree(const SMonster& monster) const;
  // A townsperson whose NPC type keeps night hours: it walks on at night.
  bool IsAbroadAtNight(const SMonster& monster) const;

  // --- Explored bitmap ---
  bool IsCellExplored(int x, int y) const;
  void MarkCellExplored(int x, int y);
  void AllocExploredBits();
  // 0 nothing, 1 everything, 2 partly explored.
  uint8_t GetExploredState() const;
  int RowBytes() const { return (width + 7) / 8; }

  // --- Monster effects ---
  SMonsterEffectList* AddMonsterEffectList(uint8_t id);
  SMonsterEffectList* FindMonsterEffects(uint8_t id) const;
  [[nodiscard]] std::unique_ptr<SMonsterEffectList> DetachMonsterEffects(uint8_t id);
  void AttachMonsterEffects(std::unique_ptr<SMonsterEffectList> list);
  void DeleteMonsterEffects(uint8_t id);
  // An absent name and an empty one are the same.
  SMonsterEffect* FindMonsterEffect(uint8_t id, uint8_t kind, uint8_t key, const char* name) const;
  void AddMonsterEffect(uint8_t id, int16_t strength, uint32_t duration, uint8_t kind, uint8_t key,
                        const char* name);
  void RemoveMonsterEffectKind(uint8_t id, uint8_t kind);
  int SumMonsterEffect(uint8_t id, uint8_t kind) const;
  int SumMonsterEffectBonus(uint8_t id, uint8_t kind, uint8_t key) const;
  int GetMonsterPoison(uint8_t id) const;
  // Without a disease: whether the monster carries any.
  bool MonsterHasDisease(uint8_t id, const SDiseaseType* disease) const;
  void AddMonsterDisease(uint8_t id, const SDiseaseType& disease);
  void RemoveMonsterDisease(uint8_t id, const SDiseaseType& disease);
  void TickMonsterEffects(uint8_t id, uint32_t turns);
  void DescribeMonsterEffects(uint8_t id, std::string& text) const;

  // --- Save game ---
  void SaveState(SArchive& archive, SSaveManager& saveManager);
  // The kind of map object each entry holds, by the entry's id (kNoMapObject for none), as CheckCells
  // found them; SEntryIdentity::kUnknownKind for a map whose cells it did not read.
  static constexpr uint8_t kNoMapObject = 0;
  std::array<uint8_t, 256> entryKinds = MakeUnknownKinds();
  // The identity of each entry as SaveState writes their states, in that order.
  std::vector<SEntryIdentity> EntryIdentities() const;
  // A record no writer gives for the map (an entry or an id twice, cells explored beyond its edge, a
  // count past its bytes) is refused (checking archive) before anything changes. What the world changed
  // since the save (entries taken out, added or numbered otherwise, the map's size, a type that became a
  // townsperson) loads, and the save manager is told what was dropped or changed. With the identities
  // the save kept of the record's entries, each saved state goes to the entry of that identity;
  // without them, to the entry of its id.
  // With what the world placed on the map when the save was made, a monster or pile the world no longer
  // places, or places as another type, is told from one play made.
  void LoadState(SArchive& archive, int version, SSaveManager& saveManager,
                 const std::vector<SEntryIdentity>* identities = nullptr,
                 const SWorldPlacement* placement = nullptr);
  // Reads a state record as LoadState does and changes nothing: false when it is damaged or does not
  // fit. Without `fits`, for a map not open now, only what holds for any map is checked.
  bool CheckState(SArchive& archive, int version, SSaveManager& saveManager, bool fits = true,
                  const std::vector<SEntryIdentity>* identities = nullptr,
                  const SWorldPlacement* placement = nullptr) const;
  // What the world's records place on the map, as it opened: for a save made now, and to tell what a
  // later version of the world changed since a save.
  struct WorldMonster {
    uint8_t id;
    uint8_t entryId;
    uint8_t pileId;
    const SMonsterType* type;
  };
  std::vector<WorldMonster> worldMonsters;
  std::vector<uint8_t> worldPiles;
  // With those of them a visited map holds as the world placed them.
  SWorldPlacement WorldPlacement() const;

  // The exploration state the loaders place into: the one handed in, else the game's.
  SExplorationHost* Exploration() const;

  SGame* game = nullptr;
  SDungeonWorld* world = nullptr;
  SExplorationHost* exploration = nullptr;
  std::string name;  // the map id
  std::string title;
  uint16_t recordBase = 0;
  uint32_t lastVisit = 0;  // game minute of the last cell load, 0 never
  SMapObject* floorObject = nullptr;
  SMediaVariant* floorTexture = nullptr;
  SMapObject* ceilingObject = nullptr;
  SMediaVariant* ceilingTexture = nullptr;
  int width = kDungeonSize;
  int height = kDungeonSize;
  uint8_t areaX = 0;
  uint8_t areaY = 0;
  uint8_t areaW = 0;
  uint8_t areaH = 0;
  std::vector<uint8_t> explored;
  uint16_t flags = 0;
  uint16_t fogColour = 0;
  uint8_t fogDistance = 100;
  uint16_t mapFogColour = 0;
  uint8_t mapFogDistance = 100;
  uint16_t colourA = 0xA534;  // RGB 165, 165, 165
  uint16_t colourB = 0x6B4D;  // RGB 105, 105, 105
  uint8_t byteE = 255;
  PdbFile* database = nullptr;
  int version = 0;
  std::unique_ptr<PdbRecord> offsetsRecord;  // B+1 of a surface tile
  std::unique_ptr<PdbRecord> entriesRecord;  // B+3: the entries' texts point into it
  std::vector<std::unique_ptr<SMapEntry>> entries;
  uint8_t nextEntryId = 1;
  std::vector<std::unique_ptr<SMonster>> monsters;
  uint8_t nextMonsterId = 1;
  std::vector<std::unique_ptr<SMonsterEffectList>> effectLists;
  std::vector<std::unique_ptr<SItemList>> itemPiles;
  uint8_t nextPileId = 1;
  // 0 nothing explored, 1 everything.
  uint8_t exploredState = 0;
  // The save record the map's state was last read from, for reports; empty for a world's own state.
  std::string stateSource;
  // Window cell of tile cell (0, 0) at the last surface load.
  int windowOffsetX = 0;
  int windowOffsetY = 0;

 private:
  struct SavedState;
  bool ReadState(SArchive& archive, int version, SSaveManager& saveManager, SavedState& saved, bool fits,
                 const std::vector<SEntryIdentity>* identities, const SWorldPlacement* placement) const;
  // The same, for a map of `size` cells when the state was written.
  bool ReadStateAt(SArchive& archive, int version, SSaveManager& saveManager, SavedState& saved, bool fits,
                   const SMapBounds& size, const std::vector<SEntryIdentity>* identities,
                   const SWorldPlacement* placement) const;
  // The parts of a state record, in their order, each read by what it reads.
  struct StateReading;
  // The visit and the id counters.
  bool ReadStateHeader(StateReading& reading, SavedState& saved) const;
  // The entries' states, and which entry of the map each goes to.
  bool ReadStateEntries(StateReading& reading, SavedState& saved) const;
  bool ReadStateExplored(StateReading& reading, SavedState& saved) const;
  // Of a visited map: the monsters, the item piles and the monsters' effects.
  bool ReadStateMonsters(StateReading& reading, SavedState& saved) const;
  // Whether the saved monster is the one the world placed when the game was saved.
  bool WasPlacedThen(const StateReading& reading, const SavedState& saved, const SMonster& monster) const;
  // The world's monster in the saved one's place now: the one its entry holds, else the one of its id.
  const WorldMonster* WorldMonsterFor(const SMonster& monster) const;
  bool ReadStatePiles(StateReading& reading, SavedState& saved) const;
  bool ReadStateEffects(StateReading& reading, SavedState& saved) const;
  // What goes with what was dropped, and what the world changed since, once all of it is read.
  void SettleState(const StateReading& reading, SavedState& saved) const;
  // The world's monsters and piles that the map's world places now and did not when the game was saved.
  void FindNewSince(const StateReading& reading, SavedState& saved) const;
  // Puts them on the map once its state is in, under their ids when the state leaves them free: the
  // monsters and piles taken off the map as it opened. Townsfolk whose goods could not come go to
  // `withoutGoods`.
  void PlaceNewSince(std::vector<std::unique_ptr<SMonster>>& added,
                     std::vector<std::unique_ptr<SItemList>>& piles, const std::vector<uint8_t>& newEntries,
                     SSaveManager& saveManager, std::vector<uint8_t>& withoutGoods);
  // Moves a counter past a loaded id; 255 stays 255, so allocation searches from then on.
  static void RaiseCounter(uint8_t& counter, uint8_t id);
  // For each saved identity, the id of the entry of the map it names now (0 for none): the entry that
  // kept its id and name (an unnamed one also its cell), else the one entry of its name; each entry
  // takes one state at most.
  std::vector<uint8_t> MatchIdentities(const std::vector<SEntryIdentity>& identities) const;
  bool IsTownsperson(const SMonster& monster) const;
  // An absent name and an empty one are the same.
  static bool SameName(const std::string& a, const char* b);
  // Refuses a monster or a loose item pile in rock, and an entry play puts the party on where it cannot
  // stand, in the cells read.
  void CheckPlaces(const std::vector<SMapCell>& cells) const;
  // Refuses the party's arrival at the entry of this map, in these cells (null: read them), `how` saying
  // how play puts it there and `record` naming the world record that does.
  void CheckArrival(const SMapEntry& entry, const std::string& how, const std::vector<SMapCell>* cells,
                    const std::string& record) const;
  // "<database> record <B+3>".
  std::string EntriesRecordName() const;
  // The world that holds the target of a move by its name, as play finds it: among the opened worlds.
  SDungeonWorld* TargetWorld(const std::string& target) const;

  // The dungeon's cells of the stored area into width x height grids, all others cleared.
  void ReadDungeonCells(SMapCell* cells, SMapCellLayer* layers) const;
  // The surface tile's cell offsets, checked against the stored area (fatal without them).
  bool HasTileOffsets() const;
  const uint8_t* TileOffsets() const;
  // One stored cell of a surface tile, through its offset into the cell record attached to the archive.
  void ReadTileCell(SArchive& archive, uint32_t recordSize, const uint8_t* offsets, int x, int y,
                    SMapCell& cell, SMapCellLayer& layer) const;
  // A monster or pile the save put beyond the stored cells (a later version of the world cut the map),
  // or in rock (the world walled the cell up), comes onto the nearest stored cell where nothing blocks,
  // or goes; the save manager is told of each.
  void BringOntoCells(SSaveManager& saveManager);
  static std::array<uint8_t, 256> MakeUnknownKinds() {
    std::array<uint8_t, 256> kinds;
    kinds.fill(SEntryIdentity::kUnknownKind);
    return kinds;
  }
  void ApplyResetRule();
  void GenerateLoot(SItemList& pile, bool fromMonsterType, const SMonster* monster);
  void PlaceMonsterAt(SMonster& monster);
  void PlacePileAt(SItemList& pile);
  void LoadPiles(SArchive& archive, int version, bool restock);
  // "map "<name>" of "<database>"", and the save record its state came from.
  std::string Describe() const;
  [[noreturn]] void Fatal(int line, const char* what) const;
};
