#pragma once
// Where a tap lands on a run of a community text, as a user taps it.

#include "Community/Feeds/TaviMutiStyleTextView.h"

#include <gtest/gtest.h>

// The centre of the run with this text, in window coordinates; the view must have been drawn, which records where
// its runs are.
inline CGPoint textRunPoint(const TaviMutiStyleTextView& view, const QString& text) {
  for (const auto& [rect, run] : view.runRectDictionary()) {
    if (run->text() != text) continue;
    const CGPoint inView(rect.center().x(), view.bounds().height() - rect.center().y() + 2);
    return view.convertPointToView(inView, nullptr);
  }
  ADD_FAILURE() << "no run " << text.toStdString();
  return {};
}
