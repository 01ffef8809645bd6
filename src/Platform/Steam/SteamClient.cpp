#include "Platform/Steam/SteamClient.h"

namespace Platform {

namespace {

SteamClient* g_override = nullptr;

}  // namespace

SteamClient& SteamClient::Get() {
  static SteamClient standard;
  return g_override != nullptr ? *g_override : standard;
}

void SteamClient::SetOverride(SteamClient* client) {
  g_override = client;
}

}  // namespace Platform
