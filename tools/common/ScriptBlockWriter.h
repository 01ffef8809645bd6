#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace OrvaneTools {

// Lays out a compiled script program token by token, exactly as told: operands are padded by their
// offset in the database record that will hold the program, names go to one table, and nothing is
// checked or added (not even the end code), so tests can also write programs the game must refuse.
class ScriptBlockWriter {
 public:
  // `recordOffset`: where the program's first byte will lie in its record.
  explicit ScriptBlockWriter(uint32_t recordOffset) : recordOffset_(recordOffset) {}

  // A code without an operand.
  void Code(uint8_t code);
  // A code followed by a name index (codes 8, 10 and 33 read one).
  void NameToken(uint8_t code, int16_t index);
  // Integer literals in their three sizes, and the smallest that holds the value.
  void Int8(int8_t value);
  void Int16(int16_t value);
  void Int32(int32_t value);
  void Integer(int32_t value);
  void Line(int16_t line);
  // The index of the name in the table, added when it is not there yet.
  int Name(const std::string& name);
  // Adds a name even when the table holds it already.
  int AddName(const std::string& name);

  size_t NameCount() const { return names_.size(); }
  // The program bytes so far, header included.
  size_t Size() const { return kHeader + tokens_.size(); }
  // The whole block: header, tokens, names table. Sizes past 16 bits wrap; the assembler checks them.
  std::vector<uint8_t> Finish() const;

 private:
  static constexpr uint32_t kHeader = 4;
  void Pad(uint32_t alignment);
  void Put16(uint16_t value);

  uint32_t recordOffset_;
  std::vector<uint8_t> tokens_;
  std::vector<std::string> names_;
  std::map<std::string, int> indexes_;
};

}  // namespace OrvaneTools
