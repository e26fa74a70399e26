/*
 * Keeps one scene manager, made on first use with a title scene already entered, and changes
 * scenes only in switchScene, so a request made during a frame takes effect when the loop next
 * switches. Scenes are built by the factory set with useSceneFactory.
 */
#include "shell/scene_manager.h"

#include <cstdlib>

#include "base/log.h"

namespace {

std::unique_ptr<SceneManager> gInstance;
SceneFactory gFactory = nullptr;

std::unique_ptr<Scene> makeScene(SceneId id) {
  // With no factory no scene can be made, so the program logs the reason and stops.
  if (gFactory == nullptr) {
    logLine("error:no scene factory");
    std::abort();
  }
  return gFactory(id);
}

}  // namespace

void useSceneFactory(SceneFactory factory) {
  gFactory = factory;
}

SceneManager& sceneManager() {
  if (!gInstance) {
    gInstance = std::make_unique<SceneManager>();
    gInstance->current = makeScene(sceneid::kTitle);
    gInstance->current->enter();
  }
  return *gInstance;
}

void requestScene(SceneId id) {
  sceneManager().request = id;
}

void setSceneParameter(const std::string& text) {
  sceneManager().sceneParameter = text;
}

std::string sceneParameter() {
  return sceneManager().sceneParameter;
}

void switchScene(SceneManager& manager) {
  if (manager.request == sceneid::kNoScene) return;
  // The old scene is left and destroyed before the new one is made, so the two never exist at the
  // same time.
  manager.current->leave();
  manager.current.reset();
  manager.current = makeScene(manager.request);
  manager.current->enter();
  // Cleared after enter, so a request made during the new scene's enter does not survive.
  manager.request = sceneid::kNoScene;
}

void destroySceneManager() {
  gInstance.reset();
}
