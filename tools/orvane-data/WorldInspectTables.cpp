// The inspectors of the small world tables: script globals, quests, cut-scenes, sounds, races, skills
// and attributes, each read by the table's own chunk reader.
#include "Core/PdbFile.h"
#include "Objects/SAttributes.h"
#include "Objects/SQuests.h"
#include "Objects/SRaces.h"
#include "Objects/SScenes.h"
#include "Objects/SSkills.h"
#include "Objects/SSounds.h"
#include "Script/SScriptGlobals.h"
#include "WorldInspector.h"

namespace OrvaneData {
namespace {

void InspectGlobals(WorldInspection& inspection) {
  SScriptGlobals globals;
  inspection.Load(globals);
  inspection.elements = globals.records.Size();
  // A global is listed by its name alone, so the total equals the number of lines.
  for (SScriptGlobal* global : globals.records) inspection.Line("global", global->name.name);
}

void InspectQuests(WorldInspection& inspection) {
  SQuests quests;
  inspection.Load(quests);
  inspection.elements = quests.records.Size();
  for (SQuest* quest : quests.records)
    inspection.Line("quest", quest->name.name,
                    Field("title", quest->title) + Field("description", quest->description));
}

void InspectScenes(WorldInspection& inspection) {
  SScenes scenes;
  inspection.Load(scenes);
  inspection.elements = scenes.scenes.Size();
  // The names form a list of their own beside the scenes. They are printed first and are not part
  // of the total, which counts scenes only.
  for (SName* name : scenes.names) inspection.Line("scenename", name->name);
  for (SScene* scene : scenes.scenes) {
    inspection.Line("scene", scene->name.name,
                    Field("textA", scene->textA) + Field("musicKey", scene->musicKey) +
                        Field("pages", scene->pages.Size()));
    // Pages come straight after their scene, since a page line does not name it. They are not
    // counted in the total either.
    for (SScenePage* page : scene->pages)
      inspection.Line("page", page->picture, Field("text", page->text) + Field("thirdText", page->thirdText));
  }
}

void InspectSounds(WorldInspection& inspection) {
  {
    // The counts record once more, for the module counts that the bank does not keep.
    uint32_t at = inspection.cursor;
    // Read through a copy of the cursor, so the shared one still stands on the counts record when
    // Load reads it again. Passing the shared cursor here would make Load start one record late.
    std::unique_ptr<PdbRecord> record = inspection.database.ReadChunkRecord(at);
    inspection.archive.AttachRecord(*record);
    uint16_t firstForm = 0, secondForm = 0, sounds = 0;
    // All three counts have to be read together, but the third is dropped: the total is taken from
    // the loaded entries instead.
    SSounds::SerializeCounts(inspection.archive, firstForm, secondForm, sounds);
    inspection.Line("modules", "counts", Field("firstForm", firstForm) + Field("secondForm", secondForm));
  }
  SSounds sounds;
  inspection.Load(sounds);
  inspection.elements = sounds.entries.Size();
  for (SSound* sound : sounds.entries) {
    // Record and offset are printed only for a sound that is not external; for an external one an
    // empty string takes their place, so the line ends after the external field.
    inspection.Line(
        "sound", sound->name.name,
        Field("external", sound->external) +
            (sound->external ? std::string()
                             : Field("record", sound->recordIndex) + Field("offset", sound->dataOffset)));
  }
}

void InspectRaces(WorldInspection& inspection) {
  SRaces races;
  races.Init(nullptr);
  inspection.Load(races);
  // The rows are a fixed array, there whether or not the chunk filled them. With no kept records
  // the function stops here, leaving a total of 0 and no lines, instead of listing kCount unfilled
  // rows. Load has run by then, so the cursor has already moved on.
  if (races.keptRecords.Empty()) return;
  inspection.elements = SRaces::kCount;
  // Races are numbered from 0, while skills and attributes below start at 1. With a kCount of 3
  // this loop would visit rows 0, 1 and 2.
  for (int number = 0; number < SRaces::kCount; ++number) {
    const SRace& race = races.rows[number];
    inspection.Line(
        "race", race.key.name,
        Field("number", number) + Field("name", race.name.c_str()) + Field("ability", race.abilityName.name) +
            Field("description", race.description.name) + Field("extraName", race.extraName.name));
  }
}

void InspectSkills(WorldInspection& inspection) {
  SSkills skills;
  skills.Init(nullptr);
  inspection.Load(skills);
  if (skills.keptRecords.Empty()) return;
  inspection.elements = SSkills::kCount;
  // Runs from 1 up to and including kCount, so row 0 is passed over and the array needs kCount + 1
  // rows. The number printed is the index of the row.
  for (int number = 1; number <= SSkills::kCount; ++number) {
    const SSkill& skill = skills.rows[number];
    inspection.Line("skill", skill.key.name,
                    Field("number", number) + Field("name", skill.name) + Field("listName", skill.listName) +
                        Field("shortName", skill.shortName) + Field("attribute", skill.attribute) +
                        Field("grade", skill.grade) + Field("description", skill.description));
  }
}

void InspectAttributes(WorldInspection& inspection) {
  SAttributes attributes;
  attributes.Init(nullptr);
  inspection.Load(attributes);
  // The same check as for races and skills: an empty chunk ends with a total of 0.
  if (attributes.keptRecords.Empty()) return;
  inspection.elements = SAttributes::kCount;
  // Numbered from 1 like the skills, with row 0 left out.
  for (int number = 1; number <= SAttributes::kCount; ++number) {
    const SAttribute& attribute = attributes.rows[number];
    inspection.Line("attribute", attribute.key.name,
                    Field("number", number) + Field("name", attribute.name) +
                        Field("abbreviation", attribute.abbreviation));
  }
}

// Each table has its own chunk, so the order of these entries does not matter; the order of the
// listing comes from WorldChunkOrder in RunWorld.
RegisterChunkInspector globals(WorldChunk::kScriptGlobals, &InspectGlobals);
RegisterChunkInspector quests(WorldChunk::kQuests, &InspectQuests);
RegisterChunkInspector scenes(WorldChunk::kScenes, &InspectScenes);
RegisterChunkInspector sounds(WorldChunk::kSounds, &InspectSounds);
RegisterChunkInspector races(WorldChunk::kRaces, &InspectRaces);
RegisterChunkInspector skills(WorldChunk::kSkills, &InspectSkills);
RegisterChunkInspector attributes(WorldChunk::kAttributes, &InspectAttributes);

}  // namespace
}  // namespace OrvaneData
