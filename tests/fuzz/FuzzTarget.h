// What every fuzz target provides: the libFuzzer entry point, a seed maker that writes a
// corpus made by the project's own code, and the check that turns a broken rule into a crash
// the fuzzer (or the replay test) reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Writes the target's seed inputs into `dir` (which exists); false when the project's files
// the seeds are made from cannot be had.
bool makeFuzzSeeds(const std::string& dir);

namespace fuzz {

// A rule the input broke: stops the run with the rule's words.
[[noreturn]] inline void broken(const char* rule) {
    std::fprintf(stderr, "fuzz: %s\n", rule);
    std::abort();
}

inline void check(bool holds, const char* rule) {
    if (!holds) broken(rule);
}

// Writes one seed file; false when it cannot be written.
bool writeSeed(const std::string& dir, const std::string& name, const std::vector<std::uint8_t>& bytes);
bool writeSeed(const std::string& dir, const std::string& name, const std::string& text);

// A whole file from a path; false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& out);

}  // namespace fuzz
