#pragma once
// What one community post editor is composing: the text, the remembered cursor where pickers insert, the topics
// and mentioned users of the post, the picked place and the pictures. The editor and the pickers it opens share
// one model; the editor observes "editContent" and "locationDescription" (the observer hears the new value each
// time the field is set, also when it is set to the same value).
//
// The model also sends: a new post (announcement-permitted users are first asked, tag 10001, and nothing goes
// out before the answer) or a forward. A failed new post stays the session's draft until a post of it succeeds;
// a type-1 post the service refuses with 10004 asks again (tag 10002) whether to send it as an ordinary post in
// place of reporting the error. The response runs once, on the main thread; while a question is open the model
// keeps itself and the response alive.

#include "Foundation/NSError.h"
#include "Foundation/Subscription.h"
#include "Foundation/CallbackList.h"
#include "Device/CLLocation.h"
#include "Kits/CommunityFeed.h"
#include "Kits/CommunityFeedEntity.h"
#include "UIKit/NSRange.h"
#include "UIKit/UIAlertViewDelegate.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class UIImage;

class TaviEditViewModel : public UIAlertViewDelegate, public std::enable_shared_from_this<TaviEditViewModel> {
public:
  using Response = std::function<void(const QList<CommunityFeedRef>& result, const NSError& error)>;
  using SelectedFeedTypeBlock = std::function<void(int type)>;
  using Observer = std::function<void(const QString& newValue)>;

  static inline const QString kEditContentKey = QStringLiteral("editContent");
  static inline const QString kLocationDescriptionKey = QStringLiteral("locationDescription");
  static constexpr qint64 kFeedTypeNoticeTag = 10001;
  static constexpr qint64 kResetFeedTypeNoticeTag = 10002;

  TaviEditViewModel() = default;
  TaviEditViewModel(const TaviEditViewModel&) = delete;
  TaviEditViewModel& operator=(const TaviEditViewModel&) = delete;

  // Observation of "editContent" or "locationDescription"; another key is never told.
  [[nodiscard]] Subscription addObserver(const QString& keyPath, Observer observer);

  const QString& editContent() const { return editContent_; }
  void setEditContent(const QString& text);
  // Takes the editing view's text without telling the observers (the editor's own change handling).
  void takeEditContent(const QString& text) { editContent_ = text; }
  NSRange seletedRange() const { return seletedRange_; }
  void setSeletedRange(const NSRange& range) { seletedRange_ = range; }
  QList<CommunityTopicRef>& topics() { return topics_; }
  QList<CommunityUserRef>& followers() { return followers_; }
  const std::optional<CLLocation>& location() const { return location_; }
  void setLocation(const std::optional<CLLocation>& location) { location_ = location; }
  // Set (an empty text included) once a place was chosen or cleared in the location picker, or by a draft.
  const std::optional<QString>& locationDescription() const { return locationDescription_; }
  void setLocationDescription(const std::optional<QString>& description);
  const QList<std::shared_ptr<UIImage>>& postImages() const { return postImages_; }
  void setPostImages(const QList<std::shared_ptr<UIImage>>& images) { postImages_ = images; }
  CommunityFeedEntityRef feedEntity() const { return feedEntity_; }

  // Inserts at the remembered cursor (appends when the cursor is past the end), moves the cursor behind the
  // text and tells the observers of "editContent", also for an empty text.
  void editContentAppendKvoString(const QString& text);

  // Posting.
  void postEditContentWithImages(const QList<std::shared_ptr<UIImage>>& images, Response response);
  void postForwardFeed(const CommunityFeedRef& feed, Response response);
  bool isPermission_bulletin() const;
  void showFeedTypeNotice();
  void showResetFeedTypeNotice();

  // UIAlertViewDelegate:
  void clickedButtonAtIndex(UIAlertView& alertView, qint64 buttonIndex) override;

private:
  void postEntity(Response response);
  void finishPost(const QList<CommunityFeedRef>& result, const NSError& error, const Response& response);

  QString editContent_;
  NSRange seletedRange_;
  QList<CommunityTopicRef> topics_;
  QList<CommunityUserRef> followers_;
  std::optional<CLLocation> location_;
  std::optional<QString> locationDescription_;
  QList<std::shared_ptr<UIImage>> postImages_;
  CommunityFeedEntityRef feedEntity_;
  SelectedFeedTypeBlock selectedFeedTypeBlock_;
  // The response of a post that waits for an answer, for the answer that sends nothing.
  Response pendingResponse_;
  // Keeps the model while a question waits for its answer: the alert holds its delegate weakly.
  std::shared_ptr<TaviEditViewModel> answering_;
  CallbackList<const QString&> editContentObservers_;
  CallbackList<const QString&> locationDescriptionObservers_;
};
