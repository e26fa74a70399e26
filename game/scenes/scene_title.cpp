/*
 * The title menu: the cursor, reset to the first entry on each enter, picks one of four entries
 * with Enter. Three of them request another scene; the quit entry returns -1 from update instead,
 * the only nonzero result this scene gives.
 */
#include "game/scenes/scene_title.h"

#include "platform/kit.h"
#include "shell/keyboard.h"
#include "shell/menu_entry.h"
#include "shell/scene_manager.h"

namespace {

constexpr int32_t kEntryCount = 4;
constexpr const char* kEntries[kEntryCount] = {"ローカルで対戦", "サーバに接続", "リプレイ鑑賞",
                                               "終了"};
constexpr int32_t kQuitEntry = 3;

}  // namespace

void SceneTitle::enter() {
  cursor = 0;
}

int32_t SceneTitle::update() {
  moveMenuCursor(cursor, kEntryCount);
  if (isKeyPressed(keycode::kEnter)) {
    switch (cursor) {
      case 0:
        requestScene(sceneid::kLocalSelect);
        break;
      case 1:
        requestScene(sceneid::kNetworkPlay);
        break;
      case 2:
        requestScene(sceneid::kReplaySelect);
        break;
      case kQuitEntry:
        // Returns before any scene is requested.
        return -1;
    }
  }
  return 0;
}

void SceneTitle::draw() {
  drawFormat(60, 60, makeColour(255, 255, 255), "Tamadrop");
  for (int32_t index = 0; index < kEntryCount; ++index) {
    drawMenuEntry(index, cursor, kEntries[index]);
  }
}

void SceneTitle::leave() {}
