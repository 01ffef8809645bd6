#pragma once

#include <string>

#include "common/Canvas.h"
#include "common/RgbaImage.h"

namespace OrvaneData {

// A colour scheme of the sample pictures: the same shapes painted in these colours look of one piece.
struct Scheme {
  OrvaneTools::Canvas::Colour base, light, dark, rim, accent;
};

// slate (also for an empty name), bronze, stone, flint, parchment, jade, violet or ember; throws
// std::invalid_argument for another name.
const Scheme& SchemeByName(const std::string& name);

// A repeatable scatter: a value in [0, 1) for each pair of numbers.
float Hash(int a, int b);

// An ordered dither of one 5-6-5 step, so that slow gradients stored in such colours show no bands.
void DitherFor565(OrvaneTools::RgbaImage& image);

}  // namespace OrvaneData
