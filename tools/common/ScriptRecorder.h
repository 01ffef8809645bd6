#pragma once

#include <map>
#include <string>
#include <vector>

#include "Script/SScriptValue.h"

class SEngineManager;

namespace OrvaneTools {

// Stands in for the game's script functions: logs every call that reaches the manager and answers
// with what it was told for that function (a value, an outcome, or nothing at all).
class ScriptRecorder {
 public:
  struct Call {
    std::string target;
    std::string function;
    int id = 0;
    SScriptValue arguments[3];
  };

  // Becomes the manager's call handler; the recorder must outlive its use there.
  void Install(SEngineManager& manager);

  // "TARGET.NAME(ARGS)": integers as digits, texts quoted.
  static std::string Format(const Call& call);
  // An integer as digits, a text quoted.
  static std::string Format(const SScriptValue& value);

  std::vector<Call> calls;
  // The value a function gives, by name; without one it gives none.
  std::map<std::string, SScriptValue> results;
  // The outcome a function ends with, by name; 0 without one.
  std::map<std::string, int> outcomes;
  // Told of every call as it happens, after it is logged.
  void (*onCall)(const Call& call) = nullptr;
};

}  // namespace OrvaneTools
