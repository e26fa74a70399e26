#pragma once

#include <memory>
#include <string>

#include "shell/scene.h"

// Makes the scene for an id. The program hands in its own, which knows every
// scene, before the manager is first used.
using SceneFactory = std::unique_ptr<Scene> (*)(SceneId id);
void useSceneFactory(SceneFactory factory);

// Owns the current scene and the pending change. One instance for the run,
// created on first use with a new title scene entered.
struct SceneManager {
  SceneId request = sceneid::kNoScene;
  std::unique_ptr<Scene> current;
  std::string sceneParameter;
};

SceneManager& sceneManager();

// The change happens at the start of the next frame; the last request wins.
void requestScene(SceneId id);
// Text handed from one scene to the next; kept until set again.
void setSceneParameter(const std::string& text);
std::string sceneParameter();

// The frame loop's scene switch: when a change is pending, leaves and
// destroys the current scene and enters the requested one.
void switchScene(SceneManager& manager);

// Drops the instance without calling leave, so the next use creates a fresh
// one. For tests, and for the entry point before the kit goes away.
void destroySceneManager();
