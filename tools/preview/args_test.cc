/*
 * Runs a table of command lines through ReadPreviewArgs and compares the verdict, the problem text
 * and the three names it leaves behind. Each row gets a fresh PreviewArgs and its own argument
 * array, so one row's result cannot leak into the next. Rows that end in help or refusal expect
 * null names, because the reader fills its result only after every check has passed.
 */
#include "preview/args.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ellfoci {

namespace {

// The order of the reader's checks shows in the rows: the words are scanned before they are
// counted, so a lone "-h" gives help and not a complaint about the number of names.
TEST(ArgsTest, CommandLines) {
  struct Case {
    std::vector<std::string> args;  // after the program name
    ArgsUse use;
    // Null here means that the field must still be null; EXPECT_STREQ tells a null pointer from an
    // empty string.
    const char* before;
    const char* after;
    const char* out;
    const char* problem;
  } cases[] = {
      {{"B.TXT", "out.svg"}, ArgsUse::kRun, "B.TXT", nullptr, "out.svg", ""},
      {{"B.TXT", "A.TXT", "out.svg"}, ArgsUse::kRun, "B.TXT", "A.TXT", "out.svg", ""},
      {{"B.TXT", "dir/OUT.SVG"}, ArgsUse::kRun, "B.TXT", nullptr, "dir/OUT.SVG", ""},
      {{}, ArgsUse::kBad, nullptr, nullptr, nullptr, "expected two or three file names"},
      {{"out.svg"}, ArgsUse::kBad, nullptr, nullptr, nullptr, "expected two or three file names"},
      {{"a", "b", "c", "d.svg"},
       ArgsUse::kBad,
       nullptr,
       nullptr,
       nullptr,
       "expected two or three file names"},
      {{"B.TXT", "A.TXT"},
       ArgsUse::kBad,
       nullptr,
       nullptr,
       nullptr,
       "the picture's name must end in .svg"},
      {{"B.TXT", ".svgx"},
       ArgsUse::kBad,
       nullptr,
       nullptr,
       nullptr,
       "the picture's name must end in .svg"},
      {{"B.TXT", "svg"},
       ArgsUse::kBad,
       nullptr,
       nullptr,
       nullptr,
       "the picture's name must end in .svg"},
      {{"-x", "B.TXT", "out.svg"}, ArgsUse::kBad, nullptr, nullptr, nullptr, "unknown option"},
      {{"B.TXT", "out.svg", "--help"}, ArgsUse::kHelp, nullptr, nullptr, nullptr, ""},
      {{"-h"}, ArgsUse::kHelp, nullptr, nullptr, nullptr, ""},
      {{"-H"}, ArgsUse::kHelp, nullptr, nullptr, nullptr, ""},
      {{"/h"}, ArgsUse::kHelp, nullptr, nullptr, nullptr, ""},
      {{"/H"}, ArgsUse::kHelp, nullptr, nullptr, nullptr, ""},
      {{"/?"}, ArgsUse::kHelp, nullptr, nullptr, nullptr, ""},
      {{"--help"}, ArgsUse::kHelp, nullptr, nullptr, nullptr, ""},
      {{"B.TXT", "/?", "out.svg"}, ArgsUse::kHelp, nullptr, nullptr, nullptr, ""},
      // Only the whole word asks for the usage: these are names or unknown options.
      {{"/hx", "out.svg"}, ArgsUse::kRun, "/hx", nullptr, "out.svg", ""},
      {{"/??", "out.svg"}, ArgsUse::kRun, "/??", nullptr, "out.svg", ""},
      {{"-hx", "out.svg"}, ArgsUse::kBad, nullptr, nullptr, nullptr, "unknown option"},
      {{"-?"}, ArgsUse::kHelp, nullptr, nullptr, nullptr, ""},
      {{"/", "out.svg"}, ArgsUse::kRun, "/", nullptr, "out.svg", ""},
      {{"-", "out.svg"}, ArgsUse::kRun, "-", nullptr, "out.svg", ""},
  };
  for (const Case& c : cases) {
    // The reader starts at argv[1], so the program name must fill slot 0; the row without words
    // thus runs with argc 1.
    std::vector<std::string> words = {"ellfoci-preview"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    argv.reserve(words.size());
    // These pointers lead into the strings of words, which must therefore stay unchanged until the
    // last check of the row.
    for (std::string& w : words) argv.push_back(w.data());
    std::string line;
    for (const std::string& w : c.args) line += w + " ";
    PreviewArgs args;
    // Starts as "", so a row expecting "" also shows that the reader left the pointer alone or set
    // no message.
    const char* problem = "";
    EXPECT_EQ(ReadPreviewArgs(static_cast<int>(argv.size()), argv.data(), &args, &problem), c.use)
        << line;
    EXPECT_STREQ(problem, c.problem) << line;
    EXPECT_STREQ(args.before, c.before) << line;
    EXPECT_STREQ(args.after, c.after) << line;
    EXPECT_STREQ(args.out, c.out) << line;
  }
}

}  // namespace

}  // namespace ellfoci
