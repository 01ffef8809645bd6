/*
 * Tests a compiled block by following the interpreter's steps without running the game, and lists
 * the calls a block holds. Check reads the block into tokens and sends ProgramWalk through them,
 * once per path it still needs, until a walk ends in a fault or both ways of the ifs it reached
 * have been taken. A walk knows no values: its stack holds whether an item is a variable, enough
 * to find operators without operands and assignments to something else. Calls scans the same
 * tokens without walking them, and Compile joins the assembler with Check.
 */
#include "common/ScriptCheck.h"

#include <deque>
#include <map>
#include <set>
#include <utility>

#include "Script/SEngineRun.h"
#include "Script/SScriptCode.h"
#include "common/ScriptAssembler.h"

namespace OrvaneTools {

namespace {

using Code = SScriptCode;
using Engine = SEngineRun;

bool IsAssigning(int op) {
  return op == Code::kIncrement || op == Code::kDecrement || op == Code::kAssign ||
         (op >= Code::kAddAssign && op <= Code::kModuloAssign);
}

// The operators that make a value; the other codes of the operator class have no operation.
bool MakesValue(int op) {
  return (op >= Code::kNotEqual && op <= Code::kNot) || (op >= Code::kPlus && op <= Code::kModulo) ||
         op == Code::kBitAnd || op == Code::kBitOr;
}

struct WalkToken {
  uint8_t code;
  uint8_t tokenClass;
  int line;
  bool emptyName;  // a variable whose name is empty, which the interpreter cannot find
};

// A program's token as stored, with the line of the marker before it.
struct StoredToken {
  uint8_t code;
  int32_t operand;
  int line;
};

// The program's names table, and its tokens as the interpreter peeks them: fillers and line markers
// passed. False for a block too short to hold a program.
bool ReadProgram(const std::vector<uint8_t>& block, uint32_t recordOffset, std::vector<StoredToken>& tokens,
                 std::vector<std::string>& names) {
  if (block.size() < Code::kHeaderSize) return false;
  // The stored offset may point past the block; limited to the block's size, it bounds both the
  // token loop and the names below.
  const uint32_t namesOffset = std::min<uint32_t>(Code::NamesOffset(block.data()), uint32_t(block.size()));
  if (uint64_t(namesOffset) + 2 <= block.size()) {
    const uint32_t count = uint32_t(block[namesOffset] | block[namesOffset + 1] << 8);
    for (uint32_t i = 0, at = namesOffset + 2; i < count && at < block.size(); ++i) {
      std::string name;
      while (at < block.size() && block[at] != 0) name += char(block[at++]);
      names.push_back(std::move(name));
      ++at;
    }
  }
  int line = 0;
  Code::RawToken raw;
  for (uint32_t position = Code::kHeaderSize;
       Code::ReadRaw(block.data(), namesOffset, recordOffset, position, raw) && raw.code != Code::kEnd;
       position = raw.next) {
    if (raw.code == Code::kLine) line = raw.operand;
    if (raw.code == Code::kFiller || raw.code == Code::kLine) continue;
    tokens.push_back({raw.code, raw.operand, line});
  }
  return true;
}

// The name a token's operand gives, or null.
const std::string* NameOf(const StoredToken& token, const std::vector<std::string>& names) {
  // Indexes come from the block as signed numbers, so negative ones and ones past the table are
  // turned away here.
  return token.operand >= 0 && size_t(token.operand) < names.size() ? &names[size_t(token.operand)] : nullptr;
}

// One way through the program: the interpreter's steps on a cursor and a stack of items that only know
// whether they are a variable. Each if whose condition is a value asks Decide which way it goes.
class ProgramWalk {
 public:
  using Decision = std::pair<size_t, bool>;  // the if's token and the way it went

  // All three arguments are held by reference and have to outlive the walk. An object serves one
  // run: cursor, stack and decisions are not reset.
  ProgramWalk(const std::vector<WalkToken>& tokens, const std::vector<Decision>& prefix,
              const std::set<Decision>& covered)
      : tokens_(tokens), prefix_(prefix), covered_(covered) {}

  int RunProgram() { return ExecuteBlock(Engine::kModeProgram); }

  std::vector<Decision> decisions;
  int faultLine = 0;

 private:
  // Looks at the token without moving: it copies the token into token_ and notes in next_ where
  // Consume will go. At the end it returns null and token_ keeps its old value, so callers test
  // for null before they read token_.
  const WalkToken* Peek() {
    if (cursor_ >= tokens_.size()) return nullptr;
    token_ = tokens_[cursor_];
    next_ = cursor_ + 1;
    return &token_;
  }
  void Consume() {
    previous_ = cursor_;
    cursor_ = next_;
  }
  // Goes back one token and no further, since one previous position is kept.
  void PutBack() {
    next_ = cursor_;
    cursor_ = previous_;
  }
  // The line where an outcome is met: the token at the cursor's, or the last one's at the end.
  int Line() const {
    if (tokens_.empty()) return 0;
    return tokens_[std::min(cursor_, tokens_.size() - 1)].line;
  }
  int Fail(int outcome) {
    if (faultLine == 0) faultLine = Line();
    return outcome;
  }
  void DropAbove(size_t size) {
    if (stack_.size() > size) stack_.resize(size);
  }

  bool Decide(size_t ifToken) {
    bool way;
    // While the prefix lasts its choices are repeated in order, which brings the walk to the same
    // ifs again, because nothing but these choices varies the path.
    if (decisions.size() < prefix_.size()) {
      way = prefix_[decisions.size()].second;
    } else {
      // A way not yet walked first: the else-way once only the then-way was.
      way = !(covered_.count({ifToken, true}) != 0 && covered_.count({ifToken, false}) == 0);
    }
    decisions.emplace_back(ifToken, way);
    return way;
  }

  // Counts the level for as long as the object lives, so the early returns need no matching
  // decrement. Blocks and expressions share the one count.
  struct Nesting {
    explicit Nesting(int& depth) : depth_(depth) { ++depth_; }
    ~Nesting() { --depth_; }
    bool TooDeep() const { return depth_ > Engine::kMaxNesting; }
    int& depth_;
  };

  // Runs statements until the mode's end: the last token for a program, the matching '}' for
  // braces, one statement for the statement mode. The mode that lets the first token decide turns
  // into one of the last two before the loop.
  int ExecuteBlock(int mode) {
    Nesting nesting(nesting_);
    if (nesting.TooDeep()) return Fail(Engine::kNotImplemented);
    if (Peek() == nullptr)
      return mode == Engine::kModeProgram ? Engine::kSuccess : Fail(Engine::kUnexpectedEnd);
    if (mode == Engine::kModeFirstTokenDecides) {
      if (token_.code == Code::kBlockOpen) {
        Consume();
        mode = Engine::kModeBraces;
      } else {
        mode = Engine::kModeStatement;
      }
    }
    while (Peek() != nullptr) {
      if (token_.code == Code::kStatementEnd) {
        Consume();
        if (mode == Engine::kModeStatement) return Engine::kSuccess;
        continue;
      }
      if (token_.code == Code::kBlockClose) {
        if (mode == Engine::kModeBraces) {
          Consume();
          return Engine::kSuccess;
        }
        return Fail(Engine::kUnexpectedBlockClose);
      }
      const int r = ExecuteStatement();
      // kReturn comes back this way as well and so leaves the blocks around it too.
      if (r != Engine::kSuccess) return r;
      if (mode == Engine::kModeStatement) return Engine::kSuccess;
    }
    // Braces may end here too: when the tokens run out inside an open block, the walk that enters
    // it succeeds, and the one that skips it fails in SkipBlock with kUnexpectedEnd.
    return Engine::kSuccess;
  }

  // Handles the parts of a statement in turn until its ';'. In x = 5; the variable is pushed, '='
  // has the expression push 5, and ApplyOperator takes both.
  int ExecuteStatement() {
    while (Peek() != nullptr) {
      switch (token_.tokenClass) {
        case Code::kClassKeyword: {
          const size_t size = stack_.size();
          const int r = ExecuteKeywordStatement();
          DropAbove(size);
          if (Peek() != nullptr && token_.code == Code::kStatementEnd) Consume();
          return r;
        }
        case Code::kClassOperator: {
          const int op = token_.code;
          Consume();
          int r = EvaluateExpression(Code::kStatementEnd, false);
          if (r != Engine::kSuccess) return r;
          r = ApplyOperator(op);
          if (r != Engine::kSuccess) return r;
          break;
        }
        case Code::kClassStatementEnd:
          // Items that no operator took stay: a; leaves its variable on the stack for the
          // statements after it, and EvaluateExpression looks at the stack's size.
          Consume();
          return Engine::kSuccess;
        case Code::kClassLiteral:
          return Fail(Engine::kLvalueRequired);
        case Code::kClassVariable:
          if (token_.emptyName) return Fail(Engine::kInvalidToken);
          stack_.push_back(true);
          Consume();
          break;
        case Code::kClassFunction:
        case Code::kClassObject: {
          const int r = CallFunction(false);
          if (r != Engine::kSuccess) return r;
          break;
        }
        default:
          return Fail(Engine::kInvalidToken);
      }
    }
    return Fail(Engine::kUnexpectedEnd);
  }

  int ExecuteKeywordStatement() {
    const int keyword = token_.code;
    const size_t keywordToken = cursor_;
    Consume();
    if (Peek() == nullptr) return Fail(Engine::kUnexpectedEnd);
    bool value = false;  // the condition is a value of the program, not the 0 it starts as
    if (token_.code == Code::kParenOpen) {
      Consume();
      ++parenDepth_;
      if (Peek() == nullptr) return Fail(Engine::kUnexpectedEnd);
      if (token_.code != Code::kParenClose) {
        const int r = EvaluateExpression(Code::kParenClose, true);
        if (r != Engine::kSuccess) return r;
        if (!stack_.empty()) {
          stack_.pop_back();
          value = true;
        }
      }
    } else if (token_.code != Code::kStatementEnd) {
      return Fail(Engine::kParenRequired);
    }

    switch (keyword) {
      case Code::kIf: {
        if (value && Decide(keywordToken)) {
          int r = ExecuteBlock(Engine::kModeFirstTokenDecides);
          if (r != Engine::kSuccess) return r;
          if (Peek() == nullptr) return Engine::kSuccess;
          if (token_.code == Code::kElse) {
            Consume();
            r = SkipBlock();
            if (r != Engine::kSuccess) return r;
          }
        } else {
          int r = SkipBlock();
          if (r != Engine::kSuccess) return r;
          if (Peek() == nullptr) return Engine::kSuccess;
          if (token_.code == Code::kElse) {
            Consume();
            r = ExecuteBlock(Engine::kModeFirstTokenDecides);
            if (r != Engine::kSuccess) return r;
          }
        }
        return Engine::kSuccess;
      }
      // The if case consumes an else that belongs to it, so one that arrives here has no if before
      // it.
      case Code::kElse:
        return Fail(Engine::kElseWithoutIf);
      case Code::kReturn:
        return Engine::kReturn;
      default:
        return Engine::kSuccess;
    }
  }

  // Passes over what an if or else governs: a block in braces, an if with its else chain, or a
  // plain statement up to its ';'.
  int SkipBlock() {
    if (Peek() == nullptr) return Fail(Engine::kUnexpectedEnd);
    if (token_.tokenClass == Code::kClassBlock) {
      Consume();
      int depth = 1;
      while (Peek() != nullptr) {
        if (token_.code == Code::kBlockOpen) {
          ++depth;
        } else if (token_.code == Code::kBlockClose && --depth == 0) {
          Consume();
          return Engine::kSuccess;
        }
        Consume();
      }
      return Fail(Engine::kUnexpectedEnd);
    }
    if (token_.code == Code::kIf) {
      // For if (a) b = 1; else if (c) d = 2; else e = 3; the do loop stops at the ';' after 1, the
      // else is consumed, and since no '{' follows, the outer loop starts again at the second if,
      // and later at e. The chain ends where no else follows.
      for (;;) {
        do {
          Consume();
          // Running out of tokens here counts as success, while a plain statement without its ';'
          // fails below with kUnexpectedEnd.
          if (Peek() == nullptr) return Engine::kSuccess;
        } while (token_.code != Code::kStatementEnd && token_.code != Code::kBlockOpen);
        for (;;) {
          if (token_.code == Code::kBlockOpen) {
            const int r = SkipBlock();
            if (r != Engine::kSuccess) return r;
          } else {
            Consume();
          }
          if (Peek() == nullptr || token_.code != Code::kElse) return Engine::kSuccess;
          Consume();
          if (Peek() == nullptr) return Fail(Engine::kUnexpectedEnd);
          if (token_.code != Code::kBlockOpen) break;
        }
      }
    }
    while (Peek() != nullptr) {
      if (token_.code == Code::kStatementEnd) {
        Consume();
        return Engine::kSuccess;
      }
      if (token_.code == Code::kBlockClose) return Fail(Engine::kUnexpectedBlockClose);
      Consume();
    }
    return Fail(Engine::kUnexpectedEnd);
  }

  // closes tells who takes the ')'. In f(a + b) the call for the arguments has it set and consumes
  // the ')'; the inner call for the right operand b has it clear, returns in front of the ')' and
  // leaves it and parenDepth_ to the outer one.
  int EvaluateExpression(int terminator, bool closes) {
    Nesting nesting(nesting_);
    if (nesting.TooDeep()) return Fail(Engine::kNotImplemented);
    bool afterLiteral = false;
    for (;;) {
      if (Peek() == nullptr) return Fail(Engine::kUnexpectedEnd);
      switch (token_.tokenClass) {
        case Code::kClassFunction:
        case Code::kClassObject: {
          afterLiteral = false;
          const int r = CallFunction(true);
          if (r != Engine::kSuccess) return r;
          break;
        }
        case Code::kClassVariable:
          afterLiteral = false;
          if (token_.emptyName) return Fail(Engine::kInvalidToken);
          stack_.push_back(true);
          Consume();
          break;
        case Code::kClassLiteral:
          // A text literal joins the value of a literal before it; any other makes a value of its own.
          if (!(afterLiteral && !stack_.empty() && token_.code == Code::kText)) stack_.push_back(false);
          afterLiteral = true;
          Consume();
          break;
        case Code::kClassOperator: {
          const int op = token_.code;
          Consume();
          afterLiteral = false;
          if (op != Code::kIncrement && op != Code::kDecrement) {
            if (Peek() == nullptr) return Engine::kSuccess;
            int r;
            if (token_.code == Code::kParenOpen) {
              Consume();
              ++parenDepth_;
              r = EvaluateExpression(Code::kParenClose, true);
            } else if (stack_.size() > 2 && terminator == Code::kStatementEnd &&
                       (op == Code::kPlus || op == Code::kMinus)) {
              // Lets a sum group from the left outside parentheses. In x = a + b + c; the inner
              // call has x, a and b on the stack when it meets the second '+', puts it back and
              // returns; the outer call then applies the first '+', which leaves x and a value,
              // and reads the second '+' with c.
              PutBack();
              return Engine::kSuccess;
            } else {
              // Inside parentheses the right operand reaches as far as the ')', so (a - b - c) is
              // taken as a - (b - c).
              r = EvaluateExpression(parenDepth_ > 0 ? Code::kParenClose : Code::kStatementEnd, false);
            }
            if (r != Engine::kSuccess) return r;
          }
          if (Peek() == nullptr) return Engine::kSuccess;
          const int r = ApplyOperator(op);
          if (r != Engine::kSuccess) return r;
          break;
        }
        case Code::kClassSeparator:
          afterLiteral = false;
          Consume();
          break;
        case Code::kClassParenthesis:
          if (token_.code == Code::kParenOpen) {
            Consume();
            ++parenDepth_;
            afterLiteral = false;
            const int r = EvaluateExpression(Code::kParenClose, true);
            if (r != Engine::kSuccess) return r;
            break;
          }
          if (token_.code == Code::kParenClose) {
            if (terminator == Code::kParenClose) {
              if (closes) {
                --parenDepth_;
                Consume();
                if (parenDepth_ < 0) return Fail(Engine::kUnexpectedClose);
              }
              return Engine::kSuccess;
            }
            return Fail(Engine::kUnexpectedClose);
          }
          return Fail(Engine::kInvalidToken);
        case Code::kClassStatementEnd:
          if (terminator == Code::kStatementEnd) return Engine::kSuccess;
          return Fail(Engine::kUnexpectedSemicolon);
        default:
          return Fail(Engine::kRvalueRequired);
      }
    }
  }

  // An assigning operator pops its variable and pushes nothing. So y = a++; fails: '++' takes a,
  // '=' then takes y as its right side and finds no left one, which gives kLvalueRequired.
  int ApplyOperator(int op) {
    const bool assignment = IsAssigning(op);
    const int missing = assignment ? Engine::kLvalueRequired : Engine::kRvalueRequired;
    if (op != Code::kIncrement && op != Code::kDecrement && op != Code::kNot) {
      if (stack_.empty()) return Fail(missing);
      stack_.pop_back();
    }
    if (stack_.empty()) return Fail(missing);
    const bool leftIsVariable = stack_.back();
    stack_.pop_back();
    if (assignment) return leftIsVariable ? Engine::kSuccess : Fail(Engine::kLvalueRequired);
    stack_.push_back(false);
    return MakesValue(op) ? Engine::kSuccess : Fail(Engine::kInvalidToken);
  }

  int CallFunction(bool givesValue) {
    if (Peek() == nullptr) return Fail(Engine::kUnexpectedEnd);
    if (token_.code == Code::kObject) {
      Consume();
      if (Peek() == nullptr) return Fail(Engine::kUnexpectedEnd);
      if (token_.code != Code::kMember) {
        stack_.push_back(false);
        return Engine::kSuccess;
      }
      Consume();
    }
    if (Peek() == nullptr) return Fail(Engine::kUnexpectedEnd);
    Consume();
    // token_ is the token just consumed and the cursor is already past it, so FailAt names its
    // line where Fail would name the next one's.
    if (token_.tokenClass != Code::kClassFunction) return FailAt(previous_, Engine::kMethodRequired);
    if (Peek() == nullptr) return Fail(Engine::kUnexpectedEnd);
    if (token_.code != Code::kParenOpen) return Fail(Engine::kParenRequired);
    Consume();
    ++parenDepth_;
    if (Peek() == nullptr) return Fail(Engine::kUnexpectedEnd);
    if (token_.code == Code::kParenClose) {
      --parenDepth_;
      Consume();
    } else {
      const size_t base = stack_.size();
      const int r = EvaluateExpression(Code::kParenClose, true);
      if (r != Engine::kSuccess) return r;
      // The arguments leave the stack for the call.
      DropAbove(base);
    }
    if (givesValue) stack_.push_back(false);
    return Engine::kSuccess;
  }

  int FailAt(size_t at, int outcome) {
    if (faultLine == 0) faultLine = tokens_[at].line;
    return outcome;
  }

  const std::vector<WalkToken>& tokens_;
  const std::vector<Decision>& prefix_;
  const std::set<Decision>& covered_;
  size_t cursor_ = 0, next_ = 0, previous_ = 0;
  WalkToken token_{};
  std::vector<bool> stack_;
  // Raised where a '(' is consumed; above 0 it makes a right operand end at ')' instead of ';'.
  int parenDepth_ = 0;
  int nesting_ = 0;
};

}  // namespace

std::string ScriptCheck::Fault::Text() const {
  std::string message = "\"Unknown error\"";
  for (const Engine::ErrorRow& row : Engine::kErrorTable)
    if (row.code == outcome) message = std::string("\"") + row.message + "\"";
  return "the game's interpreter ends the program here: outcome " + std::to_string(outcome) + " " + message;
}

std::optional<ScriptCheck::Fault> ScriptCheck::Check(const std::vector<uint8_t>& block,
                                                     uint32_t recordOffset) {
  // The tokens as the interpreter peeks them, each with the line of the marker before it.
  std::vector<StoredToken> stored;
  std::vector<std::string> names;
  if (!ReadProgram(block, recordOffset, stored, names)) return Fault{0, Engine::kInvalidToken};
  std::vector<WalkToken> tokens;
  for (const StoredToken& token : stored) {
    // An index outside the table gives null and does not count as an empty name.
    const std::string* name = token.code == Code::kVariable ? NameOf(token, names) : nullptr;
    tokens.push_back({token.code, Code::ClassOf(token.code), token.line, name != nullptr && name->empty()});
  }

  // Each if both ways: a walk goes first the way of each if not yet walked, and every way it left
  // untaken starts a walk of its own that follows it up to there.
  std::set<ProgramWalk::Decision> covered;
  std::set<std::vector<ProgramWalk::Decision>> queued;
  std::deque<std::vector<ProgramWalk::Decision>> waiting{{}};
  while (!waiting.empty()) {
    const std::vector<ProgramWalk::Decision> prefix = std::move(waiting.front());
    waiting.pop_front();
    ProgramWalk walk(tokens, prefix, covered);
    const int outcome = walk.RunProgram();
    // A return is a normal end. The first fault found is reported, and the walks still waiting are
    // dropped.
    if (outcome != Engine::kSuccess && outcome != Engine::kReturn) return Fault{walk.faultLine, outcome};
    for (const ProgramWalk::Decision& decision : walk.decisions) covered.insert(decision);
    // Choices inside the prefix were dealt with by the walk that queued it. With two ifs in a row,
    // A and B, the first walk takes both then-ways and queues A-else as well as A-then with
    // B-else; the second finds both ways of B covered and adds nothing. Three walks cover the
    // ways, not the four combinations.
    for (size_t i = prefix.size(); i < walk.decisions.size(); ++i) {
      const ProgramWalk::Decision other{walk.decisions[i].first, !walk.decisions[i].second};
      if (covered.count(other) != 0) continue;
      std::vector<ProgramWalk::Decision> next(walk.decisions.begin(), walk.decisions.begin() + long(i));
      next.push_back(other);
      covered.insert(other);  // taken by the walk queued for it
      if (queued.insert(next).second) waiting.push_back(std::move(next));
    }
  }
  return std::nullopt;
}

std::vector<ScriptCheck::Call> ScriptCheck::Calls(const std::vector<uint8_t>& block, uint32_t recordOffset) {
  std::vector<Call> found;
  std::vector<StoredToken> tokens;
  std::vector<std::string> names;
  if (!ReadProgram(block, recordOffset, tokens, names)) return found;
  // Each call's arguments: the tokens between its parentheses, split at the separators of its own depth.
  for (size_t call = 0; call + 1 < tokens.size(); ++call) {
    if (Code::ClassOf(tokens[call].code) != Code::kClassFunction ||
        tokens[call].code < Code::kFirstFunction || tokens[call + 1].code != Code::kParenOpen)
      continue;
    // Calls nested in the arguments get entries of their own, since the outer loop steps on by one
    // token; the reference stays valid because nothing is added to found until then.
    Call& made = found.emplace_back();
    made.function = tokens[call].code;
    made.line = tokens[call].line;
    if (call >= 2 && tokens[call - 1].code == Code::kMember && tokens[call - 2].code == Code::kObject &&
        NameOf(tokens[call - 2], names) != nullptr) {
      made.object = *NameOf(tokens[call - 2], names);
      made.objectLine = tokens[call - 2].line;
    }
    int depth = 0;
    size_t first = call + 2;
    // An operator takes the arguments after it into its right operand (f(1 + 2, 3) passes 1 and 5):
    // from the argument that holds one on, none is the literal it shows.
    bool joined = false;
    for (size_t at = first; at < tokens.size(); ++at) {
      const uint8_t code = tokens[at].code;
      if (code == Code::kParenOpen) ++depth;
      // The decrement runs for a ')' alone: at depth 0 it is the call's own and ends the loop, at
      // a greater depth it closes an inner pair.
      const bool closes = code == Code::kParenClose && depth-- == 0;
      if (depth == 0 && Code::ClassOf(code) == Code::kClassOperator) joined = true;
      if (!closes && !(code == Code::kSeparator && depth == 0)) continue;
      // An empty pair of parentheses holds no argument.
      if (closes && at == call + 2) break;
      Call::Argument& argument = made.arguments.emplace_back();
      // In f(1, ) the second argument is empty: first is then the ')' itself, which supplies the
      // line, and at == first keeps it from being taken for a literal.
      const StoredToken& only = tokens[first];
      argument.line = only.line;
      // f(3, 1 + 2) reports 3 as a number, while f(1 + 2, 3) reports neither argument as one.
      const bool alone = at == first + 1 && !joined;
      if (alone && only.code == Code::kText && NameOf(only, names) != nullptr) {
        argument.isText = true;
        argument.text = *NameOf(only, names);
      } else if (alone &&
                 (only.code == Code::kInt8 || only.code == Code::kInt16 || only.code == Code::kInt32)) {
        argument.isNumber = true;
        argument.number = only.operand;
      }
      first = at + 1;
      if (closes) break;
    }
  }
  return found;
}

// Both steps need the offset at which the program will be stored, since padding depends on it. A
// fault is thrown as the assembler's own error, so callers catch one type. Raw source is checked
// as well: a program meant to be refused has to be built with Assemble.
std::vector<uint8_t> ScriptCheck::Compile(const std::string& source, uint32_t recordOffset) {
  std::vector<uint8_t> block = ScriptAssembler::Assemble(source, recordOffset);
  if (const std::optional<Fault> fault = Check(block, recordOffset))
    throw ScriptAssembler::Error(fault->line, fault->Text());
  return block;
}

}  // namespace OrvaneTools
