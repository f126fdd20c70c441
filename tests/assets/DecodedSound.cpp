// Decoding goes through Mix_LoadWAV, which reads MP3 with the same decoder the game's player
// uses, and converts to the device format opened here (44.1 kHz, 16-bit, stereo).
#include "DecodedSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

// Decodes a sound file to mono samples and measures them: peak and average level, the jump at the
// loop point, the size of sample steps, and pitch. The device has to be opened first, since the
// constructor asks it for its format and keeps samples only if that is the expected one. The
// measurements then read the stored samples alone, and each has a fixed answer for an empty sound.
bool DecodedSound::openAudio()
{
    // The static initialiser runs once, so later calls return the first outcome, and a failed
    // opening is not tried again.
    static const bool s_open = [] {
        if (SDL_Init(SDL_INIT_AUDIO) != 0)
            return false;
        (void)Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        return Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) == 0;
    }();
    return s_open;
}

std::string DecodedSound::lastError()
{
    return Mix_GetError();
}

DecodedSound::DecodedSound(const std::string& path)
{
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk)
        return;
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // The casts and the frame size below hold only for 16-bit stereo at kRate, so with any other
    // format no samples are stored.
    if (Mix_QuerySpec(&rate, &format, &channels) == 1 && rate == kRate && format == AUDIO_S16SYS && channels == 2) {
        const auto* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
        // Two channels of two bytes each make four bytes per frame.
        const size_t frames = chunk->alen / 4;
        m_samples.resize(frames);
        // Averages the channels and scales to -1..1 in one division: 65536 is 2 x 32768, so 16384
        // on both sides gives 0.5.
        for (size_t i = 0; i < frames; ++i)
            m_samples[i] = (pcm[2 * i] + pcm[2 * i + 1]) / 65536.0f;
        m_ok = frames > 0;
    }
    Mix_FreeChunk(chunk);
}

namespace {

double toDb(double level)
{
    // The floor keeps the logarithm finite: silence reads as -180 dB, and a level of 0.5 as about
    // -6 dB.
    return 20.0 * std::log10(std::max(level, 1e-9));
}

} // namespace

double DecodedSound::peakDb() const
{
    float peak = 0.0f;
    for (float s : m_samples)
        peak = std::max(peak, std::fabs(s));
    return toDb(peak);
}

double DecodedSound::rmsDb() const
{
    return rmsDb(0.0, seconds());
}

double DecodedSound::rmsDb(double start, double length) const
{
    // Only the first index is clamped at zero. The end still counts from the given start, so -1 s
    // with a length of 3 s measures the first 2 s.
    const auto first = static_cast<size_t>(std::max(0.0, start) * kRate);
    const auto last = std::min(m_samples.size(), static_cast<size_t>((start + length) * kRate));
    // An empty range, or one past the end, reads as silence and avoids dividing by zero.
    if (last <= first)
        return toDb(0.0);
    double sum = 0.0;
    for (size_t i = first; i < last; ++i)
        sum += static_cast<double>(m_samples[i]) * m_samples[i];
    return toDb(std::sqrt(sum / static_cast<double>(last - first)));
}

double DecodedSound::loopJump() const
{
    if (m_samples.empty())
        return 0.0;
    // The step heard when playback wraps from the last sample to the first; stepQuantile gives the
    // sound's own steps to compare it with.
    return std::fabs(m_samples.front() - m_samples.back());
}

double DecodedSound::stepQuantile(double q) const
{
    if (m_samples.size() < 2)
        return 0.0;
    std::vector<float> steps(m_samples.size() - 1);
    for (size_t i = 1; i < m_samples.size(); ++i)
        steps[i - 1] = std::fabs(m_samples[i] - m_samples[i - 1]);
    // q is clamped, so 0 is the smallest step and 1 the largest. With 101 steps, 0.5 picks index
    // 50.
    const auto at = static_cast<size_t>(std::clamp(q, 0.0, 1.0) * static_cast<double>(steps.size() - 1));
    // Puts only the wanted element in its sorted place, which is cheaper than a full sort.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(at), steps.end());
    return steps[at];
}

double DecodedSound::medianPitch() const
{
    // 40 ms frames; a frame counts as voiced when it is loud and clearly periodic.
    const size_t frame = kRate / 25;
    // At 44100 Hz the lags run from 110 to 630 samples, so pitches from about 400 down to 70 Hz
    // can be found.
    const int minLag = kRate / 400;
    const int maxLag = kRate / 70;
    std::vector<double> pitches;
    // The correlation reads up to maxLag samples past the frame, so the loop stops while that much
    // sound remains.
    for (size_t start = 0; start + frame + maxLag < m_samples.size(); start += frame) {
        const float* x = &m_samples[start];
        double energy = 0.0;
        for (size_t i = 0; i < frame; ++i)
            energy += static_cast<double>(x[i]) * x[i];
        // A mean square of 0.001 is -30 dB; quieter frames are skipped.
        if (energy / frame < 1e-3)
            continue;
        std::vector<double> correlation(static_cast<size_t>(maxLag + 1), 0.0);
        double best = 0.0;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double c = 0.0;
            for (size_t i = 0; i < frame; ++i)
                c += static_cast<double>(x[i]) * x[i + static_cast<size_t>(lag)];
            correlation[static_cast<size_t>(lag)] = c;
            best = std::max(best, c);
        }
        // A periodic sound correlates as well at twice its period as at its period; the first
        // lag that comes close to the best is the period, so the octave is not mistaken.
        int bestLag = 0;
        for (int lag = minLag; lag <= maxLag && bestLag == 0; ++lag) {
            if (correlation[static_cast<size_t>(lag)] >= 0.85 * best)
                bestLag = lag;
        }
        // The first lag over the threshold is usually on the rising side of the peak, so climb to
        // its top.
        while (bestLag > 0 && bestLag < maxLag
               && correlation[static_cast<size_t>(bestLag + 1)] > correlation[static_cast<size_t>(bestLag)])
            ++bestLag;
        // Noise correlates weakly with its shifted self, so a best value of half the frame's
        // energy or less gives no pitch.
        if (bestLag > 0 && best > 0.5 * energy)
            pitches.push_back(static_cast<double>(kRate) / bestLag);
    }
    if (pitches.empty())
        return 0.0;
    // The median keeps a few misjudged frames from moving the result. With an even count it is the
    // upper of the two middle values.
    std::nth_element(pitches.begin(), pitches.begin() + static_cast<long>(pitches.size() / 2), pitches.end());
    return pitches[pitches.size() / 2];
}
