// Diagnostics of the engine layer: one line per message on standard error. The last error is
// kept so that callers and tests can report why a load failed.
#pragma once

#include <string>

namespace Log {

void info(const char* format, ...) __attribute__((format(printf, 1, 2)));
void error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The text of the most recent error (without the prefix), empty when none was logged.
[[nodiscard]] const std::string& lastError();
void clearLastError();
// Tests that provoke errors on purpose can silence the output; the last error is still kept.
void setQuiet(bool quiet);

}  // namespace Log
