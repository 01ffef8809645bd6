/*
 * Draws a wall block from up to three pictures and decides whether it blocks. A cell supplies the
 * wall's own picture and, if there is one, that of its section-4 object. A layer supplies the
 * pictures of sections 3 and 4 where they hold objects, plus a section-1 object that has to exist.
 */
#include "MapObjects/SMapObjectWall.h"

#include "Core/View/ViewObject.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"
#include "Game/SMapEntry.h"
#include "MapObjects/SMapObjects.h"

bool SMapObjectWall::BlocksWhenVisible(const SMapEntry* entry) {
  return entry == nullptr || (entry->flags & kEntryVisible) != 0;
}

int SMapObjectWall::FillSectionView(SMapEntry*, SMapCell* cell, ViewObject& view, uint16_t&) {
  view.kind = ViewKindWallBlock;
  view.image[0] = ImageAt(0);
  view.variant[0] = cell != nullptr ? TextureValue(cell->section3Texture) : 0;
  if (const SMapObject* inner = cell != nullptr ? cell->GetSection4Object() : nullptr) {
    view.image[1] = inner->ImageAt(0);
    view.variant[1] = TextureValue(cell->section4Texture);
  }
  view.code = 41;
  return 41;
}

void SMapObjectWall::FillLayerView(SMapEntry*, SMapCellLayer* layer, ViewObject& view, uint16_t&) {
  view.kind = ViewKindWallBlock;
  if (layer == nullptr) return;
  if (const SMapObject* first = layer->GetSection3Object()) {
    view.image[0] = first->ImageAt(0);
    view.variant[0] = TextureValue(layer->section3Texture);
  }
  if (const SMapObject* second = layer->GetSection4Object()) {
    view.image[1] = second->ImageAt(0);
    view.variant[1] = TextureValue(layer->section4Texture);
  }
  // Without a table the index can't be turned into an object, so that case ends in the same fatal
  // error as an empty section 1.
  const SMapObject* section = table != nullptr ? table->ObjectAt(layer->section1Object) : nullptr;
  if (section == nullptr) FATAL_ERROR("MapObjects/SMapObjectWall", 41);
  view.image[2] = section->ImageAt(0);
  view.variant[2] = TextureValue(layer->section1Texture);
}
