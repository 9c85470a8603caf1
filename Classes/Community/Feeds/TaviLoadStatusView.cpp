/*
 * Shows the progress of a pull as a small state machine: a status number picks the text, the
 * arrow's turn and whether the spinner runs. One class serves both ends of the list, starting out
 * laid out as a header and rearranged by setIsPull(false) for the footer. The header and footer
 * have separate status functions but share the loading and finished displays. For a footer,
 * setIsPull has to come before setLoadStatus, which picks the variant from the stored flag.
 */
#include "TaviLoadStatusView.h"

#include "TaviBundleImage.h"
#include "TaviCommunityText.h"

#include "Foundation/RunLoop.h"
#include "Kits/CommunitySession.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIViewAnimation.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

namespace {

constexpr double kArrowTurnDuration = 0.1;

// The system font of the same size stands in when the named font is not installed.
UIFont statusFont(double size) {
  return UIFont::installedFontWithName(QStringLiteral("FZLanTingHei-L-GBK-M"), size)
      .value_or(UIFont::systemFontOfSize(size));
}

void setUpLabel(UILabel& label, double fontSize) {
  label.setFont(statusFont(fontSize));
  label.setTextAlignment(NSTextAlignment::Center);
  label.setBackgroundColor(Qt::transparent);
}

}  // namespace

TaviLoadStatusView::TaviLoadStatusView(const CGRect& frame) : UIView(frame) {
  const double w = frame.width();
  const double h = frame.height();
  setBackgroundColor(Qt::transparent);
  // The lines are placed from the bottom edge up: at a height of 60 the status text spans y 5 to
  // 38.3 and the date follows down to 55.
  statusLable_->setFrame(CGRect(60, h - 55, w - 120, 100.0 / 3));
  setUpLabel(*statusLable_, VLFontScale::kCallout);
  dateLable_->setFrame(CGRect(60, statusLable_->frame().bottom(), w - 120, 50.0 / 3));
  setUpLabel(*dateLable_, VLFontScale::kSmallCaption);
  activityIndicatorView_->setFrame(CGRect(10, h - 45, 40, 40));
  indicateImageView_->setFrame(CGRect(20, h - 45, 15, 35));
  lineSpace_->setFrame(CGRect(0, h - 0.5, w, 0.5));
  lineSpace_->setBackgroundColor(VLPalette::Community::kHairline);
  for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
           statusLable_, dateLable_, activityIndicatorView_, indicateImageView_, lineSpace_})
    addSubview(view);
  // Beginning in the pull state also stamps the first refresh time.
  setLoadStatusIsPull(kPull, true);
}

// Passing true only stores the flag; it does not restore the header layout after a switch to the
// footer.
void TaviLoadStatusView::setIsPull(bool isPull) {
  isPull_ = isPull;
  if (isPull) return;
  dateLable_->setHidden(true);
  lineSpace_->setHidden(true);
  const double w = frame().width();
  const double h = frame().height();
  // Without a date line the text takes the full height, and spinner and arrow are centred: at a
  // height of 50 they start at y 5 and 7.5.
  statusLable_->setFrame(CGRect(60, 0, w - 120, h));
  activityIndicatorView_->setFrame(CGRect(10, (h - 40) / 2, 40, 40));
  indicateImageView_->setFrame(CGRect(20, (h - 35) / 2, 15, 35));
}

void TaviLoadStatusView::setLoadStatus(qint32 status) { setLoadStatusIsPull(status, isPull_); }

// The isPull argument applies to this call alone and is not stored in isPull_.
void TaviLoadStatusView::setLoadStatusIsPull(qint32 status, bool isPull) {
  loadStatus_ = status;
  if (isPull) {
    applyHeadStatus(status);
  } else {
    applyFootStatus(status);
  }
}

void TaviLoadStatusView::applyHeadStatus(qint32 status) {
  switch (status) {
    case kPull:
      indicateImageView_->setHidden(false);
      statusLable_->setHidden(false);
      dateLable_->setHidden(false);
      statusLable_->setText(taviCommunityText(QStringLiteral("Pull down"), QStringLiteral("下拉刷新")));
      indicateImageView_->setImage(arrowImage());
      // The time shown is that of the previous entry into this state, and the current time is
      // stored for the next one. Built at 10:00:00 and pulled at 10:05:00, the header shows
      // 10:00:00. Swapping these two lines would always show the present moment.
      dateLable_->setText(lastRefreshTime_.isNull() ? nowDateString() : lastRefreshTime_);
      lastRefreshTime_ = nowDateString();
      break;
    case kRelease:
      indicateImageView_->setHidden(false);
      // Two quarter turns are half a circle; the header turns the opposite way round to the
      // footer.
      setRotation(-2, true);
      statusLable_->setText(taviCommunityText(QStringLiteral("Pull down later"), QStringLiteral("松手即可刷新")));
      break;
    case kLoading:
      showLoading();
      break;
    case kFinished:
      showFinished(taviCommunityText(QStringLiteral("Refresh Finish"), QStringLiteral("刷新完成")));
      break;
    // An unknown status is recorded by the caller but changes nothing on screen.
    default:
      break;
  }
}

void TaviLoadStatusView::applyFootStatus(qint32 status) {
  switch (status) {
    case kPull:
      indicateImageView_->setHidden(false);
      statusLable_->setHidden(false);
      statusLable_->setText(taviCommunityText(QStringLiteral("Pull up"), QStringLiteral("上拉可以加载更多")));
      // The footer's arrow is a copy already turned by 180 degrees in its pixels, because the
      // view's transform is reserved for the release turn.
      indicateImageView_->setImage(imageRotation(arrowImage(), 1));
      break;
    case kRelease:
      indicateImageView_->setHidden(false);
      setRotation(2, true);
      statusLable_->setText(taviCommunityText(QStringLiteral("Pull up later"), QStringLiteral("松手即可加载更多")));
      break;
    case kLoading:
      showLoading();
      break;
    case kFinished:
      showFinished(footFinishedText());
      break;
    default:
      break;
  }
}

void TaviLoadStatusView::showLoading() {
  statusLable_->setHidden(false);
  statusLable_->setText(taviCommunityText(QStringLiteral("Loading"), QStringLiteral("正在加载")));
  indicateImageView_->setHidden(true);
  // The hidden arrow is put back upright without animation, so the next pull starts from its
  // resting position.
  setRotation(0, false);
  activityIndicatorView_->startAnimating();
}

void TaviLoadStatusView::showFinished(const QString& text) {
  // The spinner must stop here since showLoading started it.
  activityIndicatorView_->stopAnimating();
  indicateImageView_->setHidden(true);
  statusLable_->setHidden(false);
  statusLable_->setText(text);
  setRotation(0, false);
}

QString TaviLoadStatusView::footFinishedText() const {
  // The session is asked only when no further page is known: a guest is told to log in, a member
  // that this was the last page.
  if (haveNextPage_) return taviCommunityText(QStringLiteral("Loading Finish"), QStringLiteral("加载完成"));
  if (CommunitySession::sharedSession().isLoggedIn())
    return taviCommunityText(QStringLiteral("Loading Last Page"), QStringLiteral("已经是最后一页了"));
  return taviCommunityText(QStringLiteral("Please login"), QStringLiteral("请登录，查看下一页"));
}

// Hides the contents but leaves loadStatus_ and the bottom line alone; a later status shows its
// own parts again.
void TaviLoadStatusView::hidenVews() {
  statusLable_->setHidden(true);
  indicateImageView_->setHidden(true);
  dateLable_->setHidden(true);
  activityIndicatorView_->stopAnimating();
}

QString TaviLoadStatusView::nowDateString() {
  const QString time = RunLoop::main().currentDate().toString(QStringLiteral("HH:mm:ss"));
  if (time.isEmpty()) return {};
  // The translated text carries an Objective-C style placeholder, which QString::arg would not
  // fill, hence the replace.
  return taviCommunityText(QStringLiteral("Last Refresh Time"), QStringLiteral("上次下拉刷新时间：%@"))
      .replace(QStringLiteral("%@"), time);
}

void TaviLoadStatusView::setRotation(int quarterTurns, bool animated) {
  // Folding happens once: -5 becomes 4 - 5 = -1, and 5 becomes 1.
  if (quarterTurns < -4) quarterTurns = 4 - std::abs(quarterTurns);
  if (quarterTurns > 4) quarterTurns -= 4;
  const CGAffineTransform turn = CGAffineTransformMakeRotation(quarterTurns * M_PI / 2);
  if (!animated) {
    indicateImageView_->setTransform(turn);
    return;
  }
  // The block captures the arrow itself rather than this view, so it stays valid if the view goes
  // away first.
  UIViewAnimation::animateWithDuration(kArrowTurnDuration,
                                       [arrow = indicateImageView_, turn] { arrow->setTransform(turn); });
}

std::shared_ptr<UIImage> TaviLoadStatusView::imageRotation(const std::shared_ptr<UIImage>& image, int orientation) {
  if (!image) return nullptr;
  const QImage& source = image->qImage();
  const double w = source.width();
  const double h = source.height();
  // The canvas keeps the source's size for each orientation, and starts transparent because a new
  // QImage holds undefined pixels.
  QImage turned(source.size(), QImage::Format_ARGB32_Premultiplied);
  turned.fill(Qt::transparent);
  QPainter painter(&turned);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.translate(w / 2, h / 2);
  switch (orientation) {
    case 1:
      painter.rotate(180);
      break;
    case 2:
      painter.rotate(90);
      // Painter calls apply to the drawing in reverse order, so the image is stretched before it
      // is turned. A 20 by 40 image becomes 40 by 20, and the quarter turn makes it fill the 20 by
      // 40 canvas again.
      painter.scale(h / w, w / h);
      break;
    case 3:
      painter.rotate(270);
      painter.scale(h / w, w / h);
      break;
    default:
      break;
  }
  // The origin is now the canvas centre, so the image is drawn around it.
  painter.drawImage(QPointF(-w / 2, -h / 2), source);
  painter.end();
  return UIImage::imageWithQImage(turned, image->scale());
}

std::shared_ptr<UIImage> TaviLoadStatusView::arrowImage() {
  // A failed lookup is not remembered and is tried again on the next call.
  if (!arrowImage_) arrowImage_ = taviBundleImage(QStringLiteral("grayArrow1"));
  return arrowImage_;
}
