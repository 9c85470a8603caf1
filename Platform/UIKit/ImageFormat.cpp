/*
 * Tells a picture's format from the signature its bytes begin with, or takes it from the file
 * name's suffix without opening the file.
 */
#include "ImageFormat.h"

#include <QFileInfo>

QByteArray ImageFormat::ofData(const QByteArray& data) {
  if (data.startsWith("\x89PNG\r\n\x1a\n")) return QByteArrayLiteral("png");
  if (data.startsWith("\xff\xd8\xff")) return QByteArrayLiteral("jpeg");
  if (data.startsWith("GIF87a") || data.startsWith("GIF89a")) return QByteArrayLiteral("gif");
  return {};
}

QByteArray ImageFormat::ofFileName(const QString& path) { return QFileInfo(path).suffix().toLower().toLatin1(); }
