/*
 * Rewrites a TrueType font in memory with its glyphs made narrower, the figures 0 to 9 by a factor
 * of their own. Narrow reads the table directory, gives each glyph a factor, rebuilds outlines,
 * offsets and advances, and then derives the font-wide extremes from the results before it
 * assembles a new file. Reads go through Reader, which is bound to one table or glyph, and any
 * broken input ends in Fail's exception rather than a partial font. Glyph numbers stay the same
 * throughout, so the character map and the references between glyphs can be copied unchanged.
 */
#include "FontFigures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

namespace OrvaneTools {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("font: " + what);
}

// Big-endian reads and writes, every read checked against the end of the data.
struct Reader {
  const std::vector<uint8_t>& data;
  size_t begin, end;
  void Need(size_t at, size_t size) const {
    // Ordered as subtractions so that no sum can overflow: the size is known to fit before it is
    // taken from the length.
    if (at < begin || size > end - begin || at - begin > end - begin - size) Fail("a table is cut short");
  }
  uint16_t U16(size_t at) const {
    Need(at, 2);
    return uint16_t(data[at] << 8 | data[at + 1]);
  }
  int16_t S16(size_t at) const { return int16_t(U16(at)); }
  uint32_t U32(size_t at) const {
    Need(at, 4);
    return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 |
           data[at + 3];
  }
};

void Put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(uint8_t(value >> 8));
  out.push_back(uint8_t(value));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, uint16_t(value >> 16));
  Put16(out, uint16_t(value));
}
// Overwrites in place with no bounds check, so Narrow compares the size of a copied table before
// it patches fields in it.
void Set16(std::vector<uint8_t>& out, size_t at, uint16_t value) {
  out[at] = uint8_t(value >> 8);
  out[at + 1] = uint8_t(value);
}
void Set32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  Set16(out, at, uint16_t(value >> 16));
  Set16(out, at + 2, uint16_t(value));
}

uint32_t Checksum(const std::vector<uint8_t>& bytes) {
  uint32_t sum = 0;
  for (size_t i = 0; i < bytes.size(); i += 4) {
    uint32_t word = 0;
    // A last word cut short is filled with zero bytes, which matches the padding written after
    // each table.
    for (size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < bytes.size() ? bytes[i + k] : 0);
    sum += word;
  }
  return sum;
}

// The glyph of a character through the Unicode BMP map (format 4); 0 when it has none.
uint16_t GlyphOf(const Reader& cmap, uint16_t character) {
  const size_t base = cmap.begin;
  const uint16_t count = cmap.U16(base + 2);
  for (uint16_t i = 0; i < count; ++i) {
    const size_t record = base + 4 + size_t(i) * 8;
    const uint16_t platform = cmap.U16(record), encoding = cmap.U16(record + 2);
    // Only Unicode maps will do: platform 3 with encoding 1, or platform 0. A map in another
    // format is passed over and the search goes on.
    if (!((platform == 3 && encoding == 1) || platform == 0)) continue;
    const size_t sub = base + cmap.U32(record + 4);
    if (cmap.U16(sub) != 4) continue;
    const size_t segments = cmap.U16(sub + 6) / 2;
    // Four parallel arrays, one entry per segment; the extra 2 skips a reserved field between the
    // ends and the starts.
    const size_t ends = sub + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                 ranges = deltas + 2 * segments;
    for (size_t s = 0; s < segments; ++s) {
      const uint16_t last = cmap.U16(ends + 2 * s), first = cmap.U16(starts + 2 * s);
      // The segments are sorted by their last character, so the first one that ends at or after
      // the character is the only candidate; if it starts later, the character falls in a gap.
      if (character > last) continue;
      if (character < first) return 0;
      const uint16_t delta = cmap.U16(deltas + 2 * s), range = cmap.U16(ranges + 2 * s);
      // The sum wraps at 16 bits, which is how negative deltas work: character 48 with delta 65507
      // gives 65555 - 65536 = glyph 19.
      if (range == 0) return uint16_t(character + delta);
      // The range offset counts from its own slot in the array, hence the slot's position in the
      // sum. A stored 0 means no glyph and must not get the delta.
      const uint16_t glyph = cmap.U16(ranges + 2 * s + range + 2 * size_t(character - first));
      return glyph == 0 ? 0 : uint16_t(glyph + delta);
    }
    return 0;
  }
  Fail("no Unicode character map");
}

// The box of a rewritten glyph, in font units; `empty` when it has no outline.
struct GlyphBox {
  bool empty = true;
  int32_t xMin = 0, xMax = 0;
};

// A simple glyph with its x coordinates scaled; instructions dropped, every coordinate a 16-bit delta.
std::vector<uint8_t> NarrowSimpleGlyph(const Reader& glyph, float factor, GlyphBox& box) {
  const size_t at = glyph.begin;
  const int16_t contours = glyph.S16(at);
  std::vector<uint16_t> ends(static_cast<size_t>(contours));
  for (size_t i = 0; i < ends.size(); ++i) {
    ends[i] = glyph.U16(at + 10 + 2 * i);
    // The last end point gives the point count, so the ends must rise for that count to cover
    // every contour.
    if (i > 0 && ends[i] <= ends[i - 1]) Fail("a glyph's contours are out of order");
  }
  const size_t points = ends.empty() ? 0 : size_t(ends.back()) + 1;
  size_t p = at + 10 + 2 * ends.size();
  // Skips the instructions: their 16-bit length and then that many bytes.
  p += 2 + glyph.U16(p);
  std::vector<uint8_t> flags;
  while (flags.size() < points) {
    glyph.Need(p, 1);
    const uint8_t flag = glyph.data[p++];
    flags.push_back(flag);
    // Bit 8 means that the next byte tells how many more points share this flag. A repeat can
    // overshoot the count, which is checked after the loop.
    if (flag & 8) {
      glyph.Need(p, 1);
      for (int r = glyph.data[p++]; r > 0; --r) flags.push_back(flag);
    }
  }
  if (flags.size() != points) Fail("a glyph's flags run past its points");
  std::vector<int32_t> xs(points), ys(points);
  auto coordinates = [&](std::vector<int32_t>& out, uint8_t shortBit, uint8_t sameBit) {
    int32_t value = 0;
    for (size_t i = 0; i < points; ++i) {
      // A short coordinate is one byte, with the second bit as its sign. Otherwise that bit set
      // means no change and takes no bytes, and clear means a signed 16-bit delta.
      if (flags[i] & shortBit) {
        glyph.Need(p, 1);
        value += (flags[i] & sameBit) ? glyph.data[p] : -int32_t(glyph.data[p]);
        ++p;
      } else if (!(flags[i] & sameBit)) {
        value += glyph.S16(p);
        p += 2;
      }
      out[i] = value;
    }
  };
  // Both calls advance the same `p`, and the file stores all x values before the y values, so this
  // order is fixed.
  coordinates(xs, 2, 0x10);
  coordinates(ys, 4, 0x20);
  // Scales the absolute positions, not the deltas, so that rounding does not add up. At factor
  // 0.5, three steps of 1 end at lround(1.5) = 2, where rounded steps would end at 3.
  for (int32_t& x : xs) x = int32_t(std::lround(float(x) * factor));

  std::vector<uint8_t> out;
  Put16(out, uint16_t(contours));
  const int32_t xMin = points ? *std::min_element(xs.begin(), xs.end()) : 0;
  const int32_t xMax = points ? *std::max_element(xs.begin(), xs.end()) : 0;
  const int32_t yMin = points ? *std::min_element(ys.begin(), ys.end()) : 0;
  const int32_t yMax = points ? *std::max_element(ys.begin(), ys.end()) : 0;
  for (int32_t v : {xMin, yMin, xMax, yMax}) Put16(out, uint16_t(int16_t(v)));
  for (uint16_t e : ends) Put16(out, e);
  Put16(out, 0);
  // Only the on-curve bit is kept. With the short, same and repeat bits clear, each point has one
  // flag byte and two 16-bit deltas, as written below.
  for (uint8_t flag : flags) out.push_back(uint8_t(flag & 1));
  for (const auto* values : {&xs, &ys}) {
    int32_t previous = 0;
    for (int32_t v : *values) {
      if (v - previous < -32768 || v - previous > 32767) Fail("a glyph's outline is out of range");
      Put16(out, uint16_t(int16_t(v - previous)));
      previous = v;
    }
  }
  while (out.size() % 4) out.push_back(0);
  box = {points == 0, xMin, xMax};
  return out;
}

// A composite glyph narrowed as its parts are: the parts' x offsets scaled, a matrix that mixes x and
// y made to act on the narrowed parts as it acted on the whole ones; instructions dropped.
std::vector<uint8_t> NarrowCompositeGlyph(const Reader& glyph, float factor, GlyphBox& box) {
  enum : uint16_t {
    kWords = 0x1,
    kXyValues = 0x2,
    kScale = 0x8,
    kMore = 0x20,
    kXyScale = 0x40,
    kTwoByTwo = 0x80,
    kInstructions = 0x100,
  };
  const size_t at = glyph.begin;
  glyph.Need(at, 10);
  std::vector<uint8_t> out(glyph.data.begin() + long(at), glyph.data.begin() + long(at) + 10);
  // The parts are not resolved here, so the box comes from the glyph's own header, rounded
  // outwards to keep the outline inside.
  const int32_t xMin = int32_t(std::floor(float(glyph.S16(at + 2)) * factor));
  const int32_t xMax = int32_t(std::ceil(float(glyph.S16(at + 6)) * factor));
  Set16(out, 2, uint16_t(int16_t(xMin)));
  Set16(out, 6, uint16_t(int16_t(xMax)));
  size_t p = at + 10;
  // Starts with kMore set so that the first part is always read; each part's own flag then tells
  // whether another follows.
  for (uint16_t flags = kMore; flags & kMore;) {
    flags = glyph.U16(p);
    // The instructions after the last part are not copied, so the flag announcing them has to go
    // too.
    Put16(out, uint16_t(flags & ~kInstructions));
    Put16(out, glyph.U16(p + 2));
    p += 4;
    if (flags & kWords) {
      const int16_t dx = glyph.S16(p);
      // Without kXyValues the two arguments are point numbers, not distances, and stay as they
      // are; the rewriting keeps the points in order.
      Put16(out, (flags & kXyValues) ? uint16_t(int16_t(std::lround(float(dx) * factor))) : uint16_t(dx));
      Put16(out, glyph.U16(p + 2));
      p += 4;
    } else {
      glyph.Need(p, 2);
      const int8_t dx = int8_t(glyph.data[p]);
      out.push_back((flags & kXyValues) ? uint8_t(int8_t(std::lround(float(dx) * factor))) : glyph.data[p]);
      out.push_back(glyph.data[p + 1]);
      p += 2;
    }
    // Scales along the axes give the same result before or after narrowing, so these values are
    // copied.
    if (flags & kScale) {
      Put16(out, glyph.U16(p));
      p += 2;
    } else if (flags & kXyScale) {
      Put16(out, glyph.U16(p));
      Put16(out, glyph.U16(p + 2));
      p += 4;
    } else if (flags & kTwoByTwo) {
      // x' = a x + c y, y' = b x + d y; on parts narrowed by f: c times f, b over f.
      const float b = float(glyph.S16(p + 2)) / float(factor);
      const float c = float(glyph.S16(p + 4)) * factor;
      // Dividing by a factor below 1 makes the value grow: a stored 20000 at factor 0.5 becomes
      // 40000, which 16 signed bits cannot hold.
      if (b < -32768.0f || b > 32767.0f) Fail("a composite glyph's matrix is out of range");
      Put16(out, glyph.U16(p));
      Put16(out, uint16_t(int16_t(std::lround(b))));
      Put16(out, uint16_t(int16_t(std::lround(c))));
      Put16(out, glyph.U16(p + 6));
      p += 8;
    }
  }
  while (out.size() % 4) out.push_back(0);
  box = {false, xMin, xMax};
  return out;
}

}  // namespace

std::vector<uint8_t> FontFigures::Narrow(const std::vector<uint8_t>& font, float factor, float figureFactor) {
  // Written as a negated test so that a NaN factor is refused as well.
  if (!(factor > 0.0f && factor <= 1.0f) || !(figureFactor > 0.0f && figureFactor <= 1.0f))
    Fail("the factors must lie in (0, 1]");
  const Reader file{font, 0, font.size()};
  if (file.U32(0) != 0x00010000u) Fail("not a TrueType font with outlines");
  std::map<std::string, Reader> tables;
  std::vector<std::string> order;
  const uint16_t count = file.U16(4);
  for (uint16_t i = 0; i < count; ++i) {
    const size_t record = 12 + size_t(i) * 16;
    file.Need(record, 16);
    const std::string tag(font.begin() + long(record), font.begin() + long(record) + 4);
    const uint32_t offset = file.U32(record + 8), length = file.U32(record + 12);
    if (offset > font.size() || length > font.size() - offset)
      Fail("table " + tag + " lies outside the file");
    tables.emplace(tag, Reader{font, offset, size_t(offset) + length});
    order.push_back(tag);
  }
  for (const char* tag : {"head", "maxp", "hhea", "hmtx", "loca", "glyf", "cmap"})
    if (!tables.count(tag)) Fail(std::string("no ") + tag + " table");
  const Reader& head = tables.at("head");
  const Reader& hhea = tables.at("hhea");
  const Reader& loca = tables.at("loca");
  const Reader& glyf = tables.at("glyf");
  const Reader& hmtx = tables.at("hmtx");
  const size_t glyphs = tables.at("maxp").U16(tables.at("maxp").begin + 4);
  const size_t metrics = hhea.U16(hhea.begin + 34);
  const bool longOffsets = head.S16(head.begin + 50) != 0;
  // Later code subtracts `metrics` from `glyphs` and 1 from `metrics`, both unsigned, so this
  // check keeps them from wrapping.
  if (metrics == 0 || metrics > glyphs) Fail("the horizontal metrics do not match the glyph count");
  // Where a glyph's bytes lie in the file. Short offsets are stored halved, so 100 means byte 200
  // of glyf. The entry after the glyph's own marks its end, and equal offsets mean an empty glyph.
  auto glyphRange = [&](size_t g) {
    const size_t from = longOffsets ? loca.U32(loca.begin + 4 * g) : size_t(loca.U16(loca.begin + 2 * g)) * 2;
    const size_t to =
        longOffsets ? loca.U32(loca.begin + 4 * g + 4) : size_t(loca.U16(loca.begin + 2 * g + 2)) * 2;
    if (from > to || to > glyf.end - glyf.begin) Fail("glyph " + std::to_string(g) + " lies outside glyf");
    return std::pair<size_t, size_t>(glyf.begin + from, glyf.begin + to);
  };

  // Each glyph's own factor: the figures may be narrowed further than the rest.
  std::vector<float> factors(glyphs, factor);
  for (char figure = '0'; figure <= '9'; ++figure) {
    const uint16_t g = GlyphOf(tables.at("cmap"), uint16_t(figure));
    if (g == 0 || g >= glyphs) Fail(std::string("no glyph for the figure ") + figure);
    // Glyphs from `metrics` on share the last stored advance, so such a figure could not have a
    // width different from its neighbours.
    if (g >= metrics && figureFactor != factor)
      Fail(std::string("the figure ") + figure + " has no advance of its own");
    factors[g] = figureFactor;
  }

  // Every glyph again, each on a four-byte boundary, the offsets long; the narrowed ones rewritten,
  // with their advances and left side bearings.
  std::vector<uint8_t> newHmtx(font.begin() + long(hmtx.begin), font.begin() + long(hmtx.end));
  // Holds the table to its layout, an advance and bearing for the first `metrics` glyphs and a
  // bearing alone for the rest, because the writes below are unchecked.
  if (newHmtx.size() < metrics * 4 + (glyphs - metrics) * 2) Fail("the horizontal metrics are cut short");
  std::vector<GlyphBox> boxes(glyphs);
  std::vector<uint8_t> newGlyf, newLoca;
  for (size_t g = 0; g < glyphs; ++g) {
    // Noted before the glyph is added, so an empty glyph gets the same offset as its successor.
    Put32(newLoca, uint32_t(newGlyf.size()));
    const auto [from, to] = glyphRange(g);
    const Reader glyph{font, from, to};
    const float f = factors[g];
    // With 3 metrics, the bearing of glyph 1 is at 6 and that of glyph 4 at 12 + 2 = 14.
    const size_t lsbAt = g < metrics ? 4 * g + 2 : 4 * metrics + 2 * (g - metrics);
    // Comes before the test for an empty glyph, since a space has no outline but still has an
    // advance to narrow.
    if (g < metrics) Set16(newHmtx, 4 * g, uint16_t(std::lround(float(hmtx.U16(hmtx.begin + 4 * g)) * f)));
    if (from == to) continue;
    const int16_t contours = glyph.S16(from);
    // At factor 1 the bytes are copied whole, so these glyphs keep their instructions.
    if (f == 1.0f) {
      newGlyf.insert(newGlyf.end(), font.begin() + long(from), font.begin() + long(to));
      while (newGlyf.size() % 4) newGlyf.push_back(0);
      boxes[g] = {contours == 0, glyph.S16(from + 2), glyph.S16(from + 6)};
      continue;
    }
    const std::vector<uint8_t> rewritten =
        contours < 0 ? NarrowCompositeGlyph(glyph, f, boxes[g]) : NarrowSimpleGlyph(glyph, f, boxes[g]);
    newGlyf.insert(newGlyf.end(), rewritten.begin(), rewritten.end());
    // The bearing keeps its distance to the outline, narrowed as the outline is.
    const int32_t shift = glyph.S16(from + 2) - int16_t(hmtx.U16(hmtx.begin + lsbAt));
    Set16(newHmtx, lsbAt, uint16_t(int16_t(boxes[g].xMin - std::lround(float(shift) * f))));
  }
  // One entry more than there are glyphs, to give the last glyph its end.
  Put32(newLoca, uint32_t(newGlyf.size()));

  // The font's bounds and extremes, as the narrowed glyphs give them.
  int32_t xMin = INT32_MAX, xMax = INT32_MIN, widest = 0, minLeft = INT32_MAX, minRight = INT32_MAX,
          extent = INT32_MIN;
  for (size_t g = 0; g < glyphs; ++g) {
    const size_t metric = std::min(g, metrics - 1);
    const int32_t advance = Reader{newHmtx, 0, newHmtx.size()}.U16(4 * metric);
    const size_t lsbAt = g < metrics ? 4 * g + 2 : 4 * metrics + 2 * (g - metrics);
    const int32_t lsb = Reader{newHmtx, 0, newHmtx.size()}.S16(lsbAt);
    widest = std::max(widest, advance);
    // Glyphs without an outline count towards the widest advance but not towards the bounds and
    // bearings.
    if (boxes[g].empty) continue;
    xMin = std::min(xMin, boxes[g].xMin);
    xMax = std::max(xMax, boxes[g].xMax);
    minLeft = std::min(minLeft, lsb);
    // What the advance leaves to the right of the outline: 600 with a bearing of 50 and a box 500
    // wide leaves 50.
    minRight = std::min(minRight, advance - lsb - (boxes[g].xMax - boxes[g].xMin));
    extent = std::max(extent, lsb + (boxes[g].xMax - boxes[g].xMin));
  }
  std::vector<uint8_t> newHead(font.begin() + long(head.begin), font.begin() + long(head.end));
  std::vector<uint8_t> newHhea(font.begin() + long(hhea.begin), font.begin() + long(hhea.end));
  if (newHead.size() < 54) Fail("the head table is cut short");
  if (newHhea.size() < 36) Fail("the hhea table is cut short");
  // The file's checksum field must be zero while the sums are taken; the real value goes in at the
  // very end.
  Set32(newHead, 8, 0);
  // Marks the offsets as long, to match the 32-bit entries in newLoca.
  Set16(newHead, 50, 1);
  // False when no glyph has an outline; the old bounds then stay instead of the starting extremes.
  if (xMin <= xMax) {
    Set16(newHead, 36, uint16_t(int16_t(xMin)));
    Set16(newHead, 40, uint16_t(int16_t(xMax)));
    Set16(newHhea, 12, uint16_t(int16_t(minLeft)));
    Set16(newHhea, 14, uint16_t(int16_t(minRight)));
    Set16(newHhea, 16, uint16_t(int16_t(extent)));
  }
  Set16(newHhea, 10, uint16_t(widest));
  std::vector<uint8_t> newOs2;
  if (tables.count("OS/2")) {
    const Reader& os2 = tables.at("OS/2");
    newOs2.assign(font.begin() + long(os2.begin), font.begin() + long(os2.end));
    if (newOs2.size() < 4) Fail("the OS/2 table is cut short");
    // The average character width follows the general factor; the figures' own factor is not
    // weighed in.
    Set16(newOs2, 2, uint16_t(int16_t(std::lround(float(os2.S16(os2.begin + 2)) * factor))));
  }

  std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
  for (const std::string& tag : order) {
    // hdmx and LTSH depend on the old advances and DSIG signs the old bytes, so none of them would
    // fit the new font.
    if (tag == "hdmx" || tag == "LTSH" || tag == "DSIG") continue;
    const Reader& t = tables.at(tag);
    if (tag == "glyf")
      out.emplace_back(tag, newGlyf);
    else if (tag == "loca")
      out.emplace_back(tag, newLoca);
    else if (tag == "hmtx")
      out.emplace_back(tag, newHmtx);
    else if (tag == "head")
      out.emplace_back(tag, newHead);
    else if (tag == "hhea")
      out.emplace_back(tag, newHhea);
    else if (tag == "OS/2")
      out.emplace_back(tag, newOs2);
    else
      out.emplace_back(tag, std::vector<uint8_t>(font.begin() + long(t.begin), font.begin() + long(t.end)));
  }
  // The directory has to be in tag order, because readers may search it by halving.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  std::vector<uint8_t> result;
  const uint16_t tableCount = uint16_t(out.size());
  // The header's search fields: for 12 tables the power is 8 and the selector 3, giving 128 and
  // 192 - 128 = 64.
  uint16_t power = 1, selector = 0;
  while (power * 2 <= tableCount) power = uint16_t(power * 2), ++selector;
  Put32(result, 0x00010000u);
  Put16(result, tableCount);
  Put16(result, uint16_t(power * 16));
  Put16(result, selector);
  Put16(result, uint16_t(tableCount * 16 - power * 16));
  size_t offset = 12 + out.size() * 16;
  size_t headAt = 0;
  for (const auto& [tag, bytes] : out) {
    result.insert(result.end(), tag.begin(), tag.end());
    Put32(result, Checksum(bytes));
    Put32(result, uint32_t(offset));
    // The directory records the length without padding, while the offset moves on by the padded
    // one: 54 bytes advance it by 56.
    Put32(result, uint32_t(bytes.size()));
    if (tag == "head") headAt = offset;
    offset += (bytes.size() + 3) / 4 * 4;
  }
  // Must keep the order and padding of the loop above, or the offsets already written would miss
  // their tables.
  for (const auto& entry : out) {
    result.insert(result.end(), entry.second.begin(), entry.second.end());
    while (result.size() % 4) result.push_back(0);
  }
  // The field is still zero here, so adding this difference brings the sum over the whole file to
  // the constant the format asks for.
  Set32(result, headAt + 8, 0xB1B0AFBAu - Checksum(result));
  return result;
}

std::vector<uint8_t> FontFigures::SampleTypeface() {
  std::ifstream in(kSampleSource, std::ios::binary);
  if (!in) Fail(std::string("cannot read ") + kSampleSource);
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Narrow(bytes, kSampleWidth, kSampleFigureWidth);
}

}  // namespace OrvaneTools
