#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database.h"
#include "sample_file.h"
#include "sample_merge.h"
#include "sorted_merge.h"

namespace lithona::test {
namespace {

using Sample = Database::Sample;

SampleMap MapOf(const std::vector<Sample>& samples) {
  SampleMap map;
  for (const Sample& sample : samples)
    map[sample.id] = sample;
  return map;
}

std::map<uint64_t, Sample> Ordered(const SampleMap& samples) {
  return {samples.begin(), samples.end()};
}

TEST(MergeSamples, KeepsTheFileAndAppliesOnlyThisWindowsChanges) {
  const Sample a{1, 3050, 1, "Gold"}, b{2, 6100, 2, "Gold"}, c{3, 100, 1, "Tin"};
  const Sample bMine{2, 6200, 2, "Iron"}, bOther{2, 6300, 2, "Lead"};
  struct Case {
    const char* what;
    std::vector<Sample> baseline, mine, file, expected;
  };
  const std::vector<Case> cases = {
      {"nothing changed here: the file as it is", {a}, {a}, {a, c}, {a, c}},
      {"an addition joins the other window's", {a}, {a, b}, {a, c}, {a, b, c}},
      {"a replacement wins over the file", {a, b}, {a, bMine}, {a, b, c}, {a, bMine, c}},
      {"the later save wins an id both replaced", {a, b}, {a, bMine}, {a, bOther}, {a, bMine}},
      {"a replacement the other window did survives here", {a, b}, {a, b}, {a, bOther}, {a, bOther}},
      {"a removal removes from the file", {a, b}, {a}, {a, b, c}, {a, c}},
      {"a removal of what the other window replaced still removes", {a, b}, {a}, {a, bOther}, {a}},
      {"what the other window removed stays removed", {a, b}, {a, b}, {a}, {a}},
      {"a replacement of what the other window removed comes back", {a, b}, {a, bMine}, {a}, {a, bMine}},
      {"no file yet: everything here", {}, {a, b}, {}, {a, b}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Ordered(MergeSamples(MapOf(c.baseline), MapOf(c.mine), MapOf(c.file))),
              Ordered(MapOf(c.expected)));
  }
}

TEST(SamplesOfFile, LaterLinesWinAndIdZeroIsASampleOfItsOwn) {
  const SampleMap samples = SamplesOfFile("1a 10 1 A\n0 20 1 B\nbad\n1a 30 1 C\n0 20 1 B\n");
  ASSERT_EQ(samples.size(), 3u);
  EXPECT_EQ(samples.at(0x1a), (Sample{0x1a, 30, 1, "C"}));
  int fresh = 0;
  for (const auto& [id, sample] : samples)
    if (id != 0x1a) {
      EXPECT_EQ(sample, (Sample{id, 20, 1, "B"}));
      ++fresh;
    }
  EXPECT_EQ(fresh, 2);
}

// Two windows on one file, as the scanner saves: each changes its own store
// (adds, replacements, removals of what it holds), then saves at once. A save
// that finds the file as this window left it writes its store; otherwise it
// merges. Whatever the interleaving, the file ends as if every change had
// been made to it directly, in the order of the saves.
TEST(MergeSamples, RandomInterleavingsOfTwoWindowsLoseNothing) {
  struct Window {
    SampleMap baseline, mine;
    int version = 0;
  };
  std::mt19937 random(12);
  for (int round = 0; round < 200; ++round) {
    SampleMap file;
    int fileVersion = 0;
    SampleMap expected;
    Window windows[2];
    uint64_t nextId = 1;
    for (int step = 0; step < 40; ++step) {
      Window& w = windows[random() % 2];
      const unsigned kind = random() % 3;
      if (kind == 0 || w.mine.empty()) {
        const Sample added{nextId++, static_cast<int32_t>(random() % 10000), 1, "M"};
        w.mine[added.id] = added;
        expected[added.id] = added;
      } else {
        auto it = w.mine.begin();
        std::advance(it, random() % w.mine.size());
        if (kind == 1) {
          it->second.scan += 1 + static_cast<int32_t>(random() % 100);
          expected[it->first] = it->second;
        } else {
          expected.erase(it->first);
          w.mine.erase(it);
        }
      }
      // The save.
      if (w.version != fileVersion) w.mine = MergeSamples(w.baseline, w.mine, file);
      file = w.mine;
      w.baseline = w.mine;
      w.version = ++fileVersion;
      ASSERT_EQ(Ordered(file), Ordered(expected)) << "round " << round << ", step " << step;
    }
  }
}

// A store of `count` samples with random ids and values, and the same with
// random changes: about a tenth replaced, a tenth removed, a tenth added.
SampleMap RandomSamples(std::mt19937_64& random, int count) {
  SampleMap samples;
  for (int i = 0; i < count; ++i) {
    // A few as lines written by hand have them: without a recorded time.
    const uint64_t id = random() % 8 ? random() | 1 : 1 + random() % 100000;
    samples[id] = {id, 1 + static_cast<int32_t>(random() % 20000), 1 + static_cast<int32_t>(random() % 6),
                   random() % 2 ? "Gold" : "Rough Copper"};
  }
  return samples;
}

SampleMap Changed(std::mt19937_64& random, SampleMap samples) {
  for (auto it = samples.begin(); it != samples.end();) {
    const uint64_t roll = random() % 10;
    if (roll == 0) {
      it->second.scan += 1 + static_cast<int32_t>(random() % 50);
    } else if (roll == 1) {
      it = samples.erase(it);
      continue;
    }
    ++it;
  }
  for (const auto& [id, sample] : RandomSamples(random, static_cast<int>(samples.size() / 10) + 1))
    samples.emplace(id, sample);
  return samples;
}

// Two texts as saves write them merge line by line into the store: the
// result must be the map merge's, whatever the two windows changed, and the
// profiles those of the merged samples.
TEST(MergeSortedTexts, GivesWhatTheMapMergeGives) {
  std::mt19937_64 random(3);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const SampleMap baseline = round % 10 == 0 ? SampleMap{} : RandomSamples(random, 200);
    const SampleMap file = Changed(random, baseline);
    Database database;
    database.samples = Changed(random, baseline);
    database.RecalculateProfiles();
    const SampleMap expected = MergeSamples(baseline, database.samples, file);

    ASSERT_TRUE(MergeSortedTexts(FormatSampleFile(baseline), FormatSampleFile(file), database));
    EXPECT_EQ(Ordered(database.samples), Ordered(expected));
    Database rebuilt;
    rebuilt.samples = expected;
    rebuilt.RecalculateProfiles();
    ASSERT_EQ(database.profiles.size(), rebuilt.profiles.size());
    for (const auto& [material, profile] : rebuilt.profiles) {
      EXPECT_EQ(database.profiles[material].count, profile.count) << material;
      EXPECT_NEAR(database.profiles[material].total, profile.total, 1e-6 * profile.total) << material;
    }
  }
}

// Any other text is left to the map merge, which reads every text: the
// store is not touched.
TEST(MergeSortedTexts, LeavesEveryOtherTextToTheMapMerge) {
  const char* const baseline = "1a 3050 1 Gold\n2b 6100 2 Gold\n";
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"ids out of order (an append)", "2b 6100 2 Gold\n1a 3050 1 Gold\n"},
      {"an id twice", "1a 3050 1 Gold\n1a 3060 1 Gold\n"},
      {"id 0", "0 3050 1 Gold\n2b 6100 2 Gold\n"},
      {"a blank line", "1a 3050 1 Gold\n\n2b 6100 2 Gold\n"},
      {"a comment", "# mine\n1a 3050 1 Gold\n"},
      {"no rocks", "1a 3050 0 Gold\n"},
      {"no material", "1a 3050 1 \n"},
      {"blanks lining up the fields", "1a  3050 1 Gold\n"},
      {"a leading blank", " 1a 3050 1 Gold\n"},
      {"a plus sign", "1a +3050 1 Gold\n"},
      {"Windows line ends", "1a 3050 1 Gold\r\n"},
  };
  for (const auto& [what, file] : cases) {
    SCOPED_TRACE(what);
    Database database;
    database.samples = MapOf({{0x1a, 3050, 1, "Gold"}, {0x3c, 9150, 3, "Gold"}});
    database.RecalculateProfiles();
    const Database before = database;
    EXPECT_FALSE(MergeSortedTexts(baseline, file, database));
    EXPECT_EQ(database.samples, before.samples);
    EXPECT_EQ(database.revision, before.revision);
    EXPECT_FALSE(MergeSortedTexts(file, baseline, database)) << "as the baseline";
  }
}

}  // namespace
}  // namespace lithona::test
