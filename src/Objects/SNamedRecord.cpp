#include "Objects/SNamedRecord.h"

#include "Daxo/Memory/FatalError.h"

void SNamedRecord::ReadMediaVariantNames(SArchive& archive) {
  mediaVariants.Serialize(archive);
}

void SNamedRecord::UnknownRecord(const SArchive& archive, const char* recordName) {
  FATAL_ERROR_DETAIL("Core/PointerArray", 620, "No record \"%s\" for the media variants of \"%s\"",
                     recordName ? recordName : "", archive.GetRecordName().c_str());
}
