// Storage round trips the application makes: caching a channel's first-page reply as a property list and
// reading it back, and archiving the session record's category tree (about 200 nodes, shared between the
// tree and the subscription lists, children pointing at their parents) and decoding it.

#include "ArchiveFixtures.h"

#include "Foundation/KeyedArchiver.h"
#include "Foundation/KeyedUnarchiver.h"
#include "Foundation/PropertyList.h"
#include "Foundation/Sandbox.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A reply of 20 groups of 10 articles, with Chinese titles, numbers and flags.
QVariantMap replySizedTree() {
  QVariantList groups;
  for (int g = 0; g < 20; ++g) {
    QVariantList articles;
    for (int a = 0; a < 10; ++a) {
      articles.append(QVariantMap{{"pageId", qint64(g * 100 + a)},
                                  {"pageTitle", QStringLiteral("大学生活第%1篇：如何规划你的四年").arg(a)},
                                  {"imageSrc", QStringLiteral("http://127.0.0.1/images/%1/%2.jpg").arg(g).arg(a)},
                                  {"praiseNum", qint64(a * 3)},
                                  {"score", 4.5},
                                  {"isTop", a == 0}});
    }
    groups.append(QVariantMap{{"thirdTypeName", QStringLiteral("分类%1").arg(g)}, {"subArticleArray", articles}});
  }
  return {{"0", QVariantMap{{"result", groups}, {"isLast", qint64(0)}, {"title", QStringLiteral("精选")}}}};
}

// Five groups of eight second-level nodes with four children each (200 nodes), plus flat lists of the
// subscribed children: the same objects again.
ArchiveValue categoryTree() {
  ArchiveValue::List tree;
  ArchiveValue::List subscribed;
  for (int g = 0; g < 5; ++g) {
    std::vector<std::shared_ptr<TestNode>> group;
    std::vector<std::shared_ptr<TestNode>> flat;
    for (int s = 0; s < 8; ++s) {
      auto second = std::make_shared<TestNode>();
      second->name = QStringLiteral("二级分类%1").arg(s);
      for (int t = 0; t < 4; ++t) {
        auto third = std::make_shared<TestNode>();
        third->name = QStringLiteral("三级分类%1").arg(t);
        third->typeId = g * 1000 + s * 10 + t;
        third->isInterest = t % 2 == 0;
        third->parent = second;
        second->children.push_back(third);
        if (third->isInterest) flat.push_back(third);
      }
      group.push_back(second);
    }
    tree.emplace_back(group);
    subscribed.emplace_back(flat);
  }
  return ArchiveValue::Map{{"userAllTypeArray", tree}, {"userInterestNoStructArray", subscribed}};
}

void BM_PropertyListReplyWriteRead(benchmark::State& state) {
  QTemporaryDir dir;
  Sandbox::setRoot(dir.path());
  const QVariantMap reply = replySizedTree();
  const QString path = QDir(Sandbox::cachesDirectory()).filePath(QStringLiteral("0.plist"));
  for (auto _ : state) {
    if (!PropertyList::writeToFile(reply, path)) state.SkipWithError("write failed");
    auto back = PropertyList::dictionaryWithContentsOfFile(path);
    benchmark::DoNotOptimize(back);
  }
  Sandbox::setRoot(QString());
}
BENCHMARK(BM_PropertyListReplyWriteRead)->Unit(benchmark::kMillisecond);

void BM_KeyedArchiveCategoryTreeRoundTrip(benchmark::State& state) {
  const ArchiveValue tree = categoryTree();
  for (auto _ : state) {
    const QByteArray data = KeyedArchiver::archivedDataWithRootObject(tree);
    ArchiveValue back = KeyedUnarchiver::unarchiveRootValueWithData(data);
    if (back.isNil()) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_KeyedArchiveCategoryTreeRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
