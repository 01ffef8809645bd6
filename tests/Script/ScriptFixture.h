/*
 * Assembles a script source, runs it on an interpreter of its own and leaves the outcome, the
 * variables and the recorded calls for a test to look at. SetUp links interpreter, manager and
 * recorder before the test's body starts.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Game/SEngineManager.h"
#include "Script/SEngineRun.h"
#include "common/ScriptAssembler.h"
#include "common/ScriptRecorder.h"

namespace OrvaneTest {

// A stand-alone interpreter and manager whose functions are a recorder.
class ScriptFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    run.Init(nullptr);
    manager.Link(&run);
    recorder.Install(manager);
  }

  // Loads a block (kept for as long as the fixture) labelled "test" and runs it.
  bool RunBlock(std::vector<uint8_t> block, uint32_t recordOffset = 0) {
    // Load() gets a bare pointer, so the block moves to its lasting place first. A deque leaves
    // earlier blocks where they are when it grows at the end.
    blocks.push_back(std::move(block));
    run.Load(blocks.back().data(), uint32_t(blocks.back().size()), recordOffset, "\"test\"");
    return run.Run();
  }
  bool Run(const std::string& source, uint32_t recordOffset = 0) {
    // Assembler and loader must get the same offset, as the block's padding depends on it.
    return RunBlock(OrvaneTools::ScriptAssembler::Assemble(source, recordOffset), recordOffset);
  }

  SScriptValue& Var(const char* name) { return run.FindVariable(name)->value; }
  bool HasVar(const std::string& name) const {
    for (const auto& variable : run.variables) {
      if (variable->name == name) return true;
    }
    return false;
  }
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    for (const auto& call : recorder.calls) calls.push_back(OrvaneTools::ScriptRecorder::Format(call));
    return calls;
  }

  SEngineRun run;
  SEngineManager manager;
  OrvaneTools::ScriptRecorder recorder;
  std::deque<std::vector<uint8_t>> blocks;
};

}  // namespace OrvaneTest
