// Property lists as read from the sandbox (session files, cached replies): any bytes must give a value or
// nothing, within bounded time and memory, and whatever is read must write back.
#include "Foundation/PropertyList.h"
#include "Foundation/SystemLog.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (SystemLog::setSink([](const QString&) {}), true);
  (void)quiet;
  const QVariant plist =
      PropertyList::propertyListWithData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (plist.isValid()) PropertyList::dataWithPropertyList(plist, PropertyListFormat::Binary);
  return 0;
}
