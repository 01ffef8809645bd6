// Lua resources from strangers: any chunk either builds a dialog template or ends in a fatal report,
// within the instruction, time and memory caps and without touching anything outside the sandbox.
#include <string>

#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Daxo/Windows/DialogResource.h"
#include "support/Fuzz.h"
#include "support/MemoryResourceEntry.h"

ORVANE_FUZZ_TARGET(data, size) {
  static Daxo::ResourceSystem system;
  OrvaneTest::MemoryResourceEntry entry(&system, "fuzz/dialog", ".dialog",
                                        std::string(reinterpret_cast<const char*>(data), size));
  Daxo::DialogResource::Create(entry);
}
