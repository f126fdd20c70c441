// tacklo_sound: writes the game's music tracks and sound effects as WAV files for the build,
// which encodes them. Everything is synthesised from fixed seeds, so a build is repeatable.
#include "Composer.h"
#include "EffectMaker.h"
#include "TrackStyle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void usage(std::FILE* out)
{
    std::fputs("Usage: tacklo_sound music <number> <out.wav>\n"
               "       tacklo_sound effect <name> <out.wav>\n"
               "       tacklo_sound --list\n"
               "Synthesises one music track (a seamless stereo loop) or one sound effect (mono)\n"
               "into a 16-bit WAV file.\n"
               "  --list   print the music numbers and the effect names\n"
               "  --help   print this text\n",
               out);
}

int list()
{
    for (int i = 0; i < trackCount(); ++i)
        std::printf("music %d %s\n", i, trackStyle(i)->name);
    for (const std::string& name : EffectMaker::names())
        std::printf("effect %s\n", name.c_str());
    return 0;
}

int write(const Wave& wave, const char* path)
{
    if (!wave.writeWav(path)) {
        std::fprintf(stderr, "tacklo_sound: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

int music(const char* number, const char* path)
{
    char* end = nullptr;
    const long n = std::strtol(number, &end, 10);
    const TrackStyle* style = (end != number && *end == '\0') ? trackStyle(static_cast<int>(n)) : nullptr;
    if (!style) {
        std::fprintf(stderr, "tacklo_sound: no music track '%s' (0 to %d)\n", number, trackCount() - 1);
        return 2;
    }
    return write(Composer(*style).compose(), path);
}

int effect(const char* name, const char* path)
{
    const auto wave = EffectMaker::make(name);
    if (!wave) {
        std::fprintf(stderr, "tacklo_sound: no effect '%s' (see --list)\n", name);
        return 2;
    }
    return write(*wave, path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        usage(stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0)
        return list();
    if (argc == 4 && std::strcmp(argv[1], "music") == 0)
        return music(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "effect") == 0)
        return effect(argv[2], argv[3]);
    usage(stderr);
    return 2;
}
