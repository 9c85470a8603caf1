// One page of a post's comments when the post has 10,000 of them: the community service's answer (the thread
// picked from every comment, ordered, the page written with its post), beside a bare peer that does the same
// steps over a plain vector (filter, order, slice, write the page's twenty objects around one post object). Both
// walk the thread once, so both grow with its length alone; the service's walk looks each comment up by id and
// counts the post's comments once more, which the peer does not.

#include "CommunityStore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kComments = 10000;
constexpr int kPage = 20;
const QString kImageBase = QStringLiteral("http://127.0.0.1:8686/community/image?name=");

QString commentId(int i) { return QStringLiteral("c%1").arg(i); }

void BM_CommentPageOfATenThousandCommentPost(benchmark::State& state) {
  CommunityStore store;
  store.addUser({QStringLiteral("u1"), QStringLiteral("小薇"), QStringLiteral("小薇"), 0, 15, QStringLiteral("1")});
  CommunityStore::Feed feed;
  feed.id = QStringLiteral("f1");
  feed.creator = QStringLiteral("u1");
  feed.content = QStringLiteral("图书馆今晚开到几点？");
  store.addFeed(feed);
  for (int i = 0; i < kComments; ++i)
    store.addComment({commentId(i), QStringLiteral("f1"), QStringLiteral("u1"), QStringLiteral("第%1条").arg(i)});
  const QString middle = QString::number(kComments / 2);
  for (auto _ : state) {
    const CommunityStore::Result page = store.feedComments(QStringLiteral("u1"), QStringLiteral("f1"), 2, middle, kPage,
                                                           kImageBase);
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_CommentPageOfATenThousandCommentPost)->Unit(benchmark::kMicrosecond);

struct BareComment {
  QString id;
  QString feed;
  QString creator;
  QString content;
  int status = 0;
};

void BM_CommentPageBarePeer(benchmark::State& state) {
  std::vector<BareComment> comments;
  for (int i = 0; i < kComments; ++i)
    comments.push_back({commentId(i), QStringLiteral("f1"), QStringLiteral("u1"), QStringLiteral("第%1条").arg(i)});
  const QJsonObject creator{{QStringLiteral("uid"), QStringLiteral("u1")}, {QStringLiteral("name"), QStringLiteral("小薇")}};
  for (auto _ : state) {
    std::vector<const BareComment*> thread;
    for (const BareComment& comment : comments) {
      if (comment.feed == u"f1" && comment.status < 2) thread.push_back(&comment);
    }
    const QJsonObject post{{QStringLiteral("id"), QStringLiteral("f1")},
                           {QStringLiteral("creator"), creator},
                           {QStringLiteral("comments_count"), qint64(thread.size())}};
    QJsonArray items;
    for (std::size_t i = kComments / 2; i < kComments / 2 + kPage && i < thread.size(); ++i) {
      items.append(QJsonObject{{QStringLiteral("id"), thread[i]->id},
                               {QStringLiteral("content"), thread[i]->content},
                               {QStringLiteral("creator"), creator},
                               {QStringLiteral("feed"), post}});
    }
    benchmark::DoNotOptimize(items);
  }
}
BENCHMARK(BM_CommentPageBarePeer)->Unit(benchmark::kMicrosecond);

}  // namespace
