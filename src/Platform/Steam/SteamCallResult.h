#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "Platform/Steam/SteamClient.h"

namespace Platform {

// A registration for the one record that answers a call (a query sent). It is pending from Set until
// the record arrives, which ends it before the handler runs, or until Cancel; it cancels itself when it
// goes.
template <class Record>
class SteamCallResult {
 public:
  using Handler = std::function<void(const Record&)>;

  SteamCallResult() = default;
  ~SteamCallResult() { Cancel(); }
  SteamCallResult(const SteamCallResult&) = delete;
  SteamCallResult& operator=(const SteamCallResult&) = delete;

  // Waits for the call's answer instead of any earlier one. An invalid call leaves nothing pending.
  void Set(uint64_t call, Handler handler) {
    Cancel();
    if (call == SteamClient::kInvalidCall) return;
    call_ = call;
    handler_ = std::move(handler);
    SteamClient::RegisterCallResult(call_, this, &Receive);
  }
  void Cancel() {
    if (call_ == SteamClient::kInvalidCall) return;
    SteamClient::UnregisterCallResult(call_, this);
    call_ = SteamClient::kInvalidCall;
  }
  bool IsPending() const { return call_ != SteamClient::kInvalidCall; }

 private:
  static void Receive(void* context, const void* record) {
    auto* self = static_cast<SteamCallResult*>(context);
    self->call_ = SteamClient::kInvalidCall;
    // The handler may set a new call on this registration.
    Handler handler = std::move(self->handler_);
    handler(*static_cast<const Record*>(record));
  }

  uint64_t call_ = SteamClient::kInvalidCall;
  Handler handler_;
};

}  // namespace Platform
