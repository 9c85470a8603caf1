#include "ZelUtilities.h"

#include "Foundation/Bundle.h"

std::shared_ptr<UIImage> ZelUtilities::imageNamedOfBundle(const QString& name, const QString& bundleName) {
  const QString base = bundleName + QLatin1Char('/') + name;
  const auto& bundle = Bundle::mainBundle();
  // Pictures drawn for the phone's double-density screens carry "@2x" and are shown at half their pixel size.
  for (const auto& [suffix, scale] : {std::pair{QString(), 1.0}, std::pair{QStringLiteral("@2x"), 2.0}}) {
    if (const auto data = bundle.dataForResource(base + suffix, QStringLiteral("png")))
      return UIImage::imageWithData(*data, scale);
  }
  return nullptr;
}
