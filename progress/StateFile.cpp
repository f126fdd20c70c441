// Field-by-field codec of the progress file; see StateFile.h.
#include "progress/StateFile.h"

#include "progress/Achievement.h"

#include <cstdint>
#include <initializer_list>

namespace {

// One walk over the fields in file order serves both directions, so the writer and the
// reader can never disagree about the layout.
class Writer {
 public:
  explicit Writer(uint8_t* out) : m_out(out) {}
  void i32(const int32_t& v) { u32(static_cast<uint32_t>(v)); }
  void u32(const uint32_t& v) {
    for (int i = 0; i < 4; ++i) m_out[m_pos++] = static_cast<uint8_t>(v >> (8 * i));
  }
  void u8(const uint8_t& v) { m_out[m_pos++] = v; }
  void zeros(size_t n) {
    for (size_t i = 0; i < n; ++i) m_out[m_pos++] = 0;
  }
  [[nodiscard]] size_t position() const { return m_pos; }

 private:
  uint8_t* m_out;
  size_t m_pos = 0;
};

class Reader {
 public:
  explicit Reader(const uint8_t* in) : m_in(in) {}
  void i32(int32_t& v) {
    uint32_t u = 0;
    u32(u);
    v = static_cast<int32_t>(u);
  }
  void u32(uint32_t& v) {
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(m_in[m_pos++]) << (8 * i);
  }
  void u8(uint8_t& v) { v = m_in[m_pos++]; }
  void zeros(size_t n) { m_pos += n; }  // reserved bytes carry nothing
  [[nodiscard]] size_t position() const { return m_pos; }

 private:
  const uint8_t* m_in;
  size_t m_pos = 0;
};

template <class Io, class Info>
void visitLevelInfo(Io& io, Info& r) {
  io.u32(r.bestTime);
  io.i32(r.bestMoves);
  io.i32(r.timesPlayed);
  io.u8(r.completed);
  io.zeros(3);
  io.i32(r.medal);
  io.u8(r.gemFound);
  io.u8(r.clearedAtFirstCompletion);
  io.zeros(2);
  io.i32(r.category);
  io.u8(r.frogFound);
  io.u8(r.ladybirdFound);
  io.u8(r.moleFound);
  io.u8(r.butterflyCaught);
  io.zeros(4);
  io.u8(r.perfect);
  io.zeros(3);
  io.i32(r.lockout);
  io.u8(r.resetBest);
  io.zeros(3);
}

template <class Io, class T, size_t N, class F>
void each(Io& io, T (&array)[N], F visit) {
  for (size_t i = 0; i < N; ++i) visit(io, array[i]);
}

template <class Io, class Record>
void visitFile(Io& io, int32_t& version, Record& s) {
  auto i32 = [](Io& o, auto& v) { o.i32(v); };
  auto u8 = [](Io& o, auto& v) { o.u8(v); };
  io.i32(version);
  io.u8(s.m_inLevel);
  io.i32(s.m_curDifficulty);
  io.i32(s.m_playingPuzzle);
  each(io, s.m_records, [](Io& o, auto& r) { visitLevelInfo(o, r); });
  each(io, s.m_bonusLevels, i32);
  each(io, s.m_pickedBonus, u8);
  each(io, s.m_playingLevel, i32);
  each(io, s.m_allowedLevels, i32);
  io.i32(s.m_launchCount);
  io.u8(s.m_musicOn);
  io.u8(s.m_sfxOn);
  io.u8(s.m_portrait);
  io.i32(s.m_background);
  io.i32(s.m_totalTime);
  io.i32(s.m_hints);
  io.i32(s.m_bombs);
  io.i32(s.m_credits);
  io.i32(s.m_creaturesFound);
  each(io, s.m_achievements, u8);
  io.u8(s.m_skipSolutionQuestion);
  io.u8(s.m_colourSymbols);
  io.u8(s.m_chosenLanguage);
  io.i32(s.m_lastLevel);
  io.i32(s.m_lastMedal);
  io.i32(s.m_medalStreak);
  each(io, s.m_infoShown, u8);
  io.u8(s.m_voiceOn);
  io.u8(s.m_maleVoice);
  io.u8(s.m_creaturesOn);
  io.u8(s.m_rated);
  io.i32(s.m_rateCountdown);
  io.i32(s.m_nagDifficulty);
  io.i32(s.m_nagCount);
  each(io, s.m_bonusReset, i32);
  io.u8(s.m_consent);
}

// Information alerts 0..18 have texts and so shown-flags that are read.
constexpr int kShownAlertCount = 19;

// Resets fields outside what the game can produce, one log entry each.
class Sanitizer {
 public:
  explicit Sanitizer(std::vector<FieldReset>& resets) : m_resets(resets) {}

  template <class T>
  void range(const char* name, int index, T& v, int64_t lo, int64_t hi, T fallback) {
    const int64_t value = static_cast<int64_t>(v);
    if (value >= lo && value <= hi) return;
    m_resets.push_back({name, index, value});
    v = fallback;
  }
  void flag(const char* name, int index, uint8_t& v, uint8_t fallback) { range(name, index, v, 0, 1, fallback); }
  void oneOf(const char* name, uint8_t& v, std::initializer_list<uint8_t> allowed, uint8_t fallback) {
    for (const uint8_t a : allowed) {
      if (v == a) return;
    }
    m_resets.push_back({name, -1, v});
    v = fallback;
  }

 private:
  std::vector<FieldReset>& m_resets;
};

// The first field of a puzzle record the game could not have written, or null.
const char* badRecordField(const LevelInfo& r, int64_t& value) {
  struct Check {
    const char* name;
    int64_t v, lo, hi;
  };
  const Check checks[] = {
      {"bestMoves", r.bestMoves, 0, INT32_MAX},
      {"timesPlayed", r.timesPlayed, 0, INT32_MAX},
      {"completed", r.completed, 0, 1},
      {"medal", r.medal, MEDAL_NONE, MEDAL_GOLD},
      {"gemFound", r.gemFound, 0, 1},
      {"category", r.category, -1, 5},
      {"frogFound", r.frogFound, 0, 1},
      {"ladybirdFound", r.ladybirdFound, 0, 1},
      {"moleFound", r.moleFound, 0, 1},
      {"butterflyCaught", r.butterflyCaught, 0, 1},
      {"perfect", r.perfect, 0, 1},
      {"lockout", r.lockout, 0, kMaxLockout},
      {"resetBest", r.resetBest, 0, 1},
  };
  for (const Check& c : checks) {
    if (c.v < c.lo || c.v > c.hi) {
      value = c.v;
      return c.name;
    }
  }
  return nullptr;
}

// Only the records of puzzles 0..600 are ever read; the others are carried as they are.
void resetBadRecords(ProgressRecord& s, std::vector<FieldReset>& resets) {
  for (int i = 0; i <= kLevelPuzzleCount; ++i) {
    int64_t value = 0;
    if (const char* field = badRecordField(s.m_records[i], value)) {
      resets.push_back({field, i, value, true});
      s.m_records[i] = LevelInfo{};
    }
  }
}

// Fields no rule reads are not checked: m_portrait (recomputed at every start), m_nagCount,
// m_bonusReset, achievement slots past the last achievement and the shown-flag of alert 19,
// which has no text.
void resetBadFields(ProgressRecord& s, std::vector<FieldReset>& resets) {
  const ProgressRecord fresh;
  Sanitizer c(resets);
  c.flag("m_inLevel", -1, s.m_inLevel, fresh.m_inLevel);
  c.range("m_curDifficulty", -1, s.m_curDifficulty, 0, kDifficultyCount - 1, fresh.m_curDifficulty);
  c.range("m_playingPuzzle", -1, s.m_playingPuzzle, 0, kLevelPuzzleCount, fresh.m_playingPuzzle);
  for (int d = 0; d < kDifficultyCount; ++d) {
    // Four puzzles are open from the start and each first completion opens one more.
    c.range("m_allowedLevels", d, s.m_allowedLevels[d], fresh.m_allowedLevels[d],
            fresh.m_allowedLevels[d] + kLevelPuzzleCount, fresh.m_allowedLevels[d]);
    c.range("m_bonusLevels", d, s.m_bonusLevels[d], 0, kBonusPuzzleCount, fresh.m_bonusLevels[d]);
    c.flag("m_pickedBonus", d, s.m_pickedBonus[d], fresh.m_pickedBonus[d]);
    c.range("m_playingLevel", d, s.m_playingLevel[d], 0, s.m_pickedBonus[d] ? kBonusPuzzleCount - 1 : 99,
            fresh.m_playingLevel[d]);
  }
  c.range("m_launchCount", -1, s.m_launchCount, 0, INT32_MAX, fresh.m_launchCount);
  c.flag("m_musicOn", -1, s.m_musicOn, fresh.m_musicOn);
  c.flag("m_sfxOn", -1, s.m_sfxOn, fresh.m_sfxOn);
  c.range("m_background", -1, s.m_background, 0, 11, fresh.m_background);
  c.range("m_totalTime", -1, s.m_totalTime, 0, INT32_MAX, fresh.m_totalTime);
  c.range("m_hints", -1, s.m_hints, 0, kCounterLimit, fresh.m_hints);
  c.range("m_bombs", -1, s.m_bombs, 0, kCounterLimit, fresh.m_bombs);
  c.range("m_credits", -1, s.m_credits, 0, kCounterLimit, fresh.m_credits);
  c.range("m_creaturesFound", -1, s.m_creaturesFound, 0, kCounterLimit, fresh.m_creaturesFound);
  for (int a = 0; a < ACH_COUNT; ++a) c.flag("m_achievements", a, s.m_achievements[a], 0);
  // A picker position: a puzzle index within one difficulty.
  c.range("m_lastLevel", -1, s.m_lastLevel, -1, 99, fresh.m_lastLevel);
  c.range("m_lastMedal", -1, s.m_lastMedal, -1, MEDAL_GOLD, fresh.m_lastMedal);
  c.range("m_medalStreak", -1, s.m_medalStreak, 0, kCounterLimit, fresh.m_medalStreak);
  for (int i = 0; i < kShownAlertCount; ++i) c.flag("m_infoShown", i, s.m_infoShown[i], 0);
  c.flag("m_voiceOn", -1, s.m_voiceOn, fresh.m_voiceOn);
  c.flag("m_maleVoice", -1, s.m_maleVoice, fresh.m_maleVoice);
  c.flag("m_creaturesOn", -1, s.m_creaturesOn, fresh.m_creaturesOn);
  c.flag("m_rated", -1, s.m_rated, fresh.m_rated);
  c.range("m_rateCountdown", -1, s.m_rateCountdown, 0, INT32_MAX, fresh.m_rateCountdown);
  c.range("m_nagDifficulty", -1, s.m_nagDifficulty, -1, kDifficultyCount - 1, fresh.m_nagDifficulty);
  c.flag("m_consent", -1, s.m_consent, fresh.m_consent);
  c.flag("m_skipSolutionQuestion", -1, s.m_skipSolutionQuestion, fresh.m_skipSolutionQuestion);
  c.flag("m_colourSymbols", -1, s.m_colourSymbols, fresh.m_colourSymbols);
  c.oneOf("m_chosenLanguage", s.m_chosenLanguage, {0, 5}, fresh.m_chosenLanguage);
}

}  // namespace

void encodeStateFile(const ProgressRecord& record, uint8_t* out) {
  Writer w(out);
  int32_t version = kStateFileVersion;
  visitFile(w, version, record);
}

std::vector<FieldReset> resetFieldsOutOfRange(ProgressRecord& record) {
  std::vector<FieldReset> resets;
  resetBadFields(record, resets);
  resetBadRecords(record, resets);
  return resets;
}

StateFileResult decodeStateFile(const uint8_t* bytes, size_t size, ProgressRecord& record) {
  if (bytes == nullptr || size == 0) return {StateFileError::Empty, {}};
  if (size < 4) return {StateFileError::WrongSize, {}};
  Reader versionReader(bytes);
  int32_t version = 0;
  versionReader.i32(version);
  if (version != kStateFileVersion) return {StateFileError::WrongVersion, {}};
  if (size != kStateFileSize) return {StateFileError::WrongSize, {}};
  Reader r(bytes);
  visitFile(r, version, record);
  return {StateFileError::None, resetFieldsOutOfRange(record)};
}

const char* describe(StateFileError error) {
  switch (error) {
    case StateFileError::None: return "ok";
    case StateFileError::Empty: return "empty or missing";
    case StateFileError::WrongSize: return "wrong size";
    case StateFileError::WrongVersion: return "wrong version";
  }
  return "unknown";
}

std::string describe(const FieldReset& reset) {
  std::string text = reset.field;
  if (reset.index >= 0) {
    text = reset.inRecord ? "record " + std::to_string(reset.index) + " " + text
                          : text + "[" + std::to_string(reset.index) + "]";
  }
  return text + " = " + std::to_string(reset.value);
}
