#pragma once

#include <string>
#include <vector>

// Records calls into members whose work is not written yet, so that tests can see that their callers
// reach them. Off unless a test switches it on; then each note is one entry, in call order.
namespace CallTrace {

void Enable(bool on);
void Note(const char* what);
const std::vector<std::string>& Entries();
void Clear();

}  // namespace CallTrace
