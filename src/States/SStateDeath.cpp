#include "States/SStateDeath.h"

SStateDeath::SStateDeath() = default;

SStateDeath::~SStateDeath() = default;
