// The reader of a connection's requests: the status each stream of bytes is refused with, whichever way it is cut,
// and the requests it hands over.
#include "DevServerRequestGate.h"

#include <gtest/gtest.h>

namespace {

using State = DevServerRequestGate::State;

// Taken from the gate itself, so the rows that sit exactly on the bound, or one byte past it, move
// along when the bound changes.
constexpr qsizetype kHead = DevServerRequestGate::kMaxHeadBytes;
// The body limit for every row that names none: a declared length of 1000 is admitted, 1001 is
// refused with 413.
constexpr qint64 kRouteLimit = 1000;

// Builds the head only; the caller appends the body. The bytes after it must match the length, as
// in post(3) + "abc", because the gate counts them off as body before it looks for another
// request. With nothing appended, the gate is left waiting for the body.
QByteArray post(qint64 length) {
  return "POST /p HTTP/1.1\r\nHost: localhost\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n";
}

// A request line of exactly `size` bytes without its line end.
QByteArray requestLine(qsizetype size) { return "GET /" + QByteArray(size - 14, 'a') + " HTTP/1.1"; }

// A request with two header lines, then more than a head's bytes with no line end.
QByteArray upgrade(const QByteArray& first, const QByteArray& second) {
  // The tail tells the two readings apart. When the gate sees an upgrade, reading stops after the
  // head and the status stays 0. When it takes the request as a plain one, the tail is read as the
  // next request line, and twice kHead bytes without a line end give 414.
  return "GET /hub HTTP/1.1\r\nHost: localhost\r\n" + first + "\r\n" + second + "\r\n\r\n" + QByteArray(kHead * 2, 'w');
}

// What came out of one stream: status 0 means that nothing was refused, and the requests are those
// completed before reading stopped, in the order they were sent.
struct Read {
  int status = 0;
  QList<DevServerRequest> requests;
};

// Feeds the bytes in pieces as a connection does: each head's body admitted within `limit` (up to an upgrade,
// which is not the gate's to read on), each whole request taken.
Read readInPieces(DevServerRequestGate& gate, const QByteArray& bytes, qsizetype piece, qint64 limit) {
  Read read;
  // Each turn stands for one arrival of bytes. The last piece may be shorter: 16 bytes in pieces
  // of 7 arrive as 7, 7 and 2. A refusal ends the feeding.
  for (qsizetype at = 0; at < bytes.size() && read.status == 0; at += piece) {
    QByteArrayView rest = QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at));
    // One piece can hold the end of one request and the start of another, so the gate is asked
    // again with what it left over until the piece is used up or something is refused.
    while (read.status == 0) {
      const DevServerRequestGate::Step step = gate.read(rest);
      // The gate may stop before the end of the piece, for instance after a head, so only the
      // bytes it reports as taken are dropped and the rest is offered again.
      rest = rest.sliced(step.taken);
      read.status = step.refusal;
      // The gate pauses between head and body because the body's limit depends on the route, which
      // is known only once the head is read. The caller has to answer this state with admitBody
      // before the body can be read.
      if (gate.state() == State::HeadRead) {
        // Returning before admitBody leaves the gate in HeadRead, which is the state the upgrade
        // rows expect, and leaves the bytes behind the head unread.
        if (gate.asksUpgrade()) return read;
        read.status = gate.admitBody(limit);
      }
      // The request has to be taken here, before the next read, so that the following request in
      // the same piece starts on a gate that is free again.
      if (gate.state() == State::Whole) read.requests.append(gate.take());
      // An empty remainder ends the piece, except while a whole request still waits to be taken.
      if (rest.isEmpty() && gate.state() != State::Whole) break;
    }
  }
  return read;
}

// One row of the table. The limit stands last and has a default, so only the rows about the
// largest body need to give one.
struct GateCase {
  const char* name;
  QByteArray bytes;
  int status;
  // Where the gate must rest after the last byte or the refusal. Status 0 alone would not tell a
  // finished request (Idle) from one still waiting for its body (Body) or one handed over as an
  // upgrade (HeadRead).
  State state;
  qint64 limit = kRouteLimit;
};

// Each row is run with three ways of cutting the same bytes, and all three must end in the same
// status and state. A check that works only when a line or a head arrives in one piece fails here.
TEST(DevServerRequestGateTest, RefusesWhatPassesTheBoundsHoweverTheBytesAreCut) {
  const QByteArray host = "Host: localhost\r\n";
  // The 5 is "X: " (three bytes) and the line end (two), so both header lines together fill the
  // bound exactly. That this is accepted shows that neither the request line nor the closing empty
  // line counts towards it. The row past the bound puts "Y: 1" and its line end in front, six
  // bytes more.
  const QByteArray header = host + "X: " + QByteArray(kHead - host.size() - 5, 'h') + "\r\n";  // kHead bytes
  // The gate's own ceiling holds whatever limit the caller passes: the row past it hands over
  // largest + 1 as its limit, and the same length is still refused with 413.
  const qint64 largest = DevServerRequestGate::kMaxBodyBytes;
  // In these rows a refusal over the head leaves the gate in Head, while a refused body leaves it
  // in HeadRead, since the head itself was fine. Rows made of post() alone send no body and
  // therefore end in Body when admitted. Where good requests follow each other, the last one
  // decides the state: the trailing "GET /" after the 900 line ends of a body leaves a new head
  // begun.
  const GateCase cases[] = {
      {"a plain request", "GET / HTTP/1.1\r\nHost: localhost\r\n\r\n", 0, State::Idle},
      {"blank lines before it", "\r\n\r\nGET / HTTP/1.1\r\nHost: localhost\r\n\r\n", 0, State::Idle},
      {"lines ended by LF alone", "GET / HTTP/1.1\nHost: localhost\n\n", 0, State::Idle},
      {"a request of HTTP/1.0", "GET / HTTP/1.0\r\n\r\n", 0, State::Idle},
      {"a request line of the bound", requestLine(kHead) + "\r\nHost: localhost\r\n\r\n", 0, State::Idle},
      {"a request line past it", requestLine(kHead + 1) + "\r\n\r\n", 414, State::Head},
      {"a header block of the bound", "GET / HTTP/1.1\r\n" + header + "\r\n", 0, State::Idle},
      {"a header block past it", "GET / HTTP/1.1\r\nY: 1\r\n" + header + "\r\n", 431, State::Head},
      {"a body of its route's bound", post(kRouteLimit), 0, State::Body},
      {"a body past it", post(kRouteLimit + 1), 413, State::HeadRead},
      {"a body of the largest route's bound", post(largest), 0, State::Body, largest},
      {"a body past every route's", post(largest + 1), 413, State::HeadRead, largest + 1},
      {"a length of 40 digits", "POST / HTTP/1.1\r\nHost: localhost\r\nContent-Length: " + QByteArray(40, '9') + "\r\n\r\n", 400, State::Head},
      {"a negative length", "POST / HTTP/1.1\r\nHost: localhost\r\nContent-Length: -1\r\n\r\n", 400, State::Head},
      {"two lengths", "POST / HTTP/1.1\r\nHost: localhost\r\nContent-Length: 1\r\ncontent-length: 2\r\n\r\nab", 400, State::Head},
      {"the same length twice", "POST / HTTP/1.1\r\nHost: localhost\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\nab", 0, State::Idle},
      {"a chunked body", "POST / HTTP/1.1\r\nHost: localhost\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", 411, State::Head},
      {"requests one after another", post(3) + "abc" + post(2) + "de" + "GET / HTTP/1.1\r\nHost: localhost\r\n\r\n", 0, State::Idle},
      {"a body's bytes are no head", post(900) + QByteArray(900, '\n') + "GET /", 0, State::Head},
      {"an upgrade", upgrade("Connection: Upgrade", "Upgrade: WebSocket"), 0, State::HeadRead},
      {"an upgrade among connection options", upgrade("Connection: keep-alive, Upgrade", "Upgrade: websocket"), 0,
       State::HeadRead},
      {"an upgrade with a body", "GET /hub HTTP/1.1\r\nHost: localhost\r\nConnection: upgrade\r\nUpgrade: websocket\r\nContent-Length: 3\r\n\r\nabc",
       400, State::Head},
      // Plain requests: what follows is read as the next one.
      {"an upgrade to another protocol", upgrade("Connection: Upgrade", "Upgrade: x-websocket"), 414, State::Head},
      {"an upgrade without its connection option", upgrade("X: a", "Upgrade: websocket"), 414, State::Head},
      {"two upgrade fields", upgrade("Upgrade: websocket", "Connection: Upgrade\r\nUpgrade: websocket"), 414,
       State::Head},
      {"an upgrade whose Connection holds the word in another", upgrade("Connection: notupgraded", "Upgrade: websocket"),
       414, State::Head},
      // Heads that readers read otherwise than their letter.
      {"a length after a space", "POST / HTTP/1.1\r\nHost: localhost\r\nContent-Length : 2\r\n\r\nab", 400, State::Head},
      {"a length continued on the next line", "POST / HTTP/1.1\r\nHost: localhost\r\nContent-Length: 2\r\n 0\r\n\r\nab", 400,
       State::Head},
      {"a length on a continued line", "POST / HTTP/1.1\r\nHost: localhost\r\nContent-Length:\r\n\t2\r\n\r\nab", 400, State::Head},
      {"a line of no field", "POST / HTTP/1.1\r\nHost: localhost\r\nHost a\r\nContent-Length: 2\r\n\r\nab", 400, State::Head},
      {"a field name of no token", "POST / HTTP/1.1\r\nHost: localhost\r\nX(y): 1\r\nContent-Length: 2\r\n\r\nab", 400, State::Head},
      {"a signed length", "POST / HTTP/1.1\r\nHost: localhost\r\nContent-Length: +2\r\n\r\nab", 400, State::Head},
      {"a request line of no version", "GET /\r\n\r\n", 400, State::Head},
      {"another version", "GET / HTTP/2.0\r\n\r\n", 400, State::Head},
      {"a method of no token", "G(T / HTTP/1.1\r\nHost: localhost\r\n\r\n", 400, State::Head},
      {"white bytes before the request", " \t\v\r\n" + post(2) + "ab", 0, State::Idle},
      {"a length among blanks", "POST / HTTP/1.1\r\nHost: localhost\r\nContent-Length:\t 2 \t\r\n\r\nab", 0, State::Idle},
      // A control byte in a value, a vertical tab or a form feed among them: no blank, and read otherwise by others.
      {"a vertical tab after a length", "POST / HTTP/1.1\r\nHost: localhost\r\nContent-Length: 2\v\r\n\r\nab", 400, State::Head},
      {"a form feed before a length", "POST / HTTP/1.1\r\nHost: localhost\r\nContent-Length: \f2\r\n\r\nab", 400, State::Head},
      {"an escape in a field", "GET / HTTP/1.1\r\nHost: localhost\r\nX: a\x1b[2Jb\r\n\r\n", 400, State::Head},
      {"a delete in a field", "GET / HTTP/1.1\r\nHost: localhost\r\nX: a\x7f\r\n\r\n", 400, State::Head},
      {"a byte of 0x01 in the Host", "GET / HTTP/1.1\r\nHost: localhost\x01\r\n\r\n", 400, State::Head},
      {"a tab and bytes past ASCII in a field", "GET / HTTP/1.1\r\nHost: localhost\r\nX: a\tb\xe4\xb8\xad\r\n\r\n", 0,
       State::Idle},
      // HTTP/1.0 knows no upgrade: such a request is a plain one, taken whole.
      {"an upgrade of HTTP/1.0", "GET /hub HTTP/1.0\r\nConnection: upgrade\r\nUpgrade: websocket\r\n\r\n", 0, State::Idle},
      // A request for another host than this machine's loopback names: a page whose name was made to point here.
      {"a foreign Host", "GET / HTTP/1.1\r\nHost: rebind.example:8686\r\n\r\n", 421, State::Head},
      {"a foreign Host of HTTP/1.0", "GET / HTTP/1.0\r\nHost: rebind.example\r\n\r\n", 421, State::Head},
      {"a loopback name as another's start", "GET / HTTP/1.1\r\nHost: localhost.rebind.example\r\n\r\n", 421, State::Head},
      {"a loopback address as another's start", "GET / HTTP/1.1\r\nHost: 127.0.0.1.nip.example:80\r\n\r\n", 421, State::Head},
      {"a port of no number", "GET / HTTP/1.1\r\nHost: localhost:80x\r\n\r\n", 421, State::Head},
      {"an upgrade for a foreign Host", "GET /hub HTTP/1.1\r\nHost: rebind.example\r\nConnection: upgrade\r\nUpgrade: websocket\r\n\r\n",
       421, State::Head},
      {"a target naming a foreign host", "GET http://rebind.example/ HTTP/1.1\r\nHost: localhost\r\n\r\n", 421, State::Head},
      {"a target naming this machine", "GET http://127.0.0.1:8686/ HTTP/1.1\r\nHost: rebind.example\r\n\r\n", 0, State::Idle},
      {"127.0.0.1 and its port", "GET / HTTP/1.1\r\nHost: 127.0.0.1:8686\r\n\r\n", 0, State::Idle},
      {"[::1] and its port", "GET / HTTP/1.1\r\nHost: [::1]:8686\r\n\r\n", 0, State::Idle},
      {"localhost in capitals", "GET / HTTP/1.1\r\nHost: LocalHost\r\n\r\n", 0, State::Idle},
      {"an HTTP/1.1 request without a Host", "GET / HTTP/1.1\r\n\r\n", 400, State::Head},
      {"two Hosts", "GET / HTTP/1.1\r\nHost: localhost\r\nHost: b\r\n\r\n", 400, State::Head},
      {"a standard method in small letters", "get / HTTP/1.1\r\nHost: localhost\r\n\r\n", 400, State::Head},
      {"a method of its own", "PURGE / HTTP/1.1\r\nHost: localhost\r\n\r\n", 0, State::Idle},
      {"a NUL in a field", "GET / HTTP/1.1\r\nHost: localhost\r\nX: a" + QByteArray(1, '\0') + "b\r\n\r\n", 400, State::Head},
      {"a lone CR in a field", "GET / HTTP/1.1\r\nHost: localhost\r\nX: a\rb\r\n\r\n", 400, State::Head},
      {"a lone CR in the request line", "GET /a\rb HTTP/1.1\r\nHost: localhost\r\n\r\n", 400, State::Head},
  };
  for (const GateCase& c : cases) {
    // The whole stream at once, byte by byte, and in sevens, which puts the cuts inside names,
    // numbers and line ends. No row is empty, so the first size is never 0 and the feeding loop
    // moves on.
    for (const qsizetype piece : {c.bytes.size(), qsizetype(1), qsizetype(7)}) {
      SCOPED_TRACE(std::string(c.name) + ", in pieces of " + std::to_string(piece));
      // A new gate for every run, because a refusal lasts and would spoil the next one.
      DevServerRequestGate gate;
      // This line feeds the bytes, so it must come before the check of the state.
      EXPECT_EQ(readInPieces(gate, c.bytes, piece, c.limit).status, c.status);
      EXPECT_EQ(gate.state(), c.state);
    }
  }
}

// Requests sent together come out one by one, each with its own head and body, its path decoded and its query
// as sent; after a refusal nothing more is read.
TEST(DevServerRequestGateTest, HandsOverEachRequestWholeAndReadsNothingAfterARefusal) {
  DevServerRequestGate gate;
  // Nothing separates the ten digits from the GET behind them. A body read one byte too long or
  // too short would show in the body and in the second method.
  const QByteArray bytes = post(10) + "0123456789" + "GET /a%20b?x=%E4%B8%AD&y=1 HTTP/1.1\r\nHost: localhost\r\nX-Token: t\r\n\r\n";
  // The first head is 57 bytes long and its body ends at offset 66, so the piece that starts there
  // carries "9GE": the last byte of one request together with the start of the next.
  const Read read = readInPieces(gate, bytes, 3, kRouteLimit);
  ASSERT_EQ(read.requests.size(), 2);
  EXPECT_EQ(read.requests[0].method, "POST");
  EXPECT_EQ(read.requests[0].path, "/p");
  EXPECT_EQ(read.requests[0].body, "0123456789");
  EXPECT_EQ(read.requests[1].method, "GET");
  EXPECT_EQ(read.requests[1].path, "/a b");
  EXPECT_EQ(read.requests[1].query, "x=%E4%B8%AD&y=1");
  // Sent as X-Token and asked for in small letters: the look-up of a field ignores case.
  EXPECT_EQ(read.requests[1].header("x-token"), "t");
  EXPECT_TRUE(read.requests[1].body.isEmpty());

  // No line end follows, so the refusal must come from the length alone, without waiting for the
  // line to finish.
  EXPECT_EQ(gate.read(requestLine(kHead + 2)).refusal, 414);
  // These bytes would finish the line and bring another request. The gate repeats its refusal and
  // takes none of them, so a connection cannot go on after one.
  const DevServerRequestGate::Step after = gate.read("\r\n\r\nGET / HTTP/1.1\r\n\r\n");
  EXPECT_EQ(after.refusal, 414);
  EXPECT_EQ(after.taken, 0);
}

}  // namespace
