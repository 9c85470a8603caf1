// A slow decoding never holds back the others: heavy pictures wait for one another in a lane of their own while
// light ones are decoded beside them. The heavy decodings are held here, so that the order is counted, not timed.
#include "CraftedFiles.h"
#include "Network/PictureDecodingLanes.h"

#include <QSemaphore>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// A cap for a thread that never comes, not a time anything is expected to take.
constexpr int kLongestWaitMs = 20000;

TEST(PictureDecodingLanesTest, NineHeavyPicturesKeepOneThreadWhileLightOnesAreDecodedBesideThem) {
  // A baseline photo of 64 megapixels and a thumbnail.
  const QByteArray heavy = CraftedFiles::jpegClaimingSize({8192, 8192});
  const QByteArray light = CraftedFiles::palettePng({64, 64}, Qt::blue);
  ASSERT_TRUE(PictureDecodingLanes::isHeavy(PictureHeader(heavy)));
  ASSERT_FALSE(PictureDecodingLanes::isHeavy(PictureHeader(light)));

  QSemaphore open;
  QSemaphore heavyStarted;
  QSemaphore lightDecoded;
  std::atomic<int> heavyAtOnce = 0;
  std::atomic<int> mostHeavyAtOnce = 0;
  {
    PictureDecodingLanes lanes;
    for (int i = 0; i < 9; ++i) {
      lanes.add([&] { return heavy; },
                [&](const QByteArray& bytes, const PictureHeader& header) {
                  EXPECT_EQ(bytes, heavy);
                  EXPECT_EQ(header.size(), QSize(8192, 8192));
                  mostHeavyAtOnce = std::max(mostHeavyAtOnce.load(), ++heavyAtOnce);
                  heavyStarted.release();
                  open.tryAcquire(1, kLongestWaitMs);
                  --heavyAtOnce;
                });
    }
    for (int i = 0; i < 20; ++i)
      lanes.add([&] { return light; }, [&](const QByteArray&, const PictureHeader&) { lightDecoded.release(); });

    EXPECT_TRUE(lightDecoded.tryAcquire(20, kLongestWaitMs)) << "the light pictures were decoded";
    EXPECT_TRUE(heavyStarted.tryAcquire(1, kLongestWaitMs));
    EXPECT_EQ(heavyStarted.available(), 0) << "the heavy pictures wait for the one held";
    open.release(9);
    EXPECT_TRUE(heavyStarted.tryAcquire(8, kLongestWaitMs));
  }
  EXPECT_EQ(mostHeavyAtOnce, 1);
}

}  // namespace
