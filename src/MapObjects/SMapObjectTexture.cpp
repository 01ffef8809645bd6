/*
 * Draws a wall texture as terrain, taking one picture from a cell or up to two from a layer. The
 * extra section view is a fatal error here, so callers must not ask a texture for it.
 */
#include "MapObjects/SMapObjectTexture.h"

#include "Core/View/ViewObject.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"

int SMapObjectTexture::FillSectionView(SMapEntry*, SMapCell* cell, ViewObject& view, uint16_t&) {
  view.kind = ViewKindTerrain;
  view.image[0] = ImageAt(0);
  view.variant[0] = cell != nullptr ? TextureValue(cell->section3Texture) : 0;
  view.code = 41;
  return 41;
}

void SMapObjectTexture::FillLayerView(SMapEntry*, SMapCellLayer* layer, ViewObject& view, uint16_t&) {
  view.kind = ViewKindTerrain;
  // The kind is set even without a layer; the pictures stay as the caller left them, as they do
  // for an empty section.
  if (layer == nullptr) return;
  if (const SMapObject* first = layer->GetSection3Object()) {
    view.image[0] = first->ImageAt(0);
    view.variant[0] = TextureValue(layer->section3Texture);
  }
  if (const SMapObject* second = layer->GetSection4Object()) {
    view.image[1] = second->ImageAt(0);
    view.variant[1] = TextureValue(layer->section4Texture);
  }
}

int SMapObjectTexture::FillSectionViewExtra(SMapEntry*, SMapCell*, ViewObject&, uint16_t&) {
  FATAL_ERROR("MapObjects/SMapObjectTexture", 25);
}
