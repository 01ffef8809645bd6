#pragma once

namespace Daxo {
class Image;
}

// A border drawn from engine images: top-left, left, bottom-left, top, bottom, top-right, right,
// bottom-right, then the tees top, left, bottom and right and the cross. Eight-piece borders fill
// only the first eight.
struct SBorderSet {
  const Daxo::Image* pieces[13] = {};
};
