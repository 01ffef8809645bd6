#pragma once

namespace Daxo {

// Writes a text crash record (a backtrace of the calling thread) in place of a minidump.
// Any failure skips the record silently: the reporter never reports itself.
void WriteCrashRecord(const char* path);

}  // namespace Daxo
