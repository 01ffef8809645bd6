#pragma once

#include <string>

// The process set-up that every way of starting the game shares (the program, the offscreen driver and
// the tests): writes past the file-size limit failing rather than ending the process, the resource
// factories by file extension, the resource locations in their order and the font builder's code
// points.
class GameSetup {
 public:
  // The folders the resource locations are found in ('/'-separated UTF-8).
  struct Folders {
    std::string resourceFolder;    // "data.pak" and "data" beside the program
    std::string currentFolder;     // "data.pak" and "data" in the working folder
    std::string executableFolder;  // its "expansions"
    std::string documentsFolder;   // the user's Documents: "Orvane" and "Orvane/expansions"
  };

  // The program's own folders, from the environment.
  static Folders FromEnvironment();

  // Makes writes past the file-size limit fail (Daxo::FileSizeLimit), registers the factories, adds the
  // locations (later ones override earlier ones, a missing one is skipped; workshop items only while the
  // Steam stats exist) and prepares the font builder for the code points 32 to 126.
  static void SetUp(const Folders& folders);
  static void RegisterResourceFactories();
  // Gives the process-wide font builder its code points, once per process.
  static void PrepareFontBuilder();
  static void AddResourceLocations(const Folders& folders);

  // Adds every subfolder of the folder and every file ending exactly in ".pak" or ".orvaneworld" as
  // a location, in name order; nothing when the folder does not exist.
  static void MountFolder(const std::string& folder);
  // With the Steam client running: fills the workshop item list from the user's subscriptions, asks
  // for their details and mounts the folder of every installed item.
  static void MountWorkshopItems();
};
