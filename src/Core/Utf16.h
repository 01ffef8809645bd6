#pragma once

#include <string>

namespace Main {

// Appends the UTF-8 form of NUL-terminated UTF-16 text. An unpaired surrogate becomes U+FFFD;
// reading never goes past the terminating NUL. Null appends nothing.
void AppendUtf16AsUtf8(const char16_t* text, std::string& output);

}  // namespace Main
