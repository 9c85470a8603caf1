#pragma once
// Pictures that clients send, judged by what their header says before any decoding: a picture of more pixels than
// its bound is refused unread, so that no client makes the server (or every program that shows the picture) decode
// and hold a huge one. Uploaded portraits and posted pictures are read through it. Safe from any thread.

#include <QByteArray>
#include <QImage>
#include <optional>

class PictureBounds {
public:
  PictureBounds() = delete;

  // A posted picture: the post editor sends camera photos at their own size and album pictures at the screen's,
  // and a 12-megapixel camera photo (4032 x 3024) is the largest of them.
  static constexpr qint64 kMaxPostPixels = 4096LL * 4096;

  // The picture `bytes` hold in `format` (empty: the one its header names), decoded `shrink` times smaller (a JPEG
  // decoder does so as it reads, so that 8 checks a whole picture at a fraction of a full decoding's cost).
  // Nothing for an unreadable picture or one whose header names more than `maxPixels`, which is never decoded.
  static std::optional<QImage> read(const QByteArray& bytes, const QByteArray& format, qint64 maxPixels,
                                    int shrink = 1);
};
