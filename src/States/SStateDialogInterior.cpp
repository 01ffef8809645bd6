#include "States/SStateDialogInterior.h"

SStateDialogInterior::SStateDialogInterior() = default;

SStateDialogInterior::~SStateDialogInterior() = default;
