// CityHash64 of the CityHash 1.0 releases (before 1.1 changed its results),
// the variant whose values our material colours are defined by. It differs
// from the published function in two places, both marked below:
// - 4 to 8 bytes: the first 32-bit word shifted left by 3 is cut to 32 bits
//   before the length is added;
// - 33 to 64 bytes: the second half's z term adds the word at offset 24 to the
//   word at length - 8 instead of using the latter alone.
// All arithmetic is modulo 2^64, as in the original; words are read
// little-endian whatever the host's byte order.
#include "city_hash.h"

#include <cstddef>
#include <utility>

namespace lithona {

namespace {

// Primes between 2^63 and 2^64, as published.
constexpr uint64_t k0 = 0xc3a5c85c97cb3127ULL;
constexpr uint64_t k1 = 0xb492b66fbe98f273ULL;
constexpr uint64_t k2 = 0x9ae16a3b2f90404fULL;
constexpr uint64_t k3 = 0xc949d7c7509e6557ULL;

struct Pair {
  uint64_t first;
  uint64_t second;
};

uint64_t Fetch64(const unsigned char* p) {
  uint64_t word = 0;
  for (int i = 7; i >= 0; --i)
    word = (word << 8) | p[i];
  return word;
}

uint32_t Fetch32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Right rotation; a shift of 0 leaves the value as it is (shifting a 64-bit
// value by 64 would be undefined).
uint64_t Rotate(uint64_t value, unsigned shift) {
  return shift == 0 ? value : (value >> shift) | (value << (64 - shift));
}

uint64_t ShiftMix(uint64_t value) {
  return value ^ (value >> 47);
}

// Murmur-inspired mix of 128 bits down to 64.
uint64_t HashLen16(uint64_t u, uint64_t v) {
  constexpr uint64_t kMul = 0x9ddfea08eb382d69ULL;
  uint64_t a = (u ^ v) * kMul;
  a ^= a >> 47;
  uint64_t b = (v ^ a) * kMul;
  b ^= b >> 47;
  return b * kMul;
}

uint64_t HashLen0To16(const unsigned char* s, size_t len) {
  // Eight bytes still take the 32-bit path below: the 1.0 releases test
  // len > 8 here (1.1 changed it to len >= 8, and so do some ports).
  if (len > 8) {
    const uint64_t a = Fetch64(s);
    const uint64_t b = Fetch64(s + len - 8);
    return HashLen16(a, Rotate(b + len, static_cast<unsigned>(len))) ^ b;
  }
  if (len >= 4) {
    // Variant: the shifted word is cut to 32 bits before the length is added,
    // as if the word were held in a 32-bit variable.
    const uint32_t shifted = Fetch32(s) << 3;
    return HashLen16(len + uint64_t{shifted}, Fetch32(s + len - 4));
  }
  if (len > 0) {
    const uint8_t a = s[0];
    const uint8_t b = s[len >> 1];
    const uint8_t c = s[len - 1];
    const uint32_t y = static_cast<uint32_t>(a) + (static_cast<uint32_t>(b) << 8);
    const uint32_t z = static_cast<uint32_t>(len) + (static_cast<uint32_t>(c) << 2);
    return ShiftMix(y * k2 ^ z * k3) * k2;
  }
  return k2;
}

uint64_t HashLen17To32(const unsigned char* s, size_t len) {
  const uint64_t a = Fetch64(s) * k1;
  const uint64_t b = Fetch64(s + 8);
  const uint64_t c = Fetch64(s + len - 8) * k2;
  const uint64_t d = Fetch64(s + len - 16) * k0;
  return HashLen16(Rotate(a - b, 43) + Rotate(c, 30) + d, a + Rotate(b ^ k3, 20) - c + len);
}

// A quick 16-byte hash of the six words w, x, y, z, a and b.
Pair WeakHashLen32WithSeeds(uint64_t w, uint64_t x, uint64_t y, uint64_t z, uint64_t a, uint64_t b) {
  a += w;
  b = Rotate(b + a + z, 21);
  const uint64_t c = a;
  a += x;
  a += y;
  b += Rotate(a, 44);
  return {a + z, b + c};
}

// The same over the 32 bytes at s and the seeds a and b.
Pair WeakHashLen32WithSeeds(const unsigned char* s, uint64_t a, uint64_t b) {
  return WeakHashLen32WithSeeds(Fetch64(s), Fetch64(s + 8), Fetch64(s + 16), Fetch64(s + 24), a, b);
}

uint64_t HashLen33To64(const unsigned char* s, size_t len) {
  uint64_t z = Fetch64(s + 24);
  uint64_t a = Fetch64(s) + (len + Fetch64(s + len - 16)) * k0;
  uint64_t b = Rotate(a + z, 52);
  uint64_t c = Rotate(a, 37);
  a += Fetch64(s + 8);
  c += Rotate(a, 7);
  a += Fetch64(s + 16);
  const uint64_t vf = a + z;
  const uint64_t vs = b + Rotate(a, 31) + c;
  a = Fetch64(s + 16) + Fetch64(s + len - 32);
  // Variant: z still holds the word at offset 24 and the last word is added
  // to it, where the published function replaces it.
  z += Fetch64(s + len - 8);
  b = Rotate(a + z, 52);
  c = Rotate(a, 37);
  a += Fetch64(s + len - 24);
  c += Rotate(a, 7);
  a += Fetch64(s + len - 16);
  const uint64_t wf = a + z;
  const uint64_t ws = b + Rotate(a, 31) + c;
  const uint64_t r = ShiftMix((vf + ws) * k2 + (wf + vs) * k0);
  return ShiftMix(r * k0 + vs) * k2;
}

// Over 64 bytes the 1.0 releases disagree among themselves: 1.0.3 changed the
// seeding below. This follows releases 1.0.0 to 1.0.2, the path Debian's Go
// port (golang-github-bradenhilton-cityhash) takes: the end is hashed first,
// then 64-byte chunks from the start with 56 bytes of state (v, w, x, y, z).
uint64_t HashOver64(const unsigned char* s, size_t len) {
  uint64_t x = Fetch64(s);
  uint64_t y = Fetch64(s + len - 16) ^ k1;
  uint64_t z = Fetch64(s + len - 56) ^ k0;
  Pair v = WeakHashLen32WithSeeds(s + len - 64, len, y);
  Pair w = WeakHashLen32WithSeeds(s + len - 32, len * k1, k0);
  z += ShiftMix(v.second) * k1;
  x = Rotate(z + x, 39) * k1;
  y = Rotate(y, 33) * k1;

  // 64-byte chunks from the start, as many as fit in len - 1 bytes (at least
  // one); the last 64 bytes already went into the seeds above.
  size_t remaining = (len - 1) & ~size_t{63};
  do {
    x = Rotate(x + y + v.first + Fetch64(s + 16), 37) * k1;
    y = Rotate(y + v.second + Fetch64(s + 48), 42) * k1;
    x ^= w.second;
    y ^= v.first;
    z = Rotate(z ^ w.first, 33);
    v = WeakHashLen32WithSeeds(s, v.second * k1, x + w.first);
    w = WeakHashLen32WithSeeds(s + 32, z + w.second, y);
    std::swap(z, x);
    s += 64;
    remaining -= 64;
  } while (remaining != 0);
  return HashLen16(HashLen16(v.first, w.first) + ShiftMix(y) * k1 + z, HashLen16(v.second, w.second) + x);
}

}  // namespace

uint64_t CityHash64(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t len = bytes.size();
  if (len <= 16) return HashLen0To16(s, len);
  if (len <= 32) return HashLen17To32(s, len);
  if (len <= 64) return HashLen33To64(s, len);
  return HashOver64(s, len);
}

}  // namespace lithona
