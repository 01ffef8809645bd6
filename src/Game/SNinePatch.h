#pragma once

class SMediaObject;

// The nine pieces of a framed panel: top-left, left, bottom-left, top, centre, bottom, top-right,
// right, bottom-right. Frames without a centre leave that slot empty.
struct SNinePatch {
  SMediaObject* pieces[9] = {};
};
