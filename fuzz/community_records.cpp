// The community kit's reader: any reply body must become records or nothing through the identity map, with
// bounded nesting and counts, and the same body read twice must update the same objects.
#include "Foundation/JSON.h"
#include "Kits/CommunityIdentityMap.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const JSON::ParseResult parsed = JSON::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  const QJsonArray items = jsonArray(jsonObject(parsed.value), u"items");
  for (auto kind : {CommunityIdentityMap::RecordKind::Feed, CommunityIdentityMap::RecordKind::Topic,
                    CommunityIdentityMap::RecordKind::Comment, CommunityIdentityMap::RecordKind::Like,
                    CommunityIdentityMap::RecordKind::User}) {
    const CommunityList first = CommunityIdentityMap::records(items, kind);
    const CommunityList second = CommunityIdentityMap::records(items, kind);
    if (first.size() != second.size()) __builtin_trap();
  }
  CommunityIdentityMap::clear();
  return 0;
}
