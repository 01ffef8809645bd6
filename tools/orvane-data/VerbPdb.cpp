// orvane-data pdb FILE: the header and record table of a database container.
#include <cstdio>
#include <string>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/SFileStore.h"
#include "Daxo/OS/FileHandle.h"
#include "Verb.h"

namespace {

// Header texts as printable characters; anything else shows as '?'.
std::string Printable(const char* text, size_t size) {
  // Reading stops at the first zero byte or after size bytes, whichever comes first, so a field
  // that fills its whole width needs no terminator.
  std::string out;
  for (size_t i = 0; i < size && text[i] != '\0'; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Spaces are kept here, since each header text has a line of its own.
    out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  }
  return out;
}

int RunPdb(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: orvane-data pdb FILE\n");
    return 2;
  }
  std::vector<uint8_t> bytes;
  if (!Daxo::FileHandle::ReadWholeFile(args[0], bytes)) {
    std::fprintf(stderr, "orvane-data pdb: cannot open \"%s\"\n", args[0].c_str());
    return 1;
  }

  SFileStore store(nullptr, ".");
  PdbFile file(nullptr, &store);
  // The buffer is moved into the call, so bytes must not be read after this line; whatever is
  // printed below comes from the PdbFile.
  file.OpenBytes(args[0], std::move(bytes), nullptr);
  const PdbHeader& header = file.GetHeader();
  std::printf("name: %s\n", Printable(header.name, sizeof(header.name)).c_str());
  // Type and creator are four-character codes without a terminating zero, hence the explicit 4: a
  // type of "OrvS" prints as those four letters and reading stops there.
  std::printf("type: %s\n", Printable(header.type, 4).c_str());
  std::printf("creator: %s\n", Printable(header.creator, 4).c_str());
  std::printf("attributes: 0x%04X\n", header.attributes);
  std::printf("version: %u\n", header.version);
  std::printf("created: %u\n", header.creationDate);
  std::printf("modified: %u\n", header.modificationDate);
  std::printf("records: %d\n", file.GetRecordCount());
  std::printf("id\toffset\tsize\n");
  // One tab-separated row for each table entry, in table order, under the column names printed
  // just above.
  for (const PdbFile::RecordEntry& entry : file.GetRecordTable())
    std::printf("%u\t%u\t%u\n", entry.id, entry.offset, entry.size);
  return 0;
}

OrvaneData::RegisterVerb pdbVerb({"pdb", "FILE",
                                  "lists a database container's header and records (id, offset, size)",
                                  &RunPdb});

}  // namespace
