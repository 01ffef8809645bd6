#include "Dialogs/SDialogTraining.h"

SDialogTraining::SDialogTraining() = default;

SDialogTraining::~SDialogTraining() = default;
