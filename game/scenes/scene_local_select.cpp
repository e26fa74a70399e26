#include "game/scenes/scene_local_select.h"

#include "platform/kit.h"
#include "shell/keyboard.h"
#include "shell/menu_entry.h"
#include "shell/scene_manager.h"

namespace {

constexpr int32_t kEntryCount = 4;
constexpr char kModeNames[kEntryCount][64] = {
    "Player1 vs Player1（とこぜる）",
    "Player1 vs AI_01",
    "Player1 vs AI_02（未実装）",
    "Player1 vs AI_03",
};

}  // namespace

void SceneLocalSelect::enter() {
  cursor = 0;
}

int32_t SceneLocalSelect::update() {
  if (isKeyPressed(keycode::kEscape)) {
    requestScene(sceneid::kTitle);
    return 0;
  }
  moveMenuCursor(cursor, kEntryCount);
  if (isKeyPressed(keycode::kEnter)) {
    switch (cursor) {
      case 0:
        requestScene(sceneid::kLocalMatchTokozeru);
        break;
      case 1:
        setSceneParameter("OldAI");
        requestScene(sceneid::kLocalMatchAI);
        break;
      case 2:
        setSceneParameter("TeikeiAI");
        requestScene(sceneid::kLocalMatchAI);
        break;
      case 3:
        setSceneParameter("ChainAI");
        requestScene(sceneid::kLocalMatchAI);
        break;
    }
  }
  return 0;
}

void SceneLocalSelect::draw() {
  for (int32_t index = 0; index < kEntryCount; ++index) {
    drawMenuEntry(index, cursor, kModeNames[index]);
  }
}

void SceneLocalSelect::leave() {}
