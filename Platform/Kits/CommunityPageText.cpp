#include "Kits/CommunityPageText.h"

#include <QByteArrayView>
#include <QList>
#include <algorithm>
#include <functional>
#include <utility>

namespace {

using Span = std::pair<qsizetype, qsizetype>;

// A forward walk over JSON text that only finds where values begin and end; the reader checks them later.
class PageWalk {
public:
  explicit PageWalk(const QByteArray& text) : text_(text) {}

  qsizetype at() const { return at_; }
  bool atChar(char c) {
    skipSpace();
    return at_ < text_.size() && text_.at(at_) == c;
  }
  bool take(char c) {
    if (!atChar(c)) return false;
    ++at_;
    return true;
  }

  // The members of the object that starts here; `member` gets each key (as written, quotes included) with the walk
  // at its value, and must leave the walk after the value.
  bool object(const std::function<bool(QByteArrayView key)>& member) {
    if (!take('{')) return false;
    if (take('}')) return true;
    do {
      skipSpace();
      const qsizetype keyStart = at_;
      if (!atChar('"') || !skipString()) return false;
      const QByteArrayView key = QByteArrayView(text_).sliced(keyStart, at_ - keyStart);
      if (!take(':') || !member(key)) return false;
    } while (take(','));
    return take('}');
  }

  // The array that starts here, less its entries past `keep`: the span to leave out (empty when none).
  bool array(qsizetype keep, Span* dropped) {
    if (!take('[')) return false;
    *dropped = {at_, at_};
    if (take(']')) return true;
    qsizetype entries = 0;
    do {
      if (entries == keep) dropped->first = entries == 0 ? at_ : at_ - 1;
      if (!skipValue()) return false;
      ++entries;
    } while (take(','));
    if (!atChar(']')) return false;
    if (entries > keep) dropped->second = at_;
    else dropped->first = dropped->second;
    ++at_;
    return true;
  }

  bool skipValue() {
    skipSpace();
    if (at_ >= text_.size()) return false;
    const char first = text_.at(at_);
    if (first == '"') return skipString();
    if (first == '{' || first == '[') return skipNested();
    const qsizetype start = at_;
    while (at_ < text_.size() && !isDelimiter(text_.at(at_))) ++at_;
    return at_ > start;
  }

private:
  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  static bool isDelimiter(char c) { return isSpace(c) || c == ',' || c == ']' || c == '}'; }

  void skipSpace() {
    while (at_ < text_.size() && isSpace(text_.at(at_))) ++at_;
  }

  bool skipString() {
    for (++at_; at_ < text_.size(); ++at_) {
      const char c = text_.at(at_);
      if (c == '\\') {
        ++at_;
      } else if (c == '"') {
        ++at_;
        return true;
      }
    }
    return false;
  }

  // Without recursion, so that no depth of nesting costs stack.
  bool skipNested() {
    qsizetype depth = 0;
    while (at_ < text_.size()) {
      const char c = text_.at(at_);
      if (c == '"') {
        if (!skipString()) return false;
        continue;
      }
      ++at_;
      if (c == '{' || c == '[') ++depth;
      if ((c == '}' || c == ']') && --depth == 0) return true;
    }
    return false;
  }

  const QByteArray& text_;
  qsizetype at_ = 0;
};

}  // namespace

QByteArray CommunityPageText::cut(const QByteArray& text, qsizetype keep) {
  PageWalk walk(text);
  QList<Span> dropped;
  const auto items = [&](QByteArrayView key) {
    if (key != "\"items\"" || !walk.atChar('[')) return walk.skipValue();
    Span span;
    if (!walk.array(std::max<qsizetype>(keep, 0), &span)) return false;
    if (span.first < span.second) dropped.append(span);
    return true;
  };
  const auto data = [&](QByteArrayView key) {
    if (key != "\"data\"" || !walk.atChar('{')) return walk.skipValue();
    return walk.object(items);
  };
  if (!walk.object(data) || dropped.isEmpty()) return text;
  QByteArray kept;
  qsizetype from = 0;
  for (const Span& span : dropped) {
    kept.append(QByteArrayView(text).sliced(from, span.first - from));
    from = span.second;
  }
  kept.append(QByteArrayView(text).sliced(from));
  return kept;
}
