// The inspector of chunk 25: every map object as the table reads it, with its fix-ups applied.
#include <cstdio>
#include <string>

#include "Core/PdbFile.h"
#include "MapObjects/SMapObjects.h"
#include "WorldInspector.h"

namespace OrvaneData {
namespace {

// With up to 8 digits for the value, a key of up to 19 characters fits in the buffer; snprintf
// cuts anything longer. The value has no leading zeros: 26 gives 0x1A.
std::string Hex(const char* key, uint32_t value) {
  char text[32];
  std::snprintf(text, sizeof(text), " %s=0x%X", key, value);
  return text;
}

void InspectMapObjects(WorldInspection& inspection) {
  SMapObjects objects;
  objects.Init(nullptr);
  // The table takes the shared cursor itself and has to leave it on the record after the chunk, as
  // the next inspector starts there.
  objects.LoadFromWorld(inspection.database, inspection.cursor, inspection.archive, inspection.version);
  inspection.elements = static_cast<uint32_t>(objects.objects.Size());
  for (const SMapObject* object : objects.objects) {
    std::string fields = Field("kind", object->kind) + Hex("flags", object->flags) +
                         Field("linked", object->linkedName) + Field("text", object->text) +
                         Field("sound1", object->sound1) + Field("sound2", object->sound2) +
                         Field("sound3", object->sound3) + Field("entryBits", object->entryBits);
    // The separate members are gathered in an array so that one loop can join them, in order, with
    // commas.
    const uint16_t places[] = {object->place0, object->place1, object->place2,
                               object->place3, object->place4, object->place5};
    std::string placeList;
    for (uint16_t place : places) placeList += (placeList.empty() ? "" : ",") + std::to_string(place);
    fields += " places=" + placeList;
    // The five values are printed only when the object has them, so a line without frameValues
    // differs from one whose values are all 0.
    if (object->hasFrameValues != 0) {
      const uint16_t values[] = {object->frameValue0, object->frameValue1, object->frameValue2,
                                 object->frameValue3, object->frameValue4};
      std::string valueList;
      for (uint16_t value : values) valueList += (valueList.empty() ? "" : ",") + std::to_string(value);
      fields += " frameValues=" + valueList;
    }
    std::string pictures;
    for (const char* picture : object->imageNames)
      pictures += (pictures.empty() ? "" : ",") + Escaped(picture);
    // The count stands before the names, so an object without pictures still shows 0 and an empty
    // pair of brackets.
    fields += Field("pictures", static_cast<long long>(object->imageNames.size())) + " [" + pictures + "]";
    fields += Field("variants", object->mediaVariants.Size());
    inspection.Line("mapobject", object->GetName(), fields);
  }
  // Has to follow the loop, which reads the objects and their names.
  objects.Clear();
}

RegisterChunkInspector mapObjects(WorldChunk::kMapObjects, &InspectMapObjects);

}  // namespace
}  // namespace OrvaneData
