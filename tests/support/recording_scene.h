#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "shell/scene.h"
#include "shell/scene_manager.h"
#include "tests/support/shell_fixture.h"

// A scene that leaves a marker in the kit's call log for each of its
// operations ("scene update", ...) and for its destruction. Its n-th update
// makes the requests listed for n, in order, and returns the result given
// for n (0 when none).
class RecordingScene : public Scene {
 public:
  ~RecordingScene() override { mark("destroyed"); }

  void enter() override { mark("enter"); }
  int32_t update() override {
    ++updates_;
    mark("update");
    for (SceneId id : requests[updates_]) requestScene(id);
    return results[updates_];
  }
  void draw() override { mark("draw"); }
  void leave() override { mark("leave"); }

  std::map<int32_t, std::vector<SceneId>> requests;
  std::map<int32_t, int32_t> results;

 private:
  static void mark(const std::string& what) { kit().drawText(kMarkerX, 0, 0, "scene " + what); }

  int32_t updates_ = 0;
};

// Makes a RecordingScene current in place of the title menu; it lives as long
// as the SceneManager keeps it.
inline RecordingScene& installRecordingScene() {
  auto scene = std::make_unique<RecordingScene>();
  RecordingScene& installed = *scene;
  sceneManager().current = std::move(scene);
  return installed;
}
