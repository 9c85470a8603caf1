/*
 * Looks up community texts with a fallback and shows count alerts built from them.
 */
#include "TvPickerAlert.h"

#include "Foundation/Bundle.h"
#include "UIKit/UIAlertView.h"

QString TvPickerAlert::communityText(const QString& key, const QString& fallback) {
  return NSLocalizedStringWithDefaultValue(key, QStringLiteral("TvCommunityStrings"), fallback);
}

void TvPickerAlert::showCount(const QString& messageKey, const QString& fallback, quint64 count) {
  // Replaces the literal "%d", so a translation must keep it: with count 1, "当前至少选择%d张图片" becomes
  // "当前至少选择1张图片".
  const QString message = communityText(messageKey, fallback).replace(QStringLiteral("%d"), QString::number(count));
  auto alert = std::make_shared<UIAlertView>(communityText(QStringLiteral("Warning"), QStringLiteral("警告")), message,
                                             std::weak_ptr<UIAlertViewDelegate>(),
                                             communityText(QStringLiteral("OK"), QStringLiteral("好的")));
  alert->show();
}
