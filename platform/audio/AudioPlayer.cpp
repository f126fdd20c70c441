// The one place where the audio backend is chosen.
#include "platform/audio/AudioPlayer.h"

#include "platform/audio/MixerAudioPlayer.h"
#include "platform/audio/RecordingAudioPlayer.h"

#include <memory>

namespace {

std::unique_ptr<AudioPlayer> s_player;
RecordingAudioPlayer* s_recorder = nullptr;

}  // namespace

AudioPlayer& AudioPlayer::instance() {
    if (!s_player) {
        s_player = std::make_unique<MixerAudioPlayer>();
    }
    return *s_player;
}

RecordingAudioPlayer& AudioPlayer::useRecorder() {
    auto recorder = std::make_unique<RecordingAudioPlayer>();
    s_recorder = recorder.get();
    s_player = std::move(recorder);
    return *s_recorder;
}

RecordingAudioPlayer* AudioPlayer::recorder() {
    return s_recorder;
}

void AudioPlayer::shutdown() {
    s_player.reset();
    s_recorder = nullptr;
}
