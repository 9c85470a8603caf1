#include "DevServerRequestGate.h"

#include "CommunityStore.h"

#include <QUrl>
#include <algorithm>
#include <cstring>
#include <iterator>

static_assert(DevServerRequestGate::kMaxBodyBytes ==
              CommunityStore::kMaxPostImages * (CommunityStore::kMaxPostImageBytes * 4 / 3 + 4) + 64 * 1024);

namespace {

constexpr qsizetype kMaxLengthDigits = 15;

bool namedAs(QByteArrayView name, QByteArrayView expected) {
  return name.size() == expected.size() && name.compare(expected, Qt::CaseInsensitive) == 0;
}

// The bytes passed over before a request line.
bool whiteBeforeRequest(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == '\v';
}

// A method or field name: one or more token characters.
bool isToken(QByteArrayView name) {
  static constexpr QByteArrayView kSigns = "!#$%&'*+-.^_`|~";
  return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || kSigns.contains(c);
  });
}

// The methods the standard names, as it writes them: "get" is no GET, and readers differ on what it is.
bool misspelledMethod(QByteArrayView method) {
  static constexpr QByteArrayView kMethods[] = {"GET",     "HEAD",    "POST",  "PUT",  "DELETE",
                                                "CONNECT", "OPTIONS", "TRACE", "PATCH"};
  return std::any_of(std::begin(kMethods), std::end(kMethods),
                     [method](QByteArrayView standard) { return method != standard && namedAs(method, standard); });
}

// Whether a field's comma-separated list of options (a Connection's, an Expect's) holds `option`.
bool listsOption(QByteArrayView list, QByteArrayView option) {
  const QList<QByteArray> options = list.toByteArray().split(',');
  return std::any_of(options.begin(), options.end(),
                     [option](const QByteArray& listed) { return namedAs(listed.trimmed(), option); });
}

// A control byte that may stand in no field value: a tab is a blank there.
bool isControl(char byte) { return (byte >= 0 && byte < 0x20 && byte != '\t') || byte == 0x7f; }

// A field value without the spaces and tabs around it: a vertical tab or a form feed is no blank of HTTP's.
QByteArrayView withoutBlanks(QByteArrayView value) {
  while (!value.isEmpty() && (value.front() == ' ' || value.front() == '\t')) value = value.sliced(1);
  while (!value.isEmpty() && (value.back() == ' ' || value.back() == '\t')) value.chop(1);
  return value;
}

// Whether "host[:port]" names this machine by a loopback name. A page's own name made to point here is no such name.
bool isLoopbackAuthority(QByteArrayView authority) {
  static constexpr QByteArrayView kNames[] = {"localhost", "127.0.0.1", "[::1]"};
  return std::any_of(std::begin(kNames), std::end(kNames), [authority](QByteArrayView name) {
    if (authority.size() < name.size() || !namedAs(authority.first(name.size()), name)) return false;
    const QByteArrayView port = authority.sliced(name.size());
    return port.isEmpty() || (port.front() == ':' && port.size() <= 6 &&
                              std::all_of(port.begin() + 1, port.end(), [](char c) { return c >= '0' && c <= '9'; }));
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
  return upgrade.compare("websocket", Qt::CaseInsensitive) == 0 && listsOption(connection, "upgrade");
}

DevServerRequestGate::Step DevServerRequestGate::read(QByteArrayView bytes) {
  if (refused_ != 0) return {0, refused_};
  if (state_ == State::Idle || state_ == State::Head) return readHead(bytes);
  if (state_ == State::Body) return readBody(bytes);
  return {};
}

qsizetype DevServerRequestGate::lineRoom() const {
  // The header block counts its lines with their line ends, up to the blank line; the 1 lets a line's CR in.
  return (requestLineRead_ ? kMaxHeadBytes - headBytes_ : kMaxHeadBytes) + 1 - line_.size();
}

DevServerRequestGate::Step DevServerRequestGate::readHead(QByteArrayView bytes) {
  qsizetype taken = 0;
  while (taken < bytes.size() && state_ != State::HeadRead) {
    state_ = State::Head;
    QByteArrayView rest = bytes.sliced(taken);
    if (!requestLineRead_ && line_.isEmpty()) {
      const auto* first = std::find_if_not(rest.begin(), rest.end(), whiteBeforeRequest);
      taken += first - rest.begin();
      rest = rest.sliced(first - rest.begin());
      if (rest.isEmpty()) break;
    }
    const auto* newline = static_cast<const char*>(std::memchr(rest.data(), '\n', size_t(rest.size())));
    const qsizetype end = newline ? qsizetype(newline - rest.data()) : rest.size();
    if (end > lineRoom()) return refuse(taken, requestLineRead_ ? 431 : 414);
    line_.append(rest.first(end));
    taken += newline ? end + 1 : end;
    if (!newline) break;
    if (line_.endsWith('\r')) line_.chop(1);
    const int status = headLine(line_);
    line_.clear();
    if (status != 0) return refuse(taken, status);
  }
  return {taken, 0};
}

DevServerRequestGate::Step DevServerRequestGate::readBody(QByteArrayView bytes) {
  const qsizetype taken = qsizetype(std::min<qint64>(bodyLeft(), bytes.size()));
  body_.append(bytes.first(taken));
  if (bodyLeft() == 0) state_ = State::Whole;
  return {taken, 0};
}

int DevServerRequestGate::headLine(QByteArrayView line) {
  // Readers differ on where a line holding a NUL or a lone CR ends.
  if (line.contains('\0') || line.contains('\r')) return 400;
  if (!requestLineRead_) return requestLine(line);
  if (line.isEmpty()) return headEnded();
  return headerField(line);
}

int DevServerRequestGate::requestLine(QByteArrayView line) {
  requestLineRead_ = true;
  const qsizetype firstSpace = line.indexOf(' ');
  const qsizetype lastSpace = line.lastIndexOf(' ');
  if (firstSpace <= 0 || lastSpace <= firstSpace + 1) return 400;
  const QByteArrayView version = line.sliced(lastSpace + 1);
  method_ = line.first(firstSpace).toByteArray();
  target_ = line.sliced(firstSpace + 1, lastSpace - firstSpace - 1).toByteArray();
  if (!isToken(method_) || misspelledMethod(method_) || target_.contains(' ')) return 400;
  http10_ = version == "HTTP/1.0";
  return version == "HTTP/1.1" || http10_ ? 0 : 400;
}

int DevServerRequestGate::headerField(QByteArrayView line) {
  headBytes_ += line.size() + 2;
  // A line that continues the field before it, or one of no token name before its colon: readers differ on what
  // such a head says.
  if (line.front() == ' ' || line.front() == '\t') return 400;
  const qsizetype colon = line.indexOf(':');
  if (colon < 0 || !isToken(line.first(colon))) return 400;
  const QByteArrayView name = line.first(colon);
  const QByteArrayView value = withoutBlanks(line.sliced(colon + 1));
  // Readers differ on what a control byte in a value means; none of our clients sends one.
  if (std::any_of(value.begin(), value.end(), isControl)) return 400;
  fields_.append({name.toByteArray(), value.toByteArray()});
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
  } else if (namedAs(name, "expect")) {
    expect_.append(value);
  } else if (namedAs(name, "host")) {
    ++hosts_;
    host_ = value.toByteArray();
  }
  return 0;
}

int DevServerRequestGate::headEnded() {
  // Which host an HTTP/1.1 request is for is its Host's to say, once.
  if (badLength_ || hosts_ > 1 || (hosts_ == 0 && !http10_)) return 400;
  if (!forLoopback()) return 421;
  if (transferCoded_) return 411;
  if (!lengthSeen_) declaredBody_ = 0;
  // An HTTP/1.0 server knows no upgrade: the request is answered as it reads without one.
  upgrades_ = !http10_ && asksUpgrade(connection_.joined, upgrade_.joined);
  endsConnection_ =
      listsOption(connection_.joined, "close") || (http10_ && !listsOption(connection_.joined, "keep-alive"));
  expectsContinue_ = !http10_ && listsOption(expect_.joined, "100-continue");
  // A WebSocket's handshake carries no body: what would follow it is the socket's.
  if (upgrades_ && declaredBody_ > 0) return 400;
  state_ = State::HeadRead;
  return 0;
}

bool DevServerRequestGate::forLoopback() const {
  // A target in absolute form names its host itself, whatever the Host says.
  const qsizetype scheme = target_.indexOf("://");
  if (!target_.startsWith('/') && scheme > 0) {
    const QByteArrayView rest = QByteArrayView(target_).sliced(scheme + 3);
    const auto* end = std::find_if(rest.begin(), rest.end(), [](char c) { return c == '/' || c == '?' || c == '#'; });
    return isLoopbackAuthority(rest.first(end - rest.begin()));
  }
  return hosts_ == 0 || isLoopbackAuthority(host_);
}

QByteArray DevServerRequestGate::answerConnection() const {
  if (endsConnection_) return "close";
  return http10_ ? "keep-alive" : QByteArray();
}

int DevServerRequestGate::admitBody(qint64 limit) {
  if (state_ != State::HeadRead || refused_ != 0) return refused_;
  if (declaredBody_ > std::min(limit, kMaxBodyBytes)) return refuse(0, 413).refusal;
  state_ = declaredBody_ > 0 ? State::Body : State::Whole;
  return 0;
}

QString DevServerRequestGate::path() const { return QUrl::fromEncoded(target_).path(QUrl::FullyDecoded); }

DevServerRequest DevServerRequestGate::take() {
  if (state_ != State::Whole) return {};
  DevServerRequest request = head();
  request.body = std::exchange(body_, {});
  clearHead();
  return request;
}

DevServerRequest DevServerRequestGate::head() const {
  DevServerRequest request;
  const QUrl url = QUrl::fromEncoded(target_);
  request.method = QString::fromLatin1(method_);
  request.path = url.path(QUrl::FullyDecoded);
  request.query = url.query(QUrl::FullyEncoded);
  request.headers = fields_;
  return request;
}

DevServerRequestGate::Step DevServerRequestGate::refuse(qsizetype taken, int status) {
  refused_ = status;
  line_ = QByteArray();
  body_ = QByteArray();
  return {taken, status};
}

void DevServerRequestGate::clearHead() {
  state_ = State::Idle;
  requestLineRead_ = false;
  headBytes_ = 0;
  method_.clear();
  target_.clear();
  fields_.clear();
  declaredBody_ = 0;
  lengthSeen_ = badLength_ = transferCoded_ = upgrades_ = false;
  http10_ = endsConnection_ = expectsContinue_ = false;
  hosts_ = 0;
  host_.clear();
  connection_ = upgrade_ = expect_ = JoinedField();
}
