// Message box texts fitted to the system's box: short texts as they are, long lines wrapped, a
// path too long for a line elided in the middle, too many lines cut, never an empty box.
#include "media/message_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/utf8.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

std::size_t Chars(const std::string& line) { return formats::DecodeUtf8(line).size(); }

TEST(MessageBoxText, FitsEveryLineAndKeepsWhatFits) {
  const std::string path = "/home/p/" + std::string(5000, 'd') + "/duskwane/Frostkeld.prefs";
  const std::string sentence =
      "A part of the system (graphics, sound or input) could not be started. Frostkeld has to close.";
  std::string manyLines;
  for (int i = 0; i < 40; ++i) manyLines += "line " + std::to_string(i) + "\n";
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"a short notice", "Frostkeld could not read this saved file:\n/home/p/.local/Frostkeld.prefs\n"},
      {"a long sentence", sentence},
      {"a path past PATH_MAX", "Frostkeld could not save in this folder:\n" + path + "\nFile name too long"},
      {"a path in a sentence", "Saved under " + path + " today."},
      {"many lines", manyLines},
      {"wide characters", std::string(200, ' ') + "\xC3\xA9\xE2\x82\xAC" + std::string(300, 'x')},
  };
  for (const Case& c : cases) {
    const std::string fitted = media::FitMessageBoxText(c.text);
    const std::vector<std::string> lines = Lines(fitted);
    EXPECT_LE(lines.size(), static_cast<std::size_t>(media::kBoxLines)) << c.what;
    for (const std::string& line : lines) EXPECT_LE(Chars(line), media::kBoxLineChars) << c.what << ": " << line;
    EXPECT_EQ(formats::DecodeUtf8(fitted).find(U'\uFFFD'), std::u32string::npos) << c.what << ": a character cut";
    EXPECT_FALSE(fitted.empty()) << c.what;
  }
  EXPECT_EQ(media::FitMessageBoxText(cases[0].text), cases[0].text);
  // The sentence is only wrapped: every word is there, in order.
  const std::string wrapped = media::FitMessageBoxText(sentence);
  EXPECT_EQ(Lines(wrapped).size(), 2u);
  std::string joined = wrapped;
  for (char& ch : joined) ch = ch == '\n' ? ' ' : ch;
  EXPECT_EQ(joined, sentence);
  // The path keeps its start and its end, so the player still sees which folder and file.
  const std::vector<std::string> pathLines = Lines(media::FitMessageBoxText(cases[2].text));
  ASSERT_EQ(pathLines.size(), 3u);
  EXPECT_EQ(pathLines[1].rfind("/home/p/ddd", 0), 0u) << pathLines[1];
  EXPECT_NE(pathLines[1].find("..."), std::string::npos);
  EXPECT_TRUE(pathLines[1].ends_with("/duskwane/Frostkeld.prefs")) << pathLines[1];
  EXPECT_EQ(pathLines[2], "File name too long");
  // The lines past the last a box may have are cut, and the cut shows.
  const std::vector<std::string> cut = Lines(media::FitMessageBoxText(manyLines));
  EXPECT_EQ(cut.front(), "line 0");
  EXPECT_EQ(cut.back(), "...");
}

}  // namespace
