/*
 * Gives tests direct access to the parts an editor holds, so they can read and drive its views
 * without going through its public interface. It keeps only a reference and copies nothing, so
 * each call reflects the editor's present state, and the editor must outlive this object.
 */
#pragma once
// The post editor's parts that its tests read.

#include "Community/Editor/TaviAddedImageView.h"
#include "Community/Editor/TaviEditTopicsViewController.h"
#include "Community/Editor/TaviEditViewController.h"

#include "UIKit/NSTextStorage.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITextView.h"

class TaviEditViewControllerTestAPI {
public:
  explicit TaviEditViewControllerTestAPI(TaviEditViewController& editor) : editor_(editor) {}

  // The accessors that return references dereference the editor's pointer unchecked, so that part
  // must already exist. The ones returning pointers give null while the part is absent, which a
  // test can check.
  UITextView& textView() const { return *editor_.realTextView_; }
  NSTextStorage& storage() const { return *editor_.textStorage_; }
  UILabel& notice() const { return *editor_.noticeLabel_; }
  UILabel& locationLabel() const { return *editor_.locationLabel_; }
  UIView& locationBar() const { return *editor_.locationBackgroundView_; }
  UIView& toolBar() const { return *editor_.editToolView_; }
  UITextView& preview() const { return *editor_.fakeForwardTextView_; }
  UIImageView* topicHint() const { return editor_.topicNoticeBgView_.get(); }
  TaviAddedImageView* strip() const { return editor_.addedImageView_.get(); }
  TaviEditTopicsViewController* topicList() const { return editor_.topicsViewController_.get(); }
  QList<UIButton*> toolButtons() const {
    return {editor_.topicButton_.get(), editor_.takePhotoButton_.get(), editor_.imagesButton_.get(),
            editor_.locationButton_.get(), editor_.atFriendButton_.get()};
  }

private:
  TaviEditViewController& editor_;
};
