/*
 * Checks how answers travel from a SteamClient to the code waiting for them, with FakeSteamClient
 * as the client. Requests such as StoreStats deliver nothing themselves; RunCallbacks later hands
 * the records to every SteamCallback registered for their type, or to the one SteamCallResult set
 * for that call. The tests that deliver records declare the fake first, so the registrations are
 * destroyed before it.
 */
#include "Platform/Steam/SteamClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Steam/SteamCallResult.h"
#include "Platform/Steam/SteamCallback.h"
#include "support/FakeSteamClient.h"

namespace OrvaneTest {
namespace {

using Client = Platform::SteamClient;
using Strings = std::vector<std::string>;

TEST(SteamClientTest, TheStandardClientDoesNotStart) {
  Client& standard = Client::Get();
  // Without a successful start the standard client answers every request with false, zero or the
  // invalid call instead of failing harder, so callers need no separate check.
  EXPECT_FALSE(standard.Init());
  EXPECT_FALSE(standard.LoggedOn());
  EXPECT_FALSE(standard.RequestCurrentStats());
  EXPECT_FALSE(standard.StoreStats());
  EXPECT_EQ(standard.GetNumSubscribedItems(), 0u);
  EXPECT_EQ(standard.SendQueryUgcRequest(standard.CreateQueryUgcDetailsRequest(nullptr, 0)),
            Client::kInvalidCall);
  {
    // The fake replaces the standard client only while it lives; the inner scope ends it so that
    // the last check can see the standard one back.
    FakeSteamClient fake;
    EXPECT_EQ(&Client::Get(), &fake);
  }
  EXPECT_EQ(&Client::Get(), &standard);
}

// Records reach every registration of their kind, in the order made, only inside RunCallbacks.
TEST(SteamClientTest, CallbacksArriveOnlyFromRunCallbacks) {
  FakeSteamClient steam;
  Strings seen;
  Platform::SteamCallback<Client::UserStatsStored> first(
      [&](const Client::UserStatsStored& r) { seen.push_back("first " + std::to_string(r.result)); });
  // Held by pointer so that the test can destroy this registration halfway through.
  auto second = std::make_unique<Platform::SteamCallback<Client::UserStatsStored>>(
      [&](const Client::UserStatsStored& r) { seen.push_back("second " + std::to_string(r.result)); });
  Platform::SteamCallback<Client::UserStatsReceived> other(
      [&](const Client::UserStatsReceived&) { seen.push_back("received"); });
  first.Register();
  // Registering twice must not deliver twice: "first 1" appears once below.
  first.Register();
  second->Register();
  other.Register();

  steam.StoreStats();
  EXPECT_EQ(seen, Strings{}) << "never inside the call";
  steam.RunCallbacks();
  EXPECT_EQ(seen, (Strings{"first 1", "second 1"}));

  seen.clear();
  // Destroying a registration ends it just as Unregister does, so the next stored record reaches
  // nobody and only "received" is seen.
  second.reset();
  first.Unregister();
  EXPECT_FALSE(first.IsRegistered());
  steam.StoreStats();
  steam.RequestCurrentStats();
  steam.RunCallbacks();
  EXPECT_EQ(seen, Strings{"received"});
}

// The second registration is removed while the record is already being handed out. It must be
// skipped in that same round, so delivery cannot simply run through a list copied at the start.
TEST(SteamClientTest, AReceiverMayUnregisterTheOnesAfterIt) {
  FakeSteamClient steam;
  Strings seen;
  // The first receiver needs the second registration, which is not yet declared, so it goes
  // through a pointer filled in before anything is delivered.
  Platform::SteamCallback<Client::UserStatsStored>* later = nullptr;
  Platform::SteamCallback<Client::UserStatsStored> first([&](const Client::UserStatsStored&) {
    seen.push_back("first");
    later->Unregister();
  });
  Platform::SteamCallback<Client::UserStatsStored> second(
      [&](const Client::UserStatsStored&) { seen.push_back("second"); });
  later = &second;
  first.Register();
  second.Register();
  steam.StoreStats();
  steam.RunCallbacks();
  EXPECT_EQ(seen, Strings{"first"});
}

// A call's answer goes to the one registration waiting for that call, which has ended when it runs.
TEST(SteamClientTest, ACallResultEndsWithItsAnswer) {
  FakeSteamClient steam;
  Platform::SteamCallResult<Client::UgcQueryCompleted> query;
  EXPECT_FALSE(query.IsPending());
  query.Set(Client::kInvalidCall, [](const Client::UgcQueryCompleted&) { FAIL(); });
  EXPECT_FALSE(query.IsPending()) << "an invalid call waits for nothing";

  int answers = 0;
  // Starts as true, so that false afterwards shows the receiver ran and found its registration
  // already ended.
  bool pendingInside = true;
  query.Set(steam.SendQueryUgcRequest(FakeSteamClient::kQueryHandle),
            [&](const Client::UgcQueryCompleted& r) {
              ++answers;
              pendingInside = query.IsPending();
              EXPECT_EQ(r.queryHandle, FakeSteamClient::kQueryHandle);
            });
  EXPECT_TRUE(query.IsPending());
  steam.RunCallbacks();
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(pendingInside);
  EXPECT_FALSE(query.IsPending());

  // A cancelled call's answer reaches nobody.
  query.Set(steam.SendQueryUgcRequest(FakeSteamClient::kQueryHandle),
            [&](const Client::UgcQueryCompleted&) { ++answers; });
  query.Cancel();
  steam.RunCallbacks();
  EXPECT_EQ(answers, 1);
}

}  // namespace
}  // namespace OrvaneTest
