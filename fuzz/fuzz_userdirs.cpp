// The user-dirs.dirs text from outside: a documents folder it names is always an absolute path.
#include <string>

#include "Daxo/OS/Folders.h"
#include "support/Fuzz.h"

ORVANE_FUZZ_TARGET(data, size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string documents;
  if (!Daxo::Folders::ParseUserDirsDocuments(text, "/home/player", documents)) return;
  if (documents.empty() || documents[0] != '/') __builtin_trap();
  if (documents.size() > 1 && documents.back() == '/') __builtin_trap();
}
