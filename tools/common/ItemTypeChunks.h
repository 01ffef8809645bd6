#pragma once

#include "common/WorldRecordWriter.h"

class SItemTypes;

namespace OrvaneTools {

// The item tables' four chunk records (pictures, animations, classes, item types) written by the
// table's own serializers; from version 48 each item type in a record of its own after the last.
WorldRecordWriter::ChunkWriter ItemTypeChunks(SItemTypes& table);

}  // namespace OrvaneTools
