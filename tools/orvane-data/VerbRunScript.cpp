// orvane-data runscript FILE: runs a script in a fresh interpreter whose functions only log their calls.
#include <cstdio>
#include <string>
#include <vector>

#include "Game/SEngineManager.h"
#include "Location.h"
#include "Script/SEngineRun.h"
#include "ScriptFiles.h"
#include "Verb.h"
#include "common/ScriptAssembler.h"
#include "common/ScriptRecorder.h"

namespace OrvaneData {
namespace {

constexpr const char* kRunScriptUsage = "runscript FILE [--bin] [--offset N] [--result NAME=VALUE]...";

// A value given on the command line: a quoted text, an integer, or any other text.
SScriptValue ParseValue(const std::string& text) {
  // The length test keeps a lone quote from serving as both opening and closing quote. Quoting
  // also forces text: "42" with its quotes gives the text 42, without them the integer.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return SScriptValue::FromText(text.substr(1, text.size() - 2));
  // A leading minus is stepped over, and the next line demands at least one character after it:
  // "-5" is an integer, while "-" alone stays text.
  size_t digits = text[0] == '-' ? 1 : 0;
  bool integer = digits < text.size();
  // One character that is no digit turns the whole value into text, so "12a" is not read as 12.
  for (size_t i = digits; i < text.size(); ++i) integer = integer && text[i] >= '0' && text[i] <= '9';
  if (integer) return SScriptValue(SScriptValue::ReadInt(text));
  return SScriptValue::FromText(text);
}

int RunRunScript(const std::vector<std::string>& args) {
  ScriptArguments arguments;
  if (!arguments.Parse(args, kRunScriptUsage, 1, {"--bin"}, {"--result"})) return 2;
  OrvaneTools::ScriptRecorder recorder;
  for (const auto& [option, value] : arguments.options) {
    const size_t equals = value.find('=');
    const std::string name = value.substr(0, equals);
    // The name must be in the engine's function table, which catches a misspelling before the
    // script runs. Nothing after the equals sign is refused; an empty text has to be written as a
    // pair of quotes.
    if (equals == std::string::npos || equals + 1 == value.size() ||
        SEngineManager::FindFunctionRow(name.c_str()) == nullptr) {
      std::fprintf(stderr, "orvane-data runscript: --result wants FUNCTION=VALUE, not \"%s\"\n",
                   value.c_str());
      return 2;
    }
    // The split is at the first equals sign, so the value may contain more of them. When a
    // function is named twice, the later value replaces the earlier.
    recorder.results[name] = ParseValue(value.substr(equals + 1));
  }

  const std::string& path = arguments.files[0];
  std::string bytes;
  if (!ReadScriptFile("runscript", path, bytes)) return 1;
  // With --bin these bytes are the compiled block itself; otherwise they are replaced by what the
  // assembler makes of the source.
  std::vector<uint8_t> block(bytes.begin(), bytes.end());
  if (!arguments.Has("--bin")) {
    try {
      block = OrvaneTools::ScriptAssembler::Assemble(bytes, arguments.offset);
    } catch (const OrvaneTools::ScriptAssembler::Error& error) {
      std::fprintf(stderr, "orvane-data runscript: %s: %s\n", path.c_str(), error.what());
      return 1;
    }
  }

  ReportFatalErrorsOnStderr();
  SEngineRun run;
  run.Init(nullptr);
  SEngineManager manager;
  manager.Link(&run);
  // The recorder is installed after the manager is linked to the run and before the script starts,
  // so that the script's calls reach it.
  recorder.Install(manager);
  // Calls are printed as they happen, so those made before a script error still appear ahead of
  // the outcome line.
  recorder.onCall = [](const OrvaneTools::ScriptRecorder::Call& call) {
    std::printf("call %s\n", OrvaneTools::ScriptRecorder::Format(call).c_str());
  };
  // The offset is the one given to the assembler above; both must agree for positions in the block
  // to mean the same thing.
  run.Load(block.data(), uint32_t(block.size()), arguments.offset, "\"" + path + "\"");
  const bool ended = run.Run();
  std::printf("outcome %d %s\n", run.lastOutcome, run.GetErrorText(run.lastOutcome));
  for (const auto& variable : run.variables)
    std::printf("var %s = %s\n", variable->name.c_str(),
                OrvaneTools::ScriptRecorder::Format(variable->value).c_str());
  // A script that stops with an error still has its outcome and variables printed; only the exit
  // code, 3, sets it apart.
  return ended ? 0 : 3;
}

RegisterVerb runScriptVerb(
    {"runscript", kRunScriptUsage,
     "runs a script (source, or a compiled block with --bin) in a fresh interpreter, printing each "
     "call, the outcome and the variables; --result makes a function give a value; exit 0 for a "
     "normal end, 3 for a script error, 1 for a fatal report",
     &RunRunScript});

}  // namespace
}  // namespace OrvaneData
