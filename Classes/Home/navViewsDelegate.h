#pragma once
// Told of each tap on a channel button of the "精选" tab's channel bar.

#include <QtGlobal>

class navViewsDelegate {
public:
  virtual ~navViewsDelegate() = default;
  virtual void changeMainTypeOneButton(quint64 index) = 0;
};
