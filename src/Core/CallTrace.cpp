/*
 * Keeps one process-wide list of call notes: Note appends a copy only while the flag is on, and
 * Clear empties the list without touching the flag.
 */
#include "Core/CallTrace.h"

namespace {

bool enabled = false;

std::vector<std::string>& Log() {
  static std::vector<std::string> entries;
  return entries;
}

}  // namespace

namespace CallTrace {

void Enable(bool on) {
  enabled = on;
}

void Note(const char* what) {
  if (enabled) Log().emplace_back(what);
}

const std::vector<std::string>& Entries() {
  return Log();
}

void Clear() {
  Log().clear();
}

}  // namespace CallTrace
