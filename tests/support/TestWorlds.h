#pragma once

#include <string>

class SGame;

namespace OrvaneTest {

// Worlds made in memory in place of world databases, opened through the world list as the game
// opens its packages: "OrvaneSound" gives "bsnd", "OrvaneRes" "bres" with the portrait pictures
// bres_head34 and the five race heads (bres_head00_raceetherim ...), the race heads also as faces,
// "OrvaneBase" the world "base"
// with twelve maps (base_town, the three start tiles base_s0403, base_s0609, base_s0804 and eight
// dungeon levels base_d1 .. base_d8) and the script globals "gate_open" (integer) and "innkeeper"
// (text), and the world file "isle.pdb" the world "isle" titled "The Isle" with maps isle_beach
// and isle_cave.
class TestWorlds {
 public:
  // Installs the opener and lists "isle.pdb" among the game's world files (enabled).
  static void Install(SGame& game);
  static void Remove();
  // While false, "isle.pdb" opens no world.
  static inline bool isleAvailable = true;
};

}  // namespace OrvaneTest
