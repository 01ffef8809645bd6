/*
 * Plays the Steam client from values a test sets and writes down the calls made to it, along with
 * the programs the shell starts. Calls that have a later answer put a function into the queue, and
 * RunCallbacks runs those functions, so a test decides when an answer arrives. The constructor
 * installs the object and its shell hooks for the whole process and the destructor removes them,
 * so only one should live at a time.
 */
#include "support/FakeSteamClient.h"

#include <algorithm>
#include <cstring>

#include "Platform/Shell/Shell.h"

namespace OrvaneTest {

namespace {

// The opener the fake puts in place of xdg-open: it does nothing.
constexpr const char* kOpener = "true";

}  // namespace

FakeSteamClient::FakeSteamClient() {
  Platform::SteamClient::SetOverride(this);
  Platform::Shell::SetProgramOverride(kOpener);
  // The observer keeps a pointer to this object, so it must be removed before the object is gone,
  // as the destructor does.
  Platform::Shell::SetObserver([this](const std::vector<std::string>& argv, bool started) {
    // The opener with exactly one argument is noted as "open" and that argument; any other command
    // is noted as "start" with its program only, plus " failed" if it did not start.
    if (argv.size() == 2 && argv[0] == kOpener)
      calls.push_back("open " + argv[1]);
    else
      calls.push_back("start " + argv[0] + (started ? "" : " failed"));
  });
}

FakeSteamClient::~FakeSteamClient() {
  Platform::Shell::SetObserver(nullptr);
  Platform::Shell::SetProgramOverride("");
  Platform::SteamClient::SetOverride(nullptr);
}

std::vector<std::string> FakeSteamClient::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> found;
  // Searching backwards from position 0 can only match at the start. An empty prefix matches every
  // call.
  for (const std::string& call : calls)
    if (call.rfind(prefix, 0) == 0) found.push_back(call);
  return found;
}

int FakeSteamClient::CountCalls(const std::string& prefix) const {
  return int(CallsStartingWith(prefix).size());
}

FakeSteamClient::UgcDetails FakeSteamClient::Item(uint64_t id, const std::string& title, int32_t result) {
  UgcDetails item;
  item.publishedFileId = id;
  item.result = result;
  std::memcpy(item.title, title.data(), std::min(title.size(), sizeof(item.title)));
  return item;
}

void FakeSteamClient::QueueStatsReceived(uint64_t gameId, int32_t result) {
  // The values are captured by copy, since the caller's are gone by the time of delivery. The
  // record exists only during the dispatch, so a receiver must not keep its address.
  queue_.push_back([gameId, result]() {
    const UserStatsReceived record{gameId, result};
    DispatchCallback(UserStatsReceived::kId, &record);
  });
}

void FakeSteamClient::QueueStatsStored(uint64_t gameId, int32_t result) {
  queue_.push_back([gameId, result]() {
    const UserStatsStored record{gameId, result};
    DispatchCallback(UserStatsStored::kId, &record);
  });
}

void FakeSteamClient::QueueAchievementStored(const std::string& name) {
  // The id is read now, so a later change of appId does not alter a record already queued.
  const uint64_t gameId = OwnGameId();
  queue_.push_back([gameId, name]() {
    UserAchievementStored record;
    record.gameId = gameId;
    // The name is cut to one character less than the field holds.
    std::memcpy(record.achievementName, name.data(),
                std::min(name.size(), sizeof(record.achievementName) - 1));
    DispatchCallback(UserAchievementStored::kId, &record);
  });
}

bool FakeSteamClient::Init() {
  calls.push_back("Init");
  return initResult;
}

void FakeSteamClient::RunCallbacks() {
  std::vector<std::function<void()>> due;
  // Emptying the queue first keeps this loop's list unchanged while a receiver queues more; those
  // records wait in the member for the next run.
  due.swap(queue_);
  for (const auto& deliver : due) deliver();
}

void FakeSteamClient::Shutdown() {
  calls.push_back("Shutdown");
}

bool FakeSteamClient::LoggedOn() {
  return loggedOn;
}

uint32_t FakeSteamClient::GetAppId() {
  return appId;
}

bool FakeSteamClient::RequestCurrentStats() {
  calls.push_back("RequestCurrentStats");
  QueueStatsReceived(receivedGameId != 0 ? receivedGameId : OwnGameId(), receivedResult);
  return true;
}

bool FakeSteamClient::GetStat(const char* name, int32_t* value) {
  calls.push_back(std::string("GetStat ") + name);
  // Looks the name up without inserting it, so reading an unknown stat leaves the map as the test
  // set it.
  auto found = stats.find(name);
  *value = found != stats.end() ? found->second : 0;
  return true;
}

bool FakeSteamClient::SetStat(const char* name, int32_t value) {
  calls.push_back(std::string("SetStat ") + name + " " + std::to_string(value));
  stats[name] = value;
  return true;
}

bool FakeSteamClient::GetAchievement(const char* name, bool* achieved) {
  calls.push_back(std::string("GetAchievement ") + name);
  auto found = achievements.find(name);
  *achieved = found != achievements.end() && found->second;
  return true;
}

bool FakeSteamClient::SetAchievement(const char* name) {
  calls.push_back(std::string("SetAchievement ") + name);
  achievements[name] = true;
  return true;
}

bool FakeSteamClient::StoreStats() {
  calls.push_back("StoreStats");
  // A refused store queues no record, so a caller waiting for one would get none.
  if (storeAnswer) QueueStatsStored(OwnGameId(), storedResult);
  return storeAnswer;
}

uint32_t FakeSteamClient::GetNumSubscribedItems() {
  return uint32_t(subscribed.size());
}

uint32_t FakeSteamClient::GetSubscribedItems(uint64_t* ids, uint32_t maxCount) {
  // Never copies more than the caller's array has room for, and returns the number actually
  // written.
  const uint32_t count = std::min<uint32_t>(maxCount, uint32_t(subscribed.size()));
  std::copy_n(subscribed.begin(), count, ids);
  return count;
}

uint32_t FakeSteamClient::GetItemState(uint64_t id) {
  calls.push_back("GetItemState " + std::to_string(id));
  auto found = itemStates.find(id);
  return found != itemStates.end() ? found->second : 0;
}

bool FakeSteamClient::GetItemInstallInfo(uint64_t id, uint64_t* sizeOnDisk, char* folder, uint32_t folderSize,
                                         uint32_t* timeStamp) {
  auto found = installFolders.find(id);
  // A size of 0 must be turned away here, because subtracting 1 from it below would wrap round to
  // a huge length.
  if (found == installFolders.end() || folderSize == 0) return false;
  *sizeOnDisk = 0;
  *timeStamp = 0;
  // Leaves room for the terminator: a folder size of 5 cuts "/items" to "/ite" plus the closing
  // zero.
  const size_t length = std::min<size_t>(found->second.size(), folderSize - 1);
  std::memcpy(folder, found->second.data(), length);
  folder[length] = '\0';
  return true;
}

uint64_t FakeSteamClient::CreateQueryUgcDetailsRequest(const uint64_t*, uint32_t count) {
  calls.push_back("CreateQuery " + std::to_string(count));
  return kQueryHandle;
}

uint64_t FakeSteamClient::SendQueryUgcRequest(uint64_t handle) {
  calls.push_back("SendQuery");
  UgcQueryCompleted record;
  record.queryHandle = handle;
  record.result = queryResult;
  // A count of 0 or more is reported as it stands, even if it differs from the items present. With
  // 5 reported and 2 items, GetQueryUgcResult fails from index 2 on.
  record.resultsReturned = uint32_t(resultsReturned >= 0 ? resultsReturned : int64_t(details.size()));
  record.totalMatchingResults = record.resultsReturned;
  // The lambda holds its own copy of the record, as the local one ends with this call. The caller
  // has the call handle before the result is delivered.
  queue_.push_back([record]() { DispatchCallResult(kQueryCall, &record); });
  return kQueryCall;
}

bool FakeSteamClient::GetQueryUgcResult(uint64_t handle, uint32_t index, UgcDetails* out) {
  calls.push_back("GetQueryResult " + std::to_string(index));
  if (handle != kQueryHandle || index >= details.size()) return false;
  *out = details[index];
  return true;
}

bool FakeSteamClient::ReleaseQueryUgcRequest(uint64_t) {
  calls.push_back("ReleaseQuery");
  return true;
}

}  // namespace OrvaneTest
