// The steady clock on the standard library's monotonic clock.
#include "platform/app/Clock.h"

#include <chrono>

namespace {

std::int64_t steadyMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SteadyClock::SteadyClock() : m_origin(steadyMicros()) {}

std::int64_t SteadyClock::nowMicros() const {
    return steadyMicros() - m_origin;
}
