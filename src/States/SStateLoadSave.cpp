#include "States/SStateLoadSave.h"

SStateLoadSave::SStateLoadSave() = default;

SStateLoadSave::~SStateLoadSave() = default;
