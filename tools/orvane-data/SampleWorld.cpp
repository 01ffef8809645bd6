/*
 * Builds the game's tables for one sample package from its text files and writes the pictures and
 * external sounds its records name. The constructor does all the reading: it enters the names of
 * programs, pictures and variants in the shared name book, then runs one reader for each table
 * text that exists. Each reader raises its own flag, turns sections into records and enters the
 * names they define in the book. Record texts passed through Keep live in one store owned by the
 * object, because the tables hold bare pointers to them. AddChunks and AddMapObjects afterwards
 * hand out what was read, the former guided by the flags.
 */
#include "SampleWorld.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Core/WorldPath.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "NameBook.h"
#include "PictureList.h"
#include "SoundSynth.h"
#include "WorldText.h"
#include "common/BmpWriter.h"
#include "common/Canvas.h"
#include "common/RgbaImage.h"
#include "common/SourceText.h"

namespace fs = std::filesystem;

namespace OrvaneData {

namespace {

// Creates the missing folders first, because an ofstream opens files but makes no directories. The
// single check after the write also catches a failed open, since a stream that did not open stays
// in its failed state.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The file of a world name: "bres_intro1" is worlds/bres/intro1.
fs::path WorldFile(const fs::path& out, const std::string& name, const char* extension) {
  // The split is fixed at four characters, one separator and the rest. Callers must therefore have
  // checked that the name starts with the package id and an underscore and has at least six
  // characters; a name shorter than five would make substr(5) throw.
  return out / "worlds" / name.substr(0, 4) / (name.substr(5) + extension);
}

// The compiled-in row whose key the section names.
template <class Row, size_t Count>
Row& RowByKey(Row (&rows)[Count], const WorldTextSection& section) {
  // Returns a reference into the table itself, so callers change the row in place. A text can
  // reword existing rows but not add new ones. Fail has to leave by an exception, as there is no
  // row to return after it.
  for (Row& row : rows)
    if (row.key.Equals(section.name.c_str())) return row;
  section.Fail("\"" + section.name + "\" is not the key of a " + section.kind);
}

// A cut-scene picture: a sky shading from its top colour to the horizon, a sun or moon, layered hills
// and, at night, stars.
OrvaneTools::RgbaImage PaintScenePicture(const WorldTextSection& section) {
  using Colour = OrvaneTools::Canvas::Colour;
  const int width = section.GetNumber("width", 16, 1024);
  const int height = section.GetNumber("height", 16, 1024);
  auto hex = [&](const char* key) {
    const std::string& value = section.Get(key);
    // The check comes before stoul because stoul alone would take a sign, a 0x prefix or a shorter
    // number and would stop quietly at the first bad character. After it, six digits such as
    // ff8000 convert to 0xFF8000 and cannot overflow.
    if (value.size() != 6 || value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      section.FailField(key, "six hexadecimal digits");
    return Colour::Hex(static_cast<unsigned>(std::stoul(value, nullptr, 16)));
  };
  const Colour top = hex("sky"), horizon = hex("horizon"), land = hex("land"), light = hex("light");
  const int hills = section.GetNumber("hills", 1, 6);
  const bool stars = section.Get("stars") == "yes";
  OrvaneTools::RgbaImage image(width, height);
  OrvaneTools::Canvas canvas(image);
  const float w = float(width), h = float(height);
  // A shape function is negative inside the shape, so the constant -1 covers the whole canvas. The
  // blend reaches the pure horizon colour at 70% of the height: in a picture 200 high, row 70 is
  // an even mix and everything from row 140 down is horizon.
  canvas.Fill([](float, float) { return -1.0f; },
              [&](float, float y) { return top.Mix(horizon, std::min(1.0f, y / (h * 0.7f))); });
  if (stars) {
    // The fixed seed makes repeated runs give the same picture, and the unsigned arithmetic may
    // wrap without harm. Pictures of equal size get the same star positions.
    uint32_t seed = 77;
    // The number of stars follows the area: 320 by 200 gives 64000 / 900, which is 71 stars.
    for (int i = 0; i < width * height / 900; ++i) {
      seed = seed * 1664525u + 1013904223u;
      float x = float(seed % 10000) / 10000.0f * w;
      seed = seed * 1664525u + 1013904223u;
      // Stars stay in the upper 55% of the picture. They are drawn before the glow, the disc and
      // the hills, so those paint over them.
      float y = float(seed % 10000) / 10000.0f * h * 0.55f;
      canvas.Fill(OrvaneTools::Canvas::Circle(x, y, 0.9f), Colour(1, 1, 0.9f, 0.8f));
    }
  }
  const float sunX = w * 0.72f, sunY = h * 0.38f, sunR = h * 0.09f;
  // A soft glow around it.
  canvas.Fill(OrvaneTools::Canvas::Circle(sunX, sunY, sunR * 3.0f), [&](float x, float y) {
    // Falls from 1 at the centre to 0 at the edge of the glow, three disc radii out.
    float fade = 1.0f - std::hypot(x - sunX, y - sunY) / (sunR * 3.0f);
    // Squaring the fade softens the edge: the alpha is 0.35 at the centre and 0.0875 halfway out.
    // The fade is clamped before it is squared, since the square of a negative value would be
    // positive and brighten points outside the circle.
    return light.WithAlpha(0.35f * std::max(0.0f, fade) * std::max(0.0f, fade));
  });
  canvas.Fill(OrvaneTools::Canvas::Circle(sunX, sunY, sunR), light);
  // Layers are painted from the farthest to the nearest, so each covers the foot of the one
  // before. Reversing the order would hide the distant ridges.
  for (int layer = 0; layer < hills; ++layer) {
    // With three hills the base lines lie at 0.65, 0.75 and 0.85 of the height. Dividing by hills
    // + 1 keeps even the last one above 0.95, so some land stays visible.
    const float base = h * (0.55f + 0.4f * float(layer + 1) / float(hills + 1));
    const float amplitude = h * 0.06f / float(layer + 1);
    const float wave = 2.0f + float(layer) * 1.3f;
    // Distant layers take more of the horizon colour, 55% for the first and 27.5% for the second,
    // while nearer ones are also darkened by 12% a step. At the limit of six hills the factor is
    // still 0.4, so it does not go negative.
    const Colour shade = land.Mix(horizon, 0.55f / float(layer + 1)).Scaled(1.0f - 0.12f * float(layer));
    canvas.Fill(
        [=](float x, float y) {
          // The layer number shifts the phase of the first wave so that the ridges do not run
          // parallel. The result is negative for each point below the ridge, which fills the hill
          // down to the bottom edge.
          float ridge = base - amplitude * std::sin(x / w * wave * 3.14159f + float(layer)) -
                        amplitude * 0.4f * std::sin(x / w * wave * 7.1f);
          return ridge - y;
        },
        shade);
  }
  return image;
}

}  // namespace

SampleWorld::SampleWorld(const fs::path& source, const fs::path& out, const std::string& worldId,
                         NameBook& book)
    : worldId_(worldId), book_(book) {
  // These three tables have fixed rows that their texts only amend. They are set up before any
  // reader runs, because RowByKey searches the existing keys.
  races_.Init(nullptr);
  skills_.Init(nullptr);
  attributes_.Init(nullptr);
  const fs::path folder = source / "worlds" / worldId;
  // The id finds the world's sources; the game compares ids as written.
  if (!fs::is_directory(folder))
    throw std::runtime_error("the world id " + worldId + " names no folder worlds/" + worldId +
                             " of the sources");
  // Its programs, by the names entries run them by.
  if (fs::is_directory(folder / "scripts"))
    for (const auto& entry : fs::directory_iterator(folder / "scripts"))
      if (entry.path().extension() == ".ors")
        book_.Define(NameBook::Kind::kProgram, entry.path().stem().string());
  // Its pictures and media variants (the list is painted later).
  if (fs::exists(folder / "pictures.txt")) {
    // This relative name, not the path on disk, is what the name book gets as the place of a
    // picture or variant.
    const std::string listName = "worlds/" + worldId + "/pictures.txt";
    const PictureList::List list =
        PictureList::Parse(OrvaneTools::ReadSourceText(folder / "pictures.txt"), listName);
    for (const PictureList::Picture& picture : list.pictures)
      book_.AddPicture(picture.name, listName + " line " + std::to_string(picture.line));
    // Runs by index because variantLines is parallel to variants. A variant both defines its own
    // name and uses that of its base, so the two are entered separately.
    for (size_t i = 0; i < list.variants.size(); ++i) {
      book_.Define(NameBook::Kind::kVariant, list.variants[i].name);
      book_.UseField(
          *OrvaneTools::SourceFields::Find("pictures.txt variant", "base"), list.variants[i].baseName,
          listName + " line " + std::to_string(list.variantLines[i]) + ": variant " + list.variants[i].name);
    }
  }
  // A missing text leaves its flag false, and the package then gets no such chunk.
  if (fs::exists(folder / "globals.txt")) ReadGlobals(folder / "globals.txt");
  if (fs::exists(folder / "quests.txt")) ReadQuests(folder / "quests.txt");
  if (fs::exists(folder / "scenes.txt")) ReadScenes(folder / "scenes.txt", out);
  if (fs::exists(folder / "sounds.txt")) ReadSounds(folder / "sounds.txt", out);
  if (fs::exists(folder / "races.txt")) ReadRaces(folder / "races.txt");
  if (fs::exists(folder / "skills.txt")) ReadSkills(folder / "skills.txt");
  if (fs::exists(folder / "attributes.txt")) ReadAttributes(folder / "attributes.txt");
  if (fs::exists(folder / "mapobjects.txt")) ReadMapObjects(folder / "mapobjects.txt");
}

// Stores the text in a deque because push_back there leaves existing elements where they are, so
// pointers handed out earlier stay valid. A vector could move its strings when growing, and short
// strings often keep their characters inside the object itself.
const char* SampleWorld::Keep(const std::string& text) {
  texts_.push_back(text);
  return texts_.back().c_str();
}

void SampleWorld::ReadGlobals(const fs::path& file) {
  hasGlobals_ = true;
  for (const WorldTextSection& section : book_.ReadText(file)) {
    section.ExpectKind("global");
    // Scripts and saves know a global by its name alone.
    if (section.name.empty()) section.Fail("[global NAME]: the name is empty");
    auto global = std::make_unique<SScriptGlobal>();
    global->name.SetName(Keep(section.name));
    book_.Define(NameBook::Kind::kGlobal, section.name);
    globals_.records.Add(std::move(global));
  }
}

void SampleWorld::ReadQuests(const fs::path& file) {
  hasQuests_ = true;
  for (const WorldTextSection& section : book_.ReadText(file)) {
    section.ExpectKind("quest");
    auto quest = std::make_unique<SQuest>();
    quest->name.SetName(Keep(section.name));
    book_.Define(NameBook::Kind::kQuest, section.name);
    quest->title = Keep(section.Get("title"));
    quest->description = Keep(section.Get("description"));
    quests_.records.Add(std::move(quest));
  }
}

void SampleWorld::ReadScenes(const fs::path& file, const fs::path& out) {
  hasScenes_ = true;
  for (const WorldTextSection& section : book_.ReadText(file)) {
    // Sections are read in order and pages go to the latest scene. A picture section may stand
    // between them without ending that scene, so a page after it still joins the scene above.
    if (section.kind == "scene") {
      // Each scene is entered twice, in the list of names and in the list of scenes, in the same
      // order.
      auto name = std::make_unique<SName>();
      name->SetName(Keep(section.name));
      scenes_.names.Add(std::move(name));
      auto scene = std::make_unique<SScene>();
      scene->name.SetName(Keep(section.name));
      book_.Define(NameBook::Kind::kScene, section.name);
      if (const std::string* textA = section.Find("textA")) scene->textA = Keep(*textA);
      if (const std::string* music = section.Find("music")) scene->musicKey = Keep(*music);
      scenes_.scenes.Add(std::move(scene));
    } else if (section.kind == "page") {
      // Back() needs at least one scene, so a page ahead of the first one is refused here.
      if (scenes_.scenes.Empty()) section.Fail("a page belongs to the [scene] above it");
      auto page = std::make_unique<SScenePage>();
      // A dash marks a page without a picture and leaves the field as the new page has it.
      if (section.name != "-") page->picture = Keep(section.name);
      page->text = Keep(section.Get("text"));
      if (const std::string* script = section.Find("script")) page->thirdText = Keep(*script);
      scenes_.scenes.Back()->pages.Add(std::move(page));
    } else if (section.kind == "picture") {
      // WorldFile relies on this check. Five characters are compared with the id and its
      // underscore, so only a package with a four-character id can pass, and the length test
      // demands at least one character after them.
      if (section.name.compare(0, 5, worldId_ + "_") != 0 || section.name.size() < 6)
        section.Fail("a picture is named after its package");
      book_.Define(NameBook::Kind::kPicture, section.name);
      WriteFile(WorldFile(out, section.name, ".bmp"),
                OrvaneTools::BmpWriter::Write(PaintScenePicture(section), 32));
    } else {
      section.Fail("expected [scene NAME], [page PICTURE] or [picture NAME]");
    }
  }
}

void SampleWorld::ReadSounds(const fs::path& file, const fs::path& out) {
  hasSounds_ = true;
  for (const WorldTextSection& section : book_.ReadText(file)) {
    section.ExpectKind("sound");
    std::vector<uint8_t> wave;
    // An invalid_argument thrown while the wave is made says nothing of the text it came from, so
    // it is reported again on the section's kind field.
    try {
      wave = SoundSynth::WorldSound(section.Get("kind"), section.GetNumber("length", 1, 3000),
                                    float(section.GetNumber("pitch", 20, 12000)));
    } catch (const std::invalid_argument& e) {
      section.FailField("kind", e.what());
    }
    OrvaneTools::WorldSound sound;
    sound.name = section.name;
    book_.Define(NameBook::Kind::kSound, section.name);
    // Find comes first so that the field may be left out; such a sound is stored in the record.
    sound.external = section.Find("external") != nullptr && section.Get("external") == "yes";
    if (sound.external) {
      if (section.name.compare(0, 5, worldId_ + "_") != 0 || section.name.size() < 6)
        section.Fail("an external sound is named after its package");
      // The game finds the file by the resource id of the name alone.
      const std::string id = WorldPath::FromString(section.name);
      if (!Daxo::ResourceSystem::IsValidId(id))
        section.Fail("an external sound's file is found by its name, and \"" + id + "\" is no resource id");
      // An external sound's wave goes to its own file and the record's wave stays empty. Otherwise
      // the samples are moved into the record.
      WriteFile(WorldFile(out, section.name, ".wav"), wave);
    } else {
      sound.wave = std::move(wave);
    }
    sounds_.push_back(std::move(sound));
  }
}

void SampleWorld::ReadRaces(const fs::path& file) {
  hasRaces_ = true;
  for (const WorldTextSection& section : book_.ReadText(file)) {
    section.ExpectKind("race");
    SRace& race = RowByKey(races_.rows, section);
    race.name = section.Get("name");
    // The subtraction gives the row's index, so the third row yields 2. It works only because race
    // is a reference into the array; a copy would have an unrelated address.
    book_.SetRaceName(int(&race - races_.rows), race.name);
    race.abilityName.SetName(section.Get("ability").c_str());
    race.description.SetName(section.Get("description").c_str());
    if (const std::string* extra = section.Find("extraName")) race.extraName.SetName(extra->c_str());
  }
}

void SampleWorld::ReadSkills(const fs::path& file) {
  hasSkills_ = true;
  for (const WorldTextSection& section : book_.ReadText(file)) {
    section.ExpectKind("skill");
    SSkill& skill = RowByKey(skills_.rows, section);
    skill.name = Keep(section.Get("name"));
    book_.Define(NameBook::Kind::kSkill, skill.name);
    skill.listName = Keep(section.Get("listName"));
    skill.shortName = Keep(section.Get("shortName"));
    skill.description = Keep(section.Get("description"));
    // Attributes are counted from 1 here, so 0 is refused.
    skill.attribute = static_cast<uint8_t>(section.GetNumber("attribute", 1, SAttributes::kCount));
    skill.grade = static_cast<uint8_t>(section.GetNumber("grade", 0, 255));
  }
}

void SampleWorld::ReadAttributes(const fs::path& file) {
  hasAttributes_ = true;
  for (const WorldTextSection& section : book_.ReadText(file)) {
    section.ExpectKind("attribute");
    SAttribute& attribute = RowByKey(attributes_.rows, section);
    attribute.name = Keep(section.Get("name"));
    attribute.abbreviation = Keep(section.Get("abbreviation"));
    // Both the full name and the abbreviation are defined, so other texts may use either.
    book_.Define(NameBook::Kind::kAttribute, attribute.name);
    book_.Define(NameBook::Kind::kAttribute, attribute.abbreviation);
  }
}

namespace {

// "a,b,c" as its parts; "-" stands for an empty part.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  // Only spaces around a part are trimmed, so "a, -,b" gives "a", an empty part and "b". An empty
  // text gives no parts, and a comma at the very end adds none. A part made of spaces alone
  // becomes empty, as npos + 1 wraps to 0 in the second erase.
  while (std::getline(in, part, ',')) {
    part.erase(0, part.find_first_not_of(' '));
    part.erase(part.find_last_not_of(' ') + 1);
    parts.push_back(part == "-" ? std::string() : part);
  }
  return parts;
}

// Takes the text apart from the field so that one part of a list can be converted while an error
// still points at the whole field. The upper bound makes the cast lossless.
uint16_t ListNumber(const WorldTextSection& section, const WorldTextField& field, const std::string& text) {
  return static_cast<uint16_t>(section.FieldNumber(field, text, 0, 0xFFFF, 0));
}

}  // namespace

void SampleWorld::ReadMapObjects(const fs::path& file) {
  hasMapObjects_ = true;
  mapObjects_.Init(nullptr);
  for (const WorldTextSection& section : book_.ReadText(file)) {
    section.ExpectKind("mapobject");
    std::unique_ptr<SMapObject> object = mapObjects_.CreateObject(section.GetNumber("kind", 1, 43));
    object->name.SetName(Keep(section.name));
    // A missing field and an empty one both become null, so the record does not tell them apart.
    auto text = [&](const char* key) -> const char* {
      const std::string* value = section.Find(key);
      return value != nullptr && !value->empty() ? Keep(*value) : nullptr;
    };
    object->description = text("description");
    object->linkedName = text("linked");
    object->text = text("text");
    object->sound1 = text("sound1");
    object->sound2 = text("sound2");
    object->sound3 = text("sound3");
    book_.Define(NameBook::Kind::kMapObject, section.name);
    if (const WorldTextField* flags = section.FindField("flags"))
      object->flags = ListNumber(section, *flags, flags->value);
    if (const WorldTextField* bits = section.FindField("entryBits"))
      object->entryBits = static_cast<uint8_t>(ListNumber(section, *bits, bits->value) & 0xFF);
    if (const WorldTextField* places = section.FindField("places")) {
      std::vector<std::string> parts = SplitList(places->value);
      if (parts.size() != 6) section.FailField(*places, "six numbers");
      // The pointers follow the order of the list, so the first number goes to place0. The count
      // was checked just before, which keeps parts[i] within bounds.
      uint16_t* fields[] = {&object->place0, &object->place1, &object->place2,
                            &object->place3, &object->place4, &object->place5};
      for (size_t i = 0; i < 6; ++i) *fields[i] = ListNumber(section, *places, parts[i]);
    }
    if (const WorldTextField* frames = section.FindField("frameValues")) {
      std::vector<std::string> parts = SplitList(frames->value);
      if (parts.size() != 5) section.FailField(*frames, "five numbers");
      // Set only when the field is present, which lets five zeros differ from no values at all.
      object->hasFrameValues = 1;
      uint16_t* fields[] = {&object->frameValue0, &object->frameValue1, &object->frameValue2,
                            &object->frameValue3, &object->frameValue4};
      for (size_t i = 0; i < 5; ++i) *fields[i] = ListNumber(section, *frames, parts[i]);
    }
    // A dash becomes a null entry instead of being dropped, so the pictures after it keep their
    // positions. Such entries also count towards the minimum below.
    for (const std::string& picture : SplitList(section.Get("pictures")))
      object->imageNames.push_back(picture.empty() ? nullptr : Keep(picture));
    if (static_cast<int>(object->imageNames.size()) < SMapObjects::MinimumImageNames(object->kind))
      section.FailField("pictures", "kind " + std::to_string(object->kind) + " needs " +
                                        std::to_string(SMapObjects::MinimumImageNames(object->kind)) +
                                        " pictures");
    mapObjects_.objects.Add(std::move(object));
  }
}

void SampleWorld::AddMapObjects(OrvaneTools::MapObjectsByName& known) const {
  for (const SMapObject* object : mapObjects_.objects) known.emplace(object->GetName(), object);
}

// The flags decide, not the number of records: the races, skills and attributes tables have rows
// even when no text was read, and a text without sections still asks for its chunk.
void SampleWorld::AddChunks(OrvaneTools::WorldRecordWriter& writer) {
  using OrvaneTools::WorldRecordWriter;
  if (hasGlobals_) writer.SetChunk(WorldChunk::kScriptGlobals, WorldRecordWriter::TableChunk(globals_));
  if (hasQuests_) writer.SetChunk(WorldChunk::kQuests, WorldRecordWriter::TableChunk(quests_));
  if (hasScenes_) writer.SetChunk(WorldChunk::kScenes, WorldRecordWriter::TableChunk(scenes_));
  if (hasSounds_) writer.SetChunk(WorldChunk::kSounds, OrvaneTools::SoundChunk(sounds_));
  if (hasRaces_) writer.SetChunk(WorldChunk::kRaces, WorldRecordWriter::TableChunk(races_));
  if (hasSkills_) writer.SetChunk(WorldChunk::kSkills, WorldRecordWriter::TableChunk(skills_));
  if (hasAttributes_) writer.SetChunk(WorldChunk::kAttributes, WorldRecordWriter::TableChunk(attributes_));
  if (hasMapObjects_) writer.SetChunk(WorldChunk::kMapObjects, WorldRecordWriter::TableChunk(mapObjects_));
}

}  // namespace OrvaneData
