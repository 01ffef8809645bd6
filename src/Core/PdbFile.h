#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/PdbHeader.h"
#include "Core/PdbRecord.h"
#include "Core/SFileHandle.h"
#include "Core/SWorldFileEntry.h"

class SGame;
class SFileStore;

// Reads a database container: the header, the table of record entries and records by id.
// The header and every record offset are checked before use; a damaged container is a fatal
// report naming it.
class PdbFile {
 public:
  struct RecordEntry {
    uint32_t offset;
    uint32_t size;  // up to the next record's offset; the last one runs to the end of the file
    uint16_t id;
  };

  // Reads a world's header record into the entry's title, worldId, kind and secondKind; false when
  // the header cannot be read. The world loader provides it.
  using WorldInfoReader = bool (*)(SGame* game, PdbFile& database, SWorldFileEntry& entry);
  static void SetWorldInfoReader(WorldInfoReader reader);
  static constexpr uint16_t kWorldHeaderRecord = 3999;

  PdbFile(SGame* owner, SFileStore* fileStore);
  ~PdbFile();
  PdbFile(const PdbFile&) = delete;
  PdbFile& operator=(const PdbFile&) = delete;

  // True when the container is open and its creator is the expected one ("Orva" when null); the
  // type is not checked. A file that cannot be opened or another creator gives false.
  bool Open(const std::string& name, const char* creator = nullptr, bool fromUserFolder = false);
  // The entry's database under "pdbs", whatever its type and creator.
  bool OpenData(const SWorldFileEntry& entry);
  // A container held in memory; with a null creator any creator is accepted.
  bool OpenBytes(const std::string& name, std::vector<uint8_t> bytes, const char* creator = nullptr);

  // As OpenBytes, but a damaged container answers false instead of a fatal report, with what is wrong
  // in `damage` when given: for files that players exchange (saves), which must never stop the program.
  bool TryOpenBytes(const std::string& name, std::vector<uint8_t> bytes, const char* creator,
                    std::string* damage = nullptr);
  // As Open of a database resource, but a damaged container answers false, with what is wrong in
  // `damage` when given: for the worlds of add-ons, which must not stop the game.
  bool TryOpen(const std::string& name, const char* creator, std::string* damage = nullptr);

  // A copy of the first record with that id, or null when there is none.
  std::unique_ptr<PdbRecord> ReadRecord(uint16_t id);
  // The record at a world's running record cursor, which moves on by one. A cursor past 65535 or a
  // record the database lacks is a fatal report naming the database and the id.
  std::unique_ptr<PdbRecord> ReadChunkRecord(uint32_t& cursor);
  static constexpr uint32_t kLastRecordId = 0xFFFF;

  void Close();
  void FreeRecordTable();
  // Closes the file (a resource stays with the resource system), frees the table, deletes the object.
  static void CloseAndDelete(std::unique_ptr<PdbFile>& file);

  // Refills the list with the world databases under "pdbs": one entry per short name, the most
  // recently modified database of that name. A damaged one is left out with a line in the error log,
  // but for the game's own databases (`gameFiles`, by short name): the game opens those by name, and
  // that opening's fatal report names the damage.
  void ListWorldFiles(std::vector<SWorldFileEntry>& list, const std::vector<std::string>& gameFiles = {});

  bool IsOpen() const { return handle_ != nullptr; }
  const std::string& GetName() const { return name_; }
  const PdbHeader& GetHeader() const { return header_; }
  int GetRecordCount() const { return recordCount_; }
  const std::vector<RecordEntry>& GetRecordTable() const { return records_; }
  SGame* GetOwner() const { return owner_; }

 private:
  bool OpenSource(std::unique_ptr<SFileHandle> source, const std::string& name, const char* creator);
  // The report names the database and says what is wrong with it.
  [[noreturn]] void Damaged(int line, const std::string& what) const;
  // Damage found while opening: false (and closed) for a quiet open, else the fatal report.
  bool Reject(int line, const std::string& what);
  void ScanWorldFiles(const std::vector<std::string>& names, std::vector<SWorldFileEntry>& list,
                      const std::vector<std::string>& gameFiles);

  SGame* owner_;
  SFileStore* fileStore_;
  std::unique_ptr<SFileHandle> handle_;
  PdbHeader header_;
  int recordCount_ = 0;
  std::vector<RecordEntry> records_;
  std::string name_;
  bool quiet_ = false;
  std::string damage_;  // what a quiet open found wrong
};
