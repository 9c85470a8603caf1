#pragma once
// The layer's comment input bar over a host view: an emoji button, a send button and a one-line field that
// ride on top of the keyboard (the bar's centre at the keyboard's top minus its height minus 41.5), switch
// between the system keyboard and the emoji keyboard, and hold at most 300 UTF-16 units (typed or pasted text is
// cut there, never inside a surrogate pair; an emoji that would pass it is refused), each overflow saying
// commentMoreWord. Send (button or return) hands the text, "" included, to the send handler and closes the bar;
// it posts nothing itself. While the bar shows, a tap anywhere on the host closes it. Made through
// initWithSuperView; the emoji keyboard comes from the registered maker (without one the emoji button does
// nothing).

#include "TaviEmojiKeyboardViewDataSource.h"
#include "TaviEmojiKeyboardViewDelegate.h"

#include "Foundation/Subscription.h"
#include "Kits/CommunityComment.h"
#include "UIKit/UIGeometry.h"
#include "UIKit/UITextFieldDelegate.h"

#include <QString>
#include <functional>
#include <memory>

class TaviEmojiKeyboardInput;
class UIButton;
class UIGestureRecognizer;
class UILabel;
class UIImage;
class UITextField;
class UIView;
struct Notification;

class TaviCommentEditView : public UITextFieldDelegate,
                            public TaviEmojiKeyboardViewDelegate,
                            public TaviEmojiKeyboardViewDataSource,
                            public std::enable_shared_from_this<TaviCommentEditView> {
public:
  using SendCommentHandler = std::function<void(const QString& text)>;

  static constexpr int kMaxLength = 300;
  static constexpr double kBarHeight = 45;
  static constexpr double kKeyboardGap = 41.5;
  static constexpr double kEmojiKeyboardHeight = 216;

  static std::shared_ptr<TaviCommentEditView> initWithSuperView(const std::shared_ptr<UIView>& view);
  TaviCommentEditView(const TaviCommentEditView&) = delete;
  TaviCommentEditView& operator=(const TaviCommentEditView&) = delete;

  void setSendCommentHandler(SendCommentHandler handler) { sendCommentHandler_ = std::move(handler); }
  // Opens empty for a comment on the post, with the 300-character notice as placeholder.
  void presentEditView();
  // Opens empty with "回复" and the comment author's name as placeholder; without a comment as presentEditView.
  void presentReplyView(const CommunityCommentRef& comment);
  // Opens for a comment on the post holding a text that did not reach the service, so nothing typed is lost.
  void presentEditViewWithText(const QString& text);
  // Opens as presentReplyView for that comment, holding a reply that did not reach the service.
  void presentReplyViewWithText(const CommunityCommentRef& comment, const QString& text);
  void dismissAllEditView();

  void sendCommend();
  void presentEmoji();
  void onChangeTextField();
  void hidenNoticeLabel();
  static std::shared_ptr<UIImage> randomImage();

  std::shared_ptr<UIView> view() const { return view_.lock(); }
  const std::shared_ptr<UIView>& commentInputView() const { return commentInputView_; }
  const std::shared_ptr<UIButton>& emojiButton() const { return emojiButton_; }
  const std::shared_ptr<UIButton>& sendButton() const { return sendButton_; }
  const std::shared_ptr<UITextField>& commentTextField() const { return commentTextField_; }
  const std::shared_ptr<TaviEmojiKeyboardInput>& emojiKeyboardView() const { return emojiKeyboardView_; }
  QString lastText() const { return lastText_; }
  bool isShown() const;

  // UITextFieldDelegate:
  bool textFieldShouldReturn(UITextField& textField) override;
  // TaviEmojiKeyboardViewDelegate:
  void emojiKeyBoardView(TaviEmojiKeyboardInput& keyboard, const QString& emoji) override;
  void emojiKeyBoardViewDidPressBackSpace(TaviEmojiKeyboardInput& keyboard) override;
  // TaviEmojiKeyboardViewDataSource:
  std::shared_ptr<UIImage> imageForSelectedCategory(TaviEmojiKeyboardInput& keyboard, qint64 category) override;
  std::shared_ptr<UIImage> imageForNonSelectedCategory(TaviEmojiKeyboardInput& keyboard, qint64 category) override;
  std::shared_ptr<UIImage> backSpaceButtonImageForEmojiKeyboardView(TaviEmojiKeyboardInput& keyboard) override;

private:
  explicit TaviCommentEditView(const std::shared_ptr<UIView>& view);
  void creatCommentTextField();
  // What the bar's interface file holds: emoji button, send button and field, in that order.
  std::shared_ptr<UIView> loadCommentInput(double width) const;
  static std::shared_ptr<UIView> creatSpaceLineWithWidth(double width);
  void keyboardWillShow(const Notification& notification);
  void show();
  bool isInsideBar(const UIGestureRecognizer& tap) const;
  void reopenInput();
  void sendText();
  static QString cutToLimit(const QString& text);

  std::shared_ptr<UIView> commentInputView_;
  std::shared_ptr<UIButton> emojiButton_;
  std::shared_ptr<UIButton> sendButton_;
  std::shared_ptr<TaviEmojiKeyboardInput> emojiKeyboardView_;
  std::shared_ptr<UILabel> noticeLabel_;
  QString lastText_;
  std::weak_ptr<UIView> view_;
  std::shared_ptr<UITextField> commentTextField_;
  std::shared_ptr<UIGestureRecognizer> hostTap_;
  SendCommentHandler sendCommentHandler_;
  Subscription keyboardSubscription_;
};
