// Server replies read into records: any body must parse to a value or an error, fill a record with the mapper's
// rules, and, as replies are cached, convert to a property list and back.
#include "Foundation/JSON.h"
#include "Foundation/ModelMapping.h"
#include "Foundation/PropertyList.h"
#include "Foundation/SystemLog.h"

#include <cstddef>
#include <cstdint>

namespace {

struct Comment {
  QString text;
  qint64 id = 0;
  QStringList pictures;
};

// The members cover each kind of target that the map below is given: a string, two integer widths,
// a double, a bool, a raw JSON value, a list of mapped objects and a single mapped object.
struct Record {
  QString title;
  int count = 0;
  qint64 pageId = 0;
  double score = 0;
  bool isTop = false;
  QJsonValue raw;
  QList<Comment> comments;
  Comment first;
};

const ModelMap<Comment>& commentMap() {
  // Built at the first call and kept for the process, so the reference returned here, which
  // recordMap() also hands on, stays valid.
  static const auto map =
      ModelMap<Comment>().field("text", &Comment::text).field("id", &Comment::id).field("pictures", &Comment::pictures);
  return map;
}

const ModelMap<Record>& recordMap() {
  static const auto map = ModelMap<Record>()
                              .field("title", &Record::title)
                              .field("count", &Record::count)
                              .field("pageId", &Record::pageId)
                              .field("score", &Record::score)
                              .field("isTop", &Record::isTop)
                              .field("raw", &Record::raw)
                              .list("comments", &Record::comments, commentMap())
                              .object("first", &Record::first, commentMap());
  return map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The comma expression sets an empty log sink and yields true; as the initialiser of a static it
  // runs for the first input only.
  static const bool quiet = (SystemLog::setSink([](const QString&) {}), true);
  (void)quiet;
  const JSON::ParseResult reply = JSON::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (!reply.ok()) return 0;
  const QJsonValue value = reply.value;
  // An array body goes through arrayFromJson(); any other value, a bare number too, becomes one
  // record by way of jsonObject().
  const QList<Record> records = value.isArray() ? recordMap().arrayFromJson(value.toArray())
                                                : QList<Record>{recordMap().fromJson(jsonObject(value))};
  for (const Record& record : records) {
    // The results are dropped: both calls only have to come through whatever the record holds.
    recordMap().toJson(record);
    jsonDescription(record.raw);
  }
  jsonString(value);
  jsonInteger(value);
  // Reading back needs data, so it is skipped when the writer gives none.
  if (const auto cached = PropertyList::dataWithPropertyList(PropertyList::fromJson(value), PropertyListFormat::Binary))
    PropertyList::propertyListWithData(*cached);
  return 0;
}
