/*
 * Collects a program's tokens as bytes and its names as a list, and joins them into one block in
 * Finish. Token calls append straight away, so their order is the program's order, and padding
 * depends on what was appended before.
 */
#include "common/ScriptBlockWriter.h"

#include "Script/SScriptCode.h"

namespace OrvaneTools {

// Alignment counts from the start of the record: with a record offset of 0 a code at 4 leaves
// position 5, and one zero byte moves a 2-byte operand to 6; with an offset of 1, position 5 is
// already even in the record.
void ScriptBlockWriter::Pad(uint32_t alignment) {
  uint32_t position = uint32_t(Size());
  uint32_t aligned = SScriptCode::Align(recordOffset_, position, alignment);
  tokens_.insert(tokens_.end(), aligned - position, 0);
}

void ScriptBlockWriter::Put16(uint16_t value) {
  tokens_.push_back(uint8_t(value));
  tokens_.push_back(uint8_t(value >> 8));
}

void ScriptBlockWriter::Code(uint8_t code) {
  tokens_.push_back(code);
}

void ScriptBlockWriter::NameToken(uint8_t code, int16_t index) {
  tokens_.push_back(code);
  Pad(2);
  Put16(uint16_t(index));
}

void ScriptBlockWriter::Int8(int8_t value) {
  tokens_.push_back(SScriptCode::kInt8);
  tokens_.push_back(uint8_t(value));
}

void ScriptBlockWriter::Int16(int16_t value) {
  tokens_.push_back(SScriptCode::kInt16);
  Pad(2);
  Put16(uint16_t(value));
}

void ScriptBlockWriter::Int32(int32_t value) {
  tokens_.push_back(SScriptCode::kInt32);
  Pad(4);
  Put16(uint16_t(uint32_t(value)));
  Put16(uint16_t(uint32_t(value) >> 16));
}

void ScriptBlockWriter::Integer(int32_t value) {
  if (value >= INT8_MIN && value <= INT8_MAX)
    Int8(int8_t(value));
  else if (value >= INT16_MIN && value <= INT16_MAX)
    Int16(int16_t(value));
  else
    Int32(value);
}

void ScriptBlockWriter::Line(int16_t line) {
  tokens_.push_back(SScriptCode::kLine);
  Pad(2);
  Put16(0);
  Put16(uint16_t(line));
}

int ScriptBlockWriter::Name(const std::string& name) {
  auto found = indexes_.find(name);
  if (found != indexes_.end()) return found->second;
  return AddName(name);
}

int ScriptBlockWriter::AddName(const std::string& name) {
  int index = int(names_.size());
  names_.push_back(name);
  // emplace keeps an entry that exists, so after a duplicate Name still finds the first index.
  indexes_.emplace(name, index);
  return index;
}

std::vector<uint8_t> ScriptBlockWriter::Finish() const {
  std::vector<uint8_t> block;
  block.reserve(Size() + 2);
  // The tokens end where the names table begins: 10 token bytes after the 4-byte header give 14,
  // stored low byte first.
  const uint16_t namesOffset = uint16_t(Size());
  for (uint8_t byte : {uint8_t(0), uint8_t(0), uint8_t(namesOffset), uint8_t(namesOffset >> 8)})
    block.push_back(byte);
  for (uint8_t byte : tokens_) block.push_back(byte);
  block.push_back(uint8_t(names_.size()));
  block.push_back(uint8_t(names_.size() >> 8));
  for (const std::string& name : names_) {
    block.insert(block.end(), name.begin(), name.end());
    block.push_back(0);
  }
  return block;
}

}  // namespace OrvaneTools
