#pragma once
// The paging protocol and page cache of a category channel (item numbers 2 to 5), shared by its pages. The
// first page is asked for with page number 1 and a trailing change flag (1 once after the user changed the
// group's subscriptions, else 0); further pages with 0. A logged-in user's pages are a GET with the user id, a
// logged-out user's a POST with the chosen categories. A reply whose "isLast" is non-zero carries no page: the
// page number stays and the next pull asks for the same page again. A reply that is not a JSON object counts as
// failed. The cache is the Caches file "%ld.plist" (one key, the item number, holding the first-page reply),
// written only for a logged-in user and shown only to that user: it is dropped when nobody is logged in or
// another user is. Every first-page load makes the answers still awaited stale: they are handed over as no page
// and change neither the page number nor the cache. The server is outside input: a channel keeps at most
// PagedRows::kMaxRows articles over its pages, and a page that repeats the one before adds none; either ends the
// channel (`ended`), which asks for no further page until a first page starts it again. A page's banners are cut
// to the carousel's few (VLListBound::kMaxBanners) before it is shown or cached.

#include "Foundation/PagedRows.h"
#include "Other/VLRequestSender.h"

#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class VLChannelFeed : public std::enable_shared_from_this<VLChannelFeed> {
public:
  // A page to show (`first`: it replaces the list), or nothing when `reply` is empty (failed or no page). A page
  // shown holds only the articles the channel still takes.
  using PageHandler = std::function<void(const std::optional<QJsonObject>& reply, bool first)>;

  // Held by a shared pointer: requests keep it alive.
  explicit VLChannelFeed(qint64 itemNumber);

  qint64 itemNumber() const { return itemNumber_; }
  // The page number the next load-more asks for; 0 until a first page is shown.
  qint64 pageNumber() const { return pageNumber_; }
  QString filename() const { return filename_; }
  // No further page adds articles: the list is full or a page repeated the one before.
  bool ended() const { return rows_.ended(); }

  // Whether the current user subscribes anything in the channel's group.
  bool hasSubscription() const;
  // The cached first page of the current logged-in user, counting as shown (page number + 1).
  std::optional<QJsonObject> cacheRead();
  // First page and next page; `handler` runs once with the outcome.
  void loadFirstPage(PageHandler handler);
  void loadMore(PageHandler handler);
  // Starts over, as before the first page: the answers still awaited are handed over as no page.
  void restart();

  // The request path of a page: first pages carry the change flag, further pages 0.
  QString pagePath(bool loggedIn, qint64 page, bool changed) const;

private:
  void request(bool first, PageHandler handler);
  // A logged-in user's page is a GET, a logged-out user's a POST with the chosen categories.
  VLRequest pageRequest(bool loggedIn, const QString& path);
  // The page with only the articles the channel still takes; `first` starts the count again.
  QJsonObject takeRows(const QJsonObject& page, bool first);
  void writeCache(const QJsonObject& reply);
  void dropCache();
  QString ownerKey() const;

  qint64 itemNumber_;
  qint64 pageNumber_ = 0;
  // Counts the first-page loads; an answer counts only if no newer one started after its request.
  quint64 generation_ = 0;
  QString filename_;
  PagedRows rows_;
  VLRequestSender requests_{nullptr};
};
