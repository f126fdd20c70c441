// The simple audio player: one looping background track and any number of one-shot effects.
// The backend is chosen once per process: SDL_mixer for players, or a recorder that plays
// nothing and keeps a list of calls (offscreen runs and tests). File names are resolved
// through FileUtils' search paths.
#pragma once

#include <string>

class RecordingAudioPlayer;

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // The process-wide player. The first call creates the SDL_mixer backend unless
    // useRecorder() was called before. useRecorder() and shutdown() destroy the player, so
    // callers look it up each time instead of keeping the reference.
    static AudioPlayer& instance();
    // Selects the recording backend, replacing any player made so far (its sounds stop).
    // Returns it so a test can read the calls.
    static RecordingAudioPlayer& useRecorder();
    // The recorder when it is the backend in use, else null.
    [[nodiscard]] static RecordingAudioPlayer* recorder();
    // Stops everything and closes the audio device; the next instance() starts afresh.
    static void shutdown();

    // Background music. Playing a new track replaces the current one.
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;  // 0..1
    [[nodiscard]] virtual float backgroundMusicVolume() const = 0;
    [[nodiscard]] virtual bool isBackgroundMusicPlaying() const = 0;
    // Files that were missing have arrived (a browser fetches the levels' music behind the
    // first screens): the track asked for while its file was missing starts now, paused when
    // the music was paused meanwhile; a track stopped or replaced since then stays silent.
    virtual void filesArrived() {}

    // Effects. pitch scales the playback rate (1 = as recorded), pan runs from -1 (left) to
    // 1 (right), gain multiplies the effects volume. Returns an effect id, or -1 when the
    // effect could not be played (missing or unreadable file, no audio device).
    virtual int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;  // 0..1
    [[nodiscard]] virtual float effectsVolume() const = 0;
};
