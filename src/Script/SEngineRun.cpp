/*
 * Checks a compiled script and runs it straight from its token stream by recursive descent over a
 * value stack. Load validates the bytes, and Run then executes blocks, which execute statements,
 * which evaluate expressions and call functions through the manager. They share one cursor and one
 * current token: NextToken peeks, Consume moves on, so a code needed later is copied before the
 * next peek. Operands travel on the stack, where an item that came from a variable also carries
 * its address for assignment. Outcomes are integer codes, and anything but kSuccess unwinds the
 * recursion. Init has to fill the tables before the first Run.
 */
#include "Script/SEngineRun.h"

#include <cstring>
#include <optional>
#include <utility>

#include "Daxo/Memory/FatalError.h"
#include "Game/SEngineManager.h"

// Rows are found by their code, not by their position. GetErrorText reads the copy that Init
// makes, not this table.
const std::array<SEngineRun::ErrorRow, 26> SEngineRun::kErrorTable = {{
    {0, "no error"},
    {1, "invalid token"},
    {2, "end of string"},
    {3, "empty program"},
    {4, "lvalue required"},
    {5, "( required"},
    {6, "unexpected ;"},
    {7, "unexpected )"},
    {8, "empty func"},
    {9, "unexpected }"},
    {10, "else without if"},
    {11, "unexpected end of file"},
    {12, "not an object"},
    {13, "object method required"},
    {14, "properties aren't supported"},
    {15, "invalid method"},
    {16, "invalid define"},
    {17, "not implemented"},
    {18, "parameter required"},
    {19, "rvalue required"},
    {20, "return"},
    {21, "error in method"},
    {22, "unenclosed block(s)"},
    {23, "invalid close block(s)"},
    {24, "Invalid number of arguments."},
    {25, "unmatched ("},
}};

// Counts one level of nesting for as long as it lives.
class SEngineRunNesting {
 public:
  // The count goes up before TooDeep is asked, so exactly kMaxNesting levels may run and the next
  // one is refused. The destructor takes the level back on each way out, the refusal included.
  // Blocks and expressions share the one count, which bounds the recursion on the machine's own
  // stack.
  explicit SEngineRunNesting(SEngineRun& run) : run_(run) { ++run_.nesting_; }
  ~SEngineRunNesting() { --run_.nesting_; }
  SEngineRunNesting(const SEngineRunNesting&) = delete;
  SEngineRunNesting& operator=(const SEngineRunNesting&) = delete;
  bool TooDeep() const { return run_.nesting_ > SEngineRun::kMaxNesting; }

 private:
  SEngineRun& run_;
};

namespace {

using Code = SScriptCode;

// These operators write to a variable, so their left operand needs an address. The range test
// relies on the compound assignments having consecutive codes from kAddAssign to kModuloAssign.
bool IsAssignment(int op) {
  return op == Code::kIncrement || op == Code::kDecrement || op == Code::kAssign ||
         (op >= Code::kAddAssign && op <= Code::kModuloAssign);
}

using Operation = void (SScriptValue::*)(SScriptValue&);
using Comparison = bool (SScriptValue::*)(SScriptValue&) const;

// The operation of an arithmetic operator or of a compound assignment; null for any other code.
Operation ArithmeticOf(int op) {
  // A plain operator and its compound form share a method: ApplyOperator runs it on a temporary
  // for the first and on the variable itself for the second.
  switch (op) {
    case Code::kPlus:
    case Code::kAddAssign:
      return &SScriptValue::Add;
    case Code::kMinus:
    case Code::kSubtractAssign:
      return &SScriptValue::Subtract;
    case Code::kTimes:
    case Code::kMultiplyAssign:
      return &SScriptValue::Multiply;
    case Code::kDivide:
    case Code::kDivideAssign:
      return &SScriptValue::Divide;
    case Code::kModulo:
    case Code::kModuloAssign:
      return &SScriptValue::Modulo;
    case Code::kBitAnd:
      return &SScriptValue::BitAnd;
    case Code::kBitOr:
      return &SScriptValue::BitOr;
    default:
      return nullptr;
  }
}

// The comparison behind a comparing or logical operator (!= is the negated ==); null for any other.
Comparison ComparisonOf(int op) {
  // And and Or sit here because they yield a truth value too. Both operands are evaluated before
  // the comparison runs, so the right side of an And is worked out, function calls included, even
  // when the left side is 0.
  switch (op) {
    case Code::kEqual:
    case Code::kNotEqual:
      return &SScriptValue::Equals;
    case Code::kAnd:
      return &SScriptValue::LogicalAnd;
    case Code::kLessOrEqual:
      return &SScriptValue::LessOrEqual;
    case Code::kLess:
      return &SScriptValue::Less;
    case Code::kGreaterOrEqual:
      return &SScriptValue::GreaterOrEqual;
    case Code::kGreater:
      return &SScriptValue::Greater;
    case Code::kOr:
      return &SScriptValue::LogicalOr;
    default:
      return nullptr;
  }
}

}  // namespace

// classTable gets an entry for each value of a byte, which lets NextToken look up the class of a
// code without a search. Reset and Shutdown leave these tables alone, so one call serves many
// programs.
void SEngineRun::Init(SGame* owner) {
  game = owner;
  errorTable.assign(kErrorTable.begin(), kErrorTable.end());
  keywordTable.assign(SScriptCode::kKeywordTable.begin(), SScriptCode::kKeywordTable.end());
  for (int code = 0; code < 256; ++code) classTable[code] = SScriptCode::ClassOf(uint8_t(code));
}

// The bytes are not copied: the program and its names point into `code`, which must stay alive and
// unchanged until Reset or another Load. Apart from the label, members change only after all
// checks have passed. Variables, stack and recorded error are left as they were, so a program
// loaded without a Reset sees the variables of the one before. The checks count on
// FATAL_ERROR_DETAIL not returning.
void SEngineRun::Load(const uint8_t* code, uint32_t length, uint32_t recordOffset, const std::string& label) {
  programLabel = label;
  if (code == nullptr || length < SScriptCode::kHeaderSize)
    FATAL_ERROR_DETAIL("Script/SEngineRun", 804, "Damaged script %s: shorter than its header",
                       programLabel.c_str());
  const uint32_t namesOffset = SScriptCode::NamesOffset(code);
  // The sum is made in 64 bits because an offset of 0xFFFFFFFF plus 2 would wrap to 1 in 32 bits
  // and pass. The 2 bytes are the name count at the head of the table.
  if (namesOffset < SScriptCode::kHeaderSize || uint64_t(namesOffset) + 2 > length)
    FATAL_ERROR_DETAIL("Script/SEngineRun", 812, "Damaged script %s: its names table lies outside it",
                       programLabel.c_str());

  std::vector<const char*> found;
  // Low byte first: the bytes 02 01 make 2 + 256 = 258 names.
  const uint32_t nameCount = uint32_t(code[namesOffset] | code[namesOffset + 1] << 8);
  found.reserve(nameCount);
  uint32_t at = namesOffset + 2;
  for (uint32_t i = 0; i < nameCount; ++i) {
    // `at` equals length when the previous name ended on the last byte; a further name is then
    // missing and is reported like one without its closing zero.
    const void* nul = at < length ? std::memchr(code + at, 0, length - at) : nullptr;
    if (nul == nullptr)
      FATAL_ERROR_DETAIL("Script/SEngineRun", 818, "Damaged script %s: a name runs past its end",
                         programLabel.c_str());
    found.push_back(reinterpret_cast<const char*>(code + at));
    // The next name begins right after the zero: "ab" at 40 has its zero at 42, so the next starts
    // at 43.
    at = uint32_t(static_cast<const uint8_t*>(nul) - code) + 1;
  }

  // Every token up to the end code lies before the names table; every name index is in the table.
  SScriptCode::RawToken raw;
  // This walk takes the same steps a run can take, so that NextToken may later read without
  // reporting damage of its own.
  uint32_t position = SScriptCode::kHeaderSize;
  for (;;) {
    if (position >= namesOffset)
      FATAL_ERROR_DETAIL("Script/SEngineRun", 830, "Damaged script %s: it has no end code",
                         programLabel.c_str());
    // The names table is the limit of the read, so a token whose operand would reach into the
    // table fails here.
    if (!SScriptCode::ReadRaw(code, namesOffset, recordOffset, position, raw))
      FATAL_ERROR_DETAIL("Script/SEngineRun", 826, "Damaged script %s: a token runs into its names table",
                         programLabel.c_str());
    // Bytes between the end code and the names table go unchecked; NextToken stops at the end code
    // and does not get to them.
    if (raw.code == SScriptCode::kEnd) break;
    if (raw.code == SScriptCode::kFunctionWithoutId)
      FATAL_ERROR_DETAIL("Script/SEngineRun", 842, "Damaged script %s: a function token without a function",
                         programLabel.c_str());
    if (SScriptCode::HasNameOperand(raw.code) && (raw.operand < 0 || uint32_t(raw.operand) >= nameCount)) {
      FATAL_ERROR_DETAIL("Script/SEngineRun", 836, "Damaged script %s: name %d is not in its %u names",
                         programLabel.c_str(), int(raw.operand), unsigned(nameCount));
    }
    position = raw.next;
  }

  // From here on nothing can fail, and the new program replaces the old one as a whole.
  program = code;
  programLength = length;
  programRecordOffset = recordOffset;
  tokenAreaEnd = namesOffset;
  names = std::move(found);
  cursor = next = previous = SScriptCode::kHeaderSize;
}

// Starts at the first token on each call, so a loaded program can be run again, with its variables
// as the last run left them. With no program loaded it succeeds and does nothing. Items already on
// the stack before the call stay there.
bool SEngineRun::Run() {
  const size_t base = stack.size();
  int result = kSuccess;
  if (program == nullptr) {
    RecordSuccess();
  } else {
    cursor = SScriptCode::kHeaderSize;
    next = previous = kNoPosition;
    currentLine = 0;
    parenDepth = 0;
    result = ExecuteBlock(kModeProgram);
  }
  // Nothing a program leaves on the stack outlives it.
  DropAbove(base);
  // The return value folds a normal end and a return statement into true; lastOutcome keeps them
  // apart and also holds the code of a failure.
  lastOutcome = result;
  return result == kSuccess || result == kReturn;
}

const char* SEngineRun::GetErrorText(int code) const {
  for (const ErrorRow& row : errorTable) {
    if (row.code == code) return row.message;
  }
  return "Unknown error";
}

// The text lies inside the program's own bytes and is valid only as long as they are. Load has
// checked the indexes in the token stream; the test here covers an index from elsewhere.
const char* SEngineRun::GetName(int index) const {
  if (index < 0 || size_t(index) >= names.size()) {
    FATAL_ERROR_DETAIL("Script/SEngineRun", 836, "Damaged script %s: name %d is not in its %u names",
                       programLabel.c_str(), index, unsigned(names.size()));
  }
  return names[size_t(index)];
}

// Looks at the raw code under the cursor, so a filler or line token counts as more even where
// NextToken would find just the end behind it.
bool SEngineRun::HasMoreTokens() const {
  return program != nullptr && cursor < tokenAreaEnd && program[cursor] != SScriptCode::kEnd;
}

// Reads the token at the cursor without moving the cursor, so repeated calls give the same token
// until Consume. The result points to the shared `token`, which the next successful call
// overwrites. At the end of the program it returns null and leaves `token` and `next` as they
// were.
const SEngineRun::Token* SEngineRun::NextToken() {
  if (program == nullptr) return nullptr;
  SScriptCode::RawToken raw;
  uint32_t position = cursor;
  for (;;) {
    // Load checked the stream, so a failed read can only mean the end.
    if (!SScriptCode::ReadRaw(program, tokenAreaEnd, programRecordOffset, position, raw)) return nullptr;
    if (raw.code == SScriptCode::kEnd) return nullptr;
    // Line tokens are taken in even by a peek, so currentLine may already be that of a token not
    // yet consumed.
    if (raw.code == SScriptCode::kLine) currentLine = raw.operand;
    if (raw.code != SScriptCode::kFiller && raw.code != SScriptCode::kLine) break;
    position = raw.next;
  }
  token.code = raw.code;
  token.tokenClass = classTable[raw.code];
  token.line = uint8_t(currentLine);
  // Both fields are cleared because a token sets at most one of them, and the value or name of the
  // token before must not show through.
  token.value = 0;
  token.name = nullptr;
  if (SScriptCode::HasNameOperand(raw.code))
    token.name = GetName(raw.operand);
  else if (raw.hasOperand)
    token.value = raw.operand;
  // This lies behind any fillers and line tokens passed above, so one Consume skips them together
  // with the token.
  next = raw.next;
  return &token;
}

// Creates the variable on first mention, even when it is only read; null comes back just for a
// null or empty name. Stack items keep the address of a variable's value, so variables are held by
// pointer: growing the vector moves the pointers and not the variables.
SScriptVariable* SEngineRun::FindVariable(const char* name) {
  if (name == nullptr || name[0] == '\0') return nullptr;
  for (const auto& variable : variables) {
    if (variable->name == name) return variable.get();
  }
  variables.push_back(std::make_unique<SScriptVariable>());
  variables.back()->name = name;
  return variables.back().get();
}

// Forgets the program, the stack and the variables, which makes addresses taken from FindVariable
// invalid. The program's bytes are not freed, as Load only borrowed them. The tables, the manager,
// the owner and the program's label stay.
void SEngineRun::Reset() {
  errorText.clear();
  program = nullptr;
  programLength = 0;
  programRecordOffset = 0;
  tokenAreaEnd = 0;
  cursor = next = previous = kNoPosition;
  names.clear();
  stack.clear();
  variables.clear();
  errorCode = 0;
  errorLine = 0;
  currentLine = 0;
  parenDepth = 0;
  lastOutcome = 0;
}

void SEngineRun::Shutdown() {
  // Clearing a vector keeps its memory; the swaps with empty temporaries give it back.
  Reset();
  std::vector<const char*>().swap(names);
  std::vector<SScriptStackItem>().swap(stack);
  std::vector<std::unique_ptr<SScriptVariable>>().swap(variables);
  std::string().swap(errorText);
  std::string().swap(programLabel);
}

void SEngineRun::Record(int code, int line) {
  errorCode = code;
  errorLine = line;
  errorText = GetErrorText(code);
}

// Takes the token that NextToken last read, so a peek at this cursor has to come first. `token`
// keeps its contents, and CallFunction tests the class of a token it has already consumed.
void SEngineRun::Consume() {
  previous = cursor;
  cursor = next;
}

// Undoes one Consume, also when another token was peeked since. Only one step is remembered, so
// another Consume must come before the next PutBack. `token` is not restored, and the caller has
// to peek again.
void SEngineRun::PutBack() {
  next = cursor;
  cursor = previous;
  previous = kNoPosition;
}

// `variable` is the address an assignment writes to and is null for literals and results; `value`
// is what the operand was worth at this moment.
void SEngineRun::Push(SScriptValue* variable, const SScriptValue& value) {
  stack.push_back(SScriptStackItem{variable, value});
}

// The stack must not be empty; callers check that first.
SScriptStackItem SEngineRun::Pop() {
  SScriptStackItem item = std::move(stack.back());
  stack.pop_back();
  return item;
}

void SEngineRun::DropAbove(size_t size) {
  while (stack.size() > size) stack.pop_back();
}

// Runs statements until the mode's end: the end of the program, a closing brace, or a single
// statement. kModeFirstTokenDecides picks one of the last two for the body of an if or else. The
// first outcome other than kSuccess is passed up at once, which is also how a return statement
// leaves nested blocks.
int SEngineRun::ExecuteBlock(int mode) {
  SEngineRunNesting nesting(*this);
  if (nesting.TooDeep()) {
    Record(kNotImplemented, currentLine);
    return kNotImplemented;
  }
  // An empty program is fine, but a body that was announced by an if or else has to have a token.
  if (NextToken() == nullptr) {
    if (mode == kModeProgram) {
      RecordSuccess();
      return kSuccess;
    }
    Record(kUnexpectedEnd, currentLine);
    return kUnexpectedEnd;
  }
  if (mode == kModeFirstTokenDecides) {
    if (token.code == SScriptCode::kBlockOpen) {
      Consume();
      mode = kModeBraces;
    } else {
      mode = kModeStatement;
    }
  }
  while (NextToken() != nullptr) {
    if (token.code == SScriptCode::kStatementEnd) {
      Consume();
      // A lone statement end is a whole statement: it is the entire body in "if (x);", while in a
      // block or program it is just passed over.
      if (mode == kModeStatement) {
        RecordSuccess();
        return kSuccess;
      }
      continue;
    }
    if (token.code == SScriptCode::kBlockClose) {
      if (mode == kModeBraces) {
        Consume();
        RecordSuccess();
        return kSuccess;
      }
      Record(kUnexpectedBlockClose, token.line);
      return kUnexpectedBlockClose;
    }
    int r = ExecuteStatement();
    if (r != kSuccess) return r;
    if (mode == kModeStatement) {
      RecordSuccess();
      return kSuccess;
    }
  }
  // A block that is never closed ends quietly with the program.
  RecordSuccess();
  return kSuccess;
}

// Works from left to right over the stack: a variable or call puts its value there, and an
// operator first has all that follows it evaluated, then combines the two. In "x = 2 + 3;" x is
// pushed, the expression after = leaves 5, and ApplyOperator stores it. The loop then meets the
// statement end and finishes.
int SEngineRun::ExecuteStatement() {
  while (NextToken() != nullptr) {
    switch (token.tokenClass) {
      case SScriptCode::kClassKeyword: {
        const size_t size = stack.size();
        int r = ExecuteKeywordStatement();
        // Whatever the condition left on the stack goes. The statement end of a plain "return;" is
        // still unread at this point and is taken next.
        DropAbove(size);
        if (NextToken() != nullptr && token.code == SScriptCode::kStatementEnd) Consume();
        return r;
      }
      case SScriptCode::kClassOperator: {
        // The code is kept because the evaluation overwrites `token`. With "x++;" the evaluation
        // stops at once at the statement end, and with "++x;" it pushes x; either way x is on top
        // when the operator is applied.
        const int op = token.code;
        Consume();
        int r = EvaluateExpression(SScriptCode::kStatementEnd, false);
        if (r != kSuccess) return r;
        r = ApplyOperator(op);
        if (r != kSuccess) return r;
        break;
      }
      case SScriptCode::kClassStatementEnd:
        Consume();
        RecordSuccess();
        return kSuccess;
      case SScriptCode::kClassLiteral:
        // A statement may not begin with a value.
        Record(kLvalueRequired, token.line);
        return kLvalueRequired;
      case SScriptCode::kClassVariable: {
        SScriptVariable* variable = FindVariable(token.name);
        if (variable == nullptr) {
          Record(kInvalidToken, token.line);
          return kInvalidToken;
        }
        // The address goes along so that an assignment further on can write to the variable.
        Push(&variable->value, variable->value);
        Consume();
        break;
      }
      case SScriptCode::kClassFunction:
      case SScriptCode::kClassObject: {
        // A result that nothing takes stays on the stack until an enclosing keyword statement or
        // Run drops it.
        int r = CallFunction();
        if (r != kSuccess) return r;
        break;
      }
      default:
        // Nothing here could take this token (a brace, a parenthesis, a selector, a separator): the
        // statement cannot go on.
        Record(kInvalidToken, token.line);
        return kInvalidToken;
    }
  }
  Record(kUnexpectedEnd, 0);
  return kUnexpectedEnd;
}

// Reads the optional condition, then acts on the keyword. The caller cleans the stack, so early
// returns here may leave values on it.
int SEngineRun::ExecuteKeywordStatement() {
  const int keyword = token.code;
  Consume();
  if (NextToken() == nullptr) {
    Record(kUnexpectedEnd, currentLine);
    return kUnexpectedEnd;
  }
  SScriptValue condition(0);
  if (token.code == SScriptCode::kParenOpen) {
    Consume();
    ++parenDepth;
    if (NextToken() == nullptr) {
      Record(kUnexpectedEnd, currentLine);
      return kUnexpectedEnd;
    }
    // An empty pair leaves its close parenthesis unread and the depth raised.
    if (token.code != SScriptCode::kParenClose) {
      int r = EvaluateExpression(SScriptCode::kParenClose, true);
      if (r != kSuccess) return r;
      // The top value counts, so "if (a, b)" tests b.
      if (!stack.empty()) condition.Assign(Pop().value);
    }
  } else if (token.code != SScriptCode::kStatementEnd) {
    // A keyword stands alone before its statement end (an if then tests 0) or takes a condition.
    Record(kParenRequired, currentLine);
    return kParenRequired;
  }

  switch (keyword) {
    case SScriptCode::kIf: {
      if (condition.GetInt() != 0) {
        int r = ExecuteBlock(kModeFirstTokenDecides);
        if (r != kSuccess) return r;
        // The body may be the last thing in the program; then there is no else to look for.
        if (NextToken() == nullptr) {
          RecordSuccess();
          return kSuccess;
        }
        if (token.code == SScriptCode::kElse) {
          Consume();
          // The first part ran, so the else-part is passed over, a whole else-if chain included.
          r = SkipBlock();
          if (r != kSuccess) return r;
        }
      } else {
        int r = SkipBlock();
        if (r != kSuccess) return r;
        if (NextToken() == nullptr) {
          RecordSuccess();
          return kSuccess;
        }
        if (token.code == SScriptCode::kElse) {
          Consume();
          // An "else if" arrives here as a single statement that begins with if, so each link of a
          // chain goes deeper and counts towards the nesting limit.
          r = ExecuteBlock(kModeFirstTokenDecides);
          if (r != kSuccess) return r;
        }
      }
      RecordSuccess();
      return kSuccess;
    }
    // The if above consumes its own else, so one met here has no if before it.
    case SScriptCode::kElse:
      Record(kElseWithoutIf, currentLine);
      return kElseWithoutIf;
    // Not a failure: the code unwinds all open blocks, and Run counts it as success. A value in
    // parentheses is evaluated and then dropped.
    case SScriptCode::kReturn:
      Record(kReturn, currentLine);
      return kReturn;
    default:
      // The keyword codes that no statement has are passed over: compiled programs may hold them.
      RecordSuccess();
      return kSuccess;
  }
}

// Passes over a braced block, an if with its else-parts, or a plain statement without running it:
// no function is called, no variable is created and the stack stays as it is. Only the cursor and
// the current line move.
int SEngineRun::SkipBlock() {
  if (NextToken() == nullptr) {
    Record(kUnexpectedEnd, currentLine);
    return kUnexpectedEnd;
  }
  if (token.tokenClass == SScriptCode::kClassBlock) {
    Consume();
    // Counts open braces: "{ a { b } c }" goes 1, 2, 1, 0, and the brace that reaches 0 is the
    // last one taken.
    int depth = 1;
    while (NextToken() != nullptr) {
      if (token.code == SScriptCode::kBlockOpen) {
        ++depth;
      } else if (token.code == SScriptCode::kBlockClose && --depth == 0) {
        Consume();
        RecordSuccess();
        return kSuccess;
      }
      Consume();
    }
    Record(kUnexpectedEnd, currentLine);
    return kUnexpectedEnd;
  }

  // An unbraced if brings its else-parts with it. In "if (a) x; else if (b) y; z;" the first pass
  // ends behind "x;", the else sends the outer loop through "if (b) y;", and the token after that
  // is no else, so the cursor rests on z.
  if (token.code == SScriptCode::kIf) {
    for (;;) {
      // Pass the condition and everything else up to the statement end or the block.
      do {
        Consume();
        if (NextToken() == nullptr) {
          RecordSuccess();
          return kSuccess;
        }
      } while (token.code != SScriptCode::kStatementEnd && token.code != SScriptCode::kBlockOpen);
      for (;;) {
        if (token.code == SScriptCode::kBlockOpen) {
          int r = SkipBlock();
          if (r != kSuccess) return r;
        } else {
          Consume();
        }
        if (NextToken() == nullptr || token.code != SScriptCode::kElse) {
          RecordSuccess();
          return kSuccess;
        }
        Consume();
        if (NextToken() == nullptr) {
          Record(kUnexpectedEnd, currentLine);
          return kUnexpectedEnd;
        }
        // A braced else-part is passed whole; any other one from the token after its first.
        if (token.code != SScriptCode::kBlockOpen) break;
      }
    }
  }

  while (NextToken() != nullptr) {
    if (token.code == SScriptCode::kStatementEnd) {
      Consume();
      RecordSuccess();
      return kSuccess;
    }
    // A closing brace ahead of the statement end belongs to an enclosing block and must not be
    // swallowed.
    if (token.code == SScriptCode::kBlockClose) {
      Record(kUnexpectedBlockClose, token.line);
      return kUnexpectedBlockClose;
    }
    Consume();
  }
  Record(kUnexpectedEnd, currentLine);
  return kUnexpectedEnd;
}

// Leaves its values on the stack and stops at `terminator`. `closes` is true when the caller has
// consumed the opening parenthesis and raised parenDepth for this call: it then consumes the
// closing one and lowers the depth. Otherwise the terminator stays unread for whoever owns it.
// There is no precedence table; the grouping follows from where the recursive calls stop.
int SEngineRun::EvaluateExpression(int terminator, bool closes) {
  SEngineRunNesting nesting(*this);
  if (nesting.TooDeep()) {
    Record(kNotImplemented, currentLine);
    return kNotImplemented;
  }
  bool afterLiteral = false;
  for (;;) {
    if (NextToken() == nullptr) {
      Record(kUnexpectedEnd, currentLine);
      return kUnexpectedEnd;
    }
    const size_t size = stack.size();
    switch (token.tokenClass) {
      case SScriptCode::kClassFunction:
      case SScriptCode::kClassObject: {
        afterLiteral = false;
        int r = CallFunction();
        if (r != kSuccess) return r;
        // A function that gives no result cannot be an operand. The code is returned without being
        // recorded.
        if (stack.size() <= size) return kRvalueRequired;
        break;
      }
      case SScriptCode::kClassVariable: {
        afterLiteral = false;
        SScriptVariable* variable = FindVariable(token.name);
        if (variable == nullptr) {
          Record(kInvalidToken, token.line);
          return kInvalidToken;
        }
        Push(&variable->value, variable->value);
        Consume();
        break;
      }
      case SScriptCode::kClassLiteral: {
        // Adjacent literals join: a text literal goes onto the value before it.
        if (afterLiteral && !stack.empty() && token.code == SScriptCode::kText) {
          stack.back().value.AppendText(token.name);
        } else if (token.code == SScriptCode::kText) {
          Push(nullptr, SScriptValue::FromText(token.name));
        } else {
          Push(nullptr, SScriptValue(token.value));
        }
        // Set after a number as well, so in 5 "px" the text is appended to the 5, while a number
        // that follows a text gets an item of its own.
        afterLiteral = true;
        Consume();
        break;
      }
      case SScriptCode::kClassOperator: {
        const int op = token.code;
        Consume();
        afterLiteral = false;
        // Increment and decrement work on the value already on the stack and read no right
        // operand.
        if (op != SScriptCode::kIncrement && op != SScriptCode::kDecrement) {
          if (NextToken() == nullptr) {
            RecordSuccess();
            return kSuccess;
          }
          int r;
          // A parenthesised right operand is just that group: in "x = 2 * (3 + 4) - 1;" the
          // product 14 is made as soon as the group closes, before the minus is handled.
          if (token.code == SScriptCode::kParenOpen) {
            Consume();
            ++parenDepth;
            r = EvaluateExpression(SScriptCode::kParenClose, true);
          } else if (stack.size() > 2 && terminator == SScriptCode::kStatementEnd &&
                     (op == SScriptCode::kPlus || op == SScriptCode::kMinus)) {
            // Outside parentheses + and - go back to the left operand first.
            PutBack();
            // In "x = 8 - 3 - 2;" the stack holds x, 8 and 3 when the second minus comes up.
            // Stepping back lets the caller make 5 first and then 5 - 2 = 3. Inside parentheses
            // this branch is not taken and the right part is worked out first: (8 - 3 - 2) gives 8
            // - 1 = 7.
            return kSuccess;
          } else {
            // Inside parentheses the right operand may run up to the closing one, which is left
            // unread because the call that saw the opening one has to consume it.
            r = EvaluateExpression(parenDepth > 0 ? SScriptCode::kParenClose : SScriptCode::kStatementEnd,
                                   false);
          }
          if (r != kSuccess) return r;
        }
        if (NextToken() == nullptr) {
          RecordSuccess();
          return kSuccess;
        }
        int r = ApplyOperator(op);
        if (r != kSuccess) return r;
        break;
      }
      case SScriptCode::kClassSeparator:
        afterLiteral = false;
        // Separators are only passed over; values on either side lie on the stack as items of
        // their own.
        Consume();
        break;
      case SScriptCode::kClassParenthesis:
        if (token.code == SScriptCode::kParenOpen) {
          Consume();
          ++parenDepth;
          afterLiteral = false;
          int r = EvaluateExpression(SScriptCode::kParenClose, true);
          if (r != kSuccess) return r;
          break;
        }
        if (token.code == SScriptCode::kParenClose) {
          if (terminator == SScriptCode::kParenClose) {
            if (closes) {
              --parenDepth;
              Consume();
              if (parenDepth < 0) {
                Record(kUnexpectedClose, currentLine);
                return kUnexpectedClose;
              }
            }
            RecordSuccess();
            return kSuccess;
          }
          Record(kUnexpectedClose, currentLine);
          return kUnexpectedClose;
        }
        // Codes 62 to 69 are parentheses that nothing opens or closes.
        Record(kInvalidToken, token.line);
        return kInvalidToken;
      case SScriptCode::kClassStatementEnd:
        // The statement end is not consumed; ExecuteStatement takes it to finish the statement.
        // Within parentheses it comes too early.
        if (terminator == SScriptCode::kStatementEnd) {
          RecordSuccess();
          return kSuccess;
        }
        Record(kUnexpectedSemicolon, currentLine);
        return kUnexpectedSemicolon;
      default:
        return kRvalueRequired;
    }
  }
}

// Takes its operands from the stack, the right one first as it was pushed last. An assignment
// writes to the variable and pushes nothing, so it has no value for a further operator to use.
// Other operators push a result without an address, which therefore cannot be assigned to.
// Failures are returned, not recorded.
int SEngineRun::ApplyOperator(int op) {
  const bool assignment = IsAssignment(op);
  const int missing = assignment ? kLvalueRequired : kRvalueRequired;
  std::optional<SScriptStackItem> right;
  // These three have a single operand. It is on top of the stack whichever side it was written on,
  // and is taken as `left` below.
  if (op != SScriptCode::kIncrement && op != SScriptCode::kDecrement && op != SScriptCode::kNot) {
    if (stack.empty()) return missing;
    right = Pop();
  }
  if (stack.empty()) return missing;
  SScriptStackItem left = Pop();

  if (assignment) {
    SScriptValue* variable = left.variable;
    // Only an item pushed for a variable has an address; with a literal or a computed result on
    // the left, as in "5 = x", there is nothing to write to.
    if (variable == nullptr) return kLvalueRequired;
    if (op == SScriptCode::kIncrement) {
      variable->Increment();
    } else if (op == SScriptCode::kDecrement) {
      variable->Decrement();
    } else if (op == SScriptCode::kAssign) {
      variable->Assign(right->value);
    } else {
      // A compound assignment starts from the value the variable had when it was pushed.
      variable->Assign(left.value);
      (variable->*ArithmeticOf(op))(right->value);
    }
    return kSuccess;
  }

  SScriptValue result(0);
  int outcome = kSuccess;
  if (op == SScriptCode::kNot) {
    result.Assign(left.value);
    result.Not();
  } else if (const Comparison comparison = ComparisonOf(op)) {
    const bool holds = (left.value.*comparison)(right->value);
    // Truth is the number 1 or 0. For 5 != 3, Equals gives false, which is turned round and stored
    // as 1.
    result.number = (op == SScriptCode::kNotEqual ? !holds : holds) ? 1 : 0;
  } else if (const Operation operation = ArithmeticOf(op)) {
    // Works on a copy, so a variable used as an operand keeps its value.
    result.Assign(left.value);
    (result.*operation)(right->value);
  } else {
    // An operator code without an operation.
    outcome = kInvalidToken;
  }
  Push(nullptr, result);
  return outcome;
}

// Reads an optional object with its member selector, a function, and arguments in parentheses,
// then hands them to the manager. The cursor has to be at the object or function token. On success
// at most one value is added to the stack: the function's result, or the object's name when no
// member selector follows.
int SEngineRun::CallFunction() {
  if (NextToken() == nullptr) {
    Record(kUnexpectedEnd, currentLine);
    return kUnexpectedEnd;
  }
  const char* target = "(this)";
  if (token.code == SScriptCode::kObject) {
    // The pointer outlives the token, which the next peek overwrites, because it leads into the
    // program's bytes.
    target = token.name;
    Consume();
    if (NextToken() == nullptr) {
      Record(kUnexpectedEnd, currentLine);
      return kUnexpectedEnd;
    }
    // Without a member selector the reference is the text of its name.
    if (token.code != SScriptCode::kMember) {
      Push(nullptr, SScriptValue::FromText(target));
      return kSuccess;
    }
    Consume();
  }

  if (NextToken() == nullptr) {
    Record(kUnexpectedEnd, currentLine);
    return kUnexpectedEnd;
  }
  // `token` still describes the consumed token, so the test below sees the right one.
  Consume();
  if (token.tokenClass != SScriptCode::kClassFunction) {
    Record(kMethodRequired, token.line);
    return kMethodRequired;
  }
  // The token's code itself is the function's number; it is saved before the peeks below replace
  // it.
  const int id = token.code;

  if (NextToken() == nullptr) {
    Record(kUnexpectedEnd, currentLine);
    return kUnexpectedEnd;
  }
  if (token.code != SScriptCode::kParenOpen) {
    Record(kParenRequired, token.line);
    return kParenRequired;
  }
  Consume();
  ++parenDepth;
  if (NextToken() == nullptr) {
    Record(kUnexpectedEnd, currentLine);
    return kUnexpectedEnd;
  }

  // An argument that the script leaves out reaches the manager as an empty text.
  SScriptValue arguments[3] = {SScriptValue::FromText(""), SScriptValue::FromText(""),
                               SScriptValue::FromText("")};
  if (token.code == SScriptCode::kParenClose) {
    --parenDepth;
    Consume();
  } else {
    // Marks where the arguments begin, as operands of an expression around this call may lie below
    // them.
    const size_t base = stack.size();
    int r = EvaluateExpression(SScriptCode::kParenClose, true);
    if (r != kSuccess) return r;
    // Arguments after the third are dropped.
    DropAbove(base + 3);
    // Fills from the back, since the last argument is on top. With two arguments, count 3 does not
    // match, count 2 pops the second and count 1 the first.
    for (size_t count = 3; count >= 1; --count) {
      if (stack.size() == base + count) arguments[count - 1] = Pop().value;
    }
  }

  std::optional<SScriptValue> result;
  // Without a manager the call is still read to its end but yields no value, so it can stand as a
  // statement and not as an operand.
  if (manager != nullptr) {
    int r = manager->CallFunction(target, id, arguments[0], arguments[1], arguments[2], result);
    if (r != kSuccess) return r;
  }
  // The manager decides whether there is a result; when it sets none, nothing is pushed, and
  // EvaluateExpression notices that by the size of the stack.
  if (result) Push(nullptr, *result);
  return kSuccess;
}
