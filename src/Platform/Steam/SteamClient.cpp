/*
 * Keeps the process-wide lists that route the client's records to their receivers, and the choice
 * of the client in use. A client's RunCallbacks passes its records to the Dispatch functions,
 * which look receivers up by key. Callback registrations stay until they are removed, while a call
 * result is used up by its first record. The lists have no lock.
 */
#include "Platform/Steam/SteamClient.h"

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

SteamClient* g_override = nullptr;

struct Registration {
  uint64_t key;  // the callback id, or the call
  void* context;
  SteamClient::Receiver receive;
};

std::vector<Registration> g_callbacks;
std::vector<Registration> g_callResults;

void Remove(std::vector<Registration>& list, uint64_t key, void* context) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Registration& r) { return r.key == key && r.context == context; }),
             list.end());
}

bool Contains(const std::vector<Registration>& list, const Registration& wanted) {
  return std::any_of(list.begin(), list.end(), [&](const Registration& r) {
    return r.key == wanted.key && r.context == wanted.context && r.receive == wanted.receive;
  });
}

}  // namespace

SteamClient& SteamClient::Get() {
  static SteamClient standard;
  return g_override != nullptr ? *g_override : standard;
}

void SteamClient::SetOverride(SteamClient* client) {
  g_override = client;
}

void SteamClient::RegisterCallback(int32_t id, void* context, Receiver receive) {
  // The id goes through uint32_t so that a negative one is not sign-extended; removal and dispatch
  // form the key the same way. A repeated registration is ignored and keeps its place.
  const Registration registration{uint64_t(uint32_t(id)), context, receive};
  if (!Contains(g_callbacks, registration)) g_callbacks.push_back(registration);
}

void SteamClient::UnregisterCallback(int32_t id, void* context) {
  Remove(g_callbacks, uint64_t(uint32_t(id)), context);
}

void SteamClient::RegisterCallResult(uint64_t call, void* context, Receiver receive) {
  // A second registration for the same call and context replaces the first.
  Remove(g_callResults, call, context);
  g_callResults.push_back({call, context, receive});
}

void SteamClient::UnregisterCallResult(uint64_t call, void* context) {
  Remove(g_callResults, call, context);
}

void SteamClient::DispatchCallback(int32_t id, const void* record) {
  const uint64_t key = uint64_t(uint32_t(id));
  // A receiver may register or unregister others: each one still registered when its turn comes runs.
  std::vector<Registration> receivers;
  // Copied first, because a receiver that registers another may reallocate g_callbacks. One added
  // meanwhile waits for the next record.
  for (const Registration& r : g_callbacks)
    if (r.key == key) receivers.push_back(r);
  for (const Registration& r : receivers)
    if (Contains(g_callbacks, r)) r.receive(r.context, record);
}

void SteamClient::DispatchCallResult(uint64_t call, const void* record) {
  auto found = std::find_if(g_callResults.begin(), g_callResults.end(),
                            [&](const Registration& r) { return r.key == call; });
  if (found == g_callResults.end()) return;
  // Copied and erased before the call, since the receiver may change the list and invalidate the
  // iterator.
  const Registration registration = *found;
  g_callResults.erase(found);
  registration.receive(registration.context, record);
}

}  // namespace Platform
