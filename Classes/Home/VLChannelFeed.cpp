/*
 * Fetches a channel's pages and keeps the first one on disk for the logged-in user. Both load
 * calls go through one request method, which picks the path and verb, drops stale or empty
 * answers, trims the page to what the channel still takes, and then advances the page number.
 * Cached and fetched pages pass through the same trimming, so the row count behind the end-of-list
 * state holds for either source.
 */
#include "VLChannelFeed.h"

#include "VLUserWhetherSubscriptionModel.h"

#include "Foundation/JSON.h"
#include "Foundation/JSONNulls.h"
#include "Foundation/PropertyList.h"
#include "Foundation/Sandbox.h"
#include "Foundation/SystemLog.h"
#include "Foundation/UserDefaults.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLListBound.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLServerBase.h"
#include "Other/VLWhetherLoginModel.h"

#include <QDir>
#include <QFile>
#include <memory>

VLChannelFeed::VLChannelFeed(qint64 itemNumber)
    : itemNumber_(itemNumber),
      filename_(QDir(Sandbox::cachesDirectory()).filePath(QStringLiteral("%1.plist").arg(itemNumber))) {}

bool VLChannelFeed::hasSubscription() const {
  return VLUserWhetherSubscriptionModel::currentUserWhetherSubscription(itemNumber_);
}

QString VLChannelFeed::ownerKey() const { return QStringLiteral("channelCacheOwner%1").arg(itemNumber_); }

std::optional<QJsonObject> VLChannelFeed::cacheRead() {
  const auto record = VLLoginSingle::newinstance();
  auto& defaults = UserDefaults::standardUserDefaults();
  // The stored owner must exist and match the current user before the file is opened. Its presence
  // is tested separately, because an integer read alone cannot tell a missing owner from a stored
  // number.
  if (!VLWhetherLoginModel::userWhetherLogin() || !defaults.objectForKey(ownerKey()).isValid() ||
      defaults.integerForKey(ownerKey()) != record->userID) {
    dropCache();
    return std::nullopt;
  }
  const auto file = PropertyList::dictionaryWithContentsOfFile(filename_);
  const QJsonValue cached =
      file ? QJsonObject::fromVariantMap(*file).value(QString::number(itemNumber_)) : QJsonValue();
  if (!cached.isObject()) return std::nullopt;
  // The cached page moves the number from 0 to 1; loadFirstPage sets 1 itself, so a reload after
  // the cache still starts at the first page.
  ++pageNumber_;
  return takeRows(cached.toObject(), true);
}

QJsonObject VLChannelFeed::takeRows(const QJsonObject& page, bool first) {
  const QJsonArray kept = rows_.take(jsonArray(page, u"result"), first);
  QJsonObject taken = page;
  // A key is rewritten where the reply held an array, so a missing or mistyped one is passed on as
  // it came and not turned into an empty list.
  if (page.value(QStringLiteral("result")).isArray()) taken.insert(QStringLiteral("result"), kept);
  // The page is cached as it is shown: banners past the carousel's few are neither kept nor read again.
  if (page.value(QStringLiteral("title")).isArray())
    taken.insert(QStringLiteral("title"), VLListBound::banners(jsonArray(page, u"title")));
  return taken;
}

void VLChannelFeed::writeCache(const QJsonObject& reply) {
  QJsonObject cacheDictionary;
  // Property lists have no null value, so JSON nulls are removed before the reply is written.
  cacheDictionary.insert(QString::number(itemNumber_), JSONNulls::dropped(reply));
  PropertyList::writeToFile(QJsonValue(cacheDictionary), filename_, true);
  // cacheRead shows the file to this user id alone, so the owner has to be stored along with every
  // write.
  UserDefaults::standardUserDefaults().setInteger(VLLoginSingle::newinstance()->userID, ownerKey());
}

void VLChannelFeed::dropCache() {
  QFile::remove(filename_);
  UserDefaults::standardUserDefaults().removeObjectForKey(ownerKey());
}

// For item 3, user 42, page 1 and a changed subscription the path ends in /page/mainPage/3/42/1/1;
// logged out it ends in /page/mainPageNoLogin/3/1/1, with no user id.
QString VLChannelFeed::pagePath(bool loggedIn, qint64 page, bool changed) const {
  const QString flag = changed ? QStringLiteral("1") : QStringLiteral("0");
  if (loggedIn)
    return QStringLiteral("%1/page/mainPage/%2/%3/%4/%5")
        .arg(VLServerBase::longBase())
        .arg(itemNumber_)
        .arg(VLLoginSingle::newinstance()->userID)
        .arg(page)
        .arg(flag);
  return QStringLiteral("%1/page/mainPageNoLogin/%2/%3/%4")
      .arg(VLServerBase::longBase())
      .arg(itemNumber_)
      .arg(page)
      .arg(flag);
}

void VLChannelFeed::loadFirstPage(PageHandler handler) {
  if (!VLWhetherLoginModel::userWhetherLogin()) dropCache();
  // Set before the request, which reads the number into its path. If the load fails it stays 1, so
  // a following load-more asks for page 1.
  pageNumber_ = 1;
  ++generation_;
  request(true, std::move(handler));
}

void VLChannelFeed::restart() {
  ++generation_;
  pageNumber_ = 0;
  // A fresh counter forgets both the rows taken and the ended state, so loadMore can ask again.
  rows_ = PagedRows();
}

void VLChannelFeed::loadMore(PageHandler handler) {
  if (ended()) {
    // Here the handler runs before loadMore returns, so callers must be ready for an immediate
    // answer.
    handler(std::nullopt, false);
    return;
  }
  request(false, std::move(handler));
}

void VLChannelFeed::request(bool first, PageHandler handler) {
  const bool loggedIn = VLWhetherLoginModel::userWhetherLogin();
  bool changed = false;
  if (first) {
    auto state = VLCommonSingleValueModel::newinstance();
    changed = state->isChangeInterest;
    // Read and cleared in one step, so one first-page request carries 1 and the next carries 0
    // unless the interests change again.
    state->isChangeInterest = false;
  }
  const QString path = pagePath(loggedIn, pageNumber_, changed);
  // A request keeps its feed alive until it answers.
  auto done = [self = shared_from_this(), generation = generation_, first, loggedIn, handler](const QJsonObject& reply) {
    // The generation was copied when the request was made: an answer from generation 4 that
    // arrives after a reload raised it to 5 is dropped before it touches rows, cache or page
    // number.
    if (generation != self->generation_ || jsonInteger(reply, u"isLast") != 0) {
      handler(std::nullopt, first);
      return;
    }
    const QJsonObject page = self->takeRows(reply, first);
    if (first && loggedIn) self->writeCache(page);
    ++self->pageNumber_;
    handler(page, first);
  };
  auto notAPage = [handler, first](const QJsonObject&) {
    NSLog(QStringLiteral("error:%1").arg(QStringLiteral("the channel page is not a dictionary")));
    handler(std::nullopt, first);
  };
  auto failed = [handler, first] { handler(std::nullopt, first); };
  pageRequest(loggedIn, path).onAccepted(done).onRefused(notAPage).onFailed(failed).send();
}

VLRequest VLChannelFeed::pageRequest(bool loggedIn, const QString& path) {
  if (loggedIn) return requests_.get(path);
  const auto& flat = VLLoginSingle::newinstance()->userInterestNoStructArray;
  // Item numbers 2 to 5 map to list positions 0 to 3, so item 3 reads position 1. A position
  // outside the list sends an empty choice.
  const qint64 g = itemNumber_ - 2;
  const auto focus = g >= 0 && g < flat.size() ? flat[g] : VLPostParametersModel::NodeList();
  return requests_.post(path, VLPostParametersModel::setNoLoginParameters(focus, itemNumber_));
}
