#pragma once

// Where a screen-aligned sprite landed: its anchor depth, its unsplit rectangle in pixels relative
// to the view rectangle and its scale in window pixels per view unit.
struct ViewSpriteRect {
  float depth = 0.0f;
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  float scale = 0.0f;
};
