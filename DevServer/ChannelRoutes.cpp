#include "ChannelRoutes.h"

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "BoundedInteger.h"
#include "CategoryRoutes.h"
#include "CategoryTree.h"
#include "DevServer.h"
#include "SamplePicture.h"

#include <QFont>
#include <QImage>
#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <mutex>

namespace {

using ChannelCategory = CategoryTree::Category;

// What a channel lists for a request that names no subscriptions: four categories of its group.
QList<ChannelCategory> sampleCategories(qint64 itemNumber) {
  QList<ChannelCategory> categories;
  const qint64 group = itemNumber - ChannelRoutes::kFirstChannel;
  if (group < 0 || group >= CategoryTree::kGroupCount) return categories;
  for (qint64 id : CategoryTree::sampleIds(int(group)))
    if (const auto category = CategoryTree::find(id)) categories.append(*category);
  return categories;
}

// The subscribed categories of the channel's group, in the order given, each once; ids of other groups are not
// its.
QList<ChannelCategory> subscribedCategories(qint64 itemNumber, const QList<qint64>& subscribed) {
  QList<ChannelCategory> categories;
  QList<qint64> taken;
  for (qint64 id : subscribed) {
    const auto category = CategoryTree::find(id);
    if (!category || category->group != itemNumber - ChannelRoutes::kFirstChannel || taken.contains(id)) continue;
    taken.append(id);
    categories.append(*category);
  }
  return categories;
}

bool isChannel(qint64 itemNumber) {
  return itemNumber >= ChannelRoutes::kFirstChannel && itemNumber <= ChannelRoutes::kLastChannel;
}

// The categories each logged-in user pinned, per channel, the latest first. Handlers run on the server thread.
class ChannelPins {
public:
  QList<qint64> pinned(qint64 userId, qint64 itemNumber) const {
    std::lock_guard lock(mutex_);
    return pins_.value(key(userId, itemNumber));
  }
  // False for a body without a user, a channel or a category of the tree.
  bool change(const QJsonObject& body, bool pin) {
    const qint64 userId = BoundedInteger::field(body, "userId", 0);
    const qint64 itemNumber = BoundedInteger::field(body, "firstType", 0);
    const auto thirdType = BoundedInteger::fromText(body.value("thirdType").toString());
    if (userId <= 0 || !isChannel(itemNumber) || !thirdType || !CategoryRoutes::inTree(*thirdType))
      return false;
    std::lock_guard lock(mutex_);
    auto& list = pins_[key(userId, itemNumber)];
    list.removeAll(*thirdType);
    if (pin) list.prepend(*thirdType);
    return true;
  }

private:
  static QString key(qint64 userId, qint64 itemNumber) { return QStringLiteral("%1/%2").arg(userId).arg(itemNumber); }
  mutable std::mutex mutex_;
  QHash<QString, QList<qint64>> pins_;
};

// A logged-out user's subscriptions come with the request: "focusStr", the category ids. Without that list the
// request names none.
std::optional<QList<qint64>> requestedCategories(const QJsonValue& body) {
  const QJsonValue focus = body.toObject().value("focusStr");
  if (!focus.isArray()) return std::nullopt;
  QList<qint64> ids;
  for (const QJsonValue& id : focus.toArray())
    if (const auto number = BoundedInteger::fromJson(id)) ids.append(*number);
  return ids;
}

struct ChannelPicture {
  int width;
  int height;
  QColor colour;
};

// Shapes from wide to tall, so the cascade's columns differ.
const QList<ChannelPicture>& channelPictures() {
  static const QList<ChannelPicture> pictures{
      {600, 400, QColor(255, 209, 69)}, {400, 600, QColor(58, 134, 255)}, {500, 500, QColor(233, 84, 62)},
      {640, 360, QColor(46, 170, 110)}, {480, 720, QColor(142, 80, 200)}, {720, 480, QColor(40, 160, 190)},
  };
  return pictures;
}

QString channelPictureName(int index) { return QStringLiteral("channel%1.png").arg(index); }

// The channel page's banner is the screen width by nine sixteenths of it, and its carousel fills that frame: a
// banner's picture has that shape, in the colours of the others.
constexpr int kBannerPictureWidth = 750;
constexpr int kBannerPictureHeight = 422;

QString bannerPictureName(int index) { return QStringLiteral("channel-banner%1.png").arg(index); }

QByteArray drawChannelPicture(const ChannelPicture& picture, int index) {
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  image.fill(picture.colour);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 70));
  painter.drawEllipse(QPointF(picture.width * 0.3, picture.height * 0.35), picture.width * 0.22, picture.width * 0.22);
  painter.setBrush(QColor(0, 0, 0, 40));
  painter.drawRect(QRectF(0, picture.height * 0.7, picture.width, picture.height * 0.3));
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(picture.width / 8);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("图 %1").arg(index + 1));
  painter.end();
  return SamplePicture::png(image);
}

const QStringList& channelTitleWords() {
  static const QStringList words{
      QStringLiteral("入门指南"),     QStringLiteral("十个小技巧"),
      QStringLiteral("学长的经验谈"), QStringLiteral("常见误区"),
      QStringLiteral("一周计划"),     QStringLiteral("读书笔记"),
      QStringLiteral("实战案例分析"), QStringLiteral("从零开始的长路与坚持"),
  };
  return words;
}

// A channel article's id names its category, so that its page and a collection of it carry the title the list
// showed, whatever order a user's subscriptions and pins gave the list.
constexpr qint64 kChannelArticleIdBase = 1'000'000;
constexpr qint64 kArticleIdsPerCategory = 10'000;
// Page 0 is the first page's banner, whose articles are numbered from 50.
constexpr qint64 kFirstBannerIndex = 50;
constexpr qint64 kBannerCount = 3;
constexpr qint64 kRowsPerPage = 4;

QJsonObject channelArticle(qint64 page, qint64 index, const ChannelCategory& category, const QString& rootUrl) {
  const qint64 pageId = kChannelArticleIdBase + category.thirdType * kArticleIdsPerCategory + page * 100 + index;
  const int picture = int(pageId % channelPictures().size());
  const QString pictureName = page == 0 ? bannerPictureName(picture) : channelPictureName(picture);
  const QString& name = category.name;
  return QJsonObject{
      {"pageId", pageId},
      {"secondType", category.secondType},
      {"thirdTypeName", name},
      {"pageTitle",
       QString(name + QStringLiteral("：") + channelTitleWords().at(int(pageId % channelTitleWords().size())))},
      {"imageSrc", QString(rootUrl + QStringLiteral("/channel-images/") + pictureName)},
      {"readNumber", 50 + pageId * 13 % 700},
      // The rows' date labels are 40 to 50 points wide: month and day.
      {"pageDate", QStringLiteral("03-%1").arg(10 + page, 2, 10, QLatin1Char('0'))},
      {"infoImgType", index == 0 ? 1 : 0},
  };
}

}  // namespace

qint64 ChannelRoutes::pageCount(qsizetype categoryCount) {
  return std::max<qint64>(kPageCount, (categoryCount + 1) / 2);
}

QJsonObject ChannelRoutes::channelPage(qint64 itemNumber, qint64 page, const QString& rootUrl,
                                       const QList<qint64>& pinnedThirdTypes,
                                       const std::optional<QList<qint64>>& subscribed) {
  auto categories = subscribed ? subscribedCategories(itemNumber, *subscribed) : sampleCategories(itemNumber);
  // Pinned categories lead, the latest pinned first; the others keep their order.
  std::stable_sort(categories.begin(), categories.end(), [&](const ChannelCategory& a, const ChannelCategory& b) {
    const qsizetype pa = pinnedThirdTypes.indexOf(a.thirdType), pb = pinnedThirdTypes.indexOf(b.thirdType);
    return pa >= 0 && (pb < 0 || pa < pb);
  });
  if (page < 1 || page > pageCount(categories.size()) || categories.isEmpty())
    return QJsonObject{{"isLast", 1}, {"result", QJsonArray()}, {"title", QJsonArray()}};
  // Page 1 runs A, B, A, B; each later page brings the next two categories around one seen before, so that the
  // pages list every category. A channel of fewer categories takes them round again.
  const int count = int(categories.size());
  QList<int> order{0, 1 % count, 0, 1 % count};
  if (page > 1) order = {int(2 * (page - 1)) % count, 0, int(2 * (page - 1) + 1) % count};
  QJsonArray result;
  for (int i = 0; i < order.size(); ++i)
    result.append(channelArticle(page, i, categories.at(order.at(i)), rootUrl));
  QJsonArray title;
  if (page == 1) {
    for (int i = 0; i < kBannerCount; ++i)
      title.append(channelArticle(0, kFirstBannerIndex + i, categories.at(i % count), rootUrl));
  }
  return QJsonObject{{"isLast", 0}, {"result", result}, {"title", title}};
}

std::optional<CategoryTree::Category> ChannelRoutes::listedCategory(qint64 pageId) {
  if (pageId < kChannelArticleIdBase) return std::nullopt;
  const auto category = CategoryTree::find((pageId - kChannelArticleIdBase) / kArticleIdsPerCategory);
  if (!category) return std::nullopt;
  const qint64 page = pageId % kArticleIdsPerCategory / 100, index = pageId % 100;
  const bool banner = page == 0 && index >= kFirstBannerIndex && index < kFirstBannerIndex + kBannerCount;
  const qint64 pages = pageCount(CategoryTree::ofGroup(category->group).size());
  if (!banner && (page < 1 || page > pages || index >= kRowsPerPage)) return std::nullopt;
  return category;
}

std::optional<QJsonObject> ChannelRoutes::listedArticle(qint64 pageId, const QString& rootUrl) {
  const auto category = listedCategory(pageId);
  if (!category) return std::nullopt;
  return channelArticle(pageId % kArticleIdsPerCategory / 100, pageId % 100, *category, rootUrl);
}

QJsonArray ChannelRoutes::everyListableArticle(const QString& rootUrl) {
  QJsonArray articles;
  for (int group = 0; group < CategoryTree::kGroupCount; ++group) {
    const QList<ChannelCategory>& categories = CategoryTree::ofGroup(group);
    const qint64 pages = pageCount(categories.size());
    for (const ChannelCategory& category : categories) {
      for (qint64 index = kFirstBannerIndex; index < kFirstBannerIndex + kBannerCount; ++index)
        articles.append(channelArticle(0, index, category, rootUrl));
      for (qint64 page = 1; page <= pages; ++page) {
        for (qint64 index = 0; index < kRowsPerPage; ++index)
          articles.append(channelArticle(page, index, category, rootUrl));
      }
    }
  }
  return articles;
}

void ChannelRoutes::install(DevServer& server, const std::shared_ptr<AccountStore>& accounts) {
  auto drawn = std::make_shared<QMap<QString, QByteArray>>();
  for (int i = 0; i < channelPictures().size(); ++i) {
    const ChannelPicture& picture = channelPictures().at(i);
    drawn->insert(channelPictureName(i), drawChannelPicture(picture, i));
    drawn->insert(bannerPictureName(i),
                  drawChannelPicture({kBannerPictureWidth, kBannerPictureHeight, picture.colour}, i));
  }
  const QString base = DevServer::longBasePath();
  DevServer* host = &server;
  auto pins = std::make_shared<ChannelPins>();
  server.addJsonRoute(
      "GET", base + "/page/mainPage/%ld/%ld/%ld/%ld", [host, pins, accounts](const DevServerRequest& request) {
        const qint64 item = request.integerArgument(0);
        const qint64 reader = AccountRoutes::actingUser(request, *accounts, request.integerArgument(1));
        return channelPage(item, request.integerArgument(2), host->rootUrl(), pins->pinned(reader, item),
                           accounts->focusGroup(reader, int(item - kFirstChannel)));
      });
  server.addJsonRoute("POST", base + "/page/mainPageNoLogin/%ld/%ld/%ld", [host](const DevServerRequest& request) {
    return channelPage(request.integerArgument(0), request.integerArgument(1), host->rootUrl(), {},
                       requestedCategories(request.json()));
  });
  server.addJsonRoute("POST", base + "/user/topThirdType", [pins, accounts](const DevServerRequest& request) {
    const bool changed = pins->change(AccountRoutes::actingBody(request, *accounts, "userId"), true);
    return QJsonObject{{"topThirdTypeResult", changed ? 1 : 0}};
  });
  server.addJsonRoute("POST", base + "/user/removeTopThirdType", [pins, accounts](const DevServerRequest& request) {
    const bool changed = pins->change(AccountRoutes::actingBody(request, *accounts, "userId"), false);
    return QJsonObject{{"removeTopThirdTypeResult", changed ? 1 : 0}};
  });
  server.addRoute("GET", "/channel-images/{name}", [drawn](const DevServerRequest& request) {
    const auto found = drawn->constFind(request.arguments.value(0));
    if (found == drawn->constEnd()) return DevServerReply::error(404);
    return DevServerReply::data("image/png", *found);
  });
}
