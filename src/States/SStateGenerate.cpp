#include "States/SStateGenerate.h"

SStateGenerate::SStateGenerate() = default;

SStateGenerate::~SStateGenerate() = default;
