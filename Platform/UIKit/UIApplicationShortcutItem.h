#pragma once
// A home-screen quick action: the application installs a list of them and is handed the one the user chose.

#include <QString>
#include <QVariantMap>

class UIApplicationShortcutItem {
public:
  UIApplicationShortcutItem() = default;
  // `iconTemplateImageName` names a bundle image drawn as a template icon; empty for none.
  UIApplicationShortcutItem(const QString& type, const QString& localizedTitle, const QString& localizedSubtitle = {},
                            const QString& iconTemplateImageName = {}, const QVariantMap& userInfo = {})
      : type_(type),
        localizedTitle_(localizedTitle),
        localizedSubtitle_(localizedSubtitle),
        iconTemplateImageName_(iconTemplateImageName),
        userInfo_(userInfo) {}

  QString type() const { return type_; }
  QString localizedTitle() const { return localizedTitle_; }
  QString localizedSubtitle() const { return localizedSubtitle_; }
  QString iconTemplateImageName() const { return iconTemplateImageName_; }
  QVariantMap userInfo() const { return userInfo_; }

  bool operator==(const UIApplicationShortcutItem&) const = default;

private:
  QString type_;
  QString localizedTitle_;
  QString localizedSubtitle_;
  QString iconTemplateImageName_;
  QVariantMap userInfo_;
};
