#pragma once
// Pictures of the kit's messages, treated as outside input. Outgoing: a picked file is refused when it is larger
// than kMaximumFileBytes, not a picture or past PictureReader's pixel bound, else decoded at about kMaximumSide
// and scaled down to kMaximumSide on its long side before the kit re-encodes it. Incoming: a thumbnail is decoded only when its
// encoded text is within kMaximumThumbnailBytes and its picture within kMaximumThumbnailSide; decoded
// thumbnails are kept in a bounded memory cache keyed by the message. Anything else counts as no picture.

#include "Kits/MessagingMessage.h"
#include "UIKit/UIImage.h"

#include <QCache>
#include <QImage>
#include <QString>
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
  // A picture of a message ("thumbnail" or "original"); null for a malformed one, or one larger than
  // kMaximumThumbnailBytes encoded or `maximumSide` on a side.
  static QImage decode(const QString& base64, int maximumSide = kMaximumThumbnailSide);

  // Cached thumbnails of picture messages; one sent from this screen stays under its local key.
  std::shared_ptr<UIImage> thumbnail(const MessagingMessage& message, quint64 localKey = 0);
  void insert(quint64 localKey, const QImage& image);

private:
  QCache<QString, std::shared_ptr<UIImage>> cache_{kCachedThumbnails};
};
