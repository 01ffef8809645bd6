#include "Objects/SItemTypes.h"

void SItemTypes::Init(SGame* owner) {
  SetGame(owner);
}

void SItemTypes::Clear() {}

void SItemTypes::LoadResources() {}

void SItemTypes::ResolveImageIndexes() {}

void SItemTypes::BuildRandomTables() {}

const void* SItemTypes::FindByName(const char*) const {
  return nullptr;
}
