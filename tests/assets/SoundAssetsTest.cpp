// Every sound the game plays exists under its name, decodes with the game's own decoder, has
// a sensible length and level, music loops cleanly, and the two voice sets really differ.
#include "DecodedSound.h"
#include "Inventory.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace {

enum class Kind { Music, MaleVoice, FemaleVoice, Effect };

struct SoundEntry {
    std::string file;
    Kind kind;
};

// Table entries 0..6 are music, 23..46 the male voice lines, 53..76 their female lines; the
// alternative takes ("-") are female lines too.
Kind kindOf(const std::string& entry)
{
    if (entry == "-")
        return Kind::FemaleVoice;
    const int n = std::stoi(entry);
    if (n <= 6)
        return Kind::Music;
    if (n >= 23 && n <= 46)
        return Kind::MaleVoice;
    if (n >= 53 && n <= 76)
        return Kind::FemaleVoice;
    return Kind::Effect;
}

std::vector<SoundEntry> soundEntries()
{
    std::vector<SoundEntry> out;
    const Inventory inventory("sounds.txt");
    for (const auto& e : inventory.entries()) {
        if (e.size() == 2)
            out.push_back({e[1], kindOf(e[0])});
    }
    return out;
}

std::string audioPath(const std::string& file)
{
    return Inventory::assetDir() + "/audio/" + file;
}

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SoundAssets : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Inventory::assetDir().empty()) << "TACKLO_ASSET_DIR is not set";
        ASSERT_TRUE(DecodedSound::openAudio()) << DecodedSound::lastError();
    }
};

TEST(SoundInventory, EachTableEntryOnceAndEveryAlternativeTakeListed)
{
    const Inventory inventory("sounds.txt");
    ASSERT_TRUE(inventory.ok());
    std::set<int> entries;
    std::set<std::string> files;
    std::set<std::string> takes;
    std::set<std::string> expectedTakes;
    for (const auto& e : inventory.entries()) {
        ASSERT_EQ(e.size(), 2u) << "malformed line starting " << e[0];
        EXPECT_TRUE(files.insert(e[1]).second) << e[1] << " listed twice";
        if (e[0] == "-") {
            takes.insert(e[1]);
            continue;
        }
        const int n = std::stoi(e[0]);
        EXPECT_TRUE(n >= 0 && n < 86) << e[1] << " has entry " << n << " outside the table";
        EXPECT_TRUE(entries.insert(n).second) << "entry " << n << " listed twice";
        // The player swaps the letter of the first "a." of a female line for b or c.
        const size_t a = e[1].find("a.");
        if (kindOf(e[0]) == Kind::FemaleVoice && a != std::string::npos) {
            for (char take : {'b', 'c'})
                expectedTakes.insert(e[1].substr(0, a) + take + e[1].substr(a + 1));
        }
    }
    EXPECT_EQ(takes, expectedTakes);
}

TEST_F(SoundAssets, EveryFileDecodesWithASensibleLengthAndLevel)
{
    struct Bounds {
        double minSeconds, maxSeconds;
    };
    const std::map<Kind, Bounds> bounds = {
        {Kind::Music, {30.0, 90.0}},
        {Kind::MaleVoice, {0.2, 2.5}},
        {Kind::FemaleVoice, {0.2, 2.5}},
        {Kind::Effect, {0.05, 4.0}},
    };
    const auto entries = soundEntries();
    ASSERT_FALSE(entries.empty());
    for (const SoundEntry& entry : entries) {
        SCOPED_TRACE(entry.file);
        const DecodedSound sound(audioPath(entry.file));
        ASSERT_TRUE(sound.ok()) << DecodedSound::lastError();
        const Bounds& b = bounds.at(entry.kind);
        EXPECT_GE(sound.seconds(), b.minSeconds);
        EXPECT_LE(sound.seconds(), b.maxSeconds);
        // Loud enough to be heard at the game's effect volume, yet never clipped.
        EXPECT_GE(sound.peakDb(), -9.0);
        EXPECT_LE(sound.peakDb(), -0.1);
        EXPECT_GE(sound.rmsDb(), -30.0);
    }
}

TEST_F(SoundAssets, MusicStreamsAndLoopsWithoutAGapOrAJump)
{
    for (const SoundEntry& entry : soundEntries()) {
        if (entry.kind != Kind::Music)
            continue;
        SCOPED_TRACE(entry.file);
        // The game streams music rather than decoding it whole, so open it that way too.
        Mix_Music* music = Mix_LoadMUS(audioPath(entry.file).c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_GE(Mix_MusicDuration(music), 30.0);
        EXPECT_LE(Mix_MusicDuration(music), 90.0);
        Mix_FreeMusic(music);

        const DecodedSound sound(audioPath(entry.file));
        ASSERT_TRUE(sound.ok());
        // Sound right up to both ends: no fade-out, no silent lead-in or padding.
        EXPECT_GT(sound.rmsDb(0.0, 0.05), -45.0);
        EXPECT_GT(sound.rmsDb(sound.seconds() - 0.05, 0.05), -45.0);
        // Across the seam the wave moves no more than it does almost anywhere inside.
        EXPECT_LE(sound.loopJump(), sound.stepQuantile(0.999));
    }
}

TEST_F(SoundAssets, MaleAndFemaleVoicesSpeakInClearlyDifferentPitches)
{
    std::vector<std::string> male;
    std::vector<std::string> female;
    const Inventory inventory("sounds.txt");
    for (const auto& e : inventory.entries()) {
        if (e.size() == 2 && kindOf(e[0]) == Kind::MaleVoice)
            male.push_back(e[1]);
        else if (e.size() == 2 && e[0] != "-" && kindOf(e[0]) == Kind::FemaleVoice)
            female.push_back(e[1]);
    }
    ASSERT_EQ(male.size(), female.size());
    // Line by line, male line n and female line n say the same thing (entry + 30).
    for (size_t i = 0; i < male.size(); ++i) {
        SCOPED_TRACE(male[i] + " / " + female[i]);
        const double low = DecodedSound(audioPath(male[i])).medianPitch();
        const double high = DecodedSound(audioPath(female[i])).medianPitch();
        EXPECT_GT(low, 70.0);
        EXPECT_LT(low, 165.0);
        EXPECT_GT(high, 180.0);
        EXPECT_GT(high, 1.4 * low);
    }
}

TEST_F(SoundAssets, AlternativeTakesAreNotCopiesOfTheFirstTake)
{
    const Inventory inventory("sounds.txt");
    for (const auto& e : inventory.entries()) {
        if (e.size() != 2 || e[0] != "-")
            continue;
        SCOPED_TRACE(e[1]);
        const size_t at = e[1].rfind('.') - 1;
        const std::string first = e[1].substr(0, at) + "a" + e[1].substr(at + 1);
        EXPECT_NE(bytesOf(audioPath(e[1])), bytesOf(audioPath(first)));
    }
}

TEST_F(SoundAssets, AudioFolderHoldsOnlyInventorySounds)
{
    std::set<std::string> listed;
    for (const SoundEntry& entry : soundEntries())
        listed.insert(entry.file);
    for (const auto& item : std::filesystem::directory_iterator(Inventory::assetDir() + "/audio"))
        EXPECT_TRUE(listed.count(item.path().filename().string())) << item.path() << " is in no inventory entry";
}

} // namespace
