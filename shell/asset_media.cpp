/*
 * Connects the engine's media calls to the shared asset table: loading refills the whole table,
 * and each Sound value is turned into the handle loaded for it before the kit plays it.
 */
#include "shell/asset_media.h"

#include "platform/kit.h"
#include "shell/asset_table.h"

namespace {

int32_t soundHandle(const AssetTable& table, Sound sound) {
  switch (sound) {
    case Sound::Move:
      return table.moveSound;
    case Sound::Rotate:
      return table.rotateSound;
    case Sound::Notice:
      return table.noticeSound;
    case Sound::Drop:
      return table.dropSound;
    case Sound::Match:
      return table.matchSound;
    case Sound::Win:
      return table.winSound;
    case Sound::Lose:
      return table.loseSound;
    case Sound::Draw:
      return table.drawSound;
  }
  // Reached only by a value outside the enum, and gives the same handle a missing or unreadable
  // file leaves in the table.
  return -1;
}

}  // namespace

void AssetMedia::loadMatchAssets() {
  loadAssets(assetTable());
}

void AssetMedia::playSound(Sound sound) {
  kit().playSound(soundHandle(assetTable(), sound));
}
