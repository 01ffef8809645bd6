/*
 * Runs the parts of the central game object that need no state switching: the game clock, the
 * frame statistics, the binding and emptying of the model's tables, and the map notes of a save.
 * AttachModel has to come first, because it gives the tables their game. Between two games
 * ResetGameData empties the world data; once new packages are open, ReloadSoundsAndItems and
 * ResolveMedia prepare sounds, pictures and indexes. Map notes live in one table per map name,
 * which GetMapNotes, the save record and the size estimate share.
 */
#include "Game/SGame.h"

#include <cstdio>

#include "Core/SArchive.h"
#include "Core/SFont.h"
#include "Daxo/OS/Counter.h"
#include "Game/SEngineManager.h"
#include "Game/SExplorationHost.h"
#include "Game/SSoundManager.h"
#include "Objects/SItemTypes.h"

SGame* SGame::instance = nullptr;
SMapObjects* SGame::mapObjectTable = nullptr;
SMediaStore* SGame::mediaStoreTable = nullptr;

void SGame::ResetClock() {
  gameTime = 0;
  previousGameTime = 0;
  realTimeSample = Daxo::Counter::GetMilliseconds();
  lastFrameEnd = realTimeSample;
  paused = false;
}

// Adds the real time since the last sample to gameTime. If the counter has not moved, the round
// adds 0 and the loop polls again: from 500 it spins until the sample is 1 ms later, then leaves
// 501 with previousGameTime at 500. Code that divides by or waits on the step can therefore rely
// on it being positive.
void SGame::TickClock() {
  // Every frame advances the game time by at least one millisecond.
  do {
    previousGameTime = gameTime;
    uint64_t now = Daxo::Counter::GetMilliseconds();
    gameTime += now - realTimeSample;
    realTimeSample = now;
  } while (int32_t(uint32_t(gameTime - previousGameTime)) <= 0);
}

void SGame::ResumeClock() {
  if (!paused) return;
  // Taking a new sample drops the paused span; otherwise the next TickClock would add the whole
  // pause to gameTime in one step.
  realTimeSample = Daxo::Counter::GetMilliseconds();
  paused = false;
  if (soundManager != nullptr) soundManager->ResumeOutput();
}

void SGame::SavePreferences() {
  // The mutex is not recursive, so a caller must not already hold preferencesLock.
  std::lock_guard<std::mutex> lock(preferencesLock);
  preferences.Save();
}

void SGame::CreateFrameStatistics() {
  frameCounter = std::make_unique<Daxo::Counter>();
  // Zeroed slots let DrawFrameStats read the whole ring from the first frame on.
  frameTimes.assign(kFrameTimeSlots, 0.0f);
  frameTimeIndex = 0;
}

void SGame::DrawFrameStats() {
  // Starts above any real frame time in seconds, so the first slot replaces it. The factor applied
  // to the sum below is 1/120, tied to kFrameTimeSlots; change both together.
  float smallest = 100000000.0f;
  float largest = 0.0f;
  float sum = 0.0f;
  for (float t : frameTimes) {
    if (t < smallest) smallest = t;
    if (t > largest) largest = t;
    sum += t;
  }
  // The mean is over every slot, also before all of them were written.
  DrawFpsText(sum * 0.008333334f, smallest, largest);
}

void SGame::DrawFpsText(float mean, float smallest, float largest) {
  // Rates are the inverses of times, so the longest frame gives the lowest rate: a largest of 0.04
  // s prints 25.0, a smallest of 0.01 s prints 100.0.
  float slowest = 1.0f / largest;
  float fastest = 1.0f / smallest;
  float average = 1.0f / mean;
  std::snprintf(fpsText_, sizeof(fpsText_), "%.1f  %.1f  %.1f", double(slowest), double(fastest),
                double(average));
  DrawStatisticsText(fpsText_);
}

// Drawn with the font's gradient 0xff80ffff over 0xff000000 in (10, 10)-(logicalWidth, logicalHeight),
// no flags, once the text drawer exists.
void SGame::DrawStatisticsText(const char* text) {
  if (!font) return;
  font->SetColors(0xff80ffffu, 0xff000000u);
  font->DrawTextInRect(10, 10, logicalWidth, logicalHeight, text, 0);
}

void SGame::ResetGameData() {
  if (SExplorationHost* exploration = Exploration()) exploration->ClearHandSprites();
  // The driver's textures are keyed by the pictures' buffers: they go with the pictures.
  mediaStore.Release();
  // Must follow the release, since it puts the creature pictures back into the store that was just
  // emptied.
  LoadCreatureSprites();
  attributes.Init(this);

  itemTypes.Clear();
  npcConversations.Clear();
  sounds.StopAll();
  scriptGlobals.Clear();
  scripts.Clear();
  alchemy.Clear();
  faces.Clear();
  npcTypes.Clear();
  enchantments.Clear();
  spellEffects.Clear();
  spells.Clear();
  diseaseTypes.Clear();
  abilities.Clear();
  monsterTypes.Clear();
  mapObjects.Clear();
  interiorPictures.Clear();
  skies.Clear();
  quests.Clear();
  scenes.Clear();
  races.Clear();

  skills.Reset();
  worldList.DeleteWorlds();
  // The pointer does not own its world, so it is cleared together with the worlds it could point
  // into.
  currentWorld = nullptr;
  // Assigning a new map also returns the bucket count to its small start. References obtained from
  // GetMapNotes end here.
  mapNotes = std::unordered_map<std::string, MapNoteTable>(kMapNoteBuckets);
  if (engineManager != nullptr) {
    engineManager->callContext[0] = 0;
    engineManager->callContext[1] = 0;
  }
}

// The tables are bound to this object's address, which is why the game can be neither copied nor
// moved while they are in use.
void SGame::AttachModel() {
  saveManager.game = this;
  saveManager.summaryPlayer.AttachGame(this);
  cards.Init(this);
  scenes.SetGame(this);
  sounds.SetGame(this);
  quests.SetGame(this);
  npcConversations.SetGame(this);
  scriptGlobals.SetGame(this);
  attributes.Init(this);
  skills.Init(this);
  races.Init(this);
  classes.Init(this);
  mediaStore.Init(this);
  faces.SetGame(this);
  npcTypes.SetGame(this);
  monsterTypes.Init(this);
  mapObjects.Init(this);
  interiorPictures.SetGame(this);
  spellEffects.SetGame(this);
  spells.Init(this);
  skies.SetGame(this);
  diseaseTypes.SetGame(this);
  abilities.SetGame(this);
  itemTypes.Init(this);
  enchantments.Init(this);
  alchemy.SetGame(this);
  worldList.SetGame(this);
  player.AttachGame(this);
}

SItemType* SGame::FindItemType(const char* name) const {
  return itemTypes.FindType(name);
}

SItemClass* SGame::FindItemClass(const char* name) const {
  return itemTypes.FindItemClass(name);
}

SItemAnimation* SGame::FindItemAnimation(const char* name) const {
  return itemTypes.FindAnimation(name);
}

void SGame::GenerateLoot(const PointerArray<SLootSpec>& specs, SItemList& target) const {
  itemTypes.GenerateLoot(specs, target);
}

void SGame::ReloadSoundsAndItems() {
  sounds.MarkTypeSounds();
  spellEffects.LoadImages();
  itemTypes.LoadResources();
}

void SGame::ResolveMedia() {
  // The tables are published before the index lookups that follow; the exploration state, if there
  // is one, takes its special pictures last.
  mediaStore.PublishTables();
  mapObjects.ResolveImageIndexes();
  monsterTypes.ResolveImageIndexes();
  itemTypes.ResolveImageIndexes();
  spellEffects.ResolveImageIndexes();
  skies.ResolveImageIndexes();
  if (SExplorationHost* exploration = Exploration()) exploration->LookUpSpecialPictures();
}

MapNoteTable& SGame::GetMapNotes(const std::string& mapName) {
  // Later insertions of other maps leave the returned reference valid, as unordered_map keeps its
  // elements in place when it rehashes.
  return mapNotes[mapName];
}

void SGame::SerializeMapNotes(SArchive& archive) {
  archive.SerializeTag(kMapNotesTag);
  uint32_t maps = 0;
  // GetMapNotes leaves empty tables behind for maps that were merely looked up. They are left out
  // of this count and skipped in the loop below; both tests must agree or the reader would expect
  // the wrong number of maps.
  for (const auto& entry : mapNotes) maps += entry.second.empty() ? 0 : 1;
  archive.SerializeUInt(maps);
  for (auto& entry : mapNotes) {
    if (entry.second.empty()) continue;
    // The map's key is const, while the archive's calls serve reading as well as writing, so a
    // copy is passed.
    std::string name = entry.first;
    archive.SerializeString(name);
    uint32_t count = static_cast<uint32_t>(entry.second.size());
    archive.SerializeUInt(count);
    for (auto& cell : entry.second) {
      SMapNote& note = cell.second;
      archive.SerializeInt(note.x);
      archive.SerializeInt(note.y);
      archive.SerializeString(note.text);
    }
  }
}

// Collects everything in a local store and merges only at the end, so a failed or rejected record
// leaves the caller's notes untouched.
void SGame::ReadMapNotes(SArchive& archive, std::unordered_map<std::string, MapNoteTable>& notes) {
  archive.SerializeTag(kMapNotesTag);
  uint32_t maps = 0;
  archive.SerializeUInt(maps);
  // The writer gives each map's notes once and each cell's note once: a second would replace the first.
  std::unordered_map<std::string, MapNoteTable> read;
  // Counts come from the file: a damaged one ends at the record's end, not after 2^32 rounds.
  for (uint32_t m = 0; m < maps && !archive.HasFailed(); ++m) {
    std::string name;
    archive.SerializeString(name);
    uint32_t count = 0;
    archive.SerializeUInt(count);
    if (archive.HasFailed()) return;
    if (read.count(name) != 0) {
      archive.Reject("the notes of the map \"" + name + "\" are given twice");
      return;
    }
    MapNoteTable& table = read[name];
    for (uint32_t i = 0; i < count && !archive.HasFailed(); ++i) {
      SMapNote note;
      archive.SerializeInt(note.x);
      archive.SerializeInt(note.y);
      archive.SerializeString(note.text);
      if (archive.HasFailed()) return;
      // The key packs the cell as y * 10000 + x, so (12, 3) becomes 30012. The 64-bit product
      // keeps large coordinates from a file from overflowing before the cast.
      int64_t key = int64_t{note.y} * 10000 + note.x;
      if (!table.emplace(static_cast<int32_t>(key), note).second) {
        archive.Reject("the map \"" + name + "\" has two notes on the cell (" + std::to_string(note.x) +
                       ", " + std::to_string(note.y) + ")");
        return;
      }
    }
  }
  // Merges instead of replacing: a note on the same cell is overwritten, while other notes and
  // maps already present stay.
  for (auto& [name, table] : read) {
    MapNoteTable& into = notes[name];
    for (auto& [key, note] : table) into[key] = std::move(note);
  }
}

void SGame::DeserializeMapNotes(SArchive& archive) {
  ReadMapNotes(archive, mapNotes);
}

uint32_t SGame::EstimateMapNotesSize() const {
  uint64_t size = 0;
  for (const auto& entry : mapNotes) {
    size += entry.first.size() + 15;
    for (const auto& cell : entry.second) size += cell.second.text.size() + 13;
  }
  // The sum is kept in 64 bits and capped, so a huge total cannot wrap round to a small estimate.
  // Empty tables are counted too, although the writer skips them.
  return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}
