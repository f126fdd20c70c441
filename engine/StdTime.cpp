// Reads the wall clock for default seeds, counted from the epoch the engine's saves were born in.
#include "engine/StdTime.h"

#include <ctime>

void CStdTime::StUniversalTime() {
    std::tm epoch{};
    epoch.tm_year = 80;  // 1980
    epoch.tm_mon = 0;
    epoch.tm_mday = 1;
    epoch.tm_isdst = -1;
    const std::time_t start = std::mktime(&epoch);
    const std::time_t now = std::time(nullptr);
    m_time = static_cast<std::int32_t>(static_cast<long long>(std::difftime(now, start)));
}
