// orvane-data media LOCATION DATABASE: a world database's media chunk as the game reads it, every
// picture and variant loaded, the picture files taken from the location.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SDungeonWorld.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Game/SMediaVariant.h"
#include "Game/WorldChunkOrder.h"
#include "Location.h"
#include "Main/GameSetup.h"
#include "Verb.h"

namespace OrvaneData {
namespace {

// Names from the database as printable characters; anything else shows as '?'.
std::string Printable(const char* text) {
  // A null name prints as "(none)", so callers can pass a picture's or variant's name pointer
  // without testing it first.
  if (text == nullptr) return "(none)";
  std::string out;
  for (const char* c = text; *c != '\0'; ++c) {
    const unsigned char byte = static_cast<unsigned char>(*c);
    // The space, 0x20, is replaced too, so a name stays one word in the space-separated output:
    // "Old Map" prints as "Old?Map".
    out += (byte > 0x20 && byte < 0x7F) ? *c : '?';
  }
  return out;
}

int RunMedia(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: orvane-data media LOCATION DATABASE\n");
    return 2;
  }
  ReportFatalErrorsOnStderr();
  std::error_code error;
  // The error_code overload reports trouble through its argument instead of throwing, so a path
  // that cannot be examined ends here as "not found" as well.
  if (!std::filesystem::exists(args[0], error)) {
    std::fprintf(stderr, "orvane-data: \"%s\" not found\n", args[0].c_str());
    return 1;
  }
  Daxo::ResourceSystem::Initialize();
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  GameSetup::RegisterResourceFactories();
  // Factories and search path are in place before the Load calls below, because pictures that are
  // not stored in the database get their files from this location.
  resources.AddPath(args[0]);

  SFileStore files(nullptr, ".");
  PdbFile database(nullptr, &files);
  if (!database.Open(args[1], nullptr)) {
    std::fprintf(stderr, "orvane-data: \"%s\" is not a world database\n", args[1].c_str());
    return 1;
  }
  SDungeonWorld world;
  world.ReadInfo(database);

  SMediaStore store;
  store.Init(nullptr);
  // The media chunk is the first of a world's chunks.
  uint32_t cursor = WorldChunkOrder::kFirstChunkRecord;
  SArchive archive(nullptr);
  // The cursor goes in as the media chunk's first record and is printed at the end as the start of
  // the next chunk, so it has to be the same variable throughout.
  store.Load(database, cursor, archive, world.version);
  // Images and variants are counted from 1 here and in the printing loops; slot 0 is not touched,
  // so it must not be dereferenced.
  for (uint32_t i = 1; i < store.imageCount; ++i) store.images[i]->Load();
  for (uint32_t i = 1; i < store.variantCount; ++i) store.variants[i]->Load();
  store.PublishTables();

  for (uint32_t i = 1; i < store.imageCount; ++i) {
    const SMediaObject& picture = *store.images[i];
    // A picture with a database pointer is shown by its record number, such as "record:12"; one
    // without it came from a file.
    const std::string source =
        picture.database != nullptr ? "record:" + std::to_string(picture.recordId) : std::string("file");
    // Both sizes start at zero, so they hold a defined value whatever GetSpriteSize does with
    // them.
    int32_t spriteWidth = 0, spriteHeight = 0;
    store.GetSpriteSize(i, spriteWidth, spriteHeight);
    std::printf("picture %u %s %s %dx%d scale %g sprite %dx%d\n", i, Printable(picture.name).c_str(),
                source.c_str(), picture.GetWidth(), picture.GetHeight(), double(picture.scale), spriteWidth,
                spriteHeight);
  }
  for (uint32_t i = 1; i < store.variantCount; ++i) {
    const SMediaVariant& variant = *store.variants[i];
    std::printf("variant %u %s base %s data %u\n", i, Printable(variant.name).c_str(),
                Printable(variant.baseImageName).c_str(), unsigned(variant.dataLength));
  }
  std::printf("next chunk at record %u\n", unsigned(cursor));
  return 0;
}

// The constructor of this namespace-scope object does the registering, and the table entry's
// function pointer is what leads to RunMedia.
RegisterVerb mediaVerb(
    {"media", "LOCATION DATABASE",
     "lists the media chunk of a world database (pdbs/DATABASE of the location): every picture with "
     "its source, size, scale and size in the first-person view, and every media variant",
     &RunMedia});

}  // namespace
}  // namespace OrvaneData
