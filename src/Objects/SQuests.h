#pragma once

#include "Objects/SQuest.h"
#include "Objects/STypeTable.h"

// The quests of the loaded worlds, found by name (chunk 8).
class SQuests : public STypeTableOf<SQuest, 8> {};
