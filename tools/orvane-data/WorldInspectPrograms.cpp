// The inspector of the named script programs, read by the game's own chunk reader.
#include "Script/SScriptProgram.h"
#include "Script/SScripts.h"
#include "WorldInspector.h"

namespace OrvaneData {
namespace {

void InspectPrograms(WorldInspection& inspection) {
  SScripts scripts;
  scripts.Load(inspection.database, inspection.cursor, inspection.archive, inspection.version);
  inspection.elements = scripts.programs.Size();
  for (SScriptProgram* program : scripts.programs)
    inspection.Line("program", program->name.name,
                    Field("kind", program->kind) + Field("length", program->length));
}

RegisterChunkInspector programs(WorldChunk::kPrograms, &InspectPrograms);

}  // namespace
}  // namespace OrvaneData
