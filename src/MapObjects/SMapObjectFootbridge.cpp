/*
 * Draws a bridge through FillLayerView alone. Both section-3 view calls end in a fatal error,
 * because a footbridge belongs to a layer and not to a cell's centre.
 */
#include "MapObjects/SMapObjectFootbridge.h"

#include "Core/View/ViewObject.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SMapCellLayer.h"

int SMapObjectFootbridge::FillSectionView(SMapEntry*, SMapCell*, ViewObject&, uint16_t&) {
  FATAL_ERROR("MapObjects/SMapObjectFootbridge", 14);
}

int SMapObjectFootbridge::FillSectionViewExtra(SMapEntry*, SMapCell*, ViewObject&, uint16_t&) {
  FATAL_ERROR("MapObjects/SMapObjectFootbridge", 24);
}

void SMapObjectFootbridge::FillLayerView(SMapEntry*, SMapCellLayer* layer, ViewObject& view, uint16_t&) {
  view.kind = ViewKindBridge;
  // The layer's own object supplies the picture; this object's first picture stands in when the
  // layer is null or names no object.
  const SMapObject* object = layer != nullptr ? layer->GetSection3Object() : nullptr;
  view.image[0] = object != nullptr ? object->ImageAt(0) : ImageAt(0);
  view.variant[0] = layer != nullptr ? TextureValue(layer->section3Texture) : 0;
}
