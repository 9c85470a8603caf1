#pragma once
// Two bare QWebSocket peers connected to a bare QWebSocketServer, all on the main thread, with the server's side
// of each peer at hand: what the relay rows of the messaging bench wire up as they need.

#include <QWebSocket>
#include <QWebSocketServer>
#include <vector>

class BareRelay {
public:
  BareRelay();
  ~BareRelay();
  BareRelay(const BareRelay&) = delete;
  BareRelay& operator=(const BareRelay&) = delete;

  bool isOpen() const { return accepted_.size() == 2; }
  // The server's sockets: what `first` sends arrives on fromFirst(); what toSecond() sends reaches `second`.
  QWebSocket* fromFirst() const { return accepted_[0]; }
  QWebSocket* toSecond() const { return accepted_[1]; }

  QWebSocket first;
  QWebSocket second;

private:
  void open(QWebSocket& socket, std::size_t accepted);

  QWebSocketServer server_;
  std::vector<QWebSocket*> accepted_;
};
