/*
 * Draws the pictures of the two hands over the finished view. A first pass gathers both pictures
 * and their sizes, ViewHands::Place turns these and the view state's settings into at most two
 * placements, and a second pass draws them in the order returned. Index 0 is the main hand and 1
 * the off hand in the local arrays.
 */
#include "Daxo/Graphics/Image.h"
#include "Display/View/SDungeonView.h"
#include "Display/View/ViewHands.h"
#include "Display/View/ViewHost.h"
#include "Display/View/ViewRenderer.h"
#include "Game/SMediaObject.h"

void ViewRenderer::DrawHands() {
  if (host.ViewState() == nullptr) return;
  const SDungeonView& view = *host.ViewState();
  ViewHands::Inputs in;
  ViewTextureRef refs[2];
  const uint16_t images[2] = {view.mainHandImage, view.offHandImage};
  const uint16_t variants[2] = {view.mainHandVariant, view.offHandVariant};
  ViewHands::Picture* pictures[2] = {&in.main, &in.off};
  for (int hand = 0; hand < 2; ++hand) {
    // Image 0 means there is nothing to draw for this hand, and its Picture keeps its defaults.
    if (images[hand] == 0) continue;
    MakeTextureRef(refs[hand], images[hand], variants[hand], 0, false);
    const SMediaObject* media = view.images != nullptr ? view.images[images[hand]] : nullptr;
    ViewHands::Picture& picture = *pictures[hand];
    picture.present = true;
    picture.hasImage = refs[hand].image != nullptr;
    // The image's own size is used where there is one, since the size in the ref may be scaled or
    // come from a raw bitmap; viewWidth below takes the ref's width in either case.
    picture.width = picture.hasImage ? refs[hand].image->width : refs[hand].width;
    picture.height = picture.hasImage ? refs[hand].image->height : refs[hand].height;
    picture.viewWidth = refs[hand].width;
    picture.name = (media != nullptr && media->name != nullptr) ? media->name : "";
  }
  in.mainWidthPercent = view.mainHandWidthPercent;
  in.mainHeightPercent = view.mainHandHeightPercent;
  in.offWidthPercent = view.offHandWidthPercent;
  in.offHeightPercent = view.offHandHeightPercent;
  in.offMirrored = view.offHandMirrored != 0;
  in.twoHanded = view.twoHanded != 0;
  in.mainFixed = view.mainHandFixed != 0;
  in.mainCentred = view.mainHandCentred != 0;
  in.offTargetWidth = view.offHandTargetWidth;
  in.offTargetHeight = view.offHandTargetHeight;
  in.viewX = view.viewX;
  in.viewY = view.viewY;
  in.viewWidth = view.viewWidth;
  in.viewHeight = view.viewHeight;

  ViewHands::Draw draws[2];
  const int32_t count = ViewHands::Place(in, draws);
  for (int32_t i = 0; i < count; ++i) {
    const ViewHands::Draw& draw = draws[i];
    const int hand = draw.main ? 0 : 1;
    // The colour ranges of unit 0 must be this picture's when it is drawn.
    ViewTextureRef& ref = refs[hand];
    // The first pass used unit 0 for both hands, so it may have left the off hand's ranges there
    // while the main hand is drawn.
    MakeTextureRef(ref, images[hand], variants[hand], 0, false);
    // An image wins over raw pixels, and with neither the hand is skipped. Mirrored draws take no
    // source offset.
    if (ref.image != nullptr) {
      if (draw.mirrored) {
        host.DrawImageMirrored(draw.x, draw.y, ref.image, draw.width, draw.height, ref.colourised != 0);
      } else {
        host.DrawImageRegion(draw.x, draw.y, ref.image, draw.sourceX, draw.sourceY, draw.width, draw.height,
                             ref.colourised != 0);
      }
    } else if (ref.pixels != nullptr) {
      if (draw.mirrored) {
        host.DrawBitmapMirroredKeyed(draw.x, draw.y, ref.pixels, ref.palette, ref.width, ref.height,
                                     ref.format, draw.width, draw.height);
      } else {
        host.DrawBitmapRegionKeyed(draw.x, draw.y, ref.pixels, ref.palette, ref.width, ref.height, ref.format,
                                   draw.sourceX, draw.sourceY, draw.width, draw.height, false);
      }
    }
  }
}
