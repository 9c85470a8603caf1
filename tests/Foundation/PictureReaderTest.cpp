// Pictures from outside cost their decoder what their header says they may, and nothing the bounds did not count:
// crafted pictures made here stand for what another user or a hostile server sends.
#include "CraftedFiles.h"
#include "Foundation/PictureHeader.h"
#include "Foundation/PictureReader.h"

#include <QColor>
#include <limits>
#include <gtest/gtest.h>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// A refusal shows its bound at work when the same picture decodes once that bound is wider.
TEST(PictureReaderTest, APictureIsRefusedFromItsHeaderWhenItsDecoderWouldPassTheBounds) {
  const QSize shown(384, 384);
  const QSize refused(0, 0);
  const PictureReader::Bounds wide{.maxWorkingBytes = 512 * kMiB, .maxScanBlocks = qint64(1) << 40};
  const qint64 ownScans = PictureHeader(CraftedFiles::progressiveJpeg({2048, 2048})).scanBlocks();
  const qint64 blocksAScan = PictureHeader(CraftedFiles::progressiveJpeg({2048, 2048}, 1)).scanBlocks() - ownScans;
  ASSERT_GT(blocksAScan, 0);
  const int scansPastTheBound = int((PictureReader::kMaxScanBlocks - ownScans) / blocksAScan) + 1;
  struct Case {
    const char* name;
    QByteArray picture;
    PictureReader::Bounds bounds;
    QSize decoded;
  } cases[] = {
      {"a progressive picture's coefficients within the bound",
       CraftedFiles::progressiveJpegClaimingSize({4096, 4096}),
       {},
       shown},
      {"the same past a narrower bound",
       CraftedFiles::progressiveJpegClaimingSize({4096, 4096}),
       {.maxWorkingBytes = 32 * kMiB},
       refused},
      {"the same within it",
       CraftedFiles::progressiveJpegClaimingSize({4096, 4096}),
       {.maxWorkingBytes = 64 * kMiB},
       shown},
      {"a baseline picture of 64 megapixels keeps no coefficients",
       CraftedFiles::jpegClaimingSize({8192, 8192}),
       {},
       shown},
      {"scans within the bound", CraftedFiles::progressiveJpeg({2048, 2048}, scansPastTheBound - 20), {}, shown},
      {"scans past the bound", CraftedFiles::progressiveJpeg({2048, 2048}, scansPastTheBound), {}, refused},
      {"the same picture within a wider bound", CraftedFiles::progressiveJpeg({2048, 2048}, scansPastTheBound), wide,
       shown},
      {"a whole RGBA picture past the bound before it is made smaller",
       CraftedFiles::pngWithText({2048, 2048}, Qt::red, 0, 0),
       {.maxWorkingBytes = 8 * kMiB},
       refused},
      {"the same within the bound", CraftedFiles::pngWithText({2048, 2048}, Qt::red, 0, 0), {}, shown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.picture.isEmpty());
    EXPECT_EQ(PictureReader::read(c.picture, shown, c.bounds).size(), c.decoded);
  }
}

// An 8000 x 8000 progressive photo would hold 183 MiB of coefficients to be shown as a thumbnail; its header says so.
TEST(PictureReaderTest, TheCoefficientsOfAProgressivePictureCountWhateverTheSizeItIsDecodedAt) {
  const QByteArray picture = CraftedFiles::progressiveJpegClaimingSize({8000, 8000});
  const PictureHeader header(picture);
  EXPECT_EQ(header.size(), QSize(8000, 8000));
  // Luminance 1000 x 1000 blocks, each colour 500 x 500, of 128 bytes; at 384 x 384, the picture the decoder
  // draws at an eighth of the size as well.
  const qint64 coefficients = (1000 * 1000 + 2 * 500 * 500) * 128LL;
  EXPECT_EQ(header.workingBytes({8000, 8000}), coefficients);
  EXPECT_EQ(header.workingBytes({1000, 1000}), coefficients);
  EXPECT_EQ(header.workingBytes({384, 384}), coefficients + 1000 * 1000 * 4);
  EXPECT_TRUE(PictureReader::read(picture, {384, 384}).isNull());

  const PictureHeader baseline(CraftedFiles::jpegClaimingSize({8000, 8000}));
  EXPECT_EQ(baseline.workingBytes({1000, 1000}), 0) << "decoded an eighth of its size as it is read";
  EXPECT_EQ(baseline.workingBytes({384, 384}), 1000 * 1000 * 4) << "drawn at an eighth, then made smaller";
}

// A PNG header may claim 2^31 - 1 pixels each way at eight bytes a pixel: its cost is the most there is, never a
// product that wrapped round to a small or negative one.
TEST(PictureReaderTest, AHeaderClaimingTheLargestSizeCostsMoreThanAnyBound) {
  QByteArray picture("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\x7f\xff\xff\xff\x7f\xff\xff\xff\x10\x06\0\0\0", 29);
  picture.append(QByteArray(4, '\0'));
  const PictureHeader header(picture);
  ASSERT_EQ(header.size(), QSize(0x7FFFFFFF, 0x7FFFFFFF));
  EXPECT_EQ(header.workingBytes({64, 64}), std::numeric_limits<qint64>::max());
  EXPECT_TRUE(PictureReader::read(picture, {64, 64}).isNull());
}

TEST(PictureReaderTest, APngIsDecodedFromItsPixelsAloneAndItsTextIsNeverInflated) {
  // Ten texts of 7.9 MB, just under the 8 MB to which the PNG decoder inflates one, in 80 KB.
  const QByteArray picture = CraftedFiles::pngWithText({64, 64}, QColor(0, 128, 255), 10, 7'900'000);
  ASSERT_LT(picture.size(), 200 * 1024);
  const PictureHeader header(picture);
  EXPECT_LT(header.pixelBytes(picture).size(), 1024);
  const QImage image = PictureReader::read(picture);
  ASSERT_EQ(image.size(), QSize(64, 64));
  EXPECT_EQ(image.pixelColor(10, 10), QColor(0, 128, 255));
  EXPECT_TRUE(image.textKeys().isEmpty());
}

// Qt counts a picture it allocates at four bytes a pixel: a palette picture of 36 megapixels, which it would
// refuse past its own default of 128 MB, is within the program's bounds and is shown.
TEST(PictureReaderTest, APalettePictureWithinThePixelBoundIsDecodedAndMadeSmallerABandAtATime) {
  const QByteArray picture = CraftedFiles::palettePng({6000, 6000}, QColor(30, 160, 90));
  const PictureHeader header(picture);
  EXPECT_EQ(header.workingBytes({300, 300}), 6000 * 6000) << "a byte a pixel, never converted whole";
  const QImage image = PictureReader::read(picture, {300, 300});
  ASSERT_EQ(image.size(), QSize(300, 300));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(30, 160, 90));
  EXPECT_EQ(image.pixelColor(299, 299), QColor(30, 160, 90));
}

}  // namespace
