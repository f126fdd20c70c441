// Fuzz target: the progress file loader on any bytes, then the rules the level end screen
// applies to the loaded state. A file of the right size and version must load, a second pass
// must find nothing more to reset, the end-of-puzzle rules must keep every field in its range,
// and a save and reload must then give back the same bytes.
#include "FieldMutator.h"
#include "FuzzTarget.h"

#include "services/SystemANDROID.h"
#include "platform/activity/JavaCall.h"
#include "platform/activity/JavaRegistry.h"
#include "platform/files/FileUtils.h"
#include "progress/Achievement.h"
#include "progress/State.h"
#include "progress/StateFile.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

namespace {

// One progress state for the whole run, on a system object with a private writable directory
// and no external permission; nothing here writes a file.
State& state() {
    static State* s_state = [] {
        std::string dir = "/tmp/tacklo-fuzz-progress-XXXXXX";
        if (::mkdtemp(dir.data()) == nullptr) fuzz::broken("no scratch directory");
        FileUtils::instance().setWritablePathOverride(dir);
        auto registry = std::make_unique<JavaRegistry>();
        registry->registerBoolean(JavaCall::kActivityClass, "hasExternalPermission", [] { return false; });
        registry->registerString(JavaCall::kActivityClass, "getInternalFileLocation", [dir] { return dir; });
        JavaCall::setBackend(std::move(registry));
        g_system = new SystemANDROID();
        g_state = new State();
        return g_state;
    }();
    return *s_state;
}

std::vector<std::uint8_t> encoded(const ProgressRecord& record) {
    std::vector<std::uint8_t> bytes(kStateFileSize);
    encodeStateFile(record, bytes.data());
    return bytes;
}

// Buffers kept for the whole run: a file is 57,890 bytes, and allocating them anew for every
// input would spend most of the time in the allocator.
struct Scratch {
    ProgressRecord fresh;
    ProgressRecord reread;
    std::vector<std::uint8_t> freshBytes = encoded(fresh);
    std::vector<std::uint8_t> saved = std::vector<std::uint8_t>(kStateFileSize);
    std::vector<std::uint8_t> again = std::vector<std::uint8_t>(kStateFileSize);
};

Scratch& scratch() {
    static Scratch* s_scratch = new Scratch();
    return *s_scratch;
}

// The level end screen's rules on the puzzle in play, with the choices drawn from `seed`.
void finishPuzzle(State& s, std::uint32_t seed) {
    std::mt19937 random(seed);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
    s.incTimesPlayed();
    LevelInfo& info = s.giveCurrentlyPlayedLevelInfo();
    s.m_inLevel = 0;
    s.adjustLockouts();
    if (info.lockout == 0) {
        if (!info.completed) s.openAllowedLevels();
        info.completed = 1;
        info.medal = std::max<std::int32_t>(info.medal, 1 + pick(3));
        s.RegisterAchievement(pick(ACH_COUNT), 100);
    }
    if (pick(4) == 0) info.lockout = kMaxLockout;
    (void)s.calcNewBonusLevels();
    (void)s.checkIfRateTime(pick(2) ? pick(1'000'000) : static_cast<int>(random()));
    if (s.moreLevelsAvailable()) s.incPlayingLevel();
    (void)s.getPlayingLevel();
    (void)s.bonusLevelsAvailable();
    s.incBombs();
    s.decBombs();
    s.updateTotalTime();
    s.setNagDifficulty(pick(kDifficultyCount));
}

void checkSaveAndReload(const ProgressRecord& record) {
    Scratch& k = scratch();
    encodeStateFile(record, k.saved.data());
    k.reread = k.fresh;
    const StateFileResult result = decodeStateFile(k.saved.data(), k.saved.size(), k.reread);
    fuzz::check(result.ok(), "a saved file must load");
    fuzz::check(result.resets.empty(), "a saved file must need no reset");
    encodeStateFile(k.reread, k.again.data());
    fuzz::check(k.again == k.saved, "a saved file must load back to the same bytes");
}

// --- The edit-based mutator -------------------------------------------------------------------

// A field's place in the file, found by encoding a state with the field set two ways and seeing
// which bytes change, so that the mutator follows the codec without a second copy of its layout.
template <typename Set>
fuzz::Field probe(Set set) {
    ProgressRecord a;
    ProgressRecord b;
    set(a, 0x5A5A5A5A);
    set(b, static_cast<std::int32_t>(0xA5A5A5A5u));
    const std::vector<std::uint8_t> ea = encoded(a);
    const std::vector<std::uint8_t> eb = encoded(b);
    std::size_t first = 0;
    while (first < ea.size() && ea[first] == eb[first]) ++first;
    std::size_t last = ea.size();
    while (last > first && ea[last - 1] == eb[last - 1]) --last;
    if (first == ea.size()) fuzz::broken("a probed field is not in the file");
    return {first, last - first};
}

template <typename T>
fuzz::Field fieldOf(T ProgressRecord::*member) {
    return probe([member](ProgressRecord& r, std::int32_t v) { r.*member = static_cast<T>(v); });
}

template <typename T, std::size_t N>
fuzz::Field fieldOf(T (ProgressRecord::*member)[N], std::size_t i) {
    return probe([member, i](ProgressRecord& r, std::int32_t v) { (r.*member)[i] = static_cast<T>(v); });
}

template <typename T>
fuzz::Field recordFieldOf(T LevelInfo::*member, int record) {
    return probe([member, record](ProgressRecord& r, std::int32_t v) { r.m_records[record].*member = static_cast<T>(v); });
}

// The puzzle records as a table, with the fields of one record.
template <typename... Members>
fuzz::RecordTable recordTable(Members... members) {
    const std::size_t start = recordFieldOf(&LevelInfo::bestTime, 0).offset;
    const std::size_t stride = recordFieldOf(&LevelInfo::bestTime, 1).offset - start;
    fuzz::RecordTable table{start, stride, static_cast<std::size_t>(kLevelRecordCount), {recordFieldOf(members, 0)...}};
    for (fuzz::Field& f : table.fields) f.offset -= start;
    return table;
}

fuzz::FieldLayout progressLayout() {
    fuzz::FieldLayout layout;
    layout.fileSize = kStateFileSize;
    using R = ProgressRecord;
    layout.fields = {fieldOf(&R::m_inLevel), fieldOf(&R::m_playingPuzzle), fieldOf(&R::m_curDifficulty),
                     fieldOf(&R::m_launchCount), fieldOf(&R::m_rated), fieldOf(&R::m_rateCountdown),
                     fieldOf(&R::m_musicOn), fieldOf(&R::m_sfxOn), fieldOf(&R::m_voiceOn),
                     fieldOf(&R::m_creaturesOn), fieldOf(&R::m_maleVoice), fieldOf(&R::m_portrait),
                     fieldOf(&R::m_background), fieldOf(&R::m_totalTime), fieldOf(&R::m_hints),
                     fieldOf(&R::m_creaturesFound), fieldOf(&R::m_lastLevel), fieldOf(&R::m_lastMedal),
                     fieldOf(&R::m_medalStreak), fieldOf(&R::m_nagDifficulty), fieldOf(&R::m_nagCount),
                     fieldOf(&R::m_credits), fieldOf(&R::m_bombs), fieldOf(&R::m_consent), fieldOf(&R::m_chosenLanguage),
                     fieldOf(&R::m_skipSolutionQuestion)};
    for (std::size_t d = 0; d < kDifficultyCount; ++d) {
        for (const fuzz::Field f : {fieldOf(&R::m_allowedLevels, d), fieldOf(&R::m_bonusReset, d),
                                    fieldOf(&R::m_playingLevel, d), fieldOf(&R::m_pickedBonus, d),
                                    fieldOf(&R::m_bonusLevels, d)}) {
            layout.fields.push_back(f);
        }
    }
    for (std::size_t i = 0; i + 1 < kAchievementSlots; ++i) layout.fields.push_back(fieldOf(&R::m_achievements, i));
    for (std::size_t i = 0; i < std::size(R{}.m_infoShown); ++i) layout.fields.push_back(fieldOf(&R::m_infoShown, i));
    using L = LevelInfo;
    layout.tables = {recordTable(&L::bestTime, &L::bestMoves, &L::timesPlayed, &L::completed, &L::medal, &L::gemFound,
                                 &L::clearedAtFirstCompletion, &L::category, &L::frogFound, &L::ladybirdFound,
                                 &L::moleFound, &L::butterflyCaught, &L::perfect, &L::lockout, &L::resetBest)};
    layout.boundaries = {0,   1,   -1,  2,   3,   4,           5,               6,      7,
                         19,  20,  21,  99,  100, 101,         255,             256,    599,
                         600, 601, kMaxLockout + 1, 480000, kCounterLimit, kCounterLimit + 1, INT32_MAX, INT32_MIN};
    return layout;
}

const fuzz::FieldLayout& layout() {
    static const fuzz::FieldLayout s_layout = progressLayout();
    return s_layout;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    State& s = state();
    Scratch& k = scratch();
    static_cast<ProgressRecord&>(s) = k.fresh;
    const StateFileResult result = decodeStateFile(data, size, s);
    const bool rightShape = size == kStateFileSize && data[0] == kStateFileVersion && data[1] == 0 &&
                            data[2] == 0 && data[3] == 0;
    fuzz::check(result.ok() == rightShape, "exactly the files of the right size and version load");
    if (!result.ok()) {
        encodeStateFile(s, k.saved.data());
        fuzz::check(k.saved == k.freshBytes, "a refused file must leave the state fresh");
        return 0;
    }
    fuzz::check(resetFieldsOutOfRange(s).empty(), "a loaded state must need no second reset");
    std::uint32_t seed = 0;
    for (std::size_t i = 0; i < 4; ++i) seed = seed << 8 | data[size - 1 - i];
    finishPuzzle(s, seed);
    fuzz::check(resetFieldsOutOfRange(s).empty(), "the end-of-puzzle rules must keep every field in range");
    checkSaveAndReload(s);
    return 0;
}

#ifdef TACKLO_LIBFUZZER
// Edits that keep the size and version, so that most inputs get past the first checks.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    return fuzz::customMutate(layout(), data, size, maxSize, seed);
}
#endif

bool makeFuzzSeeds(const std::string& dir) {
    State& s = state();
    static_cast<ProgressRecord&>(s) = ProgressRecord{};
    bool ok = fuzz::writeSeed(dir, "fresh", encoded(s));
    std::mt19937 random(20);
    for (int n = 1; n <= 6; ++n) {
        for (int i = 0; i < 40 * n; ++i) {
            s.setPlayingQVRLevel(1 + static_cast<int>(random() % kLevelPuzzleCount));
            s.m_curDifficulty = static_cast<std::int32_t>(random() % kDifficultyCount);
            s.giveCurrentlyPlayedLevelInfo().category = s.m_curDifficulty;
            s.m_credits += static_cast<std::int32_t>(random() % 6);
            finishPuzzle(s, static_cast<std::uint32_t>(random()));
        }
        ok = fuzz::writeSeed(dir, "played-" + std::to_string(n), encoded(s)) && ok;
    }
    // Edits of the last file as the mutator makes them, so that the replay test runs the
    // mutator and the rules on what it makes.
    const std::vector<std::uint8_t> played = encoded(s);
    for (unsigned k = 1; k <= 48; ++k) {
        std::vector<std::uint8_t> edited = played;
        for (unsigned e = 0; e < 4; ++e) (void)fuzz::mutateFields(layout(), edited.data(), edited.size(), edited.size(), 4 * k + e, nullptr);
        ok = fuzz::writeSeed(dir, "edited-" + std::to_string(k), edited) && ok;
    }
    std::vector<std::uint8_t> shortFile = played;
    shortFile.resize(1000);
    return fuzz::writeSeed(dir, "short", shortFile) && ok;
}
