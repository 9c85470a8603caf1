// The community kit's reader of a list page: any reply body must become a bounded page (CommunityPaging) and then
// records or nothing through the identity map, with bounded nesting and counts, and the same body read twice must
// update the same objects. A body cut to a page's rows before it is read (CommunityPageText) gives that page.
#include "Foundation/JSON.h"
#include "Kits/CommunityIdentityMap.h"
#include "Kits/CommunityPageText.h"
#include "Kits/CommunityPaging.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr qint64 kFewRows = 3;

bool cutReadsTheSamePage(const QByteArray& body, const JSON::ParseResult& whole) {
  if (!whole.ok()) return true;
  const JSON::ParseResult cut = JSON::parse(CommunityPageText::cut(body, kFewRows));
  CommunityPaging fromWhole;
  CommunityPaging fromCut;
  const CommunityPaging::Page expected = fromWhole.take(jsonObject(whole.value), QString(), kFewRows);
  const CommunityPaging::Page page = fromCut.take(jsonObject(cut.value), QString(), kFewRows);
  return cut.ok() && page.items == expected.items && page.hasNext == expected.hasNext;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
  const JSON::ParseResult parsed = JSON::parse(body);
  if (!cutReadsTheSamePage(body, parsed)) __builtin_trap();
  const QJsonObject answer = jsonObject(parsed.value);
  CommunityPaging paging;
  const CommunityPaging::Page first = paging.take(answer, QString(), 2147483647);
  // The same answer again as the next page: a repeat, which adds nothing and ends the list.
  const CommunityPaging::Page next = paging.take(answer, QStringLiteral("c"), 2147483647);
  const bool repeatGoesOn = !first.items.isEmpty() && (!next.items.isEmpty() || next.hasNext);
  if (first.items.size() > CommunityPaging::kMaxRows || repeatGoesOn) __builtin_trap();
  for (auto kind : {CommunityIdentityMap::RecordKind::Feed, CommunityIdentityMap::RecordKind::Topic,
                    CommunityIdentityMap::RecordKind::Comment, CommunityIdentityMap::RecordKind::Like,
                    CommunityIdentityMap::RecordKind::User}) {
    const CommunityList once = CommunityIdentityMap::records(first.items, kind);
    const CommunityList twice = CommunityIdentityMap::records(first.items, kind);
    if (once.size() != twice.size()) __builtin_trap();
  }
  CommunityIdentityMap::clear();
  return 0;
}
