/*
 * Opens a database container, checks its whole record table up front and then serves records by
 * id. The opening methods drop what was open before and meet in OpenSource, which decodes the
 * header and fills the table that ReadRecord searches. Damage goes through Reject, where the quiet
 * flag set by the Try methods decides between a fatal report and a false result with a text. The
 * world scan builds on this: it opens each candidate quietly, has the registered reader fill in
 * the entry and merges the result into the list.
 */
#include "Core/PdbFile.h"

#include <algorithm>
#include <cstring>

#include "Core/SFileStore.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/Path.h"
#include "Daxo/ResourceSystem/Blob.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"

namespace {

PdbFile::WorldInfoReader worldInfoReader = nullptr;

}  // namespace

// One reader serves all databases. Until it is set, the world scan adds nothing to its list.
void PdbFile::SetWorldInfoReader(WorldInfoReader reader) {
  worldInfoReader = reader;
}

PdbFile::PdbFile(SGame* owner, SFileStore* fileStore) : owner_(owner), fileStore_(fileStore) {}

PdbFile::~PdbFile() {
  Close();
}

void PdbFile::Damaged(int line, const std::string& what) const {
  Daxo::FatalErrorDetail("Core/PdbFile", line, "Damaged database \"%s\": %s", name_.c_str(), what.c_str());
}

bool PdbFile::Open(const std::string& name, const char* creator, bool fromUserFolder) {
  Close();
  name_ = name;
  std::unique_ptr<SFileHandle> source = fileStore_->OpenFile(name, fromUserFolder);
  if (!source) return false;
  // Reports name the database by where it was read from.
  return OpenSource(std::move(source), fileStore_->DescribeFile(name, fromUserFolder),
                    creator ? creator : "Orva");
}

// Hands on a null creator, which makes OpenSource skip that check; Open would turn null into
// "Orva".
bool PdbFile::OpenData(const SWorldFileEntry& entry) {
  Close();
  name_ = entry.fileName;
  std::unique_ptr<SFileHandle> source = fileStore_->OpenFile(entry.fileName, false);
  if (!source) return false;
  return OpenSource(std::move(source), fileStore_->DescribeFile(entry.fileName, false), nullptr);
}

bool PdbFile::OpenBytes(const std::string& name, std::vector<uint8_t> bytes, const char* creator) {
  Close();
  return OpenSource(SFileHandle::FromBytes(std::move(bytes)), name, creator);
}

// The quiet flag covers the opening only, so later read failures are fatal again. An empty damage
// text with a false result means that no damage was found, such as when the creator differs.
bool PdbFile::TryOpenBytes(const std::string& name, std::vector<uint8_t> bytes, const char* creator,
                           std::string* damage) {
  Close();
  quiet_ = true;
  damage_.clear();
  bool opened = OpenSource(SFileHandle::FromBytes(std::move(bytes)), name, creator);
  quiet_ = false;
  if (damage != nullptr) *damage = damage_;
  return opened;
}

// A file that cannot be opened also gives false with an empty damage text, which is how the world
// scan tells it from a damaged one.
bool PdbFile::TryOpen(const std::string& name, const char* creator, std::string* damage) {
  quiet_ = true;
  damage_.clear();
  const bool opened = Open(name, creator, false);
  quiet_ = false;
  if (damage != nullptr) *damage = damage_;
  return opened;
}

// Damaged does not return, so the lines after it run for quiet opens only. Close leaves damage_
// alone, and the Try methods can still copy it out.
bool PdbFile::Reject(int line, const std::string& what) {
  if (!quiet_) Damaged(line, what);
  damage_ = what;
  Close();
  return false;
}

bool PdbFile::OpenSource(std::unique_ptr<SFileHandle> source, const std::string& name, const char* creator) {
  name_ = name;
  handle_ = std::move(source);
  const uint64_t total = handle_->GetSize();

  uint8_t headerBytes[PdbHeader::kSize];
  if (!handle_->Read(0, headerBytes, sizeof(headerBytes)))
    return Reject(
        131, "its " + std::to_string(total) + " bytes hold no header of " + std::to_string(PdbHeader::kSize));
  header_.Decode(headerBytes);
  // Compared before the table is looked at, so a container of another creator is turned down
  // without being called damaged.
  if (creator && std::memcmp(header_.creator, creator, 4) != 0) return false;

  // The entries, then every record offset: inside the file, after the table, in ascending order.
  const uint32_t count = header_.recordCount;
  const uint64_t tableEnd = PdbHeader::kSize + 8ull * count;
  const std::string tableText =
      "the table of " + std::to_string(count) + " records ends at " + std::to_string(tableEnd) + ", ";
  // Checked before the table is allocated and read. With 2 records the table ends at 78 + 16 = 94,
  // so a file of 90 bytes is rejected.
  if (tableEnd > total)
    return Reject(142, tableText + "past the end of its " + std::to_string(total) + " bytes");
  std::vector<uint8_t> table(8ull * count);
  if (!handle_->Read(PdbHeader::kSize, table.data(), table.size()))
    return Reject(142, tableText + "and cannot be read");

  records_.assign(count, RecordEntry{0, 0, 0});
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* entry = table.data() + 8 * i;
    // An entry is 8 bytes: a big-endian offset in the first four and the id in the last two. Bytes
    // 4 and 5 are not used.
    uint32_t offset = PdbHeader::ReadBig32(entry);
    const uint16_t id = static_cast<uint16_t>(entry[6] << 8 | entry[7]);
    // Says which record lies where it cannot.
    auto misplaced = [&](const std::string& where) {
      return "record " + std::to_string(i) + " (id " + std::to_string(id) + ") starts at offset " +
             std::to_string(offset) + ", " + where;
    };
    if (offset < tableEnd) return Reject(156, misplaced("inside the header and record table"));
    if (offset > total)
      return Reject(156, misplaced("past the end of its " + std::to_string(total) + " bytes"));
    // Equal offsets pass and make the earlier record empty. A smaller one would make the size
    // subtraction below wrap round.
    if (i > 0 && offset < records_[i - 1].offset)
      return Reject(156, misplaced("before record " + std::to_string(i - 1) + " at offset " +
                                   std::to_string(records_[i - 1].offset)));
    records_[i].offset = offset;
    records_[i].id = id;
    // The file stores no sizes, so a record's size is known only once the next offset is read.
    // With offsets 96 and 110 in a file of 120 bytes the sizes are 14 and, set after the loop, 10.
    // Any padding between records counts as part of the earlier one.
    if (i > 0) records_[i - 1].size = offset - records_[i - 1].offset;
  }
  if (count > 0) records_[count - 1].size = static_cast<uint32_t>(total - records_[count - 1].offset);
  recordCount_ = static_cast<int>(count);
  return true;
}

// Searches the table in file order, so with duplicate ids the later records are not reachable
// here. Null means a closed file, a freed table or an unknown id; a record that is listed but
// cannot be read is fatal instead.
std::unique_ptr<PdbRecord> PdbFile::ReadRecord(uint16_t id) {
  if (!handle_) return nullptr;
  for (const RecordEntry& entry : records_) {
    if (entry.id != id) continue;
    auto record = std::make_unique<PdbRecord>();
    // An empty record still gets one byte, so data is never null in a returned record.
    record->data = std::make_unique<uint8_t[]>(entry.size ? entry.size : 1);
    record->size = entry.size;
    record->name = name_ + " record " + std::to_string(id);
    // The offsets were checked at opening; a file that shrank since then is damaged too.
    if (!handle_->Read(entry.offset, record->data.get(), entry.size))
      Damaged(187,
              "record " + std::to_string(id) + " cannot be read at offset " + std::to_string(entry.offset));
    return record;
  }
  return nullptr;
}

std::unique_ptr<PdbRecord> PdbFile::ReadChunkRecord(uint32_t& cursor) {
  // Tested before the cast to 16 bits, which would turn 65536 into record 0. Reading record 65535
  // leaves the cursor at 65536, and the next call ends here.
  if (cursor > kLastRecordId)
    FATAL_ERROR_DETAIL("Core/PdbFile", 214, "Record %u is past the last record id in \"%s\"", cursor,
                       name_.c_str());
  std::unique_ptr<PdbRecord> record = ReadRecord(static_cast<uint16_t>(cursor));
  if (!record)
    FATAL_ERROR_DETAIL("Core/PdbFile", 217, "Missing record \"%s record %u\"", name_.c_str(), cursor);
  ++cursor;
  return record;
}

// The file stays open, but ReadRecord finds nothing until the next opening fills the table again.
void PdbFile::FreeRecordTable() {
  records_.clear();
  records_.shrink_to_fit();
  recordCount_ = 0;
}

// Name and header keep their last values.
void PdbFile::Close() {
  handle_.reset();
  FreeRecordTable();
}

void PdbFile::CloseAndDelete(std::unique_ptr<PdbFile>& file) {
  if (file) file->Close();
  file.reset();
}

void PdbFile::ListWorldFiles(std::vector<SWorldFileEntry>& list, const std::vector<std::string>& gameFiles) {
  list.clear();
  std::vector<std::string> names;
  Daxo::ResourceSystem::Instance().ListResources("pdbs", names);
  ScanWorldFiles(names, list, gameFiles);
}

// Adds to the list without clearing it, so entries already there take part in the comparison by
// worldId.
void PdbFile::ScanWorldFiles(const std::vector<std::string>& names, std::vector<SWorldFileEntry>& list,
                             const std::vector<std::string>& gameFiles) {
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  for (const std::string& name : names) {
    const bool gameFile = std::find(gameFiles.begin(), gameFiles.end(), name) != gameFiles.end();
    auto leaveOut = [&](const std::string& why) {
      Daxo::LogErrorLine(
          ("The world \"" + fileStore_->DescribeFile(name, false) + "\" was left out: " + why).c_str());
    };
    // A file that cannot be read whole (an archive entry whose bytes do not inflate) is damaged
    // before any of it is looked at; one of the game's own is reported when the game opens it.
    Daxo::Resource* resource = nullptr;
    std::string report;
    auto load = [&] { resource = resources.Load(Daxo::JoinId("pdbs", name)); };
    if (gameFile) {
      load();
    } else if (!Daxo::RunRecoverable(load, &report)) {
      leaveOut(report);
      continue;
    }
    // Anything else in the folder (a stray file of another kind) is not a database: skip it.
    if (!dynamic_cast<Daxo::Blob*>(resource)) continue;
    PdbFile database(owner_, fileStore_);
    std::string damage;
    if (!database.TryOpen(name, "Orva", &damage)) {
      if (!damage.empty() && !gameFile) leaveOut(damage + ".");
      continue;
    }
    // The type is four characters without a terminator, hence memcmp.
    if (std::memcmp(database.header_.type, "OrvW", 4) != 0) continue;

    SWorldFileEntry found;
    found.fileName = name;
    found.date = database.header_.modificationDate;
    found.loadWithGame = 1;
    bool hasHeader = false;
    for (const RecordEntry& entry : database.records_)
      hasHeader = hasHeader || entry.id == kWorldHeaderRecord;
    // The record is looked for in the table first, so the reader is called only for databases that
    // have one. It needs the database open, which is why Close comes after.
    if (!hasHeader || !worldInfoReader || !worldInfoReader(owner_, database, found)) continue;
    database.Close();

    const std::string& id = found.worldId;
    if (id == "base" || id == "bres" || id == "bmus" || id == "bsnd") continue;
    SWorldFileEntry* existing = nullptr;
    for (SWorldFileEntry& entry : list) {
      if (entry.worldId == id) {
        existing = &entry;
        break;
      }
    }
    // Only a strictly later modification date replaces an entry, so on equal dates the first one
    // found stays. The entry is updated in place and keeps its position in the list; worldId
    // already matches and loadWithGame is left as it was.
    if (!existing) {
      list.push_back(std::move(found));
    } else if (found.date > existing->date) {
      existing->fileName = found.fileName;
      existing->title = found.title;
      existing->date = found.date;
      existing->kind = found.kind;
      existing->secondKind = found.secondKind;
    }
  }
}
