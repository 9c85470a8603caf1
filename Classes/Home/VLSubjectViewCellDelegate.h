#pragma once
// What a subject card reports to the channel that shows it. Every method has an empty default, so a delegate
// answers only the taps it cares about.

#include "UIKit/NSIndexPath.h"

#include <memory>

class UIButtonWithIndexPath;
class VLColumnModel;

class VLSubjectViewCellDelegate {
public:
  virtual ~VLSubjectViewCellDelegate() = default;

  // The pin button of an unpinned category, with the card's index path.
  virtual void touchToTopButton(const NSIndexPath& indexPath) {}
  // The pin button of a pinned category.
  virtual void touchCancelToTopButton(const NSIndexPath& indexPath) {}
  // One of the card's articles.
  virtual void viewTapActionWithColumnModel(const std::shared_ptr<VLColumnModel>& model) {}
  // The category name button; it carries the card's index path.
  virtual void touchTypeThree(UIButtonWithIndexPath& button) {}
};
