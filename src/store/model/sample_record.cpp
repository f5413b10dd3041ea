#include "sample_record.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>

namespace lithona {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

size_t CountBlanks(std::string_view text) {
  size_t count = 0;
  while (count < text.size() && IsBlank(text[count]))
    ++count;
  return count;
}

// Reads a number of type T at the front of `text` (after any blanks) and
// drops it from `text`. The number must end at a blank or at the end of the
// line: "12ab" is no number, and neither is a value outside T's range. A
// leading "+" is allowed, as people write it by hand; "+-1" is no number.
template <typename T>
std::optional<T> TakeNumber(std::string_view& text, int base) {
  size_t start = CountBlanks(text);
  if (start + 1 < text.size() && text[start] == '+' && text[start + 1] != '-') ++start;
  T value{};
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value, base);
  if (error != std::errc() || (end != last && !IsBlank(*end))) return std::nullopt;
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  return value;
}

// The eight hexadecimal digits of `half`, the digit of its nibble k in byte
// k of the result: all eight are found at once, in registers, where a save
// writes 100,000 ids.
uint64_t HexDigits(uint32_t half) {
  // Each nibble moves into a byte of its own, the lowest into the lowest.
  uint64_t nibbles = half;
  nibbles = (nibbles | nibbles << 16) & 0x0000ffff0000ffffull;
  nibbles = (nibbles | nibbles << 8) & 0x00ff00ff00ff00ffull;
  nibbles = (nibbles | nibbles << 4) & 0x0f0f0f0f0f0f0f0full;
  // Bytes of 10 and more get the 1 that 6 added carries into their fifth
  // bit: they become letters.
  const uint64_t letters = ((nibbles + 0x0606060606060606ull) >> 4) & 0x0101010101010101ull;
  return nibbles + 0x3030303030303030ull + letters * ('a' - '0' - 10);
}

// Stores the eight bytes of `value` at `out`, its highest byte first.
void StoreHighByteFirst(char* out, uint64_t value) {
#if defined(__GNUC__)
  if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
  std::memcpy(out, &value, sizeof value);
#else
  for (int i = 0; i < 8; ++i)
    out[i] = static_cast<char>(value >> (56 - 8 * i));
#endif
}

// Writes `id` in lower-case hexadecimal without leading zeros at `out`, as
// std::to_chars does, and returns the end. An id that GenerateID made has
// all 16 digits.
char* WriteHexId(char* out, uint64_t id) {
  char digits[16];
  StoreHighByteFirst(digits, HexDigits(static_cast<uint32_t>(id >> 32)));
  StoreHighByteFirst(digits + 8, HexDigits(static_cast<uint32_t>(id)));
  const int length = id == 0 ? 1 : (std::bit_width(id) + 3) / 4;
  if (length == 16) {
    std::memcpy(out, digits, 16);
    return out + 16;
  }
  return std::copy(digits + 16 - length, digits + 16, out);
}

// The value of each byte as a digit of a written record: 0 to 15 for "0" to
// "9" and "a" to "f", 16 for every other byte. A table rather than tests
// of ranges: ids are random in their low half, so which range a digit
// falls in cannot be guessed from the one before it.
constexpr std::array<uint8_t, 256> kDigitValues = [] {
  std::array<uint8_t, 256> values{};
  values.fill(16);
  for (int c = '0'; c <= '9'; ++c)
    values[static_cast<size_t>(c)] = static_cast<uint8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c)
    values[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 'a' + 10);
  return values;
}();

// Reads the digits of `base` (10 or 16) at `at` into `value` and returns
// their end, or nullptr when there are none or more than `maxDigits`.
template <typename T>
const char* TakeDigits(const char* at, const char* end, unsigned base, int maxDigits, T& value) {
  const char* const first = at;
  const char* const last = end - first > maxDigits ? first + maxDigits : end;
  uint64_t number = 0;
  for (; at != last; ++at) {
    const unsigned digit = kDigitValues[static_cast<unsigned char>(*at)];
    if (digit >= base) break;
    number = number * base + digit;
  }
  if (at == first || (at != end && kDigitValues[static_cast<unsigned char>(*at)] < base)) return nullptr;
  value = static_cast<T>(number);
  return at;
}

}  // namespace

size_t ReadWrittenLine(std::string_view text, Database::Sample& sample) {
  const char* const start = text.data();
  const char* const end = start + text.size();
  const char* at = TakeDigits(start, end, 16, 16, sample.id);
  if (at == nullptr || at == end || *at++ != ' ') return 0;
  at = TakeDigits(at, end, 10, 9, sample.scan);
  if (at == nullptr || at == end || *at++ != ' ') return 0;
  at = TakeDigits(at, end, 10, 9, sample.quantity);
  if (at == nullptr || at == end || *at++ != ' ') return 0;
  // The material runs to the line break, byte by byte: it is a few bytes
  // long, where a call of memchr for each line cost more than the rest of
  // the line together.
  const char* const material = at;
  while (at != end && *at != '\n')
    ++at;
  if (at == material || IsBlank(*material) || at[-1] == '\r') return 0;
  sample.material.assign(material, at);
  return static_cast<size_t>(at - start) + (at != end ? 1 : 0);
}

std::optional<Database::Sample> ParseSampleRecord(std::string_view line) {
  // A line break inside `line` belongs to the material: the general way
  // keeps it there.
  if (Database::Sample sample; !line.empty() && ReadWrittenLine(line, sample) == line.size()) return sample;
  // Every "\r" at the end goes, not only the one of a "\r\n": a file whose
  // line ends were converted twice ends its lines in "\r\r\n", and a material
  // that kept a "\r" would lose it in the next save and reload, where it
  // would read as part of the line break.
  while (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  // White space before the id, "\r", "\v" and "\f" too, as operator>> skips
  // it, so that both readers read the same records from the same lines.
  line.remove_prefix(std::min(line.find_first_not_of(" \t\r\v\f"), line.size()));
  const std::optional<uint64_t> id = TakeNumber<uint64_t>(line, 16);
  if (!id) return std::nullopt;
  const std::optional<int32_t> scan = TakeNumber<int32_t>(line, 10);
  if (!scan) return std::nullopt;
  const std::optional<int32_t> quantity = TakeNumber<int32_t>(line, 10);
  if (!quantity) return std::nullopt;
  // Every blank before the material goes: hand-written lines line their
  // fields up with runs of spaces or tabs, and a recorded material never
  // starts with a blank (the scanner trims it). Blanks inside and after the
  // name are kept.
  line.remove_prefix(CountBlanks(line));
  return Database::Sample{*id, *scan, *quantity, std::string(line)};
}

char* WriteSampleRecord(char* out, const Database::Sample& sample) {
  // Each number fits: 16 hex digits, or a sign and 10 digits.
  out = WriteHexId(out, sample.id);
  *out++ = ' ';
  out = std::to_chars(out, out + 11, sample.scan, 10).ptr;
  *out++ = ' ';
  out = std::to_chars(out, out + 11, sample.quantity, 10).ptr;
  *out++ = ' ';
  return std::copy(sample.material.begin(), sample.material.end(), out);
}

void AppendSampleRecord(std::string& text, const Database::Sample& sample) {
  // The numbers are written on the stack, the material copied after them,
  // so `text` only ever grows by what the record takes.
  char numbers[kMaxRecordBytesBesideMaterial];
  const Database::Sample withoutMaterial{sample.id, sample.scan, sample.quantity, {}};
  text.append(numbers, WriteSampleRecord(numbers, withoutMaterial));
  text += sample.material;
}

std::ostream& operator<<(std::ostream& out, const Database::Sample& sample) {
  // Formatted by hand so that the stream's flags (showbase, uppercase, a
  // width) cannot change the record.
  std::string record;
  record.reserve(40 + sample.material.size());
  AppendSampleRecord(record, sample);
  out.write(record.data(), static_cast<std::streamsize>(record.size()));
  out.setf(std::ios::dec, std::ios::basefield);
  out.width(0);  // a width is used up by an insertion, as with every inserter
  return out;
}

std::istream& operator>>(std::istream& in, Database::Sample& sample) {
  // Blank lines before a record are skipped like any leading white space;
  // the record itself is the rest of one line and never reaches into the next.
  std::string line;
  if (!(in >> std::ws) || !std::getline(in, line)) {
    in.setstate(std::ios::failbit);
    return in;
  }
  if (std::optional<Database::Sample> parsed = ParseSampleRecord(line)) {
    sample = std::move(*parsed);
  } else {
    in.setstate(std::ios::failbit);
  }
  return in;
}

}  // namespace lithona
