/*
 * Checks Base64 output in 64-character lines, and a decoder that forgives stray characters but is
 * strict about length and padding.
 */
#include "Foundation/Base64.h"

#include <gtest/gtest.h>

namespace {

QByteArray bytes(int count) {
  QByteArray data;
  // The step of 7 is odd, so the bytes run through all 256 values before any repeats.
  for (int i = 0; i < count; ++i) data += char(i * 7 + 3);
  return data;
}

TEST(Base64, SixtyFourCharacterLinesJoinedByCRLF) {
  // 200 bytes make 67 groups of three, the last one padded, and 67 * 4 = 268.
  const QByteArray data = bytes(200);  // 268 characters: four full lines and one of 12
  const QString encoded = Base64::encode(data, Base64::LineLength::Length64);
  const QStringList lines = encoded.split("\r\n");
  ASSERT_EQ(lines.size(), 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i].size(), 64);
  EXPECT_EQ(lines[4].size(), 268 - 256);
  EXPECT_FALSE(encoded.endsWith("\n"));
  EXPECT_EQ(QString(encoded).remove("\r\n"), Base64::encode(data));
  // Exactly one line: no break at all.
  EXPECT_FALSE(Base64::encode(bytes(48), Base64::LineLength::Length64).contains('\n'));
}

TEST(Base64, DecodingSkipsLineBreaksAndUnknownCharacters) {
  const QByteArray data = bytes(200);
  EXPECT_EQ(Base64::decode(Base64::encode(data, Base64::LineLength::Length64)), data);
  EXPECT_EQ(Base64::decode(" aGVs\n\tbG8=\r\n"), QByteArray("hello"));
  EXPECT_EQ(Base64::decode(""), QByteArray());
}

TEST(Base64, RefusesTextThatIsNotWholeQuads) {
  // The last text is a whole quad, but its single data character carries 6 bits, less than one
  // byte.
  for (const char* bad : {"aGVsbG8", "aGVsbG8==", "aGVs=bG8=", "a==="}) {
    EXPECT_FALSE(Base64::decode(QString::fromLatin1(bad)).has_value()) << bad;
  }
}

}  // namespace
