/*
 * Encodes an RGBA picture as a file image with at most 256 colours. A first pass turns the pixels
 * into RGB565 and counts how often each opaque colour occurs; those colours become the palette
 * directly if they fit, or are reduced by splitting them into boxes and averaging each box. A
 * second pass replaces each pixel by the index of its nearest palette entry. The transparent key
 * stays out of the counting and averaging and is appended to the palette last.
 */
#include "common/RawBitmapWriter.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

namespace OrvaneTools {

namespace {

// A group of colours that will share one palette entry. It must hold at least one colour, because
// Average divides by the pixel count.
struct Box {
  std::vector<std::pair<uint16_t, uint32_t>> colours;  // RGB565 and its pixel count
};

int Channel(uint16_t c, int which) {
  // 5-6-5 widened to a common 6-bit scale so the channels compare fairly.
  switch (which) {
    case 0:
      return (c >> 11) << 1;
    case 1:
      return (c >> 5) & 0x3F;
    default:
      return (c & 0x1F) << 1;
  }
}

// The channel with the widest spread, and that spread.
std::pair<int, int> WidestChannel(const Box& box) {
  int best = 0;
  int bestSpread = -1;
  for (int ch = 0; ch < 3; ++ch) {
    // Both start outside the channel range of 0 to 63, so the first colour replaces them.
    int lo = 64;
    int hi = -1;
    for (const auto& [c, n] : box.colours) {
      lo = std::min(lo, Channel(c, ch));
      hi = std::max(hi, Channel(c, ch));
    }
    // On a tie the earlier channel stays, in the order red, green, blue.
    if (hi - lo > bestSpread) {
      bestSpread = hi - lo;
      best = ch;
    }
  }
  return {best, bestSpread};
}

// Weights each colour by its pixels and rounds to the nearest step: red 10 on three pixels and red
// 13 on one give (43 + 2) / 4 = 11.
uint16_t Average(const Box& box) {
  uint64_t r = 0, g = 0, b = 0, total = 0;
  for (const auto& [c, n] : box.colours) {
    r += uint64_t(c >> 11) * n;
    g += uint64_t((c >> 5) & 0x3F) * n;
    b += uint64_t(c & 0x1F) * n;
    total += n;
  }
  r = (r + total / 2) / total;
  g = (g + total / 2) / total;
  b = (b + total / 2) / total;
  uint16_t c = uint16_t((r << 11) | (g << 5) | b);
  // Rounding can produce the key from colours that are not the key: one pixel each of 0xFFDF and
  // 0xFFFE average to green 63 and blue 31, which is 0xFFFF.
  return c == RawBitmapWriter::kTransparent ? 0xFFDF : c;
}

// Starts with all colours in one box and keeps splitting the box with the widest channel, near the
// middle of its pixels, until there are `maxColours` boxes or none can be split.
std::vector<uint16_t> MedianCut(const std::map<uint16_t, uint32_t>& histogram, size_t maxColours) {
  std::vector<Box> boxes(1);
  boxes[0].colours.assign(histogram.begin(), histogram.end());
  while (boxes.size() < maxColours) {
    // One past the last box stands for "none found".
    size_t pick = boxes.size();
    int pickSpread = 0;
    int pickChannel = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].colours.size() < 2) continue;
      auto [ch, spread] = WidestChannel(boxes[i]);
      if (spread > pickSpread) {
        pick = i;
        pickSpread = spread;
        pickChannel = ch;
      }
    }
    if (pick == boxes.size()) break;
    auto& colours = boxes[pick].colours;
    std::sort(colours.begin(), colours.end(), [pickChannel](const auto& a, const auto& b) {
      return Channel(a.first, pickChannel) < Channel(b.first, pickChannel);
    });
    uint64_t total = 0;
    for (const auto& entry : colours) total += entry.second;
    uint64_t running = 0;
    size_t cut = 1;
    // The last colour is left out of the loop so that both halves keep at least one. With counts
    // 1, 1 and 6 half the pixels are never reached, and the cut falls after the second colour.
    for (size_t i = 0; i + 1 < colours.size(); ++i) {
      running += colours[i].second;
      cut = i + 1;
      if (running * 2 >= total) break;
    }
    Box upper;
    upper.colours.assign(colours.begin() + long(cut), colours.end());
    colours.resize(cut);
    // This may move the boxes in memory and leave `colours` dangling, so the lower half is
    // shortened before it.
    boxes.push_back(std::move(upper));
  }
  std::vector<uint16_t> palette;
  for (const Box& box : boxes) palette.push_back(Average(box));
  return palette;
}

int Distance(uint16_t a, uint16_t b) {
  int d = 0;
  for (int ch = 0; ch < 3; ++ch) {
    int v = Channel(a, ch) - Channel(b, ch);
    d += v * v;
  }
  return d;
}

}  // namespace

uint16_t RawBitmapWriter::ToRgb565(uint8_t r, uint8_t g, uint8_t b) {
  // Adding 127 before the division rounds to the nearest step: red 128 gives 4095 / 255 = 16.
  return uint16_t(((r * 31 + 127) / 255) << 11 | ((g * 63 + 127) / 255) << 5 | ((b * 31 + 127) / 255));
}

std::vector<uint8_t> RawBitmapWriter::Write(const RgbaImage& image, bool keyed) {
  if (image.width < 1 || image.height < 1 || image.width > 0xFFFF || image.height > 0xFFFF)
    throw std::invalid_argument("raw bitmap: size out of range");
  const size_t count = size_t(image.width) * size_t(image.height);

  std::vector<uint16_t> colours(count);
  std::map<uint16_t, uint32_t> histogram;
  bool anyKey = false;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.At(x, y);
      uint16_t c;
      if (keyed && p[3] < 128) {
        c = kTransparent;
        anyKey = true;
      } else {
        c = ToRgb565(p[0], p[1], p[2]);
        if (c == kTransparent) c = 0xFFDF;
        ++histogram[c];
      }
      colours[size_t(y) * size_t(image.width) + size_t(x)] = c;
    }
  }

  // Indexes are 8 bits wide, so the key takes one of the 256 places.
  const size_t room = anyKey ? 255 : 256;
  std::vector<uint16_t> palette;
  if (histogram.size() <= room) {
    for (const auto& entry : histogram) palette.push_back(entry.first);
  } else {
    // Two boxes may average to one colour: keep each colour once.
    std::vector<uint16_t> cut = MedianCut(histogram, room);
    std::sort(cut.begin(), cut.end());
    cut.erase(std::unique(cut.begin(), cut.end()), cut.end());
    palette = cut;
  }
  if (anyKey) palette.push_back(kTransparent);
  if (palette.empty()) palette.push_back(0);

  // Remembers the answer for each colour, so the palette is searched once per distinct colour, not
  // once per pixel.
  std::map<uint16_t, uint8_t> lookup;
  auto indexOf = [&](uint16_t c) -> uint8_t {
    auto found = lookup.find(c);
    if (found != lookup.end()) return found->second;
    size_t best = 0;
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < palette.size(); ++i) {
      // The key matches only itself. Without this an opaque 0xFFDF, at distance 1 from the key,
      // could turn transparent.
      if ((palette[i] == kTransparent) != (c == kTransparent)) continue;
      int d = Distance(palette[i], c);
      if (d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    lookup[c] = uint8_t(best);
    return uint8_t(best);
  };

  std::vector<uint8_t> out(8, 0);
  out[0] = 0;
  out[2] = uint8_t(image.width);
  out[3] = uint8_t(image.width >> 8);
  out[4] = uint8_t(image.height);
  out[5] = uint8_t(image.height >> 8);
  out.reserve(8 + count + 1 + palette.size() * 2);
  for (uint16_t c : colours) out.push_back(indexOf(c));
  // A 3 by 3 picture gets one byte after its 9 indexes, so its palette starts at offset 18.
  if (count % 2) out.push_back(0);
  for (uint16_t c : palette) {
    out.push_back(uint8_t(c));
    out.push_back(uint8_t(c >> 8));
  }
  return out;
}

}  // namespace OrvaneTools
