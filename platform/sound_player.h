#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <string>

// WAV sounds played once from the start, several at a time, through the
// audio driver SDL picks (PulseAudio, PipeWire, ALSA; SDL_AUDIODRIVER
// chooses another). Without an audio device (a remote shell, a CI machine)
// it stays silent: opening logs one line with SDL's reason, every load gives
// -1 and playing does nothing.
class SoundPlayer {
 public:
  SoundPlayer() = default;
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Needs SDL to be initialised; false, after the log line, when there is no
  // audio device.
  bool open();
  void close();

  // -1 when the file is missing or unreadable, or when silent. Loading a
  // path again gives the handle of its first load.
  int32_t load(const std::string& path);
  // Starts the sound on a free channel and returns at once; an unknown handle
  // or no free channel plays nothing.
  void play(int32_t handle);

 private:
  static constexpr int kChannels = 16;

  bool open_ = false;
  std::map<int32_t, Mix_Chunk*> sounds_;
  std::map<std::string, int32_t> handleByPath_;
  int32_t nextHandle_ = 1;
};
