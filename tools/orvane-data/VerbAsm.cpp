// orvane-data asm SOURCE OUT [--offset N]: assembles a script into a compiled program block.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ScriptFiles.h"
#include "Verb.h"
#include "common/ScriptAssembler.h"

namespace OrvaneData {
namespace {

// Parse puts only "orvane-data " before this text, so it has to begin with the verb itself.
constexpr const char* kAsmUsage = "asm SOURCE OUT [--offset N]";

// Returns 0 when the block or the help is written, 2 for wrong arguments and 1 when reading,
// assembling or writing fails.
int RunAsm(const std::vector<std::string>& args) {
  // Help is handled before Parse, which would refuse both words as unknown flags.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::printf(
        "usage: orvane-data %s\n"
        "Writes the compiled block of SOURCE to OUT, laid out for a program that starts N bytes into its\n"
        "database record (0 by default).\n\n%s",
        kAsmUsage, OrvaneTools::ScriptAssembler::kSourceHelp);
    return 0;
  }
  ScriptArguments arguments;
  if (!arguments.Parse(args, kAsmUsage, 2, {}, {})) return 2;
  std::string source;
  if (!ReadScriptFile("asm", arguments.files[0], source)) return 1;
  std::vector<uint8_t> block;
  try {
    block = OrvaneTools::ScriptAssembler::Assemble(source, arguments.offset);
  } catch (const OrvaneTools::ScriptAssembler::Error& error) {
    std::fprintf(stderr, "orvane-data asm: %s: %s\n", arguments.files[0].c_str(), error.what());
    return 1;
  }
  // OUT is opened only after the source has assembled, so a script with errors leaves an existing
  // file untouched.
  std::ofstream out(arguments.files[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size()));
  // A failed open also shows up here, because writing to a failed stream does nothing and leaves
  // its error state set.
  if (!out) {
    std::fprintf(stderr, "orvane-data asm: cannot write \"%s\"\n", arguments.files[1].c_str());
    return 1;
  }
  return 0;
}

// Constructing this object adds the verb to the registry; no call to RunAsm by name is needed.
RegisterVerb asmVerb({"asm", kAsmUsage,
                      "assembles script source into a compiled program block (--help: the source form)",
                      &RunAsm});

}  // namespace
}  // namespace OrvaneData
