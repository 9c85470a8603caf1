#pragma once
// Pictures of the kit's messages, treated as outside input. Outgoing: a picked file is refused when it is larger
// than kMaximumFileBytes, not a picture or past PictureReader's pixel bound, else decoded at about kMaximumSide
// and scaled down to kMaximumSide on its long side before the kit re-encodes it. Incoming: a picture is decoded
// off the main thread (PictureDecodingLanes), within PictureReader's bounds, and only when its encoded text is
// within kMaximumThumbnailBytes and its picture within the side asked for (kMaximumThumbnailSide for a
// thumbnail); decoded thumbnails are kept in a bounded memory cache keyed by the message. Anything else counts as
// no picture.

#include "Kits/MessagingMessage.h"
#include "UIKit/UIImage.h"

#include "Foundation/WeakPtrFactory.h"

#include <QCache>
#include <QImage>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class MessagingKitPicture {
public:
  static constexpr qint64 kMaximumFileBytes = 20 * 1024 * 1024;
  static constexpr int kMaximumSide = 1280;
  static constexpr qint64 kMaximumThumbnailBytes = 2 * 1024 * 1024;
  static constexpr int kMaximumThumbnailSide = 1024;
  static constexpr int kMaximumOriginalSide = 4096;
  static constexpr int kCachedThumbnails = 300;

  struct Prepared {
    QImage image;   // null when refused
    QString error;  // the message the user sees when refused
  };

  // A picked picture: its file when known (checked first), else the picture the picker decoded.
  static Prepared prepare(const QString& path, const std::shared_ptr<UIImage>& picked);
  static QImage scaledDown(const QImage& image);
  // Decodes a picture of a message ("thumbnail" or "original") off the main thread, then runs `done` with it on
  // the main queue: null for a malformed one, or one larger than kMaximumThumbnailBytes encoded or `maximumSide` on
  // a side.
  static void decode(const QString& base64, int maximumSide, std::function<void(const QImage&)> done);

  // The cached thumbnail of a picture message; one sent from this screen stays under its local key. Null while it
  // is decoded (the first ask starts that; `arrived` runs once it is in) and for a message without one.
  std::shared_ptr<UIImage> thumbnail(const MessagingMessage& message, quint64 localKey = 0);
  bool isDecoding(const MessagingMessage& message, quint64 localKey = 0) const;
  void insert(quint64 localKey, const QImage& image);
  void setArrived(std::function<void()> arrived) { arrived_ = std::move(arrived); }

private:
  QCache<QString, std::shared_ptr<UIImage>> cache_{kCachedThumbnails};
  QSet<QString> decoding_;
  std::function<void()> arrived_;
  WeakPtrFactory<MessagingKitPicture> weak_{this};
};
