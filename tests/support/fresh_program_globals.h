#pragma once

#include <algorithm>
#include <iterator>

#include "engine/match_media.h"
#include "platform/kit.h"
#include "shell/asset_table.h"
#include "shell/keyboard.h"
#include "shell/scene_manager.h"

inline void releaseAllKeys() {
  std::fill(std::begin(keyHoldCount), std::end(keyHoldCount), 0);
}

// While it lives, the program's globals are as a fresh start finds them,
// with `kit` in use and `media` attached: no SceneManager, every key up and
// an empty asset table. When it goes, the SceneManager is dropped while the
// kit is still in use, and no kit or media is left behind.
class FreshProgramGlobals {
 public:
  explicit FreshProgramGlobals(Kit* kit = nullptr, MatchMedia* media = nullptr)
      : kit_(kit), media_(media) {
    renew();
  }
  ~FreshProgramGlobals() { clear(); }
  FreshProgramGlobals(const FreshProgramGlobals&) = delete;
  FreshProgramGlobals& operator=(const FreshProgramGlobals&) = delete;

  // Fresh again with the same kit and media, for the next case of a table.
  void renew() {
    clear();
    useKit(kit_);
    attachMatchMedia(media_);
  }

 private:
  static void clear() {
    destroySceneManager();
    attachMatchMedia(nullptr);
    assetTable() = AssetTable{};
    releaseAllKeys();
    useKit(nullptr);
  }

  Kit* kit_;
  MatchMedia* media_;
};
