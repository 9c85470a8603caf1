// The gate ahead of Qt's parser: the status each stream of bytes is refused with, whichever way it is cut.
#include "DevServerRequestGate.h"

#include <gtest/gtest.h>

namespace {

using State = DevServerRequestGate::State;

constexpr qsizetype kHead = DevServerRequestGate::kMaxHeadBytes;

QByteArray post(qint64 length) { return "POST /p HTTP/1.1\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n"; }

// A request line of exactly `size` bytes without its line end.
QByteArray requestLine(qsizetype size) { return "GET /" + QByteArray(size - 14, 'a') + " HTTP/1.1"; }

// A request with two header lines, then more than a head's bytes with no line end.
QByteArray upgrade(const QByteArray& first, const QByteArray& second) {
  return "GET /hub HTTP/1.1\r\n" + first + "\r\n" + second + "\r\n\r\n" + QByteArray(kHead * 2, 'w');
}

struct GateCase {
  const char* name;
  QByteArray bytes;
  int status;
  State state;
};

int readInPieces(DevServerRequestGate& gate, const QByteArray& bytes, qsizetype piece) {
  int status = 0;
  for (qsizetype at = 0; at < bytes.size() && status == 0; at += piece) status = gate.read(bytes.mid(at, piece));
  return status;
}

TEST(DevServerRequestGateTest, RefusesWhatPassesTheBoundsHoweverTheBytesAreCut) {
  const QByteArray header = "X: " + QByteArray(kHead - 5, 'h') + "\r\n";  // a header block of kHead bytes
  const GateCase cases[] = {
      {"a plain request", "GET / HTTP/1.1\r\nHost: a\r\n\r\n", 0, State::Idle},
      {"blank lines before it", "\r\n\r\nGET / HTTP/1.1\r\n\r\n", 0, State::Idle},
      {"lines ended by LF alone", "GET / HTTP/1.1\nHost: a\n\n", 0, State::Idle},
      {"a request line of the bound", requestLine(kHead) + "\r\n\r\n", 0, State::Idle},
      {"a request line past it", requestLine(kHead + 1) + "\r\n\r\n", 414, State::Head},
      {"a header block of the bound", "GET / HTTP/1.1\r\n" + header + "\r\n", 0, State::Idle},
      {"a header block past it", "GET / HTTP/1.1\r\nY: 1\r\n" + header + "\r\n", 431, State::Head},
      {"a body of the largest upload", post(DevServerRequestGate::kMaxBodyBytes), 0, State::Body},
      {"a body past it", post(DevServerRequestGate::kMaxBodyBytes + 1), 413, State::Head},
      {"a length of 40 digits", "POST / HTTP/1.1\r\nContent-Length: " + QByteArray(40, '9') + "\r\n\r\n", 400, State::Head},
      {"a negative length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400, State::Head},
      {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\ncontent-length: 2\r\n\r\nab", 400, State::Head},
      {"the same length twice", "POST / HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\nab", 0, State::Idle},
      {"a chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", 411, State::Head},
      {"requests one after another", post(3) + "abc" + post(2) + "de" + "GET / HTTP/1.1\r\n\r\n", 0, State::Idle},
      {"a body's bytes are no head", post(kHead + 10) + QByteArray(kHead + 10, '\n') + "GET /", 0, State::Head},
      {"an upgrade", upgrade("Connection: Upgrade", "Upgrade: WebSocket"), 0, State::Upgraded},
      {"an upgrade among connection options", upgrade("Connection: keep-alive, Upgrade", "Upgrade: websocket"), 0,
       State::Upgraded},
      {"an upgrade, its body first",
       "POST /hub HTTP/1.1\r\nConnection: upgrade\r\nUpgrade: websocket\r\nContent-Length: 3\r\n\r\nabc" +
           QByteArray(kHead * 2, 'w'),
       0, State::Upgraded},
      // Qt's server answers these as plain requests: what follows is read as the next one.
      {"an upgrade to another protocol", upgrade("Connection: Upgrade", "Upgrade: x-websocket"), 414, State::Head},
      {"an upgrade without its connection option", upgrade("Host: a", "Upgrade: websocket"), 414, State::Head},
      {"two upgrade fields", upgrade("Upgrade: websocket", "Connection: Upgrade\r\nUpgrade: websocket"), 414,
       State::Head},
      // Qt's parser reads these otherwise than the letter of the head: refused.
      {"a length after a space", "POST / HTTP/1.1\r\nContent-Length : 2\r\n\r\nab", 400, State::Head},
      {"a length continued on the next line", "POST / HTTP/1.1\r\nContent-Length: 2\r\n 0\r\n\r\nab", 400,
       State::Head},
      {"a length on a continued line", "POST / HTTP/1.1\r\nContent-Length:\r\n\t2\r\n\r\nab", 400, State::Head},
      {"a line of no field", "POST / HTTP/1.1\r\nHost a\r\nContent-Length: 2\r\n\r\nab", 400, State::Head},
      {"a field name of no token", "POST / HTTP/1.1\r\nX(y): 1\r\nContent-Length: 2\r\n\r\nab", 400, State::Head},
      {"a signed length", "POST / HTTP/1.1\r\nContent-Length: +2\r\n\r\nab", 400, State::Head},
      {"white bytes before the request", " \t\v\r\n" + post(2) + "ab", 0, State::Idle},
      {"a length among white bytes", "POST / HTTP/1.1\r\nContent-Length:\t 2 \v\r\n\r\nab", 0, State::Idle},
  };
  for (const GateCase& c : cases) {
    for (const qsizetype piece : {c.bytes.size(), qsizetype(1), qsizetype(7)}) {
      SCOPED_TRACE(std::string(c.name) + ", in pieces of " + std::to_string(piece));
      DevServerRequestGate gate;
      EXPECT_EQ(readInPieces(gate, c.bytes, piece), c.status);
      EXPECT_EQ(gate.state(), c.state);
    }
  }
}

TEST(DevServerRequestGateTest, CountsABodyWithoutLookingAndReadsNothingAfterARefusal) {
  DevServerRequestGate gate;
  ASSERT_EQ(gate.read(post(10)), 0);
  EXPECT_EQ(gate.headsRead(), 1);
  EXPECT_EQ(gate.declaredBody(), 10);
  gate.bodyArrived(4);
  EXPECT_EQ(gate.bodyLeft(), 6);
  gate.bodyArrived(6);
  EXPECT_EQ(gate.state(), State::Idle);

  ASSERT_EQ(gate.read(requestLine(kHead + 2)), 414);
  EXPECT_EQ(gate.read("\r\n\r\nGET / HTTP/1.1\r\n\r\n"), 414);
  EXPECT_EQ(gate.headsRead(), 1);
}

}  // namespace
