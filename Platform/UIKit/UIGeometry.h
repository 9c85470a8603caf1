/*
 * Gives phone-style names to Qt's rect, point, size and transform types and wraps their operations
 * in inline functions. The names are plain aliases, so values pass to Qt without conversion; only
 * the edge insets are a struct of their own. Rects may have a negative width or height: the min,
 * max, containment, intersection and union helpers order the edges first, while the inset and
 * offset helpers work on the stored values.
 */
#pragma once
// The phone's geometry types over Qt's value types, so that frames and points read as the application writes them
// and still go straight into QPainter. Rects follow the phone's half-open rule for containment.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <cmath>

using CGFloat = double;
using CGRect = QRectF;
using CGPoint = QPointF;
using CGSize = QSizeF;
using CGAffineTransform = QTransform;

struct UIEdgeInsets {
  CGFloat top = 0;
  CGFloat left = 0;
  CGFloat bottom = 0;
  CGFloat right = 0;
  bool operator==(const UIEdgeInsets&) const = default;
};

inline constexpr UIEdgeInsets UIEdgeInsetsZero{};
inline UIEdgeInsets UIEdgeInsetsMake(CGFloat top, CGFloat left, CGFloat bottom, CGFloat right) {
  return {top, left, bottom, right};
}
// Insets of 10 at top and bottom and 5 at left and right turn (0, 0, 100, 50) into (5, 10, 90,
// 30). Nothing is clamped: insets larger than the rect give a negative size.
inline CGRect UIEdgeInsetsInsetRect(const CGRect& rect, const UIEdgeInsets& insets) {
  return CGRect(rect.x() + insets.left, rect.y() + insets.top, rect.width() - insets.left - insets.right,
                rect.height() - insets.top - insets.bottom);
}

inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat width, CGFloat height) { return CGRect(x, y, width, height); }
inline CGPoint CGPointMake(CGFloat x, CGFloat y) { return CGPoint(x, y); }
inline CGSize CGSizeMake(CGFloat width, CGFloat height) { return CGSize(width, height); }
inline const CGRect CGRectZero(0, 0, 0, 0);
inline const CGPoint CGPointZero(0, 0);
inline const CGSize CGSizeZero(0, 0);

// With x 50 and width -20 the minimum is 30 and the maximum 50.
inline CGFloat CGRectGetMinX(const CGRect& r) { return std::min(r.left(), r.left() + r.width()); }
inline CGFloat CGRectGetMinY(const CGRect& r) { return std::min(r.top(), r.top() + r.height()); }
inline CGFloat CGRectGetMaxX(const CGRect& r) { return std::max(r.left(), r.left() + r.width()); }
inline CGFloat CGRectGetMaxY(const CGRect& r) { return std::max(r.top(), r.top() + r.height()); }
inline CGFloat CGRectGetMidX(const CGRect& r) { return r.left() + r.width() / 2; }
inline CGFloat CGRectGetMidY(const CGRect& r) { return r.top() + r.height() / 2; }
inline CGFloat CGRectGetWidth(const CGRect& r) { return std::abs(r.width()); }
inline CGFloat CGRectGetHeight(const CGRect& r) { return std::abs(r.height()); }
// Only a zero side counts as empty; a negative one does not, unlike in QRectF::isEmpty.
inline bool CGRectIsEmpty(const CGRect& r) { return r.width() == 0 || r.height() == 0; }
// Max edges are outside, as on the phone (QRectF::contains includes them).
inline bool CGRectContainsPoint(const CGRect& r, const CGPoint& p) {
  // Of two rects that meet at x = 100, only the right one holds a point on that edge, so a touch
  // there has one owner.
  return p.x() >= CGRectGetMinX(r) && p.x() < CGRectGetMaxX(r) && p.y() >= CGRectGetMinY(r) && p.y() < CGRectGetMaxY(r);
}
// Shared edges count as inside here, so a rect with an area contains itself.
inline bool CGRectContainsRect(const CGRect& outer, const CGRect& inner) {
  return outer.normalized().contains(inner.normalized());
}
// Rects that only touch along an edge do not intersect.
inline bool CGRectIntersectsRect(const CGRect& a, const CGRect& b) { return a.normalized().intersects(b.normalized()); }
// Without an overlap the result is a null rect at the origin.
inline CGRect CGRectIntersection(const CGRect& a, const CGRect& b) {
  return a.normalized().intersected(b.normalized());
}
// A rect whose width and height are both zero is left out, so its position does not stretch the
// result.
inline CGRect CGRectUnion(const CGRect& a, const CGRect& b) { return a.normalized().united(b.normalized()); }
// The size shrinks by twice the inset: (0, 0, 100, 40) inset by 10 and 5 gives (10, 5, 80, 30).
// Negative values grow the rect.
inline CGRect CGRectInset(const CGRect& r, CGFloat dx, CGFloat dy) { return r.adjusted(dx, dy, -dx, -dy); }
inline CGRect CGRectOffset(const CGRect& r, CGFloat dx, CGFloat dy) { return r.translated(dx, dy); }
inline bool CGRectEqualToRect(const CGRect& a, const CGRect& b) { return a == b; }
inline bool CGPointEqualToPoint(const CGPoint& a, const CGPoint& b) { return a == b; }
inline bool CGSizeEqualToSize(const CGSize& a, const CGSize& b) { return a == b; }

// Transforms compose as on the phone: Qt's row-vector order is the same, so t.translate(x, y) is
// CGAffineTransformTranslate(t, x, y).
inline const CGAffineTransform CGAffineTransformIdentity{};
// A point maps to x' = a*x + c*y + tx and y' = b*x + d*y + ty.
inline CGAffineTransform CGAffineTransformMake(CGFloat a, CGFloat b, CGFloat c, CGFloat d, CGFloat tx, CGFloat ty) {
  return CGAffineTransform(a, b, c, d, tx, ty);
}
inline CGAffineTransform CGAffineTransformMakeTranslation(CGFloat tx, CGFloat ty) {
  return QTransform::fromTranslate(tx, ty);
}
inline CGAffineTransform CGAffineTransformMakeScale(CGFloat sx, CGFloat sy) { return QTransform::fromScale(sx, sy); }
// With y pointing down, a positive angle turns clockwise on screen.
inline CGAffineTransform CGAffineTransformMakeRotation(CGFloat radians) { return QTransform().rotateRadians(radians); }
inline CGAffineTransform CGAffineTransformTranslate(const CGAffineTransform& t, CGFloat tx, CGFloat ty) {
  // Qt's translate changes its object, hence the copy. The new step acts before t: with t scaling
  // by 2, a translation by 10 moves the origin to 20.
  return QTransform(t).translate(tx, ty);
}
inline CGAffineTransform CGAffineTransformScale(const CGAffineTransform& t, CGFloat sx, CGFloat sy) {
  return QTransform(t).scale(sx, sy);
}
inline CGAffineTransform CGAffineTransformRotate(const CGAffineTransform& t, CGFloat radians) {
  return QTransform(t).rotateRadians(radians);
}
// t1 acts first, then t2.
inline CGAffineTransform CGAffineTransformConcat(const CGAffineTransform& t1, const CGAffineTransform& t2) {
  return t1 * t2;
}
// A transform that cannot be inverted gives the identity.
inline CGAffineTransform CGAffineTransformInvert(const CGAffineTransform& t) { return t.inverted(); }
inline bool CGAffineTransformIsIdentity(const CGAffineTransform& t) { return t.isIdentity(); }
inline CGPoint CGPointApplyAffineTransform(const CGPoint& p, const CGAffineTransform& t) { return t.map(p); }
// The translation is left out, since a size has no position. A quarter turn makes (10, 20) into
// (-20, 10), so sides can turn negative.
inline CGSize CGSizeApplyAffineTransform(const CGSize& s, const CGAffineTransform& t) {
  return CGSize(t.m11() * s.width() + t.m21() * s.height(), t.m12() * s.width() + t.m22() * s.height());
}
// The result is the upright box around the mapped corners, so a rotated rect usually grows.
inline CGRect CGRectApplyAffineTransform(const CGRect& r, const CGAffineTransform& t) { return t.mapRect(r); }
