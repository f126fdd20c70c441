// Sound options read from g_state; see StateSoundOptions.h.
#include "progress/StateSoundOptions.h"

#include "progress/State.h"

namespace {

// A progress record with every option at its fresh-install value, for the time before g_state.
const ProgressRecord& options() {
  static const ProgressRecord s_fresh;
  return g_state != nullptr ? *g_state : s_fresh;
}

}  // namespace

bool StateSoundOptions::musicOn() const { return options().m_musicOn != 0; }
bool StateSoundOptions::sfxOn() const { return options().m_sfxOn != 0; }
bool StateSoundOptions::voiceOn() const { return options().m_voiceOn != 0; }
bool StateSoundOptions::maleVoice() const { return options().m_maleVoice != 0; }

void connectSoundOptions() {
  static StateSoundOptions s_reader;
  g_soundOptions = &s_reader;
}
