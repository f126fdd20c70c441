// The audio code reads the player's sound options at the moment of each sound; this reader
// answers from the progress state, which sits above the audio layer.
#pragma once

#include "app/SoundOptions.h"

class StateSoundOptions final : public SoundOptions {
 public:
  [[nodiscard]] bool musicOn() const override;
  [[nodiscard]] bool sfxOn() const override;
  [[nodiscard]] bool voiceOn() const override;
  [[nodiscard]] bool maleVoice() const override;
};
