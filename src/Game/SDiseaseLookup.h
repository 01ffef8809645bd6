#pragma once

class SDiseaseType;
class SGame;

// The loaded worlds' diseases by name, for pages that hold the game only as a pointer.
namespace SDiseaseLookup {

// The first disease of that name, or null (also for a null name).
const SDiseaseType* Find(const SGame& game, const char* name);

}  // namespace SDiseaseLookup
