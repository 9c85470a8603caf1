#pragma once
// One page of the emoji keyboard: a fixed grid of rows x columns buttons, the emoji first, the backspace key
// (tag 10) in the bottom-right cell. A page given as many texts as it already shows only retitles its buttons,
// so a recycled page costs no new views.

#include "TaviEmojiPageViewDelegate.h"

#include "UIKit/UIView.h"

#include <QStringList>
#include <memory>
#include <vector>

class UIButton;
class UIImage;

class TaviEmojiPageView : public UIView {
public:
  static constexpr qint64 kBackSpaceTag = 10;

  TaviEmojiPageView(const CGRect& frame, const std::shared_ptr<UIImage>& backSpaceButtonImage, const CGSize& buttonSize,
                    quint64 rows, quint64 columns);

  std::weak_ptr<TaviEmojiPageViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<TaviEmojiPageViewDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::vector<std::shared_ptr<UIButton>>& buttons() const { return buttons_; }
  quint64 rows() const { return rows_; }
  quint64 columns() const { return columns_; }
  CGSize buttonSize() const { return buttonSize_; }
  std::shared_ptr<UIImage> backSpaceButtonImage() const { return backSpaceButtonImage_; }

  // At most rows x columns - 1 texts.
  void setButtonTexts(const QStringList& texts);
  // The frame of the button at grid index `index`, rounded to whole points.
  CGRect buttonFrameAtIndex(quint64 index) const;

  // UIView:
  QString className() const override { return QStringLiteral("TaviEmojiPageView"); }

private:
  std::shared_ptr<UIButton> makeButton(quint64 index);
  void buttonPressed(UIButton& button);

  std::weak_ptr<TaviEmojiPageViewDelegate> delegate_;
  std::vector<std::shared_ptr<UIButton>> buttons_;
  quint64 rows_ = 3;
  quint64 columns_ = 7;
  CGSize buttonSize_;
  std::shared_ptr<UIImage> backSpaceButtonImage_;
};
