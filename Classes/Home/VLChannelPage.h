#pragma once
// What the category channel pages (the grouped tables and the interest cascade) share over their lists: the item
// number, the banner carousel over the list, the pull-down and the loader (VLChannelLoader) that fills both, and the
// page views the analytics count. A page gives its screen and says how a reply enters its list and how the list
// and the banner show.

#include "VLColumnAllData.h"

#include "Other/BnrCycleScrollViewDelegate.h"
#include "UIKit/UIGeometry.h"

#include <QJsonObject>
#include <memory>

class RefreshFooter;
class UIScrollView;
class UIViewController;
class VLChannelLoader;
class VLColumnScrollerView;
class VLDefineGifView;
class VLNoSubscriptionImageView;

class VLChannelPage : public BnrCycleScrollViewDelegate {
public:
  VLChannelPage();
  ~VLChannelPage() override;

  qint64 itemNumber() const { return itemNumber_; }
  void setItemNumber(qint64 itemNumber) { itemNumber_ = itemNumber; }
  bool isFirstAddTable() const { return isFirstAddTable_; }
  void setIsFirstAddTable(bool isFirstAddTable) { isFirstAddTable_ = isFirstAddTable; }

  // Reloads the first page (the container's "FOCUS_UPDATE_%d" and the pull-down).
  void updateFocus();
  void loadMoreTypeData();
  // The account the list was loaded for is gone: the list goes at once, and the next reload starts afresh.
  void dropList();

  const VLColumnItemList& columnScrollerImageArray() const { return columnScrollerImageArray_; }
  qint64 pageNumber() const;
  QString filename() const;
  std::shared_ptr<VLColumnScrollerView> scrollerView() const { return scrollerView_; }
  std::shared_ptr<VLNoSubscriptionImageView> noSubscriptionImageview() const;
  std::shared_ptr<VLDefineGifView> defineGifView() const;
  std::shared_ptr<RefreshFooter> footer() const;

  // BnrCycleScrollViewDelegate:
  void cycleScrollView(BnrCycleScrollView& cycleScrollView, qint64 didSelectItemAtIndex) override;

protected:
  // The banner, the pull-down on `list` and the loader, whose empty state starts `emptyStateRise` above the
  // screen's middle; `self` is the page itself, held weakly by what outlives a call.
  void setUpChannel(const std::shared_ptr<VLChannelPage>& self, const std::shared_ptr<UIScrollView>& list,
                    CGFloat emptyStateRise);
  static void beginPageViews();
  static void endPageViews();

  // The screen the page is, which opens the banner's articles.
  virtual UIViewController& channelScreen() = 0;
  // Parses a reply into the page's list (VLChannelLoader::takePage); `first` replaces it and the banners.
  virtual void takeReply(const QJsonObject& reply, VLColumnAllData& parser, bool first) = 0;
  // Empties the page's list once the banners are emptied, and shows both.
  virtual void clearList() = 0;
  // Shows the banners taken last, or takes them away.
  virtual void showBanner() = 0;
  // The list changed; `freshPage`: a first page from the server.
  virtual void pageDidChange(bool freshPage) = 0;

  VLColumnItemList columnScrollerImageArray_;
  std::shared_ptr<VLColumnScrollerView> scrollerView_;

private:
  qint64 itemNumber_ = 0;
  bool isFirstAddTable_ = false;
  std::shared_ptr<VLChannelLoader> loader_;
};
