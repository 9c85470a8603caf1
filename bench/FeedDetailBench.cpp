// A next comment page arriving in the layer's post detail while 200 comments show: every comment's text
// ("回复@name：" and the content, its user and link runs found) measured again at the detail's text width, as
// the detail rebuilds its rows, next to a bare QTextLayout breaking the same 200 texts into lines at the same
// width. Target: within 2x of the bare figure.
// And one frame of the detail scrolling (a post with its pictures and likers, 200 comments loaded page by page
// from the local content server), next to a Qt Widgets QListView whose delegate draws the same rows. Target: at
// most 4 ms and no slower than the QListView.

#include "ListViewPeer.h"

#include "CommunityStore.h"
#include "DevServer.h"
#include "Community/Feeds/TaviFeedDetailViewController.h"
#include "Community/Feeds/TaviFeedTableView.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Kits/CommunityIdentityMap.h"
#include "UIKit/Renderer.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIWindow.h"

#include <QDateTime>
#include <QJsonObject>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <benchmark/benchmark.h>

namespace {

constexpr int kShownComments = 200;
// Both text measuring benchmarks break lines at this width. A different width on one side would
// change the number of lines and make the two times incomparable.
constexpr double kTextWidth = 375 - TaviFeedDetailViewController::kCommentTextInset;

// The seed wraps at 31, so the 200 comments share 31 users: seed 31 gives du0 again, under the
// same name as before.
QJsonObject benchUser(int seed) {
  return {{"uid", QStringLiteral("du%1").arg(seed % 31)}, {"name", QStringLiteral("同学%1").arg(seed % 31)}};
}

QList<CommunityCommentRef> comments() {
  QList<CommunityCommentRef> list;
  for (int i = 0; i < kShownComments; ++i) {
    // The index makes each link distinct, and the tail is repeated 0, 1 or 2 times, so the texts
    // come in different lengths: comment 5 carries it twice.
    const QString content = QStringLiteral("说得对，下午一起去图书馆自习吧 http://www.example.com/%1").arg(i) +
                            QStringLiteral("，顺便借两本书").repeated(i % 3);
    QJsonObject json{{"id", QStringLiteral("dbc%1").arg(i)},
                     {"content", content},
                     {"creator", benchUser(i)},
                     {"create_time", "2026-03-02 13:05:00"}};
    // Every fourth comment is a reply. Comment 3 is written by du3 and answers du8; the shift of 5
    // is smaller than 31, so nobody answers themselves.
    if (i % 4 == 3) json.insert("reply_user", benchUser(i + 5));
    list << CommunityIdentityMap::comment(json);
  }
  return list;
}

// Builds the string that the bare layout breaks into lines, with the reply prefix only when
// replyUser is set. It has to stay equal to the text the detail shows, or the two benchmarks would
// measure different strings.
QString shownText(const CommunityComment& comment) {
  QString text;
  if (comment.replyUser) text = QStringLiteral("回复@") + comment.replyUser->name + QStringLiteral("：");
  text += comment.content;
  return text;
}

void BM_FeedDetailCommentRebuild(benchmark::State& state) {
  // The comments are built from JSON before the loop, so the time covers text work only.
  const auto shown = comments();
  for (auto _ : state) {
    double height = 0;
    for (const auto& comment : shown)
      height += TaviFeedDetailViewController::commentTextLayout(*comment, kTextWidth)->totalHeight();
    benchmark::DoNotOptimize(height);
  }
}
BENCHMARK(BM_FeedDetailCommentRebuild)->Unit(benchmark::kMillisecond);

void BM_FeedDetailBareQtLayout(benchmark::State& state) {
  const auto shown = comments();
  const QFont font = TaviFeedStyle::textFont().toQFont();
  QTextOption option;
  // Lines break at word boundaries where possible and inside a word otherwise, so a link too long
  // for one line still keeps to the width.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  for (auto _ : state) {
    double height = 0;
    for (const auto& comment : shown) {
      QTextLayout layout(shownText(*comment), font);
      layout.setTextOption(option);
      layout.beginLayout();
      // createLine returns an invalid line once the text is used up. The width must be set before
      // the height is read and before the next line is created, because it decides how much text
      // this line takes.
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(kTextWidth);
        height += line.height() + 2;
      }
      layout.endLayout();
    }
    benchmark::DoNotOptimize(height);
  }
}
BENCHMARK(BM_FeedDetailBareQtLayout)->Unit(benchmark::kMillisecond);

constexpr double kDetailScrollStep = 40;
// addDetailPost stores the post and its comments under this id and the scrolling benchmark opens
// the detail with it, so both must use the same one.
const QString kDetailPost = QStringLiteral("bench-detail");
const QStringList kCommenters{QStringLiteral("u1102"), QStringLiteral("u1106"), QStringLiteral("u1001")};

// arg replaces both %1 markers with i, so the floor number and the link agree. The QListView rows
// call this too, which keeps the comment texts equal on both sides.
QString detailCommentText(int i) {
  return QStringLiteral("第%1楼：说得对，下午一起去图书馆自习吧 http://www.example.com/%1").arg(i) +
         QStringLiteral("，顺便借两本书").repeated(i % 3);
}

void addDetailPost(CommunityStore& store) {
  const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  CommunityStore::Feed feed;
  feed.id = kDetailPost;
  feed.creator = QStringLiteral("u1102");
  feed.content = QStringLiteral("食堂新出的糖醋排骨大家吃了吗，图书馆三楼靠窗的位置今天又被占了，有没有一起早起占座的");
  for (int p = 0; p < 3; ++p) feed.images.append(QStringLiteral("post%1.png").arg(p + 1));
  feed.createTime = now;
  for (int l = 0; l < 12; ++l) feed.likes.append({QStringLiteral("liker%1").arg(l), now});
  store.addFeed(feed);
  for (int i = 0; i < kShownComments; ++i) {
    CommunityStore::Comment comment;
    comment.id = QStringLiteral("bench-detail-c%1").arg(i);
    comment.feed = kDetailPost;
    comment.creator = kCommenters.at(i % kCommenters.size());
    comment.content = detailCommentText(i);
    // The shift by one picks a commenter other than the creator: comment 3 is by u1102 and answers
    // u1106.
    if (i % 4 == 3) comment.replyUser = kCommenters.at((i + 1) % kCommenters.size());
    comment.createTime = now;
    store.addComment(comment);
  }
}

// Opens the detail and loads comment pages until all are shown, then lets every row's pictures arrive.
void loadAllComments(TaviFeedDetailViewController& detail, UIWindow& window) {
  RunLoop::main().runUntil([&] { return detail.isrefreshCommentFinish(); }, 30);
  // Stops at 200 comments or when no further page is offered, whichever comes first.
  while (detail.reloadComments().size() < kShownComments && detail.isHaveNextPage()) {
    bool answered = false;
    // The callback ignores its error argument, so a failed request ends the wait just as a
    // successful one does.
    detail.loadMoreData(*detail.refreshView(), [&](const NSError&) { answered = true; });
    RunLoop::main().runUntil([&] { return answered; }, 30);
  }
  auto table = detail.feedsTableView();
  // Steps of 300 are shorter than the 667-point window, so neighbouring stops overlap and rows
  // between them are not skipped. The maximum offset is read again at each stop, so a change in
  // content height is taken into account.
  for (CGFloat y = 0; y <= table->maximumContentOffset().y(); y += 300) {
    table->setContentOffset(CGPoint(0, y));
    window.layoutIfNeeded();
    RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 5);
  }
  RunLoop::main().runFor(1.5);
}

// The scale of 2 maps the 375 x 667 point screen onto the 750 x 1334 image. The painter ends with
// the function, before the caller reads the pixels.
void paintDetailFrame(QImage& frame) {
  QPainter painter(&frame);
  painter.scale(2, 2);
  Renderer::paintScreen(painter);
}

void BM_FeedDetailScrollFrame(benchmark::State& state) {
  UIScreen::mainScreen().reset();
  // Declared before the detail and the window, so it is destroyed after them and keeps running
  // while pages and pictures load.
  DevServer server;
  server.start();
  addDetailPost(*server.community());
  Settings::setValue(QStringLiteral("serverRoot"), server.rootUrl());
  auto detail = TaviFeedDetailViewController::initWithFeed(kDetailPost, QString(), QJsonObject());
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  window->setRootViewController(std::make_shared<UINavigationController>(detail));
  window->makeKeyAndVisible();
  loadAllComments(*detail, *window);
  auto table = detail->feedsTableView();
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  CGFloat y = 0;
  for (auto _ : state) {
    // Goes back to the top when the next step would pass the end: with a maximum of 100 the
    // offsets run 40, 80, 0, 40. Layout is inside the timed part, so preparing newly visible rows
    // counts towards the frame.
    y = y + kDetailScrollStep > table->maximumContentOffset().y() ? 0 : y + kDetailScrollStep;
    table->setContentOffset(CGPoint(0, y));
    window->layoutIfNeeded();
    paintDetailFrame(frame);
    benchmark::DoNotOptimize(frame.bits());
  }
  // Reads 200 when every page arrived; a smaller figure means the frames scrolled over a shorter
  // list.
  state.counters["comments"] = double(detail->reloadComments().size());
  UIWindow::resetAll();
}
BENCHMARK(BM_FeedDetailScrollFrame)->Unit(benchmark::kMicrosecond);

QImage detailPicture(const QColor& colour) {
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// The comment rows as a Qt developer would list them: round portrait, name, time, like icon and count, the
// wrapped text; the row's height follows its text. The first row is the post with its pictures and likers.
class DetailRowDelegate : public QStyledItemDelegate {
public:
  DetailRowDelegate() : picture_(detailPicture(QColor(180, 90, 160))), portrait_(detailPicture(QColor(250, 180, 40))) {}

  // Must leave room for what paint draws. With text 40 high, a comment row is 60 + 40 = 100, and
  // the post row is 80 + 40 + 90.9 + 50 = 260.9, cut to 260.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const double text = textHeight(option, index);
    return {375, int(index.row() == 0 ? 80 + text + kPictureSide + 50 : 60 + text)};
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRectF row = option.rect;
    p->fillRect(row, Qt::white);
    p->setRenderHint(QPainter::Antialiasing);
    // The image becomes a texture brush, so filling an ellipse gives a round portrait without a
    // clip path. The brush stays set for the liker circles further down.
    p->setBrush(portrait_);
    p->setPen(Qt::NoPen);
    p->drawEllipse(QRectF(row.left() + 15, row.top() + 11, 35, 35));
    p->setPen(QColor(51, 51, 51));
    p->drawText(QRectF(row.left() + 57, row.top() + 10, 243, 18), QStringLiteral("同学1"));
    p->setPen(QColor(102, 102, 102));
    p->drawText(QRectF(row.left() + 57, row.top() + 28, 243, 14), QStringLiteral("1小时前"));
    const QRectF text(row.left() + 57, row.top() + 47, kTextWidth, textHeight(option, index));
    p->setPen(QColor(51, 51, 51));
    p->drawText(text, Qt::TextWordWrap, index.data(Qt::DisplayRole).toString());
    if (index.row() == 0) {
      for (int i = 0; i < 3; ++i)
        p->drawImage(QRectF(text.left() + i * (kPictureSide + 5), text.bottom() + 10, kPictureSide, kPictureSide),
                     picture_);
      for (int i = 0; i < 8; ++i)
        p->drawEllipse(QRectF(row.left() + 15 + i * 35, text.bottom() + kPictureSide + 20, 25, 25));
    } else {
      p->drawImage(QRectF(row.right() - 65, row.top() + 10, 20, 20), picture_);
      p->setPen(QColor(153, 153, 153));
      p->drawText(QRectF(row.right() - 45, row.top() + 10, 40, 20), QStringLiteral("0"));
    }
    p->setPen(QColor(199, 199, 204));
    p->drawLine(QPointF(row.left(), row.bottom()), QPointF(row.right(), row.bottom()));
  }

private:
  // Hides the constant of the same name outside the class. The text starts 57 from the left and is
  // 303 wide, which leaves 15 on the right.
  static constexpr double kTextWidth = 375 - 72;
  static constexpr double kPictureSide = 0.3 * kTextWidth;

  // Shared by sizeHint and paint so that the row height and the text rectangle agree. The height
  // of 10000 is only a generous limit for the wrapped text, and the result is not cached, so each
  // paint measures again.
  double textHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return option.fontMetrics
        .boundingRect(QRect(0, 0, int(kTextWidth), 10000), Qt::TextWordWrap, index.data(Qt::DisplayRole).toString())
        .height();
  }

  QImage picture_;
  QImage portrait_;
};

void BM_FeedDetailScrollFrameQListView(benchmark::State& state) {
  QStandardItemModel model;
  // The post has to be row 0, since the delegate tells it from the comments by row number alone.
  // The model owns the appended items.
  model.appendRow(new QStandardItem(QStringLiteral("食堂新出的糖醋排骨大家吃了吗，图书馆三楼靠窗的位置今天又被占了")));
  for (int i = 0; i < kShownComments; ++i) model.appendRow(new QStandardItem(detailCommentText(i)));
  DetailRowDelegate delegate;
  ListViewPeer::run(state, model, delegate, {int(kDetailScrollStep)});
}
BENCHMARK(BM_FeedDetailScrollFrameQListView)->Unit(benchmark::kMicrosecond);

}  // namespace
