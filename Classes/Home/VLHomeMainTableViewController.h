#pragma once
// Page 0 ("推荐") of the "精选" tab's channel pager: the day's recommended articles as one grouped list of eight
// sections (three-tile block, five-tile block, five subject lists, with break images between them as section
// headers, a banner header above and a closing footer). It shows the last reply from its cache file at once,
// then asks the server, and again on each pull-down; a tapped article fills the article-to-open record and opens
// the article screen. A failed request keeps what is shown; a reply that is not a JSON object counts as failed.
// The cache is the Caches file "%ld.plist" of the item number, one key (the item number) holding the last reply.

#include "RecommendFiveDelegate.h"
#include "RecommendThreeDelegate.h"
#include "VLHomeAllData.h"
#include "VLHomeHeadViewDelegate.h"

#include "Other/BnrCycleScrollViewDelegate.h"
#include "Other/VLRequestSender.h"
#include "UIKit/UITableViewController.h"

#include <QJsonObject>
#include <memory>
#include <vector>

class VLDefineGifView;
class VLHomeHeadView;
class VLHomeScrollerView;

class VLHomeMainTableViewController : public UITableViewController,
                                      public BnrCycleScrollViewDelegate,
                                      public RecommendThreeDelegate,
                                      public RecommendFiveDelegate,
                                      public VLHomeHeadViewDelegate {
public:
  static constexpr qint64 kSectionCount = 8;
  static constexpr qint64 kFirstSubjectSection = 2;
  static constexpr qint64 kFooterSection = 7;
  static inline const QString kFooterText = QStringLiteral("今日的推荐暂告一段落,请到其他的分类继续浏览吧!");

  VLHomeMainTableViewController();

  qint64 itemNumber() const { return itemNumber_; }
  void setItemNumber(qint64 itemNumber) { itemNumber_ = itemNumber; }
  // The cache file, known once the view has loaded.
  QString filename() const { return filename_; }
  std::shared_ptr<VLHomeScrollerView> scrollerView() const { return scrollerView_; }
  std::shared_ptr<VLDefineGifView> defineGifView() const { return defineGifView_; }
  // The header view of break slot `slot` (0 to kBreakSlots - 1), made the first time its section shows.
  std::shared_ptr<VLHomeHeadView> sectionHead(qint64 slot);

  void addTopView();
  void addRefreshControl();
  void cacheRead();
  void showGifView();
  void loadRecommendData();
  // Whether the header of section 1 to 7 shows its break image.
  bool isHaveImage(qint64 section) const;
  void setDimViewWithView(VLHomeHeadView& view, const QString& andImageName);

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLHomeMainTableViewController"); }

  // UITableViewDataSource:
  qint64 numberOfSectionsInTableView(UITableView& tableView) override { return kSectionCount; }
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override;
  std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, qint64 section) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // BnrCycleScrollViewDelegate:
  void cycleScrollView(BnrCycleScrollView& cycleScrollView, qint64 didSelectItemAtIndex) override;
  // RecommendThreeDelegate, RecommendFiveDelegate, VLHomeHeadViewDelegate:
  void artViewTapActionWithartModel(const std::shared_ptr<VLHomeArticleModel>& model) override;
  void fiveViewTapActionWithartModel(const std::shared_ptr<VLHomeArticleModel>& model) override;
  void headViewTapActionWithartModel(const std::shared_ptr<VLHomeArticleModel>& model) override;

private:
  // Parses a reply (cached or fresh) and shows it.
  void showReply(const QJsonObject& reply);
  void removeGifView();
  void endRefreshing();
  void writeCache(const QJsonObject& reply);
  // The subject list of a section 2 to 6; null for a section the reply had no list for.
  const VLHomeArticleList* subjectList(qint64 section) const;
  // A tapped article: the analytics event, then the article screen.
  void openArticle(const std::shared_ptr<VLHomeArticleModel>& model);
  // Fills the article-to-open record and pushes the article screen (logged when there is none yet).
  void openArticleRecord(const std::shared_ptr<VLHomeArticleModel>& model);
  std::shared_ptr<UITableViewCell> subjectCell(UITableView& tableView, const NSIndexPath& indexPath);

  qint64 itemNumber_ = 0;
  std::vector<std::shared_ptr<VLHomeHeadView>> sectionHeadArr_;
  std::shared_ptr<VLHomeScrollerView> scrollerView_;
  std::shared_ptr<VLDefineGifView> defineGifView_;
  QString filename_;
  QJsonObject cacheDictionary_;
  VLRequestSender requests_{this};
};
