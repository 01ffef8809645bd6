/*
 * Sets up the sky, fog and rain of the dungeon view and keeps its built records current between
 * full rebuilds. Refreshes queued in the engine manager rewrite single cells or sides, while the
 * ticker passes step floor pictures, doors, monsters and the drifting sky. Much of this works on
 * viewCells and the pool records its indexes lead to, so those methods first check that viewCells
 * is as large as cells and otherwise do nothing. RenderView then points the view at the records
 * and hands it to the display.
 */
#include <algorithm>

#include "Display/Display.h"
#include "Game/SDungeonMap.h"
#include "Game/SEngineManager.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SMediaVariant.h"
#include "Game/SMonster.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SMonsterType.h"
#include "Objects/SSkies.h"
#include "States/SStateGame.h"
#include "States/SStateGameViewTickers.h"

namespace {

constexpr uint8_t kViewSkyKindAnimatedSurface = 3;
// Bits 0 and 2, together 5, are set under the open sky and cleared otherwise; the other flag bits
// stay as they were.
constexpr uint16_t kViewSky = (1u << 0) | (1u << 2);
constexpr uint16_t kSnowMap = 0x800;
constexpr int32_t kUnitsPerCell = 336;

bool IsDayHour(int32_t hour) {
  // Hours 6 and 21 both count as day, so night runs from 22 to 5.
  return hour >= 6 && hour <= 21;
}

}  // namespace

// ---- Sky, fog and rain.

void SStateGame::ApplySkySettings() {
  const int32_t hour = GetHour();
  const bool day = IsDayHour(hour);
  // Weather is shown under the open sky: rain and the night then spoil the monsters' shots.
  weatherShown = surfaceWindow != 0 ? 1 : 0;
  if (surfaceWindow == 0) {
    // Without a map the earlier fog, colour and ceiling stay, though weatherShown is already 0.
    if (map == nullptr) return;
    // A fogDistance of 500 gives a start of 5 cells and an end of 30. The end is held at 1 or
    // more, since a distance below 17 would round down to 0.
    const int32_t v = map->fogDistance;
    fogStartCells = v / 100;
    fogEndCells = std::max(v * 6 / 100, 1);
    skyPresetFlags = 0;
    dungeonView.ambientColour = map->fogColour;
    dungeonView.flags = static_cast<uint16_t>(dungeonView.flags & ~kViewSky);
    dungeonView.ceilingImage = map->ceilingObject != nullptr ? map->ceilingObject->ImageAt(0) : 0;
    dungeonView.ceilingVariant = map->ceilingTexture != nullptr ? map->ceilingTexture->tableIndex : 0;
  } else {
    SSkies::Choice choice;
    // A world without a preset for the hour: no sky picture, the map's fog colour, full light.
    choice.colour = map != nullptr ? map->fogColour : 0;
    if (game != nullptr) {
      const SSkies& skies = SGameContext(game).Skies();
      bool chosen = false;
      // During a flash only the thunder sky is tried by name; if it is missing, the hour decides.
      // skyName is passed over but kept, so the named sky can return once the flash has ended.
      if (thunderFlash != 0) chosen = skies.SelectByName("bres_sky-thunder", choice);
      if (!chosen && thunderFlash == 0 && !skyName.empty()) {
        chosen = skies.SelectByName(skyName.c_str(), choice);
        // A name that finds no sky is dropped, so later calls go straight to the choice by hour.
        if (!chosen) skyName.clear();
      }
      if (!chosen) skies.SelectForHour(hour, cloudLevel, choice);
    }
    skyPresetFlags = choice.drifting;
    dungeonView.ambientColour = choice.colour;
    const int32_t light = choice.light;
    // By day a light of 100 puts the fog from 2 to 7 cells, and a light of 50 from 1 to 5, as (50
    // + 25) * 7 / 100 is 525 / 100. At night the same 50 starts the fog at 0.
    fogStartCells = day ? light * 2 / 100 : light / 100;
    fogEndCells = std::max((light + (100 - light) / 2) * 7 / 100, 1);
    dungeonView.flags = static_cast<uint16_t>(dungeonView.flags | kViewSky);
    dungeonView.ceilingImage = choice.pictureIndex;
    dungeonView.ceilingVariant = 0;
    // dungeonView.skyName points into viewMapName, so the pointer is taken again after each
    // assignment, which may move the text.
    viewMapName = map != nullptr ? map->name : "";
    dungeonView.skyName = viewMapName.c_str();
    if (map != nullptr) UpdateRain(true);
  }
  // Both branches leave whole cells, turned into view units here: 5 and 30 cells become 1680 and
  // 10080.
  dungeonView.fogStart = fogStartCells * kUnitsPerCell;
  dungeonView.fogEnd = fogEndCells * kUnitsPerCell;
}

void SStateGame::UpdateRain(bool start) {
  const bool day = IsDayHour(GetHour());
  const uint16_t colour = map != nullptr ? (day ? map->colourA : map->colourB) : (day ? 0xA534 : 0x6B4D);
  const bool snow = map != nullptr && (map->flags & kSnowMap) != 0;
  // Angles, lengths and speeds are passed with 16 fraction bits, hence the shifts. Snow gets half
  // the angle of rain, shorter drops and lower speeds.
  const int32_t angle = (snow ? 5 : 10) << 16;
  const int32_t minLength = (snow ? 2 : 8) << 16, maxLength = (snow ? 3 : 20) << 16;
  const int32_t minSpeed = (snow ? 50 : 400) << 16, maxSpeed = (snow ? 100 : 600) << 16;
  // The display keeps fewer than 1,024 drops.
  const int32_t count = std::clamp(rainStrength, 0, 999);
  Display* display = game != nullptr ? SGameContext(game).GetDisplay() : nullptr;
  if (display == nullptr) return;
  if (start)
    display->StartRain(count, angle, minLength, maxLength, minSpeed, maxSpeed, colour);
  else
    display->SetRainIntensity(count, angle, minLength, maxLength, minSpeed, maxSpeed, colour);
}

// ---- Refreshes from the scripts.

void SStateGame::FlushCellRefreshes() {
  if (game == nullptr) return;
  SEngineManager* engine = SGameContext(game).EngineManager();
  if (engine == nullptr) return;
  for (const SEngineManager::CellRefresh& refresh : engine->pendingRefreshes)
    ApplyCellRefresh(refresh.map, refresh.layer, refresh.x, refresh.y, refresh.side);
  // Emptied only after the loop has read every request, so each one is applied once.
  engine->pendingRefreshes.clear();
}

void SStateGame::FlushCellRefreshesIfShown() {
  // While another state is current, the requests stay queued.
  if (game != nullptr && SGameContext(game).CurrentState() == this) FlushCellRefreshes();
}

void SStateGame::ApplyCellRefresh(const SDungeonMap* source, int32_t layer, int32_t x, int32_t y,
                                  int32_t side) {
  if (!FindWindowMap(source) || viewCells.size() != cells.size()) return;
  // Reset first, so that the test at the end tells only of an overflow caused by this refresh.
  viewOverflow = false;
  if (side < 0) {
    if (GetCell(x, y) == nullptr) return;
    const size_t at = size_t(y) * size_t(windowSize) + size_t(x);
    if (layer == 2) {
      BuildLayerView(x, y);
    } else {
      // BuildCellView runs while the record holds 256, and its result then replaces that value, so
      // the two lines must keep their order.
      viewCells[at].light = 256;
      viewCells[at].light = BuildCellView(x, y);
    }
  } else if (side < 4) {
    // Sides 0 to 3 refresh the neighbour in that direction, on the side that faces back: for side
    // 1 it is the neighbour's side 3.
    const int32_t vx = x + kDirectionOffsets[side][0];
    const int32_t vy = y + kDirectionOffsets[side][1];
    if (GetCell(vx, vy) == nullptr) return;
    if (layer == 2)
      RefreshLayerSide(vx, vy, (side + 2) % 4);
    else
      RefreshCellSide(vx, vy, (side + 2) % 4);
  }
  // A pool never passes its capacity: the whole view is rebuilt instead, which empties them.
  if (viewOverflow) InvalidateView();
}

void SStateGame::RefreshCellSide(int32_t x, int32_t y, int32_t direction) {
  if (GetCell(x, y) == nullptr || viewCells.size() != cells.size()) return;
  ViewCell& view = viewCells[size_t(y) * size_t(windowSize) + size_t(x)];
  // A copy is edited, since several cells may share one pool record and writing to it directly
  // would change them all.
  ViewSide record = sidePool.records[view.side];
  auto clear = [&](int d) {
    record.position[d] = record.image[d] = record.panel[d] = record.variant[d] = 0;
    record.overlayPosition[d] = 0;
    record.overlayImage[d] = record.overlayVariant[d] = record.shelf[d] = record.code[d] = 0;
  };
  bool isPrivate = view.side != 0 && sidePool.shared[view.side] == 0;
  for (int d = 0; d < 4; ++d) {
    // A negative direction redoes all four sides; otherwise the other three keep their copied
    // values.
    if (direction >= 0 && d != direction) continue;
    clear(d);
    FillCellSide(x, y, d, record, isPrivate);
  }
  // The pool decides which index now holds the edited record, so the cell has to take the returned
  // one.
  view.side = sidePool.Intern(view.side, !isPrivate, record, viewOverflow);
}

void SStateGame::RefreshLayerSide(int32_t x, int32_t y, int32_t) {
  // The layer's sides are few and shared: its whole view is rebuilt.
  BuildLayerView(x, y);
}

// ---- Animation on the tickers.

void SStateGame::CollectAnimatedSurfaces() {
  // The two lists run in parallel: animatedFrames[i] is the current step of animatedSurfaces[i].
  // The surfaces are the table's own pointers, so the list must be collected again if those
  // objects are replaced.
  animatedSurfaces.clear();
  animatedFrames.clear();
  const SMapObjects* table = game != nullptr ? SGameContext(game).MapObjects() : nullptr;
  if (table == nullptr || table->CountKind3() == 0) return;
  for (uint16_t i = 0; i < table->objects.Size(); ++i) {
    SMapObject* object = table->objects[i];
    if (object != nullptr && object->kind == kViewSkyKindAnimatedSurface) {
      animatedSurfaces.push_back(object);
      animatedFrames.push_back(0);
    }
  }
}

void SStateGame::AnimateSurfaces() {
  for (size_t i = 0; i < animatedSurfaces.size(); ++i) {
    const SMapObject& object = *animatedSurfaces[i];
    const auto n = static_cast<uint16_t>(object.imageIndexes.size());
    // Without pictures there is nothing to step through.
    if (n == 0) continue;
    uint16_t& frame = animatedFrames[i];
    if (frame >= n) frame = 0;
    // Floors are matched by picture index. With pictures 10, 11, 12 and frame 2, each used floor
    // record showing 12 changes to 10 and the frame returns to 0.
    const uint16_t from = object.imageIndexes[frame];
    const uint16_t to = object.imageIndexes[(frame + 1) % n];
    for (uint16_t index : floorPool.used) {
      ViewFloor& floor = floorPool.records[index];
      for (uint16_t& image : floor.image)
        if (image == from) image = to;
    }
    frame = static_cast<uint16_t>((frame + 1) % n);
  }
}

void SStateGame::AnimateDoors() {
  if (viewCells.size() != cells.size() || map == nullptr) return;
  // The square around the player is cut to the window, so GetCell can be dereferenced below. With
  // cellX 3 and radius 10, x runs from 0 to 13.
  const int32_t x0 = std::max(cellX - radius, 0), x1 = std::min(cellX + radius, windowSize - 1);
  const int32_t y0 = std::max(cellY - radius, 0), y1 = std::min(cellY + radius, windowSize - 1);
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      SMapCell& cell = *GetCell(x, y);
      SMapObject* centre = cell.GetSection3Object();
      if (centre == nullptr || (centre->kind != 20 && centre->kind != 22)) continue;
      ViewCell& view = viewCells[size_t(y) * size_t(windowSize) + size_t(x)];
      // Index 0 means the cell has no centre record to animate.
      if (view.centreObject == 0) continue;
      SDungeonMap* holder = GetMapAt(x, y);
      SMapEntry* entry =
          holder != nullptr && cell.section3Entry != 0 ? holder->FindEntryById(cell.section3Entry) : nullptr;
      centre->Animate(entry, x, y, &cell, centrePool.records[view.centreObject], view.light);
    }
  }
}

namespace {

enum class MonsterPass { kTownsfolk, kFrames, kActions };

}  // namespace

static void RunMonsterPass(SStateGame& state, MonsterPass pass) {
  if (state.viewCells.size() != state.cells.size() || state.map == nullptr) return;
  // The three passes share this walk. People take only the townsfolk pass; other monsters take the
  // frame pass while actionTimer is 0 and the action pass while it is positive.
  const int32_t x0 = std::max(state.cellX - state.radius, 0);
  const int32_t x1 = std::min(state.cellX + state.radius, state.windowSize - 1);
  const int32_t y0 = std::max(state.cellY - state.radius, 0);
  const int32_t y1 = std::min(state.cellY + state.radius, state.windowSize - 1);
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      SMapCell& cell = *state.GetCell(x, y);
      SDungeonMap* holder = state.GetMapAt(x, y);
      if (holder == nullptr) continue;
      for (int slot = 1; slot <= 2; ++slot) {
        const uint16_t id = SStateGame::Occupant(cell, slot);
        // Ids outside 1 to 255 are turned away before the cast, which would make 257 look like
        // monster 1.
        SMonster* monster = id != 0 && id < 256 ? holder->FindMonsterById(uint8_t(id)) : nullptr;
        if (monster == nullptr || monster->type == nullptr) continue;
        ViewMonster* display = state.GetMonsterDisplay(monster->displaySlot);
        if (display == nullptr) continue;
        const bool person = monster->type->category == SMonsterType::kCategoryPerson;
        if (pass == MonsterPass::kTownsfolk && person) {
          monster->type->UpdatePersonSprite(state, *monster, *display);
        } else if (pass == MonsterPass::kFrames && !person && monster->actionTimer == 0) {
          monster->type->AdvanceFrame(state, *monster, *display);
        } else if (pass == MonsterPass::kActions && !person && monster->actionTimer > 0) {
          monster->type->UpdateAttack(*holder, *monster, *display);
        }
      }
    }
  }
}

void SStateGame::UpdateTownsfolkSprites() {
  RunMonsterPass(*this, MonsterPass::kTownsfolk);
}
void SStateGame::AdvanceMonsterFrames() {
  RunMonsterPass(*this, MonsterPass::kFrames);
}
void SStateGame::UpdateMonsterActions() {
  RunMonsterPass(*this, MonsterPass::kActions);
}

// ---- Special pictures.

void SStateGame::LookUpSpecialPictures() {
  const SMapObjects* table = game != nullptr ? SGameContext(game).MapObjects() : nullptr;
  const SMapObject* doors = table != nullptr ? table->Find("bres_doormain") : nullptr;
  // A world without the door pictures keeps the ones it had.
  if (doors == nullptr) return;
  // Entry 0 stays empty, so entries 1 to 3 take pictures 0 to 2 of the object.
  doorFramePictures[0] = 0;
  for (int i = 1; i <= 3; ++i) doorFramePictures[i] = doors->ImageAt(i - 1);
}

// ---- Drawing.

void SStateGame::RenderView() {
  if (game == nullptr || map == nullptr || viewCells.size() != cells.size()) return;
  Display* display = SGameContext(game).GetDisplay();
  if (display == nullptr) return;
  // The display gets a pointer to this view, not a copy, so its records must be in place before
  // the drawing call.
  PointViewAtRecords();
  display->dungeonView = &dungeonView;
  display->RenderDungeonView();
}

// ---- The passes on the tickers.

namespace SStateGameViewTickers {

void RunLightPasses(SStateGame& state, const Owed& owed) {
  // Any positive count runs a pass once; further owed ticks do not repeat it within the call.
  if (owed[SStateGame::kG] > 0) state.AnimateSurfaces();
  const bool centres = owed[SStateGame::kC] > 0, sides = owed[SStateGame::kE] > 0;
  if (centres || sides) state.UpdateLights(centres, sides);
  const bool centreSources = owed[SStateGame::kD] > 0, sideSources = owed[SStateGame::kF] > 0;
  if (centreSources || sideSources) state.AnimateLightSources(centreSources, sideSources);
}

void RunDoorAndSkyPasses(SStateGame& state, const Owed& owed) {
  if (owed[SStateGame::kI] > 0) state.AnimateDoors();
  if (owed[SStateGame::kJ] > 0 && state.skyPresetFlags != 0) {
    // A drifting sky turns 1/64 degree a tick, kept within one turn.
    constexpr int32_t kTurn = 360 * 65536;
    // The view keeps the angle with 16 fraction bits, so 1024 is 1/64 degree. From 0 it goes to
    // -1024 and is lifted to 23591936, just under a full turn.
    int32_t angle = state.dungeonView.skyAngle - 1024;
    if (angle < 0) angle += kTurn;
    state.dungeonView.skyAngle = angle % kTurn;
  }
}

void RunViewAnimationPasses(SStateGame& state, const Owed& owed) {
  RunLightPasses(state, owed);
  RunDoorAndSkyPasses(state, owed);
}

}  // namespace SStateGameViewTickers
