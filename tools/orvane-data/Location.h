#pragma once

#include <memory>
#include <string>

#include "Daxo/ResourceSystem/ResourcePath.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"

namespace OrvaneData {

// A folder or an archive opened as the game would open it, whatever the archive's extension.
// Null, with a message on stderr, when the path is neither.
std::unique_ptr<Daxo::ResourcePath> OpenLocation(Daxo::ResourceSystem& system, const std::string& path);

// Fatal reports of the engine end the tool with the report on stderr and status 1.
void ReportFatalErrorsOnStderr();

}  // namespace OrvaneData
