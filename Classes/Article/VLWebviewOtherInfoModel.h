#pragma once
// What an article page shows besides the article's HTML, from one other-info reply: the reader's vote, whether
// the reader subscribes the article's category, the category picture, related articles, the comment count and
// the first page of comments. One record for the process; each reply replaces its values, and each page copies
// what it needs as soon as its reply arrives. Values are kept as received; an absent key (or JSON null) gives
// the empty text, which reads as the integer 0, and an absent list an empty one.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <memory>
#include <vector>

class VLCommentModel;
class VLHomeArticleModel;

class VLWebviewOtherInfoModel {
public:
  static std::shared_ptr<VLWebviewOtherInfoModel> shareInstance();

  VLWebviewOtherInfoModel() = default;
  VLWebviewOtherInfoModel(const VLWebviewOtherInfoModel&) = delete;
  VLWebviewOtherInfoModel& operator=(const VLWebviewOtherInfoModel&) = delete;

  void setDataWithDictionary(const QJsonObject& dictionary);
  // Most comments one page keeps; a longer list is cut there.
  static constexpr qsizetype kMaxCommentsPerPage = 200;
  // One comment per element that is an object, in order, at most kMaxCommentsPerPage; other elements are skipped.
  static std::vector<std::shared_ptr<VLCommentModel>> getModelArrWithCommentArray(const QJsonArray& array);
  std::vector<std::shared_ptr<VLHomeArticleModel>> getModelArrWithRecomArray(const QJsonArray& array) const;

  // The value of `key`, or the empty text when it is absent or null.
  static QJsonValue valueOrEmpty(const QJsonObject& dictionary, const char* key);

  QJsonValue praNum;
  QJsonValue criNum;
  // -1 none, 1 good, 0 bad.
  QJsonValue userChoice;
  QJsonValue adPicurl;
  QJsonValue adLink;
  QJsonValue isSubscri;
  QJsonValue typeBgImgSrc;
  std::vector<std::shared_ptr<VLHomeArticleModel>> recomArray;
  QJsonValue comNum;
  std::vector<std::shared_ptr<VLCommentModel>> commentArray;
};
