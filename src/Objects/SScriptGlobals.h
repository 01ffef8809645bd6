#pragma once

#include "Objects/STypeTable.h"

class SScriptGlobals : public STypeTable {};
