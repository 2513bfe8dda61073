// orato-fmt from the outside: a table of inputs, options and outputs, then the command
// line, the files and the streams it reads, colour and the faults of the past.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/fmt/run_command.h"

namespace orato::testing {
namespace {

// Puts the program's path in front of the arguments, so a test lists only what would be typed
// after the name. The list is taken by value because the insert changes it.
CommandResult Fmt(std::vector<std::string> args, const std::string& input = "",
                  const std::vector<std::string>& env = {}) {
  args.insert(args.begin(), ORATO_FMT_PATH);
  return RunCommand(args, input, env);
}

// One run of the program: args follow its path, input is its standard input, and expected is
// compared byte for byte with the whole output, so blanks and the last line end count.
struct Case {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::string expected;
};

// Rows without --no-justify can show gaps widened to fill the width: with -w 20, "aaa   bb   cc
// ddddd" is 12 letters and 8 blanks. A paragraph's last line keeps its plain gaps, as "ss tttt"
// does. A new row about something else is easier to read with --no-justify.
const std::vector<Case> kFormatting = {
    // Structure.
    {"indentation of the first two lines kept",
     {"-w", "20", "--no-justify"},
     "  The first line is indented\nand the others are not, as they\ncontinue.\n",
     "  The first line is\nindented and the\nothers are not, as\nthey continue.\n"},
    {"a change of indentation starts a paragraph",
     {"-w", "30"},
     "one two\nthree\n    four five\n    six\n",
     "one two three\n    four five six\n"},
    {"blank lines kept as they are", {}, "a\nb\n\n\n c\n", "a b\n\n\n c\n"},
    {"tabs in indentation kept",
     {"-w", "16", "--no-justify"},
     "\tone two three four\n",
     "\tone two\n\tthree\n\tfour\n"},
    {"tagged paragraph",
     {"-t", "-w", "20", "--no-justify"},
     "  -v be verbose, say\n      a lot more here\n  -q quiet\n",
     "  -v be verbose,\n      say a lot\n      more here\n  -q quiet\n"},
    {"tagged: a second line indented as the first", {"-t"}, "  one\n  two\n", "  one\n  two\n"},
    {"crown: a second line indented as the first", {}, "  one\n  two\n", "  one two\n"},
    {"split only",
     {"-s", "-w", "12", "--no-justify"},
     "short\nalso short\na longer line here\n",
     "short\nalso short\na longer\nline here\n"},
    {"crown margin",
     {"-c", "-w", "14", "--no-justify"},
     "    first line\n  second and third\n",
     "    first\n  line second\n  and third\n"},
    {"-WIDTH and abbreviations", {"-12", "--no-j"}, "aaa bbb ccc ddd\n", "aaa bbb ccc\nddd\n"},
    // Prefixes.
    {"e-mail quotes, nested",
     {"-w", "22"},
     "> Quoted text that runs on past the width.\n>> An older quote\n>> inside it.\n",
     "> Quoted   text   that\n> runs on   past   the\n> width.\n>> An   older    quote\n>> inside "
     "it.\n"},
    {"quote marks with and without blanks",
     {"-w", "14", "--no-justify"},
     "> > one two\n>> three four\n",
     "> > one two\n>> three four\n"},
    {"comment leaders",
     {"-w", "16", "--no-justify"},
     "# shell comment that wraps\n; lisp comment here\n-- sql comment too\n% tex comment\n",
     "# shell comment\n# that wraps\n; lisp comment\n; here\n-- sql comment\n-- too\n% tex "
     "comment\n"},
    {"C comment block",
     {"-w", "18", "--no-justify"},
     "/*\n * A block comment that\n * wraps.\n */\n",
     "/*\n * A block\n * comment that\n * wraps.\n */\n"},
    {"an editor's gq with formatprg=orato-fmt -w 72",
     {"-w", "72"},
     "    // This comment was written long ago and has grown well past the line of\n"
     "    // seventy-two columns that we keep. It ends here.\n",
     "    // This comment  was written long  ago and has  grown well  past the\n"
     "    // line of seventy-two columns that we keep.  It ends here.\n"},
    {"-p: only lines with the prefix",
     {"-p", "# ", "-w", "14", "--no-justify"},
     "# one two three four\ncode();\n# five\n",
     "# one two\n# three four\ncode();\n# five\n"},
    // Lists.
    {"bullets and enumerators hang",
     {"-w", "16", "--no-justify"},
     "- first item that wraps\n- second\n* third one here\n1. numbered item wraps\n2) next\n"
     "a. letter\n\xe2\x80\xa2 dot item\n",
     "- first item\n  that wraps\n- second\n* third one here\n1. numbered\n   item wraps\n"
     "2) next\na. letter\n\xe2\x80\xa2 dot item\n"},
    {"a list in a quote",
     {"-w", "16", "--no-justify"},
     "> - quoted list item\n",
     "> - quoted list\n>   item\n"},
    // Sentences.
    {"two blanks after a sentence end",
     {},
     "One. Two  three.  Four\nfive.\nSix\n",
     "One.  Two three.  Four five.  Six\n"},
    {"a sentence end seen through the colours around it",
     {},
     "It \x1b[31mends.\x1b[0m Next \x1b[1mone!\x1b[0m\x1b[32m Last\n",
     "It \x1b[0;31mends.\x1b[0m  Next \x1b[0;1mone!\x1b[0m  \x1b[0;32mLast\x1b[0m\n"},
    {"one",
     {"--sentence-spacing=one"},
     "One. Two  three.  Four\nfive.\nSix\n",
     "One. Two three. Four five. Six\n"},
    {"keep",
     {"--sentence-spacing=keep"},
     "One. Two  three.  Four\nfive.\nSix e.g. x\n",
     "One. Two three.  Four five.  Six e.g. x\n"},
    // Long words.
    {"a long word stands whole",
     {"-w", "12"},
     "see https://example.org/a/b/c ok\n",
     "see\nhttps://example.org/a/b/c\nok\n"},
    {"--cut-long-words",
     {"-w", "12", "--cut-long-words"},
     "see https://example.org/a/b ok\n",
     "see\nhttps://exam\nple.org/a/b\nok\n"},
    // Breaking.
    {"--fit=best evens the gaps greedy leaves loose",
     {"-w", "20", "--fit=best"},
     "aaa bb cc ddddd eeeeee ffff gg hhhhh i jjj kkkk lll mmmmm nnn oo pppppp qq rrr ss tttt\n",
     "aaa   bb   cc  ddddd\neeeeee ffff gg hhhhh\ni jjj kkkk lll mmmmm\nnnn oo pppppp qq rrr\n"
     "ss tttt\n"},
    {"--fit=greedy, the default",
     {"-w", "20", "--fit=best", "--fit=greedy"},
     "aaa bb cc ddddd eeeeee ffff gg hhhhh i jjj kkkk lll mmmmm nnn oo pppppp qq rrr ss tttt\n",
     "aaa   bb   cc  ddddd\neeeeee     ffff   gg\nhhhhh i   jjj   kkkk\nlll mmmmm   nnn   oo\n"
     "pppppp qq   rrr   ss\ntttt\n"},
    // Unicode widths.
    {"CJK breaks between characters",
     {"-w", "10", "--no-justify"},
     "日本語の文章は空白なしで書く\n",
     "日本語の文\n章は空白な\nしで書く\n"},
    {"accents, combining marks, emoji",
     {"-w", "12", "--no-justify"},
     "cafe\xcc\x81 na\xc3\xafve r\xc3\xa9sum\xc3\xa9 \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd ok\n",
     "cafe\xcc\x81 na\xc3\xafve\nr\xc3\xa9sum\xc3\xa9 \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd ok\n"},
    {"width 10000", {"-w", "10000"}, "a\nb\n", "a b\n"},
    // The indent and justification.
    {"-P: five blanks, never widened",
     {"-P", "-w", "20"},
     "first para of words that go on and on.\n",
     "     first   para of\nwords   that   go on\nand on.\n"},
    {"-P: a first word too long for the first line",
     {"-P", "-w", "10"},
     "abcdefghij klm\n",
     "     abcdefghij\nklm\n"},
    {"-i",
     {"-i", "3", "-w", "9", "--no-justify"},
     "aaa bbb ccc\n\nddd\n",
     "   aaa bbb\n   ccc\n\n   ddd\n"},
    // Bytes kept.
    {"form feeds", {}, "a\n\f\nb\fc\n", "a\n\f\nb\n\f\nc\n"},
    {"CRLF", {}, "a\r\nb\r\n\r\nc\r\n", "a b\n\nc\n"},
    {"other escape sequences pass through",
     {},
     "x \x1b]8;;http://a\x1b\\link\x1b]8;;\x1b\\ y \x1b[2Kz\n",
     "x \x1b]8;;http://a\x1b\\link\x1b]8;;\x1b\\ y \x1b[2Kz\n"},
    {"--color=never removes SGR only",
     {"--color=never"},
     "x \x1b[31mred\x1b[0m \x1b[2Ky\n\x1b[1m\n",
     "x red \x1b[2Ky\n\n"},
    {"a control byte first, width 70 (once read before the buffer)",
     {"-w", "70"},
     "\001abcdefghijklmnopqrstuvwxyz abc def\n",
     "\001abcdefghijklmnopqrstuvwxyz abc def\n"},
};

TEST(OratoFmtCommand, FormattingTable) {
  for (const Case& c : kFormatting) {
    SCOPED_TRACE(c.name);
    const CommandResult r = Fmt(c.args, c.input);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, c.expected);
  }
}

// Every SGR kind survives a line break: closed before the line end, opened again after
// the next line's lead, and never on the blank after a word.
TEST(OratoFmtCommand, EverySgrKindAcrossALineBreak) {
  // The parameters between ESC[ and m. The expected text repeats them as written, so a kind with
  // several must list them in the order in which the program writes them.
  const char* kinds[] = {"1",
                         "2",
                         "3",
                         "4",
                         "5",
                         "7",
                         "9",
                         "31",
                         "91",
                         "42",
                         "30;42",
                         "38;5;208",
                         "48;2;10;20;30",
                         "1;4;38;2;1;2;3"};
  for (const char* sgr : kinds) {
    SCOPED_TRACE(sgr);
    // The program writes a style as a 0 that clears whatever was on, then the parameters: 30;42 in
    // the input comes out as ESC[0;30;42m. The same sequence is expected at the first word and
    // again after the break.
    const std::string on = std::string("\x1b[0;") + sgr + "m";
    // "> a bb cc" takes 9 columns, one more than the width of 8, so the break falls between bb and
    // cc, inside the coloured stretch. The second line has to repeat the quote mark first and the
    // colour after it.
    const CommandResult r = Fmt({"-w", "8"}, std::string("> a \x1b[") + sgr + "mbb cc\x1b[0m d\n");
    EXPECT_EQ(r.out, "> a " + on + "bb\x1b[0m\n> " + on + "cc\x1b[0m d\n");
  }
}

// Colour never changes the layout: the text with colours, shown without them, is the
// text without colours, formatted.
TEST(OratoFmtCommand, ColoursTakeNoColumns) {
  std::string plain, coloured;
  const char* sgr[] = {"30;42", "1", "38;5;1", "48;2;1;2;3", "7", "0"};
  for (int i = 0; i < 120; ++i) {
    // Lengths run from 1 to 7 and every ninth word ends a sentence and a line: i = 8 gives "ii"
    // and then ".\n". Both texts get the same words and gaps, so they differ in nothing but the
    // sequences.
    const std::string word = std::string(1 + i % 7, static_cast<char>('a' + i % 26));
    plain += word + (i % 9 == 8 ? ".\n" : " ");
    // The sequence stands directly before its word, so after a line end it opens the next line.
    // Styles pile up from word to word until the "0", each sixth one, clears them.
    coloured += std::string("\x1b[") + sgr[i % 6] + "m" + word + (i % 9 == 8 ? ".\n" : " ");
  }
  for (const char* width : {"13", "40", "71"}) {
    SCOPED_TRACE(width);
    // The plain run is the reference for the same width. The coloured text must give exactly these
    // bytes once --color=never has taken the sequences out; a sequence counted as columns would
    // move a break or change a gap.
    const std::string expected = Fmt({"-w", width}, plain).out;
    EXPECT_EQ(Fmt({"-w", width, "--color=never"}, coloured).out, expected);
    // Without --color=never the colours must still be there. This keeps the comparison above from
    // passing merely because colours were lost on every run.
    EXPECT_NE(Fmt({"-w", width}, coloured).out.find("\x1b[0;30;42m"), std::string::npos);
  }
}

// A line of megabytes goes through in parts: the same lines come out as for its words
// given on many lines.
TEST(OratoFmtCommand, AVeryLongLineComesOutAsItsWordsOnManyLines) {
  // The same 300000 words, about two megabytes, in two arrangements. Lengths run from 1 to 11, and
  // every thirteenth word ends in a full stop if it has more than one letter.
  std::string one_line, many_lines;
  for (int i = 0; i < 300000; ++i) {
    std::string word(1 + i % 11, static_cast<char>('a' + i % 26));
    if (i % 13 == 12 && word.size() > 1) word += '.';  // "m." would begin a list item
    // Every seventh gap is doubled here and not in the other text. The output must not show it,
    // since the default spacing gives one blank between words and two after a sentence end,
    // however many the input had.
    one_line += word + (i % 7 == 0 ? "  " : " ");
    many_lines += word + (i % 10 == 9 ? "\n" : " ");
  }
  // Both texts close with the same word and line end. In many_lines it stands on a line of its
  // own, as the last of the 300000 words was followed by a line end, and still belongs to the same
  // paragraph.
  one_line += "end\n";
  many_lines += "end\n";
  const CommandResult r = Fmt({"-w", "60"}, one_line);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Justifying to 60 columns adds more blanks than the doubled gaps lose, so the output outgrows
  // the input. Output that broke off early would fail here even if both runs did so alike.
  EXPECT_GT(r.out.size(), one_line.size());
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, megabytes each, on a
  // failure.
  EXPECT_TRUE(r.out == Fmt({"-w", "60"}, many_lines).out);
}

// One line, naming the program and the problem.
void ExpectOneLineError(const CommandResult& r, const std::string& names) {
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  // Must come before the next check: for an empty text, size() - 1 wraps round to npos, which is
  // also what find returns when there is no line end, and the two would compare equal.
  ASSERT_FALSE(r.err.empty());
  // The first line end has to be the last byte, which means exactly one line, properly ended.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // message begins with the program's name.
  EXPECT_EQ(r.err.rfind("orato-fmt: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(names), std::string::npos) << r.err;
}

TEST(OratoFmtCommand, WrongCommandLinesEndWithCodeTwoBeforeAnyOutput) {
  struct Error {
    std::vector<std::string> args;
    // A piece of text that the message must contain: the argument as it was given, or the value
    // refused.
    std::string names;
  };
  // The last row puts a file that cannot be read before a bad option. The option must win, with
  // code 2 and one line that names it, so the whole command line is checked before any file is
  // reported.
  const std::vector<Error> cases = {
      {{"-x"}, "'-x'"},
      {{"--frobnicate"}, "'--frobnicate'"},
      {{"--s"}, "'--s'"},  // --split-only or --sentence-spacing
      {{"-w", "0"}, "width 0"},
      {{"--width=100001"}, "width 100001"},
      {{"-0"}, "width 0"},
      {{"-w"}, "'-w' needs a value"},
      {{"-w", "7x"}, "'7x'"},
      {{"--indent=-1"}, "'-1'"},
      {{"--color=sometimes"}, "'sometimes'"},
      {{"--sentence-spacing=three"}, "'three'"},
      {{"--fit=tight"}, "'tight'"},
      {{"--justify=yes"}, "--justify=yes"},
      {{"/nonexistent", "-x"}, "'-x'"},
  };
  for (const Error& c : cases) {
    SCOPED_TRACE(c.args[0]);
    ExpectOneLineError(Fmt(c.args, "text\n"), c.names);
  }
}

// Creates a file with this text and returns its path; the caller has to unlink it. The checks are
// EXPECT because ASSERT can be used only in functions that return void.
std::string TempFile(const std::string& text) {
  // An array and not a pointer to a literal, since mkstemp writes the chosen name over the X's.
  char path[] = "/tmp/orato-fmt-test-XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fd);
  return path;
}

TEST(OratoFmtCommand, AnUnreadableFileIsNamedAndTheOthersFormatted) {
  const std::string file = TempFile("from the\nfile\n");
  // The same file is named twice and must be read twice. Standard input, in the middle, has no
  // line end, yet its text may not run into the file that follows. The two bad paths give code 1,
  // but not before everything else has been formatted.
  const CommandResult r = Fmt({file, "/nonexistent", "-", "/", file}, "from stdin");
  unlink(file.c_str());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "from the file\nfrom stdin\nfrom the file\n");
  EXPECT_EQ(r.err,
            "orato-fmt: cannot read '/nonexistent': No such file or directory\n"
            "orato-fmt: cannot read '/': Is a directory\n");
}

TEST(OratoFmtCommand, AFailedWriteEndsWithCodeOne) {
  // Calls RunCommand directly, because Fmt has no parameter for the output's destination. On Linux
  // every write to /dev/full fails with "No space left on device".
  const CommandResult r =
      RunCommand({ORATO_FMT_PATH}, std::string(100000, 'a') + "\n", {}, "/dev/full");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "orato-fmt: cannot write the output: No space left on device\n");
}

TEST(OratoFmtCommand, HelpAndVersion) {
  const CommandResult help = Fmt({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("Usage: orato-fmt [OPTION]... [FILE]...\n", 0), 0u);
  // An abbreviation that fits one option only is taken for that option, so the output must be the
  // same as for --help.
  EXPECT_EQ(Fmt({"--he"}).out, help.out);
  EXPECT_EQ(Fmt({"-h"}).out, help.out);
  const CommandResult version = Fmt({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out.rfind("orato-fmt ", 0), 0u);
}

// A named FIFO is opened once and read to its end: its data comes out every time, and
// orato-fmt never waits for a second writer.
TEST(OratoFmtCommand, ANamedFifoIsReadOnce) {
  // Only the name is wanted: the file is removed and a directory made in its place, to hold the
  // FIFO. mkdir fails if the name has been taken meanwhile, and the test stops there.
  const std::string dir = TempFile("");
  unlink(dir.c_str());
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Which of the two processes reaches the FIFO first differs from run to run, so one good round
  // would prove little.
  for (int i = 0; i < 20; ++i) {
    // Opening a FIFO for writing waits until somebody opens it for reading, so the writer needs a
    // process of its own while this one starts the program.
    const pid_t writer = fork();
    if (writer == 0) {
      FILE* f = std::fopen(fifo.c_str(), "w");
      // The child leaves through _exit on both paths. Returning would run the rest of the tests a
      // second time, and exit would flush output buffers copied from the parent.
      if (f == nullptr) _exit(1);
      std::fputs("through the\nfifo\n", f);
      _exit(std::fclose(f) == 0 ? 0 : 1);
    }
    // Standard input comes after the FIFO, so its text appears only if the program took the
    // writer's close as the end of that file and went on.
    const CommandResult r = Fmt({fifo, "-"}, "and stdin\n");
    int status = 0;
    // Reaps the writer before the ASSERT below can leave the test, and makes sure that no earlier
    // writer is at the FIFO when the next round begins.
    waitpid(writer, &status, 0);
    ASSERT_EQ(r.out, "through the fifo\nand stdin\n") << "try " << i;
    EXPECT_EQ(r.exit_code, 0);
  }
  // The FIFO goes first, as rmdir removes only an empty directory.
  unlink(fifo.c_str());
  rmdir(dir.c_str());
}

TEST(OratoFmtCommand, DevStdinAndCharacterDevices) {
  // /dev/null ends at once and must add nothing, not even an empty line, nor count as a file that
  // cannot be read.
  const CommandResult r = Fmt({"/dev/stdin", "/dev/null"}, "piped\ntext\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "piped text\n");
}

TEST(OratoFmtCommand, InputColoursKeptOnAPipeWhateverNoColorSays) {
  const std::string text = "plain \x1b[31mred\x1b[0m\n";
  for (const char* colour : {"--color=auto", "--color=always", "--color"}) {
    SCOPED_TRACE(colour);
    EXPECT_EQ(Fmt({colour}, text, {"NO_COLOR=1"}).out, "plain \x1b[0;31mred\x1b[0m\n");
  }
}

}  // namespace
}  // namespace orato::testing
