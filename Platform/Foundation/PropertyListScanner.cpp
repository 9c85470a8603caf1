/*
 * Walks the raw bytes of a property list before libplist parses them and returns the reason to
 * refuse it, or nothing. A binary list goes through binaryProblem, which checks the trailer, has
 * BinaryObjects record every object's size and references, and passes those to measureExpanded to
 * total the tree as it would be once expanded. Anything else goes through xmlProblem, which
 * matches tags with a stack of open names. Neither walk recurses, so deep input costs heap memory
 * and not call stack.
 */
#include "Foundation/PropertyListScanner.h"

#include <QByteArrayView>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr qsizetype kTrailerSize = 32;

// Big-endian unsigned integer of 1 to 8 bytes.
uint64_t readBigEndian(const uchar* at, int size) {
  uint64_t value = 0;
  for (int i = 0; i < size; ++i) value = (value << 8) | at[i];
  return value;
}

// Callers pass the limit + 1 as the ceiling, so a total past the limit stays recognisable while
// repeated sums cannot overflow.
qint64 saturatingAdd(qint64 a, qint64 b, qint64 ceiling) { return std::min(ceiling, a + b); }

// The objects of a binary property list: each one's own bytes and its references, laid out flat.
class BinaryObjects {
public:
  // read() must be called once per object in index order, then close(): starts_ gets one entry per
  // object and a last one from close(). An array 0 holding strings 1 and 2 gives children_ 1, 2
  // and starts_ 0, 2, 2, 2.
  BinaryObjects(const QByteArray& bytes, int refSize, uint64_t objectEnd)
      : data_(reinterpret_cast<const uchar*>(bytes.constData())), refSize_(refSize), end_(objectEnd) {}

  // Reads the object at an offset; false when it is unknown or runs past the object area.
  bool read(uint64_t offset, uint64_t objectCount) {
    if (offset < 8 || offset >= end_) return false;
    const uchar marker = data_[offset];
    const int info = marker & 0x0f;
    uint64_t at = offset + 1;
    starts_.push_back(children_.size());
    switch (marker >> 4) {
      case 0x0: return finish(0);
      case 0x1:
      case 0x2: return info <= 4 && fits(at, uint64_t(1) << info) && finish(0);
      case 0x3: return fits(at, 8) && finish(0);
      case 0x8: return fits(at, uint64_t(info) + 1) && finish(0);
      case 0x4:
      case 0x5: {
        uint64_t count = 0;
        return readCount(info, at, count) && fits(at, count) && finish(qint64(count));
      }
      case 0x6: {
        uint64_t count = 0;
        // UTF-16 units, up to three UTF-8 bytes each once read.
        return readCount(info, at, count) && count <= end_ && fits(at, count * 2) && finish(qint64(count) * 3);
      }
      case 0xA:
      case 0xC: {
        uint64_t count = 0;
        return readCount(info, at, count) && readRefs(at, count, objectCount) && finish(0);
      }
      case 0xD: {
        uint64_t count = 0;
        // A count above the size of the object area is refused before it is doubled, so it cannot
        // wrap round to a small number. Keys and values are both references, and both count as
        // children.
        return readCount(info, at, count) && count <= end_ && readRefs(at, count * 2, objectCount) && finish(0);
      }
      default: return false;
    }
  }

  qint64 ownBytes(uint64_t object) const { return bytes_[object]; }
  const uint64_t* childrenBegin(uint64_t object) const { return children_.data() + starts_[object]; }
  const uint64_t* childrenEnd(uint64_t object) const { return children_.data() + starts_[object + 1]; }
  void close() { starts_.push_back(children_.size()); }

private:
  // Compares with the room left instead of adding, because at + length could wrap for a 64-bit
  // length read from the file.
  bool fits(uint64_t at, uint64_t length) const { return at <= end_ && length <= end_ - at; }

  // A count in the marker, or, when the marker says 0xF, in the integer object that follows it.
  bool readCount(int info, uint64_t& at, uint64_t& count) const {
    if (info != 0x0f) {
      count = uint64_t(info);
      return true;
    }
    if (!fits(at, 1) || (data_[at] >> 4) != 0x1) return false;
    // Bytes 0x5F 0x10 0x14 mean a count of 20: the marker says 0xF, 0x10 is an integer of 2^0 = 1
    // byte, 0x14 is its value, and the position moves 2 bytes on to the contents.
    const int size = 1 << (data_[at] & 0x0f);
    if (size > 8 || !fits(at + 1, uint64_t(size))) return false;
    count = readBigEndian(data_ + at + 1, size);
    at += 1 + uint64_t(size);
    return true;
  }

  bool readRefs(uint64_t at, uint64_t count, uint64_t objectCount) {
    if (count > end_ || !fits(at, count * uint64_t(refSize_))) return false;
    for (uint64_t i = 0; i < count; ++i) {
      const uint64_t ref = readBigEndian(data_ + at + i * uint64_t(refSize_), refSize_);
      // measureExpanded indexes its vectors with these numbers unchecked, so each must name an
      // object that exists.
      if (ref >= objectCount) return false;
      children_.push_back(ref);
    }
    return true;
  }

  bool finish(qint64 ownBytes) {
    bytes_.push_back(ownBytes);
    return true;
  }

  const uchar* data_;
  int refSize_;
  uint64_t end_;
  std::vector<qint64> bytes_;
  std::vector<size_t> starts_;
  std::vector<uint64_t> children_;
};

// What the tree under the top object becomes once every reference is expanded, computed depth-first with an
// explicit stack and each object measured once.
std::optional<QString> measureExpanded(const BinaryObjects& objects, uint64_t count, uint64_t top,
                                       const PropertyListScanner::Limits& limits) {
  enum : uchar { Unseen, Open, Done };
  std::vector<uchar> state(count, Unseen);
  std::vector<qint64> nodes(count, 0), bytes(count, 0);
  std::vector<int> depth(count, 0);
  struct Frame {
    uint64_t object;
    const uint64_t* next;
  };
  std::vector<Frame> stack{{top, objects.childrenBegin(top)}};
  state[top] = Open;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next != objects.childrenEnd(frame.object)) {
      const uint64_t child = *frame.next++;
      // Open means the object is on the path from the top to here, so meeting it again is a cycle,
      // which would expand without end.
      if (state[child] == Open) return QStringLiteral("an object contains itself");
      // A shared object is not walked twice, but its totals are still added for every reference
      // when the parent is summed.
      if (state[child] == Done) continue;
      if (int(stack.size()) > limits.depth) return QStringLiteral("nested too deeply");
      state[child] = Open;
      // push_back may move the stack's storage, so the frame reference is not used after this; its
      // next pointer was advanced beforehand.
      stack.push_back({child, objects.childrenBegin(child)});
      continue;
    }
    const uint64_t object = frame.object;
    qint64 n = 1, b = objects.ownBytes(object);
    int d = 0;
    // The children are all Done here. One referenced twice is added twice: a leaf counts 1, an
    // array naming it twice 3, an array naming that twice 7, so 40 such levels would pass 2^40
    // values.
    for (const uint64_t* c = objects.childrenBegin(object); c != objects.childrenEnd(object); ++c) {
      n = saturatingAdd(n, nodes[*c], limits.nodes + 1);
      b = saturatingAdd(b, bytes[*c], limits.bytes + 1);
      d = std::max(d, depth[*c] + 1);
    }
    if (n > limits.nodes) return QStringLiteral("too many values once expanded");
    if (b > limits.bytes) return QStringLiteral("too many bytes once expanded");
    // Catches depth the stack check misses: a Done subtree 300 levels high, met again 300 levels
    // down, makes 600 without being walked again.
    if (d > limits.depth) return QStringLiteral("nested too deeply");
    nodes[object] = n;
    bytes[object] = b;
    depth[object] = d;
    state[object] = Done;
    stack.pop_back();
  }
  return std::nullopt;
}

// The name of the element starting after "<" or "</", up to white space, "/" or ">".
QByteArrayView elementName(QByteArrayView text, qsizetype from) {
  qsizetype end = from;
  while (end < text.size() && !std::strchr(" \t\r\n/>", text[end])) ++end;
  return text.sliced(from, end - from);
}

// The ">" that closes the tag starting at `from`, skipping quoted attribute values; -1 when there is none.
qsizetype tagEnd(QByteArrayView text, qsizetype from) {
  char quote = 0;
  for (qsizetype i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return -1;
}

}  // namespace

std::optional<QString> PropertyListScanner::problemWith(const QByteArray& bytes, const Limits& limits) {
  if (bytes.size() > limits.bytes) return QStringLiteral("file too large");
  if (bytes.startsWith("bplist00")) return binaryProblem(bytes, limits);
  return xmlProblem(bytes, limits);
}

std::optional<QString> PropertyListScanner::binaryProblem(const QByteArray& bytes, const Limits& limits) {
  const uint64_t size = uint64_t(bytes.size());
  if (size < 8 + kTrailerSize) return QStringLiteral("truncated binary property list");
  const auto* trailer = reinterpret_cast<const uchar*>(bytes.constData()) + size - kTrailerSize;
  const int offsetSize = trailer[6];
  const int refSize = trailer[7];
  const uint64_t count = readBigEndian(trailer + 8, 8);
  const uint64_t top = readBigEndian(trailer + 16, 8);
  const uint64_t tableOffset = readBigEndian(trailer + 24, 8);
  const uint64_t tableEnd = size - kTrailerSize;
  // The order matters: offsetSize is known to be nonzero before the division, and the table's
  // start to be within bounds before the subtraction. Dividing avoids an overflow in count *
  // offsetSize: 100 bytes of 2-byte offsets hold at most 50 objects.
  if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || count == 0 || top >= count || tableOffset < 8 ||
      tableOffset > tableEnd || count > (tableEnd - tableOffset) / uint64_t(offsetSize))
    return QStringLiteral("damaged binary property list trailer");

  BinaryObjects objects(bytes, refSize, tableOffset);
  const auto* table = reinterpret_cast<const uchar*>(bytes.constData()) + tableOffset;
  for (uint64_t i = 0; i < count; ++i) {
    if (!objects.read(readBigEndian(table + i * uint64_t(offsetSize), offsetSize), count))
      return QStringLiteral("damaged object %1 in a binary property list").arg(i);
  }
  objects.close();
  return measureExpanded(objects, count, top, limits);
}

std::optional<QString> PropertyListScanner::xmlProblem(const QByteArray& bytes, const Limits& limits) {
  const QByteArrayView text(bytes);
  std::vector<QByteArrayView> open;
  qint64 elements = 0;
  // The loop has no step of its own: the position moves past each closing mark at the end of the
  // body, so an opening bracket inside a comment or CDATA is not taken for a tag.
  for (qsizetype at = text.indexOf('<'); at >= 0; at = text.indexOf('<', at)) {
    const QByteArrayView rest = text.sliced(at);
    qsizetype close = -1;
    if (rest.startsWith("<!--")) close = text.indexOf("-->", at + 4);
    else if (rest.startsWith("<![CDATA[")) close = text.indexOf("]]>", at + 9);
    else if (rest.startsWith("<?")) close = text.indexOf("?>", at + 2);
    else close = tagEnd(text, at + 1);
    if (close < 0) return QStringLiteral("unterminated markup");
    if (rest.startsWith("</")) {
      if (open.empty() || open.back() != elementName(text, at + 2)) return QStringLiteral("mismatched element");
      open.pop_back();
    } else if (!rest.startsWith("<!") && !rest.startsWith("<?")) {
      if (++elements > limits.nodes) return QStringLiteral("too many elements");
      // A self-closing element counts towards the total but has no closing tag to wait for, so it
      // is not pushed.
      if (text[close - 1] != '/') open.push_back(elementName(text, at + 1));
      // The plist element and the value's own element wrap every container.
      if (qsizetype(open.size()) > qsizetype(limits.depth) + 2) return QStringLiteral("nested too deeply");
    }
    at = close + 1;
  }
  return std::nullopt;
}
