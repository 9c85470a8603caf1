#pragma once
// "关于我们": four full-screen pictures one below the other in a vertically paging scroll view, turned by a
// tap near the bottom of pages 1 to 3, with a back button on page 1. The navigation bar and the status bar are
// hidden while it shows and shown again when it goes away.

#include "VLAboutVorlaDelegate.h"

#include "UIKit/UIScrollViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <memory>
#include <vector>

class UIScrollView;
class VLAboutVorlaImageView;

class VLAboutVorlaViewController : public UIViewController, public UIScrollViewDelegate, public VLAboutVorlaDelegate {
public:
  std::shared_ptr<UIScrollView> scrollView() const { return scrollView_; }
  const std::vector<std::shared_ptr<VLAboutVorlaImageView>>& pages() const { return pages_; }

  // VLAboutVorlaDelegate:
  void pageTurn(qint64 page) override;
  void backToMenu() override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLAboutVorlaViewController"); }

private:
  std::shared_ptr<UIScrollView> scrollView_;
  std::vector<std::shared_ptr<VLAboutVorlaImageView>> pages_;
};
