#pragma once

// The descriptor of one script function; compiled programs call it by its id.
struct SScriptFunction {
  static constexpr int kFirstId = 100;
  static constexpr int kLastId = 255;
  // Target flags: only kGlobal changes how a call is dispatched.
  static constexpr int kGlobal = 1;
  static constexpr int kMapObject = 2;
  static constexpr int kMonster = 4;
  static constexpr int kPlayer = 8;

  const char* name;  // lower case, as scripts spell it
  int id;
  // The game checks no call against them; the data tool refuses a script whose call does not fit.
  int argumentCount;
  const char* argumentText;
  int targetFlags;
};
