#pragma once
// The picture a chat shows behind its messages: it fills the chat screen, cut to the screen's shape (aspect fill),
// where the picture once lay tiled at its own size. Over a picture nothing can promise what the kit's grey captions
// stand on, so a message's time and its sender's name stand on dark plates of their own, in white, while it shows.

#include <memory>

class MessagingKitMessageBaseCell;
class UIImage;
class UIImageView;
class UIView;

class ZelChatBackgroundPicture {
public:
  // Shows `picture` filling `host`, behind the views already in it; a later picture takes its place.
  void show(UIView& host, const std::shared_ptr<UIImage>& picture);
  // Follows the host's new bounds.
  void fill(const UIView& host);
  bool isShown() const { return view_ != nullptr; }
  std::shared_ptr<UIImageView> view() const { return view_; }
  // The cell's time and sender's name on their plates; nothing while no picture shows.
  void plateCaptions(MessagingKitMessageBaseCell& cell) const;

private:
  std::shared_ptr<UIImageView> view_;
};
