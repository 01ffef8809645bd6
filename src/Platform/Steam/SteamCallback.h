#pragma once

#include <functional>
#include <utility>

#include "Platform/Steam/SteamClient.h"

namespace Platform {

// A registration for every record of one kind (its kId) that the client delivers in RunCallbacks.
// It unregisters itself when it goes.
template <class Record>
class SteamCallback {
 public:
  using Handler = std::function<void(const Record&)>;

  explicit SteamCallback(Handler handler) : handler_(std::move(handler)) {}
  ~SteamCallback() { Unregister(); }
  SteamCallback(const SteamCallback&) = delete;
  SteamCallback& operator=(const SteamCallback&) = delete;

  void Register() {
    if (registered_) return;
    SteamClient::RegisterCallback(Record::kId, this, &Receive);
    registered_ = true;
  }
  void Unregister() {
    if (!registered_) return;
    SteamClient::UnregisterCallback(Record::kId, this);
    registered_ = false;
  }
  bool IsRegistered() const { return registered_; }

 private:
  static void Receive(void* context, const void* record) {
    static_cast<SteamCallback*>(context)->handler_(*static_cast<const Record*>(record));
  }

  Handler handler_;
  bool registered_ = false;
};

}  // namespace Platform
