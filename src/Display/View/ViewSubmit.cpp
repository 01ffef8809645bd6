/*
 * Turns the sorted draw list into driver calls. For each polygon that is to be drawn,
 * SubmitPolygon drops covered floor layers, resolves image indices to texture and mask refs,
 * fetches their handles, writes the vertices as a fan and issues the draw that fits its mode.
 * Building a texture ref also sets the colour ranges of its texture unit, so refs must be made for
 * the polygon about to be drawn. The size helpers here serve callers that need a picture's
 * dimensions without those side effects.
 */
#include <algorithm>
#include <cmath>

#include "Daxo/Graphics/Image.h"
#include "Display/View/SDungeonView.h"
#include "Display/View/ViewHost.h"
#include "Display/View/ViewRenderer.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaVariant.h"
#include "Game/SRawBitmap.h"

namespace {

// A missing table counts as no picture, but the index itself is not checked and must lie within
// the table.
const SMediaObject* MediaOf(const SDungeonView& view, uint16_t image) {
  return view.images != nullptr ? view.images[image] : nullptr;
}

const SRawBitmap* RawOf(const SDungeonView& view, uint16_t image) {
  return view.rawBitmaps != nullptr ? view.rawBitmaps[image] : nullptr;
}

// RGB565 channels widened to 8 bits.
void Expand565(uint16_t colour, uint32_t& r, uint32_t& g, uint32_t& b) {
  // Scaling by 255/31 and 255/63 maps full channels to exactly 255 and zero to 0; a red of 16
  // gives 131 after truncation.
  r = ((colour >> 11) & 0x1Fu) * 255u / 31u;
  g = ((colour >> 5) & 0x3Fu) * 255u / 63u;
  b = (colour & 0x1Fu) * 255u / 31u;
}

}  // namespace

void ViewRenderer::GetViewImageSize(ViewTextureRef& ref, uint16_t image) const {
  const SDungeonView& view = *host.ViewState();
  const SMediaObject* media = MediaOf(view, image);
  const SRawBitmap* raw = RawOf(view, image);
  // A raw bitmap takes precedence when both exist, and its size is taken unscaled; the media scale
  // applies to images alone. An index with neither gives 0 by 0.
  if (media != nullptr && media->image != nullptr && raw == nullptr) {
    ref.width = static_cast<int16_t>(SMediaObject::SpriteExtent(media->image->width, media->scale));
    ref.height = static_cast<int16_t>(SMediaObject::SpriteExtent(media->image->height, media->scale));
  } else if (raw != nullptr) {
    ref.width = static_cast<int16_t>(raw->width);
    ref.height = static_cast<int16_t>(raw->height);
  } else {
    ref.width = 0;
    ref.height = 0;
  }
}

void ViewRenderer::GetViewImageSizes(ViewTextureRef& ref, uint16_t image, float& sourceWidth,
                                     float& sourceHeight) const {
  GetViewImageSize(ref, image);
  const SMediaObject* media = MediaOf(*host.ViewState(), image);
  // Here the image comes first, the reverse of GetViewImageSize. With both present, the ref holds
  // the raw bitmap's size and the source size is the image's, unscaled.
  if (media != nullptr && media->image != nullptr) {
    sourceWidth = static_cast<float>(media->image->width);
    sourceHeight = static_cast<float>(media->image->height);
    return;
  }
  // A raw-only picture answers with its own size.
  const SRawBitmap* raw = RawOf(*host.ViewState(), image);
  sourceWidth = raw != nullptr ? static_cast<float>(raw->width) : 0.0f;
  sourceHeight = raw != nullptr ? static_cast<float>(raw->height) : 0.0f;
}

void ViewRenderer::MakeTextureRef(ViewTextureRef& ref, uint16_t image, uint16_t variant, int32_t unit,
                                  bool transposed) {
  const SDungeonView& view = *host.ViewState();
  const SMediaObject* media = MediaOf(view, image);
  ref.image = media != nullptr ? media->image : nullptr;
  const SMediaVariant* mediaVariant =
      (variant != 0 && view.variants != nullptr) ? view.variants[variant] : nullptr;
  // Variant 0 means no recolouring. The unit has to be cleared in that case, or it would keep the
  // ranges of whatever picture used it before.
  if (mediaVariant != nullptr) {
    host.SetColourRanges(mediaVariant->ranges, unit);
    ref.colourised = 1;
  } else {
    host.ClearColourRanges(unit);
    ref.colourised = 0;
  }
  GetViewImageSize(ref, image);
  const SRawBitmap* raw = RawOf(view, image);
  // Image and pixels can both be set in one ref; TextureOf then prefers the image.
  if (raw != nullptr) {
    ref.format = raw->format;
    ref.pixels = raw->Pixels();
    // A variant recolours a raw bitmap by replacing its palette, and the bitmap's own palette
    // remains when the variant has none.
    const uint16_t* replacement =
        (variant != 0 && view.variantPalettes != nullptr) ? view.variantPalettes[variant] : nullptr;
    ref.palette = replacement != nullptr ? replacement : raw->GetPalette();
  } else {
    ref.format = 0;
    ref.pixels = nullptr;
    ref.palette = nullptr;
  }
  ref.transposed = transposed ? 1 : 0;
}

void ViewRenderer::MakeMaskRef(ViewMaskRef& ref, uint16_t image) const {
  const SDungeonView& view = *host.ViewState();
  const SMediaObject* media = MediaOf(view, image);
  const SRawBitmap* raw = RawOf(view, image);
  // Unlike a texture ref, a mask ref holds either an image or pixels, never both, and a raw bitmap
  // wins. Sizes are unscaled. With neither source both pointers are null, which SubmitPolygon
  // takes as a missing mask.
  if (media != nullptr && media->image != nullptr && raw == nullptr) {
    ref.image = media->image;
    ref.width = static_cast<int16_t>(media->image->width);
    ref.height = static_cast<int16_t>(media->image->height);
    ref.pixels = nullptr;
  } else {
    ref.image = nullptr;
    ref.width = raw != nullptr ? static_cast<int16_t>(raw->width) : 0;
    ref.height = raw != nullptr ? static_cast<int16_t>(raw->height) : 0;
    ref.pixels = raw != nullptr ? raw->Pixels() : nullptr;
  }
}

void ViewRenderer::MakeRawTextureRef(ViewTextureRef& ref, const SRawBitmap* picture) const {
  // Cleared first, so a null picture leaves null pixels for the caller to test. No colour ranges
  // are touched here, so the caller must see to them.
  ref = ViewTextureRef{};
  if (picture == nullptr) return;
  ref.format = picture->format;
  ref.width = static_cast<int16_t>(picture->width);
  ref.height = static_cast<int16_t>(picture->height);
  ref.pixels = picture->Pixels();
  ref.palette = picture->GetPalette();
}

TextureHandle ViewRenderer::TextureOf(const ViewTextureRef& ref, bool keyed, bool transposed) {
  TextureHandle handle = nullptr;
  // The keyed and transposed choices reach the driver for raw bitmaps alone; an image is requested
  // without them.
  if (ref.image != nullptr) {
    host.Driver()->GetImageTexture(&handle, ref.image);
  } else if (keyed) {
    host.Driver()->GetBitmapTextureKeyed(&handle, ref.pixels, ref.palette, ref.format, ref.width, ref.height,
                                         transposed);
  } else {
    host.Driver()->GetBitmapTexture(&handle, ref.pixels, ref.palette, ref.format, ref.width, ref.height,
                                    transposed);
  }
  return handle;
}

TextureHandle ViewRenderer::MaskOf(const ViewMaskRef& ref) {
  TextureHandle handle = nullptr;
  if (ref.image != nullptr) {
    host.Driver()->GetImageTexture(&handle, ref.image);
  } else {
    // The mask record is a local that refers to the ref's pixels, read as 32-bit words.
    const AlphaMask mask{ref.width, ref.height, static_cast<const uint32_t*>(ref.pixels)};
    host.Driver()->GetAlphaTexture(&handle, &mask);
  }
  return handle;
}

// Reserves and writes the polygon's vertices. The driver's fan calls take no vertex argument, so
// the matching draw must follow directly.
void ViewRenderer::FillFanVertices(const ViewPolygon& polygon, uint16_t colour, bool coloured, bool flat) {
  const int32_t n = polygon.pointCount;
  ScreenVertex* vertices = host.Driver()->ReserveVertices(n);
  uint32_t r;
  uint32_t g;
  uint32_t b;
  Expand565(colour, r, g, b);
  for (int32_t i = 0; i < n; ++i) {
    const ViewPoint& p = drawList.positionStore[polygon.firstPosition + i];
    ScreenVertex& v = vertices[i];
    v.x = p.x + host.ViewRect()[0];
    v.y = p.y + host.ViewRect()[1];
    v.z = 0.0f;
    // The reciprocal depth gives perspective-correct texturing and needs a nonzero z. Flat
    // polygons use 1 at each point, which makes the mapping linear across the screen.
    v.rhw = flat ? 1.0f : 1.0f / p.z;
    // Plain polygons carry an opaque colour and have no entries in the texture coordinate and
    // shade stores, so those must not be read.
    if (coloured) {
      v.colour = 0xFF000000u | (r << 16) | (g << 8) | b;
      continue;
    }
    const ViewTexCoord& uv = drawList.texCoordStore[polygon.firstTexCoord + i];
    v.u = uv.u;
    v.v = uv.v;
    // The fog colour's share goes into the colour, the texture's share into the alpha.
    // An empty fog range gives no number at all; such a point is drawn in the fog colour.
    const float shade = drawList.shadeStore[polygon.firstShade + i];
    // Written as a greater-than test because a NaN fails it and becomes 0; swapping the comparison
    // round would let the NaN through.
    const float f = shade > 0.0f ? std::min(shade, 1.0f) : 0.0f;
    const float fog = 1.0f - f;
    // With a red of 200 and a shade of 0.25, the fog share is 0.75, red becomes 150 and alpha 63.
    const uint32_t rf = static_cast<uint32_t>(static_cast<float>(r) * fog);
    const uint32_t gf = static_cast<uint32_t>(static_cast<float>(g) * fog);
    const uint32_t bf = static_cast<uint32_t>(static_cast<float>(b) * fog);
    const uint32_t alpha = static_cast<uint32_t>(f * 255.0f);
    v.colour = (alpha << 24) | (rf << 16) | (gf << 8) | bf;
  }
}

void ViewRenderer::SubmitViewPolygons() {
  const bool occlusionTest = host.OcclusionTestIsEnabled();
  // The keys run from back to front, so nearer polygons paint over farther ones.
  for (const ViewSortKey& key : drawList.sortKeys) {
    const ViewPolygon& polygon = drawList.polygons[key.polygon];
    // The flag has meaning only after the occlusion pass has run, so it is ignored when the test
    // is off.
    if (occlusionTest && (polygon.flags & ViewPolygon::kVisible) == 0) continue;
    // The result is dropped: a polygon with a missing texture is left out and the frame goes on.
    SubmitPolygon(polygon);
  }
}

namespace {

// A surface layer without a border picture covers the layers below it whole, so a floor drawn in
// blended layers starts at the topmost such layer. Mask index 0 means none.
ViewPolygon WithoutUnmaskedLayers(const ViewPolygon& polygon) {
  // Works on a copy, so the draw list keeps its layers.
  ViewPolygon drawn = polygon;
  // Moves the layers down by `from` places and zeroes the rest. From 1, images 1 and 2 become 0
  // and 1 and the second mask becomes the first; from 2, image 2 alone remains, with no mask.
  auto lift = [&](int8_t mode, int from) {
    drawn.drawMode = mode;
    for (int k = 0; k < 3; ++k) {
      const int source = k + from;
      drawn.image[k] = source < 3 ? polygon.image[source] : 0;
      drawn.variant[k] = source < 3 ? polygon.variant[source] : 0;
    }
    drawn.mask[0] = from == 1 ? polygon.mask[1] : 0;
    drawn.mask[1] = 0;
  };
  switch (polygon.drawMode) {
    case 2:
      if (polygon.mask[0] == 0) lift(1, 1);
      break;
    case 3:
      // The topmost layer is checked first, since without a mask it hides both others and a single
      // texture is enough. If just the middle layer is unmasked, the bottom one goes and the
      // polygon becomes mode 2.
      if (polygon.mask[1] == 0) {
        lift(1, 2);
      } else if (polygon.mask[0] == 0) {
        lift(2, 1);
      }
      break;
    case 5:
      // The decal stays over the covering layer.
      if (polygon.mask[0] == 0) lift(4, 1);
      break;
    default:
      break;
  }
  return drawn;
}

}  // namespace

bool ViewRenderer::SubmitPolygon(const ViewPolygon& listed) {
  const SDungeonView& view = *host.ViewState();
  // These modes draw layers through masks. Resolving the covered layers away beforehand also means
  // that mask index 0 is not looked up for them.
  const bool blended = listed.drawMode == 2 || listed.drawMode == 3 || listed.drawMode == 5;
  const ViewPolygon polygon = blended ? WithoutUnmaskedLayers(listed) : listed;
  const uint16_t colour = (polygon.flags & ViewPolygon::kOwnLight) ? camera.lightColour : view.ambientColour;
  const int8_t mode = polygon.drawMode;
  // An unknown mode is skipped and reported as success, since false stands for a missing texture.
  if (mode < 0 || mode > 14) return true;

  ViewTextureRef refs[3];
  ViewMaskRef masks[2];
  auto texture = [&](int k, bool transposed) {
    // Layer k uses texture unit k, so each layer can carry its own colour ranges.
    MakeTextureRef(refs[k], polygon.image[k], polygon.variant[k], k, transposed);
    return refs[k].image != nullptr || refs[k].pixels != nullptr;
  };
  auto mask = [&](int k) {
    MakeMaskRef(masks[k], polygon.mask[k]);
    return masks[k].image != nullptr || masks[k].pixels != nullptr;
  };

  switch (mode) {
    case 0:
      // Each mode sets blending itself, because the previous polygon may have left it either way.
      host.Driver()->SetAlphaBlend(false);
      FillFanVertices(polygon, colour, true, false);
      host.Driver()->DrawColouredFan();
      return true;
    case 1:
    case 6:
    case 7:
    case 8:
    case 10:
    case 12: {
      const bool transposed = mode == 7 || mode == 8;
      host.Driver()->SetAlphaBlend(false);
      // Sources are checked before any vertices are reserved, so a polygon that fails leaves none
      // pending.
      if (!texture(0, transposed)) return false;
      TextureHandle t0 = TextureOf(refs[0], false, transposed);
      FillFanVertices(polygon, colour, false, false);
      host.Driver()->DrawFan1(t0);
      return true;
    }
    case 2: {
      host.Driver()->SetAlphaBlend(false);
      if (!texture(0, false) || !texture(1, false) || !mask(0)) return false;
      TextureHandle t0 = TextureOf(refs[0], false, false);
      TextureHandle t1 = TextureOf(refs[1], false, false);
      TextureHandle m0 = MaskOf(masks[0]);
      FillFanVertices(polygon, colour, false, false);
      // The number in a fan call's name is the textures plus the masks it takes: here two layers
      // and the mask between them. Textures go from the bottom layer up, followed by the masks.
      host.Driver()->DrawFan3(t0, t1, m0);
      return true;
    }
    case 3: {
      host.Driver()->SetAlphaBlend(false);
      // Evaluation stops at the first missing source, so later units may keep older ranges;
      // nothing is drawn from them in that case.
      if (!texture(0, false) || !texture(1, false) || !texture(2, false) || !mask(0) || !mask(1))
        return false;
      TextureHandle t0 = TextureOf(refs[0], false, false);
      TextureHandle t1 = TextureOf(refs[1], false, false);
      TextureHandle t2 = TextureOf(refs[2], false, false);
      TextureHandle m0 = MaskOf(masks[0]);
      TextureHandle m1 = MaskOf(masks[1]);
      FillFanVertices(polygon, colour, false, false);
      host.Driver()->DrawFan5(t0, t1, t2, m0, m1);
      return true;
    }
    case 4:
    case 9: {
      const bool transposed = mode == 9;
      host.Driver()->SetAlphaBlend(false);
      if (!texture(0, transposed) || !texture(1, transposed)) return false;
      TextureHandle t0 = TextureOf(refs[0], false, transposed);
      // The overlay follows the base texture's orientation.
      TextureHandle t1 = TextureOf(refs[1], true, refs[0].transposed != 0);
      FillFanVertices(polygon, colour, false, false);
      host.Driver()->DrawFan2(t0, t1);
      return true;
    }
    case 5: {
      host.Driver()->SetAlphaBlend(false);
      if (!texture(0, false) || !texture(1, false) || !texture(2, false) || !mask(0)) return false;
      TextureHandle t0 = TextureOf(refs[0], false, false);
      TextureHandle t1 = TextureOf(refs[1], false, false);
      // The decal is the keyed one of the three; the first mask applies to the surface layers.
      TextureHandle t2 = TextureOf(refs[2], true, false);
      TextureHandle m0 = MaskOf(masks[0]);
      FillFanVertices(polygon, colour, false, false);
      host.Driver()->DrawFan4(t0, t1, t2, m0);
      return true;
    }
    case 11: {
      host.Driver()->SetAlphaBlend(true);
      const SRawBitmap* special = nullptr;
      // The first special picture wins if both flags are set.
      if (polygon.flags & ViewPolygon::kSpecialPicture1) {
        special = view.polygonPicture;
      } else if (polygon.flags & ViewPolygon::kSpecialPicture2) {
        special = view.effectPicture;
      }
      if (polygon.flags & (ViewPolygon::kSpecialPicture1 | ViewPolygon::kSpecialPicture2)) {
        // The special pictures carry no variant: they never take the ranges another polygon left.
        MakeRawTextureRef(refs[0], special);
        host.ClearColourRanges(0);
        if (refs[0].pixels == nullptr) return false;
      } else if (!texture(0, false)) {
        return false;
      }
      TextureHandle t0 = TextureOf(refs[0], true, false);
      // The one mode drawn flat, so the depth of its points has no effect on the texture mapping.
      FillFanVertices(polygon, colour, false, true);
      host.Driver()->DrawFan1(t0);
      return true;
    }
    case 13:
    case 14: {
      // Blended and keyed like mode 11, but the picture is taken from the polygon's own image and
      // mapped in perspective.
      host.Driver()->SetAlphaBlend(true);
      if (!texture(0, false)) return false;
      TextureHandle t0 = TextureOf(refs[0], true, false);
      FillFanVertices(polygon, colour, false, false);
      host.Driver()->DrawFan1(t0);
      return true;
    }
    default:
      return true;
  }
}
