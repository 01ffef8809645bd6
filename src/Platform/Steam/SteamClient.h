#pragma once

#include <cstdint>

namespace Platform {

// The Steam client as the game uses it: start, callbacks and shutdown; the user's logon and the
// application id; the user's stats and achievements; the workshop calls that list, locate and describe
// the user's subscribed items. There is no Steam client on this platform, so the standard client does
// not start and the game runs without Steam; tests put a client of their own in its place.
//
// Answers that the client produces later (the records below) reach their registrations
// (SteamCallback, SteamCallResult) only inside RunCallbacks, on the thread that calls it, never inside
// the call that caused them. The record layouts are this program's own.
class SteamClient {
 public:
  // GetItemState bits.
  static constexpr uint32_t kItemInstalled = 4;
  static constexpr uint32_t kItemNeedsUpdate = 8;
  static constexpr uint32_t kItemDownloading = 16;

  // Result codes of the records.
  static constexpr int32_t kResultOk = 1;
  static constexpr int32_t kResultFail = 2;
  static constexpr int32_t kResultInvalidParam = 8;

  // What the query calls answer when they fail.
  static constexpr uint64_t kInvalidQueryHandle = ~uint64_t(0);
  static constexpr uint64_t kInvalidCall = 0;

  // The user's stats and achievements have arrived (after RequestCurrentStats).
  struct UserStatsReceived {
    static constexpr int32_t kId = 1101;
    uint64_t gameId = 0;
    int32_t result = 0;
  };
  // A StoreStats has been answered.
  struct UserStatsStored {
    static constexpr int32_t kId = 1102;
    uint64_t gameId = 0;
    int32_t result = 0;
  };
  // An achievement has been stored.
  struct UserAchievementStored {
    static constexpr int32_t kId = 1103;
    uint64_t gameId = 0;
    char achievementName[128] = {};
  };
  // A workshop query has been answered: the result of the call that SendQueryUgcRequest gave.
  struct UgcQueryCompleted {
    static constexpr int32_t kId = 3401;
    uint64_t queryHandle = 0;
    int32_t result = 0;
    uint32_t resultsReturned = 0;
    uint32_t totalMatchingResults = 0;
  };
  // One item of a query's answer. The title is not terminated when it fills its field.
  struct UgcDetails {
    uint64_t publishedFileId = 0;
    int32_t result = 0;
    char title[129] = {};
  };

  virtual ~SteamClient() = default;

  // True when the client runs; false leaves the game without Steam services.
  virtual bool Init() { return false; }
  // Delivers the client's pending records to their registrations on the calling thread.
  virtual void RunCallbacks() {}
  virtual void Shutdown() {}

  virtual bool LoggedOn() { return false; }
  virtual uint32_t GetAppId() { return 0; }

  // Asks for the user's stats and achievements; UserStatsReceived answers.
  virtual bool RequestCurrentStats() { return false; }
  virtual bool GetStat(const char* /*name*/, int32_t* /*value*/) { return false; }
  virtual bool SetStat(const char* /*name*/, int32_t /*value*/) { return false; }
  virtual bool GetAchievement(const char* /*name*/, bool* /*achieved*/) { return false; }
  virtual bool SetAchievement(const char* /*name*/) { return false; }
  // Sends the stats and achievements set since the last store; UserStatsStored answers.
  virtual bool StoreStats() { return false; }

  virtual uint32_t GetNumSubscribedItems() { return 0; }
  // Fills up to `maxCount` published-file ids; returns how many were written.
  virtual uint32_t GetSubscribedItems(uint64_t* /*ids*/, uint32_t /*maxCount*/) { return 0; }
  virtual uint32_t GetItemState(uint64_t /*id*/) { return 0; }
  // The folder of an installed item, NUL-terminated within `folderSize` bytes.
  virtual bool GetItemInstallInfo(uint64_t /*id*/, uint64_t* /*sizeOnDisk*/, char* /*folder*/,
                                  uint32_t /*folderSize*/, uint32_t* /*timeStamp*/) {
    return false;
  }

  // A query for the details of the given items; kInvalidQueryHandle when it cannot be made.
  virtual uint64_t CreateQueryUgcDetailsRequest(const uint64_t* /*ids*/, uint32_t /*count*/) {
    return kInvalidQueryHandle;
  }
  // Sends a query; its UgcQueryCompleted goes to the call result registered for the call returned.
  virtual uint64_t SendQueryUgcRequest(uint64_t /*handle*/) { return kInvalidCall; }
  // One item of an answered query.
  virtual bool GetQueryUgcResult(uint64_t /*handle*/, uint32_t /*index*/, UgcDetails* /*details*/) {
    return false;
  }
  virtual bool ReleaseQueryUgcRequest(uint64_t /*handle*/) { return false; }

  // The client in use: the one a test set, else the standard one.
  static SteamClient& Get();
  // Null restores the standard client.
  static void SetOverride(SteamClient* client);

  // The registrations, process-wide and of the main thread only. A receiver is known by its context.
  using Receiver = void (*)(void* context, const void* record);
  static void RegisterCallback(int32_t id, void* context, Receiver receive);
  static void UnregisterCallback(int32_t id, void* context);
  static void RegisterCallResult(uint64_t call, void* context, Receiver receive);
  static void UnregisterCallResult(uint64_t call, void* context);

 protected:
  // For RunCallbacks: hands a record to every registration of its id, in the order they were made.
  static void DispatchCallback(int32_t id, const void* record);
  // For RunCallbacks: hands a record to the registration of its call, which ends first.
  static void DispatchCallResult(uint64_t call, const void* record);
};

}  // namespace Platform
