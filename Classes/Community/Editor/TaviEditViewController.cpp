/*
 * Runs the screen on which a post is written, either a new one, one opened on a topic, or a
 * forward of another feed. Typing flows from the text view through textViewDidChange into the edit
 * model; the pickers work the other way, writing to the model, whose observers refresh the text or
 * the place. Check words, the mentions and topic words known from the model and the forwarded
 * feeds, join the two sides: they are coloured, cost no length, and their people or topics leave
 * the model when the word leaves the text. Keyboard notifications set visibleViewHeight_, from
 * which viewsFrameChange derives the layout.
 */
#include "TaviEditViewController.h"

#include "TaviAddedImageView.h"
#include "TaviEditTopicsViewController.h"
#include "TaviEditViewModel.h"
#include "TaviEditorFont.h"
#include "TaviForwardChain.h"
#include "TaviFriendTableViewController.h"
#include "TaviLocationListController.h"
#include "TvImagePickerController.h"

#include "Community/Feeds/TaviAddition.h"
#include "Community/Feeds/TaviBarButtonItem.h"
#include "Community/Feeds/TaviBundleImage.h"
#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviImageView.h"
#include "Community/Feeds/TaviNavigationController.h"
#include "Community/Feeds/TaviShowToast.h"

#include "Foundation/Dispatch.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/TextMatching.h"
#include "Foundation/UserDefaults.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunitySession.h"
#include "Other/TaviTools.h"
#include "Other/VLPalette.h"
#include "Other/VLScreenClass.h"
#include "UIKit/CameraSource.h"
#include "UIKit/Keyboard.h"
#include "UIKit/NSLayoutManager.h"
#include "UIKit/NSTextContainer.h"
#include "UIKit/NSTextStorage.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITextView.h"

#include <QBuffer>
#include <QImageReader>
#include <QSet>

namespace {

// A mention ends at the first character outside the set, so "//@小明：好" yields "@小明": the full-width
// colon stops it.
const QString kMentionPattern = QStringLiteral("(@[\\u4e00-\\u9fa5_a-zA-Z0-9]+)");
// At least one character must stand between the marks, so "##" is no topic, and "#a#b#" yields
// only "#a#".
const QString kTopicPattern = QStringLiteral("(#([^#]+)#)");
constexpr double kTextFontSize = 15;
constexpr double kButtonFontSize = 18;
constexpr double kLocationFontSize = 13;
constexpr double kNoticeFontSize = 14;
constexpr double kTopicHintHeight = 30;
// Only the width lasts: placeTopicHint replaces the position and sets the height again.
const CGRect kTopicHintFrame(20, 250, 170, kTopicHintHeight);
constexpr double kForwardImageSide = 70;
constexpr double kAttachmentHeightForward = 92;
constexpr double kStripGap = 8;

QString mentionWord(const QString& name) { return u'@' + name; }
QString topicWord(const QString& name) { return u'#' + name + u'#'; }

// The matches of both patterns over the text, left to right within each pattern.
QList<TextRange> matchesOf(const QList<QRegularExpression>& expressions, const QString& text) {
  // The patterns are run independently and may overlap: "#a@b#" yields "@b" first and then the
  // whole topic word.
  QList<TextRange> ranges;
  for (const QRegularExpression& expression : expressions)
    for (const TextMatch& match : TextMatching::matchesInString(expression, text)) ranges.append(match.range());
  return ranges;
}

QList<QRegularExpression> highlightExpressions() {
  QList<QRegularExpression> expressions;
  for (const QString& pattern : {kMentionPattern, kTopicPattern})
    if (auto expression = TextMatching::regularExpression(pattern, true)) expressions.append(*expression);
  return expressions;
}

// Whether the storage shows the highlighted ranges in the highlight colour and everything else in black.
bool showsColours(const NSTextStorage& storage, const QList<TextRange>& highlighted) {
  const qint64 length = storage.length();
  // One flag per character lets overlapping ranges merge. Range ends are cut to the storage length
  // so that the flags are not overrun.
  std::vector<bool> blue(std::size_t(length), false);
  for (const TextRange& range : highlighted)
    for (qint64 i = range.location; i < std::min<qint64>(length, range.location + range.length); ++i)
      blue[std::size_t(i)] = true;
  const QColor highlight = VLPalette::Community::kLink;
  const QColor black(Qt::black);
  NSRange run;
  // The walk goes from one attribute run to the next; index + 1 guarantees progress even if a run
  // comes back empty.
  for (qint64 index = 0; index < length; index = std::max(run.end(), index + 1)) {
    const std::optional<QColor> colour = storage.attributesAtIndex(index, &run).foregroundColor;
    // Text without a colour counts as wrong, so it gets recoloured.
    if (!colour) return false;
    for (qint64 i = index; i < std::min(run.end(), length); ++i)
      if (*colour != (blue[std::size_t(i)] ? highlight : black)) return false;
  }
  return true;
}

std::shared_ptr<UIButton> toolButton(const QString& imageName, const QString& title) {
  auto button = std::make_shared<UIButton>(CGRect(0, 0, TaviEditViewController::kToolButtonSlot,
                                                  TaviEditViewController::kToolBarHeight));
  // The title stands in when the bundle has no such image, so the button stays recognisable.
  if (auto image = taviBundleImage(imageName)) button->setImage(image, UIControlState::Normal);
  else button->setTitle(title, UIControlState::Normal);
  button->titleLabel()->setFont(taviEditorFont(kButtonFontSize));
  button->setTitleColor(VLPalette::kSecondaryText, UIControlState::Normal);
  return button;
}

}  // namespace

TaviEditViewController::TaviEditViewController() : editViewModel_(std::make_shared<TaviEditViewModel>()) {
  setEdgesForExtendedLayout(UIRectEdge::None);
}

std::shared_ptr<TaviEditViewController> TaviEditViewController::init() {
  return std::make_shared<TaviEditViewController>();
}

std::shared_ptr<TaviEditViewController> TaviEditViewController::initWithForwardFeed(const CommunityFeedRef& feed) {
  auto editor = init();
  if (feed) editor->setUpForward(feed);
  return editor;
}

std::shared_ptr<TaviEditViewController> TaviEditViewController::initWithTopic(const CommunityTopicRef& topic) {
  auto editor = init();
  editor->topic_ = topic;
  return editor;
}

// Builds the chain text a forward starts with. Forwards by B saying "hi" and C saying "yo", in
// that chain order, give " //@B：hi //@C：yo ". When the chain has no forwards the text is the
// single space, which checkPlaceholder treats as empty.
void TaviEditViewController::setUpForward(const CommunityFeedRef& feed) {
  forwardFeed_ = feed;
  feedCreatedUsers_ = QStringLiteral(" ");
  forwardCheckWords_ = getFeedCheckWordsFromFeed(feed);
  const TaviForwardChain chain(feed);
  for (const CommunityFeedRef& forward : chain.forwards()) {
    feedCreatedUsers_ += QStringLiteral("//@%1：%2 ").arg(forward->creator ? forward->creator->name : QString(),
                                                          forward->text);
    // Words are added without removing repeats; the length count and the colouring put them into
    // sets, so repeats do no harm there.
    forwardCheckWords_ += getFeedCheckWordsFromFeed(forward->originFeed);
    addFollowerOnce(forward->creator);
  }
  // The root, not the feed that was tapped, supplies the text and picture of the preview.
  originFeed_ = chain.root();
}

void TaviEditViewController::addFollowerOnce(const CommunityUserRef& user) {
  if (!user) return;
  QList<CommunityUserRef>& followers = editViewModel_->followers();
  // People are compared by uid, so separate objects for the same user are held once here.
  const bool held = std::any_of(followers.cbegin(), followers.cend(),
                                [&](const CommunityUserRef& f) { return f && f->uid == user->uid; });
  if (!held) followers.append(user);
}

QStringList TaviEditViewController::getFeedCheckWordsFromFeed(const CommunityFeedRef& feed) {
  QStringList words;
  if (!feed) return words;
  if (feed->creator) words.append(mentionWord(feed->creator->name));
  for (const CommunityUserRef& user : feed->relatedUsers)
    if (user) words.append(mentionWord(user->name));
  for (const CommunityTopicRef& topic : feed->topics)
    if (topic) words.append(topicWord(topic->name));
  return words;
}

QStringList TaviEditViewController::getCheckWords() const {
  // The forward's words come first with their repeats intact; the model's are added only when new.
  // From "@A", "@A", "#x#" in the chain, topic x and follower B, the result is "@A", "@A", "#x#",
  // "@B".
  QStringList words = forwardCheckWords_;
  QSet<QString> held(words.cbegin(), words.cend());
  const auto addOnce = [&](const QString& word) {
    if (held.contains(word)) return;
    held.insert(word);
    words.append(word);
  };
  for (const CommunityTopicRef& topic : editViewModel_->topics())
    if (topic) addOnce(topicWord(topic->name));
  for (const CommunityUserRef& user : editViewModel_->followers())
    if (user) addOnce(mentionWord(user->name));
  return words;
}

qint32 TaviEditViewController::maxTextLength() const { return CommunitySession::sharedSession().maxFeedLength(); }

// A highlighted word is free however often its text stands among the check words (a forward chain repeats
// words), so the length can never fall below the text's own.
qint64 TaviEditViewController::getRealTextLength() const {
  // Before the view has loaded there is no text view, so the model's content is measured instead.
  const QString text = realTextView_ ? realTextView_->text() : editViewModel_->editContent();
  // Outer blanks are not counted. For "@Tom @Tom hi " with "@Tom" as a check word, both mentions
  // are then subtracted, leaving "hi" and the two blanks between the words.
  qint64 length = TaviTools::getStringLengthWithString(text.trimmed());
  const QStringList checkWords = getCheckWords();
  const QSet<QString> words(checkWords.cbegin(), checkWords.cend());
  for (const TextRange& match : highlightMatches(text)) {
    const QString word = text.mid(match.location, match.length);
    if (words.contains(word)) length -= TaviTools::getStringLengthWithString(word);
  }
  return std::max<qint64>(0, length);
}

const QList<TextRange>& TaviEditViewController::highlightMatches(const QString& text) const {
  // Only the last text is remembered, which serves the length count and the colouring of the same
  // text. The returned reference points into this cache, so a caller must not ask for another text
  // while looping over it.
  if (!lastMatches_ || lastMatches_->text != text) lastMatches_ = {text, matchesOf(regularExpressionArray_, text)};
  return lastMatches_->ranges;
}

// Colours the check words in the storage and returns those found, each once. It reads checkWords_,
// which textViewDidChange must have refreshed beforehand. Without a storage it returns an empty
// list.
QStringList TaviEditViewController::updateiOS7AndLaterRealTextView() {
  QStringList matched;
  if (!textStorage_) return matched;
  const QString text = textStorage_->string();
  const QSet<QString> checkWords(checkWords_.cbegin(), checkWords_.cend());
  QSet<QString> held;
  QList<TextRange> highlighted;
  for (const TextRange& match : highlightMatches(text)) {
    const QString word = text.mid(match.location, match.length);
    if (!checkWords.contains(word)) continue;
    // Each occurrence is coloured, but a repeated word is reported only the first time.
    highlighted.append(match);
    if (held.contains(word)) continue;
    held.insert(word);
    matched.append(word);
  }
  // A keystroke mostly leaves every colour as it was: recolouring then would only lay the text out again.
  if (!recolourPending_ && showsColours(*textStorage_, highlighted)) return matched;
  recolourPending_ = false;
  NSTextAttributes black;
  black.foregroundColor = QColor(Qt::black);
  NSTextAttributes blue;
  blue.foregroundColor = VLPalette::Community::kLink;
  // The edits are grouped so that the storage processes them together. Black goes over the whole
  // text first and blue on top; the other order would wipe out the highlights.
  textStorage_->beginEditing();
  textStorage_->addAttributes(black, NSMakeRange(0, text.size()));
  for (const TextRange& match : highlighted)
    textStorage_->addAttributes(blue, NSMakeRange(match.location, match.length));
  textStorage_->endEditing();
  return matched;
}

// Encodes the picture as JPEG and decodes it again at the same scale. A null picture, a failed
// encoding or a failed decoding gives back the picture that came in. JPEG has no alpha channel, so
// transparency does not survive.
std::shared_ptr<UIImage> TaviEditViewController::compressImage(const std::shared_ptr<UIImage>& image) {
  if (!image || image->qImage().isNull()) return image;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image->qImage().save(&buffer, "JPEG", kJpegQuality) || bytes.isEmpty()) return image;
  auto decoded = UIImage::imageWithData(bytes, image->scale());
  return decoded ? decoded : image;
}

// Load.

void TaviEditViewController::viewDidLoad() {
  TaviViewController::viewDidLoad();
  view()->setBackgroundColor(Qt::white);
  // The expressions must exist before the first textViewDidChange. The cache is dropped with them,
  // since a length asked for before loading would have stored a result with no matches.
  regularExpressionArray_ = highlightExpressions();
  lastMatches_.reset();
  isShowTopicNoticeBgView_ = true;
  setTitleViewWithTitle(*this, QStringLiteral("新鲜事"));
  // The topic joins the model before the text is first checked, so that its word counts as a check
  // word.
  if (topic_) editViewModel_->topics().append(topic_);
  visibleViewHeight_ = 0;
  // The order matters: both set-ups below write the placeholder made with the text view and use
  // the attachment area, and they also need the toolbar, whose frame places the topic list and
  // whose buttons a forward hides.
  buildTextSystem();
  buildAttachmentArea();
  buildToolBar();
  if (isForward()) forwardSetUp();
  else newPostSetUp();
  setUpBarButtons();
  if (isForward()) {
    addFollowerOnce(forwardFeed_->creator);
    // The cursor at 0 puts the user's own words in front of the chain text.
    editViewModel_->setSeletedRange(NSMakeRange(0, 0));
  } else if (topic_) {
    // Here typing continues after the topic word.
    editViewModel_->setSeletedRange(NSMakeRange(realTextView_->text().size(), 0));
  }
  textViewDidChange(*realTextView_);
  checkPlaceholder();
  if (!isForward()) loadDraft();
  buildNoticeLabel();
  // The observers are added after the draft is loaded, so filling the model from it does not run
  // them. The layout that follows covers both cases.
  observeModel();
  viewsFrameChange();
}

void TaviEditViewController::buildTextSystem() {
  const double width = view()->bounds().width();
  textStorage_ = std::make_shared<NSTextStorage>();
  auto layoutManager = std::make_shared<NSLayoutManager>();
  // The text objects are linked by hand, from storage to layout manager to container to text view.
  // Keeping the storage lets the colouring and insertTypedHash edit the text's contents directly.
  textStorage_->addLayoutManager(layoutManager);
  auto container = std::make_shared<NSTextContainer>(CGSize(width, kTextViewHeight));
  container->setWidthTracksTextView(true);
  layoutManager->addTextContainer(container);
  realTextView_ = std::make_shared<UITextView>(CGRect(0, 0, width, kTextViewHeight), container);
  realTextView_->setFont(taviEditorFont(kTextFontSize));
  realTextView_->setEditable(true);
  // sharedSelf needs the editor to be held by a shared_ptr already, which the init functions
  // provide.
  realTextView_->setDelegate(std::static_pointer_cast<UITextViewDelegate>(sharedSelf(this)));
  view()->addSubview(realTextView_);
  QString initial;
  if (topic_ && CommunitySession::sharedSession().showTopicName()) initial = topicWord(topic_->name);
  if (isForward()) initial += feedCreatedUsers_;
  realTextView_->setText(initial);
  placeholderLabel_ = std::make_shared<UILabel>(CGRect(5, -4.5, width - 10, 40));
  placeholderLabel_->setBackgroundColor(Qt::transparent);
  placeholderLabel_->setFont(taviEditorFont(kTextFontSize));
  placeholderLabel_->setTextColor(VLPalette::Community::kFaint);
  // As a child of the text view the placeholder moves with it, and checkPlaceholder only has to
  // switch it on and off.
  realTextView_->addSubview(placeholderLabel_);
}

void TaviEditViewController::buildToolBar() {
  const double width = view()->bounds().width();
  editToolView_ = std::make_shared<UIView>(CGRect(0, view()->bounds().height() - kToolBarHeight, width, kToolBarHeight));
  editToolView_->setBackgroundColor(VLPalette::Community::kToolbar);
  // The bar stays hidden until keyboardShows knows where the keyboard's top edge is.
  editToolView_->setHidden(true);
  topicButton_ = toolButton(QStringLiteral("edit_topic"), QStringLiteral("#"));
  takePhotoButton_ = toolButton(QStringLiteral("edit_camera"), QStringLiteral("拍"));
  imagesButton_ = toolButton(QStringLiteral("edit_album"), QStringLiteral("图"));
  locationButton_ = toolButton(QStringLiteral("edit_location"), QStringLiteral("位"));
  atFriendButton_ = toolButton(QStringLiteral("edit_at"), QStringLiteral("@"));
  const std::pair<std::shared_ptr<UIButton>, std::function<void(TaviEditViewController&)>> wiring[] = {
      {topicButton_, [](TaviEditViewController& e) { e.showTopicPicker(); }},
      {takePhotoButton_, [](TaviEditViewController& e) { e.takePhoto(); }},
      {imagesButton_, [](TaviEditViewController& e) { e.showImagePicker(); }},
      {locationButton_, [](TaviEditViewController& e) { e.showLocationPicker(); }},
      {atFriendButton_, [](TaviEditViewController& e) { e.showAtFriend(true); }},
  };
  for (const auto& [button, action] : wiring) {
    // The action is copied into the handler because the wiring table ends with this method. The
    // editor is held weakly, since it owns the buttons.
    button->addTarget(
        [weak = weakSelf(this), run = action](UIControl&) {
          if (auto self = weak.lock()) run(*self);
        },
        UIControlEvents::TouchUpInside);
    editToolView_->addSubview(button);
  }
  view()->addSubview(editToolView_);
}

void TaviEditViewController::buildAttachmentArea() {
  const double width = view()->bounds().width();
  // The area starts with no height and hidden; layoutAttachment later decides how much it takes.
  // It must accept touches explicitly, because a UIImageView ignores them by default.
  forwardFeedBackground_ = std::make_shared<UIImageView>(CGRect(0, kTextViewHeight, width, 0));
  forwardFeedBackground_->setUserInteractionEnabled(true);
  forwardFeedBackground_->setHidden(true);
  locationBackgroundView_ = std::make_shared<UIView>(CGRect(0, 0, width, kLocationBarHeight));
  locationBackgroundView_->setHidden(true);
  locationLabel_ = std::make_shared<UILabel>(CGRect(10, 5, width - 20, kLocationBarHeight - 10));
  locationLabel_->setFont(taviEditorFont(kLocationFontSize));
  locationLabel_->setTextColor(VLPalette::Community::kLink);
  locationBackgroundView_->addSubview(locationLabel_);
  forwardFeedBackground_->addSubview(locationBackgroundView_);
  view()->addSubview(forwardFeedBackground_);
}

void TaviEditViewController::buildNoticeLabel() {
  // The notice lies over the text with the same frame, and viewsFrameChange keeps the two
  // together. It is built late in loading, hence the null check there.
  noticeLabel_ = std::make_shared<UILabel>(realTextView_->frame());
  noticeLabel_->setBackgroundColor(Qt::transparent);
  noticeLabel_->setFont(taviEditorFont(kNoticeFontSize));
  noticeLabel_->setTextAlignment(NSTextAlignment::Center);
  noticeLabel_->setTextColor(VLPalette::kQuietText);
  noticeLabel_->setHidden(true);
  noticeLabel_->setText(taviCommunityText(QStringLiteral("To Long"), QStringLiteral("抱歉，内容过长")));
  view()->addSubview(noticeLabel_);
}

void TaviEditViewController::setUpBarButtons() {
  navigationItem()->setLeftBarButtonItem(
      TaviBarButtonItem::initWithNormalImageName(QStringLiteral("cancelx"), [weak = weakSelf(this)] {
        if (auto self = weak.lock()) self->onClickClose();
      }));
  navigationItem()->setRightBarButtonItem(
      TaviBarButtonItem::initWithNormalImageName(QStringLiteral("sendx"), [weak = weakSelf(this)] {
        if (auto self = weak.lock()) self->postContent();
      }));
}

void TaviEditViewController::newPostSetUp() {
  placeholderLabel_->setText(QStringLiteral(" 分享新鲜事..."));
  topicNoticeBgView_ = std::make_shared<UIImageView>(kTopicHintFrame);
  topicNoticeBgView_->setImage(taviBundleImage(QStringLiteral("topic_notice_bg")));
  auto hint = std::make_shared<UILabel>(CGRect(3, 0, kTopicHintFrame.width(), 25));
  hint->setBackgroundColor(Qt::transparent);
  hint->setTextColor(Qt::white);
  hint->setFont(taviEditorFont(kTextFontSize));
  const CommunityUserRef user = CommunitySession::sharedSession().loggedInUser();
  // A missing user gets the same wording as one whose gender is not 1.
  hint->setText(user && user->gender == 1 ? QStringLiteral("大哥啊，添加个话题吧！")
                                          : QStringLiteral("大妹砸，添加个话题吧！"));
  topicNoticeBgView_->addSubview(hint);
  view()->addSubview(topicNoticeBgView_);
  setUpAddedImageView({});
  addedImageView_->setHidden(true);
  forwardFeedBackground_->setBackgroundColor(Qt::white);
  topicsViewController_ = std::make_shared<TaviEditTopicsViewController>(editViewModel_);
  addChildViewController(topicsViewController_);
  const double top = editToolView_->frame().bottom();
  const CGRect screen = view()->bounds();
  topicsViewController_->view()->setFrame(CGRect(0, top, screen.width(), screen.height() - top - kLocationBarHeight));
  // The list goes beneath the toolbar in view order, so the bar stays visible where the two meet.
  view()->insertSubviewBelow(topicsViewController_->view(), editToolView_.get());
}

void TaviEditViewController::forwardSetUp() {
  placeholderLabel_->setText(QStringLiteral(" 说说你的观点..."));
  const double width = view()->bounds().width();
  forwardFeedBackground_->setFrame(CGRect(0, kTextViewHeight, width, kAttachmentHeightForward));
  if (auto background = taviBundleImage(QStringLiteral("origin_image_bg")))
    forwardFeedBackground_->setImage(background->resizableImageWithCapInsets(UIEdgeInsets{20, 50, 0, 0}));
  // The picture keeps 22 points free on its right: at width 320 it covers 228 to 298, and the
  // preview text covers 10 to 218, leaving a gap of 10.
  forwardImage_ = TaviImageView::imageViewWithFrame(CGRect(width - 92, 11, kForwardImageSide, kForwardImageSide));
  forwardFeedBackground_->addSubview(forwardImage_);
  fakeForwardTextView_ = std::make_shared<UITextView>(CGRect(10, 11, width - 112, kForwardImageSide));
  fakeForwardTextView_->setEditable(false);
  fakeForwardTextView_->setBackgroundColor(Qt::transparent);
  forwardFeedBackground_->addSubview(fakeForwardTextView_);
  // Missing parts of the root become empty strings, so a preview is still built when the root or
  // its creator is null.
  const QString preview = QStringLiteral("@%1：%2 ").arg(
      originFeed_ && originFeed_->creator ? originFeed_->creator->name : QString(),
      originFeed_ ? originFeed_->text : QString());
  NSMutableAttributedString styled(preview);
  NSTextAttributes plain;
  plain.foregroundColor = QColor(Qt::black);
  plain.font = taviEditorFont(kTextFontSize);
  styled.addAttributes(plain, 0, preview.size());
  NSTextAttributes blue;
  blue.foregroundColor = VLPalette::Community::kLink;
  for (const TextRange& match : matchesOf(regularExpressionArray_, preview)) {
    const bool atEnd = match.location + match.length >= preview.size();
    // Only words known from the forwarded feeds turn blue; other text that merely looks like a
    // mention stays black.
    if (!atEnd && forwardCheckWords_.contains(preview.mid(match.location, match.length)))
      styled.addAttributes(blue, match.location, match.length);
  }
  fakeForwardTextView_->setAttributedText(styled);
  // Only the mention button is left for a forward, and layoutAttachment centres it.
  for (const auto& button : {topicButton_, takePhotoButton_, imagesButton_, locationButton_}) button->setHidden(true);
  const bool hasImages = originFeed_ && !originFeed_->images.isEmpty();
  forwardImage_->setHidden(!hasImages);
  if (hasImages) {
    forwardImage_->setImageURL(originFeed_->images.first().preview, taviBundleImage(QStringLiteral("photox")));
    forwardImage_->startLoading();
  }
  forwardFeedBackground_->setHidden(false);
}

// The draft belongs to new posts only: a forward keeps its chain text and has no pictures or place.
void TaviEditViewController::loadDraft() {
  draftFeed_ = CommunitySession::sharedSession().draftFeed();
  if (!draftFeed_) return;
  // The model is filled before the text view is checked: textViewDidChange takes its check words
  // from these topics and followers, and drops those whose words are not in the text.
  editViewModel_->takeEditContent(draftFeed_->text);
  // The pictures stop at the model here; the first viewWillAppear hands them on to the strip.
  editViewModel_->setPostImages(draftFeed_->images);
  editViewModel_->setLocationDescription(draftFeed_->locationDescription);
  if (draftFeed_->location)
    editViewModel_->setLocation(CLLocation(draftFeed_->location->latitude, draftFeed_->location->longitude));
  editViewModel_->topics() = draftFeed_->topics;
  editViewModel_->followers() = draftFeed_->relatedUsers;
  locationLabel_->setText(draftFeed_->locationDescription.value_or(QString()));
  realTextView_->setText(draftFeed_->text);
  textViewDidChange(*realTextView_);
}

void TaviEditViewController::observeModel() {
  editContentObservation_ =
      editViewModel_->addObserver(TaviEditViewModel::kEditContentKey, [this](const QString& content) {
        realTextView_->setText(content);
        isShowTopicNoticeBgView_ = false;
        realTextView_->setFont(taviEditorFont(kTextFontSize));
        // A text set by code needs the same check as a typed one, so the handler is called by
        // hand. The cursor follows afterwards, since the model's range refers to the new text.
        textViewDidChange(*realTextView_);
        realTextView_->setSelectedRange(editViewModel_->seletedRange());
        takeKeyboard();
      });
  locationObservation_ =
      editViewModel_->addObserver(TaviEditViewModel::kLocationDescriptionKey, [this](const QString& description) {
        locationLabel_->setText(description);
        // Showing the bar is provisional: in a new post, layoutAttachment hides it again if the
        // description is empty.
        locationBackgroundView_->setHidden(false);
        viewsFrameChange();
        takeKeyboard();
      });
}

// Appearance.

void TaviEditViewController::viewWillAppear(bool animated) {
  TaviViewController::viewWillAppear(animated);
  // The keyboard is watched only while this screen is showing, so a keyboard raised on a pushed
  // picker does not move the toolbar.
  observeKeyboard();
  locationLabel_->setText(editViewModel_->locationDescription().value_or(QString()));
  if (forwardImage_ && !forwardImage_->isHidden())
    forwardImage_->setFrame(CGRect(view()->bounds().width() - 92, 11, kForwardImageSide, kForwardImageSide));
  // This method runs again after each return from a picker, and the flag keeps the draft's
  // pictures from being added a second time.
  if (draftFeed_ && !draftImagesAdded_) {
    draftImagesAdded_ = true;
    dealWithOriginImages(editViewModel_->postImages());
  }
}

void TaviEditViewController::viewDidAppear(bool animated) {
  TaviViewController::viewDidAppear(animated);
  takeKeyboard();
  // The model's range is restored after focus returns, so typing goes on where a picker left the
  // cursor.
  realTextView_->setSelectedRange(editViewModel_->seletedRange());
}

void TaviEditViewController::viewWillDisappear(bool animated) {
  TaviViewController::viewWillDisappear(animated);
  keyboardWillShow_.reset();
  keyboardDidShow_.reset();
  realTextView_->resignFirstResponder();
}

void TaviEditViewController::takeKeyboard() {
  // Without a window the editor is not on screen and must not take focus; viewDidAppear asks again
  // later.
  if (view()->window()) realTextView_->becomeFirstResponder();
}

void TaviEditViewController::observeKeyboard() {
  auto& center = NotificationCenter::defaultCenter();
  keyboardWillShow_ = center.addObserverForName(UIKeyboardWillShowNotification, nullptr,
                                                [this](const Notification& n) { keyboardShows(n.userInfo, false); });
  keyboardDidShow_ = center.addObserverForName(UIKeyboardDidShowNotification, nullptr,
                                               [this](const Notification& n) { keyboardShows(n.userInfo, true); });
}

// The phone measured from the screen's bottom; the view starts under the bar here, so the keyboard's top is
// taken in the view's own coordinates.
void TaviEditViewController::keyboardShows(const QVariantMap& userInfo, bool didShow) {
  const CGRect keyboard = userInfo.value(UIKeyboardFrameEndUserInfoKey).toRectF();
  // Without a window there is nothing to convert from, so the keyboard's height is taken off the
  // view's: 504 - 216 gives a top of 288.
  const double keyboardTop = view()->window() ? view()->convertRectFromView(keyboard, nullptr).y()
                                              : view()->bounds().height() - keyboard.height();
  // What remains above the toolbar is the room shared by the text and the attachment area.
  visibleViewHeight_ = keyboardTop - kToolBarHeight;
  editToolView_->setFrame(CGRect(0, visibleViewHeight_, keyboard.width(), kToolBarHeight));
  editToolView_->setHidden(false);
  viewsFrameChange();
  if (!didShow) return;
  forwardFeedBackground_->setHidden(false);
  // The topic list fills the space under the toolbar, where the keyboard covers it. Giving up the
  // keyboard is therefore enough to reveal it.
  if (topicsViewController_) {
    const double top = editToolView_->frame().bottom();
    topicsViewController_->view()->setFrame(
        CGRect(0, top, view()->bounds().width(), view()->bounds().height() - top));
  }
}

// Layout.

bool TaviEditViewController::hasLocationText() const {
  // An unset description and an empty one both count as no place.
  return !editViewModel_->locationDescription().value_or(QString()).isEmpty();
}

// Divides the visible height between the text and the attachment area and moves whatever depends
// on them. It returns early until the text view and the toolbar exist.
void TaviEditViewController::viewsFrameChange() {
  if (!realTextView_ || !editToolView_) return;
  const CGRect screen = view()->bounds();
  // Until a keyboard has been measured, four ninths of the screen height stand in: about 252 for a
  // height of 568.
  const double visible = visibleViewHeight_ > 0 ? visibleViewHeight_ : VLScreenClass::height() * 4 / 9;
  const double attachment = layoutAttachment();
  double textHeight = visible - attachment - 5;
  if (!isForward()) {
    // The buttons are placed first because the hint takes its position from the topic button. The
    // hint comes next, since whether it shows affects the text height.
    layoutToolButtons();
    placeTopicHint();
    const bool hintShows = topicNoticeBgView_ && !topicNoticeBgView_->isHidden();
    // With 252 visible, no pictures and no place, the text gets 252 - 5 - 5 = 242, and 212 while
    // the hint shows. With pictures the hint takes nothing from it.
    if (hintShows && originImages_.isEmpty()) textHeight -= kTopicHintHeight;
  }
  // A small view or a tall attachment can push the result below zero, which is no usable height.
  realTextView_->setFrame(CGRect(0, 0, screen.width(), std::max(0.0, textHeight)));
  forwardFeedBackground_->setFrame(CGRect(0, realTextView_->frame().height(), screen.width(), attachment));
  if (noticeLabel_) noticeLabel_->setFrame(realTextView_->frame());
  if (topicsViewController_) view()->insertSubviewBelow(topicsViewController_->view(), editToolView_.get());
}

// Arranges what sits under the text and returns its height. A forward has a fixed height; a new
// post starts from 5 and adds the strip when there are pictures and the bar when there is a place.
double TaviEditViewController::layoutAttachment() {
  const double width = view()->bounds().width();
  if (isForward()) {
    const bool hasImages = originFeed_ && !originFeed_->images.isEmpty();
    // Without a picture the preview text runs almost the full width, leaving 10 on either side.
    fakeForwardTextView_->setFrame(CGRect(10, 11, hasImages ? width - 112 : width - 20, kForwardImageSide));
    atFriendButton_->setCenter(CGPoint(editToolView_->frame().width() / 2, kToolBarHeight / 2));
    return kAttachmentHeightForward;
  }
  const bool location = hasLocationText();
  double height = 5;
  if (addedImageView_ && !originImages_.isEmpty()) {
    locationBackgroundView_->setFrame(CGRect(0, 0, width, kLocationBarHeight));
    // A place bar goes above the pictures and pushes the strip down by its height. The strip's own
    // height must stay kStripHeight, because it doubles as the tile side.
    addedImageView_->setFrame(CGRect(0, location ? kLocationBarHeight : 0, width, kStripHeight));
    addedImageView_->setContentSize(CGSize(width, addedImageView_->contentSize().height()));
    addedImageView_->setHidden(false);
    height = kStripHeight + 5;
    if (location)
      locationBackgroundView_->setFrame(CGRect(addedImageView_->frame().x() + addedImageView_->imageSpace() - kStripGap,
                                               0, width, kLocationBarHeight));
  } else if (addedImageView_) {
    addedImageView_->setHidden(true);
    locationBackgroundView_->setFrame(CGRect(0, 0, width, kLocationBarHeight));
  }
  locationBackgroundView_->setHidden(!location);
  if (location) height += kLocationBarHeight;
  return height;
}

void TaviEditViewController::layoutToolButtons() {
  const double width = editToolView_->frame().width();
  // Five slots leave six equal gaps, counting both ends. At width 320 a slot of 40 would give gaps
  // of 20 and centres at 40, 100, 160, 220 and 280.
  const double gap = (width - 5 * kToolButtonSlot) / 6;
  const std::shared_ptr<UIButton> order[] = {topicButton_, takePhotoButton_, imagesButton_, locationButton_,
                                             atFriendButton_};
  double centreX = gap + kToolButtonSlot / 2;
  for (const auto& button : order) {
    button->setCenter(CGPoint(centreX, kToolBarHeight / 2));
    centreX += kToolButtonSlot + gap;
  }
}

void TaviEditViewController::placeTopicHint() {
  if (!topicNoticeBgView_) return;
  // The hint starts at the topic button's centre and rests on the toolbar's upper edge, so it
  // follows the bar when the keyboard moves.
  topicNoticeBgView_->setFrame(CGRect(topicButton_->center().x(), editToolView_->frame().y() - kTopicHintHeight,
                                      topicNoticeBgView_->frame().width(), kTopicHintHeight));
  view()->bringSubviewToFront(topicNoticeBgView_.get());
  // The hint gives way once the post has a topic, when the editor was opened on one, or while
  // there is no toolbar to point at.
  topicNoticeBgView_->setHidden(!isShowTopicNoticeBgView_ || topic_ || editToolView_->isHidden());
}

// Text changes.

bool TaviEditViewController::shouldChangeTextInRange(UITextView& textView, const NSRange&, const QString& text) {
  // The length is taken before the change goes in. Empty replacement text means a deletion, which
  // must stay possible or an overlong text could not be shortened.
  if (getRealTextLength() > maxTextLength() && !text.isEmpty()) {
    showTooLongNotice();
    return false;
  }
  noticeLabel_->setHidden(true);
  // The range is saved before the special characters are handled, because both branches insert at
  // it.
  seletedRange_ = textView.selectedRange();
  // The typed character is refused here, since showAtFriend puts it in through the model.
  if (text == u"@") {
    showAtFriend(false);
    return false;
  }
  // In a forward the mark is typed as ordinary text, since there is no topic list to reveal.
  if (text == u"#" && !isForward()) {
    insertTypedHash();
    return false;
  }
  return true;
}

// The editor types the "#" itself and refuses the keyboard's, so exactly one goes in; giving up the keyboard
// reveals the topic list where it was.
void TaviEditViewController::insertTypedHash() {
  // Any selected text is replaced: with three characters selected at 5, the mark lands at 5 and
  // the cursor moves to 6.
  textStorage_->replaceCharactersInRange(seletedRange_, QStringLiteral("#"));
  seletedRange_ = NSMakeRange(seletedRange_.location + 1, 0);
  realTextView_->setSelectedRange(seletedRange_);
  // The model needs the new cursor too, because a topic chosen from the list is inserted there.
  editViewModel_->setSeletedRange(seletedRange_);
  realTextView_->resignFirstResponder();
  // The delegate is not called for an edit made directly on the storage, so the check is run by
  // hand.
  textViewDidChange(*realTextView_);
}

void TaviEditViewController::showTooLongNotice() {
  noticeLabel_->setHidden(false);
  // The common modes let the timer fire during scrolling as well. The weak capture covers an
  // editor closed before the time is up.
  hideNotice_ = RunLoop::main().schedule(kNoticeSeconds, TimerModes::Common, [weak = weakSelf(this)] {
    if (auto self = weak.lock()) self->hiddenTextView();
  });
}

void TaviEditViewController::hiddenTextView() {
  noticeLabel_->setHidden(true);
  editToolView_->setHidden(false);
}

// Brings colours, people, topics and model content into line with the text after a change. The
// check words come first, as the colouring reads them; the model's content is taken once the words
// have been sorted out.
void TaviEditViewController::textViewDidChange(UITextView& textView) {
  checkWords_ = getCheckWords();
  const CGSize frame(textView.frame().width(), textView.frame().height());
  // A new container size drops the layout: the recolouring lays the text out again.
  if (textView.textContainer()->size() != frame) recolourPending_ = true;
  textView.textContainer()->setSize(frame);
  const QStringList matchedWords = updateiOS7AndLaterRealTextView();
  const QSet<QString> matched(matchedWords.cbegin(), matchedWords.cend());
  // The loop runs over a copy because it removes entries. If "@Tom" is cut to "@To", the word no
  // longer matches and Tom leaves the followers.
  for (const QString& word : QStringList(checkWords_)) {
    if (matched.contains(word)) continue;
    // Only the current list loses the word. A word from the forwarded feeds returns with the next
    // getCheckWords, so typing it again colours it again.
    checkWords_.removeAll(word);
    // The comparison is by name, so followers sharing a name leave together.
    editViewModel_->followers().removeIf([&](const CommunityUserRef& u) { return u && mentionWord(u->name) == word; });
    editViewModel_->topics().removeIf([&](const CommunityTopicRef& t) { return t && topicWord(t->name) == word; });
  }
  isShowTopicNoticeBgView_ = editViewModel_->topics().isEmpty();
  // This only hides the hint; showing it again is left to placeTopicHint at the next layout.
  if (topicNoticeBgView_ && !isShowTopicNoticeBgView_) topicNoticeBgView_->setHidden(true);
  editViewModel_->takeEditContent(textView.text());
  checkPlaceholder();
}

void TaviEditViewController::textViewDidChangeSelection(UITextView& textView) {
  // The range is tracked here because the toolbar's buttons use it when they open a picker.
  seletedRange_ = textView.selectedRange();
  checkPlaceholder();
}

void TaviEditViewController::textViewDidEndEditing(UITextView& textView) {
  checkPlaceholder();
  // The model keeps the cursor after focus is lost, for inserting a picked word and for
  // viewDidAppear to restore.
  editViewModel_->setSeletedRange(textView.selectedRange());
}

void TaviEditViewController::checkPlaceholder() {
  if (!placeholderLabel_) return;
  const QString text = realTextView_->text();
  // A single space counts as empty, since a forward without a chain starts with just that.
  placeholderLabel_->setHidden(!(text.isEmpty() || text == u" "));
}

// Pickers.

void TaviEditViewController::showTopicPicker() {
  // The button works as a switch: dropping the keyboard uncovers the topic list, and taking it
  // back covers the list. The cursor is saved first so that a chosen topic lands in the right
  // place.
  editViewModel_->setSeletedRange(seletedRange_);
  if (realTextView_->isFirstResponder()) realTextView_->resignFirstResponder();
  else realTextView_->becomeFirstResponder();
}

void TaviEditViewController::showAtFriend(bool fromButton) {
  // The range must reach the model before the mark is added, because the model inserts at its own
  // cursor.
  editViewModel_->setSeletedRange(seletedRange_);
  auto picker = std::make_shared<TaviFriendTableViewController>(editViewModel_);
  // Opened from the button, nothing has been typed yet, so the picker is told and no mark is added
  // here. After a typed "@" the refused character is put in through the model.
  if (fromButton) picker->setIsShowFromAtButton(true);
  else editViewModel_->editContentAppendKvoString(QStringLiteral("@"));
  if (auto navigation = navigationController()) navigation->pushViewController(picker, true);
}

void TaviEditViewController::showLocationPicker() {
  // The cursor is stored so that it can be restored when the editor appears again.
  editViewModel_->setSeletedRange(seletedRange_);
  auto picker = std::make_shared<TaviLocationListController>(editViewModel_);
  if (auto navigation = navigationController()) navigation->pushViewController(picker, true);
}

void TaviEditViewController::onClickClose() { dismissViewControllerAnimated(true); }
