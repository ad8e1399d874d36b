/*
 * Provides float arithmetic for scalars, vectors, colours, rectangles and rotations as plain
 * values that are copied and share no state. The scalar helpers in the math namespace carry the
 * rules for clamping and tolerance, and the types build on them: interpolation clamps through
 * Clamp01, and normalizing uses kEpsilon. Rotations are built from Euler angles or an axis,
 * combined by multiplication and applied to a Vec3 with the same operator. Much of it is
 * constexpr; what needs a root, a trigonometric function or other library maths is inline and runs
 * at run time.
 */
#pragma once
// Small value types for positions, colours and rectangles, and the scalar helpers
// the game's arithmetic expects (clamped lerp, inverse lerp, move towards).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

namespace math {
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Length at or below which the vector types count as having no direction.
inline constexpr float kEpsilon = 1e-5f;

// NaN fails both comparisons and comes back unchanged.
constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int32_t Clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
// t is clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
// t outside [0, 1] extrapolates: from 0 to 10 with t = 1.5 gives 15.
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) {
    // Works for a falling range too, as both differences change sign: a = 10, b = 0, v = 2.5 gives
    // -7.5 / -10 = 0.75. The equality test keeps the division from having a zero divisor.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
// Returns the target itself once it is within reach, so repeated steps end on it exactly: from 0
// to 10 by 3 gives 3, 6, 9, 10. A negative maxDelta moves away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// The tolerance is a millionth of the larger magnitude, so 1000 and 1000.0005 match but 0 and 1e-6
// do not. The tiny floor lets two zeros pass the strict comparison.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-37f);
}
// Wraps t into [0, length).
inline float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // floor rounds down for negative t as well, so -1 with length 5 gives -1 + 5 = 4, where fmod
    // would give -1. The clamp absorbs rounding errors.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// A triangle wave: t is wrapped over a double length and then folded at the middle. With length 3,
// t = 4 stays 4 and gives 3 - |4 - 3| = 2.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
// Zero counts as positive, so the result is never 0.
constexpr float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
}  // namespace math

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    // Explicit because it drops z. Vec3 is only declared at this point, so the body follows after
    // its definition.
    constexpr explicit Vec2(const struct Vec3& v);

    static constexpr Vec2 zero() { return {0, 0}; }
    static constexpr Vec2 one() { return {1, 1}; }
    static constexpr Vec2 up() { return {0, 1}; }
    static constexpr Vec2 down() { return {0, -1}; }
    static constexpr Vec2 left() { return {-1, 0}; }
    static constexpr Vec2 right() { return {1, 0}; }

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Zero is not tested for; dividing by it yields infinities or NaN, as float division does.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr Vec2& operator*=(float s) { return *this = *this * s; }
    constexpr Vec2& operator/=(float s) { return *this = *this / s; }
    // Exact comparison by component, with no tolerance.
    constexpr bool operator==(const Vec2&) const = default;

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Avoids the root, which is enough to compare lengths as long as the other side is squared
    // too.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vec2 normalized() const {
        const float m = magnitude();
        // A vector too short to have a direction gives zero rather than a division by nearly
        // nothing, so callers can't count on a result of length 1.
        return m > math::kEpsilon ? *this / m : zero();
    }
};
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // A 2D point is a 3D point at z = 0; the other way is explicit.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}  // NOLINT: implicit on purpose

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }

    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr Vec3& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vec3&) const = default;

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        const float m = magnitude();
        return m > math::kEpsilon ? *this / m : zero();
    }
};
constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
// Stands here because it reads the members of Vec3, which must be complete by now.
constexpr Vec2::Vec2(const Vec3& v) : x(v.x), y(v.y) {}

constexpr float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Perpendicular to both inputs, and swapping them flips the sign: right() with up() gives
// forward().
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Component-wise product.
constexpr Vec2 Scale(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Distance(Vec2 a, Vec2 b) {
    return (a - b).magnitude();
}
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).magnitude();
}
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * math::Clamp01(t);
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * math::Clamp01(t);
}
constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline Vec2 MoveTowards(Vec2 a, Vec2 b, float maxDelta) {
    const Vec2 d = b - a;
    const float m = d.magnitude();
    // Coinciding points are tested separately because a negative maxDelta gets past the first
    // test, and d / m would then divide by zero. From (0, 0) to (3, 4) by 2, m is 5 and the result
    // is (1.2, 1.6).
    return (m <= maxDelta || m == 0.0f) ? b : a + d / m * maxDelta;
}
inline Vec3 MoveTowards(Vec3 a, Vec3 b, float maxDelta) {
    const Vec3 d = b - a;
    const float m = d.magnitude();
    return (m <= maxDelta || m == 0.0f) ? b : a + d / m * maxDelta;
}
// Lets the unqualified name serve scalars as well as the vector and colour overloads in this
// namespace.
constexpr float Lerp(float a, float b, float t) {
    return math::Lerp(a, b, t);
}

// Channels run nominally from 0 to 1, but nothing clamps them, so sums and products can leave that
// range. The default is opaque black.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); none for anything else.
    static std::optional<Color> FromHex(std::string_view hex) {
        if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
        // Both accepted lengths are even, so the loop below can read its digits in pairs. Short
        // forms of three digits are refused.
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // Alpha starts at 255 and is overwritten only by a fourth pair: "#FF8000" gives 255, 128,
        // 0 and stays opaque.
        uint8_t bytes[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < hex.size(); i += 2) {
            const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
        }
        return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // In bytes this is (255, 235, 4), not the pure (255, 255, 0).
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha along with the colour; to change alpha alone there is WithAlpha.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color&) const = default;
};
// Alpha is blended as a fourth independent channel; the colours are not weighted by it.
constexpr Color Lerp(Color x, Color y, float t) {
    t = math::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Width and height may be negative, so x and y are not always the lower corner. The edge accessors
// sort the two sides, and Contains and Overlaps go through them.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(Vec2 position, Vec2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    // Keeps the order given: an xmax below xmin is stored as a negative width.
    static constexpr Rect MinMax(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return std::min(x, x + width); }
    constexpr float xMax() const { return std::max(x, x + width); }
    constexpr float yMin() const { return std::min(y, y + height); }
    constexpr float yMax() const { return std::max(y, y + height); }
    constexpr Vec2 position() const { return {x, y}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vec2 min() const { return {xMin(), yMin()}; }
    constexpr Vec2 max() const { return {xMax(), yMax()}; }
    // Edges at min are inside, edges at max are not.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // The strict comparisons mean that rectangles which merely share an edge do not overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    // Compares the stored fields, so (0, 0, 2, 2) and (2, 2, -2, -2) differ although they cover
    // the same area.
    constexpr bool operator==(const Rect&) const = default;
};

// Rotation; Euler angles are degrees applied about z, then x, then y.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // A unit quaternion holds half the angle, hence the 0.5. The axis may have any length above
    // kEpsilon; a shorter one normalizes to zero and leaves only w set.
    static Quaternion AngleAxis(float degrees, Vec3 axis) {
        const Vec3 n = axis.normalized();
        const float h = degrees * math::kDeg2Rad * 0.5f;
        const float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    static Quaternion Euler(Vec3 degrees) {
        // In a product the rightmost factor acts first, so z, x, y is written from right to left.
        return AngleAxis(degrees.y, Vec3::up()) * AngleAxis(degrees.x, Vec3::right()) *
               AngleAxis(degrees.z, Vec3::forward());
    }
    static Quaternion Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }

    // Degrees, each in [0, 360).
    Vec3 eulerAngles() const {
        // Rows of the rotation matrix needed for the z-x-y decomposition.
        const float m12 = 2 * (y * z - w * x);  // -sin(pitch)
        // Rounding can push the value slightly past 1, where asin would return NaN.
        const float sx = math::Clamp(-m12, -1.0f, 1.0f);
        float ex, ey, ez;
        // The limit corresponds to a pitch of about 89.7 degrees. Beyond it both atan2 arguments
        // of the usual formulas shrink towards zero and the angles become noise.
        if (std::fabs(sx) < 0.99999f) {
            ex = std::asin(sx);
            ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
            ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
        } else {
            // Gimbal lock: fold the roll into the yaw.
            ex = sx > 0 ? math::kPi / 2 : -math::kPi / 2;
            // With the pitch at a right angle, yaw and roll turn about the same axis and only
            // their combination is known: yaw minus roll at +90 degrees, yaw plus roll at -90.
            ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
            ez = 0;
        }
        auto wrap = [](float rad) {
            float d = rad * math::kRad2Deg;
            // fmod keeps the sign of its input, so negative angles still need a full turn added.
            d = std::fmod(d, 360.0f);
            if (d < 0) d += 360.0f;
            // A tiny negative angle would otherwise read as almost 360; it is snapped to 0
            // instead.
            if (d >= 360.0f - 1e-4f) d = 0;
            return d;
        };
        return {wrap(ex), wrap(ey), wrap(ez)};
    }

    // Negating the vector part undoes the rotation only for a unit quaternion; the length is not
    // divided out.
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // The product applies q first and this rotation second, so the order matters.
    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates v without building a matrix, for a unit quaternion. For 90 degrees about z and v =
    // (1, 0, 0), t is about (0, 1.414, 0), t * w adds (0, 1, 0), the last cross product adds (-1,
    // 0, 0), and the result is (0, 1, 0).
    constexpr Vec3 operator*(Vec3 v) const {
        const Vec3 u{x, y, z};
        const Vec3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }
    // Compares components, so q and its negation differ although they describe the same rotation.
    constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace engine
