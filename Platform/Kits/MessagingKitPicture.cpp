/*
 * Checks and decodes pictures in both directions. prepare() handles a picked one at once, while
 * thumbnail() goes through decode(), which works in the lanes and posts its result to the main run
 * loop. That completion changes cache_ and decoding_ without a lock, so thumbnail(), isDecoding()
 * and insert() belong on the main thread too.
 */
#include "Kits/MessagingKitPicture.h"

#include "Kits/MessagingKitStrings.h"

#include "Foundation/PictureReader.h"
#include "Foundation/RunLoop.h"
#include "Network/PictureDecodingLanes.h"

#include <QFileInfo>

namespace {

QString notAPicture() {
  return MessagingKitStrings::text(QStringLiteral("PictureNotAccepted"), QStringLiteral("无法发送：这不是图片"));
}

// Decodings of message pictures beside one another: a heavy original never holds back the thumbnails.
PictureDecodingLanes& lanes() {
  // Never deleted, so no destructor runs at exit while a decoding may still be under way.
  static auto* shared = new PictureDecodingLanes;
  return *shared;
}

// The prefix keeps the two number ranges apart: local key 7 is "L7", message id 7 is "7". A local
// key of 0 means there is none.
QString keyOf(const MessagingMessage& message, quint64 localKey) {
  return localKey ? u'L' + QString::number(localKey) : QString::number(message.messageId);
}

}  // namespace

MessagingKitPicture::Prepared MessagingKitPicture::prepare(const QString& path, const std::shared_ptr<UIImage>& picked) {
  if (!path.isEmpty()) {
    const QFileInfo file(path);
    // The size is checked before the file is read. A path that names no regular file falls through
    // to the picked image, but a file that fails to decode is refused outright.
    if (file.isFile() && file.size() > kMaximumFileBytes)
      return {{}, MessagingKitStrings::text(QStringLiteral("PictureTooLarge"), QStringLiteral("无法发送：图片太大"))};
    if (file.isFile()) {
      const QImage image = PictureReader::readFile(path, QSize(kMaximumSide, kMaximumSide));
      if (image.isNull()) return {{}, notAPicture()};
      return {scaledDown(image), {}};
    }
  }
  if (!picked || picked->qImage().isNull()) return {{}, notAPicture()};
  return {scaledDown(picked->qImage()), {}};
}

QImage MessagingKitPicture::scaledDown(const QImage& image) {
  if (image.width() <= kMaximumSide && image.height() <= kMaximumSide) return image;
  // Keeps the proportions: 4000 by 3000 becomes 1280 by 960.
  return image.scaled(kMaximumSide, kMaximumSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void MessagingKitPicture::decode(const QString& base64, int maximumSide, std::function<void(const QImage&)> done) {
  // Base64 takes 4 characters for 3 bytes, hence the factor; the extra 4 leaves room for padding.
  if (base64.isEmpty() || base64.size() > kMaximumThumbnailBytes * 4 / 3 + 4) {
    // Posted rather than called, so `done` never runs inside decode() and a caller such as
    // thumbnail() has returned first.
    RunLoop::main().post([done = std::move(done)] { done({}); });
    return;
  }
  lanes().add([text = base64.toLatin1()] { return QByteArray::fromBase64(text); },
              [maximumSide, done = std::move(done)](const QByteArray& bytes, const PictureHeader& header) {
                const QSize size = header.size();
                // The side bound is judged from the header, before anything is decoded.
                QImage image;
                if (size.isValid() && size.width() <= maximumSide && size.height() <= maximumSide)
                  image = PictureReader::read(bytes, header, QSize(kMaximumSide, kMaximumSide));
                RunLoop::main().post([done, image = std::move(image)] { done(image); });
              });
}

std::shared_ptr<UIImage> MessagingKitPicture::thumbnail(const MessagingMessage& message, quint64 localKey) {
  const QString key = keyOf(message, localKey);
  // An entry may hold a null image: a failed decoding is remembered and not tried again while it
  // stays cached.
  if (auto* cached = cache_.object(key)) return *cached;
  if (decoding_.contains(key)) return nullptr;
  decoding_.insert(key);
  decode(message.content.value(u"thumbnail").toString(), kMaximumThumbnailSide,
         [weak = weak_.weakPtr(), key](const QImage& image) {
           // The owner may be gone before the decoding ends; the result is then dropped.
           MessagingKitPicture* self = weak.get();
           if (!self) return;
           self->decoding_.remove(key);
           // The cache owns this heap-allocated pointer, while callers get copies that keep the
           // image alive after its entry is evicted.
           self->cache_.insert(
               key, new std::shared_ptr<UIImage>(image.isNull() ? nullptr : UIImage::imageWithQImage(image)));
           if (self->arrived_) self->arrived_();
         });
  return nullptr;
}

// Tells a null thumbnail that is still on its way from one that will not come.
bool MessagingKitPicture::isDecoding(const MessagingMessage& message, quint64 localKey) const {
  return decoding_.contains(keyOf(message, localKey));
}

void MessagingKitPicture::insert(quint64 localKey, const QImage& image) {
  cache_.insert(u'L' + QString::number(localKey), new std::shared_ptr<UIImage>(UIImage::imageWithQImage(image)));
}
