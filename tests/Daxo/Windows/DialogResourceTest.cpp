/*
 * Checks the binary dialog templates made from Lua descriptions. Build wraps a Lua chunk in an
 * in-memory entry and runs it through DialogResource::Create; TemplateReader then walks the
 * resulting bytes field by field, in the order of the Windows extended dialog template. Since each
 * read moves the position, a test must consume even the fields it does not check. The failure
 * tests also compare the height of the Lua stack before and after, so that a failed build leaves
 * nothing behind on it.
 */
#include "Daxo/Windows/DialogResource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "support/FatalHook.h"
#include "support/MemoryResourceEntry.h"
#include "support/TempDir.h"

namespace {

using Daxo::DialogResource;

// Reads the template back the way the dialog functions would.
class TemplateReader {
 public:
  // The reader copies nothing, so the template's bytes must outlive it.
  explicit TemplateReader(const DialogResource& dialog) : data_(dialog.GetData()), size_(dialog.GetSize()) {}
  // Values are stored low byte first: C8 00 reads as 200.
  uint16_t U16() {
    EXPECT_LE(position_ + 2, size_);
    uint16_t value = static_cast<uint16_t>(data_[position_] | data_[position_ + 1] << 8);
    position_ += 2;
    return value;
  }
  uint32_t U32() {
    // The low half is read in its own statement because the operands of | have no fixed order of
    // evaluation, and both calls move the position.
    uint32_t low = U16();
    return low | uint32_t{U16()} << 16;
  }
  uint8_t U8() { return data_[position_++]; }
  // The closing zero is consumed but not returned, so the position ends on the next field; an
  // empty text takes one unit.
  std::u16string Text() {
    std::u16string text;
    while (char16_t unit = U16()) text += unit;
    return text;
  }
  // Rounds up to a multiple of 4 from the template's start: 42 becomes 44, and 44 stays.
  void Align4() { position_ = (position_ + 3) & ~size_t{3}; }
  size_t Position() const { return position_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

class DialogResourceTest : public ::testing::Test {
 protected:
  // The fixture keeps both the entry and the resource, so the returned pointer stays valid for the
  // whole test. It is null if Create made something other than a dialog.
  const DialogResource* Build(const std::string& chunk, const std::string& id = "dialogs/test") {
    entries.push_back(std::make_unique<OrvaneTest::MemoryResourceEntry>(&system, id, ".dialog", chunk));
    resources.push_back(DialogResource::Create(*entries.back()));
    return dynamic_cast<const DialogResource*>(resources.back().get());
  }

  // Members are destroyed in reverse order: the resources go first, then their entries, and last
  // the system the entries point to.
  Daxo::ResourceSystem system;
  std::vector<std::unique_ptr<OrvaneTest::MemoryResourceEntry>> entries;
  std::vector<std::unique_ptr<Daxo::Resource>> resources;
};

// The placeholder takes further keys for the dialog's table, each with its own trailing comma.
const char* kOkDialog =
    "return { title = 'T', size = { 200, 100 }, %s"
    "  { type = 'Button', position = { 10, 10 }, size = { 50, 14 }, text = 'Ok', id = 'Ok' } }";

std::string WithExtra(const char* extra) {
  char chunk[512];
  std::snprintf(chunk, sizeof(chunk), kOkDialog, extra);
  return chunk;
}

TEST_F(DialogResourceTest, OneButtonTemplate) {
  int top = system.GetLua().GetTop();
  const DialogResource* dialog = Build(WithExtra(""));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(system.GetLua().GetTop(), top);
  const size_t fontLength = std::strlen(DialogResource::kMessageFontName);
  // The fixed fields up to the title take 30 bytes, the title T with its zero 4, and the font's
  // size, weight and two flag bytes 6, which makes 40. The 2 is the zero after the font name.
  const size_t header = 40 + 2 + 2 * fontLength;
  // The 30 covers 24 bytes of fixed fields, the zeros that end the two texts and the closing word.
  const size_t item = 30 + 2 * std::strlen("Button") + 2 * 2;
  // Only the gap before the item is padded; nothing is added after the last item.
  EXPECT_EQ(dialog->GetSize(), ((header + 3) & ~size_t{3}) + item);

  TemplateReader in(*dialog);
  EXPECT_EQ(in.U16(), 1);
  EXPECT_EQ(in.U16(), 0xFFFF);
  EXPECT_EQ(in.U32(), 0u);
  EXPECT_EQ(in.U32(), 0u);
  EXPECT_EQ(in.U32(), 0x80C800C0u);
  EXPECT_EQ(in.U16(), 1);  // items
  EXPECT_EQ(in.U16(), 0);
  EXPECT_EQ(in.U16(), 0);
  EXPECT_EQ(in.U16(), 200);
  EXPECT_EQ(in.U16(), 100);
  EXPECT_EQ(in.U16(), 0);
  EXPECT_EQ(in.U16(), 0);
  EXPECT_EQ(in.Text(), u"T");
  EXPECT_EQ(in.U16(), 9);
  EXPECT_EQ(in.U16(), 400);
  EXPECT_EQ(in.U8(), 0);
  EXPECT_EQ(in.U8(), 1);
  std::u16string font;
  for (const char* c = DialogResource::kMessageFontName; *c; ++c) font += static_cast<char16_t>(*c);
  EXPECT_EQ(in.Text(), font);
  EXPECT_EQ(in.Position(), header);

  in.Align4();
  EXPECT_EQ(in.U32(), 0u);
  EXPECT_EQ(in.U32(), 0u);
  EXPECT_EQ(in.U32(), 0x50000000u);
  EXPECT_EQ(in.U16(), 10);
  EXPECT_EQ(in.U16(), 10);
  EXPECT_EQ(in.U16(), 50);
  EXPECT_EQ(in.U16(), 14);
  EXPECT_EQ(in.U32(), 1u);
  EXPECT_EQ(in.Text(), u"Button");
  EXPECT_EQ(in.Text(), u"Ok");
  EXPECT_EQ(in.U16(), 0);
  EXPECT_EQ(in.Position(), dialog->GetSize());
}

// Offset 12 is where the dialog's style begins, behind two 16-bit and two 32-bit fields.
uint32_t StyleAt(const DialogResource& dialog, size_t offset) {
  const uint8_t* p = dialog.GetData() + offset;
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The key centered sets bit 0x800 even when its value is false; leaving the key out is the only
// way to keep the bit clear.
TEST_F(DialogResourceTest, PresenceKeysCountWithAnyValue) {
  EXPECT_EQ(StyleAt(*Build(WithExtra("centered = false,")), 12), 0x80C808C0u);
  EXPECT_EQ(StyleAt(*Build(WithExtra("")), 12), 0x80C800C0u);
}

// Ids follow several rules: a Text item gets 0xFFFFFFFF even with id = 5, the string '7' becomes
// 7, the name Timeout becomes 32000 and an unknown name becomes 0. The emoji lies outside the
// 16-bit range and so comes back as two units.
TEST_F(DialogResourceTest, ItemTypesIdsAndTexts) {
  const DialogResource* dialog = Build(
      "return { title = 'Wähle', size = { 1, 2 },"
      "  { type = 'Text', position = { 1, 2 }, size = { 3, 4 }, text = 'Hi 😀', id = 5 },"
      "  { type = 'ComboBox', id = '7', sort = 0 },"
      "  { type = 'Edit', id = 'bogus', autoHScroll = false },"
      "  { type = 'Button', id = 'Timeout', default = true, text = '' },"
      "  { type = 'Edit', id = 12 } }");
  TemplateReader in(*dialog);
  // Eight words skip the 16 bytes before the item count; the six after it skip position, size,
  // menu and class.
  for (int i = 0; i < 8; ++i) in.U16();
  EXPECT_EQ(in.U16(), 5);  // items
  for (int i = 0; i < 6; ++i) in.U16();
  EXPECT_EQ(in.Text(), u"W\u00e4hle");
  // These three reads pass the font's size and weight, its two flag bytes and its name.
  in.U32();
  in.U16();
  in.Text();
  struct Expected {
    uint32_t style;
    uint32_t id;
    std::u16string className;
    std::u16string title;
  };
  const Expected items[] = {
      {0x50000000u, 0xFFFFFFFFu, u"Static", u"Hi \U0001F600"},
      {0x50210103u, 7, u"ComboBox", u""},
      {0x50810080u, 0, u"Edit", u""},
      {0x50000001u, 32000, u"Button", u""},
      {0x50810000u, 12, u"Edit", u""},
  };
  for (const Expected& item : items) {
    // Each item starts on a 4-byte boundary, whatever length the texts before it had.
    in.Align4();
    in.U32();
    in.U32();
    EXPECT_EQ(in.U32(), item.style);
    for (int i = 0; i < 4; ++i) in.U16();
    EXPECT_EQ(in.U32(), item.id);
    EXPECT_EQ(in.Text(), item.className);
    EXPECT_EQ(in.Text(), item.title);
    EXPECT_EQ(in.U16(), 0);
  }
  EXPECT_LE(in.Position(), dialog->GetSize());
}

TEST_F(DialogResourceTest, FaultsAreFatal) {
  // Each failure must bring the stack back to this height, whether it comes from an unknown type,
  // from a Lua error or from the text that grows from 100 to 200 characters between two reads.
  int top = system.GetLua().GetTop();
  EXPECT_FATAL_AT(Build("return { title = 'x', { type = 'Slider' } }"), "Daxo/Windows/DialogResource", 147);
  EXPECT_EQ(system.GetLua().GetTop(), top);
  EXPECT_FATAL(Build("return { title = 'x', 42 }", "ui/numbers"),
               OrvaneTest::FatalHead("Daxo/Lua", 60) + " (ui/numbers: attempt to index a number value)");
  EXPECT_FATAL(Build("return { size = 3 }", "ui/size"),
               OrvaneTest::FatalHead("Daxo/Lua", 60) + " (ui/size: attempt to index a number value)");
  EXPECT_EQ(system.GetLua().GetTop(), top);
  // A description that hands out a longer text the second time cannot write past its buffer.
  EXPECT_FATAL_AT(
      Build("local n = 0 return { title = 't', setmetatable({ type = 'Button' }, { __index = "
            "function(t, k) if k == 'text' then n = n + 1 return string.rep('x', n * 100) end end }) }"),
      "Daxo/Memory", 30);
  EXPECT_EQ(system.GetLua().GetTop(), top);
}

// Goes through a real file, so the extension, the factory and the id have to work together.
TEST_F(DialogResourceTest, RegisteredAsTheDialogFactory) {
  OrvaneTest::TempDir dir;
  dir.WriteFile("dialogs/ask.dialog", WithExtra(""));
  system.RegisterFactory(".dialog", &DialogResource::Create);
  system.AddPath(dir.path());
  EXPECT_NE(system.GetOrFail<DialogResource>("dialogs/ask"), nullptr);
}

}  // namespace
