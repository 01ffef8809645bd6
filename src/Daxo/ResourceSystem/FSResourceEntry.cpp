/*
 * Takes size and extension through a Path and the bytes through a short-lived FileHandle, keeping
 * neither size nor descriptor between calls.
 */
#include "Daxo/ResourceSystem/FSResourceEntry.h"

#include "Daxo/OS/FileHandle.h"
#include "Daxo/OS/Path.h"

namespace Daxo {

std::string FSResourceEntry::GetExtension() const {
  return Path(filePath_).GetExtension().Text();
}

bool FSResourceEntry::GetSize(uint64_t& size) {
  return Path(filePath_).GetFileSize(size);
}

bool FSResourceEntry::Read(void* buffer, uint64_t count) {
  // One read call takes less than 4 GiB.
  if (count >= (uint64_t{1} << 32)) return false;
  FileHandle file;
  if (!file.OpenForReading(filePath_)) return false;
  bool ok = file.SeekFromStart(0) && file.Read(buffer, count);
  file.Close();
  return ok;
}

bool FSResourceEntry::ReadAll(std::vector<uint8_t>& bytes, uint64_t extra) {
  uint64_t size = 0;
  if (!GetSize(size)) return false;
  // The extra bytes stay zero behind the content: size 10 with extra 1 gives 11 bytes, of which 10
  // are read.
  bytes.assign(size + extra, 0);
  return Read(bytes.data(), size);
}

}  // namespace Daxo
