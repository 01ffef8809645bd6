#pragma once

#include <cstdint>

// The built-in sloped terrain pieces: banks along cell edges, corner pieces, ramps and raised
// corners, numbered 0 to 59. Points are cell-local (x east, z south) with a height h above the
// model's base level.
struct TerrainModel {
  static constexpr int32_t kCount = 60;
  static constexpr int32_t kMaxFaces = 8;

  struct Corner {
    float x;
    float h;
    float z;
    float u;
    float v;
  };
  struct Face {
    int32_t cornerCount;  // 3 or 4
    Corner corners[4];
  };

  int32_t faceCount = 0;
  Face faces[kMaxFaces];

  // The model of a number; numbers outside 0..59 give the empty model.
  static const TerrainModel& Get(int32_t number);
};
