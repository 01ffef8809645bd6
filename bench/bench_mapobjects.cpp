// Reading a chunk of 5,000 map objects and resolving their pictures against 15,000 pictures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Core/PdbRecord.h"
#include "Core/SArchive.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "MapObjects/SMapObjects.h"

namespace {

// Times loading a chunk of map objects and then turning their picture names into indexes into a
// media store. ChunkRecord builds a table, serializes it and returns the bytes; the benchmark
// reads them into a fresh table on each pass and resolves it against a store filled once.
// PictureName serves both sides, so the names in the chunk are found in the store.
constexpr int kObjects = 5000;
constexpr int kPictures = 15000;

std::string PictureName(int i) {
  return "bres_picture" + std::to_string(i);
}

// Walls, doors, teleports and torches in turn, each naming pictures spread over the store.
std::vector<uint8_t> ChunkRecord(std::vector<std::string>& names) {
  SMapObjects table;
  table.Init(nullptr);
  const int kinds[] = {1, 20, 25, 9};
  // Reserved in full so that push_back never moves the strings, and pointers from c_str() stay
  // valid. The caller owns the list, so the names outlive this function.
  names.reserve(kObjects);
  for (int i = 0; i < kObjects; ++i) {
    const int kind = kinds[i % 4];
    std::unique_ptr<SMapObject> object = table.CreateObject(kind);
    names.push_back("bres_object" + std::to_string(i));
    object->name.SetName(names.back().c_str());
    object->sound1 = "bsnd_fire";
    // A kind whose minimum is zero still gets one picture. The null slots pushed here are filled
    // by the second loop.
    const int pictures = std::max(SMapObjects::MinimumImageNames(kind), 1);
    for (int p = 0; p < pictures; ++p) object->imageNames.push_back(nullptr);
    table.objects.Add(std::move(object));
  }
  // The names are written from a second list that lives as long as the writing.
  std::vector<std::string> pictureNames;
  // imageNames keeps bare pointers into these strings, so the vector must not reallocate. The
  // reserve covers 80,000 names, an average of 16 per object.
  pictureNames.reserve(size_t(kObjects) * 16);
  for (int i = 0; i < kObjects; ++i) {
    SMapObject* object = table.objects[i];
    for (size_t p = 0; p < object->imageNames.size(); ++p) {
      // Numbers run from 1 to 15000, just as the store is filled. Object 3000 has 21000 % 15000 +
      // 1 = 6001 as its first picture.
      pictureNames.push_back(PictureName(int((size_t(i) * 7 + p * 131) % kPictures) + 1));
      object->imageNames[p] = pictureNames.back().c_str();
    }
  }
  SArchive archive(nullptr);
  archive.BeginWrite();
  table.SerializeChunk(archive, 133);
  std::vector<uint8_t> bytes(archive.GetBuffer(), archive.GetBuffer() + archive.GetSize());
  table.objects.DeleteNamedItems();
  return bytes;
}

void BM_ReadAndResolveMapObjects(benchmark::State& state) {
  std::vector<std::string> objectNames;
  const std::vector<uint8_t> bytes = ChunkRecord(objectNames);
  PdbRecord record;
  record.size = uint32_t(bytes.size());
  record.data = std::make_unique<uint8_t[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), record.data.get());
  record.name = "Bench record 4017";

  SMediaStore store;
  store.Init(nullptr);
  std::vector<std::string> pictureNames;
  pictureNames.reserve(kPictures);
  for (int i = 1; i <= kPictures; ++i) {
    pictureNames.push_back(PictureName(i));
    auto picture = std::make_unique<SMediaObject>();
    picture->name = pictureNames.back().c_str();
    store.AddImage(std::move(picture));
  }
  // Sized after the store is full, one value per image.
  std::vector<uint16_t> values(store.images.size());

  SArchive archive(nullptr);
  for (auto _ : state) {
    // A new table each pass starts the read from empty; its setup and cleanup are therefore part
    // of the time.
    SMapObjects table;
    table.Init(nullptr);
    archive.AttachRecord(record);
    table.SerializeChunk(archive, 133);
    table.ResolveImageIndexes(store, values.data(), values.size());
    benchmark::DoNotOptimize(table.objects[kObjects - 1]->imageIndexes.data());
    table.objects.DeleteNamedItems();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ReadAndResolveMapObjects)->Unit(benchmark::kMillisecond);

}  // namespace
