#pragma once
// The community's emoji keyboard: the emoji of one category on horizontally paged grids of 3 x 7 (20 emoji and
// the backspace key a page), the page dots below. The emoji come from the bundle's "TaviSDKResources.bundle/
// EmojisList.plist", whose "People" value is one string of emoji separated by spaces; a missing file or key
// gives no pages and hides the dots. Only the current page and its two neighbours are filled, and page views
// two or more pages away are reused first, so a handful exist however many pages there are.
//
// Made with `initWithFrame` (it must be shared before it is the delegate of its scroller and pages); the comment
// bar of the feeds layer reaches it through TaviEmojiKeyboardInput, whose maker registerMaker installs.

#include "TaviEmojiPageViewDelegate.h"

#include "Community/Feeds/TaviEmojiKeyboardInput.h"

#include "UIKit/UIScrollViewDelegate.h"
#include "UIKit/UIView.h"

#include <QHash>
#include <QStringList>
#include <optional>
#include <memory>
#include <vector>

class TaviEmojiPageView;
class UIPageControl;
class UIScrollView;

class TaviEmojiKeyboardView : public UIView,
                              public TaviEmojiKeyboardInput,
                              public UIScrollViewDelegate,
                              public TaviEmojiPageViewDelegate {
public:
  static constexpr int kEmojisPerPage = 20;
  static constexpr double kDefaultHeight = 216;

  static std::shared_ptr<TaviEmojiKeyboardView> initWithFrame(
      const CGRect& frame, std::weak_ptr<TaviEmojiKeyboardViewDataSource> dataSource = {});
  // Makes this keyboard the one TaviEmojiKeyboardInput::make hands out.
  static void registerMaker();
  // The category names by index; another index has no name.
  static QString categoryNameAtIndex(qint64 index);

  explicit TaviEmojiKeyboardView(const CGRect& frame);

  std::weak_ptr<TaviEmojiKeyboardViewDelegate> delegate() const { return delegate_; }
  std::weak_ptr<TaviEmojiKeyboardViewDataSource> dataSource() const { return dataSource_; }
  std::shared_ptr<UIPageControl> pageControl() const { return pageControl_; }
  std::shared_ptr<UIScrollView> emojiPagesScrollView() const { return emojiPagesScrollView_; }
  const std::vector<std::shared_ptr<TaviEmojiPageView>>& pageViews() const { return pageViews_; }
  QString category() const { return category_; }
  // The emoji of the category, loaded on first use.
  QStringList emojiListForCategory(const QString& category);
  qint64 numberOfPagesForCategory(const QString& category);

  // TaviEmojiKeyboardInput:
  std::shared_ptr<UIView> keyboardView() override { return sharedView(); }
  void setDelegate(std::weak_ptr<TaviEmojiKeyboardViewDelegate> delegate) override { delegate_ = std::move(delegate); }

  // UIView:
  QString className() const override { return QStringLiteral("TaviEmojiKeyboardView"); }
  void layoutSubviews() override;

  // UIScrollViewDelegate:
  void scrollViewDidScroll(UIScrollView& scrollView) override;

  // TaviEmojiPageViewDelegate:
  void emojiPageView(TaviEmojiPageView& page, const QString& emoji) override;
  void emojiPageViewDidPressBackSpace(TaviEmojiPageView& page) override;

private:
  void setUp(std::weak_ptr<TaviEmojiKeyboardViewDataSource> dataSource);
  void loadEmojis();
  void placePageControl(qint64 pages);
  void showPage(qint64 page);
  bool hasPageViewAt(qint64 index) const;
  std::shared_ptr<TaviEmojiPageView> reusablePageView();
  qint64 pageIndexOf(const TaviEmojiPageView& view) const;
  void pageControlTapped();

  std::weak_ptr<TaviEmojiKeyboardViewDelegate> delegate_;
  std::weak_ptr<TaviEmojiKeyboardViewDataSource> dataSource_;
  std::shared_ptr<UIPageControl> pageControl_;
  std::shared_ptr<UIScrollView> emojiPagesScrollView_;
  std::optional<QHash<QString, QStringList>> emojis_;
  std::vector<std::shared_ptr<TaviEmojiPageView>> pageViews_;
  QString category_;
};
