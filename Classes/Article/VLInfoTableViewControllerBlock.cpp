// The article page's block under the article (row 0): its layout from the other-info reply, the votes, the
// feedback form, the category card and its subscription, the related articles and the in-page sharing.
#include "VLInfoTableViewController.h"

#include "VLArticleSharing.h"
#include "VLInfoWebViewController.h"
#include "VLWebViewBottomView.h"
#include "VLWebViewFeedBackView.h"
#include "VLWebViewReferencePageView.h"
#include "VLWebViewReferenceView.h"

#include "Foundation/JSON.h"
#include "Foundation/RunLoop.h"
#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "Home/VLArticleOpener.h"
#include "Home/VLHomeArticleModel.h"
#include "Home/VLSortDetailHeadModel.h"
#include "Home/VLSortDetailModel.h"
#include "Kits/AnalyticsKit.h"
#include "Other/UITopLable.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLRoutes.h"
#include "Other/VLScreenClass.h"
#include "Other/VLServerBase.h"
#include "Other/VLServerNumber.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLToast.h"
#include "Other/VLWebviewInfoModel.h"
#include "Other/VLWhetherLoginModel.h"
#include "Other/VLWhetherReachableModel.h"
#include "UIKit/CALayer.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UITextField.h"
#include "UIKit/UIViewAnimation.h"

#include <QUrl>

namespace {

const QColor kVoteGrey = UIColor::colorWithRGB255(170, 170, 170);
const QColor kVoteYellow = UIColor::colorWithRGB255(255, 209, 69);
// Distance between the tops of neighbouring related rows. A list of n rows gets 96 · n − 1 points,
// 287 for three, as no one-point rule follows the last row.
constexpr CGFloat kRelatedPitch = 96;


// A reader who is not logged in counts as -1. Feedback may be sent under that id, while vote asks
// for a login before it uses the id.
qint64 readerId() { return VLWhetherLoginModel::userWhetherLogin() ? VLLoginSingle::newinstance()->userID : -1; }

// Title and border take the same colour, so a second call with the other value replaces the first
// look completely. The thumb images are separate views, which the callers set themselves.
void paintVote(UIButton& button, bool chosen) {
  const QColor colour = chosen ? kVoteYellow : kVoteGrey;
  button.setTitleColor(colour, UIControlState::Normal);
  button.layer().setBorderColor(colour);
  button.layer().setBorderWidth(1);
  button.layer().setCornerRadius(5);
}

}  // namespace

// Makes the block's view and attaches the buttons whose actions stay the same for the page's life.
// The vote, subscription and feedback-sending buttons get theirs during a refresh. It must run
// before viewUnderWeb, which uses the view without a check.
void VLInfoTableViewController::makeBottomView() {
  viewUnderWeb_ = std::make_shared<VLWebViewBottomView>();
  const auto weak = weakSelf(this);
  // Turns a member function into a button's action. The page owns the view and through it the
  // buttons, so the action holds only a weak pointer; a strong one would keep the page alive
  // through its own button.
  const auto attach = [this, weak](UIButton& button, void (VLInfoTableViewController::*action)()) {
    button.addTarget(
        this,
        [weak, action](UIControl&) {
          if (auto page = weak.lock()) (page.get()->*action)();
        },
        UIControlEvents::TouchUpInside);
  };
  attach(*viewUnderWeb_->feedBackBtn(), &VLInfoTableViewController::changeFeedBackView);
  attach(*viewUnderWeb_->wxShareBtn(), &VLInfoTableViewController::WechatTimelineShare);
  attach(*viewUnderWeb_->sinaShareBtn(), &VLInfoTableViewController::sinaShare);
  attach(*viewUnderWeb_->qZoneShareBtn(), &VLInfoTableViewController::qqZoneShare);
  sharing_ = std::make_unique<VLArticleSharing>(*this);
}

// The refresh

void VLInfoTableViewController::viewUnderWeb() {
  // The order counts: layOutReference gives the related list its frame, addRelatedRows takes the
  // row width from that frame, and the heights further down are computed from where the list ends.
  applyVotes();
  layOutReference();
  addRelatedRows();
  const auto form = viewUnderWeb_->feedBackView();
  form->feedBackLabel()->setText(webviewInfoModel_->classString);
  const auto weak = weakSelf(this);
  // A refresh can run more than once. Without this step the actions would pile up and one tap
  // would send the form several times.
  form->feedBackButton()->removeTarget(this);
  form->feedBackButton()->addTarget(
      this,
      [weak](UIControl&) {
        if (auto page = weak.lock()) page->pageFeed();
      },
      UIControlEvents::TouchUpInside);

  const auto reference = viewUnderWeb_->referenceView();
  reference->commentCountLabel()->setText(QStringLiteral("评论(%1)").arg(VLServerNumber::count(comNum_)));
  const CGFloat W = VLScreenClass::width();
  // The reference part starts at the same top as the feedback form, so the closed form takes no
  // room of its own; changeFeedBackView slides this part down to make place for it.
  reference->setFrame(CGRect(25, form->frame().top(), W - 48, reference->recommendView()->frame().bottom()));
  // The row's height is the reference part plus the fixed parts around it: with a reference 500
  // high and share buttons of 60 it is 500 + 110 + 60 + 20 + 40 = 730.
  viewUnderWebHeight_ = reference->frame().height() + 110 + VLWebViewBottomView::shareButtonSide(W) + 20 + 40;
  viewUnderWeb_->setFrame(CGRect(0, 0, W, viewUnderWebHeight_));
  // Comes last, so that the table asks for row 0 again when the new height is already stored.
  commentTableView_->reloadData();
}

// Brings the vote buttons in line with userChoice_: 1 is a vote for a good article, 0 for a poor
// one, and -1 means no vote and paints both grey. Any other value leaves colours, images and
// actions as they were.
void VLInfoTableViewController::applyVotes() {
  const auto up = viewUnderWeb_->thumUpBtn();
  const auto down = viewUnderWeb_->footDownBtn();
  if (userChoice_ < -1 || userChoice_ > 1) return;
  paintVote(*up, userChoice_ == 1);
  paintVote(*down, userChoice_ == 0);
  // Only the chosen side changes its image. vote accepts no second vote, so nothing here puts the
  // plain image back.
  if (userChoice_ == 1) viewUnderWeb_->thumUpImageView()->setImage(UIImage::imageNamed(QStringLiteral("已点赞")));
  if (userChoice_ == 0) viewUnderWeb_->footDownImageView()->setImage(UIImage::imageNamed(QStringLiteral("已点赞水文")));
  const auto weak = weakSelf(this);
  up->removeTarget(this);
  up->addTarget(
      this,
      [weak](UIControl&) {
        if (auto page = weak.lock()) page->thumUp();
      },
      UIControlEvents::TouchUpInside);
  down->removeTarget(this);
  down->addTarget(
      this,
      [weak](UIControl&) {
        if (auto page = weak.lock()) page->footDown();
      },
      UIControlEvents::TouchUpInside);
}

// Places the parts for four cases: with or without the category card, which isHomeTypeClass
// removes, and with or without related articles. The comment count goes under the last part that
// remains.
void VLInfoTableViewController::layOutReference() {
  const auto reference = viewUnderWeb_->referenceView();
  const auto list = reference->recommendView();
  const auto count = reference->commentCountLabel();
  const CGRect card = reference->typeThreeView()->frame();
  const qint64 n = qint64(recomArray_.size());
  const CGFloat width = reference->frame().width();
  if (webviewInfoModel_->isHomeTypeClass) {
    reference->typeThreeView()->removeFromSuperview();
    if (n > 0) {
      // With the card gone the list moves up into its place.
      list->setFrame(CGRect(card.left(), card.top(), width, kRelatedPitch * n - 1));
    } else {
      reference->recommendLabel()->removeFromSuperview();
      list->removeFromSuperview();
      const CGRect label = reference->recommendLabel()->frame();
      count->setFrame(CGRect(label.left() + 10, label.top(), width, 20));
      // Neither card nor list is left, and the count already stands where the label was, so the
      // steps for both are skipped.
      return;
    }
  } else if (n > 0) {
    // Beside a card the list keeps its own position; only its size follows the number of rows, 191
    // points for two.
    list->setFrame(CGRect(list->frame().left(), list->frame().top(), width, kRelatedPitch * n - 1));
  } else {
    list->removeFromSuperview();
  }
  // Read once the list has its final frame. For a list at 200 with three rows, 287 high, the count
  // goes to 200 + 287 + 10 = 497; with no related articles it takes the list's own top, 200.
  const CGRect shown = list->frame();
  if (n > 0) {
    // An earlier refresh without related articles may have taken the list out of the view.
    if (!list->superview()) reference->addSubview(list);
    count->setFrame(CGRect(shown.left() + 10, shown.bottom() + 10, shown.width(), 20));
  } else {
    count->setFrame(CGRect(shown.left() + 10, shown.top(), shown.width(), 20));
  }
  if (webviewInfoModel_->isHomeTypeClass) return;
  reference->setDelegate(sharedSelf(this));
  reference->typeThreeView()->layer().setBorderWidth(0);
  reference->typeThreeView()->setImageWithURL(QUrl(jsonString(typeBgImgSrc_)));
  reference->typeThreeLable()->setText(webviewInfoModel_->classString);
  // For a logged-in reader the reply decides, and any number but 0 means subscribed. Without a
  // login VLSortDetailModel is asked by the category's name.
  const bool subscribed = VLWhetherLoginModel::userWhetherLogin()
                              ? jsonInteger(isSubscri_) != 0
                              : VLSortDetailModel::whetherThreeTypeSubscription(webviewInfoModel_->classString);
  setSubscribed(subscribed);
}

void VLInfoTableViewController::addRelatedRows() {
  const auto list = viewUnderWeb_->referenceView()->recommendView();
  // Walks a copy, because removeFromSuperview changes the list of subviews while the loop runs.
  // Clearing first keeps a second refresh from stacking new rows on the old ones.
  for (const auto& old : std::vector<std::shared_ptr<UIView>>(list->subviews())) old->removeFromSuperview();
  const CGFloat width = list->frame().width();
  const auto weak = weakSelf(this);
  for (size_t i = 0; i < recomArray_.size(); ++i) {
    const auto& item = *recomArray_[i];
    auto row = std::make_shared<VLWebViewReferencePageView>(
        CGRect(0, kRelatedPitch * qreal(i), width, VLWebViewReferencePageView::kHeight));
    row->setTag(qint64(i));
    // The tap carries the row's index, not the article, so pushPage looks the article up in
    // recomArray_ as it stands at the time of the tap.
    row->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak, i](UIGestureRecognizer&) {
      if (auto page = weak.lock()) page->pushPage(qint64(i));
    }));
    row->referencePageImageView()->setImageWithURL(QUrl(item.imageSrc),
                                                   UIImage::imageNamed(QStringLiteral("载入中小图")));
    row->referencePageLabel()->setText(item.pageTitle);
    row->referencePageLabel()->setAttributedText(VLLabelSizeHeight::lineSpacing(item.pageTitle, 5));
    // In UIKit an attributed text brings the line break mode of its paragraph style with it, so
    // the truncation is set after it.
    row->referencePageLabel()->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
    row->referencePageTimeLabel()->setText(item.pageDate);
    list->addSubview(row);
    // Rules stand between rows only: three rows get two.
    if (i + 1 == recomArray_.size()) continue;
    const CGRect frame = row->frame();
    auto rule = std::make_shared<UIView>(CGRect(frame.left(), frame.bottom(), frame.width() - 2 * frame.left(), 1));
    rule->setBackgroundColor(UIColor::colorWithRGB255(220, 220, 220));
    list->addSubview(rule);
  }
}

// Votes

void VLInfoTableViewController::thumUp() { vote(true); }

void VLInfoTableViewController::footDown() { vote(false); }

// Both vote buttons end here. A vote is posted only for a logged-in reader whose userChoice_ is
// still -1; before a login the tap just brings a toast.
void VLInfoTableViewController::vote(bool good) {
  NSLog(good ? QStringLiteral("好文") : QStringLiteral("水文"));
  if (!VLWhetherLoginModel::userWhetherLogin()) {
    requests_.toast(good ? QStringLiteral("请先登录再赞") : QStringLiteral("请先登录再贬"));
    return;
  }
  // The message follows the earlier vote, not the button tapped: after a vote for a good article,
  // the other button also answers that it was marked good.
  if (userChoice_ == 0) requests_.toast(QStringLiteral("您已经点击过水文了"));
  if (userChoice_ == 1) requests_.toast(QStringLiteral("您已经点击过好文了"));
  if (userChoice_ != -1) return;
  // Reader 7 voting article 42 good posts to a path ending in /pageContentComment/7/42/1; a vote
  // against it ends in 0.
  const QString address = QStringLiteral("%1/page/pageContentComment/%2/%3/%4")
                              .arg(VLServerBase::longBase())
                              .arg(readerId())
                              .arg(webviewInfoModel_->pageId)
                              .arg(good ? 1 : 0);
  // userChoice_ is left alone until the server has accepted the vote, so after a refusal the
  // reader can try again.
  requests_.post(address)
      .judge(u"pageContentCommentResult")
      .onAccepted([this, good](const QJsonObject&) { markVote(good); })
      .onRefused([good](const QJsonObject&) { NSLog(good ? QStringLiteral("好文失败") : QStringLiteral("水文失败")); })
      .send();
}

// Shows an accepted vote without a full refresh. Painting one button is enough, because the other
// is still grey from the time when userChoice_ was -1. Setting userChoice_ at the end closes the
// page to further votes.
void VLInfoTableViewController::markVote(bool good) {
  NSLog(good ? QStringLiteral("好文成功") : QStringLiteral("水文成功"));
  AnalyticsKit::event(good ? QStringLiteral("clickGoodArticle") : QStringLiteral("clickBadArticle"));
  if (good) {
    viewUnderWeb_->thumUpImageView()->setImage(UIImage::imageNamed(QStringLiteral("已点赞")));
  } else {
    viewUnderWeb_->footDownImageView()->setImage(UIImage::imageNamed(QStringLiteral("已点赞水文")));
  }
  paintVote(good ? *viewUnderWeb_->thumUpBtn() : *viewUnderWeb_->footDownBtn(), true);
  userChoice_ = good ? 1 : 0;
}

// The feedback form

void VLInfoTableViewController::changeFeedBackView() {
  // Opening and closing mirror each other except in when the row changes its height. Opening
  // raises it at once, so that the row has room while the form is uncovered; closing lowers it
  // only after the slide, so that the moving parts are not cut off.
  isFeedBackShow_ = !isFeedBackShow_;
  const auto button = viewUnderWeb_->feedBackBtn();
  // A second tap during the slide would start from a height that has not been lowered yet. The
  // completion of either branch turns the button on again.
  button->setUserInteractionEnabled(false);
  // The animations hold the views themselves and not the page; only the completion of the closing
  // slide needs the page, and it goes through the weak pointer.
  const auto block = viewUnderWeb_;
  const auto reference = block->referenceView();
  // The reference part moves by the form's height plus 10, so 130 for a form of 120, while the row
  // grows by kFeedBackGrowth. A change to the form's height has to keep the two in step.
  const CGFloat shift = block->feedBackView()->frame().height() + 10;
  const auto weak = weakSelf(this);
  if (isFeedBackShow_) {
    AnalyticsKit::event(QStringLiteral("clickArticle_feedBack"));
    const CGFloat height = viewUnderWebHeight_ + kFeedBackGrowth;
    UIViewAnimation::animateWithDuration(
        kFeedBackSlide,
        [block, reference, shift, height] {
          block->setFrame(CGRect(block->frame().topLeft(), QSizeF(block->frame().width(), height)));
          reference->setFrame(reference->frame().translated(0, shift));
          block->feedBackImageView()->setImage(UIImage::imageNamed(QStringLiteral("feedback_yellow")));
        },
        [button](bool) { button->setUserInteractionEnabled(true); });
    // The animation already holds its end height, so the field catches up with the same value here
    // and the reload gives the row that height.
    viewUnderWebHeight_ += kFeedBackGrowth;
    commentTableView_->reloadRowsAtIndexPaths({NSIndexPath(0, 0)}, UITableViewRowAnimation::None);
    return;
  }
  const CGFloat height = viewUnderWebHeight_ - kFeedBackGrowth;
  UIViewAnimation::animateWithDuration(
      kFeedBackSlide,
      [block, reference, shift, height] {
        block->setFrame(CGRect(block->frame().topLeft(), QSizeF(block->frame().width(), height)));
        reference->setFrame(reference->frame().translated(0, -shift));
        block->feedBackImageView()->setImage(UIImage::imageNamed(QStringLiteral("feedback_gray")));
      },
      [weak, button](bool) {
        button->setUserInteractionEnabled(true);
        auto page = weak.lock();
        if (!page) return;
        // Takes off exactly what opening added, so opening and closing once leaves the height
        // where it began.
        page->viewUnderWebHeight_ -= kFeedBackGrowth;
        page->commentTableView_->reloadRowsAtIndexPaths({NSIndexPath(0, 0)}, UITableViewRowAnimation::None);
      });
}

void VLInfoTableViewController::pageFeed() {
  const auto form = viewUnderWeb_->feedBackView();
  if (form->textField()->isFirstResponder()) {
    form->textField()->resignFirstResponder();
  } else if (form->textField1()->isFirstResponder()) {
    form->textField1()->resignFirstResponder();
  }
  const QString wanted = form->textField()->text();
  const QString source = form->textField1()->text();
  const QJsonObject body = VLPostParametersModel::setFeedBackWebParameters(readerId(), wanted, source);
  // One filled field is enough to send the form; with both empty it stops here, before any
  // request.
  if (wanted.isEmpty() && source.isEmpty()) {
    requests_.toast(QStringLiteral("请填写反馈内容"));
    return;
  }
  const auto logResult = [](const QJsonObject& reply) {
    NSLog(QStringLiteral("postComInPageResult:%1").arg(jsonString(reply.value(u"postComInPageResult"))));
  };
  requests_.post(VLServerBase::longBase() + QStringLiteral("/page/postComInPage"), body)
      .judge(u"postComInPageResult")
      .onAccepted([this, logResult](const QJsonObject& reply) {
        logResult(reply);
        NSLog(QStringLiteral("反馈成功"));
        AnalyticsKit::event(QStringLiteral("clickArticleFeedBack_submit"));
        requests_.toast(QStringLiteral("反馈成功"));
        // The fields are emptied only after the server has accepted them; after a refusal the
        // reader's text stays for another try.
        viewUnderWeb_->feedBackView()->textField()->setText(QString());
        viewUnderWeb_->feedBackView()->textField1()->setText(QString());
      })
      .onRefused([this, logResult](const QJsonObject& reply) {
        logResult(reply);
        requests_.toast(QStringLiteral("反馈失败"));
      })
      .send();
}

// Brings the feedback form to the top of the table when one of its fields is being edited.
// Scrolling is off for kFeedBackScrollPause seconds, so that a drag does not pull the table away
// from the new offset in the meantime.
void VLInfoTableViewController::focusFeedBackField(const QString& event) {
  AnalyticsKit::event(event);
  commentTableView_->setScrollEnabled(false);
  const auto weak = weakSelf(this);
  dispatchAfter(kFeedBackScrollPause, [weak] {
    if (auto page = weak.lock()) page->commentTableView_->setScrollEnabled(true);
  });
  // The article lies in the top inset, at negative offsets, and row 0 begins at 0. The form's top
  // within the block is therefore also its offset in the table: a form at 300 needs offset 300.
  // Switching scrolling off stops the reader's drags, not an offset set by code.
  commentTableView_->setContentOffset(CGPoint(0, viewUnderWeb_->feedBackView()->frame().top()), false);
}

// Only one view can be first responder, so at most one field is followed and logged under its own
// event. When neither has the focus, as while a comment is being typed, nothing moves.
void VLInfoTableViewController::followFeedBackFields() {
  const auto form = viewUnderWeb_->feedBackView();
  if (form->textField()->isFirstResponder()) focusFeedBackField(QStringLiteral("clickArticleFeedBack_toEdit"));
  if (form->textField1()->isFirstResponder()) focusFeedBackField(QStringLiteral("clickArticleFeedBack_recommend"));
}

void VLInfoTableViewController::resignFeedBackFields() {
  const auto form = viewUnderWeb_->feedBackView();
  if (form->textField()->isFirstResponder()) form->textField()->resignFirstResponder();
  if (form->textField1()->isFirstResponder()) form->textField1()->resignFirstResponder();
}

// The category card and the related articles

void VLInfoTableViewController::setSubscribed(bool subscribed) {
  // The title and the action change together: a subscribed category is opened by the button, any
  // other is subscribed to.
  const auto button = viewUnderWeb_->referenceView()->subscriptionButton();
  button->setTitle(subscribed ? QStringLiteral("进入") : QStringLiteral("+订阅"), UIControlState::Normal);
  button->setTitleColor(UIColor::colorWithRGB255(51, 51, 51), UIControlState::Normal);
  // The old action has to go first, or a tap after subscribing would subscribe again as well as
  // open the category.
  button->removeTarget(this);
  const auto weak = weakSelf(this);
  button->addTarget(
      this,
      [weak, subscribed](UIControl&) {
        auto page = weak.lock();
        if (!page) return;
        if (subscribed) {
          page->touchTypeThree();
        } else {
          page->addInterest();
        }
      },
      UIControlEvents::TouchUpInside);
}

// Takes over a change that another page left in the shared flags. A flag is cleared once applied,
// so it works a single time; if both are set, the cancel is applied now and the success waits for
// the next call.
void VLInfoTableViewController::applySubscriptionChanges() {
  if (!viewUnderWeb_) return;
  auto state = VLCommonSingleValueModel::newinstance();
  if (state->whetherChangeSubscribe_cancel) {
    setSubscribed(false);
    state->whetherChangeSubscribe_cancel = false;
  } else if (state->whetherChangeSubscribe_success) {
    setSubscribed(true);
    state->whetherChangeSubscribe_success = false;
  }
}

void VLInfoTableViewController::touchTypeThree() {
  const QString name = webviewInfoModel_->classString;
  // The lookup goes by name and may find nothing; the category page is then still opened by its
  // name, with 0 for the first and third ids.
  const auto category = VLSortDetailHeadModel::getThreeSortModelByThirdTypeName(name);
  VLRoutes::push(*this, VLCategoryRoute{.thirdTypeName = name,
                                        .firstTypeId = category ? category->TypeOneID : 0,
                                        .secondTypeID = jsonInteger(webviewInfoModel_->secondType),
                                        .thirdTypeId = category ? category->TypeThreeID : 0,
                                        .whetherFromInfoTable = true});
}

// Subscribes to the article's category. Without a login it is done at once through
// VLSortDetailModel; with one the server is asked first, and the same steps follow only when it
// accepts.
void VLInfoTableViewController::addInterest() {
  if (!VLWhetherReachableModel::whetherReachable()) {
    requests_.toast(VLToast::kNetworkFailure);
    return;
  }
  VLCommonSingleValueModel::newinstance()->istouchDownInterest = true;
  const QString name = webviewInfoModel_->classString;
  const auto category = VLSortDetailHeadModel::getThreeSortModelByThirdTypeName(name);
  if (!VLWhetherLoginModel::userWhetherLogin()) {
    // When the call returns no group, the number held so far stays.
    interestItemNumber_ = qint32(VLSortDetailModel::threeTypeSubcription(name).value_or(interestItemNumber_));
    setSubscribed(true);
    return;
  }
  // The path takes the first-level id plus one: reader 7 with ids 2 and 15 gives a path ending in
  // /7/3/15. A category that was not found is sent as 1 and 0.
  const QString address = QStringLiteral("%1/subscri/subscriThirdType/%2/%3/%4")
                              .arg(VLServerBase::longBase())
                              .arg(VLLoginSingle::newinstance()->userID)
                              .arg((category ? category->TypeOneID : 0) + 1)
                              .arg(category ? category->TypeThreeID : 0);
  requests_.post(address)
      .judge(u"subscriResult")
      .onAccepted([this, name](const QJsonObject&) {
        NSLog(QStringLiteral("订阅成功"));
        AnalyticsKit::event(QStringLiteral("clickArticleReferenceType_right_subscribe"));
        interestItemNumber_ = qint32(VLSortDetailModel::threeTypeSubcription(name).value_or(interestItemNumber_));
        setSubscribed(true);
        VLCommonSingleValueModel::newinstance()->isChangeInterest = true;
      })
      .onRefused([](const QJsonObject&) {
        VLCommonSingleValueModel::newinstance()->isChangeInterest = false;
        NSLog(QStringLiteral("订阅失败"));
      })
      .send();
}

void VLInfoTableViewController::pushPage(qint64 tag) {
  // With three related articles the valid tags are 0 to 2. The test comes before the cast to
  // size_t, which would turn a negative tag into a huge index.
  if (tag < 0 || tag >= qint64(recomArray_.size())) return;
  VLArticleOpener::openArticle(*this, *recomArray_[size_t(tag)]);
}

// In-page sharing

void VLInfoTableViewController::WechatTimelineShare() { sharing_->WechatTimelineShare(); }

// Like the other sharing calls it goes straight to sharing_, which exists only once makeBottomView
// has run.
void VLInfoTableViewController::qqZoneShare() { sharing_->qqZoneShare(); }

void VLInfoTableViewController::sinaShare() { sharing_->sinaShare(); }

void VLInfoTableViewController::shareSuccess() { sharing_->shareSuccess(); }
