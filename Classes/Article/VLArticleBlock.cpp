/*
 * Runs the block under an article: votes, sharing, feedback form, category card and related
 * articles. makeView builds the view, take stores the server's record, and refresh draws that
 * record and works out height_, the height of the block's table row. Button taps reach the methods
 * through attach, which holds the block weakly. Votes and subscriptions made by a logged-in reader
 * change the display only once the server has accepted them. The article's own data is read from
 * the page, which must outlive the block.
 */
#include "VLArticleBlock.h"

#include "VLArticleSharing.h"
#include "VLInfoTableViewController.h"
#include "VLInfoWebViewController.h"
#include "VLWebViewBottomView.h"
#include "VLWebViewFeedBackView.h"
#include "VLWebViewReferencePageView.h"
#include "VLWebViewReferenceView.h"
#include "VLWebviewOtherInfoModel.h"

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
#include "Other/VLPalette.h"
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

const QColor kVoteGrey = VLPalette::kPlaceholder;
const QColor kVoteYellow = VLPalette::kAccent;
// The titles darker than their borders, to read at 3:1 on the block's background.
const QColor kVoteGreyTitle = VLPalette::kSystemGrey;
const QColor kVoteYellowTitle = VLPalette::kAccentText;
// Distance between the tops of neighbouring related rows. layOutReference sizes the list with it
// and addRelatedRows places the rows by it, so the two must agree.
constexpr CGFloat kRelatedPitch = 96;


// Gives -1 for a reader who is not logged in. Feedback can be sent with that id, while vote turns
// such readers away before using it.
qint64 readerId() { return VLWhetherLoginModel::userWhetherLogin() ? VLLoginSingle::newinstance()->userID : -1; }

void paintVote(UIButton& button, bool chosen) {
  button.setTitleColor(chosen ? kVoteYellowTitle : kVoteGreyTitle, UIControlState::Normal);
  button.layer().setBorderColor(chosen ? kVoteYellow : kVoteGrey);
  button.layer().setBorderWidth(1);
  button.layer().setCornerRadius(5);
}

}  // namespace

VLArticleBlock::VLArticleBlock(VLInfoTableViewController& page) : page_(page), requests_(&page) {}

VLArticleBlock::~VLArticleBlock() = default;

// The aliasing constructor shares the page's ownership count but points at this block. The weak
// pointer therefore expires with the page, which is correct only while the block lives as long as
// the page does.
std::weak_ptr<VLArticleBlock> VLArticleBlock::weak() {
  return std::shared_ptr<VLArticleBlock>(sharedSelf(&page_), this);
}

void VLArticleBlock::attach(UIButton& button, void (VLArticleBlock::*action)()) {
  // Removes the former action first. refresh and setSubscribed attach to the same buttons again,
  // and without this one tap would run several actions.
  button.removeTarget(this);
  button.addTarget(
      this,
      [weak = weak(), action](UIControl&) {
        if (auto block = weak.lock()) (block.get()->*action)();
      },
      UIControlEvents::TouchUpInside);
}

// Must run before anything that uses view_ or sharing_. Only buttons with a fixed action are
// connected here; votes and subscription depend on the record and are connected during refresh.
void VLArticleBlock::makeView() {
  height_ = 0;
  view_ = std::make_shared<VLWebViewBottomView>();
  attach(*view_->feedBackBtn(), &VLArticleBlock::changeFeedBackView);
  attach(*view_->wxShareBtn(), &VLArticleBlock::WechatTimelineShare);
  attach(*view_->sinaShareBtn(), &VLArticleBlock::sinaShare);
  attach(*view_->qZoneShareBtn(), &VLArticleBlock::qqZoneShare);
  sharing_ = std::make_unique<VLArticleSharing>(page_);
}

std::shared_ptr<UIAlertView> VLArticleBlock::alertView() const { return sharing_ ? sharing_->alertView() : nullptr; }

void VLArticleBlock::dismissAlert() {
  if (sharing_) sharing_->dismissAlert();
}

// Only stores the record; nothing on screen changes until refresh runs.
void VLArticleBlock::take(const VLWebviewOtherInfoModel& record) {
  userChoice_ = VLServerNumber::integer<qint32>(record.userChoice);
  isSubscri_ = record.isSubscri;
  typeBgImgSrc_ = record.typeBgImgSrc;
  recomArray_ = record.recomArray;
  comNum_ = record.comNum;
}

// Raises the count locally by one, so a new comment is counted without loading the record again.
void VLArticleBlock::countPostedComment() {
  comNum_ = VLServerNumber::stepped(comNum_, 1);
  view_->showCommentCount(VLServerNumber::count(comNum_));
}

// The block is row 0 of section 0. Reloading that row makes the table take up a changed height_.
void VLArticleBlock::reloadBlockRow() {
  page_.commentTableView()->reloadRowsAtIndexPaths({NSIndexPath(0, 0)}, UITableViewRowAnimation::None);
}

// The refresh

void VLArticleBlock::refresh() {
  // The order matters: layOutReference sets the list's frame, addRelatedRows takes its row width
  // from it, and the height below is measured from its bottom edge.
  applyVotes();
  layOutReference();
  addRelatedRows();
  const auto form = view_->feedBackView();
  form->feedBackLabel()->setText(page_.webviewInfoModel()->classString);
  attach(*form->feedBackButton(), &VLArticleBlock::pageFeed);

  const auto reference = view_->referenceView();
  reference->showCommentCount(VLServerNumber::count(comNum_));
  const CGFloat W = VLScreenClass::width();
  // The card ends where the list ends. A removed view keeps its frame, so this also works when
  // layOutReference has taken the list out.
  reference->setFrame(CGRect(25, form->frame().top(), W - 48, reference->recommendView()->frame().bottom()));
  // The room below the card is 110 + 20 + 40 = 170 points plus one share button. A card 400 high
  // with buttons 50 wide gives 620.
  height_ = reference->frame().height() + 110 + VLWebViewBottomView::shareButtonSide(W) + 20 + 40;
  view_->setFrame(CGRect(0, 0, W, height_));
  page_.commentTableView()->reloadData();
}

// 1 is a vote for the article, 0 one against it and -1 no vote yet, so 1 paints the first button
// yellow and the second grey. Any other value leaves the buttons as they are, with no new action
// attached.
void VLArticleBlock::applyVotes() {
  const auto up = view_->thumUpBtn();
  const auto down = view_->footDownBtn();
  if (userChoice_ < -1 || userChoice_ > 1) return;
  paintVote(*up, userChoice_ == 1);
  paintVote(*down, userChoice_ == 0);
  view_->showVote(userChoice_);
  attach(*up, &VLArticleBlock::thumUp);
  attach(*down, &VLArticleBlock::footDown);
}

// Arranges the list and the comment count by two questions: whether the article is of the home
// type, which has no category card, and whether there are related articles. Without the card the
// list moves up into its place; without articles the count takes the list's place.
void VLArticleBlock::layOutReference() {
  const auto reference = view_->referenceView();
  const auto list = reference->recommendView();
  const auto count = reference->commentCountLabel();
  const CGRect card = reference->typeThreeView()->frame();
  const qint64 n = qint64(recomArray_.size());
  const CGFloat width = reference->frame().width();
  if (page_.webviewInfoModel()->isHomeTypeClass) {
    reference->typeThreeView()->removeFromSuperview();
    if (n > 0) {
      // One point less than the full pitch, as no rule follows the last row: 3 articles give 96 *
      // 3 - 1 = 287.
      list->setFrame(CGRect(card.left(), card.top(), width, kRelatedPitch * n - 1));
    } else {
      reference->recommendLabel()->removeFromSuperview();
      list->removeFromSuperview();
      const CGRect label = reference->recommendLabel()->frame();
      count->setFrame(CGRect(label.left() + 10, label.top(), width, 20));
      // Neither card nor list is left to arrange, so the count stands where the heading was.
      return;
    }
  } else if (n > 0) {
    list->setFrame(CGRect(list->frame().left(), list->frame().top(), width, kRelatedPitch * n - 1));
  } else {
    list->removeFromSuperview();
  }
  const CGRect shown = list->frame();
  if (n > 0) {
    // An earlier refresh without articles may have removed the list, so it is put back when
    // needed.
    if (!list->superview()) reference->addSubview(list);
    count->setFrame(CGRect(shown.left() + 10, shown.bottom() + 10, shown.width(), 20));
  } else {
    count->setFrame(CGRect(shown.left() + 10, shown.top(), shown.width(), 20));
  }
  // What follows fills the category card, which was removed above for this type.
  if (page_.webviewInfoModel()->isHomeTypeClass) return;
  reference->setDelegate(sharedSelf(&page_));
  reference->typeThreeView()->layer().setBorderWidth(0);
  reference->typeThreeView()->setImageWithURL(QUrl(jsonString(typeBgImgSrc_)));
  reference->typeThreeLable()->setText(page_.webviewInfoModel()->classString);
  // A logged-in reader's state comes from the server's record, and anyone else's from the
  // subscriptions kept under the category name.
  const bool subscribed = VLWhetherLoginModel::userWhetherLogin()
                              ? jsonInteger(isSubscri_) != 0
                              : VLSortDetailModel::whetherThreeTypeSubscription(page_.webviewInfoModel()->classString);
  setSubscribed(subscribed);
}

void VLArticleBlock::addRelatedRows() {
  const auto list = view_->relatedList();
  // Loops over a copy, because removeFromSuperview changes the list's own collection of subviews.
  // Clearing first keeps repeated refreshes from stacking rows.
  for (const auto& old : std::vector<std::shared_ptr<UIView>>(list->subviews())) old->removeFromSuperview();
  const CGFloat width = list->frame().width();
  const auto weak = this->weak();
  for (size_t i = 0; i < recomArray_.size(); ++i) {
    const auto& item = *recomArray_[i];
    auto row = std::make_shared<VLWebViewReferencePageView>(
        CGRect(0, kRelatedPitch * qreal(i), width, VLWebViewReferencePageView::kHeight));
    row->setTag(qint64(i));
    // Captures the index and not the article, so a tap looks in recomArray_ as it is at that
    // moment; pushPage checks the range.
    row->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak, i](UIGestureRecognizer&) {
      if (auto block = weak.lock()) block->pushPage(qint64(i));
    }));
    row->referencePageImageView()->setImageWithURL(QUrl(item.imageSrc),
                                                   UIImage::imageNamed(QStringLiteral("载入中小图")));
    row->referencePageLabel()->setText(item.pageTitle);
    row->referencePageLabel()->setAttributedText(VLLabelSizeHeight::lineSpacing(item.pageTitle, 5));
    // Set after the attributed text, since in UIKit assigning that text replaces the label's style
    // settings, the line break mode among them.
    row->referencePageLabel()->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
    row->referencePageTimeLabel()->setText(item.pageDate);
    list->addSubview(row);
    // The last row gets no rule, which matches the one point taken off the list's height.
    if (i + 1 == recomArray_.size()) continue;
    const CGRect frame = row->frame();
    auto rule = std::make_shared<UIView>(CGRect(frame.left(), frame.bottom(), frame.width() - 2 * frame.left(), 1));
    rule->setBackgroundColor(VLPalette::kDarkSeparator);
    list->addSubview(rule);
  }
}

// Votes

void VLArticleBlock::thumUp() { vote(true); }

void VLArticleBlock::footDown() { vote(false); }

// Only a logged-in reader with no vote yet, userChoice_ -1, gets as far as the request. An earlier
// vote is answered with a message naming it, whichever button was tapped, and cannot be changed
// here. The address ends in 1 for a good vote and 0 for a bad one.
void VLArticleBlock::vote(bool good) {
  NSLog(good ? QStringLiteral("好文") : QStringLiteral("水文"));
  if (!VLWhetherLoginModel::userWhetherLogin()) {
    requests_.toast(good ? QStringLiteral("请先登录再赞") : QStringLiteral("请先登录再贬"));
    return;
  }
  if (userChoice_ == 0) requests_.toast(QStringLiteral("您已经点击过水文了"));
  if (userChoice_ == 1) requests_.toast(QStringLiteral("您已经点击过好文了"));
  if (userChoice_ != -1) return;
  const QString address = QStringLiteral("%1/page/pageContentComment/%2/%3/%4")
                              .arg(VLServerBase::longBase())
                              .arg(readerId())
                              .arg(page_.webviewInfoModel()->pageId)
                              .arg(good ? 1 : 0);
  requests_.post(address)
      .judge(u"pageContentCommentResult")
      .onAccepted([this, good](const QJsonObject&) { markVote(good); })
      .onRefused([good](const QJsonObject&) { NSLog(good ? QStringLiteral("好文失败") : QStringLiteral("水文失败")); })
      .send();
}

void VLArticleBlock::markVote(bool good) {
  NSLog(good ? QStringLiteral("好文成功") : QStringLiteral("水文成功"));
  AnalyticsKit::event(good ? QStringLiteral("clickGoodArticle") : QStringLiteral("clickBadArticle"));
  view_->showVote(good ? 1 : 0);
  // Only the chosen button is repainted: a vote gets here from the -1 state, in which applyVotes
  // has already painted both grey.
  paintVote(good ? *view_->thumUpBtn() : *view_->footDownBtn(), true);
  userChoice_ = good ? 1 : 0;
}

// The feedback form

void VLArticleBlock::changeFeedBackView() {
  // Opens or closes the form by sliding the part below it. When opening, height_ grows and the row
  // is reloaded at once, so there is room for the slide. When closing, both wait until the slide
  // has ended, so that the row is not shortened while the form is still in view.
  isFeedBackShow_ = !isFeedBackShow_;
  const auto button = view_->feedBackBtn();
  // Blocks a second tap during the slide, which would start from half-moved frames; the completion
  // of either animation lifts it.
  button->setUserInteractionEnabled(false);
  const auto block = view_;
  const auto reference = block->referenceView();
  // The card moves by the form's height plus a gap of 10, so a form 120 high shifts it by 130, and
  // closing takes back the same amount.
  const CGFloat shift = block->feedBackView()->frame().height() + 10;
  const auto weak = this->weak();
  if (isFeedBackShow_) {
    AnalyticsKit::event(QStringLiteral("clickArticle_feedBack"));
    // Worked out before height_ changes, as the animation needs the final height as a fixed value.
    const CGFloat height = height_ + kFeedBackGrowth;
    UIViewAnimation::animateWithDuration(
        kFeedBackSlide,
        [block, reference, shift, height] {
          block->setFrame(CGRect(block->frame().topLeft(), QSizeF(block->frame().width(), height)));
          reference->setFrame(reference->frame().translated(0, shift));
          block->feedBackImageView()->setImage(UIImage::imageNamed(QStringLiteral("feedback_yellow")));
        },
        [button](bool) { button->setUserInteractionEnabled(true); });
    height_ += kFeedBackGrowth;
    reloadBlockRow();
    return;
  }
  const CGFloat height = height_ - kFeedBackGrowth;
  UIViewAnimation::animateWithDuration(
      kFeedBackSlide,
      [block, reference, shift, height] {
        block->setFrame(CGRect(block->frame().topLeft(), QSizeF(block->frame().width(), height)));
        reference->setFrame(reference->frame().translated(0, -shift));
        block->feedBackImageView()->setImage(UIImage::imageNamed(QStringLiteral("feedback_gray")));
      },
      [weak, button](bool) {
        // The button is released even if the page has gone; only the height change needs the
        // block.
        button->setUserInteractionEnabled(true);
        auto block = weak.lock();
        if (!block) return;
        block->height_ -= kFeedBackGrowth;
        block->reloadBlockRow();
      });
}

// Sends the form if at least one of its two fields has text. The keyboard is closed first, whether
// or not anything is sent.
void VLArticleBlock::pageFeed() {
  const auto form = view_->feedBackView();
  if (form->textField()->isFirstResponder()) {
    form->textField()->resignFirstResponder();
  } else if (form->textField1()->isFirstResponder()) {
    form->textField1()->resignFirstResponder();
  }
  const QString wanted = form->textField()->text();
  const QString source = form->textField1()->text();
  const QJsonObject body = VLPostParametersModel::setFeedBackWebParameters(readerId(), wanted, source);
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
        // The fields are emptied only on success, so after a refusal the reader can send the same
        // text again.
        view_->clearFeedBack();
      })
      .onRefused([this, logResult](const QJsonObject& reply) {
        logResult(reply);
        requests_.toast(QStringLiteral("反馈失败"));
      })
      .send();
}

// Brings the form to the top of the table when a field is being edited. Scrolling by hand is
// switched off for a short pause so that it cannot disturb the jump, then switched on again if the
// page still exists.
void VLArticleBlock::focusFeedBackField(const QString& event) {
  AnalyticsKit::event(event);
  page_.commentTableView()->setScrollEnabled(false);
  dispatchAfter(kFeedBackScrollPause, [weak = weakSelf(&page_)] {
    if (auto page = weak.lock()) page->commentTableView()->setScrollEnabled(true);
  });
  page_.commentTableView()->setContentOffset(CGPoint(0, view_->feedBackTop()), false);
}

// A window has one first responder at a time, so at most one of the two events is recorded per
// call.
void VLArticleBlock::followFeedBackFields() {
  const auto form = view_->feedBackView();
  if (form->textField()->isFirstResponder()) focusFeedBackField(QStringLiteral("clickArticleFeedBack_toEdit"));
  if (form->textField1()->isFirstResponder()) focusFeedBackField(QStringLiteral("clickArticleFeedBack_recommend"));
}

void VLArticleBlock::resignFeedBackFields() {
  const auto form = view_->feedBackView();
  if (form->textField()->isFirstResponder()) form->textField()->resignFirstResponder();
  if (form->textField1()->isFirstResponder()) form->textField1()->resignFirstResponder();
}

// The category card and the related articles

void VLArticleBlock::setSubscribed(bool subscribed) {
  // Title and action change together: a subscribed category is opened by the button, any other is
  // subscribed to.
  const auto button = view_->subscriptionButton();
  button->setTitle(subscribed ? QStringLiteral("进入") : QStringLiteral("+订阅"), UIControlState::Normal);
  button->setTitleColor(VLPalette::kText, UIControlState::Normal);
  attach(*button, subscribed ? &VLArticleBlock::touchTypeThree : &VLArticleBlock::addInterest);
}

// Picks up a subscription change made elsewhere through flags on the shared instance. Each flag is
// cleared once used, so a change is applied once; cancellation is looked at first. Before makeView
// nothing is read and the flags stay set.
void VLArticleBlock::applySubscriptionChanges() {
  if (!view_) return;
  auto state = VLCommonSingleValueModel::newinstance();
  if (state->whetherChangeSubscribe_cancel) {
    setSubscribed(false);
    state->whetherChangeSubscribe_cancel = false;
  } else if (state->whetherChangeSubscribe_success) {
    setSubscribed(true);
    state->whetherChangeSubscribe_success = false;
  }
}

void VLArticleBlock::touchTypeThree() {
  const QString name = page_.webviewInfoModel()->classString;
  // The lookup by name can come back empty, in which case the first and third ids are sent as 0
  // and the name still goes with the route.
  const auto category = VLSortDetailHeadModel::getThreeSortModelByThirdTypeName(name);
  VLRoutes::push(page_, VLCategoryRoute{.thirdTypeName = name,
                                        .firstTypeId = category ? category->TypeOneID : 0,
                                        .secondTypeID = jsonInteger(page_.webviewInfoModel()->secondType),
                                        .thirdTypeId = category ? category->TypeThreeID : 0,
                                        .whetherFromInfoTable = true});
}

// Being offline stops the method before anything changes, for readers with or without a login.
void VLArticleBlock::addInterest() {
  if (!VLWhetherReachableModel::whetherReachable()) {
    requests_.toast(VLToast::kNetworkFailure);
    return;
  }
  VLCommonSingleValueModel::newinstance()->istouchDownInterest = true;
  const QString name = page_.webviewInfoModel()->classString;
  const auto category = VLSortDetailHeadModel::getThreeSortModelByThirdTypeName(name);
  if (!VLWhetherLoginModel::userWhetherLogin()) {
    // Without a login the subscription is recorded by name only, with no request. If the call
    // returns no value, the former number is kept.
    interestItemNumber_ = qint32(VLSortDetailModel::threeTypeSubcription(name).value_or(interestItemNumber_));
    setSubscribed(true);
    return;
  }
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
        // The subscription is recorded here only after the server has accepted it, so a refusal
        // leaves the button offering to subscribe.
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

void VLArticleBlock::pushPage(qint64 tag) {
  // The negative check must come before the cast below, which would turn -1 into a huge index.
  if (tag < 0 || tag >= qint64(recomArray_.size())) return;
  VLArticleOpener::openArticle(page_, *recomArray_[size_t(tag)]);
}

// In-page sharing

void VLArticleBlock::WechatTimelineShare() { sharing_->WechatTimelineShare(); }

// The sharing methods need sharing_, so makeView must have run; alertView and dismissAlert also
// work before that.
void VLArticleBlock::qqZoneShare() { sharing_->qqZoneShare(); }

void VLArticleBlock::sinaShare() { sharing_->sinaShare(); }

void VLArticleBlock::shareSuccess() { sharing_->shareSuccess(); }
