// A sound file decoded for real by SDL_mixer, as mono floats, with the measurements the asset
// tests make: length, levels, the jump across a loop point and the voice's pitch.
#pragma once

#include <string>
#include <vector>

class DecodedSound {
public:
    static constexpr int kRate = 44100;

    // Opens the audio device (SDL's dummy driver in tests) once for the whole process.
    [[nodiscard]] static bool openAudio();
    [[nodiscard]] static std::string lastError();

    // Decodes the whole file. ok() is false when SDL_mixer cannot read it.
    explicit DecodedSound(const std::string& path);

    [[nodiscard]] bool ok() const { return m_ok; }
    [[nodiscard]] double seconds() const { return static_cast<double>(m_samples.size()) / kRate; }
    [[nodiscard]] double peakDb() const;
    [[nodiscard]] double rmsDb() const;
    // RMS level in dB of the stretch from start to start + length seconds.
    [[nodiscard]] double rmsDb(double start, double length) const;
    // The step from the last sample to the first one, as a share of full scale.
    [[nodiscard]] double loopJump() const;
    // The step between neighbouring samples that the share q (0 to 1) of all steps stay under.
    [[nodiscard]] double stepQuantile(double q) const;
    // Median fundamental frequency in Hz of the voiced stretches, by autocorrelation; 0 when
    // nothing is voiced.
    [[nodiscard]] double medianPitch() const;

private:
    bool m_ok = false;
    std::vector<float> m_samples;
};
