// Keyed archives as read from the sandbox ("LocalLoginSingle.data" and the others): any bytes must decode to an
// object graph or to nothing, within bounded time and memory. The registered class is shaped like the category
// nodes: scalars, a string, a weak parent and a list of children.
#include "Foundation/KeyedArchiver.h"
#include "Foundation/KeyedUnarchiver.h"
#include "Foundation/SystemLog.h"

#include <cstddef>
#include <cstdint>

namespace {

class FuzzNode : public NSCoding {
public:
  QString name;
  qint64 id = 0;
  bool flag = false;
  double ratio = 0;
  std::weak_ptr<FuzzNode> parent;
  std::vector<std::shared_ptr<FuzzNode>> children;
  ArchiveValue extra;

  QString archiveClassName() const override { return QStringLiteral("FuzzNode"); }
  void encodeWithCoder(KeyedArchiver& coder) const override {
    coder.encodeObject(name, QStringLiteral("name"));
    coder.encodeInteger(id, QStringLiteral("id"));
    coder.encodeBool(flag, QStringLiteral("flag"));
    coder.encodeDouble(ratio, QStringLiteral("ratio"));
    coder.encodeObject(parent.lock(), QStringLiteral("parent"));
    coder.encodeObject(children, QStringLiteral("array"));
    coder.encodeObject(extra, QStringLiteral("extra"));
  }
  void initWithCoder(KeyedUnarchiver& coder) override {
    name = coder.decodeObjectForKey(QStringLiteral("name")).toString();
    id = coder.decodeIntegerForKey(QStringLiteral("id"));
    flag = coder.decodeBoolForKey(QStringLiteral("flag"));
    ratio = coder.decodeDoubleForKey(QStringLiteral("ratio"));
    parent = coder.decodeObjectOfClass<FuzzNode>(QStringLiteral("parent"));
    children = coder.decodeObjectForKey(QStringLiteral("array")).toObjectList<FuzzNode>();
    extra = coder.decodeObjectForKey(QStringLiteral("extra"));
  }
};

const KeyedUnarchiver::Registration<FuzzNode> registration(QStringLiteral("FuzzNode"));

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (SystemLog::setSink([](const QString&) {}), true);
  (void)quiet;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const KeyedUnarchiver::Decoding decoding = KeyedUnarchiver::unarchiveWithData(bytes);
  if (const auto node = decoding.root.toObject<FuzzNode>()) KeyedArchiver::archivedDataWithRootObject(node);
  decoding.root.toVariant();
  // A crafted graph may hold cycles through the lists; break them so that the leak checker sees real leaks only.
  for (const auto& object : decoding.objects) {
    if (const auto node = std::dynamic_pointer_cast<FuzzNode>(object)) {
      node->children.clear();
      node->extra = ArchiveValue();
    }
  }
  return 0;
}
