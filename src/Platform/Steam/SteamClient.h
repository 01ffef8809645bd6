#pragma once

#include <cstdint>

namespace Platform {

// The Steam client as the game uses it: start, callbacks, shutdown and the workshop calls that list
// and locate the user's subscribed items. There is no Steam client on this platform, so the standard
// client does not start and the game runs without Steam; tests put a client of their own in its place.
class SteamClient {
 public:
  // GetItemState's bit of an item whose files are on disk.
  static constexpr uint32_t kItemInstalled = 4;

  virtual ~SteamClient() = default;

  // True when the client runs; false leaves the game without Steam services.
  virtual bool Init() { return false; }
  // Delivers the client's pending callbacks on the calling thread.
  virtual void RunCallbacks() {}
  virtual void Shutdown() {}

  virtual uint32_t GetNumSubscribedItems() { return 0; }
  // Fills up to `maxCount` published-file ids; returns how many were written.
  virtual uint32_t GetSubscribedItems(uint64_t* /*ids*/, uint32_t /*maxCount*/) { return 0; }
  virtual uint32_t GetItemState(uint64_t /*id*/) { return 0; }
  // The folder of an installed item, NUL-terminated within `folderSize` bytes.
  virtual bool GetItemInstallInfo(uint64_t /*id*/, uint64_t* /*sizeOnDisk*/, char* /*folder*/,
                                  uint32_t /*folderSize*/, uint32_t* /*timeStamp*/) {
    return false;
  }

  // The client in use: the one a test set, else the standard one.
  static SteamClient& Get();
  // Null restores the standard client.
  static void SetOverride(SteamClient* client);
};

}  // namespace Platform
