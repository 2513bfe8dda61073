#include "orato/platform/pc_keyboard.h"

#include <gtest/gtest.h>

namespace orato::platform {
namespace {

TEST(PcKeyboardTest, KeepsFifteenKeysInOrderAndDropsTheRest) {
  PcKeyboard kb;
  for (int i = 0; i < 20; ++i) kb.Press({static_cast<std::uint8_t>('a' + i), 0});
  EXPECT_EQ(kb.Count(), 15);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(kb.Pop().ch, 'a' + i);
  EXPECT_FALSE(kb.Waiting());
  // The ring wraps: a second round still comes out in order.
  for (int i = 0; i < 10; ++i) kb.Press({static_cast<std::uint8_t>('A' + i), 0});
  for (int i = 0; i < 10; ++i) EXPECT_EQ(kb.Pop().ch, 'A' + i);
}

TEST(PcKeyboardTest, InsertTogglesItsBitEvenWhenTheBufferIsFull) {
  PcKeyboard kb;
  kb.SetShiftState(shift::kNumLock);
  kb.Press({0, scan::kInsert});
  EXPECT_EQ(kb.ShiftState(), shift::kNumLock | shift::kInsert);
  for (int i = 0; i < 20; ++i) kb.Press({'x', 0});
  kb.Press({0, scan::kInsert});
  EXPECT_EQ(kb.ShiftState(), shift::kNumLock);
  // Delete shares the extended-key form but is no toggle.
  kb.Press({0, scan::kDelete});
  EXPECT_EQ(kb.ShiftState(), shift::kNumLock);
}

}  // namespace
}  // namespace orato::platform
