// The recording audio player.
#include "platform/audio/RecordingAudioPlayer.h"

#include "platform/files/FileUtils.h"

#include <algorithm>

namespace {

AudioCall plain(AudioCall::Kind kind) {
    AudioCall call;
    call.kind = kind;
    return call;
}

bool resolves(const std::string& file) {
    return !FileUtils::instance().fullPathForFilename(file).empty();
}

}  // namespace

void RecordingAudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    AudioCall call;
    call.kind = AudioCall::Kind::PlayMusic;
    call.file = file;
    call.loop = loop;
    call.found = resolves(file);
    m_calls.push_back(call);
    m_music = file;
    m_paused = false;
}

void RecordingAudioPlayer::stopBackgroundMusic() {
    m_calls.push_back(plain(AudioCall::Kind::StopMusic));
    m_music.clear();
    m_paused = false;
}

void RecordingAudioPlayer::pauseBackgroundMusic() {
    m_calls.push_back(plain(AudioCall::Kind::PauseMusic));
    m_paused = !m_music.empty();
}

void RecordingAudioPlayer::resumeBackgroundMusic() {
    m_calls.push_back(plain(AudioCall::Kind::ResumeMusic));
    m_paused = false;
}

void RecordingAudioPlayer::setBackgroundMusicVolume(float volume) {
    AudioCall call;
    call.kind = AudioCall::Kind::MusicVolume;
    call.volume = volume;
    m_calls.push_back(call);
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
}

int RecordingAudioPlayer::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    AudioCall call;
    call.kind = AudioCall::Kind::PlayEffect;
    call.file = file;
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    call.found = resolves(file);
    m_calls.push_back(call);
    return m_nextEffect++;
}

void RecordingAudioPlayer::stopAllEffects() {
    m_calls.push_back(plain(AudioCall::Kind::StopAllEffects));
}

void RecordingAudioPlayer::setEffectsVolume(float volume) {
    AudioCall call;
    call.kind = AudioCall::Kind::EffectsVolume;
    call.volume = volume;
    m_calls.push_back(call);
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
}
