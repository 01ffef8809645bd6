// Resource lookups after the first: a hit and a remembered miss are one probe of the cache each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Daxo/ResourceSystem/Blob.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "common/ZipArchive.h"

namespace {

// Times repeated ResourceSystem::Load calls on a temporary archive of 1000 small entries. The
// fixture loads each id and one absent name while it is built, so both benchmarks start from names
// already asked for.
struct Fixture {
  Fixture() {
    OrvaneTools::ZipArchive zip;
    for (int i = 0; i < 1000; ++i) {
      ids.push_back("controls/general/picture-" + std::to_string(i));
      // Ids carry no extension; the entry adds the ".pdb" that the factory below is registered
      // for.
      zip.AddDeflated(ids.back() + ".pdb", std::string(64, 'x'));
    }
    archive = (std::filesystem::temp_directory_path() / "orvane-bench-resource-lookup.pak").string();
    zip.WriteTo(archive);
    system.RegisterFactory(".pdb", &Daxo::Blob::Create);
    system.AddPath(archive);
    for (const std::string& id : ids) system.Load(id);
    system.Load("controls/general/missing");
  }
  ~Fixture() { std::filesystem::remove(archive); }
  std::string archive;
  Daxo::ResourceSystem system;
  std::vector<std::string> ids;
};

Fixture& Shared() {
  // Built on the first call, which both benchmarks make before their timed loop.
  static Fixture fixture;
  return fixture;
}

void BM_CachedHit(benchmark::State& state) {
  Fixture& f = Shared();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.system.Load(f.ids[i]));
    // Steps through all ids in turn, wrapping from 999 to 0.
    i = (i + 1) % f.ids.size();
  }
}
BENCHMARK(BM_CachedHit);

void BM_CachedMiss(benchmark::State& state) {
  Fixture& f = Shared();
  // Must match the absent name the fixture loaded, or the first pass would time an unremembered
  // miss.
  const std::string missing = "controls/general/missing";
  for (auto _ : state) benchmark::DoNotOptimize(f.system.Load(missing));
}
BENCHMARK(BM_CachedMiss);

}  // namespace
