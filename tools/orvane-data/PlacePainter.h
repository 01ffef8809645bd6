#pragma once

#include "InterfacePainter.h"
#include "PainterCommon.h"
#include "common/RgbaImage.h"

namespace OrvaneData {

// The pictures of places and the things in them, in the look of the interface: the looks "teleport"
// (a standing arch; its frames swirl), "portalglow" (the light at a teleport's foot), "banner" (a
// hanging cloth laid over a wall face), "torch" and "lamp" (unlit, or lit when the request is a frame
// of an animation), "lever" (its handle up when the picture's name ends in "on"), "doorway" (a door
// filling a stone doorway), "nest", "signpost", "stocks", "plaque", "well", "floorplate" and
// "trapdoor" (a slab lying flat, pressed down when the name ends in "on"), "smithy" and "inn" (the scenes of
// the two interiors), "hearthfire" (the frames of their fires), "tree" and "bush", and "stairsdown" and
// "stairsup" (the view down or up the stairs inside their frame). Paints into `image` and answers true
// for one of these looks; answers false, painting nothing, for any other.
bool PaintPlaceLook(OrvaneTools::RgbaImage& image, const InterfacePainter::Request& request,
                    const Scheme& scheme);

}  // namespace OrvaneData
