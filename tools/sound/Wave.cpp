// Sample storage, mixing with wrap-around, levels and the WAV writer.
#include "Wave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

Wave::Wave(int channels, int rate, size_t frames, bool looping)
    : m_channels(channels), m_rate(rate), m_frames(frames), m_looping(looping),
      m_data(frames * static_cast<size_t>(channels), 0.0f)
{
}

float Wave::sample(size_t frame, int channel) const
{
    return m_data[frame * m_channels + channel];
}

void Wave::set(size_t frame, int channel, float value)
{
    m_data[frame * m_channels + channel] = value;
}

long long Wave::place(long long frame) const
{
    const auto n = static_cast<long long>(m_frames);
    if (n == 0)
        return -1;
    if (m_looping)
        return ((frame % n) + n) % n;
    return (frame < 0 || frame >= n) ? -1 : frame;
}

void Wave::add(long long frame, float value, float pan)
{
    const long long at = place(frame);
    if (at < 0)
        return;
    float* out = &m_data[static_cast<size_t>(at) * m_channels];
    if (m_channels == 1) {
        out[0] += value;
        return;
    }
    // Constant-power pan keeps a centred sound as loud as a panned one.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * 0.25 * M_PI;
    out[0] += static_cast<float>(value * std::cos(angle) * M_SQRT2);
    out[1] += static_cast<float>(value * std::sin(angle) * M_SQRT2);
}

void Wave::mix(const Wave& other, long long frame, float gain)
{
    for (size_t i = 0; i < other.m_frames; ++i) {
        const long long at = place(frame + static_cast<long long>(i));
        if (at < 0)
            continue;
        for (int c = 0; c < m_channels; ++c) {
            const int from = std::min(c, other.m_channels - 1);
            m_data[static_cast<size_t>(at) * m_channels + c] += gain * other.sample(i, from);
        }
    }
}

float Wave::peak() const
{
    float p = 0.0f;
    for (float v : m_data)
        p = std::max(p, std::fabs(v));
    return p;
}

double Wave::rms() const
{
    if (m_data.empty())
        return 0.0;
    double sum = 0.0;
    for (float v : m_data)
        sum += static_cast<double>(v) * v;
    return std::sqrt(sum / m_data.size());
}

void Wave::normalise(double peakDb)
{
    const float p = peak();
    if (p <= 0.0f)
        return;
    const auto scale = static_cast<float>(std::pow(10.0, -peakDb / 20.0) / p);
    for (float& v : m_data)
        v *= scale;
}

namespace {

bool put(std::FILE* f, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        if (std::fputc(static_cast<int>((value >> (8 * i)) & 0xff), f) == EOF)
            return false;
    }
    return true;
}

} // namespace

bool Wave::writeWav(const std::string& path) const
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const auto dataBytes = static_cast<uint32_t>(m_data.size() * 2);
    const auto blockAlign = static_cast<uint32_t>(m_channels * 2);
    bool ok = std::fputs("RIFF", f) >= 0 && put(f, 36 + dataBytes, 4) && std::fputs("WAVEfmt ", f) >= 0
        && put(f, 16, 4) && put(f, 1, 2) && put(f, static_cast<uint32_t>(m_channels), 2)
        && put(f, static_cast<uint32_t>(m_rate), 4) && put(f, static_cast<uint32_t>(m_rate) * blockAlign, 4)
        && put(f, blockAlign, 2) && put(f, 16, 2) && std::fputs("data", f) >= 0 && put(f, dataBytes, 4);
    for (size_t i = 0; ok && i < m_data.size(); ++i) {
        const float v = std::clamp(m_data[i], -1.0f, 1.0f);
        const auto s = static_cast<int16_t>(std::lround(v * 32767.0f));
        ok = put(f, static_cast<uint16_t>(s), 2);
    }
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}
