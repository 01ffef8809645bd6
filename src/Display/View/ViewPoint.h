#pragma once

// A point of the view: camera space (x right, y up, z depth, in cells) before projection, window
// pixels relative to the view rectangle and the depth after it.
struct ViewPoint {
  float x;
  float y;
  float z;
};

struct ViewTexCoord {
  float u;
  float v;
};
