#include "Daxo/Lua/Lua.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/ThreadClock.h"

namespace Daxo {

namespace {

// Often enough that a step of instructions that each copy megabytes does not overrun the time budget by
// much.
constexpr int kHookStep = 100;
constexpr uint64_t kTimeLimitNanoseconds = static_cast<uint64_t>(Lua::kTimeLimitSeconds * 1e9);

struct ChunkArgs {
  const char* bytes;
  size_t count;
  const char* name;
};

// An error message that names the source, unless its position prefix already does.
std::string NameSource(const std::string& source, const std::string& error) {
  if (error.compare(0, source.size() + 1, source + ":") == 0) return error;
  return source + ": " + error;
}

// The error object on top, as text, without calling into Lua.
std::string ErrorText(lua_State* L) {
  if (lua_type(L, -1) == LUA_TSTRING) return lua_tostring(L, -1);
  if (lua_type(L, -1) == LUA_TNUMBER) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.14g", lua_tonumber(L, -1));
    return text;
  }
  return "(error object is not a string)";
}

int Panic(lua_State* L) {
  std::string error = ErrorText(L);
  std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", error.c_str());
  FATAL_ERROR_FORMAT("Daxo/Lua", 22, "%s", error.c_str());
}

// A __gc metamethod would run with hooks off, out of reach of the instruction cap.
int SafeSetMetatable(lua_State* L) {
  if (lua_type(L, 2) == LUA_TTABLE) {
    lua_pushliteral(L, "__gc");
    lua_rawget(L, 2);
    if (!lua_isnil(L, -1)) return luaL_error(L, "__gc metamethods are not allowed");
    lua_pop(L, 1);
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

// Repeating the empty text loops inside C without allocating anything the memory cap would stop.
int SafeRep(lua_State* L) {
  size_t length = 0, separatorLength = 0;
  luaL_checklstring(L, 1, &length);
  lua_Number count = luaL_checknumber(L, 2);
  luaL_optlstring(L, 3, "", &separatorLength);
  if (!(count >= 1) || length + separatorLength == 0) {
    lua_pushliteral(L, "");
    return 1;
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

// Lua runs a message handler with hooks off, out of reach of the instruction cap; this one runs the
// handler after the failed call has unwound, as an ordinary protected call.
int SafeXpcall(lua_State* L) {
  int count = lua_gettop(L);
  luaL_checkany(L, 2);
  luaL_checkstack(L, count + 2, "too many arguments");
  lua_pushvalue(L, 1);
  for (int i = 3; i <= count; ++i) lua_pushvalue(L, i);
  if (lua_pcall(L, count - 2, LUA_MULTRET, 0) == LUA_OK) {
    lua_pushboolean(L, 1);
    lua_insert(L, count + 1);
    return lua_gettop(L) - count;
  }
  lua_pushvalue(L, 2);
  lua_insert(L, -2);
  lua_pcall(L, 1, 1, 0);
  lua_pushboolean(L, 0);
  lua_insert(L, -2);
  return 2;
}

int OpenLibraries(lua_State* L) {
  luaL_requiref(L, "_G", luaopen_base, 1);
  luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
  luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
  luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
  lua_settop(L, 0);

  // Nothing may load code or read files. Nor may a chunk stop or slow the collector, which every
  // later resource shares.
  for (const char* name : {"dofile", "loadfile", "load", "loadstring", "require", "collectgarbage"}) {
    lua_pushnil(L);
    lua_setglobal(L, name);
  }
  lua_getglobal(L, "setmetatable");
  lua_pushcclosure(L, SafeSetMetatable, 1);
  lua_setglobal(L, "setmetatable");
  lua_pushcfunction(L, SafeXpcall);
  lua_setglobal(L, "xpcall");

  // Pattern matching can backtrack for ages inside C, where the instruction cap cannot see it.
  lua_getglobal(L, LUA_STRLIBNAME);
  for (const char* name : {"find", "match", "gmatch", "gsub"}) {
    lua_pushnil(L);
    lua_setfield(L, -2, name);
  }
  lua_getfield(L, -1, "rep");
  lua_pushcclosure(L, SafeRep, 1);
  lua_setfield(L, -2, "rep");
  lua_pop(L, 1);

  // The string metatable is shared by every chunk: hide it so that no chunk can change it.
  lua_pushliteral(L, "");
  lua_getmetatable(L, -1);
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_settop(L, 0);
  return 0;
}

// A new global table per chunk: the library tables are copied, so no chunk sees another's changes.
void PushEnvironment(lua_State* L) {
  lua_newtable(L);
  int environment = lua_gettop(L);
  lua_pushglobaltable(L);
  int globals = lua_gettop(L);
  lua_pushnil(L);
  while (lua_next(L, globals)) {
    lua_pushvalue(L, -2);  // key
    if (lua_rawequal(L, -2, globals)) {
      lua_pushvalue(L, environment);
    } else if (lua_type(L, -2) == LUA_TTABLE) {
      lua_newtable(L);
      lua_pushnil(L);
      while (lua_next(L, -4)) {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, -4);
      }
    } else {
      lua_pushvalue(L, -2);
    }
    lua_rawset(L, environment);
    lua_pop(L, 1);  // value
  }
  lua_pop(L, 1);  // globals
}

int RunChunk(lua_State* L) {
  const auto* args = static_cast<const ChunkArgs*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  if (luaL_loadbufferx(L, args->bytes, args->count, args->name, "t") != LUA_OK) return lua_error(L);
  PushEnvironment(L);
  lua_setupvalue(L, 1, 1);  // the chunk's only upvalue is _ENV
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L);
}

int FieldReader(lua_State* L) {
  lua_getfield(L, 1, static_cast<const char*>(lua_touserdata(L, 2)));
  return 1;
}

int IndexReader(lua_State* L) {
  lua_pushvalue(L, 2);
  lua_gettable(L, 1);
  return 1;
}

int LengthReader(lua_State* L) {
  lua_len(L, 1);
  return 1;
}

int StringConverter(lua_State* L) {
  lua_tolstring(L, 1, nullptr);
  return 1;
}

}  // namespace

struct LuaSandbox {
  static Lua* FromState(lua_State* L) {
    void* owner = nullptr;
    lua_getallocf(L, &owner);
    return static_cast<Lua*>(owner);
  }

  static void* Allocate(void* owner, void* block, size_t oldSize, size_t newSize) {
    Lua* lua = static_cast<Lua*>(owner);
    size_t old = block ? oldSize : 0;
    if (newSize == 0) {
      std::free(block);
      lua->memoryUsed_ -= old;
      return nullptr;
    }
    if (newSize > old && lua->memoryUsed_ - old + newSize > Lua::kMemoryLimit) return nullptr;
    void* moved = std::realloc(block, newSize);
    if (!moved) return nullptr;
    lua->memoryUsed_ = lua->memoryUsed_ - old + newSize;
    return moved;
  }

  static void CountHook(lua_State* L, lua_Debug*) {
    Lua* lua = FromState(L);
    if (lua->limitReached_ == nullptr) {
      if (lua->instructionsLeft_ <= static_cast<uint64_t>(kHookStep)) {
        lua->limitReached_ = "instruction limit reached";
      } else if (lua->TimeBudgetSpent()) {
        lua->limitReached_ = "time limit reached";
      } else {
        lua->instructionsLeft_ -= kHookStep;
        return;
      }
      // From now on every instruction fails, so that no pcall inside the chunk can swallow the error.
      lua_sethook(L, CountHook, LUA_MASKCOUNT, 1);
    }
    luaL_error(L, "%s", lua->limitReached_);
  }
};

void Lua::Open() {
  if (opened_) return;
  state_ = lua_newstate(&LuaSandbox::Allocate, this);
  if (!state_) FATAL_ERROR("Daxo/Lua", 14);
  lua_atpanic(state_, Panic);
  lua_pushcfunction(state_, OpenLibraries);
  if (lua_pcall(state_, 0, 0, 0) != LUA_OK) FATAL_ERROR("Daxo/Lua", 14);
  opened_ = true;
}

void Lua::Close() {
  if (!opened_) return;
  lua_close(state_);
  state_ = nullptr;
  opened_ = false;
  memoryUsed_ = 0;
}

void Lua::ResetBudget() {
  instructionsLeft_ = kInstructionLimit;
  nanosecondsUsed_ = 0;
  limitReached_ = nullptr;
  lua_sethook(state_, &LuaSandbox::CountHook, LUA_MASKCOUNT, kHookStep);
}

void Lua::EnterCall() {
  passingAtReading_ = ThreadClock::GetPassingNanoseconds();
  callStart_ = ThreadClock::GetNanoseconds();
  spentAtReading_ = nanosecondsUsed_;
}

void Lua::LeaveCall() {
  nanosecondsUsed_ += ThreadClock::GetNanoseconds() - callStart_;
}

// The processor clock is a system call, which would cost an interpreter-bound chunk several times its
// own work if read at every hook. The thread spends no more than the time that passes, so the budget
// cannot be spent before as much time has passed since the last reading as the budget had left then:
// only from there on is the processor clock read again.
bool Lua::TimeBudgetSpent() {
  const uint64_t passing = ThreadClock::GetPassingNanoseconds();
  if (spentAtReading_ + (passing - passingAtReading_) <= kTimeLimitNanoseconds) return false;
  passingAtReading_ = passing;
  spentAtReading_ = nanosecondsUsed_ + (ThreadClock::GetNanoseconds() - callStart_);
  return spentAtReading_ > kTimeLimitNanoseconds;
}

bool Lua::LoadAndCall(const char* bytes, size_t count, const std::string& chunkName, int& resultCount,
                      std::string& error) {
  resultCount = 0;
  if (!lua_checkstack(state_, 3)) FATAL_ERROR_FORMAT("Daxo/Lua", 40, "%s", source_.c_str());
  ResetBudget();
  std::string name = "=" + chunkName;
  ChunkArgs args{bytes, count, name.c_str()};
  int base = lua_gettop(state_);
  lua_pushcfunction(state_, RunChunk);
  lua_pushlightuserdata(state_, &args);
  EnterCall();
  const int status = lua_pcall(state_, 1, LUA_MULTRET, 0);
  LeaveCall();
  if (status != LUA_OK) {
    error = ErrorText(state_);
    lua_settop(state_, base);
    return false;
  }
  resultCount = lua_gettop(state_) - base;
  return true;
}

void Lua::ReadFailed(std::string error) {
  error = NameSource(source_, error);
  FATAL_ERROR_FORMAT("Daxo/Lua", 60, "%s", error.c_str());
}

// Calls the pushed reader with its arguments; its one result is left on top.
void Lua::ProtectedRead(int arguments) {
  EnterCall();
  const int status = lua_pcall(state_, arguments, 1, 0);
  LeaveCall();
  if (status != LUA_OK) {
    std::string error = ErrorText(state_);
    lua_pop(state_, 1);
    ReadFailed(error);
  }
}

bool Lua::IsNil() const {
  return lua_isnoneornil(state_, -1);
}
bool Lua::IsString() const {
  return lua_type(state_, -1) == LUA_TSTRING;
}
bool Lua::IsTable() const {
  return lua_type(state_, -1) == LUA_TTABLE;
}

double Lua::ToNumber() const {
  int isNumber = 0;
  double value = lua_tonumberx(state_, -1, &isNumber);
  return isNumber ? value : 0;
}

const char* Lua::ToString() {
  int type = lua_type(state_, -1);
  if (type == LUA_TSTRING) return lua_tostring(state_, -1);
  if (type != LUA_TNUMBER) return "";
  if (!lua_checkstack(state_, 3)) ReadFailed("stack overflow");
  lua_pushcfunction(state_, StringConverter);
  lua_pushvalue(state_, -2);
  ProtectedRead(1);
  lua_replace(state_, -2);
  return lua_tostring(state_, -1);
}

std::string Lua::ToStdString() {
  const char* text = ToString();
  size_t length = 0;
  if (lua_type(state_, -1) == LUA_TSTRING) text = lua_tolstring(state_, -1, &length);
  return length ? std::string(text, length) : std::string();
}

int64_t Lua::Length() {
  if (!lua_checkstack(state_, 3)) ReadFailed("stack overflow");
  lua_pushcfunction(state_, LengthReader);
  lua_pushvalue(state_, -2);
  ProtectedRead(1);
  int isNumber = 0;
  double length = lua_tonumberx(state_, -1, &isNumber);
  lua_pop(state_, 1);
  if (!isNumber || !std::isfinite(length) || std::fabs(length) > 9007199254740992.0)
    ReadFailed("length is not a number");
  return static_cast<int64_t>(length);
}

void Lua::GetField(const char* key) {
  if (!lua_checkstack(state_, 3)) ReadFailed("stack overflow");
  lua_pushcfunction(state_, FieldReader);
  lua_pushvalue(state_, -2);
  lua_pushlightuserdata(state_, const_cast<char*>(key));
  ProtectedRead(2);
}

void Lua::GetIndex(int64_t index) {
  if (!lua_checkstack(state_, 3)) ReadFailed("stack overflow");
  lua_pushcfunction(state_, IndexReader);
  lua_pushvalue(state_, -2);
  lua_pushnumber(state_, static_cast<lua_Number>(index));
  ProtectedRead(2);
}

double Lua::GetNumberAt(int64_t index) {
  GetIndex(index);
  double value = ToNumber();
  Pop();
  return value;
}

std::string Lua::GetStringField(const char* key) {
  GetField(key);
  std::string value = ToStdString();
  Pop();
  return value;
}

bool Lua::HasField(const char* key) {
  GetField(key);
  bool present = !IsNil();
  Pop();
  return present;
}

int Lua::GetTop() const {
  return lua_gettop(state_);
}
void Lua::SetTop(int top) {
  lua_settop(state_, top);
}
void Lua::Pop(int count) {
  lua_pop(state_, count);
}

}  // namespace Daxo
