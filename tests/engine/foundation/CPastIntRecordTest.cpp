#include "engine/foundation/CPastIntRecord.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Only a number whose digits lie past the int range is named and recorded; the ends of the
// range themselves are numbers like any other.
TEST(CPastIntRecord, RecordsOnlyNumbersPastTheIntRangeUnderTheirTag) {
  const char text[] = "<SEPLAY 2147483647 -2147483648 1>\r\n<BGCG 99999999999 -2147483649>";
  const char* first = text + 1;
  const char* second = text + 36;
  CPastIntRecord r;
  EXPECT_EQ(r.Read(text + 7, INT_MAX, first), "");
  EXPECT_EQ(r.Read(text + 18, INT_MIN, first), "");
  EXPECT_EQ(r.Read(text + 30, 1, first), "");
  EXPECT_FALSE(r.Any());
  EXPECT_FALSE(r.Named(first, INT_MAX));

  EXPECT_EQ(r.Read(text + 40, INT_MAX, second), "99999999999");
  EXPECT_TRUE(r.Any());
  EXPECT_TRUE(r.Named(second, INT_MAX));
  // Another tag, or another int of the same tag, was not named.
  EXPECT_FALSE(r.Named(first, INT_MAX));
  EXPECT_FALSE(r.Named(second, INT_MIN));
  EXPECT_EQ(r.Read(text + 52, INT_MIN, second), "-2147483649");
  EXPECT_TRUE(r.Named(second, INT_MIN));
  // Read again (a page read once more), it is named as written again and still recorded.
  EXPECT_EQ(r.Read(text + 40, INT_MAX, second), "99999999999");
  EXPECT_TRUE(r.Named(second, INT_MAX));

  r.Clear();
  EXPECT_FALSE(r.Any());
  EXPECT_FALSE(r.Named(second, INT_MAX));
  EXPECT_FALSE(r.Named(second, INT_MIN));
}

}  // namespace
