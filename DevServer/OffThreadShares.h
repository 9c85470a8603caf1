#pragma once
// The places of the server's worker (work waiting or running there, a picture's decoding), shared out among those
// who ask: at most a given number in all and a given number for one owner (a user, or "" for whoever is none), so
// that one user's uploads never leave the others none. A place is held by the Place that take() answers and given
// back when that goes: when its work has run, or when a stop drops the work unrun. The shares outlive their places.
// Any thread.

#include <QHash>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>

class OffThreadShares {
public:
  class Place {
  public:
    ~Place() { release(); }
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    // Gives the place back before the Place goes (once).
    void release();

  private:
    friend class OffThreadShares;
    Place(OffThreadShares& shares, QString owner) : shares_(shares), owner_(std::move(owner)) {}
    OffThreadShares& shares_;
    QString owner_;
    std::atomic<bool> held_ = true;
  };

  OffThreadShares(int places, int perOwner) : places_(places), perOwner_(perOwner) {}
  OffThreadShares(const OffThreadShares&) = delete;
  OffThreadShares& operator=(const OffThreadShares&) = delete;

  // A place for the owner's work; null while the owner's share or every place is taken.
  std::unique_ptr<Place> take(const QString& owner);
  int taken() const;

private:
  void giveBack(const QString& owner);

  const int places_;
  const int perOwner_;
  mutable std::mutex mutex_;
  int taken_ = 0;
  QHash<QString, int> byOwner_;
};
