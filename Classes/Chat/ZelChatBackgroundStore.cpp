/*
 * Writes and reads one PNG per conversation. Saving and loading build the path in the same way, so
 * a picture is found again only under the three values it was saved with. An empty user id is
 * refused on both sides.
 */
#include "ZelChatBackgroundStore.h"

#include "Foundation/Sandbox.h"
#include "Foundation/SystemLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QSaveFile>

namespace {

const QString kFolder = QStringLiteral("/ChatBackgrounds");
// The picture's point scale travels in the PNG's text chunk, so a reloaded tile keeps its size.
const QString kScaleKey = QStringLiteral("scale");

}  // namespace

QString ZelChatBackgroundStore::pathFor(const QString& userId, int conversationType, const QString& targetId) {
  // The line breaks keep the parts apart: type 1 with target 23 and type 12 with target 3 would
  // otherwise join into the same text and share a file.
  const QByteArray key = (userId + u'\n' + QString::number(conversationType) + u'\n' + targetId).toUtf8();
  const QString name = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex());
  return Sandbox::libraryDirectory() + kFolder + u'/' + name + QStringLiteral(".png");
}

bool ZelChatBackgroundStore::save(const std::shared_ptr<UIImage>& image, const QString& userId, int conversationType,
                                  const QString& targetId) {
  if (!image || image->qImage().isNull() || userId.isEmpty()) return false;
  if (!QDir().mkpath(Sandbox::libraryDirectory() + kFolder)) return false;
  // QImage copies share pixels until one is changed, so setText alters this copy and not the
  // caller's image.
  QImage pixels = image->qImage();
  pixels.setText(kScaleKey, QString::number(image->scale()));
  QSaveFile file(pathFor(userId, conversationType, targetId));
  // QSaveFile replaces the target only on commit, so a failed open or encoding leaves an earlier
  // picture in place.
  const bool saved = file.open(QIODevice::WriteOnly) && pixels.save(&file, "PNG") && file.commit();
  if (!saved) NSLog(QStringLiteral("chat background not saved: %1").arg(file.errorString()));
  return saved;
}

std::shared_ptr<UIImage> ZelChatBackgroundStore::load(const QString& userId, int conversationType,
                                                      const QString& targetId) {
  if (userId.isEmpty()) return nullptr;
  const QString path = pathFor(userId, conversationType, targetId);
  if (!QFile::exists(path)) return nullptr;
  QImage pixels;
  if (!pixels.load(path, "PNG")) {
    NSLog(QStringLiteral("chat background unreadable: %1").arg(path));
    return nullptr;
  }
  const double scale = pixels.text(kScaleKey).toDouble();
  // A PNG without the scale text reads as 0 and falls back to 1.
  return UIImage::imageWithQImage(pixels, scale > 0 ? scale : 1.0);
}
