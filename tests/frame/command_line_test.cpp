// The command line: which word decides, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/command_line.h"

namespace {

using frame::CommandLineRequest;

// Runs argument lists through the command-line reader and compares the request, the refused word
// and the pictures collected. Reading goes left to right: the log option and picture names let it
// go on, while help, version or an unknown option settles the result. After "--" the remaining
// words are pictures even if they begin with a dash. A second test checks the message for a
// refused word.
TEST(CommandLine, TheFirstDecidingArgumentWins) {
  struct Case {
    std::vector<std::string> arguments;
    CommandLineRequest request;
    std::string unknown;
    // Has a default so that rows without pictures can leave it out; those rows then expect an
    // empty list. That holds for {"a.jpg", "--help"} too, where the picture already read is
    // dropped.
    std::vector<std::string> pictures = {};
  };
  const Case cases[] = {
      {{}, CommandLineRequest::Play, ""},
      {{"/LOG"}, CommandLineRequest::Play, ""},
      {{"/log"}, CommandLineRequest::Play, ""},
      {{"--LoG"}, CommandLineRequest::Play, ""},
      {{"--log", "/Log"}, CommandLineRequest::Play, ""},
      {{"--help"}, CommandLineRequest::Help, ""},
      {{"-h"}, CommandLineRequest::Help, ""},
      {{"/log", "--help", "--bogus"}, CommandLineRequest::Help, ""},
      {{"-V", "--help"}, CommandLineRequest::Version, ""},
      {{"--bogus"}, CommandLineRequest::Unknown, "--bogus"},
      {{"--bogus", "--help"}, CommandLineRequest::Unknown, "--bogus"},
      {{"/log", "picture.png"}, CommandLineRequest::Play, "", {"picture.png"}},
      {{"--log", "a.jpg", "/home/me/b c.PNG", "/LOG"}, CommandLineRequest::Play, "", {"a.jpg", "/home/me/b c.PNG"}},
      {{"a.jpg", "--bogus"}, CommandLineRequest::Unknown, "--bogus"},
      {{"a.jpg", "--help"}, CommandLineRequest::Help, ""},
      {{"--", "-dash.jpg", "--help"}, CommandLineRequest::Play, "", {"-dash.jpg", "--help"}},
      {{"--", ""}, CommandLineRequest::Unknown, ""},
      {{"--HELP"}, CommandLineRequest::Unknown, "--HELP"},
      // A path may begin with "/": only the log option is taken for an option there.
      {{"/LOGS"}, CommandLineRequest::Play, "", {"/LOGS"}},
      {{"-"}, CommandLineRequest::Unknown, "-"},
      {{""}, CommandLineRequest::Unknown, ""},
  };
  for (const Case& c : cases) {
    std::string line;
    // Brackets keep an empty argument visible in a failure message: {"--", ""} prints as [--][].
    for (const std::string& a : c.arguments) line += "[" + a + "]";
    const frame::CommandLine read = frame::ReadCommandLine(c.arguments);
    EXPECT_EQ(read.request, c.request) << line;
    EXPECT_EQ(read.unknown, c.unknown) << line;
    EXPECT_EQ(read.pictures, c.pictures) << line;
  }
}

// A leading "-" or "/" makes it an option in the message, anything else an unexpected argument.
// The text carries its own line end.
TEST(CommandLine, ARefusedArgumentIsNamedAsAnOptionOrAWord) {
  EXPECT_EQ(frame::UnknownArgumentText("--bogus"), "frostkeld: unknown option '--bogus'\n");
  EXPECT_EQ(frame::UnknownArgumentText("/x"), "frostkeld: unknown option '/x'\n");
  EXPECT_EQ(frame::UnknownArgumentText("bogus"), "frostkeld: unexpected argument 'bogus'\n");
}

}  // namespace
