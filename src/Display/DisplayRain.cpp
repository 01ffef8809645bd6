/*
 * Simulates rain as a pool of drops that move in pixels relative to the view's corner and are
 * drawn as short lines. Parameters must be set before any drop is spawned, since they size the
 * pool and give the ranges for length and speed. rainCount is the number of live drops and
 * rainTarget the number wanted; UpdateRain closes the gap when fewer are wanted. Drawing is split
 * into two passes so that something can be painted between them.
 */
#include <cmath>
#include <cstdlib>

#include "Daxo/Graphics/Color32.h"
#include "Daxo/Memory/FatalError.h"
#include "Display/Display.h"

// Starts afresh: all drops are placed at random over the whole view, so the rain does not begin as
// a front at the top edge.
void Display::StartRain(int32_t count, int32_t angle, int32_t minLength, int32_t maxLength, int32_t minSpeed,
                        int32_t maxSpeed, uint16_t colour) {
  SetRainParameters(count, angle, minLength, maxLength, minSpeed, maxSpeed, colour);
  rainTarget = count;
  rainCount = count;
  for (int32_t i = 0; i < count; ++i) SpawnRainDrop(rainDrops[i]);
}

void Display::SetRainIntensity(int32_t count, int32_t angle, int32_t minLength, int32_t maxLength,
                               int32_t minSpeed, int32_t maxSpeed, uint16_t colour) {
  SetRainParameters(count, angle, minLength, maxLength, minSpeed, maxSpeed, colour);
  // More rain appears at once; less rain thins out as drops leave the view.
  if (count >= rainCount) {
    for (int32_t i = rainCount; i < count; ++i) SpawnRainDrop(rainDrops[i]);
    rainCount = count;
  }
  // Going from 100 drops to 60 leaves rainCount at 100 here; UpdateRain then removes drops until
  // it reaches 60.
  rainTarget = count;
}

void Display::SetRainParameters(int32_t count, int32_t angle, int32_t minLength, int32_t maxLength,
                                int32_t minSpeed, int32_t maxSpeed, uint16_t colour) {
  // The count must stay below the pool size; a count equal to it is already fatal.
  if (count >= kRainDrops) FATAL_ERROR("Display/DisplayRain", 55);
  // Keeps existing drops, so a change of intensity does not disturb rain that is falling.
  rainDrops.resize(kRainDrops);
  rainColour = colour;
  if (angle < 0) angle += 360 * 65536;
  const float a = static_cast<float>(angle) / 65536.0f * 3.1415927f / 180.0f;
  const float vh = viewRect[3];
  // Pixels per view unit.
  const float f = viewRect[2] / view.camera.viewWidth;
  const float s = std::sin(a);
  const float c = std::cos(a);
  rainDirX = s;
  // The share of new drops that enter at the side grows with the slant: at 30 degrees and a height
  // of 200 the band is about 100.
  rainSideBand = static_cast<int32_t>(std::fabs(s) * vh);
  rainDirY = c;
  // The cosine turns the length along the slant into a height, because DrawRain uses it as a
  // number of rows.
  rainMinLength = static_cast<float>(minLength) / 65536.0f * f * c;
  if (rainMinLength < 1.0f) rainMinLength = 1.0f;
  rainMaxLength = static_cast<float>(maxLength) / 65536.0f * f * c;
  // Keeps the maximum at or above the minimum, so the random range in RandomRainDrop is at least
  // 1.
  if (rainMaxLength < rainMinLength) rainMaxLength = rainMinLength;
  rainMinSpeed = static_cast<float>(minSpeed) / 65536.0f * f;
  rainMaxSpeed = static_cast<float>(maxSpeed) / 65536.0f * f;
}

void Display::RandomRainDrop(RainDrop& drop) {
  // Works in steps of 1/1024 pixel because the random source takes whole numbers: a minimum of 2.5
  // becomes 2560.
  const int32_t l = static_cast<int32_t>(rainMinLength * 1024.0f);
  const int32_t m = static_cast<int32_t>(rainMaxLength * 1024.0f);
  drop.length = static_cast<float>(l + random.Next(m - l + 1)) / 1024.0f;
}

void Display::SpawnRainDrop(RainDrop& drop) {
  RandomRainDrop(drop);
  drop.x = static_cast<float>(random.Next(static_cast<int32_t>(viewRect[2])));
  drop.y = static_cast<float>(random.Next(static_cast<int32_t>(viewRect[3])));
  const int32_t s = static_cast<int32_t>(rainMinSpeed * 256.0f);
  const int32_t t = static_cast<int32_t>(rainMaxSpeed * 256.0f);
  const float speed = static_cast<float>(s + random.Next(t - s + 1)) / 256.0f;
  drop.vx = rainDirX * speed;
  drop.vy = rainDirY * speed;
}

void Display::RespawnRainDrop(RainDrop& drop) {
  RandomRainDrop(drop);
  const int32_t vw = static_cast<int32_t>(viewRect[2]);
  const float vwf = viewRect[2];
  const float vhf = viewRect[3];
  // Without a side band (straight rain) every drop comes in at the top.
  const int32_t r = random.Next(rainSideBand == 0 ? vw : vw + 1 + rainSideBand);
  // One random number picks a point along the top edge and side band laid end to end. With a width
  // of 300 and a band of 100, 120 enters at the top, while 350 enters at the side, halfway down
  // the view.
  if (static_cast<float>(r) < vwf || rainSideBand == 0) {
    drop.x = static_cast<float>(r);
    // Starts the drop up to about a twentieth of the view's width below the edge, so that new
    // drops don't line up in a row.
    drop.y = static_cast<float>(random.Next(vw * 32 / 20 + 1) >> 5);
  } else {
    drop.y = (static_cast<float>(r) - vwf) * vhf / static_cast<float>(rainSideBand);
    const float d = static_cast<float>(random.Next(vw * 32 / 20 + 1) >> 5);
    // Rain moving left enters from the right edge, and rain moving right from the left.
    drop.x = rainDirX < 0.0f ? vwf - d - 0.5f : d;
  }
  const int32_t s = static_cast<int32_t>(rainMinSpeed * 256.0f);
  const int32_t t = static_cast<int32_t>(rainMaxSpeed * 256.0f);
  const float speed = static_cast<float>(s + random.Next(t - s + 1)) / 256.0f;
  drop.vx = rainDirX * speed;
  drop.vy = rainDirY * speed;
}

void Display::UpdateRain(int32_t elapsed) {
  const float e = static_cast<float>(elapsed) / 65536.0f;
  const float right = viewRect[2] - 1.0f;
  const float bottom = viewRect[3] - 1.0f;
  int32_t i = 0;
  while (i < rainCount) {
    RainDrop& drop = rainDrops[i];
    drop.x += drop.vx * e;
    drop.y += drop.vy * e;
    // The cast rounds toward zero, so a drop counts as out on the left only once x reaches -1.
    const bool left = drop.y > bottom || static_cast<int32_t>(drop.x) < 0 || drop.x > right;
    if (left && rainCount > rainTarget) {
      // Thinning rain: the later drops move down one place, in order; the one moved into place i
      // is not advanced in this update.
      for (int32_t k = i + 1; k < rainCount; ++k) rainDrops[k - 1] = rainDrops[k];
      --rainCount;
    } else if (left) {
      // The slot is reused, so the number of drops stays the same.
      RespawnRainDrop(drop);
    }
    ++i;
  }
}

void Display::DrawRain(bool backPass) {
  // The first nine tenths of the pool are the back pass and the last tenth the front. Both round
  // down, so they can't run past rainCount: 25 drops give 22 and 2.
  const int32_t n = backPass ? rainCount * 9 / 10 : rainCount / 10;
  if (n < 1) return;
  const int32_t k3 = random.Next(3);
  const int32_t first = backPass ? 0 : rainCount * 9 / 10;
  const Daxo::Color32 c = Daxo::Color32::FromRgb565(rainColour);
  const uint32_t colour = uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
  ScreenVertex* v = driver->ReserveVertices(2 * n);
  for (int32_t j = 0; j < n; ++j) {
    const RainDrop& drop = rainDrops[first + j];
    const float x = drop.x + viewRect[0];
    const float y = drop.y + viewRect[1];
    // Whole rows: at least one, enough to cover the length.
    float steps = std::ceil(drop.length);
    if (steps < 1.0f) steps = 1.0f;
    // The lower end is also nudged by -1, 0 or 1 pixel, cycling from drop to drop from a random
    // start, so the lines are not all parallel.
    const float endX = x + (steps - 1.0f) * rainDirX + static_cast<float>((k3 + j) % 3) - 1.0f;
    // Positions are already window pixels, hence the reciprocal depth of 1; each drop uses two
    // vertices, one per end of its line.
    v[2 * j] = ScreenVertex{x, y, 0.0f, 1.0f, colour, 0.0f, 0.0f};
    v[2 * j + 1] = ScreenVertex{endX, y + steps, 0.0f, 1.0f, colour, 0.0f, 0.0f};
  }
  driver->SetAlphaBlend(false);
  driver->DrawLines();
}
