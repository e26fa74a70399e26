/*
 * Checks the title menu and the local match menu by holding keys over a run of frames and
 * comparing the cursor, the requested scene, the scene parameter and the last update result. The
 * cases show that the cursor wraps over four entries, that a key acts only on the frame it is
 * first held, that Down and Up together cancel, and that Down with Enter moves before choosing.
 * Other tests check that entering resets the cursor, that the parameter keeps its value until it
 * is set again, and what each menu draws.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/scenes/scene_local_select.h"
#include "game/scenes/scene_title.h"
#include "shell/scene_manager.h"
#include "tests/support/fresh_program_globals.h"
#include "tests/support/shell_fixture.h"

namespace {

using Keys = std::set<int32_t>;
constexpr int32_t kEscape = keycode::kEscape;
constexpr int32_t kEnter = keycode::kEnter;
constexpr int32_t kUp = keycode::kUp;
constexpr int32_t kDown = keycode::kDown;

// Keys held on successive frames, and where the menu stands afterwards.
struct MenuCase {
  const char* name;
  std::vector<Keys> frames;
  int32_t cursor;
  // A request of 0 means no scene was asked for.
  SceneId request;
  std::string parameter;
  // The value returned by the scene's update on the final frame; quit on the title menu returns
  // -1.
  int32_t lastResult = 0;
};

class MenuTest : public ShellTest {
 protected:
  // Enters `scene` and updates it once per frame of `menuCase`.
  template <typename Menu>
  void play(Menu& scene, const MenuCase& menuCase) {
    // Keys start released, so a key held at the end of an earlier play is seen again as a new
    // press.
    releaseAllKeys();
    scene.enter();
    int32_t result = 0;
    for (const Keys& keys : menuCase.frames) {
      pollFrame(keys);
      result = scene.update();
    }
    // Placed after the loop, the trace covers only the expectations below.
    SCOPED_TRACE(menuCase.name);
    EXPECT_EQ(scene.cursor, menuCase.cursor);
    EXPECT_EQ(sceneManager().request, menuCase.request);
    EXPECT_EQ(sceneParameter(), menuCase.parameter);
    EXPECT_EQ(result, menuCase.lastResult);
  }
};

const MenuCase kTitleCases[] = {
    {"nothing pressed", {{}}, 0, 0, ""},
    {"Down", {{kDown}}, 1, 0, ""},
    {"Down twice", {{kDown}, {}, {kDown}}, 2, 0, ""},
    {"Up from the first entry wraps to the last", {{kUp}}, 3, 0, ""},
    {"Down from the last entry wraps to the first", {{kUp}, {}, {kDown}}, 0, 0, ""},
    {"holding Down moves once", {{kDown}, {kDown}, {kDown}, {kDown}}, 1, 0, ""},
    {"Down and Up on one frame cancel", {{kDown, kUp}}, 0, 0, ""},
    {"Escape does nothing", {{kEscape}}, 0, 0, ""},
    {"Enter on local play", {{kEnter}}, 0, 3, ""},
    {"Down and Enter on one frame choose the entry below", {{kDown, kEnter}}, 1, 2, ""},
    {"Enter on replays", {{kDown}, {}, {kDown}, {}, {kEnter}}, 2, 6, ""},
    {"Enter on quit ends the program", {{kUp}, {}, {kEnter}}, 3, 0, "", -1},
    {"held Enter chooses once", {{kEnter}, {kEnter}, {kEnter, kDown}}, 1, 3, ""},
};

TEST_F(MenuTest, TitleMenuKeys) {
  for (const MenuCase& menuCase : kTitleCases) {
    // Each case starts from fresh globals, so an earlier case's request or parameter cannot
    // satisfy a later one.
    globals.renew();
    SceneTitle title;
    play(title, menuCase);
  }
}

const MenuCase kLocalCases[] = {
    {"Up from the first entry wraps to the last", {{kUp}}, 3, 0, ""},
    {"Down from the last entry wraps to the first", {{kUp}, {}, {kDown}}, 0, 0, ""},
    {"Down three times reaches the last entry", {{kDown}, {}, {kDown}, {}, {kDown}}, 3, 0, ""},
    {"Down and Up on one frame cancel", {{kDown, kUp}}, 0, 0, ""},
    {"Enter on solo practice", {{kEnter}}, 0, 5, ""},
    {"Enter on the search opponent", {{kDown}, {}, {kEnter}}, 1, 4, "OldAI"},
    {"Enter on the template opponent", {{kDown}, {}, {kDown}, {}, {kEnter}}, 2, 4, "TeikeiAI"},
    {"Enter on the chain opponent", {{kUp}, {}, {kEnter}}, 3, 4, "ChainAI"},
    {"Down and Enter on one frame choose the entry below", {{kDown, kEnter}}, 1, 4, "OldAI"},
    {"Escape goes back to the title", {{kEscape}}, 0, 1, ""},
    {"Escape with Down only goes back", {{kEscape, kDown}}, 0, 1, ""},
    {"Escape with Enter only goes back", {{kEscape, kEnter}}, 0, 1, ""},
    {"holding Down moves once", {{kDown}, {kDown}, {kDown}}, 1, 0, ""},
};

TEST_F(MenuTest, LocalMenuKeys) {
  for (const MenuCase& menuCase : kLocalCases) {
    globals.renew();
    SceneLocalSelect local;
    play(local, menuCase);
  }
}

TEST_F(MenuTest, EnteringAMenuPutsTheCursorOnTheFirstEntry) {
  SceneTitle title;
  title.cursor = 2;
  title.enter();
  EXPECT_EQ(title.cursor, 0);
  SceneLocalSelect local;
  local.cursor = 2;
  local.enter();
  EXPECT_EQ(local.cursor, 0);
}

TEST_F(MenuTest, ParameterStaysUntilSetAgain) {
  SceneLocalSelect local;
  play(local, {"search opponent", {{kDown}, {}, {kEnter}}, 1, 4, "OldAI"});
  // The second play requests solo practice but leaves the parameter the first play set.
  play(local, {"solo practice", {{}, {kEnter}}, 0, 5, "OldAI"});
}

TEST_F(MenuTest, TitleDrawsCaptionAndEntriesWithTheCursorInRed) {
  SceneTitle title;
  title.enter();
  title.cursor = 1;
  title.draw();
  // The caption is white at 60,60; entries sit at x 80 from y 100 in steps of 20, with the
  // cursor's entry in ff0000 and the rest in 800000.
  EXPECT_EQ(describeCalls(kit.calls()), (std::vector<std::string>{
                                            "text 60,60 ffffff Tamadrop",
                                            "text 80,100 800000 ローカルで対戦",
                                            "text 80,120 ff0000 サーバに接続",
                                            "text 80,140 800000 リプレイ鑑賞",
                                            "text 80,160 800000 終了",
                                        }));
}

TEST_F(MenuTest, LocalMenuDrawsItsEntriesWithTheCursorInRed) {
  SceneLocalSelect local;
  local.enter();
  local.cursor = 3;
  local.draw();
  EXPECT_EQ(describeCalls(kit.calls()), (std::vector<std::string>{
                                            "text 80,100 800000 Player1 vs Player1（とこぜる）",
                                            "text 80,120 800000 Player1 vs AI_01",
                                            "text 80,140 800000 Player1 vs AI_02（未実装）",
                                            "text 80,160 ff0000 Player1 vs AI_03",
                                        }));
}

}  // namespace
