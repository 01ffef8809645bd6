#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Platform/Steam/SteamClient.h"

namespace OrvaneTest {

// A Steam client for tests. While it lives it is the client in use, and it watches the shell (whose
// opener it replaces with a program that does nothing), so that it records every call the game makes:
// "RequestCurrentStats", "GetStat StepCount", "SetStat StepCount 5", "SetAchievement Warlord",
// "StoreStats", "GetItemState 11", "CreateQuery 3", "SendQuery", "GetQueryResult 0", "ReleaseQuery",
// "open steam://...", "start /path/OrvaneEditor.exe" or "start /path/OrvaneEditor.exe failed".
//
// Its answers come as the real client's would: records are queued by the calls that cause them and
// delivered only by RunCallbacks, in order (records queued while delivering wait for the next run).
class FakeSteamClient : public Platform::SteamClient {
 public:
  FakeSteamClient();
  ~FakeSteamClient() override;
  FakeSteamClient(const FakeSteamClient&) = delete;
  FakeSteamClient& operator=(const FakeSteamClient&) = delete;

  // ---- Knobs
  bool initResult = true;
  bool loggedOn = true;
  uint32_t appId = 4711;
  // The record that answers RequestCurrentStats: its game id (0: the application's own) and result.
  uint64_t receivedGameId = 0;
  int32_t receivedResult = kResultOk;
  // StoreStats answers this; a true answer is followed by a UserStatsStored record with storedResult.
  bool storeAnswer = true;
  int32_t storedResult = kResultOk;
  // The user's values as the client holds them: GetStat and GetAchievement read them, SetStat and
  // SetAchievement write them. A missing name reads as 0 and false.
  std::map<std::string, int32_t> stats;
  std::map<std::string, bool> achievements;
  // The workshop: the subscribed ids in order, their state bits and install folders.
  std::vector<uint64_t> subscribed;
  std::map<uint64_t, uint32_t> itemStates;
  std::map<uint64_t, std::string> installFolders;
  // The answer of the details query: its result, the items (one per index) and the count the record
  // gives (-1: the number of items).
  int32_t queryResult = kResultOk;
  std::vector<UgcDetails> details;
  int64_t resultsReturned = -1;

  // ---- What happened
  std::vector<std::string> calls;
  // The calls that start with the prefix, in order.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
  int CountCalls(const std::string& prefix) const;
  size_t PendingRecords() const { return queue_.size(); }

  // A details item with a title (cut to the field; a title of 129 characters or more has no terminator).
  static UgcDetails Item(uint64_t id, const std::string& title, int32_t result = kResultOk);

  // Records queued as if the client had sent them.
  void QueueStatsReceived(uint64_t gameId, int32_t result);
  void QueueStatsStored(uint64_t gameId, int32_t result);
  void QueueAchievementStored(const std::string& name);

  bool Init() override;
  void RunCallbacks() override;
  void Shutdown() override;
  bool LoggedOn() override;
  uint32_t GetAppId() override;
  bool RequestCurrentStats() override;
  bool GetStat(const char* name, int32_t* value) override;
  bool SetStat(const char* name, int32_t value) override;
  bool GetAchievement(const char* name, bool* achieved) override;
  bool SetAchievement(const char* name) override;
  bool StoreStats() override;
  uint32_t GetNumSubscribedItems() override;
  uint32_t GetSubscribedItems(uint64_t* ids, uint32_t maxCount) override;
  uint32_t GetItemState(uint64_t id) override;
  bool GetItemInstallInfo(uint64_t id, uint64_t* sizeOnDisk, char* folder, uint32_t folderSize,
                          uint32_t* timeStamp) override;
  uint64_t CreateQueryUgcDetailsRequest(const uint64_t* ids, uint32_t count) override;
  uint64_t SendQueryUgcRequest(uint64_t handle) override;
  bool GetQueryUgcResult(uint64_t handle, uint32_t index, UgcDetails* out) override;
  bool ReleaseQueryUgcRequest(uint64_t handle) override;

  static constexpr uint64_t kQueryHandle = 77;
  static constexpr uint64_t kQueryCall = 501;

 private:
  uint64_t OwnGameId() const { return appId; }

  std::vector<std::function<void()>> queue_;
};

}  // namespace OrvaneTest
