/*
 * Shows one category's emoji as pages side by side in a scroller, with views only for the pages
 * around the current one. setUp builds the controls, and layoutSubviews discards the page views
 * and rebuilds them for the present size. Scrolling updates pageControl_, whose current page is
 * the position the other methods work from, and showPage then fills the neighbours. A page view
 * has no index of its own: its x position tells which page it shows. Key presses pass from the
 * page views to the keyboard's delegate.
 */
#include "TaviEmojiKeyboardView.h"

#include "TaviEmojiPageView.h"

#include "Community/Feeds/TaviBundleImage.h"

#include "Foundation/Bundle.h"
#include "Foundation/PropertyList.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLPalette.h"
#include "UIKit/UIPageControl.h"
#include "UIKit/UIScrollView.h"

#include <cmath>

namespace {

// Three rows of seven make 21 cells: the 20 of kEmojisPerPage and the backspace key. These numbers
// must change together.
constexpr quint64 kPageRows = 3;
constexpr quint64 kPageColumns = 7;
const CGSize kEmojiButtonSize(53, 50);
const QString kPeople = QStringLiteral("People");

}  // namespace

QString TaviEmojiKeyboardView::categoryNameAtIndex(qint64 index) {
  static const QStringList names{kPeople, QStringLiteral("Objects"), QStringLiteral("Nature"), QStringLiteral("Places"),
                                 QStringLiteral("Symbols")};
  return index >= 0 && index < names.size() ? names[index] : QString();
}

TaviEmojiKeyboardView::TaviEmojiKeyboardView(const CGRect& frame) : UIView(frame) {}

std::shared_ptr<TaviEmojiKeyboardView> TaviEmojiKeyboardView::initWithFrame(
    const CGRect& frame, std::weak_ptr<TaviEmojiKeyboardViewDataSource> dataSource) {
  auto keyboard = std::make_shared<TaviEmojiKeyboardView>(frame);
  keyboard->setUp(std::move(dataSource));
  return keyboard;
}

void TaviEmojiKeyboardView::registerMaker() {
  TaviEmojiKeyboardInput::setMaker([](const CGRect& frame, std::weak_ptr<TaviEmojiKeyboardViewDataSource> dataSource) {
    return std::static_pointer_cast<TaviEmojiKeyboardInput>(initWithFrame(frame, std::move(dataSource)));
  });
}

void TaviEmojiKeyboardView::setUp(std::weak_ptr<TaviEmojiKeyboardViewDataSource> dataSource) {
  setBackgroundColor(Qt::white);
  dataSource_ = std::move(dataSource);
  qint64 categoryIndex = 0;
  // Without a data source, or without a default from it, index 0 is used, which is "People".
  if (auto source = dataSource_.lock()) categoryIndex = source->defaultCategoryForEmojiKeyboardView(*this).value_or(0);
  category_ = categoryNameAtIndex(categoryIndex);

  pageControl_ = std::make_shared<UIPageControl>();
  pageControl_->setHidesForSinglePage(true);
  pageControl_->setCurrentPage(0);
  pageControl_->setBackgroundColor(Qt::transparent);
  pageControl_->setCurrentPageIndicatorTintColor(VLPalette::kDetailText);
  pageControl_->setPageIndicatorTintColor(VLPalette::Community::kFaint);
  // The keyboard owns the control, so a strong capture here would keep both alive for good.
  pageControl_->addTarget(
      [weak = weakSelf(this)](UIControl&) {
        if (auto self = weak.lock()) self->pageControlTapped();
      },
      UIControlEvents::ValueChanged);
  // A provisional height, measured for three dots; layoutSubviews later takes the height of the
  // control as placed.
  const double controlHeight = pageControl_->sizeForNumberOfPages(3).height();
  placePageControl(numberOfPagesForCategory(category_));

  emojiPagesScrollView_ =
      std::make_shared<UIScrollView>(CGRect(0, 0, frame().width(), frame().height() - controlHeight));
  emojiPagesScrollView_->setPagingEnabled(true);
  emojiPagesScrollView_->setShowsHorizontalScrollIndicator(false);
  emojiPagesScrollView_->setShowsVerticalScrollIndicator(false);
  emojiPagesScrollView_->setDelegate(weakSelf(this));
  addSubview(emojiPagesScrollView_);
  addSubview(pageControl_);
}

void TaviEmojiKeyboardView::loadEmojis() {
  // Created before the file is read, so that a failed load leaves an empty table and is not tried
  // again at each lookup.
  emojis_.emplace();
  const QString path = Bundle::mainBundle().pathForResource(QStringLiteral("TaviSDKResources.bundle/EmojisList"),
                                                            QStringLiteral("plist"));
  const auto list = path.isEmpty() ? std::nullopt : PropertyList::dictionaryWithContentsOfFile(path);
  if (!list) return;
  const QVariant people = list->value(kPeople);
  // The emoji must be separated by single spaces with none at the ends: the split keeps empty
  // parts, and each would take up a key.
  if (people.typeId() != QMetaType::QString) return;
  (*emojis_)[kPeople] = people.toString().split(QLatin1Char(' '));
}

QStringList TaviEmojiKeyboardView::emojiListForCategory(const QString& category) {
  if (!emojis_) loadEmojis();
  return emojis_->value(category);
}

qint64 TaviEmojiKeyboardView::numberOfPagesForCategory(const QString& category) {
  const qint64 count = emojiListForCategory(category).size();
  // Rounds up: 0 emoji give 0 pages, 20 give 1 and 21 give 2.
  return (count + kEmojisPerPage - 1) / kEmojisPerPage;
}

void TaviEmojiKeyboardView::placePageControl(qint64 pages) {
  pageControl_->setNumberOfPages(pages);
  const CGSize size = pageControl_->sizeForNumberOfPages(pages);
  const double x = std::round((frame().width() - size.width()) / 2);
  const double y = std::round(frame().height() - size.height());
  pageControl_->setFrame({x, y, size.width(), size.height()});
}

void TaviEmojiKeyboardView::layoutSubviews() {
  const qint64 pages = numberOfPagesForCategory(category_);
  const qint64 current = pageControl_->currentPage();
  // Has to precede the height below, which is what the placed control leaves free.
  placePageControl(pages);
  const double width = frame().width();
  const double height = frame().height() - pageControl_->frame().height();
  emojiPagesScrollView_->setFrame({0, 0, width, height});
  while (!emojiPagesScrollView_->subviews().empty()) {
    // The reference keeps the view alive while it is being removed from the list it came from.
    const auto last = emojiPagesScrollView_->subviews().back();
    last->removeFromSuperview();
  }
  // A page view still held elsewhere must not report presses once the keyboard has dropped it.
  for (const auto& page : pageViews_) page->setDelegate({});
  pageViews_.clear();
  // With pages 320 wide, three pages make the content 960 wide, and current page 1 starts at
  // offset 320.
  emojiPagesScrollView_->setContentSize({double(pages) * width, height});
  emojiPagesScrollView_->setContentOffset({double(current) * width, 0});
  showPage(current);
}

void TaviEmojiKeyboardView::showPage(qint64 page) {
  const qint64 pages = numberOfPagesForCategory(category_);
  const QStringList emoji = emojiListForCategory(category_);
  const CGRect scroller = emojiPagesScrollView_->frame();
  for (qint64 index = page - 1; index <= page + 1; ++index) {
    if (index < 0 || index >= pages || hasPageViewAt(index)) continue;
    auto view = reusablePageView();
    // Page 2 takes the emoji from 40 to 59; the last page may get fewer than 20.
    view->setButtonTexts(emoji.mid(index * kEmojisPerPage, kEmojisPerPage));
    // The position must be set before the next round of the loop, because hasPageViewAt and
    // reusablePageView both read the page from it.
    view->setFrame({double(index) * scroller.width(), 0, scroller.width(), scroller.height()});
  }
}

bool TaviEmojiKeyboardView::hasPageViewAt(qint64 index) const {
  const double x = double(index) * emojiPagesScrollView_->frame().width();
  for (const auto& view : pageViews_) {
    // Exact comparison works because showPage places views with this same multiplication, and
    // layoutSubviews discards them all before placing new ones.
    if (view->frame().x() == x) return true;
  }
  return false;
}

qint64 TaviEmojiKeyboardView::pageIndexOf(const TaviEmojiPageView& view) const {
  const double width = emojiPagesScrollView_->frame().width();
  return width > 0 ? qint64(view.frame().x() / width) : 0;
}

std::shared_ptr<TaviEmojiPageView> TaviEmojiKeyboardView::reusablePageView() {
  const qint64 current = pageControl_->currentPage();
  for (const auto& view : pageViews_) {
    // Going from page 2 to 3 with views on 1, 2 and 3, the view of page 1 is two away and is moved
    // to page 4. Views within one page of the current one are left alone.
    if (std::abs(pageIndexOf(*view) - current) > 1) return view;
  }
  const CGRect scroller = emojiPagesScrollView_->frame();
  auto view = std::make_shared<TaviEmojiPageView>(CGRect(0, 0, scroller.width(), scroller.height()),
                                                  taviBundleImage(QStringLiteral("tv_emoji_delete")), kEmojiButtonSize,
                                                  kPageRows, kPageColumns);
  view->setDelegate(weakSelf(this));
  pageViews_.push_back(view);
  emojiPagesScrollView_->addSubview(view);
  return view;
}

void TaviEmojiKeyboardView::scrollViewDidScroll(UIScrollView& scrollView) {
  const double width = scrollView.frame().width();
  if (width <= 0) return;
  // Picks the nearest page, changing over at the halfway point: with a width of 320, offset 150
  // gives page 0 and offset 170 gives page 1.
  const auto page = qint64(std::floor((scrollView.contentOffset().x() - width / 2) / width)) + 1;
  if (page == pageControl_->currentPage()) return;
  // Must come before showPage: reusablePageView measures distance from the control's current page
  // and would otherwise pick views around the old one.
  pageControl_->setCurrentPage(page);
  showPage(page);
}

void TaviEmojiKeyboardView::pageControlTapped() {
  const CGRect scroller = emojiPagesScrollView_->frame();
  // With pages 320 wide, page 2 is the rectangle that starts at x 640.
  emojiPagesScrollView_->scrollRectToVisible(
      {double(pageControl_->currentPage()) * scroller.width(), 0, scroller.width(), scroller.height()}, true);
}

void TaviEmojiKeyboardView::emojiPageView(TaviEmojiPageView&, const QString& emoji) {
  if (auto delegate = delegate_.lock()) delegate->emojiKeyBoardView(*this, emoji);
}

void TaviEmojiKeyboardView::emojiPageViewDidPressBackSpace(TaviEmojiPageView&) {
  if (auto delegate = delegate_.lock()) delegate->emojiKeyBoardViewDidPressBackSpace(*this);
}
