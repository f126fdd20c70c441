// The progress file codec against the documented layout: a file assembled byte by byte at the
// documented offsets must decode to the right fields and encode back to the same bytes; a file
// of the wrong size or version is refused without touching the state, and a crafted field is
// reset on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "progress/StateFile.h"

namespace {

// An encoder written from the offset table alone, independent of the codec under test.
class GoldenFile {
 public:
  GoldenFile() : m_bytes(57890, 0) { put32(0, 2); }
  void put32(size_t offset, int32_t v) {
    for (int i = 0; i < 4; ++i) m_bytes.at(offset + i) = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
  }
  void put8(size_t offset, uint8_t v) { m_bytes.at(offset) = v; }
  static size_t record(int index, size_t field) { return 13 + 48 * static_cast<size_t>(index) + field; }
  std::vector<uint8_t>& bytes() { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

GoldenFile sampleFile() {
  GoldenFile f;
  f.put8(4, 1);         // m_inLevel
  f.put32(5, 3);        // m_curDifficulty
  f.put32(9, 417);      // m_playingPuzzle
  for (int i : {0, 1, 600, 1200}) {
    f.put32(GoldenFile::record(i, 0), static_cast<int32_t>(0x80000000u + i));  // bestTime, unsigned
    f.put32(GoldenFile::record(i, 4), 20 + i);
    f.put32(GoldenFile::record(i, 8), 7);
    f.put8(GoldenFile::record(i, 12), 1);
    f.put32(GoldenFile::record(i, 16), 2);
    f.put8(GoldenFile::record(i, 20), 1);
    f.put32(GoldenFile::record(i, 24), 5);
    f.put8(GoldenFile::record(i, 28), 1);
    f.put8(GoldenFile::record(i, 31), 1);
    f.put8(GoldenFile::record(i, 36), 1);
    f.put32(GoldenFile::record(i, 40), 4);
    f.put8(GoldenFile::record(i, 44), 1);
  }
  for (int d = 0; d < 5; ++d) {
    f.put32(57661 + 4 * d, 10 + d);   // m_bonusLevels
    f.put8(57681 + d, d % 2);          // m_pickedBonus
    f.put32(57686 + 4 * d, 15 + d);   // m_playingLevel (a bonus index when picked)
    f.put32(57706 + 4 * d, 30 + d);   // m_allowedLevels
    f.put32(57869 + 4 * d, 40 + d);   // m_bonusReset
  }
  f.put32(57726, 12);     // m_launchCount
  f.put8(57730, 0);       // m_musicOn
  f.put8(57731, 1);       // m_sfxOn
  f.put8(57732, 0);       // m_portrait
  f.put32(57733, 11);     // m_background
  f.put32(57737, 987654); // m_totalTime
  f.put32(57741, 6);      // m_hints
  f.put32(57745, 2);      // m_bombs
  f.put32(57749, 145);    // m_credits
  f.put32(57753, 9);      // m_creaturesFound
  f.put8(57757 + 0, 1);   // m_achievements[0]
  f.put8(57757 + 22, 1);  // m_achievements[22]
  f.put8(57757 + 61, 1);  // m_skipSolutionQuestion: not asked
  f.put8(57757 + 62, 1);  // m_colourSymbols: on
  f.put8(57757 + 63, 5);  // m_chosenLanguage: Russian
  f.put32(57821, 42);     // m_lastLevel
  f.put32(57825, 3);      // m_lastMedal
  f.put32(57829, 4);      // m_medalStreak
  f.put8(57833 + 19, 1);  // m_infoShown[19]
  f.put8(57853, 0);       // m_voiceOn
  f.put8(57854, 1);       // m_maleVoice
  f.put8(57855, 0);       // m_creaturesOn
  f.put8(57856, 1);       // m_rated
  f.put32(57857, 600000000);  // m_rateCountdown
  f.put32(57861, 2);      // m_nagDifficulty
  f.put32(57865, 5);      // m_nagCount
  f.put8(57889, 1);       // m_consent
  return f;
}

TEST(StateFile, GoldenFileDecodesEveryFieldAndEncodesBackByteForByte) {
  GoldenFile golden = sampleFile();
  auto record = std::make_unique<ProgressRecord>();
  ASSERT_TRUE(decodeStateFile(golden.bytes().data(), golden.bytes().size(), *record).ok());

  EXPECT_EQ(record->m_inLevel, 1);
  EXPECT_EQ(record->m_curDifficulty, 3);
  EXPECT_EQ(record->m_playingPuzzle, 417);
  const LevelInfo& r = record->m_records[600];
  EXPECT_EQ(r.bestTime, 0x80000000u + 600);
  EXPECT_EQ(r.bestMoves, 620);
  EXPECT_EQ(r.timesPlayed, 7);
  EXPECT_EQ(r.completed, 1);
  EXPECT_EQ(r.medal, 2);
  EXPECT_EQ(r.gemFound, 1);
  EXPECT_EQ(r.category, 5);
  EXPECT_EQ(r.frogFound, 1);
  EXPECT_EQ(r.ladybirdFound, 0);
  EXPECT_EQ(r.butterflyCaught, 1);
  EXPECT_EQ(r.perfect, 1);
  EXPECT_EQ(r.lockout, 4);
  EXPECT_EQ(r.resetBest, 1);
  EXPECT_EQ(record->m_records[1200].bestMoves, 1220);
  EXPECT_EQ(record->m_records[2].category, 0);
  for (int d = 0; d < 5; ++d) {
    EXPECT_EQ(record->m_bonusLevels[d], 10 + d);
    EXPECT_EQ(record->m_pickedBonus[d], d % 2);
    EXPECT_EQ(record->m_playingLevel[d], 15 + d);
    EXPECT_EQ(record->m_allowedLevels[d], 30 + d);
    EXPECT_EQ(record->m_bonusReset[d], 40 + d);
  }
  EXPECT_EQ(record->m_launchCount, 12);
  EXPECT_EQ(record->m_musicOn, 0);
  EXPECT_EQ(record->m_sfxOn, 1);
  EXPECT_EQ(record->m_portrait, 0);
  EXPECT_EQ(record->m_background, 11);
  EXPECT_EQ(record->m_totalTime, 987654);
  EXPECT_EQ(record->m_hints, 6);
  EXPECT_EQ(record->m_bombs, 2);
  EXPECT_EQ(record->m_credits, 145);
  EXPECT_EQ(record->m_creaturesFound, 9);
  EXPECT_EQ(record->m_achievements[0], 1);
  EXPECT_EQ(record->m_achievements[1], 0);
  EXPECT_EQ(record->m_achievements[22], 1);
  EXPECT_EQ(record->m_skipSolutionQuestion, 1);
  EXPECT_EQ(record->m_colourSymbols, 1);
  EXPECT_EQ(record->m_chosenLanguage, 5);
  EXPECT_EQ(record->m_lastLevel, 42);
  EXPECT_EQ(record->m_lastMedal, 3);
  EXPECT_EQ(record->m_medalStreak, 4);
  EXPECT_EQ(record->m_infoShown[19], 1);
  EXPECT_EQ(record->m_voiceOn, 0);
  EXPECT_EQ(record->m_maleVoice, 1);
  EXPECT_EQ(record->m_creaturesOn, 0);
  EXPECT_EQ(record->m_rated, 1);
  EXPECT_EQ(record->m_rateCountdown, 600000000);
  EXPECT_EQ(record->m_nagDifficulty, 2);
  EXPECT_EQ(record->m_nagCount, 5);
  EXPECT_EQ(record->m_consent, 1);

  std::vector<uint8_t> written(kStateFileSize);
  encodeStateFile(*record, written.data());
  EXPECT_EQ(written, golden.bytes());
}

TEST(StateFile, FreshRecordEncodesTheDefaults) {
  auto record = std::make_unique<ProgressRecord>();
  std::vector<uint8_t> bytes(kStateFileSize);
  encodeStateFile(*record, bytes.data());
  GoldenFile expected;
  for (int i = 0; i < 1201; ++i) expected.put32(GoldenFile::record(i, 24), -1);
  for (int d = 0; d < 5; ++d) expected.put32(57706 + 4 * d, 4);
  expected.put8(57730, 1);
  expected.put8(57731, 1);
  expected.put8(57732, 1);
  expected.put32(57749, 30);
  expected.put32(57821, -1);
  expected.put32(57825, -1);
  expected.put8(57853, 1);
  expected.put8(57855, 1);
  expected.put32(57857, 480000);
  expected.put32(57861, -1);
  EXPECT_EQ(bytes, expected.bytes());
}

std::vector<uint8_t> encodedBytes(const ProgressRecord& record) {
  std::vector<uint8_t> bytes(kStateFileSize);
  encodeStateFile(record, bytes.data());
  return bytes;
}

// One crafted value, and the span the decoder must put back to the fresh-install value (the
// field, or the whole puzzle record); an empty span for a value carried through as it is.
struct Damage {
  const char* what;
  size_t offset;
  int64_t value;
  size_t width;  // 1 or 4
  size_t freshAt;
  size_t fresh;
  const char* logged;
};

constexpr size_t kRecordBytes = 48;

Damage field(const char* what, size_t offset, int64_t value, size_t width, const char* logged) {
  return {what, offset, value, width, offset, width, logged};
}
Damage inRecord(const char* what, int index, size_t at, int64_t value, size_t width, const char* logged) {
  return {what, GoldenFile::record(index, at), value, width, GoldenFile::record(index, 0), kRecordBytes, logged};
}
Damage kept(const char* what, size_t offset, int64_t value, size_t width) {
  return {what, offset, value, width, 0, 0, ""};
}
size_t recordAt(int index) { return GoldenFile::record(index, 0); }

class StateFileDamage : public ::testing::TestWithParam<Damage> {};

// The rest of the file is the player's and stays exactly as it was; only the bad field (or the
// puzzle record holding it) takes its fresh-install value, and the reset is named for the log.
TEST_P(StateFileDamage, ResetsOnlyTheBadFieldAndKeepsEverythingElse) {
  const Damage& d = GetParam();
  GoldenFile f = sampleFile();
  if (d.width == 4) {
    f.put32(d.offset, static_cast<int32_t>(d.value));
  } else {
    f.put8(d.offset, static_cast<uint8_t>(d.value));
  }
  std::vector<uint8_t> expected = f.bytes();
  if (d.fresh != 0) {
    const std::vector<uint8_t> freshBytes = encodedBytes(*std::make_unique<ProgressRecord>());
    std::copy_n(freshBytes.begin() + static_cast<long>(d.freshAt), d.fresh, expected.begin() + static_cast<long>(d.freshAt));
  }

  auto record = std::make_unique<ProgressRecord>();
  StateFileResult result = decodeStateFile(f.bytes().data(), f.bytes().size(), *record);
  ASSERT_TRUE(result.ok()) << d.what;
  EXPECT_EQ(encodedBytes(*record), expected) << d.what;
  if (d.fresh == 0) {
    EXPECT_TRUE(result.resets.empty()) << d.what;
  } else {
    ASSERT_EQ(result.resets.size(), 1u) << d.what;
    EXPECT_EQ(describe(result.resets[0]), d.logged) << d.what;
  }
  EXPECT_TRUE(resetFieldsOutOfRange(*record).empty()) << d.what;
}

INSTANTIATE_TEST_SUITE_P(
    Crafted, StateFileDamage,
    ::testing::Values(
        field("difficulty 5", 5, 5, 4, "m_curDifficulty = 5"),
        field("difficulty -1", 5, -1, 4, "m_curDifficulty = -1"),
        field("playing puzzle 601", 9, 601, 4, "m_playingPuzzle = 601"),
        field("in-level flag 2", 4, 2, 1, "m_inLevel = 2"),
        field("bonus levels 21", 57661, 21, 4, "m_bonusLevels[0] = 21"),
        field("allowed levels -1", 57706, -1, 4, "m_allowedLevels[0] = -1"),
        // Four are open from the start: with none, every puzzle would be padlocked.
        field("allowed levels 0", 57706, 0, 4, "m_allowedLevels[0] = 0"),
        field("allowed levels 3", 57706 + 16, 3, 4, "m_allowedLevels[4] = 3"),
        field("allowed levels beyond every puzzle", 57706 + 4, 605, 4, "m_allowedLevels[1] = 605"),
        field("last level 100", 57821, 100, 4, "m_lastLevel = 100"),
        field("normal playing level 100", 57686, 100, 4, "m_playingLevel[0] = 100"),
        field("bonus playing level 20", 57686 + 4, 20, 4, "m_playingLevel[1] = 20"),
        field("background 12", 57733, 12, 4, "m_background = 12"),
        field("last medal 4", 57825, 4, 4, "m_lastMedal = 4"),
        field("credits -5", 57749, -5, 4, "m_credits = -5"),
        field("credits near overflow", 57749, 2'000'000'000, 4, "m_credits = 2000000000"),
        field("bombs INT_MIN", 57745, INT32_MIN, 4, "m_bombs = -2147483648"),
        field("total time -1", 57737, -1, 4, "m_totalTime = -1"),
        field("launch count -1", 57726, -1, 4, "m_launchCount = -1"),
        field("rate countdown INT_MIN", 57857, INT32_MIN, 4, "m_rateCountdown = -2147483648"),
        field("achievement flag 255", 57757 + 5, 255, 1, "m_achievements[5] = 255"),
        field("music flag 7", 57730, 7, 1, "m_musicOn = 7"),
        field("consent flag 2", 57889, 2, 1, "m_consent = 2"),
        field("solution question flag 2", 57757 + 61, 2, 1, "m_skipSolutionQuestion = 2"),
        field("colour signs flag 2", 57757 + 62, 2, 1, "m_colourSymbols = 2"),
        field("language 1", 57757 + 63, 1, 1, "m_chosenLanguage = 1"),
        field("language 255", 57757 + 63, 255, 1, "m_chosenLanguage = 255"),
        inRecord("record medal 4", 5, 16, 4, 4, "record 5 medal = 4"),
        inRecord("record completed 2", 600, 12, 2, 1, "record 600 completed = 2"),
        inRecord("record lockout -1", 1, 40, -1, 4, "record 1 lockout = -1"),
        inRecord("record lockout 6", 1, 40, 6, 4, "record 1 lockout = 6"),
        inRecord("record lockout INT_MIN", 0, 40, INT32_MIN, 4, "record 0 lockout = -2147483648"),
        inRecord("record times played -1", 600, 8, -1, 4, "record 600 timesPlayed = -1"),
        // Carried through: fields no rule reads, and values the game can produce.
        kept("allowed levels 125", 57706 + 8, 125, 4),
        kept("last level 99", 57821, 99, 4),
        kept("portrait flag 7", 57732, 7, 1),
        kept("unused achievement slot 255", 57757 + 40, 255, 1),
        kept("unused record category 6", recordAt(1200) + 24, 6, 4),
        kept("unused record lockout -1", recordAt(900) + 40, -1, 4),
        kept("alert 19 flag 9", 57833 + 19, 9, 1),
        kept("nag count -3", 57865, -3, 4),
        kept("bonus reset -7", 57869 + 8, -7, 4)),
    [](const ::testing::TestParamInfo<Damage>& param) {
      std::string name = param.param.what;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(StateFile, ResetsEveryBadFieldOnItsOwn) {
  GoldenFile f = sampleFile();
  f.put32(5, 9);                                 // m_curDifficulty
  f.put8(57730, 3);                              // m_musicOn
  f.put32(GoldenFile::record(600, 40), 77);      // lockout of puzzle 600
  f.put32(GoldenFile::record(601, 40), 77);      // an unused record: kept
  auto record = std::make_unique<ProgressRecord>();
  StateFileResult result = decodeStateFile(f.bytes().data(), f.bytes().size(), *record);
  ASSERT_TRUE(result.ok());
  ASSERT_EQ(result.resets.size(), 3u);
  EXPECT_EQ(record->m_curDifficulty, 0);
  EXPECT_EQ(record->m_musicOn, 1);
  EXPECT_EQ(record->m_records[600].lockout, 0);
  EXPECT_EQ(record->m_records[600].category, -1);  // the whole record is fresh
  EXPECT_EQ(record->m_records[601].lockout, 77);
  EXPECT_EQ(record->m_records[1].bestMoves, 21);
  EXPECT_EQ(record->m_credits, 145);
  EXPECT_EQ(record->m_sfxOn, 1);
}

TEST(StateFile, WrongSizesAreRefused) {
  GoldenFile f = sampleFile();
  auto record = std::make_unique<ProgressRecord>();
  EXPECT_EQ(decodeStateFile(f.bytes().data(), 0, *record).error, StateFileError::Empty);
  EXPECT_EQ(decodeStateFile(f.bytes().data(), 3, *record).error, StateFileError::WrongSize);
  EXPECT_EQ(decodeStateFile(f.bytes().data(), kStateFileSize - 1, *record).error, StateFileError::WrongSize);
  f.bytes().push_back(0);
  EXPECT_EQ(decodeStateFile(f.bytes().data(), f.bytes().size(), *record).error, StateFileError::WrongSize);
  EXPECT_EQ(record->m_credits, 30);
}

}  // namespace
