/*
 * Keeps one lazily made scene manager that starts on the title scene. requestScene only records
 * the target; switchScene later leaves the old scene, frees it, then makes and enters the new one.
 */
#include "app/scene_manager.h"

#include "app/scene_factory.h"

namespace {

std::unique_ptr<SceneManager> gInstance;

}  // namespace

SceneManager& sceneManager() {
  if (!gInstance) {
    gInstance = std::make_unique<SceneManager>();
    gInstance->current = createScene(sceneid::kTitle);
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
  manager.current->leave();
  // The old scene is destroyed before the new one is created, so the two never exist together.
  manager.current.reset();
  manager.current = createScene(manager.request);
  manager.current->enter();
  manager.request = sceneid::kNoScene;
}

void destroySceneManager() {
  gInstance.reset();
}
