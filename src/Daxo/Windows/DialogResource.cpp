/*
 * Builds the binary dialog template of Windows from a table that a Lua chunk returns. The items
 * are walked twice: the first pass adds up an upper bound for the size, the second writes the
 * fields through a writer that stops with a fatal report at the end of the buffer. The passes must
 * stay in step, so a field added to the second needs its bytes counted in the first. Each helper
 * that pushes a Lua value pops it again, and the stack height is checked at the end.
 */
#include "Daxo/Windows/DialogResource.h"

#include <cmath>
#include <cstring>
#include <string>

#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceEntry.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"

namespace Daxo {

namespace {

constexpr uint32_t kDialogStyle = 0x80C800C0;  // pop-up, caption, system menu, modal frame, set font
constexpr uint32_t kCentered = 0x800;
constexpr uint32_t kChildVisible = 0x50000000;
constexpr uint32_t kComboBoxStyle = 0x50210003;  // + vertical scroll bar, tab stop, drop-down list
constexpr uint32_t kComboBoxSorted = 0x100;
constexpr uint32_t kDefaultButton = 1;
constexpr uint32_t kEditStyle = 0x50810000;  // + border, tab stop
constexpr uint32_t kEditAutoHScroll = 0x80;

struct ButtonName {
  const char* name;
  int32_t id;
};
// The numbers are those Windows gives its standard buttons, so a description can write "Cancel" as
// an id and get 2.
constexpr ButtonName kButtonNames[] = {
    {"Ok", 1}, {"Cancel", 2}, {"Abort", 3}, {"Retry", 4},     {"Ignore", 5},    {"Yes", 6},
    {"No", 7}, {"Close", 8},  {"Help", 9},  {"TryAgain", 10}, {"Continue", 11}, {"Timeout", 32000},
};

enum class ItemType { kText, kComboBox, kButton, kEdit, kUnknown };

ItemType TypeOf(const std::string& type) {
  if (type == "Text") return ItemType::kText;
  if (type == "ComboBox") return ItemType::kComboBox;
  if (type == "Button") return ItemType::kButton;
  if (type == "Edit") return ItemType::kEdit;
  return ItemType::kUnknown;
}

const char* ClassOf(ItemType type) {
  switch (type) {
    case ItemType::kText:
      return "Static";
    case ItemType::kComboBox:
      return "ComboBox";
    case ItemType::kButton:
      return "Button";
    // Unknown types would land here too, but the sizing pass refuses them before it asks for a
    // class.
    default:
      return "Edit";
  }
}

bool HasTitle(ItemType type) {
  return type == ItemType::kText || type == ItemType::kButton;
}

// Lua numbers may be anything; the template's fields take them truncated, out-of-range ones clamped.
int32_t ToInt32(double value) {
  // Converting a double outside the range of int32_t is undefined in C++, hence the tests before
  // the cast. NaN and both infinities give 0, 3.9 gives 3, -3.9 gives -3 and 3e9 gives INT32_MAX.
  if (!std::isfinite(value)) return 0;
  if (value <= -2147483648.0) return INT32_MIN;
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

// Writes the template and never past the end of its buffer.
class TemplateWriter {
 public:
  TemplateWriter(uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t Remaining() const { return size_ - position_; }
  void Align4() {
    // Rounds up to a multiple of 4, so 41 becomes 44 and 44 stays. The skipped bytes are written
    // as zeros.
    size_t aligned = (position_ + 3) & ~size_t{3};
    if (aligned > size_) FATAL_ERROR("Daxo/Memory", 30);
    std::memset(data_ + position_, 0, aligned - position_);
    position_ = aligned;
  }
  void U8(uint8_t value) { Bytes(&value, 1); }
  void U16(uint16_t value) {
    // Splitting by shifts gives little-endian output whatever the byte order of the machine.
    uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    Bytes(bytes, 2);
  }
  void U32(uint32_t value) {
    U16(static_cast<uint16_t>(value));
    U16(static_cast<uint16_t>(value >> 16));
  }
  // UTF-8 text as NUL-terminated UTF-16; never more units than bytes, which the size counts on.
  void Text(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
      uint8_t lead = static_cast<uint8_t>(text[i]);
      // The lead byte sets the length of the sequence. A stray continuation byte counts as a
      // sequence of one, so the loop moves on with any input.
      size_t length = lead < 0x80                    ? 1
                      : lead >= 0xF0 && lead <= 0xF7 ? 4
                      : lead >= 0xE0 && lead <= 0xEF ? 3
                      : lead >= 0xC0 && lead <= 0xDF ? 2
                                                     : 1;
      // A sequence cut off by the end of the text is decoded from the bytes that are there.
      if (length > text.size() - i) length = text.size() - i;
      uint32_t codePoint = length == 1   ? lead
                           : length == 2 ? lead & 0x1F
                           : length == 3 ? lead & 0x0F
                                         : lead & 0x07;
      // Each further byte adds six bits. For E2 82 AC the value goes from 2 to 0x82 to 0x20AC, so
      // three bytes become one unit.
      for (size_t k = 1; k < length; ++k)
        codePoint = codePoint << 6 | (static_cast<uint8_t>(text[i + k]) & 0x3F);
      i += length;
      if (codePoint < 0x10000) {
        U16(static_cast<uint16_t>(codePoint));
      } else {
        // Code points above 0xFFFF need a surrogate pair: 0x1F600 becomes 0xD83D and 0xDE00, two
        // units for four bytes.
        U16(static_cast<uint16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
        U16(static_cast<uint16_t>(0xDC00 + (codePoint & 0x3FF)));
      }
    }
    U16(0);
  }

 private:
  void Bytes(const uint8_t* bytes, size_t count) {
    // position_ never passes size_, so Remaining cannot wrap and this comparison holds for any
    // count.
    if (count > Remaining()) FATAL_ERROR("Daxo/Memory", 30);
    std::memcpy(data_ + position_, bytes, count);
    position_ += count;
  }

  uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

// Elements 1 and 2 of the table under the key; a missing key reads as zeros.
void ReadPair(Lua& lua, const char* key, int32_t& first, int32_t& second) {
  first = second = 0;
  lua.GetField(key);
  if (!lua.IsNil()) {
    first = ToInt32(lua.GetNumberAt(1));
    second = ToInt32(lua.GetNumberAt(2));
  }
  // GetField leaves a value on the stack even when it is nil, so the pop is needed on both paths.
  lua.Pop();
}

int32_t ReadId(Lua& lua) {
  lua.GetField("id");
  int32_t id = 0;
  if (lua.IsString()) {
    std::string text = lua.ToStdString();
    bool named = false;
    for (const ButtonName& button : kButtonNames) {
      if (text == button.name) {
        id = button.id;
        named = true;
        break;
      }
    }
    // Text that matches no button name goes through the same number conversion as a plain number.
    if (!named) id = ToInt32(lua.ToNumber());
  } else {
    id = ToInt32(lua.ToNumber());
  }
  lua.Pop();
  return id;
}

// Puts the Lua stack back when a fatal report leaves the building early (tests and fuzzing go on).
class StackRestore {
 public:
  StackRestore(Lua& lua) : lua_(lua), top_(lua.GetTop()) {}
  ~StackRestore() {
    // After a normal run the stack is already back at its old height and nothing happens here;
    // only leftovers above that height are cut off.
    if (lua_.GetTop() > top_) lua_.SetTop(top_);
  }
  int Top() const { return top_; }

 private:
  Lua& lua_;
  int top_;
};

}  // namespace

std::unique_ptr<Resource> DialogResource::Create(ResourceEntry& entry) {
  ResourceSystem* system = entry.GetSystem();
  Lua& lua = system->GetLua();
  // Must be taken before RunLuaTable, so that the height it records does not include the
  // description table.
  StackRestore restore(lua);
  system->RunLuaTable(entry);
  lua.SetSource(entry.GetId());

  std::string title = lua.GetStringField("title");
  int64_t itemCount = lua.Length();
  if (itemCount < 0) itemCount = 0;
  // The template stores the number of items in 16 bits.
  if (itemCount > 0xFFFF) FATAL_ERROR_FORMAT("Daxo/Windows/DialogResource", 149, "%s", entry.GetId().c_str());

  const size_t fontNameLength = std::strlen(kMessageFontName);
  // The 40 bytes are 26 of fixed header, 4 for menu and class, 6 for the font's numbers and 2 for
  // each of the two terminators. A title of 4 bytes and the 11-letter font name make 40 + 8 + 22 =
  // 70, so the first item starts at 72.
  uint64_t size = 40 + 2 * uint64_t{title.size()} + 2 * fontNameLength;
  for (int64_t i = 1; i <= itemCount; ++i) {
    // The same rounding as Align4. Texts outside ASCII take fewer units than counted, so the
    // written position can fall behind this sum but not pass it.
    size = (size + 3) & ~uint64_t{3};
    lua.GetIndex(i);
    ItemType type = TypeOf(lua.GetStringField("type"));
    if (type == ItemType::kUnknown) FATAL_ERROR("Daxo/Windows/DialogResource", 147);
    // The 30 bytes are 24 of fixed fields, two terminators and the length of the creation data. A
    // button with the text "OK" takes 30 + 12 + 4 = 46.
    size += 30 + 2 * std::strlen(ClassOf(type));
    if (HasTitle(type)) size += 2 * uint64_t{lua.GetStringField("text").size()};
    lua.Pop();
  }
  if (size > 0xFFFFFFFFu) FATAL_ERROR_FORMAT("Daxo/Windows/DialogResource", 150, "%s", entry.GetId().c_str());

  // The array starts zeroed, so bytes left over where the bound was too high are zeros; they still
  // count in the size handed on.
  auto data = std::make_unique<uint8_t[]>(size);
  TemplateWriter out(data.get(), size);
  int32_t width = 0, height = 0;
  ReadPair(lua, "size", width, height);
  // The version 1 followed by 0xFFFF is how an extended template is told from the older kind.
  out.U16(1);
  out.U16(0xFFFF);
  out.U32(0);
  out.U32(0);
  out.U32(kDialogStyle | (lua.HasField("centered") ? kCentered : 0));
  out.U16(static_cast<uint16_t>(itemCount));
  out.U16(0);
  out.U16(0);
  out.U16(static_cast<uint16_t>(width));
  out.U16(static_cast<uint16_t>(height));
  // Two zeros stand for no menu and the default window class.
  out.U16(0);
  out.U16(0);
  out.Text(title);
  // The set-font bit in the style makes this block necessary, in this order: 9 points, weight 400,
  // not italic, default character set, face name.
  out.U16(9);
  out.U16(400);
  out.U8(0);
  out.U8(1);
  out.Text(kMessageFontName);

  for (int64_t i = 1; i <= itemCount; ++i) {
    out.Align4();
    if (out.Remaining() < 24) FATAL_ERROR("Daxo/Memory", 30);
    lua.GetIndex(i);
    ItemType type = TypeOf(lua.GetStringField("type"));
    uint32_t style = 0;
    int32_t id = 0;
    switch (type) {
      case ItemType::kText:
        style = kChildVisible;
        // Static texts are not addressed by id and share -1, which is written as 0xFFFFFFFF.
        id = -1;
        break;
      case ItemType::kComboBox:
        style = kComboBoxStyle | (lua.HasField("sort") ? kComboBoxSorted : 0);
        id = ReadId(lua);
        break;
      case ItemType::kButton:
        style = kChildVisible | (lua.HasField("default") ? kDefaultButton : 0);
        id = ReadId(lua);
        break;
      case ItemType::kEdit:
        style = kEditStyle | (lua.HasField("autoHScroll") ? kEditAutoHScroll : 0);
        id = ReadId(lua);
        break;
      default:
        FATAL_ERROR("Daxo/Windows/DialogResource", 94);
    }
    int32_t x = 0, y = 0, itemWidth = 0, itemHeight = 0;
    ReadPair(lua, "position", x, y);
    ReadPair(lua, "size", itemWidth, itemHeight);
    out.U32(0);
    out.U32(0);
    out.U32(style);
    // The casts keep the low 16 bits, so -5 is written as 0xFFFB, which reads back as -5 in the
    // template's signed field.
    out.U16(static_cast<uint16_t>(x));
    out.U16(static_cast<uint16_t>(y));
    out.U16(static_cast<uint16_t>(itemWidth));
    out.U16(static_cast<uint16_t>(itemHeight));
    out.U32(static_cast<uint32_t>(id));
    out.Text(ClassOf(type));
    // An item without a title still needs the terminator of an empty text, or the fields after it
    // would shift.
    out.Text(HasTitle(type) ? lua.GetStringField("text") : std::string());
    // No creation data follows the item.
    out.U16(0);
    lua.Pop();
  }

  lua.Pop();
  // Catches a push without its pop in the code above, which would otherwise pile up values on the
  // shared Lua state.
  if (lua.GetTop() != restore.Top()) FATAL_ERROR("Daxo/Windows/DialogResource", 101);
  return std::make_unique<DialogResource>(std::move(data), static_cast<uint32_t>(size));
}

}  // namespace Daxo
