/*
 * Turns a Replay into sealed bytes and back. EncodeReplay builds the body first, because the
 * header carries its length, then appends a checksum over header and body. DecodeReplay checks
 * size, magic, version, length and checksum before it reads a field of the body. Nothing in the
 * bytes names a field, so WriteBody and ReadBody must keep the same fields in the same order, with
 * version tests around later additions. Reader remembers its first failure, which lets ReadBody
 * read long runs of fields and test ok() only where it matters.
 */
#include "replay/ReplayFormat.h"

#include "replay/Daily.h"

#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/BitCast.h"

namespace replay {
namespace {

constexpr uint8_t kMagic[4] = {'B', 'W', 'R', 'P'};
// Four bytes of magic, two of version and four of body length.
constexpr size_t kHeaderBytes = 10;
constexpr size_t kCrcBytes = 4;

// Small signed numbers as small unsigned ones: 0, -1, 1, -2 ... as 0, 1, 2, 3 ...
uint32_t ZigZag(int32_t v) { return (uint32_t(v) << 1) ^ uint32_t(v >> 31); }
// The low bit holds the sign and the rest the size: 3 gives 1 ^ -1, which is -2.
int32_t UnZigZag(uint32_t v) { return int32_t(v >> 1) ^ -int32_t(v & 1); }

// These bits are stored in files, so a flag has to keep its value for older replays to read the
// same.
enum Flags : uint8_t { kDoubleCoins = 1, kTaptic = 2, kSound = 4, kMusic = 8, kTapHintDone = 16 };

class Writer {
 public:
  std::vector<uint8_t> out;
  void U8(uint8_t v) { out.push_back(v); }
  void U16(uint16_t v) { Le(v, 2); }
  void U32(uint32_t v) { Le(v, 4); }
  void I32(int32_t v) { Le(uint32_t(v), 4); }
  void I64(int64_t v) { Le(uint64_t(v), 8); }
  void U64(uint64_t v) { Le(v, 8); }
  void F32(float v) { Le(eng::BitCast<uint32_t>(v), 4); }
  void F64(double v) { Le(eng::BitCast<uint64_t>(v), 8); }
  // Seven bits go out at a time, lowest first, with the top bit set while more follow: 300 becomes
  // AC 02.
  void Var(uint32_t v) {
    while (v >= 0x80) {
      out.push_back(uint8_t(v | 0x80));
      v >>= 7;
    }
    out.push_back(uint8_t(v));
  }
  void Str(const std::string& s) {
    // The length is a single byte, so at most 255 bytes are written, and the prefix always matches
    // what follows it.
    size_t n = s.size() < 255 ? s.size() : 255;
    U8(uint8_t(n));
    out.insert(out.end(), s.begin(), s.begin() + long(n));
  }

 private:
  void Le(uint64_t v, int bytes) {
    // Shifting instead of copying memory gives the same byte order on any machine: 0x0102 is
    // written as 02 01.
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
  }
};

// Reads from a bounded span; the first failure sticks and every later read gives zero.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // Both places that advance at_ check the remaining bytes first, so this subtraction cannot wrap.
  size_t left() const { return bytes_.size() - at_; }
  void Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
  }

  uint8_t U8() { return uint8_t(Le(1)); }
  uint16_t U16() { return uint16_t(Le(2)); }
  uint32_t U32() { return uint32_t(Le(4)); }
  int32_t I32() { return int32_t(uint32_t(Le(4))); }
  int64_t I64() { return int64_t(Le(8)); }
  uint64_t U64() { return Le(8); }
  float F32() { return eng::BitCast<float>(uint32_t(Le(4))); }
  double F64() { return eng::BitCast<double>(Le(8)); }
  uint32_t Var() {
    uint64_t v = 0;
    for (int i = 0; i < 5; ++i) {
      uint8_t b = U8();
      if (!ok()) return 0;
      // Five groups of seven make 35 bits, so the sum is kept in 64: a fifth byte of 0x10 sets bit
      // 32 and is then refused as too long.
      v |= uint64_t(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) {
        if (v > 0xFFFFFFFFu) break;
        return uint32_t(v);
      }
    }
    Fail("a number is longer than 32 bits");
    return 0;
  }
  std::string Str() {
    size_t n = U8();
    if (!ok() || n > left()) {
      Fail("a text runs past the end");
      return {};
    }
    std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), n);
    at_ += n;
    return s;
  }
  // A count of items of at least minBytes each that the rest of the body can hold.
  uint32_t Count(size_t minBytes, const char* what) {
    uint32_t n = Var();
    // The product is taken in 64 bits so it cannot wrap. Callers reserve memory from this count,
    // and the check ties it to bytes really present: 1000 items of 10 bytes fail with 500 left.
    if (ok() && uint64_t(n) * minBytes > left()) Fail(std::string("more ") + what + " than the file holds");
    return ok() ? n : 0;
  }

 private:
  uint64_t Le(int n) {
    if (!ok()) return 0;
    if (left() < size_t(n)) {
      Fail("the body ends early");
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t(bytes_[at_ + size_t(i)]) << (8 * i);
    at_ += size_t(n);
    return v;
  }

  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
  std::string error_;
};

// Entry i is the result of pushing byte i through eight single-bit steps of the reflected
// polynomial. The table is built on the first call and reused after that.
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  return table;
}

void WriteBody(Writer& w, const Replay& r) {
  w.Str(r.simulation);
  w.Str(r.player);
  w.Str(r.day);
  w.U64(r.daySeed);
  w.U32(r.bootSeed);
  const eng::Time& c = r.clock;
  w.F64(c.time);
  w.F64(c.unscaledTime);
  w.F64(c.realtimeSinceStartup);
  w.F32(c.deltaTime);
  w.F32(c.unscaledDeltaTime);
  w.F32(c.timeScale);
  w.F32(c.fixedDeltaTime);
  w.F32(c.maximumDeltaTime);
  w.I64(c.frameCount);
  w.F64(r.fixedAccumulator);
  for (uint32_t v : {r.random.x, r.random.y, r.random.z, r.random.w}) w.U32(v);
  const GameStart& g = r.game;
  w.I32(g.totalCoins);
  w.I32(g.bestScore);
  w.I32(g.gamesPlayed);
  w.I32(g.sessionInDay);
  w.I32(g.charIndex);
  w.U8(uint8_t((g.doubleCoins ? kDoubleCoins : 0) | (g.taptic ? kTaptic : 0) | (g.sound ? kSound : 0) |
               (g.music ? kMusic : 0) | (g.tapHintDone ? kTapHintDone : 0)));
  w.F32(g.spawnIntervalStepIn);
  w.I32(g.prevSharkKind);
  w.F32(g.evilSoundIn);
  w.I32(g.turnSoundCount);
  size_t remotes = r.remote.size() < 255 ? r.remote.size() : 255;
  w.U8(uint8_t(remotes));
  for (size_t i = 0; i < remotes; ++i) {
    w.Str(r.remote[i].first);
    w.I32(r.remote[i].second);
  }
  w.I32(r.score);
  w.Var(r.deathStep);
  w.Var(uint32_t(r.taps.size()));
  uint32_t last = 0;
  for (uint32_t step : r.taps) {
    // Taps are stored as gaps, so 30, 95, 400 goes out as 30, 65, 305, and a gap below 128 costs
    // one byte. The steps must rise, since the subtraction is unsigned.
    w.Var(step - last);
    last = step;
  }
  w.Var(uint32_t(r.pauses.size()));
  last = 0;
  for (const Pause& p : r.pauses) {
    w.Var(p.step - last);
    w.F64(p.resumedAt);
    last = p.step;
  }
  w.Var(uint32_t(r.seconds.size()));
  for (const StateHash& h : r.seconds) {
    w.U32(h.bodies);
    w.U32(h.random);
    w.Var(ZigZag(h.score));
    // Storing the change since the start keeps the number short: a total that went from 5000 to
    // 5012 is 12, zig-zagged to 24, in one byte.
    w.Var(ZigZag(h.coins - g.totalCoins));
  }
}

bool IsPlayerKey(const std::string& text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Fields an older version lacks keep their defaults: a version 2 replay has an empty player, an
// empty day and a zero seed.
void ReadBody(Reader& in, Replay& r, uint16_t version) {
  r.simulation = in.Str();
  if (version >= 3) {
    r.player = in.Str();
    if (in.ok() && !r.player.empty() && !IsPlayerKey(r.player)) in.Fail("the player is not a board key");
  }
  if (version >= 4) {
    r.day = in.Str();
    r.daySeed = in.U64();
    if (in.ok() && !r.day.empty() && !IsDayText(r.day)) in.Fail("the day is not a date");
    if (in.ok() && r.day.empty() && r.daySeed != 0) in.Fail("a day's seed with no day");
  }
  r.bootSeed = in.U32();
  eng::Time& c = r.clock;
  c.time = in.F64();
  c.unscaledTime = in.F64();
  c.realtimeSinceStartup = in.F64();
  c.deltaTime = in.F32();
  c.unscaledDeltaTime = in.F32();
  c.timeScale = in.F32();
  c.fixedDeltaTime = in.F32();
  c.maximumDeltaTime = in.F32();
  c.frameCount = in.I64();
  r.fixedAccumulator = in.F64();
  r.random.x = in.U32();
  r.random.y = in.U32();
  r.random.z = in.U32();
  r.random.w = in.U32();
  GameStart& g = r.game;
  g.totalCoins = in.I32();
  g.bestScore = in.I32();
  g.gamesPlayed = in.I32();
  g.sessionInDay = in.I32();
  g.charIndex = in.I32();
  uint8_t flags = in.U8();
  g.doubleCoins = flags & kDoubleCoins;
  g.taptic = flags & kTaptic;
  g.sound = flags & kSound;
  g.music = flags & kMusic;
  g.tapHintDone = flags & kTapHintDone;
  g.spawnIntervalStepIn = in.F32();
  g.prevSharkKind = in.I32();
  g.evilSoundIn = in.F32();
  g.turnSoundCount = in.I32();
  size_t remotes = in.U8();
  for (size_t i = 0; i < remotes && in.ok(); ++i) {
    std::string key = in.Str();
    int32_t value = in.I32();
    r.remote.emplace_back(std::move(key), value);
  }
  r.score = in.I32();
  r.deathStep = in.Var();
  uint32_t taps = in.Count(1, "taps");
  r.taps.reserve(taps);
  uint64_t step = 0;
  for (uint32_t i = 0; i < taps && in.ok(); ++i) {
    uint32_t delta = in.Var();
    // Two taps in one step would be one tap: steps rise strictly after the first.
    if (i > 0 && delta == 0) in.Fail("two taps in one step");
    // The running step is 64 bits wide so that a sum past 32 bits shows up in the next test
    // instead of wrapping to a small step. The loop ends on that failure.
    step += delta;
    if (step > 0xFFFFFFFFu) in.Fail("a tap's step is out of range");
    r.taps.push_back(uint32_t(step));
  }
  // The smallest pause is a one-byte step gap and an eight-byte time.
  uint32_t pauses = in.Count(9, "pauses");
  step = 0;
  for (uint32_t i = 0; i < pauses && in.ok(); ++i) {
    step += in.Var();
    if (step > 0xFFFFFFFFu) in.Fail("a pause's step is out of range");
    double at = in.F64();
    // The negated comparison refuses NaN as well as negative times.
    if (!(at >= 0) || at > 1e12) in.Fail("a pause's time is out of range");
    r.pauses.push_back({uint32_t(step), at});
  }
  // The smallest state is two four-byte hashes and two one-byte numbers.
  uint32_t seconds = in.Count(10, "seconds");
  r.seconds.reserve(seconds);
  for (uint32_t i = 0; i < seconds && in.ok(); ++i) {
    StateHash h;
    h.bodies = in.U32();
    h.random = in.U32();
    h.score = UnZigZag(in.Var());
    // The sum is done unsigned, where wrapping is defined; a made-up difference could overflow a
    // signed one.
    h.coins = int32_t(uint32_t(g.totalCoins) + uint32_t(UnZigZag(in.Var())));
    r.seconds.push_back(h);
  }
  // After a failed read the remaining fields are zeros, so comparing them would say nothing.
  if (!in.ok()) return;
  if (in.left() != 0) in.Fail(std::to_string(in.left()) + " bytes after the body");
  if (!r.taps.empty() && r.taps.back() > r.deathStep) in.Fail("a tap after the death");
  // Only whole seconds have a state: a death at step 150 needs two, for steps 60 and 120, and the
  // last 30 steps have none.
  if (r.seconds.size() != r.deathStep / kStepsPerSecond) in.Fail("a state for each whole second is missing or extra");
  // Sealed but made up: values no game could have run with are refused, not played.
  const bool finite = std::isfinite(c.time) && std::isfinite(c.unscaledTime) && std::isfinite(c.realtimeSinceStartup) &&
                      std::isfinite(r.fixedAccumulator) && std::isfinite(g.spawnIntervalStepIn) &&
                      std::isfinite(g.evilSoundIn);
  // The float fields missing from the finite test are covered here, because a NaN fails each
  // negated range.
  if (!finite || !(c.fixedDeltaTime > 0 && c.fixedDeltaTime <= 1) || !(c.deltaTime >= 0 && c.deltaTime <= 1) ||
      !(c.unscaledDeltaTime >= 0 && c.unscaledDeltaTime <= 1) || !(c.timeScale >= 0 && c.timeScale <= 100) ||
      !(c.maximumDeltaTime > 0 && c.maximumDeltaTime <= 10) || c.frameCount < 0 ||
      !(r.fixedAccumulator >= 0 && r.fixedAccumulator <= 1))
    in.Fail("the clock is not a clock");
}

}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes) {
  const auto& table = CrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> EncodeReplay(const Replay& r) {
  Writer body;
  WriteBody(body, r);
  Writer w;
  w.out.insert(w.out.end(), std::begin(kMagic), std::end(kMagic));
  w.U16(kReplayFormatVersion);
  w.U32(uint32_t(body.out.size()));
  w.out.insert(w.out.end(), body.out.begin(), body.out.end());
  // The checksum is worked out before its own bytes are appended, so it covers exactly the header
  // and the body.
  w.U32(Crc32(w.out));
  // A member of a local is not moved on return by itself; without the move the whole buffer would
  // be copied.
  return std::move(w.out);
}

DecodeResult DecodeReplay(std::span<const uint8_t> bytes) {
  DecodeResult result;
  // Refusals leave result.replay empty, so a caller gets either a replay or an error, not both.
  auto refuse = [&](std::string why) {
    result.error = std::move(why);
    return result;
  };
  if (bytes.size() > kMaxReplayBytes)
    return refuse("too large for a replay (" + std::to_string(bytes.size()) + " bytes)");
  // This minimum is what keeps the magic comparison and the header span below inside the input.
  if (bytes.size() < kHeaderBytes + kCrcBytes) return refuse("too short for a replay (" + std::to_string(bytes.size()) + " bytes)");
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return refuse("not a replay file");
  Reader header(bytes.subspan(4, 6));
  uint16_t version = header.U16();
  uint32_t length = header.U32();
  if (version == 1)
    return refuse("replay format version 1 is from before runs were checked second by second and is no longer played; "
                  "this build reads versions " + std::to_string(kOldestReplayFormatVersion) + " to " +
                  std::to_string(kReplayFormatVersion));
  if (version < kOldestReplayFormatVersion || version > kReplayFormatVersion)
    return refuse("replay format version " + std::to_string(version) + " is not ours (" +
                  std::to_string(kOldestReplayFormatVersion) + " to " + std::to_string(kReplayFormatVersion) + ")");
  // The sum is 64-bit, so a length near the 32-bit limit cannot wrap into a match. A 200-byte body
  // needs a file of exactly 214 bytes, and once that holds, the spans below fit.
  if (uint64_t(length) + kHeaderBytes + kCrcBytes != bytes.size())
    return refuse("the replay is truncated or has bytes added (" + std::to_string(bytes.size()) + " bytes for a body of " +
                  std::to_string(length) + ")");
  const size_t crcAt = kHeaderBytes + length;
  Reader tail(bytes.subspan(crcAt, kCrcBytes));
  if (tail.U32() != Crc32(bytes.first(crcAt))) return refuse("the replay's checksum does not match: it was damaged or edited");
  // This reader sees the body alone, so a field that runs long fails at its end instead of eating
  // into the checksum.
  Reader in(bytes.subspan(kHeaderBytes, length));
  Replay r;
  ReadBody(in, r, version);
  if (!in.ok()) return refuse("the replay does not read: " + in.error());
  result.replay = std::move(r);
  return result;
}

}  // namespace replay
