/*
 * Reads values and section names from an INI-style file. Section and key names match without
 * regard to case, with blanks trimmed. The first section of a name and the first line of a key
 * win. A value is cut at a zero byte and to the size asked for, and a missing file or key gives
 * the default, cut the same way. Integers come from the leading digits and sign, and section names
 * come once each in file order.
 */
#include "base/profile_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

namespace {

using Names = std::vector<std::string>;

class ProfileReaderTest : public ::testing::Test {
 protected:
  // The file holding `text`, named for the reader.
  std::string fileWith(const std::string& text) {
    // Each call rewrites the same file, so each case reads only its own text.
    writeFile(path_, text);
    return path_.string();
  }

 private:
  ScratchFolder scratch_;
  // Declared after scratch_, so the folder exists when the path is built from it.
  std::filesystem::path path_ = scratch_.path() / "profile.ini";
};

struct StringCase {
  const char* name;
  std::string text;
  const char* section;
  const char* key;
  std::string value;  // "DEFAULT" when the default is returned
};

// Every case is read with size 8, so "abcdefghij" keeps its first 8 characters. Quotes are
// stripped only when the first and last one match. A line without '=' is a key with an empty
// value. An unclosed "[b" starts no section, so x=1 still belongs to [a].
const StringCase kStringCases[] = {
    {"names match without regard to case", "[Net]\nServer=host\n", "net", "SERVER", "host"},
    {"blanks around names and values", "  [ a ]  \n  x  =  v w  \n", "a", "x", "v w"},
    {"carriage returns", "[a]\r\nx=1\r\n", "a", "x", "1"},
    {"the byte order mark", "\xEF\xBB\xBF[a]\nx=1\n", "a", "x", "1"},
    {"the first line of a key wins", "[a]\nx=1\nx=2\n", "a", "x", "1"},
    {"only the first section of a name", "[a]\ny=1\n[A]\nx=2\n", "a", "x", "DEFAULT"},
    {"a key of the next section", "[a]\n[b]\nx=1\n", "a", "x", "DEFAULT"},
    {"a key before every section", "x=1\n[a]\n", "a", "x", "DEFAULT"},
    {"matching double quotes", "[a]\nx=\" q \"\n", "a", "x", " q "},
    {"matching single quotes", "[a]\nx='q'\n", "a", "x", "q"},
    {"quotes that do not match", "[a]\nx='q\"\n", "a", "x", "'q\""},
    {"a key line without '='", "[a]\nx\n", "a", "x", ""},
    {"an empty value", "[a]\nx=\n", "a", "x", ""},
    {"';' names a key like any other", "[a]\n;x=1\n", "a", ";x", "1"},
    {"';' hides no key after it", "[a]\n;x=1\n", "a", "x", "DEFAULT"},
    {"an unclosed section line is a key line", "[a]\n[b\nx=1\n", "a", "x", "1"},
    {"a missing section", "[a]\nx=1\n", "b", "x", "DEFAULT"},
    {"the value cut at a zero byte", std::string("[a]\nx=ab\0cd\n", 12), "a", "x", "ab"},
    {"the value cut to the size", "[a]\nx=abcdefghij\n", "a", "x", "abcdefgh"},
};

TEST_F(ProfileReaderTest, StringsAreReadAsTheWindowsFunctionsReadThem) {
  for (const StringCase& c : kStringCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readProfileString(fileWith(c.text), c.section, c.key, "DEFAULT", 8), c.value);
  }
}

TEST_F(ProfileReaderTest, AMissingFileGivesTheDefaultCutTheSameWay) {
  // With size 3, the default "default" becomes "def"; integers and section names fall back to the
  // default and to an empty list.
  EXPECT_EQ(readProfileString("/nonexistent/profile.ini", "a", "x", "default", 3), "def");
  EXPECT_EQ(readProfileInt("/nonexistent/profile.ini", "a", "x", 7), 7);
  EXPECT_EQ(readProfileSectionNames("/nonexistent/profile.ini", 4), Names{});
}

struct IntCase {
  std::string value;
  int32_t read;
};

// Values wrap at 32 bits: 4294967297 is 2^32 + 1 and reads as 1, and 2147483648 is 2^31 and reads
// as INT32_MIN. A non-digit start reads 0, an empty value gives the default 99, and double quotes
// are stripped before the digits.
const IntCase kIntCases[] = {
    {"12", 12},     {"-5", -5},        {"+3", 3},
    {"12abc", 12},  {"abc", 0},        {"", 99},
    {"\"42\"", 42}, {"4294967297", 1}, {"2147483648", INT32_MIN},
};

TEST_F(ProfileReaderTest, IntegersAreTheLeadingDigitsWrappingAt32Bits) {
  for (const IntCase& c : kIntCases) {
    SCOPED_TRACE("value '" + c.value + "'");
    EXPECT_EQ(readProfileInt(fileWith("[a]\nx=" + c.value + "\n"), "a", "x", 99), c.read);
  }
}

struct SectionsCase {
  const char* name;
  std::string text;
  std::size_t maxNames;
  Names names;
};

// A duplicate keeps its first spelling. "[]" and "[ ]" both give "" and it is listed once. A name
// runs to the last ']', so "[a]b]" gives "a]b", and an unclosed line gives nothing. maxNames
// limits the names kept, and skipped duplicates do not use up the limit.
const SectionsCase kSectionsCases[] = {
    {"in file order", "[One]\nx=1\n[ Two ]\n\n[three]\n", 8, {"One", "Two", "three"}},
    {"no file content", "", 8, {}},
    {"no sections", "x=1\ny=[z]\n", 8, {}},
    {"a later section of the same name", "[a]\n[B]\n[A]\n[b]\n[c]\n", 8, {"a", "B", "c"}},
    {"blanks and brackets", "  [z]  \n[unclosed\n[]\n[ ]\n[a]b]\n", 8, {"z", "", "a]b"}},
    {"the byte order mark", "\xEF\xBB\xBF[a]\n", 8, {"a"}},
    {"carriage returns", "[a]\r\n[b]\r\n", 8, {"a", "b"}},
    {"at most the number asked for", "[a]\n[b]\n[c]\n", 2, {"a", "b"}},
    {"left-out names do not count", "[a]\n[A]\n[b]\n[c]\n", 2, {"a", "b"}},
    {"none asked for", "[a]\n", 0, {}},
};

TEST_F(ProfileReaderTest, SectionNamesComeOnceEachInFileOrder) {
  for (const SectionsCase& c : kSectionsCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readProfileSectionNames(fileWith(c.text), c.maxNames), c.names);
  }
}

TEST_F(ProfileReaderTest, EveryListedSectionNameFindsItsValues) {
  // "[A]" repeats "a" and is not listed, so its x=3 is never read, since looking up "a" finds the
  // first section's 1. "[ B ]" is listed as "B" and still finds its value, and [c] has no x.
  const std::string path = fileWith("[a]\nx=1\n[ B ]\nx=2\n[A]\nx=3\n[c]\n");

  std::vector<std::string> values;
  for (const std::string& name : readProfileSectionNames(path, 8)) {
    values.push_back(readProfileString(path, name, "x", "none", 8));
  }

  EXPECT_EQ(values, (std::vector<std::string>{"1", "2", "none"}));
}

}  // namespace
