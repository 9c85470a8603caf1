#include "Kits/MessagingMessageIds.h"

#include <gtest/gtest.h>

// Ids come mostly in increasing order; an older one (held while offline, answered late) goes in its place, and an id
// given twice is refused wherever it lies.
TEST(MessagingMessageIds, KnowsEachIdOnceInAnyOrder) {
  MessagingMessageIds ids;
  EXPECT_FALSE(ids.contains(1));
  const qint64 given[] = {10, 20, 30, 15, 5, 40, 25};
  for (const qint64 id : given) EXPECT_TRUE(ids.insert(id)) << id;
  for (const qint64 id : given) {
    EXPECT_TRUE(ids.contains(id)) << id;
    EXPECT_FALSE(ids.insert(id)) << id;
  }
  for (const qint64 id : {1LL, 6LL, 16LL, 26LL, 35LL, 41LL}) EXPECT_FALSE(ids.contains(id)) << id;
  ids.clear();
  EXPECT_FALSE(ids.contains(40));
  EXPECT_TRUE(ids.insert(40));
}
