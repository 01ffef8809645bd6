#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct lua_State;

namespace Daxo {

// The engine's one Lua interpreter, used only for resources that are chunks returning a table.
//
// Those chunks may come from strangers (expansions, workshop items), so the state is a sandbox: base
// functions without the loaders and the collector control, string (without the pattern functions), table and
// math; text chunks only, each in a fresh environment; caps on instructions, time and memory. Every read of a
// value goes through a protected call, and a failing read is a fatal report naming the resource being read.
//
// The value operations work on the top of the stack.
class Lua {
 public:
  static constexpr size_t kMemoryLimit = 16u << 20;
  static constexpr uint64_t kInstructionLimit = 5'000'000;
  // Some instructions cost far more than others (an error raised and caught, a long concatenation), so
  // a chunk may also spend only this long inside the interpreter: the chunk and every read of its results
  // together, in the processor time of the calling thread (`ThreadClock`, whose source tests replace).
  // The wall clock would end a chunk that did little work on a busy machine or after the process was
  // stopped.
  static constexpr double kTimeLimitSeconds = 2.0;

  Lua() = default;
  ~Lua() { Close(); }
  Lua(const Lua&) = delete;
  Lua& operator=(const Lua&) = delete;

  void Open();
  void Close();
  bool IsOpen() const { return opened_; }

  // The resource whose chunk or table is being read, named by fatal reports.
  void SetSource(const std::string& name) { source_ = name; }
  const std::string& GetSource() const { return source_; }

  // Loads the bytes as a text chunk and calls it in a fresh environment, keeping all its results.
  // False with the error message on failure (the stack is then as before).
  bool LoadAndCall(const char* bytes, size_t count, const std::string& chunkName, int& resultCount,
                   std::string& error);

  bool IsNil() const;
  bool IsString() const;  // a real string, not a number
  bool IsTable() const;
  double ToNumber() const;  // a string that reads as a number converts; anything else is 0
  const char* ToString();   // numbers convert in place; anything else is ""
  std::string ToStdString();
  int64_t Length();  // the length operator; a result that is not a number is fatal

  // Push the field or element of the table on top (missing ones are nil).
  void GetField(const char* key);
  void GetIndex(int64_t index);
  // Read, convert and pop.
  double GetNumberAt(int64_t index);
  std::string GetStringField(const char* key);
  bool HasField(const char* key);  // present with any value, false included

  int GetTop() const;
  void SetTop(int top);
  void Pop(int count = 1);

  lua_State* GetState() const { return state_; }

 private:
  [[noreturn]] void ReadFailed(std::string error);
  void ProtectedRead(int arguments);
  void ResetBudget();
  // Brackets every call into the interpreter, so that the time budget counts only the time spent in it.
  void EnterCall();
  void LeaveCall();
  // True once the budget is spent, the call under way included.
  bool TimeBudgetSpent();

  lua_State* state_ = nullptr;
  bool opened_ = false;
  std::string source_;
  size_t memoryUsed_ = 0;
  uint64_t instructionsLeft_ = 0;
  uint64_t nanosecondsUsed_ = 0;        // by the calls that have returned
  uint64_t callStart_ = 0;              // the thread's processor time when the call under way began
  uint64_t spentAtReading_ = 0;         // the budget spent at the last reading of the processor clock
  uint64_t passingAtReading_ = 0;       // the passing clock just before that reading
  const char* limitReached_ = nullptr;  // once set, every instruction fails with it

  friend struct LuaSandbox;
};

}  // namespace Daxo
