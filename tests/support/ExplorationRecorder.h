/*
 * Lets map, monster and script code run in tests against an exploration host that only records.
 * Calls that would show or start something are appended to `requests` or to a list of their own,
 * while queries are answered from public fields that the test sets beforehand. Monsters and piles
 * are also written into a cell grid owned by the caller. LoadedDungeonCells ties such a recorder
 * and grid to one map for as long as it lives, and TakeKinds empties the request list between
 * steps.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Core/View/ViewMonster.h"
#include "Game/SDungeonMap.h"
#include "Game/SExplorationHost.h"
#include "Game/SGameEvent.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Objects/SItemList.h"
#include "Objects/SSpell.h"

namespace OrvaneTest {

// The exploration state as the model sees it in tests: placements go into the test's own window grid
// (one cell per window cell; monsters by id into the occupant slots, piles by id into the pile slot),
// sprite marks and the map objects' requests are written down, their questions answered from fields.
class ExplorationRecorder : public SExplorationHost {
 public:
  // The picture is kept as a copy, so a mark stays readable after the caller's text is gone.
  struct Mark {
    uint16_t slot;
    uint8_t bits;
    int32_t size;
    std::string picture;
  };

  // The overrides that do nothing leave no trace, so a test cannot tell from the recorder whether
  // they were called.
  void Reset() override {}
  int32_t GetMessageWidth() const override { return 200; }
  Rect GetViewRect() const override { return Rect{}; }
  void LookUpSpecialPictures() override {}
  void ClearHandSprites() override {}
  void ReceiveMediaTables(const SMediaTables&) override {}
  void SaveState(SArchive&, int) override {}
  void LoadState(SArchive&, int) override {}
  void ApplySurfaceWindowOffset() override {}

  // The id is noted even when the position lies outside the grid or no grid is set; only the write
  // into the cell is skipped then. A second monster on the same cell replaces the first one's id
  // there, but both remain in the list.
  void PlaceMonster(SMonster& monster, SDungeonMap&, int32_t x, int32_t y) override {
    placedMonsters.push_back(monster.id);
    if (SMapCell* cell = At(x, y)) cell->occupantSlots = monster.id;
  }
  void PlaceItemList(SItemList& pile, SDungeonMap&, int32_t x, int32_t y) override {
    placedPiles.push_back(pile.id);
    if (SMapCell* cell = At(x, y)) cell->pileSlot = pile.id;
  }
  void MarkMonsterSprite(uint16_t slot, uint8_t bits, int32_t size, const char* picture) override {
    // A null picture is stored as empty text, since a std::string must not be built from a null
    // pointer.
    marks.push_back(Mark{slot, bits, size, picture != nullptr ? picture : ""});
  }

  // One record serves every kind of request, and the fields a kind does not use keep their
  // defaults. The kinds go beyond those listed here, for example "append", "ship", "event" and
  // "teleport".
  struct Request {
    std::string kind;  // "message", "lock", "question", "move", "travel"
    std::string text;
    std::string target;
    int mode = 0;
    int flag = 0;
    bool disarm = false, force = false, open = false;
  };

  // Copies its texts and turns null into empty text, so callers may pass pointers that live only
  // until the call ends.
  static Request Make(const char* kind, const char* text, const char* target = "", int mode = 0,
                      int flag = 0) {
    Request request;
    request.kind = kind;
    request.text = text != nullptr ? text : "";
    request.target = target != nullptr ? target : "";
    request.mode = mode;
    request.flag = flag;
    return request;
  }

  void QueueMessage(const char* text, int, const char*) override {
    requests.push_back(Make("message", text));
  }
  void QueueLockQuestion(const char* text, SDungeonMap*, SMapEntry*, SMapCell*, SMapObject*, bool disarm,
                         bool force, bool open) override {
    // The three choices are set after Make, which leaves them false.
    Request request = Make("lock", text);
    request.disarm = disarm;
    request.force = force;
    request.open = open;
    requests.push_back(request);
  }
  void QueueMoveQuestion(const char* target, const char* question, int mode, int flag) override {
    requests.push_back(Make("question", question, target, mode, flag));
  }
  void MoveToMapObject(const char* target, int mode) override {
    requests.push_back(Make("move", "", target, mode));
  }
  void QueueTravel(const char* target, int mode) override {
    requests.push_back(Make("travel", "", target, mode));
  }
  void AppendToLastMessage(const char* text, int32_t) override { requests.push_back(Make("append", text)); }
  void QueueShipTravel(const char* target, const char* text) override {
    requests.push_back(Make("ship", text, target));
  }
  // Only the event's kind is kept, in the mode field.
  void QueueEvent(const SGameEvent& event) override { requests.push_back(Make("event", "", "", event.kind)); }
  void SetHealthGauge(int32_t, const std::string&) override {}
  void SetManaGauge(int32_t, const std::string&) override {}
  void UpdateHandSprites() override {}
  // Compares addresses, not contents. The null test matters while playerCell is unset: without it
  // a null cell would count as the player's.
  bool IsPlayerCell(const SMapCell* cell) const override { return cell != nullptr && cell == playerCell; }
  bool HasSideOpening() const override { return sideOpening; }
  int32_t GetCellItemWeight(const SDungeonMap*, const SMapEntry*, const SMapCell*) const override {
    return cellItemWeight;
  }
  void ShowPlayerDamage(int32_t amount, int32_t direction) override {
    shownDamage.push_back({amount, direction});
  }
  int32_t cellItemWeight = 0;
  std::vector<std::pair<int32_t, int32_t>> shownDamage;

  std::vector<Request> requests;
  const SMapCell* playerCell = nullptr;
  bool sideOpening = false;

  // Finds a cell in a square grid stored row by row: with gridSize 10, x 3 and y 2 give index 2 *
  // 10 + 3 = 23. Without a grid or outside its bounds the result is null, which the callers here
  // test before writing.
  SMapCell* At(int32_t x, int32_t y) {
    if (grid == nullptr || x < 0 || y < 0 || x >= gridSize || y >= gridSize) return nullptr;
    return &grid[y * gridSize + x];
  }

  SMapCell* grid = nullptr;
  int32_t gridSize = 0;
  std::vector<uint8_t> placedMonsters;
  std::vector<uint8_t> placedPiles;
  std::vector<Mark> marks;

  // ---- Monster display records by display slot and the published picture flags.
  ViewMonster* GetMonsterDisplay(uint16_t slot) override {
    // The pointer leads into the vector, so adding displays later can make it invalid. Slots count
    // from 0, and one past the end gives null.
    return slot < displays.size() ? &displays[slot] : nullptr;
  }
  // The count is written in either case, so an empty list gives 0 together with a null pointer.
  uint16_t* GetPictureFlags(uint32_t& count) override {
    count = static_cast<uint32_t>(pictureFlags.size());
    return pictureFlags.empty() ? nullptr : pictureFlags.data();
  }
  std::vector<ViewMonster> displays;
  std::vector<uint16_t> pictureFlags;

  // ---- Furnishings: talks and containers are written down, answered from fields.
  int32_t TalkToNpcObject(SDungeonMap*, SMapEntry* entry, SMapObject*, bool& noAnswer) override {
    requests.push_back(Make("talk", entry != nullptr ? entry->GetName() : ""));
    noAnswer = npcSilent;
    return talkResult;
  }
  int32_t OpenContainer(SDungeonMap*, SMapEntry* entry) override {
    requests.push_back(Make("container", entry != nullptr ? entry->GetName() : ""));
    return containerResult;
  }
  void MarkEnteredThroughDoor() override { requests.push_back(Make("door", "")); }
  // The field is const so that a test can point it at any cell, but the interface hands out a
  // writable one. Writing through it is only defined if the cell itself was not declared const.
  SMapCell* GetPlayerMapCell() override { return const_cast<SMapCell*>(playerCell); }
  bool npcSilent = false;
  int32_t talkResult = 0;
  int32_t containerResult = 0;
  // ---- Script requests: jail, talk and scene requests join the request list; the window is the
  // test's grid, objects are found in `objects` by entry, monsters and entries at their map cells.
  void FlushCellRefreshes() override { ++refreshFlushes; }
  void QueueMoveToJail(const char* prison) override { requests.push_back(Make("jail", "", prison)); }
  void QueueTalkToNpc(const char* npc) override { requests.push_back(Make("talk", "", npc)); }
  void QueuePlayScene(const char* scene) override { requests.push_back(Make("scene", "", scene)); }
  // Also counts as a sky update, because it calls UpdateSky. One call with a new name therefore
  // raises skyUpdates by one.
  void SetSkyName(const char* name, int32_t cloud) override {
    skyName = name != nullptr ? name : "";
    cloudLevel = cloud;
    UpdateSky();
  }
  void UpdateSky() override { ++skyUpdates; }
  // Takes the position straight from the entry, which must not be null. Side and layer are the
  // same fixed values for every entry.
  void LocateMapObject(const SDungeonMap*, const SMapEntry* entry, int32_t& x, int32_t& y, int32_t& side,
                       int32_t& layer) override {
    x = entry->x;
    y = entry->y;
    side = -1;
    layer = 1;
  }
  void GetObjectWindowPosition(const SDungeonMap*, const SMapEntry* entry, int32_t& x,
                               int32_t& y) const override {
    x = entry->x;
    y = entry->y;
  }
  // Searches by the entry's address; if an entry is listed twice, the first object is returned.
  SMapObject* GetMapObjectMedia(const SDungeonMap*, const SMapEntry* entry) override {
    for (const auto& [key, object] : objects) {
      if (key == entry) return object;
    }
    return nullptr;
  }
  SMapCell* GetCell(int32_t x, int32_t y) override { return At(x, y); }
  int32_t GetMapX() const override { return cellX; }
  int32_t GetMapY() const override { return cellY; }
  void FormatDayAndTime(std::string& text) const override { text = "day " + std::to_string(gameMinutes); }
  void FormatTime(std::string& text) const override { text = std::to_string(gameMinutes); }
  const SMapWindowLookup* MapWindow() const override { return nullptr; }
  // Notes the span in minutes and moves the clock by it: 1 day, 2 hours and 30 minutes give 1440 +
  // 120 + 30 = 1590. The times formatted above show the new value at once.
  void PassTime(int32_t days, int32_t hours, int32_t minutes) override {
    passed.push_back(days * 1440 + hours * 60 + minutes);
    gameMinutes += static_cast<uint32_t>(days * 1440 + hours * 60 + minutes);
  }
  int32_t SetMonstersAggressive(int32_t, bool) override { return aggressiveAnswer; }
  std::vector<std::pair<SMapEntry*, SMapObject*>> objects;
  std::vector<int32_t> passed;
  int32_t aggressiveAnswer = 0;
  int32_t refreshFlushes = 0;
  int32_t skyUpdates = 0;
  // ---- The monster rules' requests: active-monster records by monster id, the rest written down as
  // "missile", "spell <name> <power>", "info", "pickpocket", "stop", "talk" and "remove" requests
  // (target: the monster id; mode: the direction or duration).
  struct Active {
    bool ranged = false;
    ActivePlace place;
  };
  std::map<uint8_t, Active> active;
  // Sets `ranged` to false for a monster that is not active, so the caller never reads a stale
  // value.
  bool FindActiveMonster(const SMonster& monster, bool& ranged) override {
    auto it = active.find(monster.id);
    ranged = it != active.end() && it->second.ranged;
    return it != active.end();
  }
  // Hands the record over and removes it, so a second call for the same monster returns false. The
  // place is copied before the erase, which destroys the record, and stays untouched when nothing
  // is found.
  bool TakeActiveMonster(const SMonster& monster, ActivePlace& place) override {
    auto it = active.find(monster.id);
    if (it == active.end()) return false;
    place = it->second.place;
    active.erase(it);
    return true;
  }
  void LaunchMonsterMissile(int32_t, int32_t, int32_t direction, SDungeonMap&, SMonster& monster,
                            SItemAnimation*, SMediaVariant*) override {
    // The temporary string with the id lives until the whole statement ends, and Make has copied
    // it by then.
    requests.push_back(Make("missile", "", std::to_string(monster.id).c_str(), direction));
  }
  void LaunchMissile(int32_t, int32_t, int32_t direction, SMonster& monster, const SSpell& spell,
                     int32_t power) override {
    // Name and power are joined into one text, so a spell named Spark with power 3 reads "Spark
    // 3".
    const std::string text = std::string(spell.name.name) + " " + std::to_string(power);
    requests.push_back(Make("spell", text.c_str(), std::to_string(monster.id).c_str(), direction));
  }
  // The level goes into the flag field, next to the duration in the mode field.
  void QueueMonsterInfo(int32_t duration, SDungeonMap&, SMonster& monster, int32_t level) override {
    requests.push_back(Make("info", "", std::to_string(monster.id).c_str(), duration, level));
  }
  void QueuePickpocketQuestion(SDungeonMap&, SMonster& monster, SMapEntry*) override {
    requests.push_back(Make("pickpocket", "", std::to_string(monster.id).c_str()));
  }
  void StopTownsperson(SMonster& monster) override {
    requests.push_back(Make("stop", "", std::to_string(monster.id).c_str()));
  }
  int32_t TalkToMonster(SDungeonMap&, SMapEntry*, SMonster& monster) override {
    requests.push_back(Make("talk", "", std::to_string(monster.id).c_str()));
    return 0;
  }
  void RemoveMonster(SDungeonMap&, SMonster& monster) override {
    requests.push_back(Make("remove", "", std::to_string(monster.id).c_str()));
  }
  // ---- Maps and journeys: paused sounds ("pause", mode: music 2 + ambient 1) and teleports
  // ("teleport", target: the map's name, text: "x,y facing", mode: the move mode).
  void PauseSounds(bool music, bool ambient) override {
    // The two switches add up to one number: music alone gives 2, ambient alone 1, both 3 and
    // neither 0.
    requests.push_back(Make("pause", "", "", (music ? 2 : 0) + (ambient ? 1 : 0)));
  }
  void QueueTeleport(SDungeonWorld*, SDungeonMap* map, int32_t x, int32_t y, int32_t facing,
                     int32_t moveMode) override {
    // For x 4, y 7 and facing 2 the text is "4,7 2".
    const std::string place = std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(facing);
    requests.push_back(Make("teleport", place.c_str(), map != nullptr ? map->name.c_str() : "", moveMode));
  }
  // Each call uses up a slot: the first returns 1, the next 2. A test can set the next slot to
  // start elsewhere.
  uint16_t NextMonsterDisplaySlot() override { return nextDisplaySlot++; }
  uint16_t nextDisplaySlot = 1;
  // Without a window map nothing matches, not even a null map.
  bool FindWindowMap(const SDungeonMap* shown) const override {
    return shown != nullptr && shown == windowMap;
  }
  const SDungeonMap* windowMap = nullptr;
  // The kinds of the requests, in order, emptied.
  std::vector<std::string> TakeKinds() {
    // The kinds are copied out before the list is cleared, so a following call returns only what
    // was requested since. Texts and targets are lost with it and have to be checked first.
    std::vector<std::string> kinds;
    for (const Request& request : requests) kinds.push_back(request.kind);
    requests.clear();
    return kinds;
  }
};

// A dungeon map's cells loaded whole into a grid of their own, the recorder standing in for the
// exploration state while the map stays in this grid's hands.
struct LoadedDungeonCells {
  // The recorder and its grid are connected before the cells are loaded, so that a placement made
  // during the load already finds its cell. The layers take their number from `cells`, which works
  // because `cells` is declared, and so built, before them.
  explicit LoadedDungeonCells(SDungeonMap& loaded)
      : map(loaded), cells(size_t(loaded.width) * size_t(loaded.height)), layers(cells.size()) {
    map.exploration = &recorder;
    recorder.grid = cells.data();
    recorder.gridSize = map.width;
    map.LoadDungeonCells(cells.data(), layers.data());
  }
  // Clears the map's pointer only if it still leads to this recorder, which is about to be
  // destroyed. A host set in the meantime stays in place.
  ~LoadedDungeonCells() {
    if (map.exploration == &recorder) map.exploration = nullptr;
  }
  // A copy would have a recorder of its own while the map still pointed to the first one, so
  // copying is ruled out.
  LoadedDungeonCells(const LoadedDungeonCells&) = delete;
  LoadedDungeonCells& operator=(const LoadedDungeonCells&) = delete;

  // Does no bounds check, so x must lie within the map's width and y within its height.
  const SMapCell& At(int32_t x, int32_t y) const { return cells[size_t(y) * size_t(map.width) + size_t(x)]; }

  // Held by reference, so the map has to outlive this object, whose destructor still reads it.
  SDungeonMap& map;
  ExplorationRecorder recorder;
  std::vector<SMapCell> cells;
  std::vector<SMapCellLayer> layers;
};

}  // namespace OrvaneTest
