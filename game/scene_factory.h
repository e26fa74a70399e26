#pragma once

#include <memory>

#include "shell/scene.h"

// A new scene for the id; an unknown id is logged and gives the title menu.
std::unique_ptr<Scene> createScene(SceneId id);
