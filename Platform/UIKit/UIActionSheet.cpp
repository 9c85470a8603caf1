/*
 * Keeps the button titles and the two special indexes, and shows them through a content view that
 * is made at the first showing and refilled when they change. Showing puts the sheet in the window
 * and in one static pointer, which holds it while it is up. A tap returns from the content view to
 * the sheet, which tells the delegate and then dismisses itself, leaving both places. The delegate
 * is held weakly and locked anew for each call, since it may be gone by the next one.
 */
#include "UIActionSheet.h"

#include "AlertContentView.h"
#include "UIWindow.h"

#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"

namespace {
std::shared_ptr<UIActionSheet>& visibleSheet() {
  static std::shared_ptr<UIActionSheet> sheet;
  return sheet;
}
}  // namespace

UIActionSheet::UIActionSheet(const QString& title, std::weak_ptr<UIActionSheetDelegate> delegate,
                             const QString& cancelButtonTitle, const QString& destructiveButtonTitle,
                             const QStringList& otherButtonTitles)
    : title_(title), delegate_(std::move(delegate)) {
  // An empty title means no such button, and its index stays -1. With "Delete", then "Copy" and
  // "Move", then "Cancel", the indexes are 0, 1 and 2, and 3.
  if (!destructiveButtonTitle.isEmpty()) {
    destructiveButtonIndex_ = buttonTitles_.size();
    buttonTitles_.append(destructiveButtonTitle);
  }
  for (const QString& other : otherButtonTitles) buttonTitles_.append(other);
  if (!cancelButtonTitle.isEmpty()) {
    cancelButtonIndex_ = buttonTitles_.size();
    buttonTitles_.append(cancelButtonTitle);
  }
  setOpaque(false);
}

UIActionSheet::~UIActionSheet() = default;

void UIActionSheet::setTitle(const QString& title) {
  title_ = title;
  if (content_) content_->setTitle(title);
}

qint64 UIActionSheet::addButtonWithTitle(const QString& title) {
  // Appended last, even after the cancel button, so indexes given out earlier stay valid.
  buttonTitles_.append(title);
  if (content_) rebuildContent();
  return buttonTitles_.size() - 1;
}

void UIActionSheet::setCancelButtonIndex(qint64 index) {
  // An index out of range leaves the sheet without a cancel button.
  cancelButtonIndex_ = (index >= 0 && index < buttonTitles_.size()) ? index : -1;
  if (content_) rebuildContent();
}

qint64 UIActionSheet::firstOtherButtonIndex() const {
  for (qint64 i = 0; i < buttonTitles_.size(); ++i) {
    if (i != cancelButtonIndex_ && i != destructiveButtonIndex_) return i;
  }
  return -1;
}

std::shared_ptr<UIActionSheet> UIActionSheet::visibleActionSheet() { return visibleSheet(); }

void UIActionSheet::resetAll(TestResetKey) {
  // The static pointer is emptied before the view is removed, and the local one keeps the sheet
  // alive until then. The delegate hears nothing.
  if (auto sheet = std::move(visibleSheet())) {
    sheet->visible_ = false;
    sheet->removeFromSuperview();
  }
  visibleSheet().reset();
}

void UIActionSheet::showInView(UIView* view) {
  UIWindow* window = view ? view->window() : nullptr;
  if (!window) {
    NSLog(QStringLiteral("UIActionSheet: the view to show \"%1\" in is not in a window").arg(title_));
    return;
  }
  if (visible_) return;
  // One sheet at a time: a new one takes the place of the old.
  if (auto other = visibleSheet(); other && other.get() != this)
    other->dismissWithClickedButtonIndex(other->cancelButtonIndex_, false);
  auto keep = sharedSelf(this);
  setFrame(window->bounds());
  // Comes after the frame is set, since new content takes its size from the bounds.
  rebuildContent();
  if (auto delegate = delegate_.lock()) delegate->willPresentActionSheet(*this);
  window->addSubview(keep);
  visibleSheet() = keep;
  // Set between the two delegate calls: a dismissal from didPresentActionSheet works, while one
  // from willPresentActionSheet finds the sheet not visible and does nothing.
  visible_ = true;
  layoutIfNeeded();
  if (auto delegate = delegate_.lock()) delegate->didPresentActionSheet(*this);
}

void UIActionSheet::rebuildContent() {
  if (!content_) {
    content_ = std::make_shared<AlertContentView>(AlertContentView::Style::ActionSheet, bounds());
    // The sheet owns the content and the content its handler, so a strong pointer here would keep
    // them all alive for good.
    const auto weak = weakSelf(this);
    content_->setTapHandler([weak](qint64 index) {
      if (auto sheet = weak.lock()) sheet->buttonTapped(index);
    });
    insertSubview(content_, 0);
  }
  content_->setTitle(title_);
  std::vector<AlertContentView::Button> buttons;
  for (qint64 i = 0; i < buttonTitles_.size(); ++i) {
    AlertButtonKind kind = AlertButtonKind::Default;
    // Tested first, so a button that is both cancel and destructive shows as cancel.
    if (i == cancelButtonIndex_) kind = AlertButtonKind::Cancel;
    else if (i == destructiveButtonIndex_) kind = AlertButtonKind::Destructive;
    buttons.push_back({buttonTitles_[i], kind});
  }
  content_->setButtons(buttons);
}

void UIActionSheet::layoutSubviews() {
  if (content_) content_->setFrame(bounds());
}

void UIActionSheet::buttonTapped(qint64 buttonIndex) {
  if (!visible_) return;
  auto keep = shared_from_this();
  if (auto delegate = delegate_.lock()) delegate->clickedButtonAtIndex(*this, buttonIndex);
  // If the delegate already dismissed the sheet while handling the click, this call returns at
  // once and nothing is announced twice.
  dismissWithClickedButtonIndex(buttonIndex, true);
}

void UIActionSheet::dismissWithClickedButtonIndex(qint64 buttonIndex, bool) {
  if (!visible_) return;
  // Leaving the window and the static pointer may drop the last other owners; this one keeps the
  // sheet alive for the final delegate call.
  auto keep = sharedSelf(this);
  if (auto delegate = delegate_.lock()) delegate->willDismissWithButtonIndex(*this, buttonIndex);
  // Cleared before the removal, so a further dismissal from here on does nothing.
  visible_ = false;
  removeFromSuperview();
  // Cleared only while it still names this sheet, so another one shown in the meantime stays.
  if (visibleSheet() == keep) visibleSheet().reset();
  if (auto delegate = delegate_.lock()) delegate->didDismissWithButtonIndex(*this, buttonIndex);
}
