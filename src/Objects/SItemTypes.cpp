#include "Objects/SItemTypes.h"

#include "Core/CallTrace.h"

void SItemTypes::Init(SGame* owner) {
  SetGame(owner);
}

void SItemTypes::Clear() {
  CallTrace::Note("SItemTypes::Clear");
}

void SItemTypes::LoadResources() {
  CallTrace::Note("SItemTypes::LoadResources");
}

void SItemTypes::ResolveImageIndexes() {
  CallTrace::Note("SItemTypes::ResolveImageIndexes");
}

void SItemTypes::BuildRandomTables() {
  CallTrace::Note("SItemTypes::BuildRandomTables");
}

const void* SItemTypes::FindByName(const char*) const {
  return nullptr;
}
