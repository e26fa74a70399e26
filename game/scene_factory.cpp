/*
 * Turns a scene id into a newly made scene of the matching class. Each listed id returns inside
 * the switch; any other value falls out of it, is logged and gets the title scene.
 */
#include "game/scene_factory.h"

#include "base/log.h"
#include "game/scenes/scene_local_match_ai.h"
#include "game/scenes/scene_local_match_tokozeru.h"
#include "game/scenes/scene_local_select.h"
#include "game/scenes/scene_network_play.h"
#include "game/scenes/scene_play_replay.h"
#include "game/scenes/scene_replay_select.h"
#include "game/scenes/scene_title.h"

std::unique_ptr<Scene> createScene(SceneId id) {
  // The switch has no default, so the compiler can flag an id added without a case.
  switch (id) {
    case sceneid::kTitle:
      return std::make_unique<SceneTitle>();
    case sceneid::kNetworkPlay:
      return std::make_unique<SceneNetworkPlay>();
    case sceneid::kLocalSelect:
      return std::make_unique<SceneLocalSelect>();
    case sceneid::kLocalMatchAI:
      return std::make_unique<SceneLocalMatchAI>();
    case sceneid::kLocalMatchTokozeru:
      return std::make_unique<SceneLocalMatchTokozeru>();
    case sceneid::kReplaySelect:
      return std::make_unique<SceneReplaySelect>();
    case sceneid::kPlayReplay:
      return std::make_unique<ScenePlayReplay>();
  }
  logLine("error:未定義のシーン");
  return std::make_unique<SceneTitle>();
}
