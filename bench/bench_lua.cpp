// The Lua sandbox's caps on an interpreter-bound loop, side by side with the same loop on a bare state
// (no hook at all) and on a state whose count hook reads the thread's processor clock every hundred
// instructions, a system call each time.
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lua.h>

#include <cstring>
#include <string>

#include "Daxo/Lua/Lua.h"
#include "Daxo/OS/ThreadClock.h"

namespace {

constexpr int kRounds = 1'000'000;
constexpr char kLoop[] = "local n = 0 for i = 1, 1000000 do n = n + i % 7 end return { value = n }";

void RunBare(benchmark::State& state, lua_State* L) {
  for (auto _ : state) {
    if (luaL_loadbuffer(L, kLoop, std::strlen(kLoop), "=loop") != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      break;
    }
    lua_settop(L, 0);
  }
  state.SetItemsProcessed(state.iterations() * kRounds);
}

void BM_LuaLoopWithoutHook(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  RunBare(state, L);
  lua_close(L);
}
BENCHMARK(BM_LuaLoopWithoutHook)->Unit(benchmark::kMillisecond);

uint64_t clockSink = 0;

void ReadProcessorClock(lua_State*, lua_Debug*) {
  clockSink += Daxo::ThreadClock::GetNanoseconds();
}

void BM_LuaLoopReadingTheProcessorClockEvery100(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  lua_sethook(L, ReadProcessorClock, LUA_MASKCOUNT, 100);
  RunBare(state, L);
  lua_close(L);
  benchmark::DoNotOptimize(clockSink);
}
BENCHMARK(BM_LuaLoopReadingTheProcessorClockEvery100)->Unit(benchmark::kMillisecond);

// The sandbox as resources meet it: a fresh environment and the instruction, time and memory caps.
void BM_LuaLoopInTheSandbox(benchmark::State& state) {
  Daxo::Lua lua;
  lua.Open();
  lua.SetSource("bench/loop");
  std::string error;
  for (auto _ : state) {
    int results = 0;
    if (!lua.LoadAndCall(kLoop, std::strlen(kLoop), "bench/loop", results, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    lua.Pop(results);
  }
  state.SetItemsProcessed(state.iterations() * kRounds);
}
BENCHMARK(BM_LuaLoopInTheSandbox)->Unit(benchmark::kMillisecond);

}  // namespace
