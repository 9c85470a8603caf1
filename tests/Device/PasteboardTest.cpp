/*
 * Checks that the shared pasteboard starts out null, returns the last string set, and treats an
 * empty string as content, which null is not.
 */
#include "Device/Pasteboard.h"

#include <gtest/gtest.h>

namespace {

TEST(UIPasteboard, GeneralPasteboardKeepsTheLastString) {
  UIPasteboard& pasteboard = UIPasteboard::generalPasteboard();
  EXPECT_TRUE(pasteboard.string().isNull());
  EXPECT_FALSE(pasteboard.hasStrings());
  pasteboard.setString("评论内容 😀");
  EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "评论内容 😀");
  pasteboard.setString("");
  EXPECT_EQ(pasteboard.string(), "");
  EXPECT_TRUE(pasteboard.hasStrings());
}

}  // namespace
