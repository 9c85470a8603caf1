#include "DevServerRequestGate.h"

#include "CommunityStore.h"

#include <algorithm>
#include <cstring>

static_assert(DevServerRequestGate::kMaxBodyBytes ==
              CommunityStore::kMaxPostImages * (CommunityStore::kMaxPostImageBytes * 4 / 3 + 4) + 64 * 1024);

namespace {

constexpr qsizetype kMaxLengthDigits = 15;

bool namedAs(QByteArrayView name, QByteArrayView expected) {
  return name.size() == expected.size() && name.compare(expected, Qt::CaseInsensitive) == 0;
}

// The bytes Qt's parser skips before a request line.
bool whiteBeforeRequest(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == '\v';
}

// A field name as Qt's parser takes it: one or more token characters.
bool isToken(QByteArrayView name) {
  static constexpr QByteArrayView kSigns = "!#$%&'*+-.^_`|~";
  return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || kSigns.contains(c);
  });
}

bool isLength(QByteArrayView value) {
  return !value.isEmpty() && value.size() <= kMaxLengthDigits &&
         std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void DevServerRequestGate::JoinedField::append(QByteArrayView value) {
  if (seen) joined += ", ";
  joined += value;
  seen = true;
}

bool DevServerRequestGate::asksUpgrade(QByteArrayView connection, QByteArrayView upgrade) {
  return upgrade.compare("websocket", Qt::CaseInsensitive) == 0 &&
         connection.toByteArray().toLower().contains("upgrade");
}

int DevServerRequestGate::read(QByteArrayView bytes) {
  while (!bytes.isEmpty() && refused_ == 0 && state_ != State::Upgraded) {
    if (state_ == State::Body) {
      const qint64 taken = std::min<qint64>(bodyLeft_, bytes.size());
      bodyArrived(taken);
      bytes = bytes.sliced(taken);
      continue;
    }
    state_ = State::Head;
    if (!requestLineRead_ && line_.isEmpty()) {
      while (!bytes.isEmpty() && whiteBeforeRequest(bytes.front())) bytes = bytes.sliced(1);
      if (bytes.isEmpty()) break;
    }
    const auto* newline = static_cast<const char*>(std::memchr(bytes.data(), '\n', size_t(bytes.size())));
    const qsizetype end = newline ? qsizetype(newline - bytes.data()) : bytes.size();
    // The header block counts its lines with their line ends, up to the blank line; the 1 lets a line's CR in.
    const qsizetype room = (requestLineRead_ ? kMaxHeadBytes - headerBytes_ : kMaxHeadBytes) + 1;
    if (line_.size() + end > room) return refuse(requestLineRead_ ? 431 : 414);
    line_.append(bytes.first(end));
    if (!newline) break;
    bytes = bytes.sliced(end + 1);
    if (line_.endsWith('\r')) line_.chop(1);
    const int status = headLine(line_);
    line_.clear();
    if (status != 0) return refuse(status);
  }
  return refused_;
}

int DevServerRequestGate::headLine(QByteArrayView line) {
  if (!requestLineRead_) {
    requestLineRead_ = true;
    return 0;
  }
  if (line.isEmpty()) return headEnded();
  headerBytes_ += line.size() + 2;
  // A line that continues the field before it, or one of no token name before its colon: Qt's parser would join
  // the first to that field's value and drop every field of the head for the second.
  if (line.front() == ' ' || line.front() == '\t') return 400;
  const qsizetype colon = line.indexOf(':');
  if (colon < 0 || !isToken(line.first(colon))) return 400;
  headerField(line.first(colon), line.sliced(colon + 1).trimmed());
  return 0;
}

void DevServerRequestGate::headerField(QByteArrayView name, QByteArrayView value) {
  if (namedAs(name, "content-length")) {
    const qint64 length = isLength(value) ? value.toLongLong() : -1;
    badLength_ = badLength_ || length < 0 || (lengthSeen_ && length != declaredBody_);
    lengthSeen_ = true;
    declaredBody_ = length;
  } else if (namedAs(name, "transfer-encoding")) {
    transferCoded_ = true;
  } else if (namedAs(name, "connection")) {
    connection_.append(value);
  } else if (namedAs(name, "upgrade")) {
    upgrade_.append(value);
  }
}

int DevServerRequestGate::headEnded() {
  const qint64 declared = lengthSeen_ && !badLength_ ? declaredBody_ : 0;
  const int status = badLength_ ? 400 : transferCoded_ ? 411 : declared > kMaxBodyBytes ? 413 : 0;
  upgrades_ = asksUpgrade(connection_.joined, upgrade_.joined);
  requestLineRead_ = false;
  headerBytes_ = 0;
  lengthSeen_ = badLength_ = transferCoded_ = false;
  connection_ = upgrade_ = JoinedField();
  declaredBody_ = declared;
  if (status != 0) return status;
  ++headsRead_;
  bodyLeft_ = declared;
  state_ = State::Body;
  bodyArrived(0);
  return 0;
}

void DevServerRequestGate::bodyArrived(qint64 count) {
  bodyLeft_ -= std::min(bodyLeft_, count);
  // Qt's server hands an upgrade over once its body is read.
  if (bodyLeft_ != 0 || state_ != State::Body) return;
  state_ = upgrades_ ? State::Upgraded : State::Idle;
  ++requestsRead_;
}

int DevServerRequestGate::refuse(int status) {
  refused_ = status;
  line_ = QByteArray();
  return status;
}
