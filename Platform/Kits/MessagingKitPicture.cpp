#include "Kits/MessagingKitPicture.h"

#include "Kits/MessagingKitStrings.h"

#include "Foundation/PictureReader.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace {

QString notAPicture() {
  return MessagingKitStrings::text(QStringLiteral("PictureNotAccepted"), QStringLiteral("无法发送：这不是图片"));
}

QImage readBounded(QIODevice& device, int maximumSide) {
  QImageReader reader(&device);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > maximumSide || size.height() > maximumSide) return {};
  return reader.read();
}

QString keyOf(const MessagingMessage& message, quint64 localKey) {
  return localKey ? u'L' + QString::number(localKey) : QString::number(message.messageId);
}

}  // namespace

MessagingKitPicture::Prepared MessagingKitPicture::prepare(const QString& path, const std::shared_ptr<UIImage>& picked) {
  if (!path.isEmpty()) {
    const QFileInfo file(path);
    if (file.isFile() && file.size() > kMaximumFileBytes)
      return {{}, MessagingKitStrings::text(QStringLiteral("PictureTooLarge"), QStringLiteral("无法发送：图片太大"))};
    if (file.isFile()) {
      QImageReader reader(path);
      reader.setAutoTransform(true);
      const QImage image = PictureReader::read(reader, QSize(kMaximumSide, kMaximumSide));
      if (image.isNull()) return {{}, notAPicture()};
      return {scaledDown(image), {}};
    }
  }
  if (!picked || picked->qImage().isNull()) return {{}, notAPicture()};
  return {scaledDown(picked->qImage()), {}};
}

QImage MessagingKitPicture::scaledDown(const QImage& image) {
  if (image.width() <= kMaximumSide && image.height() <= kMaximumSide) return image;
  return image.scaled(kMaximumSide, kMaximumSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage MessagingKitPicture::decode(const QString& base64, int maximumSide) {
  if (base64.isEmpty() || base64.size() > kMaximumThumbnailBytes * 4 / 3 + 4) return {};
  QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  return readBounded(buffer, maximumSide);
}

std::shared_ptr<UIImage> MessagingKitPicture::thumbnail(const MessagingMessage& message, quint64 localKey) {
  const QString key = keyOf(message, localKey);
  if (auto* cached = cache_.object(key)) return *cached;
  auto image = UIImage::imageWithQImage(decode(message.content.value(u"thumbnail").toString()));
  if (image && image->qImage().isNull()) image = nullptr;
  cache_.insert(key, new std::shared_ptr<UIImage>(image));
  return image;
}

void MessagingKitPicture::insert(quint64 localKey, const QImage& image) {
  cache_.insert(u'L' + QString::number(localKey), new std::shared_ptr<UIImage>(UIImage::imageWithQImage(image)));
}
