#pragma once

class SMediaObject;

// The left, middle and right piece of a horizontal bar.
struct SThreePatch {
  SMediaObject* pieces[3] = {};
};
