/*
 * Measures, wraps and draws text with an engine font in which a few bytes stand for pictures.
 * Attach binds the host and loads the font; InstallFont then adds the picture glyphs and has the
 * face resolve its glyphs. FindLineBreak decides where a line ends for MeasureTextBlock, WrapText
 * and DrawTextInRect alike, so a change there affects all three. Drawing passes one line at a time
 * to the host through the shared drawState, which also carries the gradient from SetColors. Until
 * an engine font is set, widths and text height come from the bitmap font, while the other metrics
 * are fatal.
 */
#include "Core/SFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Core/GamePictures.h"
#include "Core/PdbFile.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/Path.h"
#include "Daxo/ResourceSystem/Font.h"
#include "Daxo/ResourceSystem/FontBuilder.h"
#include "Daxo/ResourceSystem/FontDescription.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"

namespace {

// Picture measures in thousandths of an em: advance, left bearing, third, top bearing, width, height.
constexpr int32_t kPictureMetrics[SFont::kPictureCount][6] = {
    {860, 60, 0, 650, 743, 743},  // gold
    {743, 0, 0, 600, 743, 743},   // cube
    {910, 60, 0, 650, 743, 743},  // wand
    {920, 60, 0, 650, 743, 743},  // scroll
};

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

// The bytes, the picture ids and the rows of kPictureMetrics are matched by index, so all three
// must keep the same order: index 1 is byte 148, the cube picture and the cube's measures.
const uint8_t SFont::kPictureBytes[kPictureCount] = {9, 148, 182, 181};
const char* const SFont::kPictureIds[kPictureCount] = {
    "fonts/images/gold"_picture, "fonts/images/cube"_picture, "fonts/images/wand"_picture,
    "fonts/images/scroll"_picture};

const SFont::CodePageSign SFont::kCodePage[kCodePageSize] = {
    {'$', 0x00E9},  // e acute
    {'#', 0x00E0},  // a grave
    {'*', 0x00E8},  // e grave
    {'<', 0x00EA},  // e circumflex
    {'=', 0x00EE},  // i circumflex
    {'@', 0x00E7},  // c cedilla
    {'_', 0x00FB},  // u circumflex
    {'{', 0x00EF},  // i diaeresis
    {'}', 0x202F},  // narrow no-break space, before ! ? : ;
    {'^', 0x2009},  // thin space
};

Daxo::FontDescription SFont::MakeDescription(const std::string& name) {
  Daxo::FontDescription description;
  description.name = name;
  description.faceIndex = 0;
  description.size = 28;
  description.hinting = Daxo::FontDescription::kHintingNone;
  description.subPixelPositions = 8;
  description.strokeType = Daxo::FontDescription::kStrokeNone;
  description.lineJoin = Daxo::FontDescription::kJoinMiterVariable;
  description.lineCap = Daxo::FontDescription::kCapButt;
  description.strokeWidth = 0;
  description.miterLimit = 10;
  // The table is indexed by the byte found in the text: '$' (0x24) gets the source 0x00E9, so it
  // is drawn as e acute.
  for (const CodePageSign& sign : kCodePage)
    description.glyphSources[static_cast<uint8_t>(sign.stored)] = sign.drawn;
  return description;
}

SFont::SFont() : bitmapFont(std::make_unique<SBitmapFont>()) {}

SFont::~SFont() = default;

// Bind goes first because LoadFont asks the host for the font name and scale.
void SFont::Attach(SFontHost* fontHost, std::unique_ptr<PdbRecord> strip) {
  Bind(fontHost, std::move(strip));
  LoadFont();
}

// The face and the draw state keep plain pointers to this object's bitmap font, picture table and
// line, so the object must stay in place while they are in use.
void SFont::Bind(SFontHost* fontHost, std::unique_ptr<PdbRecord> strip) {
  host = fontHost;
  bitmapFont->record = std::move(strip);
  face.bitmapFont = bitmapFont.get();
  face.bitmapFontInUse = bitmapFont.get();
  face.pictureGlyphs = &pictureGlyphs;
  drawState.bitmapFont = bitmapFont.get();
  drawState.text = &line;
}

void SFont::LoadFont() {
  Daxo::FontBuilder::Instance().ClearBuildState();
  pictureGlyphs.clear();
  face.ResolveGlyphs();

  Daxo::FontDescription description =
      MakeDescription(Daxo::JoinId("fonts", host ? host->GetFontName() : std::string()));
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  // A font name the resources do not know falls back to "fonts/orvane"; only when that is missing
  // too does loading stop. The name must be settled before GetFont receives the description.
  if (!resources.Exists(description.name)) {
    description.name = "fonts/orvane";
    if (!resources.Exists(description.name))
      FATAL_ERROR_DETAIL("Core/SFont", 422, "Font %s is missing", description.name.c_str());
  }
  const Daxo::Font* engineFont = Daxo::FontBuilder::Instance().GetFont(Scale(), description);

  Daxo::Image* pictures[kPictureCount];
  for (int i = 0; i < kPictureCount; ++i) pictures[i] = resources.GetOrFail<Daxo::Image>(kPictureIds[i]);
  InstallFont(engineFont, pictures);
}

// The font must not be null, as its unitsPerEm scales the picture measures. The product comes
// before the division to keep precision: an advance of 860 at 2048 units per em gives 1761280 /
// 1000 = 1761.
void SFont::InstallFont(const Daxo::Font* engineFont, Daxo::Image* const pictures[kPictureCount]) {
  font = engineFont;
  pictureGlyphs.clear();
  for (int i = 0; i < kPictureCount; ++i) {
    const int32_t* m = kPictureMetrics[i];
    const int32_t unitsPerEm = font->unitsPerEm;
    SPictureGlyph glyph;
    glyph.advance = unitsPerEm * m[0] / 1000;
    glyph.leftBearing = unitsPerEm * m[1] / 1000;
    glyph.third = unitsPerEm * m[2] / 1000;
    glyph.topBearing = unitsPerEm * m[3] / 1000;
    glyph.width = unitsPerEm * m[4] / 1000;
    glyph.height = unitsPerEm * m[5] / 1000;
    glyph.picture = pictures[i];
    pictureGlyphs[kPictureBytes[i]] = glyph;
  }
  face.font = font;
  face.pictureGlyphs = &pictureGlyphs;
  // Resolving comes after the font and the full picture table are in place, since the face works
  // from both.
  face.ResolveGlyphs();
  // Five percent of the text height, rounded down but at least 1: a height of 50 gives 2, a height
  // of 10 gives 1. The font must be set by now, or the bitmap font's height would be used.
  gap = std::max(1, GetTextHeight() * 5 / 100);
}

float SFont::Scale() const {
  return host ? host->GetScale() : 1.0f;
}

int32_t SFont::GetAscent() const {
  if (!font) FATAL_ERROR("Core/SFont", 538);
  return static_cast<int32_t>(std::ceil(ToLogical(font->ascender)));
}

int32_t SFont::GetDescent() const {
  if (!font) FATAL_ERROR("Core/SFont", 545);
  return static_cast<int32_t>(std::floor(ToLogical(font->descender)));
}

int32_t SFont::GetLineHeight() const {
  if (!font) FATAL_ERROR("Core/SFont", 531);
  return static_cast<int32_t>(std::ceil(ToLogical(font->lineHeight)));
}

// Both ends round outwards so that no part of a glyph is cut off. With an ascender of 21.3 and a
// descender of -6.2 the height is 22 - (-7) = 29.
int32_t SFont::GetTextHeight() const {
  if (!font) return bitmapFont->lineHeight;
  return GetAscent() - static_cast<int32_t>(std::floor(ToLogical(font->descender)));
}

int32_t SFont::GetTextHeightPercent(int32_t percent) const {
  return std::max(1, percent * GetTextHeight() / 100);
}

int32_t SFont::GetTextWidth(const char* text) const {
  const size_t length = std::strlen(text);
  if (!font) return bitmapFont->MeasureWidth(text, length);
  return face.GetInkWidth(text, text + length, Scale());
}

int32_t SFont::GetAdvanceWidth(const char* text) const {
  if (!font) FATAL_ERROR("Core/SFont", 552);
  return static_cast<int32_t>(std::ceil(ToLogical(face.GetAdvanceSum(text, text + std::strlen(text)))));
}

// Returns the index where the line starting at `start` ends, with its width. That index is a line
// end, the space to wrap at, the first character that does not fit when wrapping is off, or the
// text's length. Only '\n' sets `newline`; '\r' also ends the line but leaves it false.
size_t SFont::FindLineBreak(const char* text, size_t length, size_t start, int32_t maxWidth, int32_t& width,
                            bool wordWrap, bool& newline) const {
  width = 0;
  newline = false;
  const SBitmapFont* bitmap = font ? nullptr : bitmapFont.get();
  SFontFace::InkMeter meter(face);
  for (size_t i = start; i < length; ++i) {
    if (IsLineEnd(text[i])) {
      newline = text[i] == '\n';
      return i;
    }
    if (bitmap) {
      width += bitmap->widths[static_cast<uint8_t>(text[i])] + 1;
    } else {
      meter.Add(static_cast<uint8_t>(text[i]));
      // The meter accumulates the glyphs, so its width already covers the whole line so far and is
      // assigned, not added.
      width = meter.Width(Scale());
    }
    if (width <= maxWidth) continue;

    if (!wordWrap) return i;
    // Walks back to the last space. With "ab cd", each character taking 10 and a limit of 45, 'd'
    // reaches 50 and the break falls at index 2. A space at `start` does not count, as breaking
    // there would give an empty line and no progress.
    for (size_t j = i; j >= start + 1; --j) {
      if (text[j] != ' ') continue;
      // The running width includes the characters after the space, so the shortened line is
      // measured again.
      width = bitmap ? bitmap->MeasureWidth(text + start, j - start)
                     : face.GetInkWidth(text + start, text + j, Scale());
      return j;
    }
    // One word wider than the line: the rest of the text stays together.
    return length;
  }
  return length;
}

// A '\n' after visible text ends the block, while '\r' only ends the line. An empty line adds to
// the count without affecting the width, so "a\r\rb" counts 3 lines. A widest line of 40 is
// reported as 41.
void SFont::MeasureTextBlock(const char* text, int32_t maxWidth, int32_t& widest, int32_t& lineCount) const {
  widest = 0;
  lineCount = 0;
  if (!text || maxWidth == 0) return;
  const size_t length = std::strlen(text);
  size_t position = 0;
  while (position < length) {
    int32_t width = 0;
    bool newline = false;
    const size_t end = FindLineBreak(text, length, position, maxWidth, width, true, newline);
    if (width != 0) {
      ++lineCount;
      if (width > widest) widest = width + 1;
      if (newline) return;
    }
    if (end < length && IsLineEnd(text[end])) {
      position = end + 1;
      if (width == 0) ++lineCount;
    } else if (end < length && text[end] == ' ') {
      position = end;
      while (position < length && text[position] == ' ') ++position;
    } else {
      position = end;
    }
  }
}

// Ends each line in `out` with '\r', the last one included, and drops the spaces at a wrap. An
// empty line made by '\r' is kept, and nothing after the first '\n' is copied.
void SFont::WrapText(const char* text, int32_t maxWidth, std::string& out) const {
  out.clear();
  if (!text || !*text || maxWidth == 0) return;
  const size_t length = std::strlen(text);
  size_t position = 0;
  while (position < length) {
    int32_t width = 0;
    bool newline = false;
    const size_t end = FindLineBreak(text, length, position, maxWidth, width, true, newline);
    if (end < length && text[end] == '\r') {
      out.append(text + position, end - position);
      out += '\r';
      position = end + 1;
      continue;
    }
    if (end > position) {
      out.append(text + position, end - position);
      out += '\r';
    }
    if (newline) return;
    position = end;
    while (position < length && text[position] == ' ') ++position;
  }
}

// Returns a line count, 1 even for empty text. The first line is drawn without a height test. The
// count goes up before the tests for '\n' and the bottom edge, so it includes a following line
// that is then not drawn. More than one line needs the engine font, because GetLineHeight is fatal
// without it.
int32_t SFont::DrawTextInRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const char* text,
                              uint32_t flags) {
  if (!text || !*text) return 1;
  const size_t length = std::strlen(text);
  int32_t count = 1;
  size_t position = 0;
  int32_t y = y1;
  for (;;) {
    int32_t width = 0;
    bool newline = false;
    const size_t end =
        FindLineBreak(text, length, position, x2 - x1, width, (flags & kSingleLine) == 0, newline);
    int32_t x = x1;
    // Centring wins when both flags are set: a width of 40 between 0 and 100 starts at 30.
    if (flags & kCentred)
      x = x1 + (x2 - x1 - width) / 2;
    else if (flags & kRightAligned)
      x = x2 - width;

    // The draw state points at `line`, which the next pass overwrites, so the host must take the
    // text during the call.
    line.assign(text + position, end - position);
    drawState.x = x;
    drawState.y = y;
    drawState.text = &line;
    if (host) host->DrawTextRecord(drawState);

    if (end >= length || (flags & kSingleLine)) return count;
    ++count;
    if (IsLineEnd(text[end])) {
      position = end + 1;
    } else {
      position = end;
      while (position < length && text[position] == ' ') ++position;
    }
    if (newline) return count;

    y += GetLineHeight();
    // The whole next line must fit: at y 30 with a text height of 29 it would reach 59, so a
    // bottom edge of 50 stops the drawing here.
    if (y + GetAscent() - static_cast<int32_t>(std::floor(ToLogical(font->descender))) > y2) return count;
  }
}

void SFont::SetColors(uint32_t top, uint32_t bottom) {
  if (top != face.topColour || bottom != face.bottomColour) {
    face.topColour = top;
    face.bottomColour = bottom;
    BuildGradient();
  }
  // Copied even when the colours are unchanged, so that the draw state matches the face on each
  // call.
  for (int i = 0; i < 3; ++i) drawState.gradient[i] = face.gradient[i];
}

// Each new pair of colours is blended once and added to the cache, which is searched from the
// front and is not trimmed here.
void SFont::BuildGradient() {
  const uint32_t top = face.topColour;
  const uint32_t bottom = face.bottomColour;
  for (const GradientEntry& entry : gradientCache) {
    if (entry.top == top && entry.bottom == bottom) {
      for (int i = 0; i < 3; ++i) face.gradient[i] = entry.colours[i];
      return;
    }
  }
  // Blends the three low bytes separately and sets the top byte to FF. The arithmetic is signed
  // because a channel may fall: from 255 to 0 at step 83, -21165 / 256 is -82, which gives 173.
  auto blend = [&](int32_t step) {
    uint32_t colour = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const int32_t from = static_cast<int32_t>((top >> shift) & 0xFF);
      const int32_t to = static_cast<int32_t>((bottom >> shift) & 0xFF);
      colour |= static_cast<uint32_t>(from + (to - from) * step / 256) << shift;
    }
    return colour;
  };
  // The stops lie at 0, 83/256 and 171/256 of the way, so the last one is still a blend and not
  // the bottom colour itself. The first keeps the top byte of `top` as given.
  face.gradient[0] = top;
  face.gradient[1] = blend(83);
  face.gradient[2] = blend(171);
  gradientCache.push_back({top, bottom, {face.gradient[0], face.gradient[1], face.gradient[2]}});
}
