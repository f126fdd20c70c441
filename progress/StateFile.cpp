// Field-by-field codec of the progress file; see StateFile.h.
#include "progress/StateFile.h"

#include <memory>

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

// The most open puzzles a difficulty can reach: four at the start and one for each first
// completion of its 100 normal and 20 bonus puzzles.
constexpr int32_t kMaxAllowedLevels = 4 + 100 + 20;

class Checker {
 public:
  bool flag(const char* name, uint8_t v) { return range(name, v, 0, 1); }
  bool range(const char* name, int32_t v, int32_t lo, int32_t hi) {
    if (m_failed == nullptr && (v < lo || v > hi)) m_failed = name;
    return m_failed == nullptr;
  }
  template <size_t N>
  void flags(const char* name, const uint8_t (&v)[N]) {
    for (uint8_t b : v) flag(name, b);
  }
  [[nodiscard]] const char* failed() const { return m_failed; }

 private:
  const char* m_failed = nullptr;
};

void checkRecord(Checker& c, const LevelInfo& r) {
  c.flag("record completed", r.completed);
  c.flag("record gemFound", r.gemFound);
  c.flag("record frogFound", r.frogFound);
  c.flag("record ladybirdFound", r.ladybirdFound);
  c.flag("record moleFound", r.moleFound);
  c.flag("record butterflyCaught", r.butterflyCaught);
  c.flag("record perfect", r.perfect);
  c.flag("record resetBest", r.resetBest);
  c.range("record medal", r.medal, MEDAL_NONE, MEDAL_GOLD);
  c.range("record category", r.category, -1, 5);
}

const char* firstBadValue(const ProgressRecord& s) {
  Checker c;
  c.flag("m_inLevel", s.m_inLevel);
  c.range("m_curDifficulty", s.m_curDifficulty, 0, kDifficultyCount - 1);
  c.range("m_playingPuzzle", s.m_playingPuzzle, 0, kLevelPuzzleCount);
  for (int d = 0; d < kDifficultyCount; ++d) {
    c.range("m_allowedLevels", s.m_allowedLevels[d], 0, kMaxAllowedLevels);
    c.range("m_bonusLevels", s.m_bonusLevels[d], 0, 20);
    c.flag("m_pickedBonus", s.m_pickedBonus[d]);
    c.range("m_playingLevel", s.m_playingLevel[d], 0, s.m_pickedBonus[d] ? 19 : 99);
  }
  for (const LevelInfo& r : s.m_records) checkRecord(c, r);
  c.flag("m_rated", s.m_rated);
  c.flag("m_musicOn", s.m_musicOn);
  c.flag("m_sfxOn", s.m_sfxOn);
  c.flag("m_voiceOn", s.m_voiceOn);
  c.flag("m_creaturesOn", s.m_creaturesOn);
  c.flag("m_maleVoice", s.m_maleVoice);
  c.flag("m_portrait", s.m_portrait);
  c.flag("m_consent", s.m_consent);
  c.range("m_background", s.m_background, 0, 11);
  c.flags("m_achievements", s.m_achievements);
  c.flags("m_infoShown", s.m_infoShown);
  c.range("m_lastMedal", s.m_lastMedal, -1, MEDAL_GOLD);
  c.range("m_lastLevel", s.m_lastLevel, -1, 99);
  c.range("m_nagDifficulty", s.m_nagDifficulty, -1, kDifficultyCount - 1);
  return c.failed();
}

}  // namespace

void encodeStateFile(const ProgressRecord& record, uint8_t* out) {
  Writer w(out);
  int32_t version = kStateFileVersion;
  visitFile(w, version, record);
}

StateFileResult decodeStateFile(const uint8_t* bytes, size_t size, ProgressRecord& record) {
  if (bytes == nullptr || size == 0) return {StateFileError::Empty, ""};
  if (size < 4) return {StateFileError::WrongSize, "size"};
  Reader versionReader(bytes);
  int32_t version = 0;
  versionReader.i32(version);
  if (version != kStateFileVersion) return {StateFileError::WrongVersion, "version"};
  if (size != kStateFileSize) return {StateFileError::WrongSize, "size"};

  auto decoded = std::make_unique<ProgressRecord>(record);
  Reader r(bytes);
  visitFile(r, version, *decoded);
  if (const char* bad = firstBadValue(*decoded)) return {StateFileError::BadValue, bad};
  record = *decoded;
  return {};
}

const char* describe(StateFileError error) {
  switch (error) {
    case StateFileError::None: return "ok";
    case StateFileError::Empty: return "empty or missing";
    case StateFileError::WrongSize: return "wrong size";
    case StateFileError::WrongVersion: return "wrong version";
    case StateFileError::BadValue: return "value out of range";
  }
  return "unknown";
}
