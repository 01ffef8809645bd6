/*
 * Keeps one inspector function per world chunk in a map and builds the text of listing lines.
 * Registrars fill the map by chunk and FindChunkInspector reads it back. An inspector notes its
 * records through Line, with the pairs from Field appended; their texts are escaped, so a line
 * break in the data cannot split a record.
 */
#include "WorldInspector.h"

#include <cstdio>
#include <map>

namespace OrvaneData {

namespace {

// Built on first use, so a registrar in another file can run during static initialisation,
// whatever the order of files.
std::map<WorldChunk, ChunkInspector>& Inspectors() {
  static std::map<WorldChunk, ChunkInspector> inspectors;
  return inspectors;
}

}  // namespace

RegisterChunkInspector::RegisterChunkInspector(WorldChunk chunk, ChunkInspector inspector) {
  Inspectors()[chunk] = inspector;
}

ChunkInspector FindChunkInspector(WorldChunk chunk) {
  auto found = Inspectors().find(chunk);
  return found != Inspectors().end() ? found->second : nullptr;
}

void WorldInspection::Line(const char* table, const char* name, const std::string& fields) {
  lines.push_back(std::string(table) + " " + Escaped(name) + fields);
}

std::string Escaped(const char* text) {
  if (text == nullptr) return "(null)";
  std::string out;
  for (const char* at = text; *at; ++at) {
    unsigned char c = static_cast<unsigned char>(*at);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c > ' ' && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      // A tab gives \x09. The unsigned copy keeps bytes from 0x80 up from being sign-extended to
      // more than two digits.
      std::snprintf(hex, sizeof(hex), "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string Quoted(const char* text) {
  if (text == nullptr) return "(null)";
  std::string out = "\"";
  for (const char* at = text; *at; ++at) {
    // Blanks stay blanks inside quotes.
    out += *at == ' ' ? std::string(" ") : Escaped(std::string(1, *at).c_str());
  }
  return out + "\"";
}

std::string Field(const char* key, const char* text) {
  return std::string(" ") + key + "=" + Quoted(text);
}

std::string Field(const char* key, long long number) {
  return std::string(" ") + key + "=" + std::to_string(number);
}

}  // namespace OrvaneData
