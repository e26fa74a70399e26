#include "game/scene_factory.h"
#include "shell/scene_manager.h"

// Every test program that links this file gets the game's scenes from the
// scene manager, as the game itself does.
namespace {

const bool kGameScenesInstalled = (useSceneFactory(createScene), true);

}  // namespace
