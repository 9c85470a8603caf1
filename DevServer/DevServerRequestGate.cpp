#include "DevServerRequestGate.h"

#include "CommunityStore.h"

#include <algorithm>
#include <cstring>

static_assert(DevServerRequestGate::kMaxBodyBytes ==
              CommunityStore::kMaxPostImages * (CommunityStore::kMaxPostImageBytes * 4 / 3 + 4) + 64 * 1024);

namespace {

constexpr qsizetype kMaxLengthDigits = 15;

bool namedAs(QByteArrayView name, QByteArrayView expected) {
  return name.size() == expected.size() && QByteArrayView(name).compare(expected, Qt::CaseInsensitive) == 0;
}

QByteArrayView trimmed(QByteArrayView text) {
  while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t')) text = text.sliced(1);
  while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t')) text.chop(1);
  return text;
}

}  // namespace

int DevServerRequestGate::read(QByteArrayView bytes) {
  while (!bytes.isEmpty() && refused_ == 0 && state_ != State::Upgraded) {
    if (state_ == State::Body) {
      const qint64 taken = std::min<qint64>(bodyLeft_, bytes.size());
      bodyLeft_ -= taken;
      bytes = bytes.sliced(taken);
      if (bodyLeft_ == 0) state_ = State::Idle;
      continue;
    }
    state_ = State::Head;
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
    // Blank lines before a request line are allowed, as Qt's parser allows them.
    requestLineRead_ = !line.isEmpty();
    return 0;
  }
  if (line.isEmpty()) return headEnded();
  headerBytes_ += line.size() + 2;
  const qsizetype colon = line.indexOf(':');
  if (colon <= 0) return 0;  // Qt's parser answers what is no header field
  const QByteArrayView name = trimmed(line.first(colon));
  const QByteArrayView value = trimmed(line.sliced(colon + 1));
  if (namedAs(name, "content-length")) {
    bool valid = value.size() <= kMaxLengthDigits && !value.isEmpty();
    for (const char digit : value) valid = valid && digit >= '0' && digit <= '9';
    const qint64 length = valid ? value.toLongLong() : -1;
    badLength_ = badLength_ || !valid || (lengthSeen_ && length != declaredBody_);
    lengthSeen_ = true;
    declaredBody_ = length;
  } else if (namedAs(name, "transfer-encoding")) {
    transferCoded_ = true;
  } else if (namedAs(name, "upgrade")) {
    upgrade_ = QByteArray(value.data(), value.size()).toLower().contains("websocket");
  }
  return 0;
}

int DevServerRequestGate::headEnded() {
  const qint64 declared = lengthSeen_ && !badLength_ ? declaredBody_ : 0;
  const int status = badLength_ ? 400 : transferCoded_ ? 411 : declared > kMaxBodyBytes ? 413 : 0;
  const bool upgrade = upgrade_;
  requestLineRead_ = false;
  headerBytes_ = 0;
  lengthSeen_ = badLength_ = transferCoded_ = upgrade_ = false;
  declaredBody_ = declared;
  if (status != 0) return status;
  ++headsRead_;
  bodyLeft_ = declared;
  state_ = upgrade ? State::Upgraded : declared > 0 ? State::Body : State::Idle;
  return 0;
}

void DevServerRequestGate::bodyArrived(qint64 count) {
  bodyLeft_ -= std::min(bodyLeft_, count);
  if (bodyLeft_ == 0 && state_ == State::Body) state_ = State::Idle;
}

int DevServerRequestGate::refuse(int status) {
  refused_ = status;
  line_ = QByteArray();
  return status;
}
