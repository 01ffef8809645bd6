#include "Main/ProgramEntry.h"

#include <exception>
#include <new>

#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Main/MainWindow.h"
#include "Platform/Audio/SdlAudioDevice.h"
#include "Platform/ErrorBox.h"
#include "Platform/Steam/SteamClient.h"
#include "Steam/StatsAndAchievements.h"

int ProgramEntry::Run() {
  Platform::ErrorBox::Register();
  return Guarded([]() {
    ProgramEntry entry;
    entry.StartUp(GameSetup::FromEnvironment());
    entry.RunLoop();
    entry.Shutdown();
    return 0;
  });
}

int ProgramEntry::Guarded(int (*body)()) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    FATAL_ERROR_DETAIL("Main/main", 196, "Out of memory.");
  } catch (const std::exception& error) {
    FATAL_ERROR_DETAIL("Main/main", 199, "%s", error.what());
  }
}

ProgramEntry::ProgramEntry() = default;

ProgramEntry::~ProgramEntry() {
  if (mainWindow != nullptr || stats != nullptr) Shutdown();
}

void ProgramEntry::StartUp(const GameSetup::Folders& folders) {
  // The resource system lives until the process's exit handlers run.
  Daxo::ResourceSystem::Initialize();
  hssDevice::RegisterOutput(&Platform::SdlAudioDevice::Create);
  // Without the client the game runs without stats, achievements and workshop items.
  if (Platform::SteamClient::Get().Init()) {
    stats = std::make_unique<StatsAndAchievements>();
    StatsAndAchievements::instance = stats.get();
  }
  GameSetup::SetUp(folders);
  mainWindow = std::make_unique<MainWindow>();
  mainWindow->Create();
}

void ProgramEntry::RunLoop() {
  Platform::SteamClient& steam = Platform::SteamClient::Get();
  for (;;) {
    if (mainWindow->IsIdle()) {
      // Inactive and paused: nothing to do until an event comes.
      if (!mainWindow->PumpEvents(true)) return;
      continue;
    }
    steam.RunCallbacks();
    if (!mainWindow->PumpEvents()) return;
    mainWindow->RunFrame();
  }
}

void ProgramEntry::Shutdown() {
  if (mainWindow != nullptr) {
    mainWindow->Destroy();
    mainWindow.reset();
  }
  // Stats counted since the last save would be lost: the exit save is skipped in some states.
  if (stats != nullptr) stats->StoreStats();
  Platform::SteamClient::Get().Shutdown();
  if (stats != nullptr) {
    StatsAndAchievements::instance = nullptr;
    stats.reset();
  }
}
