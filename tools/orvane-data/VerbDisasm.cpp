// orvane-data disasm FILE [--offset N]: lists the tokens and names of a compiled program block.
#include <cstdio>
#include <string>
#include <vector>

#include "ScriptFiles.h"
#include "Verb.h"
#include "common/ScriptDisassembler.h"

namespace OrvaneData {
namespace {

// Turns a script file into a token listing on stdout, starting from parsed arguments. The usage
// text is shared by the argument parser and the verb's registration, so both show the same syntax.
constexpr const char* kDisasmUsage = "disasm FILE [--offset N]";

int RunDisasm(const std::vector<std::string>& args) {
  ScriptArguments arguments;
  if (!arguments.Parse(args, kDisasmUsage, 1, {}, {})) return 2;
  std::string bytes;
  if (!ReadScriptFile("disasm", arguments.files[0], bytes)) return 1;
  const auto listing = OrvaneTools::ScriptDisassembler::Read(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                             bytes.size(), arguments.offset);
  // The listing is printed before damage is checked, so a damaged block still gives output, but
  // exits 1 like an unreadable file.
  std::fputs(OrvaneTools::ScriptDisassembler::Format(listing).c_str(), stdout);
  return listing.damage.empty() ? 0 : 1;
}

RegisterVerb disasmVerb(
    {"disasm", kDisasmUsage,
     "lists a compiled program block one token a line (record offset, code, meaning, operand) "
     "and its names; N is where the block starts in its record",
     &RunDisasm});

}  // namespace
}  // namespace OrvaneData
