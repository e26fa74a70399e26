#include "platform/sound_player.h"

#include <SDL.h>
#include <dlfcn.h>

#include "base/log.h"
#include "base/outside_text.h"

namespace {

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// libasound writes to standard error when the machine has no sound card,
// which here only means silence, so its messages are dropped. The library
// stays loaded: SDL's audio opens the same instance and keeps the handler.
void quietAlsa() {
  static void* const alsa = [] {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return library;
    using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
    auto setHandler = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
    if (setHandler != nullptr) setHandler(ignoreAlsaMessage);
    return library;
  }();
  static_cast<void>(alsa);
}

// The player hears nothing, so the log says why.
void reportSilence() {
  logLine("音声を再生できません(" + escapedForLog(SDL_GetError()) + ")");
}

}  // namespace

SoundPlayer::~SoundPlayer() {
  close();
}

bool SoundPlayer::open() {
  if (open_) return true;
  quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reportSilence();
    return false;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    reportSilence();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  open_ = true;
  return true;
}

void SoundPlayer::close() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [handle, chunk] : sounds_) Mix_FreeChunk(chunk);
  sounds_.clear();
  handleByPath_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

int32_t SoundPlayer::load(const std::string& path) {
  if (!open_) return -1;
  // Every match loads its sounds again and sounds are never released, so a
  // path keeps the handle of its first load instead of piling up copies.
  if (auto known = handleByPath_.find(path); known != handleByPath_.end()) return known->second;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (chunk == nullptr) return -1;
  int32_t handle = nextHandle_++;
  sounds_.emplace(handle, chunk);
  handleByPath_.emplace(path, handle);
  return handle;
}

void SoundPlayer::play(int32_t handle) {
  auto found = sounds_.find(handle);
  if (found != sounds_.end()) Mix_PlayChannel(-1, found->second, 0);
}
