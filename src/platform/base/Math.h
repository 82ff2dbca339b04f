/*
 * Supplies the small value types and float helpers that geometry and colour code is built on.
 * Scalar functions come first, and the vector, rotation, matrix, colour and rectangle types
 * follow, each a plain set of public fields. Operators that return a new value sit outside the
 * types, while the compound ones change the left side in place. Short formulas are defined inline
 * and the longer ones are only declared. Nothing here keeps mutable shared state, and the inline
 * arithmetic does not trap bad input: a division by zero or a NaN travels on into the result.
 */
#pragma once

// Vectors, rotations, matrices and colours in the original engine's conventions: a left-handed space with Y up
// and Z forward, angles in degrees, Euler rotations applied Z, then X, then Y. Equality of vectors and
// rotations is approximate, as the engine's is.

#include <boost/describe/class.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

namespace Mathf {

inline constexpr float PI = 3.14159274f;
// Multiply degrees by this before calling Sin or Cos: 90 * Deg2Rad is about 1.5708.
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 57.29578f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
// The smallest positive float, as the engine defines it.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

inline float Abs(float v) { return std::fabs(v); }
// Every comparison with NaN is false, so b is returned whenever either argument is NaN: Min(NaN,
// 1) gives 1 but Min(1, NaN) gives NaN. Max behaves the same way.
inline float Min(float a, float b) { return a < b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }
// The int overloads keep whole numbers exact instead of passing them through float. A call that
// mixes an int and a float is ambiguous and does not compile, so cast one side first.
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }
// Zero counts as positive.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// Expects min <= max and does not swap them. The lower bound is tested first, so Clamp(5, 10, 0)
// gives 10 while Clamp(12, 10, 0) gives 0. A NaN fails both tests and comes back unchanged.
inline float Clamp(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
inline int Clamp(int v, int min, int max) { return v < min ? min : (v > max ? max : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// t is held to [0, 1], so the result does not run past either end: Lerp(0, 10, 1.5) gives 10,
// where LerpUnclamped gives 15.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The reverse of Lerp: finds how far v lies from a to b. The range may run downwards, as
// InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75. Equal ends return 0, which avoids dividing by
// zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float Floor(float v) { return std::floor(v); }
inline float Ceil(float v) { return std::ceil(v); }
// Halves round to the even neighbour, as the engine's rounding does.
inline float Round(float v) { return std::nearbyint(v); }
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);
// A negative input gives NaN, so clamp to zero first when rounding could push a value slightly
// below it.
inline float Sqrt(float v) { return std::sqrt(v); }
inline float Pow(float v, float p) { return std::pow(v, p); }
// Sin and Cos take radians and Atan2 returns them, unlike the rotation functions below, which work
// in degrees.
inline float Sin(float v) { return std::sin(v); }
inline float Cos(float v) { return std::cos(v); }
// Note the order, y before x. Unlike dividing y by x, this keeps the quadrant and copes with x
// being zero; the result lies between -PI and PI.
inline float Atan2(float y, float x) { return std::atan2(y, x); }
bool Approximately(float a, float b);
// Returns the target exactly once it is within maxDelta.
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float SmoothStep(float from, float to, float t);
// The velocity is read and written through the reference, so the caller keeps one variable per
// smoothed value and passes the same one on each step. The default maxSpeed of Infinity sets no
// limit on speed.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
bool IsFinite(float v);

}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    // Compare this with a squared distance to avoid the square root: a point is within 5 units
    // when the result is at most 25. Components beyond roughly 1.8e19 overflow to infinity when
    // squared.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Zero when the vector is too short to have a direction.
    Vector2 normalized() const;

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    static float Angle(Vector2 from, Vector2 to);
    static float SignedAngle(Vector2 from, Vector2 to);
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works on each component separately, so the result may be neither input: the Min of (1, 5)
    // and (3, 2) is (1, 2).
    static Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }

    // The comma operator runs the updates from left to right and then yields the object itself, so
    // calls can be chained.
    Vector2& operator+=(Vector2 o) { return x += o.x, y += o.y, *this; }
    Vector2& operator-=(Vector2 o) { return x -= o.x, y -= o.y, *this; }
    // The factor is taken by value, so scaling a vector by one of its own components is well
    // defined: (2, 3) *= its x gives (4, 6).
    Vector2& operator*=(float s) { return x *= s, y *= s, *this; }
    Vector2& operator/=(float s) { return x /= s, y /= s, *this; }
    std::string ToString() const;
};

inline Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
inline Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
inline Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
inline Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
// True when the points are less than 1e-5 apart, since the limit applies to the squared distance.
// This is not transitive, so do not build hashing or ordered keys on it. A vector holding NaN or
// infinity does not equal even itself, because the difference is NaN.
inline bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 1e-10f; }
inline bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    // z may be left out and is then 0, which places the point on the XY plane.
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Lets a Vector2 be passed wherever a Vector3 is expected, with z set to 0. The way back is
    // explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: the engine converts implicitly
    explicit constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const;

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: right() cross up() gives forward(), and swapping
    // them gives back(). Parallel inputs give zero.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b);
    static float Angle(Vector3 from, Vector3 to);
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    static Vector3 Min(Vector3 a, Vector3 b);
    static Vector3 Max(Vector3 a, Vector3 b);

    Vector3& operator+=(Vector3 o) { return x += o.x, y += o.y, z += o.z, *this; }
    Vector3& operator-=(Vector3 o) { return x -= o.x, y -= o.y, z -= o.z, *this; }
    Vector3& operator*=(float s) { return x *= s, y *= s, z *= s, *this; }
    Vector3& operator/=(float s) { return x /= s, y /= s, z /= s, *this; }
    std::string ToString() const;
};

inline Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
inline Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
// Same absolute tolerance as for Vector2. It does not scale with size, so tiny vectors that differ
// greatly in proportion can still compare equal.
inline bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
inline bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Quaternion {
    // w defaults to 1, so a default rotation is the identity and not an all-zero value, which
    // would describe no rotation.
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // Rotates z degrees about Z, then x about X, then y about Y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Z looks along forward, Y as close to up as it can.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Negates only the vector part, which is the inverse only for a quaternion of unit length.
    // Normalize first if the value may have drifted.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    // For unit quaternions this is the cosine of half the angle between the two rotations, which
    // the equality test below relies on.
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    // The Euler angles that give this rotation, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;
    std::string ToString() const;
};

Quaternion operator*(Quaternion a, Quaternion b);
Vector3 operator*(Quaternion q, Vector3 v);
// Expects unit quaternions. The limit allows about 0.16 degrees of difference, as the dot product
// is the cosine of half the angle. The sign matters: q and -q turn a vector the same way, yet
// their dot product is -1 and they compare unequal.
inline bool operator==(Quaternion a, Quaternion b) { return Quaternion::Dot(a, b) > 0.999999f; }
inline bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

// A 4x4 matrix acting on column vectors; m[row][column].
struct Matrix4x4 {
    // A default matrix is all zeros, not the identity; start from identity() when no transform is
    // wanted.
    float m[4][4] = {{0}};

    static Matrix4x4 identity();
    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    // Translation, then rotation, then scale, applied to a point right to left.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // A projection to clip space with the camera looking down +Z: fovY in degrees.
    static Matrix4x4 Perspective(float fovY, float aspect, float zNear, float zFar);

    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    // Returns the top three rows of a column and drops the fourth. For a matrix from TRS, column 3
    // is the position and columns 0 to 2 are the rotated axes times their scale. The index must be
    // 0 to 3 and is not checked.
    Vector3 GetColumn3(int column) const { return {m[0][column], m[1][column], m[2][column]}; }

    // With the projective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Vector4 Multiply(Vector4 v) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

struct Color32;

struct Color {
    // Alpha defaults to 0 here but to 1 in the constructor that takes components, so Color() is
    // transparent while Color(0, 0, 0) is opaque black.
    float r = 0, g = 0, b = 0, a = 0;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Not the plain mix of full red and green: green is a little under 1 and blue a little over 0.
    // Code that needs the exact mix should build Color(1, 1, 0) itself.
    static constexpr Color yellow() { return {1, 0.921568632f, 0.0156862754f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    static Color Lerp(Color a, Color b, float t);
    static Color LerpUnclamped(Color a, Color b, float t);
    // Hue, saturation and value in [0, 1].
    static Color HSVToRGB(float h, float s, float v);
    static void RGBToHSV(Color c, float& h, float& s, float& v);
    // "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name of rich text ("red", "lime"...).
    static std::optional<Color> TryParseHtmlString(std::string_view text);

    // The weights add up to 1, so an even grey keeps its level. Alpha plays no part.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // "RRGGBB", upper-case hex.
    std::string ToHtmlStringRGB() const;
    std::string ToString() const;
};

// The operators treat alpha like the other channels and clamp nothing: red() + green() has an
// alpha of 2.
inline Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
inline Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
inline Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
// Alpha is scaled too, so white() * 0.5f is half transparent as well as darker. Follow with
// WithAlpha to keep the opacity.
inline Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
inline Color operator*(float s, Color x) { return x * s; }
inline Color operator/(Color x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
bool operator==(Color x, Color y);
inline bool operator!=(Color x, Color y) { return !(x == y); }

// A colour of four bytes, as images store it.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    Color32(Color c);  // NOLINT: the engine converts implicitly
    // Dividing by 255 maps 0 to exactly 0 and 255 to exactly 1; 128 becomes about 0.502.
    operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }  // NOLINT
    // Compares the bytes exactly, with no tolerance. Conversions run implicitly both ways, so
    // comparing a Color32 directly with a Color is ambiguous; convert one side first.
    bool operator==(const Color32&) const = default;
};

// An axis-aligned rectangle by its lower-left corner and size.
struct Rect {
    // The upper edges are derived from these fields, so changing x or y moves the whole rectangle
    // and keeps its size.
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    // Turns edges into a corner and a size: (2, 3, 5, 7) becomes x 2, y 3, width 3, height 4.
    // Swapped edges are not reordered and give a negative size, for which Contains is false
    // everywhere.
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // The left and bottom edges are inside and the right and top edges outside, so a point on the
    // border of two adjoining rectangles belongs to just one. Rect(0, 0, 10, 10) contains (0, 0)
    // but not (10, 5), and a rectangle of zero size contains nothing.
    bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    // The tests are strict, so rectangles that only touch do not overlap: one ending at x = 10
    // misses one starting there. A rectangle of zero size strictly inside another still counts as
    // overlapping, although it contains no point.
    bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    // Compares the fields exactly, unlike the vectors, so two rectangles that differ only by
    // rounding are unequal.
    bool operator==(const Rect&) const = default;
};

// Records store these by their fields, as the engine's serializer does: {"x":1,"y":2,"z":3}.
BOOST_DESCRIBE_STRUCT(Vector2, (), (x, y))
BOOST_DESCRIBE_STRUCT(Vector3, (), (x, y, z))
BOOST_DESCRIBE_STRUCT(Vector4, (), (x, y, z, w))
BOOST_DESCRIBE_STRUCT(Quaternion, (), (x, y, z, w))
BOOST_DESCRIBE_STRUCT(Color, (), (r, g, b, a))
BOOST_DESCRIBE_STRUCT(Color32, (), (r, g, b, a))
BOOST_DESCRIBE_STRUCT(Rect, (), (x, y, width, height))

}  // namespace Platform
