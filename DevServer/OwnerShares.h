#pragma once
// A room shared out among those who ask (an owner: a user, or "" for whoever is none): at most a given amount in all
// and a given amount for one owner, so that one user's doing never leaves the others none. The server's worker
// shares its places so (work waiting or running there, a place each), and the connections the room for the large
// bodies they read (a place of the body's bytes). A place is held by the Place that take() answers and given back
// when that goes, or by release(). The shares outlive their places. Any thread.

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

class OwnerShares {
public:
  class Place {
  public:
    ~Place() { release(); }
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    // Gives the place back before the Place goes (once).
    void release();
    qint64 amount() const { return amount_; }

  private:
    friend class OwnerShares;
    Place(OwnerShares& shares, QString owner, qint64 amount)
        : shares_(shares), owner_(std::move(owner)), amount_(amount) {}
    OwnerShares& shares_;
    QString owner_;
    qint64 amount_ = 0;
    std::atomic<bool> held_ = true;
  };

  OwnerShares(qint64 room, qint64 perOwner) : room_(room), perOwner_(perOwner) {}
  OwnerShares(const OwnerShares&) = delete;
  OwnerShares& operator=(const OwnerShares&) = delete;

  // A place of `amount` for the owner; null while the owner's share or the room has not that much left.
  std::unique_ptr<Place> take(const QString& owner, qint64 amount = 1);
  qint64 taken() const;

private:
  void giveBack(const QString& owner, qint64 amount);

  const qint64 room_;
  const qint64 perOwner_;
  mutable std::mutex mutex_;
  qint64 taken_ = 0;
  QHash<QString, qint64> byOwner_;
};
