#include "MessagingRequestReader.h"

#include "MessagingHub.h"
#include "Shared/MessagingJsonScanner.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kElementDepth = 1;  // an element's members; the frame's array is 0

class RequestScanner : private MessagingJsonScanner {
public:
  using Request = MessagingRequestReader::Request;
  explicit RequestScanner(QByteArrayView text) : MessagingJsonScanner(text) {}

  bool requests(std::vector<Request>& read);

private:
  bool request(Request& read);
  // The content object: checked, its text kept, the lengths of the strings the hub bounds counted.
  bool content(MessagingSendRequest& read);

  Recent target_;
  Recent objectName_;
};

}  // namespace

std::optional<std::vector<MessagingRequestReader::Request>> MessagingRequestReader::read(QByteArrayView utf8) {
  RequestScanner reader(utf8);
  std::vector<Request> read;
  if (!reader.requests(read)) return std::nullopt;
  return read;
}

bool RequestScanner::requests(std::vector<Request>& read) {
  // An empty array is the hub's to refuse whole, through Qt's parser.
  return elements(read, MessagingHub::kMaxFrameElements, 64, false,
                  [this](Request& element) { return request(element); });
}

bool RequestScanner::request(Request& read) {
  const char* const start = at_;
  Names names;
  // Whether every argument a send reads has the shape read here; a request that has another is Qt's to read.
  bool plain = true;
  QByteArrayView op;
  qint64 id = 0;
  qint64 type = 0;
  MessagingSendRequest send;
  const auto other = [&] {
    plain = false;
    return skipValue(kElementDepth);
  };
  const auto at = [&](char c) { return at_ != end_ && *at_ == c; };
  const auto plainString = [&](QString& text, Recent* recent) { return at('"') ? string(text, recent) : other(); };
  const auto wholeArgument = [&](qint64& number) { return atNumber() ? wholeNumber(number) : other(); };
  const bool members = knownMembers([&](QByteArrayView key) {
    names.append(key);
    if (key == "op") {
      const char* text = nullptr;
      bool escaped = false;
      if (!at('"')) return other();
      if (!scanString(text, escaped)) return false;
      op = QByteArrayView(text, at_ - 1 - text);
      plain = plain && !escaped;
      return true;
    }
    if (key == "id") return wholeArgument(id);
    if (key == "type") return wholeArgument(type);
    if (key == "targetId") return plainString(send.message.targetId, &target_);
    if (key == "objectName") return plainString(send.message.objectName, &objectName_);
    if (key == "content") return at('{') ? content(send) : other();
    if (key == "clientMessageId") return plainString(send.clientMessageId, nullptr);
    return skipValue(kElementDepth);
  });
  if (!members) return false;
  read.text = QByteArrayView(start, at_ - start);
  if (!plain || op != "send" || id < 1 || !distinct(names)) return true;
  // As QJsonValue::toInt reads it: a whole number out of an int's range is none.
  send.message.type =
      type >= std::numeric_limits<int>::min() && type <= std::numeric_limits<int>::max() ? int(type) : 0;
  read.id = id;
  read.send = std::move(send);
  return true;
}

bool RequestScanner::content(MessagingSendRequest& read) {
  const char* const start = at_;
  Names names;
  const bool members = knownMembers([&](QByteArrayView key) {
    names.append(key);
    const bool text = key == "text";
    if ((!text && key != "thumbnail" && key != "original") || at_ == end_ || *at_ != '"')
      return skipValue(kElementDepth + 1);
    const char* value = nullptr;
    bool escaped = false;
    if (!scanString(value, escaped)) return false;
    const qsizetype length = utf16Length(value, at_ - 1, escaped);
    if (text) read.textLength = length;
    else read.pictureLength = std::max(read.pictureLength, length);
    return true;
  });
  // Names given twice are left: which of them counts is Qt's parser's to say.
  if (!members || !distinct(names)) return false;
  read.message.content = QByteArray(start, at_ - start);
  return true;
}
