#include "platform/sound_player.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "tests/support/count_of.h"
#include "tests/support/log_capture.h"

namespace {

constexpr const char* kSilenceLine = "音声を再生できません(";

// Sets the variables SDL reads when its audio starts, for one case.
class AudioEnvironment {
 public:
  AudioEnvironment(const std::string& driver, const std::string& diskFile) {
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", diskFile.c_str(), 1);
  }
  ~AudioEnvironment() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  AudioEnvironment(const AudioEnvironment&) = delete;
  AudioEnvironment& operator=(const AudioEnvironment&) = delete;
};

// An audio device that opens plays without a word; one that does not leaves
// the player silent with one log line that says why.
TEST(SoundPlayerTest, WithoutAnAudioDeviceItIsSilentAndSaysSoOnce) {
  const struct {
    const char* what;
    std::string driver;
    std::string diskFile;
    bool opens;
  } cases[] = {
      {"a driver that opens", "dummy", "", true},
      {"a driver SDL does not have", "nonexistent", "", false},
      {"a driver whose device cannot open", "disk", "/nonexistent/folder/sound.raw", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AudioEnvironment environment(c.driver, c.diskFile);
    LogCapture log;
    SoundPlayer sounds;
    EXPECT_EQ(sounds.open(), c.opens);
    const int32_t sound = sounds.load(std::string(TAMADROP_SOURCE_DIR) + "/data/move.wav");
    sounds.play(sound);
    if (c.opens) {
      EXPECT_GT(sound, 0);
      EXPECT_EQ(log.text(), "");
    } else {
      EXPECT_EQ(sound, -1);
      EXPECT_EQ(countOf(log.text(), "\n"), 1) << log.text();
      EXPECT_EQ(log.text().rfind(kSilenceLine, 0), 0u) << log.text();
    }
    sounds.close();
  }
}

}  // namespace
