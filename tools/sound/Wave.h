// A block of float samples that instruments mix into and that is written out as a WAV file.
// A looping wave wraps every write past its end round to its start, so a note that rings
// across the loop point is heard again at the top and the track loops without a seam.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class Wave {
public:
    Wave(int channels, int rate, size_t frames, bool looping);

    [[nodiscard]] int channels() const { return m_channels; }
    [[nodiscard]] int rate() const { return m_rate; }
    [[nodiscard]] size_t frames() const { return m_frames; }
    [[nodiscard]] bool looping() const { return m_looping; }

    [[nodiscard]] float sample(size_t frame, int channel) const;
    void set(size_t frame, int channel, float value);
    // Adds a mono value at a frame counted from the start (wrapped when looping, dropped past
    // the end otherwise), spread over the channels by pan from -1 (left) to 1 (right).
    void add(long long frame, float value, float pan = 0.0f);
    // Adds another wave of the same rate, starting at frame.
    void mix(const Wave& other, long long frame, float gain);

    [[nodiscard]] float peak() const;
    [[nodiscard]] double rms() const;
    // Scales the wave so that its peak is at the given level in dB below full scale.
    void normalise(double peakDb);

    // 16-bit PCM WAV. Returns false when the file cannot be written.
    [[nodiscard]] bool writeWav(const std::string& path) const;

private:
    [[nodiscard]] long long place(long long frame) const;

    int m_channels;
    int m_rate;
    size_t m_frames;
    bool m_looping;
    std::vector<float> m_data;
};
