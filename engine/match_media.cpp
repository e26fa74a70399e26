/*
 * Holds the one attached MatchMedia; playSound does nothing while none is attached.
 */
#include "engine/match_media.h"

namespace {

MatchMedia* gMedia = nullptr;

}  // namespace

void attachMatchMedia(MatchMedia* media) {
  gMedia = media;
}

MatchMedia* attachedMatchMedia() {
  return gMedia;
}

void playSound(Sound sound) {
  if (gMedia) gMedia->playSound(sound);
}
