#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "city_hash.h"
#include "lithona.h"

namespace lithona {
namespace {

struct HashCase {
  std::string bytes;
  uint64_t hash;
  // What the published CityHash64 1.0 gives, where one of our two changes
  // makes it differ: the input exercises that change.
  std::optional<uint64_t> published;
  const char* why;
};

std::string Repeat(const std::string& part, int times) {
  std::string whole;
  for (int i = 0; i < times; ++i)
    whole += part;
  return whole;
}

std::string Counting(int length) {
  std::string bytes;
  for (int i = 0; i < length; ++i)
    bytes += static_cast<char>(i);
  return bytes;
}

// Expected values were computed once by a separate implementation of the
// published CityHash64 1.0 with our two changes, not by this code.
const HashCase kHashCases[] = {
    {"", 0x9ae16a3b2f90404fULL, {}, "empty: the constant k2"},
    {"a", 0x2420662cd003acfaULL, {}, "1 byte"},
    {"ab", 0x17f0a30ff3cc3f3eULL, {}, "2 bytes"},
    {"abc", 0x3a912f483a4ece31ULL, {}, "3 bytes, reference value"},
    {"Iron", 0xa19a1654cbd2ac95ULL, 0x238de1a1295e3c30ULL, "4 bytes, reference value"},
    {"Gold", 0xb1a259538ff44277ULL, 0x4eed38ba456df41cULL, "4 bytes"},
    {std::string("abc\x1f"), 0x1a4713553000095fULL, {}, "4 bytes, the fourth below 0x20: shift fits 32 bits"},
    {"Quant", 0x5aed8e426c6a367aULL, 0x06176137f5146423ULL, "5 bytes"},
    {"Copper", 0x94454f4c1646b51dULL, 0x27ff1e54fb62bc62ULL, "6 bytes"},
    {"Uranium", 0x51bbd55c1d99eaf5ULL, 0x6e670403a4156b79ULL, "7 bytes"},
    {"Titanium", 0x8a149a60059c2371ULL, 0x73131ae6f67b62fcULL, "8 bytes: still 32-bit words"},
    {"Taranite!", 0x25aa1d956f996360ULL, {}, "9 bytes"},
    {"Quantanium", 0xc52ec4e080778a23ULL, {}, "10 bytes"},
    {"0123456789abcdef", 0x099d21e99dac3317ULL, {}, "16 bytes"},
    {"0123456789abcdefg", 0x0affc467e579303aULL, {}, "17 bytes"},
    {"Stileron and Corundum ore", 0x4f8566e47568dce6ULL, {}, "25 bytes"},
    {Repeat("0123456789abcdef", 2), 0x186c0e3ffd9476f6ULL, {}, "32 bytes"},
    {Repeat("0123456789abcdef", 2) + "!", 0x08ca22ad8f8a868eULL, 0x374136f0f387cb59ULL, "33 bytes"},
    {Repeat("0123456789", 4), 0x457aaf2cb7419990ULL, 0x7ef362f8fde4701aULL, "40 bytes, reference value"},
    {Repeat("0123456789abcdef", 4), 0x46a5e385b634344cULL, 0x265291bf4fc91651ULL, "64 bytes"},
    {Repeat("0123456789abcdef", 4) + "!", 0x27790b38d5ebab77ULL, {}, "65 bytes: one chunk"},
    {Repeat("0123456789abcdef", 8), 0x70d82bad8d1f63b7ULL, {}, "128 bytes: two whole chunks"},
    {Repeat("0123456789abcdef", 8) + "!", 0x6542fa520830e471ULL, {}, "129 bytes: two chunks and a tail"},
    {Counting(200), 0xe49ce9a6d9f41656ULL, {}, "200 bytes with zero and high bytes"},
};

TEST(CityHash64, MatchesKnownValuesForEveryLength) {
  for (const HashCase& c : kHashCases) {
    SCOPED_TRACE(c.why);
    const uint64_t hash = CityHash64(c.bytes);
    EXPECT_EQ(hash, c.hash) << std::hex << hash
                            << (hash == c.published ? ": the published result, our change is lost" : "");
  }
}

TEST(CityHash64, ReadsOnlyTheViewedBytes) {
  // A view into a longer buffer must hash like a string of its own length.
  const std::string buffer = "Iron ore";
  EXPECT_EQ(CityHash64(std::string_view(buffer).substr(0, 4)), 0xa19a1654cbd2ac95ULL);
}

struct ColorCase {
  std::string material;
  ImVec4 color;
};

// Hashed names: (hash % 360) / 360 as hue at saturation 0.6 and value 0.9,
// converted independently of Dear ImGui.
const ColorCase kColorCases[] = {
    {"Unknown", {0.5f, 0.5f, 0.5f, 1.0f}},
    {"Quantanium", {0.847f, 1.0f, 0.0f, 1.0f}},
    {"quantanium", {0.9f, 0.36f, 0.459f, 1.0f}},     // hue 349: case matters
    {"Quantanium ", {0.36f, 0.9f, 0.828f, 1.0f}},    // whole string only: hue 172
    {"unknown", {0.9f, 0.36f, 0.684f, 1.0f}},        // hue 324
    {"", {0.9f, 0.567f, 0.36f, 1.0f}},               // hue 23
    {"Gold", {0.873f, 0.9f, 0.36f, 1.0f}},           // hue 63
    {"Iron", {0.9f, 0.765f, 0.36f, 1.0f}},           // hue 45
    {"abc", {0.423f, 0.9f, 0.36f, 1.0f}},            // hue 113
    {"Hephaestanite", {0.36f, 0.477f, 0.9f, 1.0f}},  // hue 227
};

TEST(MaterialColor, FollowsTheColourRule) {
  for (const ColorCase& c : kColorCases) {
    SCOPED_TRACE("material \"" + c.material + "\"");
    const ImVec4 color = Lithona::GetMaterialColor(c.material);
    EXPECT_NEAR(color.x, c.color.x, 1e-4);
    EXPECT_NEAR(color.y, c.color.y, 1e-4);
    EXPECT_NEAR(color.z, c.color.z, 1e-4);
    EXPECT_EQ(color.w, 1.0f);
  }
}

}  // namespace
}  // namespace lithona
