// An audio player that plays nothing and records every call with its arguments, for offscreen
// runs and tests. It keeps the player's state (volumes, music playing or paused) so that the
// queries answer as a real player would.
#pragma once

#include "platform/audio/AudioPlayer.h"

#include <string>
#include <vector>

struct AudioCall {
    enum class Kind {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        MusicVolume,
        PlayEffect,
        StopAllEffects,
        EffectsVolume,
    };

    Kind kind = Kind::PlayMusic;
    std::string file;      // PlayMusic, PlayEffect
    bool loop = false;     // PlayMusic, PlayEffect
    float pitch = 0.0f;    // PlayEffect
    float pan = 0.0f;      // PlayEffect
    float gain = 0.0f;     // PlayEffect
    float volume = 0.0f;   // MusicVolume, EffectsVolume
    bool found = false;    // PlayMusic, PlayEffect: the file resolved through the search paths
};

class RecordingAudioPlayer final : public AudioPlayer {
public:
    [[nodiscard]] const std::vector<AudioCall>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }
    // The file of the current track, empty when none was started or it was stopped.
    [[nodiscard]] const std::string& currentMusic() const { return m_music; }

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    [[nodiscard]] float backgroundMusicVolume() const override { return m_musicVolume; }
    [[nodiscard]] bool isBackgroundMusicPlaying() const override { return !m_music.empty() && !m_paused; }

    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    [[nodiscard]] float effectsVolume() const override { return m_effectsVolume; }

private:
    std::vector<AudioCall> m_calls;
    std::string m_music;
    bool m_paused = false;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    int m_nextEffect = 1;
};
