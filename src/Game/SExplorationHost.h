#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Core/Geometry.h"
#include "Game/SGameEvent.h"

class SArchive;
class SDungeonMap;
class SDungeonWorld;
class SMapCell;
class SMapEntry;
class SMapObject;
class SMapWindowLookup;
class SMediaObject;
class SMediaVariant;
class SItemAnimation;
class SItemList;
class SMonster;
class SNpcType;
class SSpell;
struct SRawBitmap;
struct ViewMonster;

// The media store's tables by index, as the first-person view reads them. They belong to the store
// and stay valid until it grows or is released.
struct SMediaTables {
  SMediaObject* const* pictures = nullptr;
  const SRawBitmap* const* rawPictures = nullptr;
  uint16_t* pictureFlags = nullptr;
  uint32_t pictureCount = 0;
  SMediaVariant* const* variants = nullptr;
  const uint16_t* const* variantData = nullptr;
  uint32_t variantCount = 0;
};

// The exploration state as the model reaches it: what a save keeps of it and the services the
// saves, tables and scripts call. The exploration state implements it; the game object answers it
// through SGame::Exploration.
class SExplorationHost {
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
  // A block from a save is outside input: a step direction, weather or jail flag that the game never
  // writes marks a damaged save. The facing and the cells are judged against the window by the save
  // check, which knows the map.
  static bool IsValidBlock(const SaveBlock& block);
  // Empty when the block's jail sentence is one the game writes; else what is wrong with it.
  static std::string JailFault(const SaveBlock& block);
  // The width that message texts wrap to: a share of the view width by the screen layout code.
  // The side of the map window for a draw distance, as the window tables build it: a surface tile
  // and the draw distance round it.
  static int32_t WindowEdge(int32_t drawDistance);
  static int32_t MessageWidth(int32_t viewWidth, int32_t layoutCode);

  virtual ~SExplorationHost() = default;

  // Clears the state for a new game or before a load.
  virtual void Reset() = 0;
  virtual int32_t GetMessageWidth() const = 0;
  // The full first-person view rectangle, logical: windows centre in it.
  virtual Rect GetViewRect() const = 0;
  // Looks up the state's special pictures after a world is loaded.
  virtual void LookUpSpecialPictures() = 0;
  // Forgets the hand sprites of the view (their pictures go with the world data).
  virtual void ClearHandSprites() = 0;
  // The media store publishes its tables after a game's worlds are loaded, and takes them back (all
  // null) when it is released.
  virtual void ReceiveMediaTables(const SMediaTables& tables) = 0;

  // Record 3004 of a save.
  virtual void SaveState(SArchive& archive, int version) = 0;
  virtual void LoadState(SArchive& archive, int version) = 0;
  // After loading onto a surface tile: moves the stored positions by the difference between the
  // draw distance now and at saving, so the player stands on the same tile cell.
  virtual void ApplySurfaceWindowOffset() = 0;
  // Once a load has placed the party on the map it continues on: a party saved where it cannot stand
  // now (outside the map, beyond the cells a later version of the world kept, or on a cell that became
  // a wall) is brought onto the nearest cell of the map it can stand on, by the rules its steps follow. What
  // became of it, for the load's log line; empty when it stands where it was saved. The base has no
  // cells to judge by.
  virtual std::string BringPartyOntoMap() { return std::string(); }

  // The hour of the game clock, 0..23; night is the hours before 6 and after 21.
  int32_t GetHour() const { return static_cast<int32_t>(gameMinutes / 60 % 24); }
  bool IsNight() const { return GetHour() < 6 || GetHour() > 21; }
  // ---- What map objects ask of the exploration state: messages, questions and moves, the cell
  // being built, and the state's door and highlight values.
  // Queues the lock question of a door with the buttons offered.
  virtual void QueueLockQuestion(const char* text, SDungeonMap* map, SMapEntry* entry, SMapCell* cell,
                                 SMapObject* object, bool offerDisarm, bool offerForce, bool offerOpen) = 0;
  virtual void QueueMoveQuestion(const char* target, const char* question, int moveMode, int flag) = 0;
  virtual void MoveToMapObject(const char* target, int moveMode) = 0;
  virtual void QueueTravel(const char* target, int moveMode) = 0;
  // True for the window cell under the player.
  virtual bool IsPlayerCell(const SMapCell* cell) const = 0;
  // False when both horizontal neighbours of the cell being built hold walls.
  virtual bool HasSideOpening() const = 0;
  // 10 - |dx| - |dy| from the player's cell, limited to 1..10.
  int32_t GetProximityVolume(int32_t x, int32_t y) const;
  uint8_t surfaceWindow = 0;           // set while the current map is a surface map
  uint8_t movementFlag = 0;            // set while a step between cells is under way
  int32_t spellHighlightCounter = 0;   // frames left of a door's spell highlight
  uint16_t doorFramePictures[4] = {};  // the door-frame overlays, one per door mode
  // The total weight, in hundredths, of the items lying in the cell of the map (or on the entry's
  // own pile).
  virtual int32_t GetCellItemWeight(const SDungeonMap* map, const SMapEntry* entry,
                                    const SMapCell* cell) const = 0;
  // Shows damage the player took and refreshes the health gauge; direction -1 for none.
  virtual void ShowPlayerDamage(int32_t amount, int32_t direction) = 0;
  // The trap spikes' four corner positions (x, y, cell fractions) by facing / 90 (0 north, 1 west,
  // 2 south, 3 east); the exploration state fills them when it is attached.
  uint16_t trapCorners[4][4][2] = {};
  // ---- End of the map objects' block.

  // --- What a map's cell loaders and monster turns ask of the window. The window grids belong to
  // the state; (x, y) is the window cell. Without a state (the base) nothing is recorded.
  virtual void PlaceMonster(SMonster& monster, SDungeonMap& map, int32_t x, int32_t y);
  virtual void PlaceItemList(SItemList& pile, SDungeonMap& map, int32_t x, int32_t y);
  // Sets mark bits on the display record of a monster, with the mark's size in percent and the
  // picture named (the first frame of the spell-effect record of that name, none when absent).
  virtual void MarkMonsterSprite(uint16_t displaySlot, uint8_t markBits, int32_t sizePercent,
                                 const char* pictureName);
  // The serial number of the last item pile made; each new pile takes the next.
  uint32_t pileSerial = 0;
  // ---- What the monster types' picture choice asks of the state. The viewer's angle is facing.
  // The display record of a monster's display slot; null when the slot has none.
  virtual ViewMonster* GetMonsterDisplay(uint16_t displaySlot);
  // The picture flags the media store published, with their count; null before it published them.
  virtual uint16_t* GetPictureFlags(uint32_t& count);
  // ---- End of the picture choice's block.
  // ---- What the player's rules ask of the state.
  // A message box (event kind 8); a mask of 0 or 1 gives an OK box, a null sound the click.
  virtual void QueueMessage(const char* text, int32_t buttonMask, const char* sound) = 0;
  // Adds to the newest queued message, queueing an empty one first when the newest event is not one.
  virtual void AppendToLastMessage(const char* text, int32_t colourIndex) = 0;
  // Ship travel (event kind 22).
  virtual void QueueShipTravel(const char* target, const char* text) = 0;
  // Any other event: turn (3), move to a cell (4), step back (7).
  virtual void QueueEvent(const SGameEvent& event) = 0;
  // The main screen's gauges with their labels.
  virtual void SetHealthGauge(int32_t percent, const std::string& label) = 0;
  virtual void SetManaGauge(int32_t percent, const std::string& label) = 0;
  // The first-person hands follow the equipped weapons.
  virtual void UpdateHandSprites() = 0;
  // First letter E or e 3, S or s 2, W or w 1, anything else (or no word) 0.
  static int32_t ParseDirection(const char* word);
  // ---- The amount table that prices and gold conditions index: 0, 1..20, then coarser steps up to
  // 1,000,000,000.
  static constexpr int kAmountCount = 228;
  // The amount of an index, 0 outside the table.
  static int64_t GetAmount(int index);

  // ---- What the player's spells, potions and monster attacks ask of the state. Without a state (the
  // base) the clock alone passes and nothing is recorded.
  // Advances the clock by the time given (the state also ticks the player's effects).
  virtual void PassTime(int32_t days, int32_t hours, int32_t minutes);
  // Damage the player took from an effect (poison, illness).
  virtual void ShowEffectDamage(int32_t amount);
  // Queues a spell's event: mark (14), recall (15), town portal (16), recharge (17), enchant (18).
  virtual void QueueSpellEvent(int32_t kind, int32_t power);
  // Sets (attract) or clears the attracted flag of the monsters within the radius; how many changed.
  virtual int32_t SetMonstersAggressive(int32_t radius, bool attract);
  // Casts the spell from the player's cell at the level.
  virtual void ShowSpellEffect(const SSpell& spell, int32_t level);
  // Removes the monster's active-monster record and gives its stored facing; -1 without one.
  virtual int32_t RemoveActiveMonster(const SMonster& monster);
  // Whether the shield hand reacts to a blow from the direction (-1 for any), with that reaction's
  // miss sound (empty for none).
  virtual bool FindMonsterAttack(int32_t direction, std::string& missSound);
  uint8_t weatherShown = 0;  // set on an outdoor map where weather is shown
  // ---- End of the player's block.

  uint8_t gameRunning = 0;  // set while a game is played
  int32_t areaSoundChannel = -1;
  int32_t rainStrength = 0;  // 0..999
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

  // ---- shop requests
  // Pauses the area music (music) and stops the looping ambient sound (ambient); queued one-shot
  // voices always stop. The base has no sounds to pause; the exploration state pauses its own.
  virtual void PauseSounds(bool music, bool ambient) {
    (void)music;
    (void)ambient;
  }
  // ---- Furnishings requests: what persons, shop doors, containers and piles ask of the state.
  // Starts the conversation with the NPC of a person's or shop door's entry; sets noAnswer when the
  // NPC did not answer (nothing to say, a closed shop). Answers a state code.
  virtual int32_t TalkToNpcObject(SDungeonMap* map, SMapEntry* entry, SMapObject* object, bool& noAnswer) = 0;
  // Shows the entry's pile in the inventory's container view; answers a state code.
  virtual int32_t OpenContainer(SDungeonMap* map, SMapEntry* entry) = 0;
  // Marks the conversation and the interior as entered through a door.
  virtual void MarkEnteredThroughDoor() = 0;
  // The window cell under the player; null without a window.
  virtual SMapCell* GetPlayerMapCell() = 0;
  // ---- End of the furnishings requests.
  // ---- Script requests: what the script functions ask of the state.
  // Rebuilds the cells the scripts changed (the engine manager's pending list) and empties the list.
  virtual void FlushCellRefreshes() = 0;
  virtual void QueueMoveToJail(const char* prison) = 0;
  virtual void QueueTalkToNpc(const char* npc) = 0;
  virtual void QueuePlayScene(const char* scene) = 0;
  // The weather sky and cloud value, then the sky rebuilt.
  virtual void SetSkyName(const char* name, int32_t cloud) = 0;
  virtual void UpdateSky() = 0;
  // Where an entry's map object sits in the window: cell, side (-1 the cell itself) and layer 1 or 2.
  virtual void LocateMapObject(const SDungeonMap* map, const SMapEntry* entry, int32_t& x, int32_t& y,
                               int32_t& side, int32_t& layer) = 0;
  // The window cell of a monster entry's monster; (0, 0) without one.
  virtual void GetObjectWindowPosition(const SDungeonMap* map, const SMapEntry* entry, int32_t& x,
                                       int32_t& y) const = 0;
  // The map object of an entry where it sits in the window, or null.
  virtual SMapObject* GetMapObjectMedia(const SDungeonMap* map, const SMapEntry* entry) = 0;
  virtual SMapCell* GetCell(int32_t x, int32_t y) = 0;
  // The player's cell on the current map.
  virtual int32_t GetMapX() const = 0;
  virtual int32_t GetMapY() const = 0;
  virtual void FormatDayAndTime(std::string& text) const = 0;
  // The clock alone, as the map screen shows it.
  virtual void FormatTime(std::string& text) const = 0;
  // The map window as the automap reads it.
  virtual const SMapWindowLookup* MapWindow() const = 0;
  // Any case: "teleport" 1, "hole" 2, "fall" 3, "ladderdown" 4, "ladderup" 5, "stairdown" 6,
  // "stairup" 7 (the last four also with a space), anything else 0.
  static int32_t ParseMoveMode(const char* word);
  // ---- End of the script requests.
  // ---- Monster rules requests: what monsters' attacks, reactions and deaths ask of the state.
  // Without a state (the base) nothing is recorded and no active-monster record is found.
  // Set when monsters appeared, went or changed, and when their hostility changed.
  uint8_t monstersChanged = 0;
  uint8_t hostilityChanged = 0;
  // Set while the spell being applied was cast by the player.
  uint8_t spellCastByPlayer = 0;
  // The view record a monster shown anew takes: the next one of the state's numbering, 0 (not
  // drawn) once they are all taken or without a state.
  virtual uint16_t NextMonsterDisplaySlot();
  // Where an active monster stood when its record was taken: window cell, facing 0..3 and map.
  struct ActivePlace {
    int32_t x = 0;
    int32_t y = 0;
    int32_t facing = 0;
    SDungeonMap* map = nullptr;
  };
  // False when the monster has no active-monster record; else its ranged flag.
  virtual bool FindActiveMonster(const SMonster& monster, bool& ranged);
  // False when the monster has no record; else removes it and gives its place.
  virtual bool TakeActiveMonster(const SMonster& monster, ActivePlace& place);
  virtual void LaunchMonsterMissile(int32_t x, int32_t y, int32_t direction, SDungeonMap& map,
                                    SMonster& monster, SItemAnimation* animation, SMediaVariant* variant);
  virtual void LaunchMissile(int32_t x, int32_t y, int32_t direction, SMonster& monster, const SSpell& spell,
                             int32_t power);
  // Unless one is queued already.
  virtual void QueueMonsterInfo(int32_t duration, SDungeonMap& map, SMonster& monster, int32_t level);
  virtual void QueuePickpocketQuestion(SDungeonMap& map, SMonster& monster, SMapEntry* entry);
  // The townsperson stands still facing the player.
  virtual void StopTownsperson(SMonster& monster);
  // Starts the talk; answers the next state code (0 stays).
  virtual int32_t TalkToMonster(SDungeonMap& map, SMapEntry* entry, SMonster& monster);
  // The conversation states take their partner by its number in the NPC type table; this number
  // stands for the exploration state's scratch NPC type, which a monster without an NPC talks as.
  static constexpr int32_t kScratchNpcNumber = -2;
  virtual SNpcType* ScratchNpcType() { return nullptr; }
  // Takes the monster out of its cell and the state's lists.
  virtual void RemoveMonster(SDungeonMap& map, SMonster& monster);
  // True when the map is the one shown or a surface section of the window.
  virtual bool FindWindowMap(const SDungeonMap* map) const;
  // ---- End of the monster rules requests.
  // ---- Front end requests: the menus stop and restart the music around loads and new games. The
  // exploration state plays the music; without it these do nothing.
  virtual void StopMusic() {}
  virtual void UpdateMusic() {}
  // ---- End of the front end's block.
  // ---- Maps and journeys requests. Queues a teleport to a cell of a map (facing 0..3); the base
  // queues nothing.
  virtual void QueueTeleport(SDungeonWorld* world, SDungeonMap* map, int32_t x, int32_t y, int32_t facing,
                             int32_t moveMode) {
    (void)world;
    (void)map;
    (void)x;
    (void)y;
    (void)facing;
    (void)moveMode;
  }
  // ---- End of the maps and journeys requests.
  // ---- Events and travel (h42): a script's move to a map object waits in the state's event queue
  // until the script has ended; without the state's queue (the base) it moves at once.
  virtual void QueueMoveToMapObject(const char* target, int moveMode) { MoveToMapObject(target, moveMode); }
  // ---- End of events and travel.
};
