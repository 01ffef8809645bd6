#pragma once

#include <filesystem>

namespace OrvaneData {

// Refuses a name that one world's sources give to two records the game finds by name (two item types,
// sounds, faces, globals, pictures...; two sections of one race, skill or attribute), naming both lines:
// the game takes the first it finds, so the second would never be used. Two worlds may share a name:
// the world opened first gives the record, as the game's lookups do.
void CheckNamesGivenOnce(const std::filesystem::path& worldFolder);

}  // namespace OrvaneData
