/*
 * Hands out Qt-backed HTTP pools, WebSocket channels and network information through one exported
 * entry point.
 */
#include "QtNetAccess.h"

#include "QtHTTPAccess.h"
#include "QtWebSocketChannel.h"

std::shared_ptr<HTTPAccess> QtNetAccess::makeHTTPAccess() { return std::make_shared<QtHTTPAccess>(); }

std::unique_ptr<WebSocketChannel> QtNetAccess::makeWebSocket(qint64 maxFrameBytes, qint64 maxMessageBytes,
                                                             WebSocketChannel::Handlers handlers) {
  return std::make_unique<QtWebSocketChannel>(maxFrameBytes, maxMessageBytes, std::move(handlers));
}

NetworkInformationSource& QtNetAccess::networkInformation() { return information_; }

// C linkage keeps the symbol name unmangled. The backend is a static made at the first call, so
// callers must not delete it.
extern "C" Q_DECL_EXPORT NetAccessBackend* vorlaNetAccess() {
  static QtNetAccess backend;
  return &backend;
}
