// The comb and all-pass lengths are the classic mutually prime ones, scaled to the sample
// rate; the right channel's are a little longer for width.
#include "Reverb.h"

#include "Wave.h"

#include <array>
#include <vector>

namespace {

constexpr std::array<int, 6> kCombs = {1116, 1188, 1277, 1356, 1422, 1491};
constexpr std::array<int, 3> kAllPasses = {556, 441, 341};
constexpr int kSpread = 23;

class Room {
public:
    Room(double scale, int spread, double feedback, double damping) : m_feedback(feedback), m_damping(damping)
    {
        for (size_t i = 0; i < kCombs.size(); ++i)
            m_combs[i].assign(static_cast<size_t>((kCombs[i] + spread) * scale), 0.0);
        for (size_t i = 0; i < kAllPasses.size(); ++i)
            m_allPasses[i].assign(static_cast<size_t>((kAllPasses[i] + spread) * scale), 0.0);
    }

    double process(double x)
    {
        double out = 0.0;
        for (size_t i = 0; i < m_combs.size(); ++i) {
            std::vector<double>& line = m_combs[i];
            size_t& pos = m_combPos[i];
            const double y = line[pos];
            m_lows[i] = y * (1.0 - m_damping) + m_lows[i] * m_damping;
            line[pos] = x + m_lows[i] * m_feedback;
            pos = (pos + 1) % line.size();
            out += y;
        }
        for (size_t i = 0; i < m_allPasses.size(); ++i) {
            std::vector<double>& line = m_allPasses[i];
            size_t& pos = m_allPassPos[i];
            const double buffered = line[pos];
            line[pos] = out + buffered * 0.5;
            out = buffered - out;
            pos = (pos + 1) % line.size();
        }
        return out;
    }

private:
    double m_feedback;
    double m_damping;
    std::array<std::vector<double>, kCombs.size()> m_combs;
    std::array<size_t, kCombs.size()> m_combPos{};
    std::array<double, kCombs.size()> m_lows{};
    std::array<std::vector<double>, kAllPasses.size()> m_allPasses;
    std::array<size_t, kAllPasses.size()> m_allPassPos{};
};

} // namespace

Reverb::Reverb(double roomSize, double damping) : m_feedback(0.7 + 0.28 * roomSize), m_damping(0.2 + 0.6 * damping)
{
}

// A one-shot keeps the echo only as long as the wave itself, so callers leave room for the tail.
void Reverb::apply(Wave& wave, double wet) const
{
    const double scale = wave.rate() / 44100.0;
    const size_t frames = wave.frames();
    for (int c = 0; c < wave.channels(); ++c) {
        Room room(scale, c * kSpread, m_feedback, m_damping);
        std::vector<double> dry(frames);
        for (size_t i = 0; i < frames; ++i)
            dry[i] = wave.sample(i, c);
        // A loop is run through the room once to fill it with the tail of its own end, and the
        // echo is taken from the second pass.
        if (wave.looping()) {
            for (size_t i = 0; i < frames; ++i)
                (void)room.process(dry[i]);
        }
        for (size_t i = 0; i < frames; ++i)
            wave.set(i, c, static_cast<float>(dry[i] + wet * 0.12 * room.process(dry[i])));
    }
}
