// The only clock the engine knows: seconds since 1 January 1980, local midnight. It is read only
// for default seeds; every caller that wants reproducible play passes its own seed instead.
#pragma once

#include <cstdint>

class CStdTime {
public:
    // Sets the held value to the seconds between 1 January 1980, 00:00 local time, and now.
    void StUniversalTime();
    [[nodiscard]] std::int32_t StGetTime() const { return m_time; }

private:
    std::int32_t m_time = 0;
};
