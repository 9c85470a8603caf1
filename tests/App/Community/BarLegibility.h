#pragma once
// The picture tour's legibility check on a navigation bar: what it finds on the screen shown now that lies on the
// bar of `stack`, its screen named by the class of the stack's top screen.

#include "Tour/ScreenLegibility.h"
#include "UIKit/Renderer.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"

#include <QRegularExpression>
#include <QStringList>

// The findings ("... (x,y w×h) ...", in points of the window) of what lies above `barBottom`.
inline QStringList barFindings(const QStringList& findings, double barBottom) {
  static const QRegularExpression place(QStringLiteral(R"(\((-?[\d.]+),(-?[\d.]+) )"));
  QStringList onTheBar;
  for (const QString& finding : findings) {
    const QRegularExpressionMatch match = place.match(finding);
    if (!match.hasMatch() || match.captured(2).toDouble() < barBottom) onTheBar << finding;
  }
  return onTheBar;
}

inline QStringList barFindings(UINavigationController& stack) {
  return barFindings(ScreenLegibility::check(stack.topViewController()->className(), Renderer::renderScreen()),
                     stack.navigationBar()->frame().bottom());
}
