#include "Game/SDungeonWorld.h"

SDungeonWorld::SDungeonWorld() = default;

SDungeonWorld::~SDungeonWorld() = default;
