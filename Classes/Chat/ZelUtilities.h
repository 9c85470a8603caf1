#pragma once
// Pictures of the chat's resource folders: "<bundle>/<name>.png" (or its "@2x" form) under the application's
// resources, read afresh each time (no cache); null when there is no such file.

#include "UIKit/UIImage.h"

#include <QString>
#include <memory>

class ZelUtilities {
public:
  ZelUtilities() = delete;

  static std::shared_ptr<UIImage> imageNamedOfBundle(const QString& name, const QString& bundleName);
};
