// The reader of a content server connection's requests, on whatever bytes a client sends, cut anyhow: it never
// takes more than it is given, stops only at the end of a head or a body, keeps a head's line within the room it
// gives the connection, keeps a refusal once it refused, and hands over the same requests and the same refusal
// however the bytes are cut (whole, a byte at a time, in pieces of a size the input chooses, and a line at a time
// as the connection reads a head). An input is a byte choosing the size of the pieces, a byte choosing the route's
// body bound, then the bytes a connection sends.
#include "DevServerRequestGate.h"

#include <QList>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

using State = DevServerRequestGate::State;

// What a connection reads of the bytes: the requests, and how it ended.
struct Read {
  QList<DevServerRequest> requests;
  int status = 0;
  bool upgrade = false;
  qsizetype upgradeAt = 0;  // where the head of the upgrade ended

  bool operator==(const Read& other) const {
    if (status != other.status || upgrade != other.upgrade || upgradeAt != other.upgradeAt ||
        requests.size() != other.requests.size())
      return false;
    for (qsizetype i = 0; i < requests.size(); ++i) {
      const DevServerRequest& mine = requests[i];
      const DevServerRequest& theirs = other.requests[i];
      if (mine.method != theirs.method || mine.path != theirs.path || mine.query != theirs.query ||
          mine.headers != theirs.headers || mine.body != theirs.body)
        return false;
    }
    return true;
  }
};

void require(bool holds) {
  if (!holds) std::abort();
}

// How much of what is left the next read is given: `piece` bytes (0: a line of the head at most as long as the
// gate's room for it, as the connection reads one, or the body's rest).
qsizetype nextPiece(const DevServerRequestGate& gate, QByteArrayView rest, qsizetype piece) {
  if (piece > 0) return std::min(piece, rest.size());
  if (gate.state() == State::Body) return qsizetype(std::min<qint64>(gate.bodyLeft(), rest.size()));
  const qsizetype room = gate.lineRoom();
  require(room >= 0);
  const auto* newline = static_cast<const char*>(std::memchr(rest.data(), '\n', size_t(rest.size())));
  const qsizetype line = newline ? qsizetype(newline - rest.data()) + 1 : rest.size();
  return std::min(line, room + 1);
}

Read readInPieces(const QByteArray& bytes, qsizetype piece, qint64 limit) {
  DevServerRequestGate gate;
  Read read;
  qsizetype at = 0;
  while (at < bytes.size()) {
    const QByteArrayView given =
        QByteArrayView(bytes).sliced(at, nextPiece(gate, QByteArrayView(bytes).sliced(at), piece));
    const DevServerRequestGate::Step step = gate.read(given);
    require(step.taken >= 0 && step.taken <= given.size());
    if (step.refusal != 0) {
      read.status = step.refusal;
      break;
    }
    // Something of every piece is taken, or the connection would never go on.
    require(step.taken > 0);
    at += step.taken;
    // Short of what it was given, a read stops only where the caller has to act.
    require(step.taken == given.size() || gate.state() == State::HeadRead || gate.state() == State::Whole);
    if (gate.state() == State::HeadRead) {
      if (gate.asksUpgrade()) {
        read.upgrade = true;
        read.upgradeAt = at;
        return read;
      }
      read.status = gate.admitBody(limit);
      if (read.status != 0) break;
    }
    if (gate.state() == State::Whole) read.requests.append(gate.take());
  }
  if (read.status != 0) {
    // A refusal stands: nothing more is taken.
    const DevServerRequestGate::Step after = gate.read("GET / HTTP/1.1\r\nHost: localhost\r\n\r\n");
    require(after.refusal == read.status && after.taken == 0);
  }
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const qsizetype piece = 2 + data[0] % 31;
  static constexpr qint64 kLimits[] = {0, 1, 1000, 64 * 1024, DevServerRequestGate::kMaxBodyBytes};
  const qint64 limit = kLimits[data[1] % std::size(kLimits)];
  const QByteArray bytes(reinterpret_cast<const char*>(data) + 2, qsizetype(size - 2));
  const Read whole = readInPieces(bytes, std::max<qsizetype>(bytes.size(), 1), limit);
  require(readInPieces(bytes, 1, limit) == whole);
  require(readInPieces(bytes, piece, limit) == whole);
  require(readInPieces(bytes, 0, limit) == whole);
  return 0;
}
