#pragma once

// Plain value types of the GUI layer: points, rectangles and colours in GUI
// pixels, measured from the top-left corner of the screen.

#include <algorithm>

namespace plexa::gui {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  friend bool operator==(const Vec2&, const Vec2&) = default;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
};

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  float Right() const { return x + width; }
  float Bottom() const { return y + height; }
  Vec2 Position() const { return {x, y}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Empty() const { return width <= 0.0f || height <= 0.0f; }
  // Half-open, as a pixel grid is: the right and bottom edges belong to the neighbour.
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < Right() && p.y < Bottom(); }
  Rect Offset(Vec2 by) const { return {x + by.x, y + by.y, width, height}; }
  // The overlap of two rectangles; empty (zero size) when they do not meet.
  Rect Intersect(const Rect& other) const {
    const float left = std::max(x, other.x);
    const float top = std::max(y, other.y);
    const float right = std::min(Right(), other.Right());
    const float bottom = std::min(Bottom(), other.Bottom());
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

// Red, green, blue and alpha, each from 0 to 1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  friend bool operator==(const Color&, const Color&) = default;
  // Component-wise product: how a tint applies to a colour.
  friend Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
};

}  // namespace plexa::gui
