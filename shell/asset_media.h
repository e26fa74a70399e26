#pragma once

#include "engine/match_media.h"

// Gives the engine the pictures and sounds of the asset table.
class AssetMedia : public MatchMedia {
 public:
  void loadMatchAssets() override;
  void playSound(Sound sound) override;
};
