/*
 * Prepares the process before a game exists: how failed writes behave, which creator handles which
 * file extension, where resources are searched for and which characters fonts are built with.
 * SetUp runs these steps on a set of folders, which FromEnvironment or the caller supplies. The
 * order in which locations are added decides which copy of a resource wins, so it is part of the
 * behaviour. Expansion folders and installed workshop items both go through MountFolder.
 */
#include "Main/GameSetup.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "Daxo/Graphics/Image.h"
#include "Daxo/OS/DirectoryIterator.h"
#include "Daxo/OS/Environment.h"
#include "Daxo/OS/FileSizeLimit.h"
#include "Daxo/OS/Folders.h"
#include "Daxo/OS/Path.h"
#include "Daxo/ResourceSystem/Blob.h"
#include "Daxo/ResourceSystem/FontBuilder.h"
#include "Daxo/ResourceSystem/Opus.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Daxo/ResourceSystem/Typeface.h"
#include "Daxo/Sound/Sound.h"
#include "Daxo/Windows/DialogResource.h"
#include "Platform/Steam/SteamClient.h"
#include "States/StateWorkshopWorlds.h"
#include "Steam/StatsAndAchievements.h"

namespace {

bool EndsWith(const std::string& text, const char* ending) {
  // The comparison is case-sensitive, so "A.PAK" does not match ".pak". The size test comes first
  // because the subtraction would wrap round for a text shorter than the ending.
  const std::string suffix(ending);
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string Join(const std::string& folder, const char* name) {
  Daxo::Path path(folder);
  path.Append(name);
  return path.Text();
}

}  // namespace

GameSetup::Folders GameSetup::FromEnvironment() {
  Folders folders;
  folders.resourceFolder = Daxo::Environment::GetResourceDirectory();
  folders.currentFolder = Daxo::Environment::GetCurrentDirectory();
  folders.executableFolder = Daxo::Environment::GetExecutableDirectory();
  folders.documentsFolder = Daxo::Environment::GetDocumentsDirectory();
  return folders;
}

void GameSetup::SetUp(const Folders& folders) {
  Daxo::FileSizeLimit::FailWritesPastIt();
  RegisterResourceFactories();
  AddResourceLocations(folders);
  PrepareFontBuilder();
}

void GameSetup::PrepareFontBuilder() {
  // The builder's code points are the process's; a second set-up (tests re-mount) keeps them.
  static std::once_flag prepared;
  std::call_once(prepared, [] { Daxo::FontBuilder::Instance().AddBasicLatinRange(); });
}

void GameSetup::RegisterResourceFactories() {
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  resources.RegisterFactory(".dds", &Daxo::Image::Create);
  resources.RegisterFactory(".bmp", &Daxo::Image::Create);
  resources.RegisterFactory(".dialog", &Daxo::DialogResource::Create);
  resources.RegisterFactory(".ttf", &Daxo::Typeface::Create);
  resources.RegisterFactory(".otf", &Daxo::Typeface::Create);
  resources.RegisterFactory(".pdb", &Daxo::Blob::Create);
  resources.RegisterFactory(".wav", &Daxo::Sound::Create);
  resources.RegisterFactory(".ogg", &Daxo::Opus::Create);
}

void GameSetup::AddResourceLocations(const Folders& folders) {
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  // The loose "data" folders follow the archives, so a loose file replaces the packed one of the
  // same name, and the working folder's copy replaces the one beside the program.
  resources.AddPath(Join(folders.resourceFolder, "data.pak"));
  resources.AddPath(Join(folders.currentFolder, "data.pak"));
  resources.AddPath(Join(folders.resourceFolder, "data"));
  resources.AddPath(Join(folders.currentFolder, "data"));
  MountFolder(Join(folders.executableFolder, "expansions"));
  MountFolder(Join(folders.currentFolder, "expansions"));
  // MountWorkshopItems uses this instance without testing it, so the test has to stay in front of
  // the call.
  if (StatsAndAchievements::instance != nullptr) MountWorkshopItems();
  // The user's own folder comes last and so overrides the game's data, the expansions and the
  // workshop items.
  resources.AddPath(Join(folders.documentsFolder, "Orvane"));
  MountFolder(Join(folders.documentsFolder, "Orvane/expansions"));
}

void GameSetup::MountFolder(const std::string& folder) {
  if (!Daxo::Path(folder).GetStatus().IsDirectory()) return;
  std::vector<std::string> entries;
  for (Daxo::DirectoryIterator it(folder); !it.AtEnd(); it.Increment()) {
    const std::string& entry = it.EntryPath();
    // A folder counts under any name; the endings matter only for files.
    if (it.IsDirectory() || EndsWith(entry, ".pak") || EndsWith(entry, ".orvaneworld"))
      entries.push_back(entry);
  }
  // By name, so that which expansion overrides which does not depend on the file system.
  std::sort(entries.begin(), entries.end());
  // The names sort by byte value and the last one added wins: "2.pak" comes after "10.pak" and
  // overrides it, and "a.pak" comes after "B.pak".
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  for (const std::string& entry : entries) resources.AddPath(entry);
}

void GameSetup::MountWorkshopItems() {
  Platform::SteamClient& steam = Platform::SteamClient::Get();
  std::vector<uint64_t> ids(steam.GetNumSubscribedItems());
  // The second call may deliver fewer ids than the first one counted. Cutting the list to the
  // delivered number keeps unfilled zero ids out, and the minimum keeps it from growing.
  ids.resize(std::min<size_t>(ids.size(), steam.GetSubscribedItems(ids.data(), uint32_t(ids.size()))));
  StatsAndAchievements::instance->QueryWorkshopItems(ids.data(), uint32_t(ids.size()));
  auto& items = StateWorkshopWorlds::workshopItems;
  // Replaces the earlier list, so a second call does not add items twice. Entry i belongs to
  // ids[i].
  items.assign(ids.size(), StateWorkshopWorlds::WorkshopItem{});
  for (size_t i = 0; i < ids.size(); ++i) {
    items[i].publishedFileId = ids[i];
    items[i].title = "?";
    // An item not yet installed stays in the list with its id and the title "?", but mounts
    // nothing.
    if ((steam.GetItemState(ids[i]) & Platform::SteamClient::kItemInstalled) == 0) continue;
    uint64_t sizeOnDisk = 0;
    uint32_t timeStamp = 0;
    char installFolder[261] = {};
    if (!steam.GetItemInstallInfo(ids[i], &sizeOnDisk, installFolder, sizeof(installFolder), &timeStamp))
      continue;
    // Ends the text inside the buffer whatever the call wrote, since the conversion to a string
    // reads up to the first zero.
    installFolder[sizeof(installFolder) - 1] = '\0';
    // Mounts what lies in the install folder, its subfolders and world or archive files, and not
    // the folder itself as a location.
    MountFolder(installFolder);
  }
}
