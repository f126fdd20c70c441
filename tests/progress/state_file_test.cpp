// The progress file codec against the documented layout: a file assembled byte by byte at the
// documented offsets must decode to the right fields and encode back to the same bytes, and
// damaged or crafted files must be refused without touching the state.
#include <gtest/gtest.h>

#include <cctype>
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

struct Damage {
  const char* what;
  size_t offset;
  int32_t value;
  bool wide;
  StateFileError error;
};

class StateFileDamage : public ::testing::TestWithParam<Damage> {};

// Each crafted value would make some screen index past the end of its table.
TEST_P(StateFileDamage, IsRefusedAndLeavesTheRecordUntouched) {
  const Damage& d = GetParam();
  GoldenFile f = sampleFile();
  if (d.wide) {
    f.put32(d.offset, d.value);
  } else {
    f.put8(d.offset, static_cast<uint8_t>(d.value));
  }
  auto record = std::make_unique<ProgressRecord>();
  record->m_credits = 77;
  StateFileResult result = decodeStateFile(f.bytes().data(), f.bytes().size(), *record);
  EXPECT_EQ(result.error, d.error) << d.what;
  EXPECT_EQ(record->m_credits, 77) << d.what;
  EXPECT_EQ(record->m_allowedLevels[0], 4) << d.what;
}

INSTANTIATE_TEST_SUITE_P(
    Crafted, StateFileDamage,
    ::testing::Values(Damage{"version 1", 0, 1, true, StateFileError::WrongVersion},
                      Damage{"version 3", 0, 3, true, StateFileError::WrongVersion},
                      Damage{"difficulty 5", 5, 5, true, StateFileError::BadValue},
                      Damage{"difficulty -1", 5, -1, true, StateFileError::BadValue},
                      Damage{"playing puzzle 601", 9, 601, true, StateFileError::BadValue},
                      Damage{"in-level flag 2", 4, 2, false, StateFileError::BadValue},
                      Damage{"bonus levels 21", 57661, 21, true, StateFileError::BadValue},
                      Damage{"allowed levels -1", 57706, -1, true, StateFileError::BadValue},
                      Damage{"allowed levels 125", 57706 + 8, 125, true, StateFileError::BadValue},
                      Damage{"normal playing level 100", 57686, 100, true, StateFileError::BadValue},
                      Damage{"bonus playing level 20", 57686 + 4, 20, true, StateFileError::BadValue},
                      Damage{"background 12", 57733, 12, true, StateFileError::BadValue},
                      Damage{"last medal 4", 57825, 4, true, StateFileError::BadValue},
                      Damage{"record medal 4", 13 + 48 * 5 + 16, 4, true, StateFileError::BadValue},
                      Damage{"record category 6", 13 + 48 * 1200 + 24, 6, true, StateFileError::BadValue},
                      Damage{"record completed 2", 13 + 48 * 3 + 12, 2, false, StateFileError::BadValue},
                      Damage{"achievement flag 255", 57757 + 40, 255, false, StateFileError::BadValue},
                      Damage{"music flag 7", 57730, 7, false, StateFileError::BadValue},
                      Damage{"consent flag 2", 57889, 2, false, StateFileError::BadValue}),
    [](const ::testing::TestParamInfo<Damage>& param) {
      std::string name = param.param.what;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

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
