/*
 * Reads and watches Qt's process-wide QNetworkInformation, which has no instance until a backend
 * is loaded; before that a reading is empty and a watch connects nothing.
 */
#include "QtNetworkInformationSource.h"

#include <QNetworkInformation>

bool QtNetworkInformationSource::loadDefaultBackend() { return QNetworkInformation::loadDefaultBackend(); }

std::optional<NetworkSystemReading> QtNetworkInformationSource::reading() const {
  auto* info = QNetworkInformation::instance();
  if (!info) return std::nullopt;
  // Cast by number, so both enums must follow Qt's numbering: Qt's Online, 4, arrives as 4.
  return NetworkSystemReading{NetworkReachability(int(info->reachability())),
                              NetworkTransportMedium(int(info->transportMedium()))};
}

void QtNetworkInformationSource::watch(QObject* context, std::function<void()> changed) {
  auto* info = QNetworkInformation::instance();
  if (!info) return;
  // Both connections end when `context` is deleted.
  QObject::connect(info, &QNetworkInformation::reachabilityChanged, context, [changed] { changed(); });
  QObject::connect(info, &QNetworkInformation::transportMediumChanged, context, [changed] { changed(); });
}
