#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Script/SScriptCode.h"
#include "Script/SScriptFunction.h"
#include "Script/SScriptStackItem.h"
#include "Script/SScriptValue.h"
#include "Script/SScriptVariable.h"

class SEngineManager;
class SGame;

// The script interpreter: runs compiled programs straight from their token stream, evaluating
// expressions on a value stack and handing every call to the manager. The order in which operators
// bind follows from the steps of its operations, not from a precedence table.
class SEngineRun {
 public:
  // Outcomes of an operation; 0 is success, 20 the way out through return.
  enum Outcome {
    kSuccess = 0,
    kInvalidToken = 1,
    kLvalueRequired = 4,
    kParenRequired = 5,
    kUnexpectedSemicolon = 6,
    kUnexpectedClose = 7,
    kUnexpectedBlockClose = 9,
    kElseWithoutIf = 10,
    kUnexpectedEnd = 11,
    kNotAnObject = 12,
    kMethodRequired = 13,
    kNotImplemented = 17,
    kRvalueRequired = 19,
    kReturn = 20,
  };
  struct ErrorRow {
    int code;
    const char* message;
  };
  static const std::array<ErrorRow, 26> kErrorTable;

  // The token last peeked.
  struct Token {
    int32_t value = 0;           // an integer literal
    const char* name = nullptr;  // the name of codes 8, 10 and 33
    uint8_t code = 0;
    uint8_t tokenClass = 0;
    uint8_t line = 0;  // the current line when it was read, in 8 bits
  };

  // Block modes of ExecuteBlock.
  static constexpr int kModeFirstTokenDecides = 0;
  static constexpr int kModeStatement = 3;
  static constexpr int kModeProgram = 5;
  static constexpr int kModeBraces = 51;

  // Nesting of blocks and expressions that a program may reach; deeper programs end with
  // kNotImplemented instead of exhausting the machine stack.
  static constexpr int kMaxNesting = 256;

  SEngineRun() = default;
  SEngineRun(const SEngineRun&) = delete;
  SEngineRun& operator=(const SEngineRun&) = delete;

  // Keeps the game object (null for a stand-alone interpreter) and builds the interpreter's tables.
  void Init(SGame* owner);
  // Attaches a program of `length` bytes that starts `recordOffset` bytes into its database record;
  // the bytes must stay put while it runs. Its structure is checked first: a program that does not
  // hold together is a fatal report naming `label` (the program and its world). The stack, the
  // variables and the error state stay as they are.
  void Load(const uint8_t* code, uint32_t length, uint32_t recordOffset, const std::string& label);
  // Runs the attached program from its first token: true when it ended normally or through return.
  // Whatever it leaves on the stack is dropped when it returns.
  bool Run();
  const char* GetErrorText(int code) const;
  const char* GetName(int index) const;
  bool HasMoreTokens() const;
  // Peeks: reads the token at the cursor without moving it; null at the end of the program.
  const Token* NextToken();
  // The variable of that name, created with the empty text when there is none; null for an empty name.
  SScriptVariable* FindVariable(const char* name);
  // Drops the program, the stack, the variables and the error state.
  void Reset();
  void Shutdown();

  SGame* game = nullptr;
  SEngineManager* manager = nullptr;
  int errorCode = 0;
  std::string errorText;
  int errorLine = 0;
  int currentLine = 0;
  int parenDepth = 0;
  // The outcome the last Run ended with, recorded or not.
  int lastOutcome = 0;
  std::vector<ErrorRow> errorTable;
  std::vector<SScriptCode::KeywordRow> keywordTable;
  std::array<uint8_t, 256> classTable{};

  // Offsets into the attached program; kNoPosition stands for none.
  static constexpr uint32_t kNoPosition = ~uint32_t{0};
  const uint8_t* program = nullptr;
  uint32_t programLength = 0;
  uint32_t programRecordOffset = 0;
  uint32_t tokenAreaEnd = 0;
  std::string programLabel;
  std::vector<const char*> names;
  uint32_t cursor = kNoPosition;
  uint32_t next = kNoPosition;
  uint32_t previous = kNoPosition;

  std::vector<SScriptFunction> functions;
  std::vector<SScriptStackItem> stack;
  std::vector<std::unique_ptr<SScriptVariable>> variables;
  Token token;

 private:
  int ExecuteBlock(int mode);
  int ExecuteStatement();
  int ExecuteKeywordStatement();
  int SkipBlock();
  int EvaluateExpression(int terminator, bool closes);
  int ApplyOperator(int op);
  int CallFunction();

  void Record(int code, int line);
  void RecordSuccess() { Record(kSuccess, 0); }
  void Consume();
  void PutBack();
  void Push(SScriptValue* variable, const SScriptValue& value);
  SScriptStackItem Pop();
  void DropAbove(size_t size);

  int nesting_ = 0;
  friend class SEngineRunNesting;
};
