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
  // Both descriptive only: nothing checks a call against them.
  int argumentCount;
  const char* argumentText;
  int targetFlags;
};
