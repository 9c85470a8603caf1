#pragma once
// The application-wide notification centre: observers by name and sending object, delivered synchronously in
// the order they registered. Each registration is held by the Subscription it returns: dropping that ends it.
// Registrations made with an owner can also be ended together with `removeObserver(owner)`. Main thread only (a
// debug check).

#include <QString>
#include <QVariantMap>

#include "Subscription.h"
#include "WeakPtrFactory.h"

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

  static NotificationCenter& defaultCenter();

  NotificationCenter() = default;
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // Block form. An empty name observes every notification; a null object observes every sender.
  [[nodiscard]] Subscription addObserverForName(const QString& name, const void* object, Block block);
  // Owner form: `observer` also identifies the registration for removeObserver.
  [[nodiscard]] Subscription addObserver(const void* observer, const QString& name, const void* object, Block block);
  template <class T>
  [[nodiscard]] Subscription addObserver(T* observer, void (T::*method)(const Notification&), const QString& name,
                                         const void* object = nullptr) {
    return addObserver(static_cast<const void*>(observer), name, object,
                       [observer, method](const Notification& n) { (observer->*method)(n); });
  }

  void removeObserver(const void* observer);
  void removeObserver(const void* observer, const QString& name, const void* object = nullptr);

  void postNotification(const Notification& notification);
  void postNotificationName(const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {});

  int observerCount(const QString& name) const;
  // Tests start from an empty centre.
  void removeAllObservers();

private:
  using Token = quint64;
  void removeRegistration(Token token);

  struct Registration {
    Token token;
    const void* observer;
    QString name;
    const void* object;
    std::shared_ptr<Block> block;
  };
  std::vector<Registration> registrations_;
  Token nextToken_ = 1;
  WeakPtrFactory<NotificationCenter> weakFactory_{this};
};
