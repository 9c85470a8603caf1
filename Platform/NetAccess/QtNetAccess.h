#pragma once
// The network-access plugin's backend: HTTP through Qt Network, WebSockets through Qt WebSockets and the network
// information through QNetworkInformation. It names Qt types only and links nothing of ours.

#include "QtNetworkInformationSource.h"

class QtNetAccess : public NetAccessBackend {
public:
  std::shared_ptr<HTTPAccess> makeHTTPAccess() override;
  std::unique_ptr<WebSocketChannel> makeWebSocket(qint64 maxFrameBytes, qint64 maxMessageBytes,
                                                  WebSocketChannel::Handlers handlers) override;
  NetworkInformationSource& networkInformation() override;

private:
  QtNetworkInformationSource information_;
};
