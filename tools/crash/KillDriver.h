// The driver that kill tests of the game's save files share: it starts the program's own saver
// again and again, SIGKILLs it at a random moment (after its first save, or for every other
// kill after its start, so that start-up and the first save are cut too), and asks the program
// for the two images the file may rightly hold and whether the game loads what it found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace killtest {

// What one kill test brings to the driver. The saver writes the file after every step and then
// reports the step to the driver, which reads the reports to bound what it may find.
struct KillTest {
    const char* name;      // begins every line printed and names the scratch directories
    const char* fileName;  // the file the saver writes, inside its directory
    const char* written;   // what the saver writes, in the reports ("state", "image")
    const char* what;      // the rest of the usage text: what the test kills and checks
    // The saver's loop in `dir`, reporting on standard output; returns only when it fails.
    int (*save)(const std::string& dir);
    // The images the saver writes after steps `last` and `last + 1` (`earlier` is not used
    // when `last` is -1, no step reported); `dir` may take scratch files.
    bool (*images)(const std::string& dir, long last, std::vector<std::uint8_t>& earlier,
                   std::vector<std::uint8_t>& later);
    // The game's loader on the file left in `dir`, which holds the image after `step`.
    bool (*loads)(const std::string& dir, long step);
};

// Tells the driver, on `fd`, that the file after `step` is written whole.
[[nodiscard]] bool reportStep(int fd, long step);

// The program's main: `--save DIR` runs the saver, anything else the driver with
// [--kills N] [--seed S] [--max-delay-us U] [--dir D]. Returns 0 when every kill left a good
// file, 1 when one did not, 2 when the test could not run.
int runKillTest(const KillTest& test, int argc, char** argv);

}  // namespace killtest
