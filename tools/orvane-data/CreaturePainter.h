#pragma once

#include "InterfacePainter.h"
#include "PainterCommon.h"
#include "common/RgbaImage.h"

namespace OrvaneData {

// The pictures of creatures and people in the first-person view and their portraits: "figure" (a
// person in clothes, or the cyclops; its pose, facing and step read from the picture's name), "bust"
// (a person's head and shoulders), "mannequin" (the equipment page's outline of a body), "rat" and
// "rathead", "skeleton" and "skull". Paints into `image` and answers true for one of these looks;
// answers false, painting nothing, for any other.
bool PaintCreatureLook(OrvaneTools::RgbaImage& image, const InterfacePainter::Request& request,
                       const Scheme& scheme);

}  // namespace OrvaneData
