// The comment notices list: 200 comments from the service's answer to their row models (the comment text with its
// reply mention and the quoted post, two rich texts each), next to a bare QTextLayout breaking the same two texts
// at the same widths (target: within 2x); and one frame of the list scrolling, rows drawn from their models, next
// to a Qt Widgets QListView whose delegate draws the same rows (target: at most 4 ms and no slower).

#include "ListViewPeer.h"

#include "Community/Feeds/TaviCommentModle.h"
#include "Community/Feeds/TaviNoticeQuote.h"
#include "Community/Feeds/TaviSysCommentTableView.h"
#include "Kits/CommunityIdentityMap.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIWindow.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <benchmark/benchmark.h>

namespace {

// All four benchmarks draw on this many comments through noticeAnswer().
constexpr int kNoticeCount = 200;
constexpr float kNoticeWidth = 375;
constexpr double kNoticeScrollStep = 40;

// Id and name come from the same remainder, so an id never appears with two names. Seeds 2 and 55
// both give nu2.
QJsonObject noticeUser(int seed) {
  return {{"uid", QStringLiteral("nu%1").arg(seed % 53)}, {"name", QStringLiteral("同学%1").arg(seed % 53)}};
}

// A reply to a user, on a post that mentions a user and names a topic.
QJsonObject noticeComment(int seed) {
  // The repeat count varies the quote's length, and the mention in the text names the same user as
  // related_user. Seed 55 repeats the first phrase 4 times and mentions user 2, with nu2 as
  // related_user and nu5 as creator.
  const QJsonObject feed{
      {"id", QStringLiteral("nbf%1").arg(seed)},
      {"content", QString(QStringLiteral("期末复习资料整理好了，").repeated(1 + seed % 4) +
                          QStringLiteral("@同学%1 需要的话留言 #考研交流# 一起加油").arg(seed % 53))},
      {"creator", noticeUser(seed + 3)},
      {"topics", QJsonArray{QJsonObject{{"id", "nbt1"}, {"name", "考研交流"}}}},
      {"related_user", QJsonArray{noticeUser(seed)}}};
  // The seeds + 1, + 2 and + 3 make the comment's author, the user replied to and the post's
  // author three different users. Odd seeds double the text, so row heights differ.
  return {{"id", QStringLiteral("nbc%1").arg(seed)},
          {"content", QStringLiteral("说得太对了，明天一起去图书馆[smile]").repeated(1 + seed % 2)},
          {"creator", noticeUser(seed + 1)},
          {"reply_user", noticeUser(seed + 2)},
          {"feed", feed},
          {"create_time", "2026-03-02 13:05:00"}};
}

CommunityList noticeAnswer() {
  CommunityList list;
  for (int i = 0; i < kNoticeCount; ++i) list.append(CommunityIdentityMap::comment(noticeComment(i)));
  return list;
}

// The JSON has become records before the loop, so only building the row models is timed. Summing
// the heights gives DoNotOptimize a result that depends on every model.
void BM_CommentNoticeModels(benchmark::State& state) {
  const QList<CommunityCommentRef> comments = communityRecordsOf<CommunityCommentRef>(noticeAnswer());
  for (auto _ : state) {
    double height = 0;
    for (const auto& comment : comments)
      height += TaviCommentModle::commentModelWithComment(comment, kNoticeWidth, 20)->totalHeight();
    benchmark::DoNotOptimize(height);
  }
}
BENCHMARK(BM_CommentNoticeModels)->Unit(benchmark::kMillisecond);

// Returns the summed height of the wrapped lines. createLine() gives an invalid line once the text
// is used up, which ends the loop. Each line needs its width before its height is read and before
// the next one is created, since the width decides where the text breaks.
double bareNoticeHeight(const QString& text, const QFont& font, double width) {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  QTextLayout layout(text, font);
  layout.setTextOption(option);
  layout.beginLayout();
  double height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    height += line.height();
  }
  layout.endLayout();
  return height;
}

void BM_CommentNoticeBareQtLayout(benchmark::State& state) {
  const QList<CommunityCommentRef> comments = communityRecordsOf<CommunityCommentRef>(noticeAnswer());
  const QFont font = TaviNoticeQuote::font(14).toQFont();
  // The column is 315, which gives 295 for the comment and 311 for the quote. NoticeRowDelegate
  // wraps at the same two widths.
  const double column = kNoticeWidth - 60;
  for (auto _ : state) {
    double height = 0;
    for (const auto& comment : comments) {
      // Both strings are made inside the loop, so composing them counts towards the time as well
      // as breaking the lines.
      height += bareNoticeHeight(TaviCommentModle::commentTextOf(*comment), font, column - 20);
      height += bareNoticeHeight(TaviNoticeQuote::textOf(comment->feed), font, column - 4);
    }
    benchmark::DoNotOptimize(height);
  }
}
BENCHMARK(BM_CommentNoticeBareQtLayout)->Unit(benchmark::kMillisecond);

void BM_CommentNoticeScrollFrame(benchmark::State& state) {
  UIScreen::mainScreen().reset();
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  auto table = TaviTableView::create<TaviSysCommentTableView>(CGRectMake(0, 0, 375, 667));
  window->addSubview(table);
  window->makeKeyAndVisible();
  // Hands the records to the table's own handler, as an answer without an error, rather than
  // setting its models directly. The callback then reloads the table.
  table->handleServerDataWithData(noticeAnswer(), NSError(), [&] { table->reloadData(); });
  window->layoutIfNeeded();
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  CGFloat y = 0;
  for (auto _ : state) {
    // The limit is read again for each frame. With a maximum of 100 the offsets run 40, 80, 0, 40.
    y = y + kNoticeScrollStep > table->maximumContentOffset().y() ? 0 : y + kNoticeScrollStep;
    table->setContentOffset(CGPoint(0, y));
    window->layoutIfNeeded();
    QPainter painter(&frame);
    painter.scale(2, 2);
    Renderer::paintScreen(painter);
    // The painter is still in scope here, so it has to be ended before the pixels are read.
    painter.end();
    benchmark::DoNotOptimize(frame.bits());
  }
  // A value below 200 would mean that the table scrolled through fewer rows than the peer.
  state.counters["rows"] = double(table->commentModles().size());
  UIWindow::resetAll();
}
BENCHMARK(BM_CommentNoticeScrollFrame)->Unit(benchmark::kMicrosecond);

// The same rows as a Qt developer would list them: portrait, name and time, the wrapped comment, the quote on a
// grey box; the row's height follows both texts.
class NoticeRowDelegate : public QStyledItemDelegate {
public:
  // Has to cover what paint() stacks: 40 for the header, the comment, then the quote's box with 10
  // of padding, leaving 25 below. A comment 32 high and a quote 48 high give 155, with the box
  // from 72 to 130.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {375, int(40 + textHeight(option, index, 0) + textHeight(option, index, 1) + 35)};
  }
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRectF row = option.rect;
    p->fillRect(row, Qt::white);
    p->setBrush(QColor(240, 200, 210));
    p->setPen(Qt::NoPen);
    p->drawEllipse(QRectF(row.left() + 10, row.top() + 10, 30, 30));
    p->setPen(QColor(0, 0, 0));
    p->drawText(QRectF(row.left() + 50, row.top() + 10, 195, 30), Qt::AlignVCenter, QStringLiteral("同学1"));
    p->setPen(QColor(102, 102, 102));
    p->drawText(QRectF(row.left() + 245, row.top() + 10, 120, 30), Qt::AlignRight | Qt::AlignVCenter,
                QStringLiteral("1小时前"));
    // Measured again while painting, because the quote's box starts where the comment ends.
    const double comment = textHeight(option, index, 0);
    p->setPen(QColor(51, 51, 51));
    p->drawText(QRectF(row.left() + 50, row.top() + 40, kColumn - 20, comment), Qt::TextWordWrap, text(index, 0));
    const double quote = textHeight(option, index, 1);
    p->fillRect(QRectF(row.left() + 50, row.top() + 40 + comment, kColumn, quote + 10), QColor(245, 245, 245));
    // The text starts 10 below the top of the box and 2 in from its left; the 4 taken off the
    // width leave 2 on the right as well.
    p->drawText(QRectF(row.left() + 52, row.top() + 50 + comment, kColumn - 4, quote), Qt::TextWordWrap,
                text(index, 1));
    p->setPen(QColor(199, 199, 204));
    p->drawLine(QPointF(row.left(), row.bottom()), QPointF(row.right(), row.bottom()));
  }

private:
  static constexpr double kColumn = 375 - 60;
  static QString text(const QModelIndex& index, int which) {
    return index.data(which == 0 ? Qt::DisplayRole : Qt::UserRole).toString();
  }
  // The widths must equal those of the rectangles in paint(); otherwise the text would wrap
  // differently from the way it was measured and no longer fit its row.
  double textHeight(const QStyleOptionViewItem& option, const QModelIndex& index, int which) const {
    const int width = int(which == 0 ? kColumn - 20 : kColumn - 4);
    return option.fontMetrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text(index, which)).height();
  }
};

// The items are filled before the run with the same two strings that the bare layout benchmark
// breaks. They are plain text, so the delegate draws mentions and topics like any other words.
void BM_CommentNoticeScrollFrameQListView(benchmark::State& state) {
  QStandardItemModel model;
  for (const auto& comment : communityRecordsOf<CommunityCommentRef>(noticeAnswer())) {
    auto* item = new QStandardItem(TaviCommentModle::commentTextOf(*comment));
    item->setData(TaviNoticeQuote::textOf(comment->feed), Qt::UserRole);
    model.appendRow(item);
  }
  NoticeRowDelegate delegate;
  ListViewPeer::run(state, model, delegate, {int(kNoticeScrollStep)});
}
BENCHMARK(BM_CommentNoticeScrollFrameQListView)->Unit(benchmark::kMicrosecond);

}  // namespace
