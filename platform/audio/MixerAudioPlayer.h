// The audio player on SDL_mixer: MP3 and OGG music and effects. The audio device is opened on
// first use; without one every call is a quiet no-op (effects answer -1).
#pragma once

#include "platform/audio/AudioPlayer.h"

#include <map>
#include <string>
#include <utility>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

class MixerAudioPlayer final : public AudioPlayer {
public:
    MixerAudioPlayer() = default;
    ~MixerAudioPlayer() override;
    MixerAudioPlayer(const MixerAudioPlayer&) = delete;
    MixerAudioPlayer& operator=(const MixerAudioPlayer&) = delete;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    [[nodiscard]] float backgroundMusicVolume() const override { return m_musicVolume; }
    [[nodiscard]] bool isBackgroundMusicPlaying() const override;
    void filesArrived() override;

    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    [[nodiscard]] float effectsVolume() const override { return m_effectsVolume; }

private:
    [[nodiscard]] bool openDevice();
    [[nodiscard]] Mix_Chunk* chunkFor(const std::string& file, float pitch);

    enum class Device { Unopened, Open, Failed };
    Device m_device = Device::Unopened;
    Mix_Music* m_music = nullptr;
    // The track asked for whose file was not there, until another is asked for or it stops.
    std::string m_missingMusic;
    bool m_missingMusicLoops = false;
    bool m_musicPaused = false;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    // Decoded effects by resolved path and playback rate in hundredths (100 = as recorded).
    std::map<std::pair<std::string, int>, Mix_Chunk*> m_chunks;
};
