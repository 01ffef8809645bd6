// A named script program from outside: the input's first byte picks the world version, the rest is a
// program record (tag, name, kind, length, program), so the program lies at any offset. The chunk is
// read through SScripts::Load and every program runs twice against functions that give values.
#include <string>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Game/SEngineManager.h"
#include "Script/SEngineRun.h"
#include "Script/SScripts.h"
#include "support/Fuzz.h"
#include "support/WorldFixtures.h"

ORVANE_FUZZ_TARGET(data, size) {
  if (size < 1) return;
  const int version = data[0] & 1 ? 52 : 51;
  OrvaneTest::OpenedWorld world(
      OrvaneTest::DatabaseImage({{39, 0, 1, 0}, OrvaneTest::Bytes(data + 1, data + size)}));
  PdbFile& file = world.file();
  if (!file.IsOpen()) return;

  SEngineRun run;
  run.Init(nullptr);
  SEngineManager manager;
  manager.Link(&run);
  // Every function gives a value, a text for odd ids; one of them fails as a missing target does.
  manager.SetCallHandler([](const SScriptFunction& function, const char*, SScriptValue& first, SScriptValue&,
                            SScriptValue&, std::optional<SScriptValue>& result) {
    if (function.id == 150) return 12;
    if (function.id % 2)
      result = SScriptValue::FromText(first.GetText() + "\\g");
    else
      result = SScriptValue(function.id);
    return 0;
  });
  SScripts scripts;
  scripts.engineRun = &run;
  scripts.engineManager = &manager;
  uint32_t cursor = 4000;
  SArchive archive(nullptr);
  scripts.Load(file, cursor, archive, version);
  for (int pass = 0; pass < 2; ++pass) {
    for (const SScriptProgram* program : scripts.programs) scripts.Run(program->GetName());
  }
}
