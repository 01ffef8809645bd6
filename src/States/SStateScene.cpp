#include "States/SStateScene.h"

SStateScene::SStateScene() = default;

SStateScene::~SStateScene() = default;
