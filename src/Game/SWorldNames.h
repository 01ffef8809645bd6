#pragma once

#include <functional>
#include <string>

class SDungeonWorld;
class SGame;

// The names a world's records use, looked up as play looks them up once every world of the game is
// open. A name that finds nothing where play would then silently do nothing, draw nothing or play
// nothing refuses the world, naming its file, the record and the cause. A name for which play has a
// rule of its own when it finds nothing passes: a passage into a world the player lacks ("This world
// doesn't exist."), a price global, a condition of a conversation, an item type a recipe makes, a door's
// key (the door is as without one), a variant a record loads with its pictures (skipped), a monster's
// NPC when a conversation of its type's name answers instead. The picture of a cut-scene page that the
// screen shows as its own animation is never drawn, and not looked up.
class SWorldNames {
 public:
  // Fatal at the first name of the world's records that finds nothing in the loaded worlds.
  static void Check(SGame& game, const SDungeonWorld& world);
  // Fatal when the portrait character creation shows first, or the one it shows for a race, is no
  // face with a picture: the new character would wear it black in play.
  static void CheckCreation(SGame& game);

  // A passage's key as play follows it from a map of the world `ownId`: the destination before '#',
  // a question after it. `worldOf` answers the id of the loaded world play finds for a name (its first
  // four characters, compared as written; empty for none), `holds` whether the world of an id has an
  // entry of a name in one of its maps, `holder` the id of the first loaded world that has one (empty
  // for none). Empty when play reaches an entry, or says that the world does not exist; else what
  // play does with the key instead, in words after the object.
  static std::string PassageFault(
      const char* key, const std::string& ownId,
      const std::function<std::string(const std::string& name)>& worldOf,
      const std::function<bool(const std::string& id, const std::string& name)>& holds,
      const std::function<std::string(const std::string& name)>& holder);
};
