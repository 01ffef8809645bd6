/*
 * Answers script calls from tables filled in beforehand and keeps a log of them. Install hands the
 * manager a lambda holding this recorder's address; each call is logged first, then reported, then
 * answered by function name.
 */
#include "common/ScriptRecorder.h"

#include "Game/SEngineManager.h"
#include "common/ScriptDisassembler.h"

namespace OrvaneTools {

void ScriptRecorder::Install(SEngineManager& manager) {
  manager.SetCallHandler([this](const SScriptFunction& function, const char* target, SScriptValue& first,
                                SScriptValue& second, SScriptValue& third,
                                std::optional<SScriptValue>& result) {
    Call call;
    call.target = target ? target : "";
    call.function = function.name;
    call.id = function.id;
    call.arguments[0] = first;
    call.arguments[1] = second;
    call.arguments[2] = third;
    calls.push_back(call);
    // Because the results are looked up afterwards, the callback can still change the value or
    // outcome of the very call it is told about.
    if (onCall != nullptr) onCall(calls.back());
    // With no entry `result` is left untouched, which differs from giving 0 or an empty text.
    auto value = results.find(function.name);
    if (value != results.end()) result = value->second;
    auto outcome = outcomes.find(function.name);
    return outcome != outcomes.end() ? outcome->second : 0;
  });
}

std::string ScriptRecorder::Format(const SScriptValue& value) {
  return value.IsText() ? ScriptDisassembler::Quote(value.text) : std::to_string(value.number);
}

std::string ScriptRecorder::Format(const Call& call) {
  std::string text = call.target + "." + call.function + "(";
  for (int i = 0; i < 3; ++i) text += (i ? ", " : "") + Format(call.arguments[i]);
  return text + ")";
}

}  // namespace OrvaneTools
