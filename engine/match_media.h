#pragma once

// The engine's only way out to pictures and sounds. The application attaches
// an implementation; with none attached the engine is silent and loads nothing.
enum class Sound { Move, Rotate, Notice, Drop, Match, Win, Lose, Draw };

class MatchMedia {
 public:
  virtual ~MatchMedia() = default;
  // Called at every GameState construction.
  virtual void loadMatchAssets() = 0;
  // Starts the sound from its beginning and returns at once.
  virtual void playSound(Sound sound) = 0;
};

void attachMatchMedia(MatchMedia* media);
MatchMedia* attachedMatchMedia();
void playSound(Sound sound);
