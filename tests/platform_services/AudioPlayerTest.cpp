// The audio player: the recorder's log and state, the backend switch, and the SDL_mixer
// backend on SDL's dummy audio driver with a generated WAV.
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/RecordingAudioPlayer.h"
#include "platform/files/FileUtils.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A short 16-bit stereo sine tone as a WAV file.
std::string wavTone(int frames) {
    auto le = [](std::string& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>((value >> (8 * i)) & 0xff);
        }
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * 4;
    std::string wav = "RIFF";
    le(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    le(wav, 16, 4);
    le(wav, 1, 2);          // PCM
    le(wav, 2, 2);          // stereo
    le(wav, 44100, 4);
    le(wav, 44100 * 4, 4);
    le(wav, 4, 2);
    le(wav, 16, 2);
    wav += "data";
    le(wav, dataBytes, 4);
    for (int i = 0; i < frames; ++i) {
        const auto sample = static_cast<std::int16_t>(8000.0 * std::sin(i * 0.06));
        le(wav, static_cast<std::uint16_t>(sample), 2);
        le(wav, static_cast<std::uint16_t>(sample), 2);
    }
    return wav;
}

class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedPaths = FileUtils::instance().searchPaths();
        m_dir.write("sounds/tone.wav", wavTone(4410));
        FileUtils::instance().setSearchPaths({m_dir.path() + "sounds"});
    }
    void TearDown() override {
        AudioPlayer::shutdown();
        FileUtils::instance().setSearchPaths(m_savedPaths);
    }

    TempDir m_dir;
    std::vector<std::string> m_savedPaths;
};

TEST_F(AudioPlayerTest, RecorderLogsEveryCallWithItsArguments) {
    RecordingAudioPlayer& recorder = AudioPlayer::useRecorder();
    AudioPlayer& player = AudioPlayer::instance();
    ASSERT_EQ(&player, &recorder);

    player.playBackgroundMusic("tone.wav", true);
    player.setBackgroundMusicVolume(0.4f);
    EXPECT_GT(player.playEffect("missing.mp3", false, 1.5f, -0.5f, 0.25f), 0);
    player.setEffectsVolume(0.5f);
    player.stopAllEffects();
    player.pauseBackgroundMusic();
    player.resumeBackgroundMusic();
    player.stopBackgroundMusic();

    const std::vector<AudioCall>& calls = recorder.calls();
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[0].kind, AudioCall::Kind::PlayMusic);
    EXPECT_EQ(calls[0].file, "tone.wav");
    EXPECT_TRUE(calls[0].loop);
    EXPECT_TRUE(calls[0].found);
    EXPECT_EQ(calls[1].kind, AudioCall::Kind::MusicVolume);
    EXPECT_FLOAT_EQ(calls[1].volume, 0.4f);
    EXPECT_EQ(calls[2].kind, AudioCall::Kind::PlayEffect);
    EXPECT_EQ(calls[2].file, "missing.mp3");
    EXPECT_FALSE(calls[2].loop);
    EXPECT_FALSE(calls[2].found);
    EXPECT_FLOAT_EQ(calls[2].pitch, 1.5f);
    EXPECT_FLOAT_EQ(calls[2].pan, -0.5f);
    EXPECT_FLOAT_EQ(calls[2].gain, 0.25f);
    EXPECT_EQ(calls[3].kind, AudioCall::Kind::EffectsVolume);
    EXPECT_FLOAT_EQ(calls[3].volume, 0.5f);
    EXPECT_EQ(calls[4].kind, AudioCall::Kind::StopAllEffects);
    EXPECT_EQ(calls[5].kind, AudioCall::Kind::PauseMusic);
    EXPECT_EQ(calls[6].kind, AudioCall::Kind::ResumeMusic);
    EXPECT_EQ(calls[7].kind, AudioCall::Kind::StopMusic);
}

TEST_F(AudioPlayerTest, RecorderTracksTheMusicState) {
    AudioPlayer& player = AudioPlayer::useRecorder();
    EXPECT_FALSE(player.isBackgroundMusicPlaying());
    player.pauseBackgroundMusic();
    player.resumeBackgroundMusic();
    EXPECT_FALSE(player.isBackgroundMusicPlaying()) << "resuming without a track starts nothing";
    player.playBackgroundMusic("a.mp3", true);
    EXPECT_TRUE(player.isBackgroundMusicPlaying());
    player.pauseBackgroundMusic();
    EXPECT_FALSE(player.isBackgroundMusicPlaying());
    player.resumeBackgroundMusic();
    EXPECT_TRUE(player.isBackgroundMusicPlaying());
    player.setBackgroundMusicVolume(3.0f);
    EXPECT_FLOAT_EQ(player.backgroundMusicVolume(), 1.0f);
    player.stopBackgroundMusic();
    EXPECT_FALSE(player.isBackgroundMusicPlaying());
}

TEST_F(AudioPlayerTest, BackendSwitchAndShutdown) {
    AudioPlayer::shutdown();
    EXPECT_EQ(AudioPlayer::recorder(), nullptr);
    RecordingAudioPlayer& recorder = AudioPlayer::useRecorder();
    EXPECT_EQ(AudioPlayer::recorder(), &recorder);
    AudioPlayer::shutdown();
    EXPECT_EQ(AudioPlayer::recorder(), nullptr);
    EXPECT_EQ(dynamic_cast<RecordingAudioPlayer*>(&AudioPlayer::instance()), nullptr)
        << "without useRecorder the real backend is made";
}

TEST_F(AudioPlayerTest, MixerPlaysEffectsAtAnyPitchAndRefusesMissingFiles) {
    AudioPlayer::shutdown();
    AudioPlayer& player = AudioPlayer::instance();
    player.setEffectsVolume(0.5f);
    for (const float pitch : {1.0f, 2.0f, 0.5f, 1.0f}) {
        EXPECT_GE(player.playEffect("tone.wav", false, pitch, 0.3f, 1.0f), 0) << "pitch " << pitch;
    }
    EXPECT_EQ(player.playEffect("missing.wav", false, 1.0f, 0.0f, 1.0f), -1);
    m_dir.write("sounds/broken.wav", "RIFF but not really");
    EXPECT_EQ(player.playEffect("broken.wav", false, 1.0f, 0.0f, 1.0f), -1);
    player.stopAllEffects();
}

TEST_F(AudioPlayerTest, MixerMusicPlaysPausesAndStops) {
    AudioPlayer::shutdown();
    AudioPlayer& player = AudioPlayer::instance();
    player.playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(player.isBackgroundMusicPlaying());
    player.pauseBackgroundMusic();
    EXPECT_FALSE(player.isBackgroundMusicPlaying());
    player.resumeBackgroundMusic();
    EXPECT_TRUE(player.isBackgroundMusicPlaying());
    player.playBackgroundMusic("missing.mp3", true);
    EXPECT_FALSE(player.isBackgroundMusicPlaying()) << "a missing track replaces the old one with silence";
    player.playBackgroundMusic("tone.wav", true);
    player.stopBackgroundMusic();
    EXPECT_FALSE(player.isBackgroundMusicPlaying());
}

// A browser fetches the levels' music behind the first screens: a track asked for before its
// file is there starts when the files arrive, unless it was stopped or replaced meanwhile, and
// stays paused when the music was paused.
TEST_F(AudioPlayerTest, MixerMusicAskedForWhileMissingStartsWhenItArrives) {
    struct Case {
        const char* what;
        void (*meanwhile)(AudioPlayer&);
        bool playingAfter;
        bool playingOnResume;
    };
    const Case cases[] = {
        {"nothing else", [](AudioPlayer&) {}, true, true},
        {"paused", [](AudioPlayer& p) { p.pauseBackgroundMusic(); }, false, true},
        {"stopped", [](AudioPlayer& p) { p.stopBackgroundMusic(); }, false, false},
        {"replaced by a missing one", [](AudioPlayer& p) { p.playBackgroundMusic("never.wav", true); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioPlayer::shutdown();
        std::remove((m_dir.path() + "sounds/later.wav").c_str());
        AudioPlayer& player = AudioPlayer::instance();
        player.playBackgroundMusic("later.wav", true);
        player.filesArrived();
        EXPECT_FALSE(player.isBackgroundMusicPlaying()) << "the file is not there yet";
        c.meanwhile(player);
        m_dir.write("sounds/later.wav", wavTone(4410));
        player.filesArrived();
        EXPECT_EQ(player.isBackgroundMusicPlaying(), c.playingAfter);
        player.resumeBackgroundMusic();
        EXPECT_EQ(player.isBackgroundMusicPlaying(), c.playingOnResume);
    }
}

}  // namespace
