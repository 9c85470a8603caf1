#pragma once
// The parts the pushed activity pages build alike: the dark navigation bar with the "返回" button and a white
// title (TrebuchetMS-Bold 16 in a 100 x 40 view), their plain lists (no separators, no scroll indicator,
// scroll-to-top off, the page as data source and delegate) and their small one-line labels; the check-in
// screens' "详情" button, their way back and the detail page they open.

#include "Foundation/WeakSelf.h"
#include "UIKit/NSParagraphStyle.h"
#include "UIKit/UIGeometry.h"
#include "UIKit/UITableView.h"

#include <QColor>
#include <QString>
#include <functional>
#include <memory>

class UIButton;
class UILabel;
class UIViewController;

class VLActivityPage {
public:
  VLActivityPage() = delete;

  static void addBackAndTitle(UIViewController& page, const QString& title, std::function<void()> back);
  // The white "详情" text button on the right of the navigation bar.
  static void addDetailButton(UIViewController& page, double fontSize, std::function<void()> tapped);
  // Back from a check-in screen: to the navigation root when it was opened from the detail page, else one screen.
  static void popCheckIn(UIViewController& page, bool fromDetail);
  // The login screen over a check-in screen whose user has logged out: white, telling no opener.
  static void presentLogin(UIViewController& page);
  // Pushes the activity's detail page, as joined.
  static void pushActivityDetail(UIViewController& page, qint64 activityID, const QString& activityName);
  // Adds the list to the page's view.
  template <class Page>
  static std::shared_ptr<UITableView> addTable(Page& page, const CGRect& frame, UITableViewStyle style) {
    auto table = makeTable(frame, style);
    table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedSelf(&page)));
    table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedSelf(&page)));
    page.view()->addSubview(table);
    return table;
  }
  static std::shared_ptr<UILabel> label(const CGRect& frame, const QColor& colour, double fontSize,
                                        NSTextAlignment alignment = NSTextAlignment::Left);
  // The fitness panels' "分享" at their top right: the picture "activityShare_yellow" over an amber title.
  static std::shared_ptr<UIButton> fitnessShareButton(CGFloat panelWidth, std::function<void()> tapped);

private:
  static std::shared_ptr<UITableView> makeTable(const CGRect& frame, UITableViewStyle style);
};
