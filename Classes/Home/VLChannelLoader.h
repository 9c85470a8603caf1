#pragma once
// The loading of a category channel page over its list (a table or a collection view): the cached first page
// or the loading animation at the first reload, the first page at every reload, the next page on a pull-up, the
// empty state for a group without subscriptions. Paging and the cache are VLChannelFeed's; the page keeps its
// list and is told what to take and when to show it. Failed or empty ("isLast") answers keep what is shown; an
// answer to a first page that a newer reload replaced is dropped. Once the feed ends (a full list, a repeated
// page) the footer shows "no more" and asks for nothing until a first page starts the list again.

#include "VLColumnAllData.h"

#include "UIKit/UIGeometry.h"

#include <QJsonObject>
#include <functional>
#include <memory>

class RefreshFooter;
class UIScrollView;
class VLChannelFeed;
class VLDefineGifView;
class VLNoSubscriptionImageView;

class VLChannelLoader : public std::enable_shared_from_this<VLChannelLoader> {
public:
  // What the page does for the loader.
  struct Page {
    // Parses a reply into the page's list with `parser`; `first` replaces the list and takes the banners.
    std::function<void(const QJsonObject& reply, VLColumnAllData& parser, bool first)> take;
    // Empties the list and the banners.
    std::function<void()> clear;
    // Shows the banners taken last, or takes them away.
    std::function<void()> showBanner;
    // The list changed; `freshPage`: a first page from the server. The page reloads its list.
    std::function<void(bool freshPage)> didChange;
  };

  // Makes the load-more footer, the empty state at `emptyFrame` and the feed; VLChannelPage installs the pull-down.
  static std::shared_ptr<VLChannelLoader> make(qint64 itemNumber, const std::shared_ptr<UIScrollView>& list,
                                               const CGRect& emptyFrame, Page page);
  VLChannelLoader(qint64 itemNumber, const std::shared_ptr<UIScrollView>& list, const CGRect& emptyFrame, Page page);
  ~VLChannelLoader();

  // Parses a reply into a page's list of that shape (groups or articles): `first` replaces the list and banners.
  template <class List>
  static void takePage(const QJsonObject& reply, VLColumnAllData& parser, bool first, qint64 itemNumber, List& list,
                       VLColumnItemList& banners) {
    VLColumnList parsed = first ? List() : list;
    parser.setDataWithDictionary(reply, parsed, itemNumber);
    list = std::get<List>(parsed);
    if (first) banners = parser.title;
  }

  void updateFocus(bool& isFirstAddTable);
  void loadMoreTypeData();
  // Empties the list and the banners and drops the answers still awaited for them; the next reload starts as the
  // first did (`isFirstAddTable` set again).
  void dropList(bool& isFirstAddTable);

  qint64 pageNumber() const;
  QString filename() const;
  std::shared_ptr<VLNoSubscriptionImageView> noSubscriptionImageview() const { return noSubscriptionImageview_; }
  std::shared_ptr<VLDefineGifView> defineGifView() const { return defineGifView_; }
  std::shared_ptr<RefreshFooter> footer() const { return footer_; }

private:
  void cacheRead();
  void showGifView();
  void removeGifView();
  void showEmptyState();
  void loadFirstPage();
  void showFirstPage(const QJsonObject& reply);
  void endRefreshing();
  // The footer shows the end once the feed takes no further page, and loads more again after a fresh start.
  void showWhetherEnded();

  qint64 itemNumber_;
  std::weak_ptr<UIScrollView> list_;
  Page page_;
  std::shared_ptr<VLChannelFeed> feed_;
  std::shared_ptr<VLColumnAllData> columnAllData_;
  std::shared_ptr<VLNoSubscriptionImageView> noSubscriptionImageview_;
  std::shared_ptr<VLDefineGifView> defineGifView_;
  std::shared_ptr<RefreshFooter> footer_;
};
