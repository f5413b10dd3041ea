// The rules a material name follows: what may name a material, and names
// compared with letter case set aside, in every script SDL folds (Czech,
// Cyrillic and Greek here, A to Z at both ends of the alphabet).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sample_rules.h"
#include "samples.h"

namespace lithona::test {
namespace {

// Only the whole name counts as "Unknown", in any mix of cases: "Unknown ore" and "Unknow" pass. A
// line feed or a carriage return is refused wherever it stands, in the middle or at the end.
TEST(MaterialNameProblem, RefusesNoNameUnknownInAnyCaseAndLineBreaks) {
  struct Case {
    const char* name;
    const char* problem;  // empty: accepted
  };
  const Case cases[] = {
      {"Gold", ""},
      {"", "Enter the material's name."},
      {"Unknown", "Name the material: \"Unknown\" is not one."},
      {"unknown", "Name the material: \"Unknown\" is not one."},
      {"UNKNOWN", "Name the material: \"Unknown\" is not one."},
      {"uNKNOWn", "Name the material: \"Unknown\" is not one."},
      {"Unknown ore", ""},
      {"Unknow", ""},
      {"Go\nld", "A material name cannot contain a line break."},
      {"Gold\r", "A material name cannot contain a line break."},
  };
  for (const Case& c : cases) {
    // EXPECT_EQ lets the loop go on after a failure, so the trace tells which row failed.
    SCOPED_TRACE(c.name);
    // The full message is compared: rewording one in the rules means changing its rows in the
    // table too.
    EXPECT_EQ(MaterialNameProblem(c.name), c.problem);
  }
}

TEST(SameNameIgnoringCase, FoldsEveryScript) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // Lower-casing both names would not be enough: the capital sigma folds to the same letter as the
  // final one, and ß folds to "ss", so the six letters of "Straße" equal the seven of "STRASSE".
  const Case cases[] = {
      // A to Z, both ends of the alphabet.
      {"Azurite", "aZURITE", true},
      {"zYmite", "ZyMITE", true},
      {"Gold", "Gild", false},
      // Czech.
      {"Měď", "MĚĎ", true},
      {"Žluťoučký kůň", "ŽLUŤOUČKÝ KŮŇ", true},
      {"Měď", "Med", false},  // accents are letters of their own
      // Cyrillic.
      {"Железо", "ЖЕЛЕЗО", true},
      {"Железо", "железо", true},
      {"Железо", "Желез", false},
      // Greek, with its final sigma.
      {"Χαλκός", "ΧΑΛΚΌΣ", true},
      {"Ωμέγα", "ωΜΈΓΑ", true},
      {"Χαλκός", "ΧΑΛΚΟΣ", false},  // the accent stays
      // Full case folding: one letter may become two.
      {"Straße", "STRASSE", true},
      {"", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(SameNameIgnoringCase(c.a, c.b), c.same);
    // Equality must not depend on which name comes first, so each row is checked both ways round.
    EXPECT_EQ(SameNameIgnoringCase(c.b, c.a), c.same);
  }
}

TEST(NameStartsWithIgnoringCase, FoldsEveryScript) {
  struct Case {
    const char* name;
    const char* prefix;
    bool starts;
  };
  // The prefix is matched against the folded name, so it may end inside what was one letter:
  // "Straße" folds to "strasse", which starts with "strass".
  const Case cases[] = {
      {"Azurite", "aZ", true},
      {"zYmite", "ZYM", true},
      {"Gold", "", true},
      {"Gold", "Golden", false},
      {"Železo", "ž", true},
      {"Měď", "MĚ", true},
      {"Měď", "mě", true},
      {"Měď", "me", false},
      {"Железо", "ж", true},
      {"Железо", "ЖЕЛ", true},
      {"Железо", "жа", false},
      {"Ωμέγα", "ω", true},
      {"Χαλκός", "χαλκ", true},
      {"Straße", "STRASS", true},
      {"STRASSE", "straß", true},
      {"Железо", "Железо", true},
      {"Железо", "Железобетон", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.prefix);
    EXPECT_EQ(NameStartsWithIgnoringCase(c.name, c.prefix), c.starts);
  }
}

TEST(NamesStartingWith, EveryMatchInNameOrder) {
  const Database database = StoreOfMaterials({"Iron Ore", "iron", "Gold", "Iron", "Ironwood"});
  // Case is set aside in the order too: bytewise, "Iron Ore" and "Ironwood" would come before
  // "iron". Names differing only in case come bytewise, "Iron" before "iron".
  EXPECT_EQ(NamesStartingWith(database, "IRON"),
            (std::vector<std::string>{"Iron", "iron", "Iron Ore", "Ironwood"}));
  EXPECT_EQ(NamesStartingWith(database, ""),
            (std::vector<std::string>{"Gold", "Iron", "iron", "Iron Ore", "Ironwood"}));
  EXPECT_TRUE(NamesStartingWith(database, "Irons").empty());

  const Database cyrillic = StoreOfMaterials({"Медь", "железняк", "ЖЕЛТЫЙ", "Железо"});
  // Folded, н sorts before о and з before т, which gives this order; plain byte order would give
  // exactly the reverse, capitals first.
  EXPECT_EQ(NamesStartingWith(cyrillic, "ж"), (std::vector<std::string>{"железняк", "Железо", "ЖЕЛТЫЙ"}));
  EXPECT_EQ(NamesStartingWith(cyrillic, "ЖЕЛЕЗ"), (std::vector<std::string>{"железняк", "Железо"}));
}

TEST(KnownNameIgnoringCase, FindsTheStoredSpellingExactFirst) {
  // "Iron" has the lower id and "IRON" the lower bytes, so the rows below can tell which of the
  // two decides between spellings.
  const Database database = StoreOf({{0x10, 6100, 2, "Gold"},
                                     {0x40, 4000, 1, "Iron"},
                                     {0x60, 4000, 1, "IRON"},
                                     {0x70, 10, 1, "iron ore"},
                                     {0x80, 5000, 1, "Měď"},
                                     {0x90, 5000, 1, "Железо"},
                                     {0xa0, 5000, 1, "Χαλκός"}});
  struct Case {
    const char* name;
    const char* except;
    const char* expected;  // nullptr: none
  };
  // An exact match wins unless it is the excepted name: "IRON" except "IRON" falls back to "Iron".
  // A mere prefix such as "Iro" finds nothing.
  const Case cases[] = {
      {"gold", "", "Gold"},      {"GOLD", "", "Gold"},         {"Gold", "", "Gold"},
      {"Gold", "Gold", nullptr},  // the material itself does not count
      {"iron", "", "IRON"},       // of two spellings, the same one each time (bytewise first)
      {"IRON", "", "IRON"},      {"Iron", "", "Iron"},         {"IRON", "IRON", "Iron"},
      {"Iro", "", nullptr},      {"iron ore", "", "iron ore"}, {"MĚĎ", "", "Měď"},
      {"ЖЕЛЕЗО", "", "Железо"},  {"χαλκός", "", "Χαλκός"},     {"Med", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " except " + c.except);
    const std::optional<std::string> known = KnownNameIgnoringCase(database, c.name, c.except);
    if (c.expected) {
      // ASSERT, not EXPECT: the next line dereferences the optional, which is undefined when it is
      // empty.
      ASSERT_TRUE(known);
      EXPECT_EQ(*known, c.expected);
    } else {
      // The streamed value is evaluated only when the check fails, and then the optional holds a
      // name.
      EXPECT_FALSE(known) << *known;
    }
  }
}

}  // namespace
}  // namespace lithona::test
