/*
 * Stateless access to Qt's shared QNetworkInformation: a backend has to be loaded before reading
 * or watching gives anything.
 */
#pragma once
// The system's network information through QNetworkInformation.

#include "Network/NetAccessBackend.h"

class QtNetworkInformationSource : public NetworkInformationSource {
public:
  bool loadDefaultBackend() override;
  std::optional<NetworkSystemReading> reading() const override;
  void watch(QObject* context, std::function<void()> changed) override;
};
