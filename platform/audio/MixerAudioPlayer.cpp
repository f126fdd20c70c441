// SDL_mixer backend. Pitch is done by resampling a decoded effect once per rate, since the
// mixer itself plays chunks only at their recorded rate.
#include "platform/audio/MixerAudioPlayer.h"

#include "platform/files/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Without a sound card, ALSA's own library prints eight lines of configuration errors on its way
// to failing; the player needs one. SDL loads the library at run time, so its message handler is
// reached the same way, and only when SDL has loaded it.
#if defined(__linux__)
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

void quietenAlsa() {
#if defined(__linux__)
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (alsa == nullptr) {
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(ignoreAlsaMessage);
    }
    dlclose(alsa);
#endif
}

void reportNoDevice(const char* why) {
    // SDL's log keeps its audio category quiet unless asked, and the player must hear of this.
    std::fprintf(stderr, "platform: no audio device: playing silently (%s)\n", why);
}

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kEffectChannels = 16;

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Resamples interleaved 16-bit stereo by linear interpolation; rate 2 plays twice as fast.
Mix_Chunk* resampled(const Mix_Chunk& source, float rate) {
    const auto* in = reinterpret_cast<const std::int16_t*>(source.abuf);
    const std::size_t inFrames = source.alen / (sizeof(std::int16_t) * kChannels);
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(inFrames) / rate);
    if (inFrames < 2 || outFrames == 0) {
        return nullptr;
    }
    const std::size_t bytes = outFrames * kChannels * sizeof(std::int16_t);
    auto* out = static_cast<std::int16_t*>(SDL_malloc(bytes));
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (out == nullptr || chunk == nullptr) {
        SDL_free(out);
        SDL_free(chunk);
        return nullptr;
    }
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * rate;
        const std::size_t a = std::min(static_cast<std::size_t>(pos), inFrames - 2);
        const double t = std::min(pos - static_cast<double>(a), 1.0);
        for (int c = 0; c < kChannels; ++c) {
            const double v = in[a * kChannels + c] * (1.0 - t) + in[(a + 1) * kChannels + c] * t;
            out[i * kChannels + c] = static_cast<std::int16_t>(std::lround(v));
        }
    }
    // allocated = 1 makes Mix_FreeChunk release the buffer with SDL_free.
    chunk->allocated = 1;
    chunk->abuf = reinterpret_cast<Uint8*>(out);
    chunk->alen = static_cast<Uint32>(bytes);
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

}  // namespace

MixerAudioPlayer::~MixerAudioPlayer() {
    if (m_device != Device::Open) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : m_chunks) {
        Mix_FreeChunk(entry.second);
    }
    if (m_music != nullptr) {
        Mix_FreeMusic(m_music);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioPlayer::openDevice() {
    if (m_device != Device::Unopened) {
        return m_device == Device::Open;
    }
    m_device = Device::Failed;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reportNoDevice(SDL_GetError());
        return false;
    }
    quietenAlsa();
    const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    if ((Mix_Init(wanted) & wanted) != wanted) {
        SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "MP3 or OGG decoding unavailable: %s", Mix_GetError());
    }
    // The format is fixed (no allowed changes), so effects are always 16-bit stereo to resample.
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, 1024) != 0) {
        reportNoDevice(Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kEffectChannels);
    Mix_VolumeMusic(mixerVolume(m_musicVolume));
    m_device = Device::Open;
    return true;
}

void MixerAudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    if (!openDevice()) {
        return;
    }
    stopBackgroundMusic();
    m_musicPaused = false;
    const std::string path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty()) {
        m_missingMusic = file;
        m_missingMusicLoops = loop;
    }
    m_music = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
    if (m_music == nullptr) {
        SDL_LogError(SDL_LOG_CATEGORY_AUDIO, "cannot load music %s: %s", file.c_str(),
                     path.empty() ? "not found" : Mix_GetError());
        return;
    }
    if (Mix_PlayMusic(m_music, loop ? -1 : 1) != 0) {
        SDL_LogError(SDL_LOG_CATEGORY_AUDIO, "cannot play music %s: %s", file.c_str(), Mix_GetError());
    }
}

void MixerAudioPlayer::stopBackgroundMusic() {
    m_missingMusic.clear();
    if (m_device != Device::Open) {
        return;
    }
    Mix_HaltMusic();
    if (m_music != nullptr) {
        Mix_FreeMusic(m_music);
        m_music = nullptr;
    }
}

void MixerAudioPlayer::pauseBackgroundMusic() {
    m_musicPaused = true;
    if (m_device == Device::Open) {
        Mix_PauseMusic();
    }
}

void MixerAudioPlayer::resumeBackgroundMusic() {
    m_musicPaused = false;
    if (m_device == Device::Open) {
        Mix_ResumeMusic();
    }
}

void MixerAudioPlayer::setBackgroundMusicVolume(float volume) {
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (m_device == Device::Open) {
        Mix_VolumeMusic(mixerVolume(m_musicVolume));
    }
}

void MixerAudioPlayer::filesArrived() {
    if (m_missingMusic.empty()) {
        return;
    }
    const bool paused = m_musicPaused;
    const std::string file = m_missingMusic;
    playBackgroundMusic(file, m_missingMusicLoops);
    if (paused) {
        pauseBackgroundMusic();
    }
}

bool MixerAudioPlayer::isBackgroundMusicPlaying() const {
    return m_device == Device::Open && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

Mix_Chunk* MixerAudioPlayer::chunkFor(const std::string& file, float pitch) {
    const std::string path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty()) {
        SDL_LogError(SDL_LOG_CATEGORY_AUDIO, "effect %s not found", file.c_str());
        return nullptr;
    }
    const int rate = std::clamp(static_cast<int>(std::lround(pitch * 100.0f)), 25, 400);
    const auto key = std::make_pair(path, rate);
    if (auto found = m_chunks.find(key); found != m_chunks.end()) {
        return found->second;
    }
    Mix_Chunk* chunk = nullptr;
    if (rate == 100) {
        chunk = Mix_LoadWAV(path.c_str());
    } else if (Mix_Chunk* original = chunkFor(file, 1.0f)) {
        chunk = resampled(*original, static_cast<float>(rate) / 100.0f);
    }
    if (chunk == nullptr) {
        SDL_LogError(SDL_LOG_CATEGORY_AUDIO, "cannot load effect %s: %s", file.c_str(), Mix_GetError());
        return nullptr;
    }
    m_chunks.emplace(key, chunk);
    return chunk;
}

int MixerAudioPlayer::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (!openDevice()) {
        return -1;
    }
    Mix_Chunk* chunk = chunkFor(file, pitch);
    if (chunk == nullptr) {
        return -1;
    }
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        return -1;
    }
    Mix_Volume(channel, mixerVolume(m_effectsVolume * gain));
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    return channel;
}

void MixerAudioPlayer::stopAllEffects() {
    if (m_device == Device::Open) {
        Mix_HaltChannel(-1);
    }
}

void MixerAudioPlayer::setEffectsVolume(float volume) {
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
}
