// Engine-layer diagnostics on standard error.
#include "platform/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace {

std::string s_lastError;
bool s_quiet = false;

std::string formatArgs(const char* format, va_list args) {
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

}  // namespace

namespace Log {

void info(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatArgs(format, args);
    va_end(args);
    if (!s_quiet) {
        std::fprintf(stderr, "platform: %s\n", text.c_str());
    }
}

void error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    s_lastError = formatArgs(format, args);
    va_end(args);
    if (!s_quiet) {
        std::fprintf(stderr, "platform: error: %s\n", s_lastError.c_str());
    }
}

const std::string& lastError() {
    return s_lastError;
}

void clearLastError() {
    s_lastError.clear();
}

void setQuiet(bool quiet) {
    s_quiet = quiet;
}

}  // namespace Log
