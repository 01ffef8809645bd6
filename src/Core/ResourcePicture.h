#pragma once

#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"

// The loaded picture of the id; a missing or mistyped one is the resource system's fatal report.
inline const Daxo::Image* Picture(const char* id) {
  return Daxo::ResourceSystem::Instance().GetOrFail<Daxo::Image>(id);
}
