#pragma once
// The application-wide notification centre: observers by name and sending object, delivered synchronously in
// the order they registered. Observers registered with an owner are removed together with `removeObserver`.

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

struct Notification {
  QString name;
  const void* object = nullptr;
  QVariantMap userInfo;
};

class NotificationCenter {
public:
  using Block = std::function<void(const Notification&)>;
  using Token = quint64;

  static NotificationCenter& defaultCenter();

  NotificationCenter() = default;
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // Block form. An empty name observes every notification; a null object observes every sender.
  Token addObserverForName(const QString& name, const void* object, Block block);
  // Owner form: `observer` identifies the registration for removal.
  Token addObserver(const void* observer, const QString& name, const void* object, Block block);
  template <class T>
  Token addObserver(T* observer, void (T::*method)(const Notification&), const QString& name,
                    const void* object = nullptr) {
    return addObserver(static_cast<const void*>(observer), name, object,
                       [observer, method](const Notification& n) { (observer->*method)(n); });
  }

  void removeObserver(Token token);
  void removeObserver(const void* observer);
  void removeObserver(const void* observer, const QString& name, const void* object = nullptr);

  void postNotification(const Notification& notification);
  void postNotificationName(const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {});

  int observerCount(const QString& name) const;
  // Tests start from an empty centre.
  void removeAllObservers();

private:
  struct Registration {
    Token token;
    const void* observer;
    QString name;
    const void* object;
    std::shared_ptr<Block> block;
  };
  std::vector<Registration> registrations_;
  Token nextToken_ = 1;
};
