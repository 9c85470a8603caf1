/*
 * Turns results and error codes of community requests into short toasts. Errors pass through
 * showFetchResultTipWithError, which separates network failures from community codes; the latter
 * are looked up in a table whose rows either show a message or only write to the log. The
 * operations that take an error show their own success text when it is null. Nearly all texts end
 * in fetchFailWithNoticeMessage, which places the toast at the bottom.
 */
#include "TaviShowToast.h"

#include "TaviiToast.h"

#include "Foundation/Bundle.h"
#include "Foundation/SystemLog.h"

#include <optional>

namespace {

const QString kTable = QStringLiteral("TvCommunityStrings");

QString localized(const QString& key, const QString& message) {
  // The key is looked up in the community string table, and the given message is the fallback when
  // it has no entry.
  return NSLocalizedStringWithDefaultValue(key, kTable, message);
}

// A row either shows its message or writes its log line (with the key) and shows nothing.
struct ErrorRow {
  qint64 code;
  // Serves as the lookup key for shown rows and as the logged detail for the others. Null means
  // the message is shown without a lookup, as for 10020.
  const char* key;
  // Null in the rows that have a log line.
  const char* message;
  // Its %1 receives the key, so a row with a log line needs a key as well.
  const char* logLine;
};

// clang-format off
const ErrorRow kRows[] = {
  {10002, "user does not exist", "用户不存在", nullptr},
  {10003, "user did not log in", "对不起，您还未登录", nullptr},
  {10004, "user don't have privilege to do this.", "对不起，你没有这个操作的权限", nullptr},
  {10005, "user identity is invaild", "当前用户无效", nullptr},
  {10006, "user has been created", nullptr, "ERR_MSG_USER_HAS_CREATED：%1"},
  {10007, "user has been followed", "你已经关注过了", nullptr},
  {10008, "user login info not complete", "用户登录信息不完善", nullptr},
  {10009, "user cannot follow self", "自己不能关注自己哦", nullptr},
  {10010, "user name length should be in range 2,20", "用户名长度不符合要求", nullptr},
  {10011, "user is unusable: deleted or forbidden", "对不起，你已经被禁言", nullptr},
  {10012, "user name contains sensitive words", "用户名包含敏感词汇", nullptr},
  {10013, "user name is duplicated", "用户明已经存在，请换个靓号哦", nullptr},
  {10014, "user custom length should be in range 0, 50", nullptr, "ERR_MSG_USER_CUSTOM_LENGTH_ERROR:%1"},
  {10015, "this operation only allows one user per time", nullptr, "ERR_CODE_ONE_TIME_ONE_USER_ERROR:%1"},
  {10016, "user name contains illegal characters", "用户名包含非法字符", nullptr},
  {10017, "the device is in blacklist", "该设备已经被屏蔽，请联系社区管理员", nullptr},
  {10018, "collection has touch the limit: 50", "你的收藏列表已满，请先移除一些收藏项", nullptr},
  {10019, "feed has already been collected", "你已经收藏过啦", nullptr},
  {10020, nullptr, "你还没有收藏过啦", nullptr},
  {20001, "feed is unavailable", "该内容已被删除", nullptr},
  {20002, "feed is not exsit", "该内容不存在", nullptr},
  {20003, "feed has been liked", "你已经赞过啦", nullptr},
  {20004, "feed related uid is invalid", nullptr, "ERR_MSG_FEED_RELATED_USER_ID_INVALID:%1"},
  {20005, "feed can't be reposted", "该内容不能被转发", nullptr},
  {20006, "feed related topic id is invalid", nullptr, "ERR_MSG_FEED_RELATED_TOPIC_ID_INVALID:%1"},
  {20007, "a comment length should be in range 1, 300", "评论内容只能在1到%1个字符之间", nullptr},
  {20008, "a feed length should be in range 1, 300", "内容长度不符合要求", nullptr},
  {20009, "invalid feed_type value", nullptr, "ERR_MSG_FEED_TYPE_INVALID:%1"},
  {20010, "a custom string length should be in range 0, 50", nullptr, "ERR_MSG_FEED_CUSTOM_LENGTH_ERROR:%1"},
  {20011, "invalid share platform", nullptr, "ERR_MSG_FEED_SHARE_CALLBACK_PLATFORM_ERROR:%1"},
  {20012, "like has been canceled.", "你已经取消过赞啦", nullptr},
  {20013, "title length max 100", "标题长度超过上限啦", nullptr},
  {20014, "comment is unavailable", "该评论已被删除", nullptr},
  {30001, "the topic has been focused", "该话题已经被关注啦", nullptr},
  {30002, "the topic is not exist", "该话题不存在啦", nullptr},
  {30003, "the topic cannot be created", nullptr, "ERR_MSG_TOPIC_CANNOT_CREATE:%1"},
  {30004, "invalid topic new rank", nullptr, "ERR_MSG_TOPIC_RANK_ERROR:%1"},
  {30005, "the topic has not been focused yet", "你并未关注该话题哦", nullptr},
  {40001, "spammer action is invild", "举报操作无效", nullptr},
  {40002, "spammer has been created", "该内容已经被举报过了", nullptr},
  {40003, "invalid type to create spammer", nullptr, "ERR_MSG_INVALID_TYPE:%1"},
  {50001, "request params contain erorr, please check to fix", nullptr, "ERR_MSG_REQUEST_PRARMS_ERROR:%1"},
  {50002, "images upload failed", "图片上传失败", nullptr},
  {50003, "auto token is invalid", nullptr, "ERR_MSG_INVALID_AUTH_TOKEN:%1"},
  {70017, "community not available", "社区已经被强制关闭，暂时无法访问请见谅。", nullptr},
};
// clang-format on

// A like, unlike or delete repeated while the first is pending: the first one's answer is the one to show.
constexpr qint64 kRepeatedWhilePending = 121212;
// The table words this code for reported content; spamUser catches it first to speak of a user
// instead.
constexpr qint64 kSpammedAlready = 40002;

const ErrorRow* rowForCode(qint64 code) {
  // The first match wins, so a code added twice would leave its second row unreachable.
  for (const ErrorRow& row : kRows)
    if (row.code == code) return &row;
  return nullptr;
}

QString rowMessage(const ErrorRow& row) {
  // Callers check that the row has a message before coming here.
  QString message = QString::fromUtf8(row.message);
  // The only message in the table with a placeholder. Another row with %1 would need its own case
  // here.
  if (row.code == 20007) message = message.arg(TaviShowToast::kCommentMaxLength);
  return row.key ? localized(QString::fromUtf8(row.key), message) : message;
}

void showOrNothing(const QString& message) {
  // An empty message stands for "show nothing", which is how a repeated request and log-only rows
  // stay silent.
  if (!message.isEmpty()) TaviShowToast::fetchFailWithNoticeMessage(message);
}

}  // namespace

QString TaviShowToast::messageForCode(qint64 code) {
  // Has to come before the lookup: the code has no row and would otherwise be reported as a
  // general failure.
  if (code == kRepeatedWhilePending) return {};
  const ErrorRow* row = rowForCode(code);
  // A code without a row still gets a general failure text, so new server codes are not swallowed.
  if (!row) return localized(QStringLiteral("Operation_fail"), QStringLiteral("请求失败"));
  // An empty result means the row is for the log only.
  return row->message ? rowMessage(*row) : QString();
}

void TaviShowToast::hanelerErrorWithError(const NSError& error) {
  // Code 10006, for example, logs its line with "user has been created" in place of %1 and shows
  // no toast. The other codes go on to messageForCode.
  if (const ErrorRow* row = rowForCode(error.code()); row && row->logLine) {
    NSLog(QString::fromUtf8(row->logLine).arg(QString::fromUtf8(row->key)));
    return;
  }
  showOrNothing(messageForCode(error.code()));
}

void TaviShowToast::showFetchResultTipWithError(const NSError& error) {
  // A null error is a success, so callers may pass on any result without testing it.
  if (error.isNull()) return;
  // Tested before the table because codes of the URL domain are a separate numbering. A timeout,
  // -1001, would otherwise end as the general failure text.
  if (error.domain() == NSURLErrorDomain) {
    fetchFailWithNoticeMessage(localized(QStringLiteral("Network request failed"), QStringLiteral("网络请求失败")));
    return;
  }
  hanelerErrorWithError(error);
}

void TaviShowToast::createFeedSuccess() {
  fetchFailWithNoticeMessage(localized(QStringLiteral("Create_Feed_Success"), QStringLiteral("消息发送成功")));
}

void TaviShowToast::notSupportPlatform() {
  fetchFailWithNoticeMessage(localized(QStringLiteral("Not Support Platform"), QStringLiteral("暂不支持该平台登录")));
}

void TaviShowToast::showNotInstall() {
  fetchFailWithNoticeMessage(localized(QStringLiteral("Not_Install"), QStringLiteral("抱歉，您没有安装微信客户端")));
}

// A fixed text with no table lookup, so it reads the same in every language.
void TaviShowToast::showNoMore() { fetchFailWithNoticeMessage(QStringLiteral("已加载全部数据")); }

void TaviShowToast::spamSuccess(const NSError& error) {
  // Any error takes the common error path, so the success text appears only for a null error.
  // spamComment follows the same pattern.
  if (!error.isNull()) return showFetchResultTipWithError(error);
  fetchFailWithNoticeMessage(localized(QStringLiteral("Spam_Success"), QStringLiteral("举报消息成功")));
}

void TaviShowToast::spamComment(const NSError& error) {
  if (!error.isNull()) return showFetchResultTipWithError(error);
  fetchFailWithNoticeMessage(localized(QStringLiteral("Spam_Comment_Success"), QStringLiteral("举报评论成功")));
}

void TaviShowToast::spamUser(const NSError& error) {
  if (error.isNull()) return fetchFailWithNoticeMessage(QStringLiteral("举报用户成功"));
  // Must precede the common path, which would show the table's wording for content. The code alone
  // is compared, not the domain.
  if (error.code() == kSpammedAlready) {
    return fetchFailWithNoticeMessage(
        localized(QStringLiteral("User has been spam"), QStringLiteral("该用户已经被举报过了")));
  }
  showFetchResultTipWithError(error);
}

void TaviShowToast::commentMoreWord() {
  const QString text = localized(QStringLiteral("Comment More word"), QStringLiteral("评论内容不能超过%1个字"));
  // The limit is filled in after the lookup, so a translated text can place %1 where its grammar
  // needs it. This toast is made directly and does not set the bottom gravity.
  TaviiToast::makeText(text.arg(kCommentMaxLength))->show();
}

// The shared exit for successes and failures alike, whatever its name suggests. The gravity goes
// into the shared toast settings before the toast is made.
void TaviShowToast::fetchFailWithNoticeMessage(const QString& message) {
  TaviiToastSettings::getSharedSettings()->setGravity(TaviToastGravity::Bottom);
  TaviiToast::makeText(message)->show();
}

void TaviShowToast::saveIamgeResultNotice(const NSError& error) {
  // The error only selects between two texts. Its code is not looked up, since a failed save does
  // not come from the community's numbering.
  fetchFailWithNoticeMessage(error.isNull()
                                 ? localized(QStringLiteral("Image save succeed!"), QStringLiteral("保存图片成功"))
                                 : localized(QStringLiteral("Image save fail!"), QStringLiteral("保存图片失败")));
}

void TaviShowToast::favouriteFeedFail(const NSError& error, bool isFavourite) {
  if (!error.isNull()) return showFetchResultTipWithError(error);
  // The flag names the state reached, true for added and false for removed, and matters only on
  // success. Failures use the common error path, where codes such as 10018 to 10020 have their own
  // texts.
  fetchFailWithNoticeMessage(isFavourite
                                 ? localized(QStringLiteral("Favourite_Success"), QStringLiteral("收藏成功"))
                                 : localized(QStringLiteral("DisFavourite_Success"), QStringLiteral("取消收藏成功")));
}
