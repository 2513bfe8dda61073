// Once warmed up, the engine allocates nothing per line: this program's own operator new
// counts the allocations made while a long run of mixed, styled text is formatted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "orato/flow/flow.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

void* Allocate(std::size_t n) {
  if (counting) ++allocations;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) {
  return Allocate(n);
}
void* operator new[](std::size_t n) {
  return Allocate(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace orato {
namespace {

void Paragraphs(Flow& flow, int count) {
  for (int i = 0; i < count; ++i) {
    flow.SayPara(
        "A paragraph of running text, café, naïve, 日本語のテキスト, \U0001F44D\U0001F3FD,");
    flow.Say("with a \x1b[1;31mstyled\x1b[0m word and an \x1b]8;;x\x1b\\escape\x1b]8;;\x1b\\,");
    flow.SayAttr("coloured", Style::Fg(Colour::kYellow).WithBg(Ink::Rgb(1, 2, 3)));
    flow.Say(
        "and a word too long for any line: abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
    flow.SayLn("The end.");
  }
}

TEST(FlowNoHeapTest, NoAllocationPerLineOnceWarm) {
  long lines = 0;
  Flow flow([&](std::string_view) { ++lines; }, {.width = 40, .indent = 2, .justify = true});
  Paragraphs(flow, 3);
  const long warm = lines;
  counting = true;
  Paragraphs(flow, 200);
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GT(lines - warm, 1000);
}

TEST(FlowNoHeapTest, NoAllocationPerLineOnceWarmWithBestFit) {
  long lines = 0;
  Flow flow([&](std::string_view) { ++lines; },
            {.width = 40, .indent = 2, .justify = true, .fit = Fit::kBest});
  Paragraphs(flow, 3);
  const long warm = lines;
  counting = true;
  Paragraphs(flow, 200);
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GT(lines - warm, 1000);
}

TEST(FlowNoHeapTest, TheCounterSeesAnAllocation) {
  counting = true;
  auto* p = new std::string(100, 'x');
  counting = false;
  delete p;
  EXPECT_GE(allocations.exchange(0), 1);
}

}  // namespace
}  // namespace orato
