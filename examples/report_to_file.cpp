// A justified report written to a file: a centred title, paragraphs justified to a
// fixed width, and a check that every byte reached the disk.
//
// The idiom: FileSayOb on a FILE* you own, SetParams once, SayPara to start each
// paragraph (with a blank line before it) and SayLn to end it, then WriteFailed and
// fclose before saying it worked.
#include <orato/formatter/stream_say_ob.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "report.txt";
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) {
    std::perror(path);
    return 1;
  }
  constexpr int kWidth = 60;
  orato::FileSayOb report(file);  // plain text: a file holds no colour
  report.SetParams(/*indent=*/1, kWidth, /*attr=*/0x07, /*justify=*/true);

  const std::string title = "Night shift report";
  std::fprintf(file, "%*s\n", static_cast<int>(kWidth + title.size()) / 2, title.c_str());

  report.SayPara("The presses ran from ten until six without a stop. Output was");
  report.Say("forty-two thousand sheets, three thousand more than the plan, and the");
  report.SayLn("waste stayed under two per cent all night.");
  // SayLn ends a paragraph; the next SayPara leaves one blank line before its own.
  report.SayPara("Press two needs a new blanket before Friday: it began to mark the");
  report.Say("margins at four, and the crew slowed it to keep the sheets clean. Every");
  const int jobs = 7;
  report.SayLn("other press is ready for the " + std::to_string(jobs) + " jobs of tomorrow.");

  const bool written = !report.WriteFailed();
  if (std::fclose(file) != 0 || !written) {
    std::perror(path);
    return 1;
  }
  std::printf("wrote %s\n", path);
  return 0;
}
