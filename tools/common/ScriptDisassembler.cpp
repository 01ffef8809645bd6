/*
 * Walks a compiled script block and turns it into a listing, then into text. Read first collects
 * the names table at the end of the block, then steps through the tokens from the header up to the
 * end code; Format joins the two by looking up name operands in the collected names. Damage does
 * not throw: it is noted in the listing, and whatever could be read is kept.
 */
#include "common/ScriptDisassembler.h"

#include <cstdio>
#include <cstring>

#include "Game/SEngineManager.h"
#include "Script/SScriptCode.h"

namespace OrvaneTools {

ScriptDisassembler::Listing ScriptDisassembler::Read(const uint8_t* program, size_t length,
                                                     uint32_t recordOffset) {
  Listing listing;
  if (length < SScriptCode::kHeaderSize) {
    listing.damage = "shorter than its header";
    return listing;
  }
  const uint32_t namesOffset = SScriptCode::NamesOffset(program);
  // The count itself takes two bytes, so both must lie inside: with a length of 40, an offset of
  // 38 is accepted and 39 is not. The lower bound keeps the table from overlapping the header.
  if (namesOffset < SScriptCode::kHeaderSize || namesOffset + 2u > length) {
    listing.damage = "names table outside the block";
  } else {
    const uint32_t count = uint32_t(program[namesOffset] | program[namesOffset + 1] << 8);
    size_t at = namesOffset + 2;
    for (uint32_t i = 0; i < count; ++i) {
      // After the last byte `at` equals the length, so it is tested before the search. Finding the
      // zero byte first also keeps the string built below from reading past the block.
      const void* nul = at < length ? std::memchr(program + at, 0, length - at) : nullptr;
      if (nul == nullptr) {
        listing.damage = "name " + std::to_string(i) + " runs past the block";
        break;
      }
      listing.names.emplace_back(reinterpret_cast<const char*>(program + at));
      at = size_t(static_cast<const uint8_t*>(nul) - program) + 1;
    }
  }
  // Tokens must stop where the names begin, or name bytes would be read as codes. With an unusable
  // offset the whole block is searched, so a damaged program still lists its tokens.
  const uint32_t areaEnd =
      namesOffset >= SScriptCode::kHeaderSize && namesOffset <= length ? namesOffset : uint32_t(length);
  uint32_t position = SScriptCode::kHeaderSize;
  for (;;) {
    SScriptCode::RawToken raw;
    if (!SScriptCode::ReadRaw(program, areaEnd, recordOffset, position, raw)) {
      // Damage in the names table was found earlier and is kept in preference to this note.
      if (listing.damage.empty()) listing.damage = "no end code before the names table";
      break;
    }
    listing.tokens.push_back({uint32_t(recordOffset + raw.offset), raw.code, raw.hasOperand, raw.operand});
    if (raw.code == SScriptCode::kEnd) break;
    position = raw.next;
  }
  return listing;
}

std::string ScriptDisassembler::Meaning(uint8_t code) {
  switch (code) {
    case SScriptCode::kEnd:
      return "end";
    case SScriptCode::kStatementEnd:
      return ";";
    case SScriptCode::kMember:
      return ".";
    case SScriptCode::kVariable:
      return "variable";
    case SScriptCode::kObject:
      return "object";
    case SScriptCode::kSeparator:
      return ",";
    case SScriptCode::kFiller:
      return "filler";
    case SScriptCode::kLine:
      return "line";
    case SScriptCode::kText:
      return "text";
    case SScriptCode::kFunctionWithoutId:
      return "function without id";
    case SScriptCode::kBlockOpen:
      return "{";
    case SScriptCode::kBlockClose:
      return "}";
    case SScriptCode::kParenOpen:
      return "(";
    case SScriptCode::kParenClose:
      return ")";
    default:
      break;
  }
  // Function codes index the manager's rows from 100, so code 103 is row 3. This comes before the
  // keyword and class lookups.
  if (code >= SScriptCode::kFirstFunction) return SEngineManager::FunctionRows()[code - 100].name;
  if (const char* text = SScriptCode::KeywordText(code)) return text;
  if (SScriptCode::ClassOf(code) == SScriptCode::kClassLiteral) return "integer";
  if (SScriptCode::ClassOf(code) == SScriptCode::kClassOperator) return "operator without operation";
  return "invalid";
}

std::string ScriptDisassembler::Quote(const std::string& text) {
  std::string quoted = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += char(c);
    } else if (c == '\t') {
      // Tabs separate the columns in Format, so a raw one would split a name.
      quoted += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\x%02X", c);
      quoted += escaped;
    } else {
      quoted += char(c);
    }
  }
  return quoted + "\"";
}

std::string ScriptDisassembler::Format(const Listing& listing) {
  std::string out;
  for (const Token& token : listing.tokens) {
    out +=
        std::to_string(token.recordOffset) + "\t" + std::to_string(token.code) + "\t" + Meaning(token.code);
    if (token.hasOperand) {
      out += "\t" + std::to_string(token.operand);
      if (SScriptCode::HasNameOperand(token.code)) {
        // A negative operand is ruled out before the cast, which would turn it into a huge index.
        const bool known = token.operand >= 0 && size_t(token.operand) < listing.names.size();
        out += " " + (known ? Quote(listing.names[size_t(token.operand)]) : std::string("(no such name)"));
      }
    }
    out += "\n";
  }
  out += "names\t" + std::to_string(listing.names.size()) + "\n";
  for (size_t i = 0; i < listing.names.size(); ++i)
    out += std::to_string(i) + "\t" + Quote(listing.names[i]) + "\n";
  if (!listing.damage.empty()) out += "damaged\t" + listing.damage + "\n";
  return out;
}

}  // namespace OrvaneTools
