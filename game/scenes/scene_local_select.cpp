/*
 * The local menu: four fixed entries followed by one per program read from opponents.ini, chosen
 * with the cursor and Enter. The program list is read again on every enter, so edits to the file
 * show on return to this menu. Enter stores the opponent as the scene parameter before the match
 * scene is requested.
 */
#include "game/scenes/scene_local_select.h"

#include <string>
#include <string_view>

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

// The entry of a listed program as drawMenuEntry takes it: a printf format.
std::string programEntryFormat(std::string_view name) {
  std::string format = "Player1 vs ";
  // Each % is doubled because drawMenuEntry treats the text as a format; a name 50%AI becomes
  // Player1 vs 50%%AI and is drawn as Player1 vs 50%AI.
  for (char c : name) {
    if (c == '%') format += '%';
    format += c;
  }
  return format;
}

}  // namespace

void SceneLocalSelect::enter() {
  cursor = 0;
  programs = readListedOpponents();
}

int32_t SceneLocalSelect::update() {
  if (isKeyPressed(keycode::kEscape)) {
    requestScene(sceneid::kTitle);
    return 0;
  }
  moveMenuCursor(cursor, kEntryCount + static_cast<int32_t>(programs.size()));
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
      default:
        // Cursor 4 and beyond index the programs; cursor 5 starts programs[1].
        setSceneParameter(matchParameterOf(programs[static_cast<size_t>(cursor - kEntryCount)]));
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
  for (size_t program = 0; program < programs.size(); ++program) {
    drawMenuEntry(kEntryCount + static_cast<int32_t>(program), cursor,
                  programEntryFormat(programs[program].name).c_str());
  }
}

void SceneLocalSelect::leave() {}
