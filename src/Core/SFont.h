#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Core/PdbRecord.h"
#include "Core/SBitmapFont.h"
#include "Core/SFontDrawState.h"
#include "Core/SFontFace.h"
#include "Core/SFontHost.h"
#include "Core/SPictureGlyph.h"
#include "Daxo/ResourceSystem/FontDescription.h"

class Display;
class SGame;
namespace Daxo {
class Font;
class Image;
}  // namespace Daxo

// Measures and draws the game's 8-bit text in logical units: the engine font built from the
// configured typeface, the inline pictures and the number glyphs. Text bytes are the font's code
// points; '\r' breaks a line and '\n' ends the text.
class SFont {
 public:
  // Alignment and wrapping flags of DrawTextInRect.
  enum : uint32_t { kSingleLine = 1, kRightAligned = 2, kCentred = 4 };
  static constexpr int kPictureCount = 4;
  // Bytes and resource ids of the inline pictures, in the order LoadFont loads them.
  static const uint8_t kPictureBytes[kPictureCount];
  static const char* const kPictureIds[kPictureCount];

  // The font's own code page: signs of the basic range that stored texts use for the letters and
  // spaces of the game's language. Every other byte draws as itself; texts keep the stored bytes, so
  // measuring and wrapping see one glyph per byte.
  struct CodePageSign {
    char stored;
    uint32_t drawn;  // the code point whose glyph the sign gets
  };
  static constexpr int kCodePageSize = 10;
  static const CodePageSign kCodePage[kCodePageSize];
  // The description every build of the game font uses: the typeface `name` at the text drawer's
  // settings, with the code page as its glyph sources.
  static Daxo::FontDescription MakeDescription(const std::string& name);

  SFont();
  ~SFont();
  SFont(const SFont&) = delete;
  SFont& operator=(const SFont&) = delete;

  // Binds the game and its display, reads the bitmap font's glyph strip from the game database and
  // loads the engine font.
  void Init(SGame* game);
  // Binds the renderer and the bitmap font's glyph strip, then loads the engine font.
  void Attach(SFontHost* host, std::unique_ptr<PdbRecord> strip);
  // Attach without loading.
  void Bind(SFontHost* host, std::unique_ptr<PdbRecord> strip);
  // (Re)builds the engine font for the current scale from "fonts/<configured name>", or from
  // "fonts/orvane" when that is missing.
  void LoadFont();
  // Takes a built font and the four pictures (in kPictureBytes order) as LoadFont does.
  void InstallFont(const Daxo::Font* engineFont, Daxo::Image* const pictures[kPictureCount]);

  int32_t GetAscent() const;
  int32_t GetDescent() const;
  int32_t GetLineHeight() const;
  int32_t GetTextHeight() const;
  int32_t GetTextHeightPercent(int32_t percent) const;
  int32_t GetTextWidth(const char* text) const;
  int32_t GetAdvanceWidth(const char* text) const;
  // The offset of outlined labels and shadow text: 5 % of the text height, at least 1.
  int32_t GetOutlineSize() const { return gap; }

  // End index of the line that starts at `start`, its width, and whether '\n' ended it.
  size_t FindLineBreak(const char* text, size_t length, size_t start, int32_t maxWidth, int32_t& width,
                       bool wordWrap, bool& newline) const;
  void MeasureTextBlock(const char* text, int32_t maxWidth, int32_t& widest, int32_t& lineCount) const;
  void WrapText(const char* text, int32_t maxWidth, std::string& out) const;
  int32_t DrawTextInRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const char* text, uint32_t flags);

  void SetColors(uint32_t top, uint32_t bottom);
  void BuildGradient();

  const Daxo::Font* GetEngineFont() const { return font; }
  const SFontFace& GetFace() const { return face; }
  const SFontDrawState& GetDrawState() const { return drawState; }

 private:
  struct GradientEntry {
    uint32_t top;
    uint32_t bottom;
    uint32_t colours[3];
  };

  float Scale() const;
  float ToLogical(int64_t fontUnits) const { return face.ToLogical(fontUnits, Scale()); }

  int32_t gap = 1;
  const Daxo::Font* font = nullptr;
  std::unordered_map<uint8_t, SPictureGlyph> pictureGlyphs;
  SFontFace face;
  SGame* game = nullptr;
  Display* display = nullptr;
  SFontHost* host = nullptr;
  std::unique_ptr<SFontHost> gameHost;
  std::vector<GradientEntry> gradientCache;
  std::string line;  // the line being drawn
  SFontDrawState drawState;
  std::unique_ptr<SBitmapFont> bitmapFont;
};
