#pragma once
// The input bar's emoji panel, shown in place of the keyboard: pages of Unicode emoji (three rows of eight, the
// last key of each page the backspace), drawn with the colour emoji font, a page indicator and a send button.
// Taps are told to the callbacks.

#include "UIKit/UIButton.h"
#include "UIKit/UIPageControl.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UIScrollViewDelegate.h"
#include "UIKit/UIView.h"

#include <QStringList>
#include <functional>
#include <memory>

class MessagingKitEmojiPanel : public UIView, public UIScrollViewDelegate {
public:
  static constexpr CGFloat kHeight = 216;
  static constexpr int kRows = 3;
  static constexpr int kColumns = 8;
  static constexpr int kKeysPerPage = kRows * kColumns - 1;

  explicit MessagingKitEmojiPanel(CGFloat width);
  // A panel that follows its pages with the indicator.
  static std::shared_ptr<MessagingKitEmojiPanel> make(CGFloat width);

  static const QStringList& emoji();
  qint64 numberOfPages() const;

  std::function<void(const QString& emoji)> onEmoji;
  std::function<void()> onBackspace;
  std::function<void()> onSend;

  std::shared_ptr<UIScrollView> pages() const { return pages_; }
  std::shared_ptr<UIButton> sendButton() const { return sendButton_; }

  void scrollViewDidScroll(UIScrollView& scrollView) override;
  QString className() const override { return QStringLiteral("MessagingKitEmojiPanel"); }

private:
  void buildPage(qint64 page, CGFloat width);
  std::shared_ptr<UIButton> key(const CGRect& frame);

  std::shared_ptr<UIScrollView> pages_;
  std::shared_ptr<UIPageControl> indicator_;
  std::shared_ptr<UIButton> sendButton_;
};
