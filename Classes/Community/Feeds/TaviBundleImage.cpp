/*
 * Turns a short picture name into its bundle path and loads it.
 */
#include "TaviBundleImage.h"

#include "UIKit/UIImage.h"

std::shared_ptr<UIImage> taviBundleImage(const QString& name) {
  if (name.isEmpty()) return nullptr;
  return UIImage::imageNamed(QStringLiteral("TaviSDKResources.bundle/images/%1").arg(name));
}
