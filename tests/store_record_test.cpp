/*
 * Checks the one-line text form of a sample, hexadecimal id, decimal scan and quantity, then the
 * material, in both directions. Tables of fixed lines pin the writer, the tolerant line parser,
 * the strict reader for lines as written, and the stream operator, each on its own. The random
 * test at the end joins them: what the writer puts out must come back equal through the parser
 * and, with all the lines in one stream, through the operator. Several tests share ReadAll, and
 * the random one relies on RandomMaterial to leave out names that could not survive the trip.
 */
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database.h"
#include "sample_record.h"
#include "samples.h"

namespace lithona {

// Prints samples readably in failure messages.
void PrintTo(const Database::Sample& sample, std::ostream* out) {
  *out << "{" << std::hex << sample.id << std::dec << ", " << sample.scan << ", " << sample.quantity << ", \""
       << sample.material << "\"}";
}

namespace {

using Sample = Database::Sample;
using test::Record;

TEST(SampleRecord, WritesHexIdDecimalNumbersAndTheMaterialAsIs) {
  // The row with a blank before "Rough" holds for writing only: the reader skips blanks ahead of
  // the material, so such a name would come back shorter. An empty material still leaves the blank
  // after the quantity, as in "0 0 0 ".
  const std::vector<std::pair<Sample, std::string>> cases = {
      {{0x66a1b2c30d4e5f60, 9150, 3, "Gold"}, "66a1b2c30d4e5f60 9150 3 Gold"},
      {{0, 0, 0, ""}, "0 0 0 "},
      {{0x1a, -9150, -3, " Rough  Gold "}, "1a -9150 -3  Rough  Gold "},
      {{std::numeric_limits<uint64_t>::max(), std::numeric_limits<int32_t>::min(),
        std::numeric_limits<int32_t>::max(), "x"},
       "ffffffffffffffff -2147483648 2147483647 x"},
  };
  for (const auto& [sample, text] : cases)
    EXPECT_EQ(Record(sample), text);
}

TEST(SampleRecord, WriterIgnoresStreamFlagsAndLeavesDecimalMode) {
  std::ostringstream out;
  out << std::hex << std::showbase << std::uppercase << std::showpos;
  // A width applies to the next formatted output, here the id. If the writer let it through, "ab"
  // would come out behind 28 fill characters.
  out.width(30);
  // The 255 shows the base the writer leaves behind: with hex still set it would print as "0XFF".
  // Clearing showpos first keeps the result the same whether or not the writer restores that flag.
  out << Sample{0xab, 10, 2, "Gold"} << "|" << std::noshowpos << 255;
  EXPECT_EQ(out.str(), "ab 10 2 Gold|255");
}

TEST(SampleRecord, ParsesOneLine) {
  const std::vector<std::pair<std::string, Sample>> cases = {
      {"66a1b2c30d4e5f60 9150 3 Gold", {0x66a1b2c30d4e5f60, 9150, 3, "Gold"}},
      {"1a 9150 3 Rough Gold", {0x1a, 9150, 3, "Rough Gold"}},
      // Hand-written lines: any run of blanks between fields and before the
      // material, a "+" before a number. Blanks after the material stay.
      {"1a 9150 3  Gold  ", {0x1a, 9150, 3, "Gold  "}},
      {"1a 9150 3  Rough Gold", {0x1a, 9150, 3, "Rough Gold"}},
      {"1a\t9150\t3\tRough\tGold", {0x1a, 9150, 3, "Rough\tGold"}},
      {"1a  +9150 \t +3 \t Gold", {0x1a, 9150, 3, "Gold"}},
      {"+1a 9150 3 Gold", {0x1a, 9150, 3, "Gold"}},
      {"1a 9150 3 \t ", {0x1a, 9150, 3, ""}},
      {"1a 9150 3 Gold\r", {0x1a, 9150, 3, "Gold"}},
      {"1a 9150 3 ", {0x1a, 9150, 3, ""}},
      {"1a 9150 3", {0x1a, 9150, 3, ""}},
      {"1a 9150 3 \r", {0x1a, 9150, 3, ""}},
      // Found by fuzzing: a "\r" kept from "\r\r" vanished after a save and
      // reload; white space before the id made the file reader and operator>>
      // disagree.
      {"1a 9150 3 Gold\r\r", {0x1a, 9150, 3, "Gold"}},
      {"1a 9150 3 Go\rld", {0x1a, 9150, 3, "Go\rld"}},
      {"\r\v\f 1a 9150 3 Gold", {0x1a, 9150, 3, "Gold"}},
      {"  1A\t-9150   -3\tGold", {0x1a, -9150, -3, "Gold"}},
      {"ffffffffffffffff 2147483647 -2147483648 x", {0xffffffffffffffff, 2147483647, -2147483648, "x"}},
      {"0 9150 3 Gold", {0, 9150, 3, "Gold"}},
      // Digits beyond what a window writes, and upper-case ones.
      {"00000000000000001a 9150 3 Gold", {0x1a, 9150, 3, "Gold"}},
      {"1a 0000000009150 0000000003 Gold", {0x1a, 9150, 3, "Gold"}},
      {"1a 2147483647 2147483647 Gold", {0x1a, 2147483647, 2147483647, "Gold"}},
      {"66A1B2C30D4E5F60 9150 3 Gold", {0x66a1b2c30d4e5f60, 9150, 3, "Gold"}},
  };
  for (const auto& [line, sample] : cases) {
    SCOPED_TRACE(line);
    const std::optional<Sample> parsed = ParseSampleRecord(line);
    // Must stop the test on failure, since the next line dereferences the optional.
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, sample);
  }
}

// Range is decided by value and not by the number of digits: 10000000000000000 is 2^64, one more
// than an id can hold, while an id padded with zeros to a greater length is accepted by
// ParsesOneLine. The decimal rows lie one past either end of int32_t. A number must also run up to
// a blank or the end of the line, so "0x1a" and "3x" fail after a good first digit.
TEST(SampleRecord, RejectsMalformedOrOutOfRangeNumbers) {
  for (const std::string line : {
           "",
           "   ",
           "xyz 9150 3 Gold",
           "0x1a 9150 3 Gold",
           "-1a 9150 3 Gold",
           "10000000000000000 9150 3 Gold",  // 65 bits
           "1a 2147483648 3 Gold",
           "1a -2147483649 3 Gold",
           "1a 9150 2147483648 Gold",
           "1a +-9150 3 Gold",
           "1a ++9150 3 Gold",
           "1a + 9150 3 Gold",
           "1a 9150 + Gold",
           "1a +2147483648 3 Gold",
           "1a 9150 \t",
           "1a 91x50 3 Gold",
           "1a 9150 3x Gold",
           "1a 9150",
           "1a",
           "Gold",
       }) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(ParseSampleRecord(line).has_value());
  }
}

TEST(SampleRecord, WrittenLinesAreReadWithTheirLineBreak) {
  struct Case {
    std::string text;
    size_t length;  // 0: not a line as a window writes it
    Sample sample;
  };
  // The length counts the line feed when there is one: 16 + 1 + 4 + 1 + 1 + 1 + 4 + 1 = 29 for the
  // first row, but 20 for the second, which ends without it. Nine-digit numbers are taken, while
  // 2147483647 is left to the general reader although it fits, as is a negative number.
  const std::vector<Case> cases = {
      {"66a1b2c30d4e5f60 9150 3 Gold\n1b 1 1 x\n", 29, {0x66a1b2c30d4e5f60, 9150, 3, "Gold"}},
      {"1a 9150 3 Rough Gold", 20, {0x1a, 9150, 3, "Rough Gold"}},
      {"1a 999999999 999999999 Gold\n", 28, {0x1a, 999999999, 999999999, "Gold"}},
      {"1a 9150 3 G\n", 12, {0x1a, 9150, 3, "G"}},
      // Every other line is left to the general reader.
      {"1a 9150 3 Gold\r\n", 0, {}},
      {"1a 9150 3 \n", 0, {}},
      {"1a 9150 3\n", 0, {}},
      {"1a 9150 3  Gold\n", 0, {}},
      {"1a 9150 3 \tGold\n", 0, {}},
      {"1a  9150 3 Gold\n", 0, {}},
      {"1a\t9150 3 Gold\n", 0, {}},
      {" 1a 9150 3 Gold\n", 0, {}},
      {"1A 9150 3 Gold\n", 0, {}},
      {"+1a 9150 3 Gold\n", 0, {}},
      {"1a -9150 3 Gold\n", 0, {}},
      {"1a 9150 +3 Gold\n", 0, {}},
      {"1a 2147483647 3 Gold\n", 0, {}},
      {"00000000000000001a 9150 3 Gold\n", 0, {}},
      {"1a 91x50 3 Gold\n", 0, {}},
      {"\n1a 9150 3 Gold\n", 0, {}},
      {"", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Sample sample;
    const size_t length = ReadWrittenLine(c.text, sample);
    EXPECT_EQ(length, c.length);
    // After a 0 the contents of the sample are left open, so only a line that was taken is
    // compared.
    if (c.length != 0) {
      EXPECT_EQ(sample, c.sample);
    }
  }
}

// Reads records until the stream fails.
std::vector<Sample> ReadAll(std::istream& in) {
  std::vector<Sample> samples;
  Sample sample;
  // The end of the text and a bad record both end the loop, so a caller sees a failure only as
  // missing samples at the end.
  while (in >> sample)
    samples.push_back(sample);
  return samples;
}

TEST(SampleRecord, StreamReadingStaysWithinEachLine) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Sample> expected;
  };
  const Sample gold{0x1a, 9150, 3, "Gold"}, iron{0x2b, 6100, 2, "Iron"};
  // Line feeds may be skipped before a record but not inside one. In the first row, skipping white
  // space ahead of the material would run on into the second line and take "2b" as the name.
  const std::vector<Case> cases = {
      {"empty material does not swallow the next line",
       "1a 9150 3 \n2b 6100 2 Gold\n",
       {{0x1a, 9150, 3, ""}, {0x2b, 6100, 2, "Gold"}}},
      {"CRLF line ends", "1a 9150 3 Gold\r\n2b 6100 2 Rough Gold\r\n", {gold, {0x2b, 6100, 2, "Rough Gold"}}},
      {"last line without a line feed", "1a 9150 3 Gold\n2b 6100 2 Iron", {gold, iron}},
      {"blank lines between records", "\n1a 9150 3 Gold\n\n  \n2b 6100 2 Iron\n\n", {gold, iron}},
      {"stops at a bad record", "1a 9150 3 Gold\nbad line\n2b 6100 2 Iron\n", {gold}},
      {"white space of any kind before a record, as in a file",
       "\r1a 9150 3 Gold\n\v2b 6100 2 Iron\r\r\n",
       {gold, iron}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.text);
    EXPECT_EQ(ReadAll(in), c.expected);
  }
}

TEST(SampleRecord, FailedReadLeavesTheSampleAndSetsFailBit) {
  const Sample before{7, 1, 1, "Before"};
  // The last text has a readable id before the number that overflows, so it shows that no field is
  // stored until the whole record has been read.
  for (const char* text : {"", "\n\n", "1a 99999999999 3 Gold\n"}) {
    SCOPED_TRACE(text);
    std::istringstream in(text);
    Sample sample = before;
    EXPECT_TRUE((in >> sample).fail());
    EXPECT_EQ(sample, before);
  }
}

TEST(SampleRecord, LastRecordWithoutLineFeedReadsWithoutFailing) {
  std::istringstream in("1a 9150 3 Gold");
  Sample sample;
  in >> sample;
  // Reaching the end of the text may set eofbit, but failbit would make a loop such as ReadAll
  // drop this last record.
  EXPECT_FALSE(in.fail());
  EXPECT_EQ(sample, (Sample{0x1a, 9150, 3, "Gold"}));
}

// Any material the scanner records (no line break, no blank at its start),
// with spaces and tabs inside and at its end, other bytes, and the empty
// name, reads back as written.
std::string RandomMaterial(std::mt19937& random) {
  // The zero byte is appended separately because building a string from a literal stops at the
  // first one. "\r" is absent, since the reader drops it at the end of a line.
  static const std::string kAlphabet = std::string("aZ09 \t-'_.\x7f\xc3\xa9\x01") + '\0';
  std::uniform_int_distribution<size_t> length(0, 12);
  std::uniform_int_distribution<size_t> letter(0, kAlphabet.size() - 1);
  std::string material(length(random), ' ');
  for (char& c : material)
    c = kAlphabet[letter(random)];
  // A name of nothing but blanks shrinks to the empty one, hence the check before looking at the
  // first character.
  while (!material.empty() && (material[0] == ' ' || material[0] == '\t'))
    material.erase(0, 1);
  return material;
}

Sample RandomSample(std::mt19937& random) {
  std::uniform_int_distribution<uint64_t> id;
  std::uniform_int_distribution<int32_t> number(std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max());
  std::uniform_int_distribution<int32_t> small(-3, 3);
  // Half the numbers near zero, where signs and single digits live.
  const bool nearZero = random() % 2 == 0;
  // Braces evaluate their items from left to right, so the random draws keep a fixed order and the
  // seed repeats the same samples.
  return {random() % 8 == 0 ? 0 : id(random), nearZero ? small(random) : number(random),
          nearZero ? small(random) : number(random), RandomMaterial(random)};
}

TEST(SampleRecord, EveryWrittenRecordReadsBackIdentically) {
  std::mt19937 random(20240611);
  std::vector<Sample> samples;
  std::ostringstream file;
  for (int i = 0; i < 2000; ++i) {
    samples.push_back(RandomSample(random));
    // The writer adds no line break of its own.
    file << samples.back() << '\n';
    const std::optional<Sample> parsed = ParseSampleRecord(Record(samples.back()));
    ASSERT_TRUE(parsed.has_value()) << Record(samples.back());
    ASSERT_EQ(*parsed, samples.back());
  }
  std::istringstream in(file.str());
  // Reading all the lines in a row catches what single lines cannot: a record that takes part of
  // the next one, or a failure midway, which would leave the list short.
  EXPECT_EQ(ReadAll(in), samples);
}

}  // namespace
}  // namespace lithona
