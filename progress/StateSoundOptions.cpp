// Sound options read from g_state; see StateSoundOptions.h.
#include "progress/StateSoundOptions.h"

#include "progress/State.h"

bool StateSoundOptions::musicOn() const { return g_state->m_musicOn != 0; }
bool StateSoundOptions::sfxOn() const { return g_state->m_sfxOn != 0; }
bool StateSoundOptions::voiceOn() const { return g_state->m_voiceOn != 0; }
bool StateSoundOptions::maleVoice() const { return g_state->m_maleVoice != 0; }
