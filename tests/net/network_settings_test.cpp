/*
 * Tests loadNetworkSettings, which reads PORT, HOSTNAME, NICKNAME and CONNECT_TIMEOUT from the
 * [NETWORK] section of an INI file into NetworkSettings. SettingsFileTest writes the file into a
 * scratch folder and loads it from that path. The parameterized cases fix the parsing rules and
 * the defaults, and the time limit cases fix the conversion from seconds and the clamping. A
 * changed file is seen on the next load, and with no path, setting.ini in the working directory is
 * read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "net/network_settings.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/working_directory.h"

namespace {

using namespace std::string_literals;

class SettingsFileTest : public ::testing::Test {
 protected:
  std::string path() const { return (folder_.path() / "setting.ini").string(); }
  void write(const std::string& content) const {
    // Binary mode writes "\r\n" and zero bytes exactly as given, so the line-end and zero-byte
    // cases reach the reader unchanged.
    std::ofstream(path(), std::ios::binary) << content;
  }
  // Each load starts from default-constructed settings, so every value comes from either the
  // defaults or the file, never from an earlier load.
  NetworkSettings load() const {
    NetworkSettings settings;
    loadNetworkSettings(settings, path());
    return settings;
  }

  ScratchFolder folder_;
};

struct SettingsCase {
  std::string name;
  // nullopt means no file is written, and the load then runs on a path that does not exist.
  std::optional<std::string> file;
  int32_t port;
  std::string hostname;
  std::string nickname;
};

class SettingsRulesTest : public SettingsFileTest,
                          public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsRulesTest, ReadsLikeTheProfileFunctions) {
  if (GetParam().file) write(*GetParam().file);
  const NetworkSettings settings = load();
  EXPECT_EQ(settings.port, GetParam().port);
  EXPECT_EQ(settings.hostname, GetParam().hostname);
  EXPECT_EQ(settings.nickname, GetParam().nickname);
}

// The 300 bytes cycle through a to z, so the expected 255-byte value can be cut from the same text
// with substr.
const std::string k300Bytes = [] {
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}();

// Section and key names match in any case and with blanks trimmed, and a leading byte order mark
// is skipped. Only the first [NETWORK] section and the first copy of each key count. Values are
// trimmed unless wrapped in matching quotes, and end at 255 bytes or at a zero byte. ";" and "#"
// start a comment only at the start of a line. PORT takes its leading signed digits, reads as 0
// when there are none, and wraps modulo 2^32, so 4294967297 gives 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRulesTest,
    ::testing::Values(
        SettingsCase{"MissingFile", std::nullopt, 2424, "127.0.0.1", "NO_NAME"},
        SettingsCase{"EmptyFile", "", 2424, "127.0.0.1", "NO_NAME"},
        SettingsCase{"OnlyPort", "[NETWORK]\nPORT=5000\n", 5000, "127.0.0.1", "NO_NAME"},
        SettingsCase{"Complete", "[NETWORK]\nPORT=1234\nHOSTNAME=game.example\nNICKNAME=Taro\n",
                     1234, "game.example", "Taro"},
        SettingsCase{"NamesInAnyCase", "[network]\nport=5000\nHostName=h\nnickNAME=n\n", 5000, "h",
                     "n"},
        SettingsCase{"BlanksAroundNamesAndValues",
                     "  [ NETWORK ]  \n\t PORT \t=  5000  \n NICKNAME =  Taro Yamada \t\n", 5000,
                     "127.0.0.1", "Taro Yamada"},
        SettingsCase{"WindowsLineEnds", "[NETWORK]\r\nPORT=5000\r\nNICKNAME=Taro\r\n", 5000,
                     "127.0.0.1", "Taro"},
        SettingsCase{"NoLineEndAtTheEnd", "[NETWORK]\nNICKNAME=Taro", 2424, "127.0.0.1", "Taro"},
        SettingsCase{"ByteOrderMark", "\xEF\xBB\xBF[NETWORK]\nPORT=5000\n", 5000, "127.0.0.1",
                     "NO_NAME"},
        SettingsCase{"DoubleQuotes", "[NETWORK]\nNICKNAME=\"  Taro  \"\nPORT=\"5000\"\n", 5000,
                     "127.0.0.1", "  Taro  "},
        SettingsCase{"SingleQuotes", "[NETWORK]\nNICKNAME='Taro'\n", 2424, "127.0.0.1", "Taro"},
        SettingsCase{"QuotesThatDoNotMatch", "[NETWORK]\nNICKNAME=\"Taro'\nHOSTNAME=\"\n", 2424,
                     "\"", "\"Taro'"},
        SettingsCase{"EmptyQuotes", "[NETWORK]\nNICKNAME=\"\"\n", 2424, "127.0.0.1", ""},
        SettingsCase{"ValueOf300Bytes", "[NETWORK]\nNICKNAME=" + k300Bytes + "\nPORT=5000\n", 5000,
                     "127.0.0.1", k300Bytes.substr(0, 255)},
        SettingsCase{"ValueWithEqualsAndSemicolon", "[NETWORK]\nNICKNAME=a=b ; c #d\n", 2424,
                     "127.0.0.1", "a=b ; c #d"},
        SettingsCase{"ValueEndsAtAZeroByte", "[NETWORK]\nNICKNAME=ab\0cd\n"s, 2424, "127.0.0.1",
                     "ab"},
        SettingsCase{"EmptyValues", "[NETWORK]\nPORT=\nHOSTNAME=\nNICKNAME\n", 2424, "", ""},
        SettingsCase{"PortFromLeadingDigits", "[NETWORK]\nPORT=5000abc\n", 5000, "127.0.0.1",
                     "NO_NAME"},
        SettingsCase{"NegativePort", "[NETWORK]\nPORT=-12\n", -12, "127.0.0.1", "NO_NAME"},
        SettingsCase{"PlusSign", "[NETWORK]\nPORT=+7\n", 7, "127.0.0.1", "NO_NAME"},
        SettingsCase{"NonNumericPort", "[NETWORK]\nPORT=abc\n", 0, "127.0.0.1", "NO_NAME"},
        SettingsCase{"PortOverflowWraps", "[NETWORK]\nPORT=4294967297\n", 1, "127.0.0.1",
                     "NO_NAME"},
        SettingsCase{"SectionMissing", "[OTHER]\nPORT=5000\nNICKNAME=Taro\n", 2424, "127.0.0.1",
                     "NO_NAME"},
        SettingsCase{"KeysBeforeAnySection", "PORT=5000\n[NETWORK]\nNICKNAME=Taro\n", 2424,
                     "127.0.0.1", "Taro"},
        SettingsCase{"FirstOfDuplicateKeysWins",
                     "[NETWORK]\nPORT=1\nPORT=2\nnickname=a\nNICKNAME=b\n", 1, "127.0.0.1", "a"},
        SettingsCase{"OtherSectionsIgnored",
                     "[A]\nPORT=1\n[NETWORK]\nPORT=2\n[B]\nPORT=3\nNICKNAME=late\n", 2, "127.0.0.1",
                     "NO_NAME"},
        SettingsCase{"OnlyTheFirstSectionOfAName",
                     "[NETWORK]\nPORT=1\n[NETWORK]\nPORT=2\nNICKNAME=second\n", 1, "127.0.0.1",
                     "NO_NAME"},
        SettingsCase{"CommentLinesNameNoKey", "[NETWORK]\n;PORT=1\n# NICKNAME=x\nPORT=2\n", 2,
                     "127.0.0.1", "NO_NAME"}),
    [](const auto& info) { return info.param.name; });

struct TimeLimitCase {
  std::string name;
  std::string file;
  // The expected limit in milliseconds, as loaded from a value written in seconds.
  uint32_t timeLimitMs;
  std::string logged;
};

class ConnectTimeoutTest : public SettingsFileTest,
                           public ::testing::WithParamInterface<TimeLimitCase> {};

TEST_P(ConnectTimeoutTest, IsReadInSecondsWithinItsBounds) {
  write(GetParam().file);
  LogCapture log;
  EXPECT_EQ(load().connectTimeLimitMs, GetParam().timeLimitMs);
  EXPECT_EQ(log.text(), GetParam().logged);
}

// With no key, the limit is kConnectTimeLimitMs and nothing is logged. Values outside 1 to 60
// seconds are clamped to the nearer bound with one log line. A non-number reads as 0, so its log
// line shows 0 rather than the text.
INSTANTIATE_TEST_SUITE_P(
    Values, ConnectTimeoutTest,
    ::testing::Values(TimeLimitCase{"Missing", "[NETWORK]\nPORT=5000\n", kConnectTimeLimitMs, ""},
                      TimeLimitCase{"Given", "[NETWORK]\nCONNECT_TIMEOUT=3\n", 3000, ""},
                      TimeLimitCase{"Shortest", "[NETWORK]\nCONNECT_TIMEOUT=1\n", 1000, ""},
                      TimeLimitCase{"Longest", "[NETWORK]\nCONNECT_TIMEOUT=60\n", 60000, ""},
                      TimeLimitCase{"Zero", "[NETWORK]\nCONNECT_TIMEOUT=0\n", 1000,
                                    "CONNECT_TIMEOUT=0は1〜60秒の範囲外のため1秒とする\n"},
                      TimeLimitCase{"NotANumber", "[NETWORK]\nCONNECT_TIMEOUT=soon\n", 1000,
                                    "CONNECT_TIMEOUT=0は1〜60秒の範囲外のため1秒とする\n"},
                      TimeLimitCase{"Negative", "[NETWORK]\nCONNECT_TIMEOUT=-5\n", 1000,
                                    "CONNECT_TIMEOUT=-5は1〜60秒の範囲外のため1秒とする\n"},
                      TimeLimitCase{"Hours", "[NETWORK]\nCONNECT_TIMEOUT=3600\n", 60000,
                                    "CONNECT_TIMEOUT=3600は1〜60秒の範囲外のため60秒とする\n"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SettingsFileTest, EditsTakeEffectOnTheNextRead) {
  write("[NETWORK]\nPORT=5000\nNICKNAME=first\n");
  EXPECT_EQ(load().nickname, "first");
  // The second file has no NICKNAME, and the default comes back, so nothing is kept from the first
  // read.
  write("[NETWORK]\nPORT=6000\n");
  const NetworkSettings settings = load();
  EXPECT_EQ(settings.port, 6000);
  EXPECT_EQ(settings.nickname, "NO_NAME");
}

TEST_F(SettingsFileTest, ReadsSettingIniInTheWorkingDirectory) {
  write("[NETWORK]\nNICKNAME=here\n");
  NetworkSettings settings;
  {
    const WorkingDirectory inFolder(folder_.path());
    // With no path given, setting.ini is read from the current directory, which is the scratch
    // folder while inFolder exists.
    loadNetworkSettings(settings);
  }
  EXPECT_EQ(settings.nickname, "here");
}

}  // namespace
