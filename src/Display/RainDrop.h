#pragma once

// One falling line of the rain, in pixels of the view rectangle: its length in rows, the upper end's
// position relative to the rectangle's top-left corner, and its speed per second.
struct RainDrop {
  float length;
  float x;
  float y;
  float vx;
  float vy;
};
