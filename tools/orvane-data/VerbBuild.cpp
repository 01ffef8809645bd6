// orvane-data build: makes the sample data from the readable sources in sampledata/.
#include <signal.h>
#include <unistd.h>
#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/PdbWriter.h"
#include "Game/SSaveManager.h"
#include "GameOrder.h"
#include "InterfaceList.h"
#include "InterfacePainter.h"
#include "NameBook.h"
#include "PictureList.h"
#include "ProgramPainter.h"
#include "SampleCreatures.h"
#include "SampleItems.h"
#include "SampleWorld.h"
#include "SoundSynth.h"
#include "SourceNames.h"
#include "Verb.h"
#include "common/BmpWriter.h"
#include "common/Canvas.h"
#include "common/DdsWriter.h"
#include "common/FontFigures.h"
#include "common/MapSource.h"
#include "common/PngWriter.h"
#include "common/RawBitmapWriter.h"
#include "common/ScriptAssembler.h"
#include "common/ScriptCheck.h"
#include "common/ScriptChunkWriter.h"
#include "common/SourceText.h"
#include "common/WorldRecordWriter.h"
#include "common/ZipArchive.h"

#ifndef ORVANE_SAMPLEDATA_DIR
#define ORVANE_SAMPLEDATA_DIR "sampledata"
#endif

namespace fs = std::filesystem;

namespace OrvaneData {
namespace {

constexpr const char* kMarker = ".orvane-sample-data";
constexpr const char* kFontFile = OrvaneTools::FontFigures::kSampleSource;
constexpr const char* kCaptionFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kFontLicence = "/usr/share/doc/fonts-dejavu-core/copyright";

// A built file whole, as bytes.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The rows of a table of "KEY VALUE..." lines with '#' comments, split on blanks, with their lines.
std::vector<OrvaneTools::SourceRow> ReadRows(const fs::path& path) {
  return OrvaneTools::ParseSourceRows(OrvaneTools::ReadSourceText(path));
}

// A whole number of a table's word within [low, high]; anything else is an error naming the table's
// line and the word's field.
int RowNumber(const std::string& file, const OrvaneTools::SourceRow& row, size_t word, const char* field,
              int low, int high) {
  const std::string& text = row.words[word];
  const std::optional<long> value = OrvaneTools::WholeNumber(text);
  if (!value || *value < low || *value > high)
    throw std::runtime_error(OrvaneTools::AtLine(file, row.line,
                                                 row.words[0] + " " + field + ": \"" + text +
                                                     "\" is not a number from " + std::to_string(low) +
                                                     " to " + std::to_string(high)));
  return int(*value);
}

// A world's surface.txt (if it has one), each row once and of a key of the field table, into the world's
// header: the prefix must name the world's surface tiles, since play finds a tile's neighbours by the prefix
// and the two numbers after it. The line of the start row, 0 without one.
int ReadSurface(const fs::path& surface, const OrvaneTools::WorldMaps& maps,
                OrvaneTools::WorldRecordWriter::Header& header, NameBook& names) {
  const std::string file = surface.string();
  std::map<std::string, int> given;
  int prefixLine = 0, startLine = 0;
  for (const OrvaneTools::SourceRow& row :
       fs::exists(surface) ? ReadRows(surface) : std::vector<OrvaneTools::SourceRow>{}) {
    const std::vector<std::string>& line = row.words;
    const OrvaneTools::SourceFields::Field* field = OrvaneTools::SourceFields::Find("surface.txt", line[0]);
    const size_t words = line[0] == "size" ? 3 : 2;
    if (field == nullptr || line.size() != words)
      throw std::runtime_error(
          OrvaneTools::AtLine(file, row.line, "expected prefix NAME, size W H, worldmap NAME or start CODE"));
    if (const auto [first, added] = given.emplace(line[0], row.line); !added)
      throw std::runtime_error(OrvaneTools::AtLine(file, row.line,
                                                   line[0] + " is given twice, first at line " +
                                                       std::to_string(first->second) + ": only one is read"));
    if (line[0] == "prefix") {
      header.surfacePrefix = line[1];
      prefixLine = row.line;
    } else if (line[0] == "size") {
      header.surfaceWidth = uint16_t(RowNumber(file, row, 1, "width", 0, 65535));
      header.surfaceHeight = uint16_t(RowNumber(file, row, 2, "height", 0, 65535));
    } else if (line[0] == "worldmap") {
      header.worldMapName = line[1];
      names.UseField(*field, line[1], file + " line " + std::to_string(row.line) + ":");
    } else {
      header.kind = uint8_t(RowNumber(file, row, 1, "code", 0, 255));
      startLine = row.line;
    }
  }
  const std::string& prefix = header.surfacePrefix;
  bool named = false;
  for (const OrvaneTools::MapSource& map : maps.maps) {
    if (!map.surface) continue;
    const bool numbered = map.name.size() == prefix.size() + 4 &&
                          map.name.compare(0, prefix.size(), prefix) == 0 &&
                          std::all_of(map.name.begin() + long(prefix.size()), map.name.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
    named = named || numbered;
    if (!numbered)
      throw std::runtime_error(
          (prefixLine != 0
               ? OrvaneTools::AtLine(file, prefixLine, "the prefix \"" + prefix + "\" does not name")
               : file + ": no prefix line names") +
          " the surface tile " + map.name + " (" + map.file +
          ") as the prefix and two two-digit numbers: play finds a tile's neighbours by them, and the party "
          "could not walk off it");
  }
  if (prefixLine != 0 && !named)
    throw std::runtime_error(OrvaneTools::AtLine(
        file, prefixLine,
        "the prefix \"" + prefix + "\" names no surface tile of the world: no map has a \"surface\" line"));
  return startLine;
}

// A world's named programs: one source file NAME.ors per program, in name order, each assembled where it
// will lie in its record and walked as the game's interpreter runs it, so that a program play could not
// run is refused naming its file and line.
std::vector<OrvaneTools::ScriptChunkWriter::Program> ReadScripts(const fs::path& folder, int version,
                                                                 NameBook& names) {
  std::vector<OrvaneTools::ScriptChunkWriter::Program> programs;
  if (!fs::is_directory(folder)) return programs;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".ors") continue;
    OrvaneTools::ScriptChunkWriter::Program program{entry.path().stem().string(),
                                                    OrvaneTools::ReadSourceText(entry.path())};
    try {
      const uint32_t offset =
          OrvaneTools::ScriptChunkWriter::ProgramOffset(program.name, version, program.kind);
      names.UseScript(
          OrvaneTools::ScriptCheck::Compile(program.source, offset), offset, entry.path().string(),
          [](int line) { return line; }, program.name);
    } catch (const OrvaneTools::ScriptAssembler::Error& error) {
      throw std::runtime_error(entry.path().string() + " " + error.what());
    }
    programs.push_back(std::move(program));
  }
  std::sort(programs.begin(), programs.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return programs;
}

std::vector<uint8_t> DatabaseImage(const char* name, const char* type,
                                   const std::map<int, std::vector<uint8_t>>& records) {
  PdbWriter writer(nullptr, nullptr);
  writer.header.Init(false, false);
  writer.header.SetName(name);
  std::memcpy(writer.header.type, type, 4);
  std::memcpy(writer.header.creator, "Orva", 4);
  for (const auto& [id, bytes] : records)
    writer.AddRecord(uint16_t(id), bytes.data(), uint32_t(bytes.size()));
  std::vector<uint8_t> image;
  writer.BuildImage(image);
  return image;
}

// A contact sheet of small pictures on a checkerboard, for looking at the set in one go.
void AddToSheet(std::vector<OrvaneTools::RgbaImage>& sheets, const OrvaneTools::RgbaImage& picture, int& x,
                int& y, int& rowHeight) {
  const int kSheet = 1600;
  if (picture.width > kSheet || picture.height > 600) return;
  if (sheets.empty() || x + picture.width > kSheet) {
    x = 4;
    y += rowHeight + 4;
    rowHeight = 0;
  }
  if (sheets.empty() || y + picture.height > kSheet) {
    sheets.emplace_back(kSheet, kSheet);
    auto& sheet = sheets.back();
    for (int j = 0; j < kSheet; ++j)
      for (int i = 0; i < kSheet; ++i) {
        uint8_t v = ((i / 8 + j / 8) % 2) ? 70 : 90;
        uint8_t* p = sheet.At(i, j);
        p[0] = p[1] = p[2] = v;
        p[3] = 255;
      }
    x = 4;
    y = 4;
    rowHeight = 0;
  }
  auto& sheet = sheets.back();
  for (int j = 0; j < picture.height; ++j)
    for (int i = 0; i < picture.width; ++i) {
      const uint8_t* s = picture.At(i, j);
      uint8_t* d = sheet.At(x + i, y + j);
      for (int k = 0; k < 3; ++k) d[k] = uint8_t((s[k] * s[3] + d[k] * (255 - s[3])) / 255);
    }
  x += picture.width + 4;
  rowHeight = std::max(rowHeight, picture.height);
}

// Block compression is most of a build's time and every build of the same source asks for the same
// blocks, so finished DXT1 files are kept under the user's cache folder, named by two independent
// 64-bit hashes of the picture. A cache that cannot be read or written only costs the time.
std::vector<uint8_t> CachedDxt1(const OrvaneTools::RgbaImage& image) {
  uint64_t a = 0xcbf29ce484222325ull;
  uint64_t b = 0x84222325cbf29ce4ull;
  const auto mix = [&](uint8_t byte) {
    a = (a ^ byte) * 0x100000001b3ull;
    b = (b + byte + 1) * 0x9e3779b97f4a7c15ull;
    b ^= b >> 29;
  };
  for (int v : {image.width, image.height})
    for (int i = 0; i < 4; ++i) mix(uint8_t(uint32_t(v) >> (8 * i)));
  for (uint8_t byte : image.pixels) mix(byte);
  const char* cacheHome = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  fs::path folder;
  if (cacheHome != nullptr && *cacheHome == '/')
    folder = fs::path(cacheHome) / "orvane-data" / "dxt1";
  else if (home != nullptr && *home == '/')
    folder = fs::path(home) / ".cache" / "orvane-data" / "dxt1";
  char name[40];
  std::snprintf(name, sizeof name, "%016llx%016llx", static_cast<unsigned long long>(a),
                static_cast<unsigned long long>(b));
  const size_t size = 128 + size_t(image.width / 4) * size_t(image.height / 4) * 8;
  if (!folder.empty()) {
    std::ifstream in(folder / name, std::ios::binary);
    std::vector<uint8_t> bytes(size);
    if (in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)) && in.peek() == EOF &&
        std::memcmp(bytes.data(), "DDS ", 4) == 0)
      return bytes;
  }
  std::vector<uint8_t> bytes = OrvaneTools::DdsWriter::Write(image, OrvaneTools::DdsWriter::Format::Dxt1);
  if (!folder.empty()) {
    // Written aside and renamed, so that builds running at once never read half a file.
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path part = folder / (std::string(name) + "." + std::to_string(::getpid()));
    {
      std::ofstream out(part, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      if (!out) error = std::make_error_code(std::errc::io_error);
    }
    if (!error) fs::rename(part, folder / name, error);
    if (error) fs::remove(part, error);
  }
  return bytes;
}

// The files a build wrote under its folder, relative to it, in name order.
std::vector<fs::path> BuiltFiles(const fs::path& out) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(out))
    if (entry.is_regular_file() && entry.path().filename() != kMarker)
      files.push_back(fs::relative(entry.path(), out));
  std::sort(files.begin(), files.end());
  return files;
}

// A world's tables, maps and programs as read from its texts.
struct ReadWorld {
  std::unique_ptr<SampleItems> items;
  std::unique_ptr<SampleCreatures> creatures;
  std::unique_ptr<OrvaneTools::WorldMaps> maps;
  std::unique_ptr<SampleWorld> world;
  std::vector<OrvaneTools::ScriptChunkWriter::Program> programs;
  OrvaneTools::WorldRecordWriter::Header header;
};

// Where the author wrote each record of a world's database, from the first record of each chunk the
// writer wrote: the text of its table, a map's file for the map's five records, a program's file for its
// record. Records of many named things (the maps' tables of names, the monster looks and types) are
// found by the name the game's report quotes.
std::map<uint16_t, RecordSource> WorldRecordSources(const fs::path& folder, const ListedWorld& world,
                                                    const ReadWorld& tables,
                                                    const std::map<WorldChunk, uint16_t>& starts) {
  const auto text = [&](const char* name) { return (folder / name).string(); };
  const auto whole = [&](const char* name) { return RecordSource{text(name), 0, {}}; };
  std::vector<std::string> mapFiles;
  for (const OrvaneTools::MapSource& map : tables.maps->maps)
    mapFiles.push_back((folder / "maps" / (map.name + ".txt")).string());
  const RecordSource maps{(folder / "maps").string(), 0, mapFiles};
  const std::map<WorldChunk, RecordSource> chunks = {
      {WorldChunk::kMedia, {text("pictures.txt"), 0, {text("pictures.txt"), text("scenes.txt")}}},
      {WorldChunk::kWorldMap, whole("surface.txt")},
      {WorldChunk::kAbilities, whole("abilities.txt")},
      {WorldChunk::kAlchemy, whole("alchemy.txt")},
      {WorldChunk::kDiseases, whole("diseases.txt")},
      {WorldChunk::kScriptGlobals, whole("globals.txt")},
      {WorldChunk::kItemTypes, whole("items.txt")},
      {WorldChunk::kMapObjects, whole("mapobjects.txt")},
      {WorldChunk::kLocalMapObjects, maps},
      {WorldChunk::kLocalItemTypes, maps},
      {WorldChunk::kLocalMediaVariants, maps},
      {WorldChunk::kMonsterTypes, {text("monsters.txt"), 0, {text("looks.txt"), text("monsters.txt")}}},
      {WorldChunk::kLocalMonsterTypes, maps},
      {WorldChunk::kConversations, whole("conversations.txt")},
      {WorldChunk::kFaces, whole("faces.txt")},
      {WorldChunk::kNpcTypes, whole("npcs.txt")},
      {WorldChunk::kQuests, whole("quests.txt")},
      {WorldChunk::kScenes, whole("scenes.txt")},
      {WorldChunk::kSkies, whole("skies.txt")},
      {WorldChunk::kPrograms, {(folder / "scripts").string(), 0, {}}},
      {WorldChunk::kSounds, whole("sounds.txt")},
      {WorldChunk::kSpellEffects, whole("spelleffects.txt")},
      {WorldChunk::kSpells, whole("spells.txt")},
      {WorldChunk::kInteriorPictures, whole("interiors.txt")},
      {WorldChunk::kRaces, whole("races.txt")},
      {WorldChunk::kSkills, whole("skills.txt")},
      {WorldChunk::kAttributes, whole("attributes.txt")},
      {WorldChunk::kMaps, maps},
  };
  std::map<uint16_t, RecordSource> sources;
  // The header: the world's row of its list, with its id and title.
  sources[OrvaneTools::WorldRecordWriter::kHeaderRecord] = {world.list, world.line, {}};
  for (const auto& [chunk, first] : starts) {
    const auto known = chunks.find(chunk);
    if (known != chunks.end()) sources[first] = known->second;
  }
  // The programs' chunk: its count record, then one record per program in name order.
  if (const auto programs = starts.find(WorldChunk::kPrograms); programs != starts.end())
    for (size_t i = 0; i < tables.programs.size(); ++i)
      sources[uint16_t(programs->second + 1 + i)] = {
          (folder / "scripts" / (tables.programs[i].name + ".ors")).string(), 0, {}};
  uint16_t base = OrvaneTools::WorldMaps::kFirstMapRecord;
  for (const std::string& file : mapFiles) {
    sources[base] = {file, 0, {}};
    base = uint16_t(base + 5);
  }
  return sources;
}

// A picture as a file of the resources: large opaque ones as DDS, the others as 32-bit BMP.
void WritePictureFile(const fs::path& out, const std::string& resource, const OrvaneTools::RgbaImage& image) {
  bool large = image.width * image.height >= 512 * 512 && image.width % 4 == 0 && image.height % 4 == 0;
  if (large) {
    WriteBytes(out / (resource + ".dds"), CachedDxt1(image));
  } else {
    WriteBytes(out / (resource + ".bmp"), OrvaneTools::BmpWriter::Write(image, 32));
  }
}

// A listed picture as its look paints it; one that stands on a foot has its look painted in the rows
// above the foot and moved down until its lowest painted row meets them, the rows below left empty.
OrvaneTools::RgbaImage PaintListed(const InterfacePainter& painter, const PictureList::Picture& picture) {
  if (picture.footRows == 0) return painter.Paint(picture.request);
  InterfacePainter::Request above = picture.request;
  above.height -= picture.footRows;
  const OrvaneTools::RgbaImage look = painter.Paint(above);
  int lowest = look.height - 1;
  auto painted = [&look](int y) {
    for (int x = 0; x < look.width; ++x)
      if (look.At(x, y)[3] != 0) return true;
    return false;
  };
  while (lowest > 0 && !painted(lowest)) --lowest;
  const int shift = look.height - 1 - lowest;
  OrvaneTools::RgbaImage image(look.width, picture.request.height);
  for (int y = 0; y + shift < look.height; ++y)
    std::copy(look.At(0, y), look.At(0, y) + size_t(look.width) * 4, image.At(0, y + shift));
  return image;
}

// A package's media chunk: the pictures its list paints (files under worlds/<id>/ or raw records) and
// its variants, then every other picture file that the build put under worlds/<id>/.
OrvaneTools::WorldRecordWriter::MediaChunk PackageMedia(
    const fs::path& source, const fs::path& out, const std::string& worldId, const InterfacePainter& painter,
    const std::function<void(const OrvaneTools::RgbaImage&)>& show) {
  OrvaneTools::WorldRecordWriter::MediaChunk chunk;
  const std::string listName = "worlds/" + worldId + "/pictures.txt";
  std::set<std::string> listed;
  if (fs::exists(source / listName)) {
    PictureList::List list = PictureList::Parse(OrvaneTools::ReadSourceText(source / listName), listName);
    for (const PictureList::Picture& picture : list.pictures) {
      if (picture.name.compare(0, 5, worldId + "_") != 0)
        throw std::runtime_error(listName + " line " + std::to_string(picture.line) + ": \"" + picture.name +
                                 "\" is not named after the package");
      OrvaneTools::RgbaImage image;
      try {
        image = PaintListed(painter, picture);
      } catch (const std::exception& e) {
        throw std::runtime_error(listName + " line " + std::to_string(picture.line) + ": " + e.what());
      }
      OrvaneTools::WorldRecordWriter::MediaPicture entry{picture.name, picture.scale, {}};
      if (picture.record) {
        entry.raw = OrvaneTools::RawBitmapWriter::Write(image);
      } else {
        WritePictureFile(out, "worlds/" + worldId + "/" + picture.name.substr(5), image);
      }
      listed.insert(picture.name);
      chunk.pictures.push_back(std::move(entry));
      show(image);
    }
    chunk.variants = list.variants;
  }
  const fs::path folder = out / "worlds" / worldId;
  if (fs::is_directory(folder)) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".bmp" && extension != ".dds")) continue;
      fs::path rest = fs::relative(entry.path(), folder);
      rest.replace_extension();
      found.push_back(worldId + "_" + rest.generic_string());
    }
    std::sort(found.begin(), found.end());
    for (const std::string& name : found)
      if (listed.insert(name).second) chunk.pictures.push_back({name, 1.0f, {}});
  }
  return chunk;
}

// What a build killed before its end left beside its output, each named after the build's process: its
// building folder, the output it had moved aside, its part of the zip. Those of a process that no longer
// runs go; an output moved aside comes back where nothing took its place. A build that runs keeps its own.
void ClearKilledBuilds(const fs::path& out, const fs::path& pak) {
  const auto killed = [](const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
      return false;
    const pid_t pid = pid_t(std::stol(name.substr(prefix.size())));
    // Only a process that is not there at all: one of another user's still runs.
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
  };
  const auto ours = [](const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder, error) &&
           (fs::exists(folder / kMarker, error) || fs::is_empty(folder, error));
  };
  const auto beside = [](const fs::path& path) {
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(path.parent_path(), error), end; !error && it != end; it.increment(error))
      found.push_back(it->path());
    return found;
  };
  std::error_code ignored;
  const std::string name = "." + out.filename().string();
  for (const fs::path& left : beside(out)) {
    const std::string leftName = left.filename().string();
    if (killed(leftName, name + ".building-") && ours(left)) {
      fs::remove_all(left, ignored);
    } else if (killed(leftName, name + ".earlier-") && ours(left)) {
      if (fs::exists(out, ignored))
        fs::remove_all(left, ignored);
      else
        fs::rename(left, out, ignored);
    }
  }
  if (pak.empty()) return;
  const fs::path zip = fs::absolute(pak);
  for (const fs::path& left : beside(zip))
    if (killed(left.filename().string(), "." + zip.filename().string() + ".part-") &&
        fs::is_regular_file(left, ignored))
      fs::remove(left, ignored);
}

int RunBuild(const std::vector<std::string>& args) {
  fs::path out, source = ORVANE_SAMPLEDATA_DIR, pak, previews;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--source" && i + 1 < args.size()) {
      source = args[++i];
    } else if (args[i] == "--pak" && i + 1 < args.size()) {
      pak = args[++i];
    } else if (args[i] == "--previews" && i + 1 < args.size()) {
      previews = args[++i];
    } else if (out.empty() && !args[i].empty() && args[i][0] != '-') {
      out = args[i];
    } else {
      std::fprintf(stderr, "orvane-data build: unexpected argument \"%s\"\n", args[i].c_str());
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: orvane-data build OUTDIR [--source DIR] [--pak FILE] [--previews DIR]\n");
    return 2;
  }
  // The large pictures are shown in files of their own, written with the contact sheets.
  std::vector<std::pair<std::string, OrvaneTools::RgbaImage>> previewFiles;

  // The build goes into a folder beside the output and takes its place only once the game opens what
  // it holds: a refused build leaves nothing behind, and an earlier build stays as it was.
  out = fs::absolute(out).lexically_normal();
  if (!out.has_filename()) out = out.parent_path();
  const std::string pid = std::to_string(::getpid());
  const fs::path building = out.parent_path() / ("." + out.filename().string() + ".building-" + pid);
  fs::path pakPart;
  bool started = false;
  try {
    ClearKilledBuilds(out, pak);
    // Only a folder that an earlier build made is replaced; anything else is left alone.
    if (fs::exists(out)) {
      if (!fs::is_directory(out)) throw std::runtime_error(out.string() + " is not a folder");
      if (!fs::is_empty(out) && !fs::exists(out / kMarker))
        throw std::runtime_error(out.string() +
                                 " holds files that are not sample data; choose another folder");
    }
    started = true;
    fs::remove_all(building);
    fs::create_directories(building);
    WriteBytes(building / kMarker, {});

    // Every source is read and checked first, in the order the game opens the worlds: the checks need
    // no painting. A world may name the item classes, monster looks and types of the worlds the game
    // opens before it.
    const std::vector<ListedWorld> worlds =
        GameOrder(ReadRows(source / "packages.txt"), fs::exists(source / "worlds.txt")
                                                         ? ReadRows(source / "worlds.txt")
                                                         : std::vector<OrvaneTools::SourceRow>{});
    KnownCreatures creatures;
    OrvaneTools::MapObjectsByName mapObjects;
    std::vector<ReadWorld> read;
    NameBook names;
    for (const ListedWorld& world : worlds) {
      ReadWorld& tables = read.emplace_back();
      const fs::path folder = source / "worlds" / world.id;
      // The id finds the world's sources, compared as written.
      if (!fs::is_directory(folder))
        throw std::runtime_error(OrvaneTools::AtLine(
            world.list, world.line,
            "the world id " + world.id + " names no folder worlds/" + world.id + " of the sources"));
      CheckNamesGivenOnce(folder);
      names.BeginWorld(world.id);
      tables.items = std::make_unique<SampleItems>(source, world.id, names);
      tables.creatures = std::make_unique<SampleCreatures>(source, world.id, creatures, names);
      // The package's tables, from sampledata/worlds/<id>/; the files they name go beside them.
      tables.world = std::make_unique<SampleWorld>(source, building, world.id, names);
      tables.world->AddMapObjects(mapObjects);
      tables.maps = std::make_unique<OrvaneTools::WorldMaps>();
      tables.maps->ReadFolder(folder / "maps", &creatures.types, &mapObjects);
      names.AddMaps(*tables.maps);
      tables.header.worldId = world.id;
      tables.header.title = world.title;
      tables.programs = ReadScripts(folder / "scripts", tables.header.version, names);
      // A world with a surface names its tiles' prefix, the grid of tiles and its world-map picture.
      const fs::path surface = folder / "surface.txt";
      const int startLine = ReadSurface(surface, *tables.maps, tables.header, names);
      // A load whose map is gone puts the party on the start map of "base" that this code names.
      if (world.id == "base") {
        const char* start = SSaveManager::StartMapOf(tables.header.kind).name;
        const auto& maps = tables.maps->maps;
        const std::string what = "the start-location code " + std::to_string(tables.header.kind) +
                                 " names the start map " + start + ", which the world lacks";
        if (std::none_of(maps.begin(), maps.end(), [&](const auto& map) { return map.name == start; }))
          throw std::runtime_error(startLine != 0 ? OrvaneTools::AtLine(surface.string(), startLine, what)
                                                  : surface.string() + ": no start line: " + what);
      }
    }

    // The game data's tables: interface pictures, sounds and music, each record and file given once.
    const std::vector<InterfaceList::Picture> interface =
        InterfaceList::Parse(OrvaneTools::ReadSourceText(source / "interface.txt"));
    std::map<int, std::string> records;  // game data records, with where each was given
    {
      std::map<std::string, int> resources;
      for (const InterfaceList::Picture& picture : interface) {
        const std::string where = "interface.txt line " + std::to_string(picture.line);
        if (picture.record >= 0)
          if (const auto [first, added] = records.emplace(picture.record, where); !added)
            throw std::runtime_error(where + ": the record " + std::to_string(picture.record) +
                                     " is given twice, first at " + first->second);
        // Two records may name one file (the game reads the file for both), and the pieces of one set
        // may share theirs; a file that a later line gives again without a record of its own is never
        // painted from that line.
        if (!picture.resource.empty())
          if (const auto [first, added] = resources.emplace(picture.resource, picture.line);
              !added && picture.record < 0 && first->second != picture.line)
            throw std::runtime_error(where + ": the resource " + picture.resource +
                                     " is given twice, first at line " + std::to_string(first->second));
      }
    }
    const std::vector<OrvaneTools::SourceRow> sounds = ReadRows(source / "sounds.txt");
    for (const OrvaneTools::SourceRow& row : sounds) {
      const int record = RowNumber("sounds.txt", row, 0, "RECORD", 0, 65535);
      if (row.words.size() != 4 || row.words[1] != "click")
        throw std::runtime_error(OrvaneTools::AtLine("sounds.txt", row.line, "expected RECORD click MS HZ"));
      RowNumber("sounds.txt", row, 2, "MS", 1, 2000);
      RowNumber("sounds.txt", row, 3, "HZ", 20, 20000);
      const auto [first, added] = records.emplace(record, "sounds.txt line " + std::to_string(row.line));
      if (!added)
        throw std::runtime_error(
            OrvaneTools::AtLine("sounds.txt", row.line,
                                "the record " + row.words[0] + " is given twice, first at " + first->second));
    }
    const std::vector<OrvaneTools::SourceRow> music = ReadRows(source / "music.txt");
    {
      std::map<std::string, int> streams;
      for (const OrvaneTools::SourceRow& row : music) {
        if (row.words.size() < 3)
          throw std::runtime_error(OrvaneTools::AtLine("music.txt", row.line, "expected ID TEMPO NOTES..."));
        RowNumber("music.txt", row, 1, "TEMPO", 20, 400);
        for (size_t i = 2; i < row.words.size(); ++i)
          if (!SoundSynth::IsNote(row.words[i]))
            throw std::runtime_error(OrvaneTools::AtLine(
                "music.txt", row.line,
                row.words[0] + " note " + std::to_string(i - 1) + ": bad note \"" + row.words[i] + "\""));
        const auto [first, added] = streams.emplace(row.words[0], row.line);
        if (!added)
          throw std::runtime_error(OrvaneTools::AtLine("music.txt", row.line,
                                                       "the stream " + row.words[0] +
                                                           " is given twice, first at line " +
                                                           std::to_string(first->second)));
      }
    }
    // Every name the records use, where play looks it up; the media chunk of a world also lists the
    // interface pictures painted into its folder.
    for (const InterfaceList::Picture& picture : interface)
      if (picture.resource.compare(0, 7, "worlds/") == 0 && picture.resource.size() > 12)
        names.DefinePicture(picture.resource.substr(7, 4) + "_" + picture.resource.substr(12));
    names.Check(mapObjects);

    std::map<int, std::vector<uint8_t>> gameData;
    std::set<std::string> written;
    std::vector<OrvaneTools::RgbaImage> sheets;
    int sheetX = 0, sheetY = 0, sheetRow = 0;

    // Interface pictures: records as raw bitmaps, files as BMP (large opaque ones as DDS).
    InterfacePainter painter(kCaptionFont);
    for (const auto& picture : interface) {
      bool needRecord = picture.record >= 0 && gameData.count(picture.record) == 0;
      bool needFile = !picture.resource.empty() && written.count(picture.resource) == 0;
      if (!needRecord && !needFile) continue;
      OrvaneTools::RgbaImage image;
      try {
        image = painter.Paint(picture.request);
      } catch (const std::exception& e) {
        throw std::runtime_error("interface.txt line " + std::to_string(picture.line) + ": " + e.what());
      }
      if (needRecord) gameData[picture.record] = OrvaneTools::RawBitmapWriter::Write(image);
      if (needFile) {
        written.insert(picture.resource);
        WritePictureFile(building, picture.resource, image);
      }
      if (!previews.empty()) AddToSheet(sheets, image, sheetX, sheetY, sheetRow);
      if (!previews.empty() && image.width >= 900)
        previewFiles.push_back({picture.request.name + ".png", image});
    }

    // The program's own icon and pointer.
    for (const auto& [resource, image] :
         {std::pair{"program/128", PaintProgramIcon()}, std::pair{"program/129", PaintProgramCursor()}}) {
      WritePictureFile(building, resource, image);
      if (!previews.empty()) AddToSheet(sheets, image, sheetX, sheetY, sheetRow);
    }

    // The text drawer's glyph strip (loaded, not drawn): the printable characters on one row.
    {
      std::string printable;
      for (char c = 32; c < 127; ++c) printable += c;
      int width = OrvaneTools::Canvas::TextWidth(kFontFile, 14, printable) + 4;
      OrvaneTools::RgbaImage strip(width, 18);
      OrvaneTools::Canvas canvas(strip);
      canvas.Clear(OrvaneTools::Canvas::Colour(0, 0, 0, 1));
      canvas.Text(kFontFile, 14, printable, float(width) / 2, 9, OrvaneTools::Canvas::Colour(1, 1, 1));
      gameData[3014] = OrvaneTools::RawBitmapWriter::Write(strip, false);
    }

    // Interface sounds: WAVE images as the records hold them.
    for (const OrvaneTools::SourceRow& row : sounds)
      gameData[std::stoi(row.words[0])] = SoundSynth::InterfaceSound(row.words);
    WriteBytes(building / "pdbs/OrvaneData.pdb", DatabaseImage("OrvaneData", "OrvD", gameData));

    // Music streams.
    for (const OrvaneTools::SourceRow& row : music)
      WriteBytes(building / (row.words[0] + ".ogg"), SoundSynth::MusicStream(row.words));

    // The built-in packages, then the extra worlds that the game finds by scanning: one database each.
    RecordSources recordSources;
    const auto buildWorld = [&](const ListedWorld& world, ReadWorld& tables) {
      // Its pictures after its tables: the media chunk also lists every picture file the tables painted.
      OrvaneTools::WorldRecordWriter::MediaChunk media =
          PackageMedia(source, building, world.id, painter, [&](const OrvaneTools::RgbaImage& image) {
            if (!previews.empty()) AddToSheet(sheets, image, sheetX, sheetY, sheetRow);
          });
      OrvaneTools::WorldRecordWriter writer(tables.header);
      tables.world->AddChunks(writer);
      writer.SetChunk(WorldChunk::kMedia, OrvaneTools::WorldRecordWriter::MediaChunkWriter(media));
      tables.items->AddChunks(writer);
      tables.creatures->AddChunks(writer);
      if (!tables.maps->maps.empty()) tables.maps->AddTo(writer);
      writer.SetChunk(WorldChunk::kPrograms, OrvaneTools::ScriptChunkWriter::Chunk(tables.programs));
      std::map<WorldChunk, uint16_t> starts;
      WriteBytes(building / ("pdbs/" + world.name + ".pdb"), writer.Database(world.name, &starts));
      recordSources[world.name] = WorldRecordSources(source / "worlds" / world.id, world, tables, starts);
    };
    for (size_t i = 0; i < worlds.size(); ++i) buildWorld(worlds[i], read[i]);

    // The typeface (narrowed, its figures more), with its licence beside it.
    fs::create_directories(building / "fonts");
    WriteBytes(building / "fonts/orvane.ttf", OrvaneTools::FontFigures::SampleTypeface());
    fs::copy_file(kFontLicence, building / "fonts/orvane-licence.txt", fs::copy_options::overwrite_existing);

    // The game finds a file by its folder and its name without the extension: two files that share both
    // would end the game when a folder of resources holds them.
    {
      std::map<std::string, std::string> ids;
      for (fs::path id : BuiltFiles(building)) {
        const std::string file = id.generic_string();
        const auto [known, added] = ids.emplace(id.replace_extension().generic_string(), file);
        if (!added)
          throw std::runtime_error(known->second + " and " + file + " share the resource id " + known->first);
      }
    }

    // One set of checks decides: what the game would refuse to open is no build.
    OpenAsTheGameDoes(building, recordSources);

    if (!pak.empty()) {
      OrvaneTools::ZipArchive zip;
      for (const fs::path& relative : BuiltFiles(building)) {
        const fs::path file = building / relative;
        std::string name = relative.generic_string();
        std::string bytes = ReadText(file);
        // Already compressed streams gain nothing from deflate.
        if (file.extension() == ".ogg")
          zip.AddStored(name, bytes);
        else
          zip.AddDeflated(name, bytes, 6);
      }
      pak = fs::absolute(pak);
      pakPart = pak.parent_path() / ("." + pak.filename().string() + ".part-" + pid);
      fs::create_directories(pak.parent_path());
      if (!zip.WriteTo(pakPart.string())) throw std::runtime_error("cannot write " + pak.string());
    }

    // The build takes the output's place: an earlier build moves aside first and goes once it is replaced.
    const fs::path earlier = out.parent_path() / ("." + out.filename().string() + ".earlier-" + pid);
    const bool replacing = fs::exists(out);
    if (replacing) fs::rename(out, earlier);
    try {
      fs::rename(building, out);
    } catch (...) {
      if (replacing) fs::rename(earlier, out);
      throw;
    }
    started = false;
    if (replacing) fs::remove_all(earlier);
    if (!pakPart.empty()) {
      fs::rename(pakPart, pak);
      pakPart.clear();
    }

    if (!previews.empty()) {
      fs::create_directories(previews);
      for (size_t i = 0; i < sheets.size(); ++i)
        OrvaneTools::PngWriter::Write((previews / ("sheet" + std::to_string(i) + ".png")).string(),
                                      sheets[i]);
      for (const auto& [name, image] : previewFiles)
        OrvaneTools::PngWriter::Write((previews / name).string(), image);
    }
  } catch (const std::exception& e) {
    std::error_code ignored;
    if (started) fs::remove_all(building, ignored);
    if (!pakPart.empty()) fs::remove(pakPart, ignored);
    std::fprintf(stderr, "orvane-data build: %s\n", e.what());
    return 1;
  }
  return 0;
}

RegisterVerb buildVerb(
    {"build", "OUTDIR [--source DIR] [--pak FILE] [--previews DIR]",
     "makes the sample data from sampledata/ as a resource folder (and as a zip with --pak)", &RunBuild});

}  // namespace
}  // namespace OrvaneData
