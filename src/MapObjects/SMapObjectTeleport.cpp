/*
 * Draws a teleport, supplies its hum and queues the move when the player steps on it. Both section
 * views share one path, which picks a picture for the off state or the running animation and,
 * while the teleport is on, adds light and places the cell's section-4 glow over it. The step
 * event moves nobody itself: it hands the target to the exploration host, as a question or as
 * direct travel.
 */
#include "MapObjects/SMapObjectTeleport.h"

#include <string>

#include "Core/View/ViewObject.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"
#include "Game/SMediaStore.h"

int SMapObjectTeleport::FramePosition(uint32_t counter, int frames) {
  if (frames <= 0) return 0;
  if (frames == 1) return 1;
  // One cycle lasts 2 * frames - 1 counter values. With 4 frames, k runs 0 to 6 and gives 1, 2, 3,
  // 4, 3, 2, 1, so position 1 shows twice in a row where cycles meet.
  const int k = static_cast<int>(counter % static_cast<uint32_t>(2 * frames - 1));
  return k < frames - 1 ? 1 + k : 1 + 2 * frames - k - 2;
}

int SMapObjectTeleport::FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) {
  return FillSectionViewExtra(entry, cell, view, light);
}

int SMapObjectTeleport::FillSectionViewExtra(SMapEntry* entry, SMapCell* cell, ViewObject& view,
                                             uint16_t& light) {
  if (entry != nullptr && (entry->flags & kEntryVisible) == 0) return 0;
  const bool off = SMapObject::IsEntryOff(entry);
  view.kind = ViewKindStanding;
  view.sourcePixels = hasFrameValues;
  view.code = 37;
  const uint32_t counter = Counter(2);
  // Position 0 is the resting picture; the animation uses positions from 1 up.
  const int position = off || frameCount == 0 ? 0 : FramePosition(counter, frameCount);
  view.image[0] = ImageAt(position);
  view.variant[0] = cell != nullptr ? TextureValue(cell->section3Texture) : 0;
  view.x[0] = kUnitScale;
  view.y[0] = kUnitScale;
  if (off) return 37;
  const SExplorationHost* host = Host();
  if (host == nullptr || host->surfaceWindow == 0 || host->GetHour() < 6 || host->GetHour() > 21) {
    if (light == 256) light = 512;
    RaiseLight(light, 16u << RandomNext(3));
  }
  const SMapObject* glow = cell != nullptr ? cell->GetSection4Object() : nullptr;
  // This also catches a null cell, for which glow is null, so the cell reads below rely on it.
  if (glow == nullptr) FATAL_ERROR("MapObjects/SMapObjectTeleport", 61);
  const int frame = glow->frameCount != 0 ? static_cast<int>(counter % glow->frameCount) : 0;
  const uint16_t picture = glow->ImageAt(frame);
  view.image[1] = picture;
  view.variant[1] = TextureValue(cell->section4Texture);
  if (game != nullptr) {
    const SMediaStore& store = game->mediaStore;
    const uint16_t own = view.image[0];
    int32_t width = store.GetSpriteWidth(own, true), height = store.GetSpriteHeight(own, true);
    int32_t glowWidth = store.GetSpriteWidth(picture, true),
            glowHeight = store.GetSpriteHeight(picture, true);
    int32_t x = (width - glowWidth) / 2;
    int32_t y = height - place3 - glowHeight;
    if (hasFrameValues != 0) {
      // View sizes, scaled to the teleport picture's pixels.
      const int32_t viewWidth = store.GetSpriteWidth(own, false),
                    viewHeight = store.GetSpriteHeight(own, false);
      const int32_t glowViewWidth = store.GetSpriteWidth(picture, false);
      const int32_t glowViewHeight = store.GetSpriteHeight(picture, false);
      // The gap is measured in view sizes and then scaled to picture pixels: view widths 100 and
      // 60 with a picture width of 200 give 40 * 200 / 100 / 2 = 40. A view size of 0 would divide
      // by zero, so it yields 0.
      x = viewWidth != 0 ? (viewWidth - glowViewWidth) * width / viewWidth / 2 : 0;
      y = viewHeight != 0 ? (viewHeight - place3 - glowViewHeight) * height / viewHeight : 0;
    }
    view.x[1] = static_cast<uint16_t>(x);
    view.y[1] = static_cast<uint16_t>(y);
  }
  return 37;
}

const char* SMapObjectTeleport::GetAmbientSound(const SMapEntry* entry, const SMapCell*) const {
  return SMapObject::IsEntryOff(entry) || frameCount == 0 ? nullptr : sound1;
}

int SMapObjectTeleport::OnEvent(int event, SDungeonMap*, SMapEntry* entry, SMapCell*, int, int, bool&) {
  if (event != kEventStepOn || SMapObject::IsEntryOff(entry)) return 0;
  std::string target, question;
  SExplorationHost* host = Host();
  if (host == nullptr || !EntryTarget(entry, target, question)) return 0;
  if (!question.empty())
    host->QueueMoveQuestion(target.c_str(), question.c_str(), kMoveTeleport, 1);
  else
    host->QueueTravel(target.c_str(), kMoveTeleport);
  return 0;
}
