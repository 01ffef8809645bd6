#pragma once

// The hint shown over a skill's name on the character sheet: what the skill does and the attribute
// that bounds it. Entry 0 and numbers outside 1..20 give the empty text.
class SkillDescriptions {
 public:
  static constexpr int kCount = 21;
  static const char* Get(int skill);
};
