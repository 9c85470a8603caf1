#pragma once
// The content server's phone accounts, in memory: the sample account from the start, then every number
// registered while the server runs. Passwords are kept as given; this is sample data for the demo and tests.
// Safe from any thread.

#include <QHash>
#include <QString>
#include <mutex>
#include <optional>

class AccountStore {
public:
  struct Account {
    qint64 userId = 0;
    QString password;
    QString name;
    QString sex = QStringLiteral("男");
    QString school = QStringLiteral("北京大学");
    qint64 schoolYear = 2015;
  };

  AccountStore();

  std::optional<Account> account(const QString& phone) const;
  bool hasUser(qint64 userId) const;
  // The new user's id, or nothing when the number is taken or the texts are no phone number and password.
  std::optional<qint64> add(const QString& phone, const QString& password);
  // False for an unknown number or a password of fewer than 6 characters.
  bool setPassword(const QString& phone, const QString& password);
  // False for an unknown user, a wrong old password or a new one of fewer than 6 characters.
  bool changePassword(qint64 userId, const QString& oldPassword, const QString& newPassword);
  // The profile shown after the next login (nickname, sex, school, entrance year); false for an unknown user.
  bool setProfile(qint64 userId, const QString& name, const QString& sex, const QString& school, qint64 schoolYear);

  // What the SMS carries for a number: its last four digits.
  static QString confirmCode(const QString& phone);

private:
  mutable std::mutex mutex_;
  QHash<QString, Account> accounts_;
  qint64 nextUserId_;
};
