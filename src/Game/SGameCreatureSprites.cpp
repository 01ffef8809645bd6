#include <cstring>
#include <memory>

#include "Core/CallTrace.h"
#include "Core/PdbRecord.h"
#include "Core/WorldPath.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/CreatureSprites.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"
#include "Game/SRawBitmap.h"

void SGame::LoadCreatureSprites() {
  CallTrace::Note("SGame::LoadCreatureSprites");
  CreatureSprites::BuildTable();
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  for (const auto& [setName, set] : CreatureSprites::GetTable()) {
    for (const std::string& frame : set->frames) {
      const std::string id = WorldPath::FromString(frame);
      if (resources.Load(id) == nullptr) continue;

      auto picture = std::make_unique<SMediaObject>();
      picture->SetName(frame.c_str());
      // A raw header only: format 0 and the nominal size, no pixels; the engine image is drawn.
      auto record = std::make_unique<PdbRecord>();
      record->data = std::make_unique<uint8_t[]>(8);
      std::memset(record->data.get(), 0, 8);
      record->size = 8;
      record->name = frame;
      const uint16_t width = static_cast<uint16_t>(set->width);
      const uint16_t height = static_cast<uint16_t>(set->height);
      std::memcpy(record->data.get() + 2, &width, 2);
      std::memcpy(record->data.get() + 4, &height, 2);
      picture->rawBitmap = reinterpret_cast<const SRawBitmap*>(record->data.get());
      picture->image = resources.GetOrFail<Daxo::Image>(id);

      // Room first: a table at its limit stops the load before the record has an owner.
      mediaStore.MakeRoomForImage();
      picture->record = record.release();
      mediaStore.AddImage(std::move(picture));
    }
  }
}
