/*
 * Implements scalar, vector, quaternion, matrix and colour arithmetic on plain values, with no
 * state kept between calls. Angles are passed and returned in degrees and turned into radians only
 * around the trigonometric calls. Quaternions can be built from an axis, Euler angles or a set of
 * axes, and matrices take their rotation from them. Matrices are indexed row first and multiply
 * column vectors, so in a product the right-hand factor acts first. Many degenerate inputs, such
 * as zero-length vectors, get a fixed answer instead of a division by zero.
 */
#include "platform/base/Math.h"

#include <algorithm>
#include <cstdio>

namespace Platform {

namespace Mathf {

namespace {
// Casting a double outside the range of int is undefined, so NaN becomes 0 and larger values stop
// at the limits before the cast.
int SaturatingInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
}  // namespace

int RoundToInt(float v) { return SaturatingInt(std::nearbyint(static_cast<double>(v))); }
int FloorToInt(float v) { return SaturatingInt(std::floor(static_cast<double>(v))); }
int CeilToInt(float v) { return SaturatingInt(std::ceil(static_cast<double>(v))); }

bool Approximately(float a, float b) {
    // The tolerance grows with the larger operand, about 0.001 at 1000, and the second term keeps
    // it above zero for values near 0.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself avoids overshoot and rounding residue. A negative maxDelta fails
    // this test and moves the value away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Within reach the target is returned as given; otherwise the result continues from current
    // without wrapping. From 350 to 10 the delta is 20: a step of 5 gives 355, a step of 30 gives
    // 10.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

// floor rounds down, so negative values wrap upwards: -1 with length 3 gives 2. The clamp catches
// rounding that would fall just outside the range.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float PingPong(float t, float length) {
    // A full cycle is there and back, twice the length. With length 3, t = 4 stays 4 and folds
    // back to 3 - |4 - 3| = 2.
    t = Repeat(t, length * 2);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // Turns the 0 to 360 difference into the shorter signed turn: 10 to 350 gives 340, then -20. A
    // half turn stays +180.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    // Not wrapped, so halfway from 350 to 10 is 360, not 0.
    return a + delta * Clamp01(t);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t² - 2t³ has zero slope at both ends, which gives the ease in and out; t = 0.25
    // becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Follows the target like a critically damped spring. velocity is both input and output: the
// caller must keep it between calls for the motion to stay smooth.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of e^-x that stays between 0 and 1 for non-negative x, so long
    // frames remain stable.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed. The working target moves to match, and originalTo
    // keeps the real one for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step has passed the real target from either side. The output then stops on it,
    // and because the difference below is zero, so is the velocity.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

bool IsFinite(float v) { return std::isfinite(v); }

}  // namespace Mathf

namespace {
constexpr float kNormalizeEpsilon = 1e-5f;

std::string Format3(const char* pattern, float a, float b, float c, float d = 0) {
    char buffer[96];
    // snprintf ignores arguments beyond the pattern's conversions, so patterns with two, three or
    // four values share this helper. Text too long for the buffer is cut but still terminated.
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c, d);
    return buffer;
}

template <class V>
float AngleBetween(V from, V to) {
    // One root of the product of the squared lengths replaces two separate roots. The angle is
    // unsigned, from 0 to 180, and is 0 when either vector is almost zero.
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns NaN.
    const float dot = Mathf::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

template <class V>
V MoveTowardsPoint(V current, V target, float maxDistance) {
    const V delta = target - current;
    const float sq = delta.sqrMagnitude();
    // Comparing squares avoids a root, and the zero test protects the division below. The sign of
    // maxDistance is checked because squaring would hide it; a negative distance moves away from
    // the target.
    if (sq == 0.0f || (maxDistance >= 0.0f && sq <= maxDistance * maxDistance)) return target;
    return current + delta / std::sqrt(sq) * maxDistance;
}
}  // namespace

// Vector2

Vector2 Vector2::normalized() const {
    const float m = magnitude();
    // Vectors this short have no dependable direction, so they become zero; callers below test for
    // that result.
    return m > kNormalizeEpsilon ? *this / m : zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

float Vector2::Angle(Vector2 from, Vector2 to) { return AngleBetween(from, to); }

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The 2D cross product gives the side: from (1, 0) to (0, 1) is +90, and the reverse is -90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    return MoveTowardsPoint(current, target, maxDistance);
}

std::string Vector2::ToString() const { return Format3("(%.2f, %.2f)", x, y, 0); }

// Vector3

Vector3 Vector3::normalized() const {
    const float m = magnitude();
    return m > kNormalizeEpsilon ? *this / m : zero();
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

float Vector3::Angle(Vector3 from, Vector3 to) { return AngleBetween(from, to); }

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // The axis only decides the sign, so reversing it turns 90 into -90 without changing the size.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    return MoveTowardsPoint(current, target, maxDistance);
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) onto (2, 0, 0) is
    // 6 / 4 times (2, 0, 0), or (3, 0, 0).
    const float sq = Dot(onNormal, onNormal);
    if (sq < Mathf::Epsilon) return zero();
    return onNormal * (Dot(v, onNormal) / sq);
}

// A zero normal projects to zero, so v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}
Vector3 Vector3::Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

std::string Vector3::ToString() const { return Format3("(%.2f, %.2f, %.2f)", x, y, z); }

// Quaternion

Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Applies the rotation matrix of q, expanded in place. It holds for unit quaternions; any other
// length would distort the vector as well as turn it.
Vector3 operator*(Quaternion q, Vector3 v) {
    const float x = q.x * 2, y = q.y * 2, z = q.z * 2;
    const float xx = q.x * x, yy = q.y * y, zz = q.z * z;
    const float xy = q.x * y, xz = q.x * z, yz = q.y * z;
    const float wx = q.w * x, wy = q.w * y, wz = q.w * z;
    return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    // A quaternion stores half the angle: 90 degrees about (0, 1, 0) gives about (0, 0.707, 0,
    // 0.707).
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    // Read from the right: Z turns first, then X, then Y. eulerAngles takes rotations apart in
    // this same order, so the two must change together.
    return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

namespace {

// Expects three perpendicular unit axes, as a scaled or skewed basis is not a rotation.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    // Columns of the rotation matrix are the rotated axes.
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        // In each branch s is four times the component being taken as 0.25 * s, and the others are
        // divided by it. The branches pick a component that is not small, so s stays well away
        // from zero. For the identity the trace is 3, s is 4 and w is 1.
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

float NormalizeAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -90 arrives negative and becomes 270.
    if (a < 0) a += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360, which must become 0 to stay in
    // range.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

}  // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() == 0) {
        // Up is parallel to forward: any right angle to forward will do.
        return FromToRotation(Vector3::forward(), f);
    }
    // Rebuilt from the two unit axes, so the up passed in need not be perpendicular to forward; it
    // only picks the roll.
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized(), b = to.normalized();
    const float dot = Vector3::Dot(a, b);
    if (dot >= 1.0f - 1e-6f) return identity();
    // Opposite vectors have no usable cross product, so any perpendicular axis serves for the half
    // turn. The second choice covers a lying along the first axis, and AngleAxis normalizes
    // whichever is used.
    if (dot <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The sine in the vector part and 1 + cosine in w are in the ratio of the half-angle sine and
    // cosine, so normalizing gives the rotation without trigonometry. At 90 degrees both are 1 and
    // become 0.707.
    return Quaternion{c.x, c.y, c.z, 1.0f + dot}.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    const float dot = std::fabs(Dot(a, b));
    return dot > 0.999999f ? 0.0f : std::acos(Mathf::Min(dot, 1.0f)) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float dot = Dot(a, b);
    // Negating one end keeps its rotation but makes the blend take the shorter way round.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // For nearly equal rotations sin(theta) approaches zero and the divisions below lose
    // precision; a normalized linear blend is almost the same there.
    if (dot > 0.9995f) return Lerp(a, b, t);
    const float theta = std::acos(dot);
    const float sa = std::sin((1 - t) * theta) / std::sin(theta);
    const float sb = std::sin(t * theta) / std::sin(theta);
    return Quaternion{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb}.normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The allowed part of the turn becomes the blend factor: 30 of 90 degrees is a third. Slerp
    // clamps a negative factor to 0, which leaves from in place.
    return Slerp(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::normalized() const {
    const float m = std::sqrt(Dot(*this, *this));
    // A quaternion of almost no length holds no rotation, so it becomes the identity.
    if (m < Mathf::Epsilon) return identity();
    return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    // These are entries of the rotation matrix, named by row and column. In the Y, X, Z order r12
    // is minus the sine of X, which yields X directly.
    const float r02 = 2 * (q.x * q.z + q.y * q.w);
    const float r12 = 2 * (q.y * q.z - q.x * q.w);
    const float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    const float r10 = 2 * (q.x * q.y + q.z * q.w);
    const float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    const float r20 = 2 * (q.x * q.z - q.y * q.w);
    const float sinX = Mathf::Clamp(-r12, -1.0f, 1.0f);
    float ex, ey, ez;
    ex = std::asin(sinX);
    // Near 90 degrees the cosine of X vanishes and with it the arguments of both atan2 calls, so Y
    // and Z could not be told apart.
    if (std::fabs(sinX) < 0.99999f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Looking straight up or down: Y and Z turn about the same axis, so Z takes none of it.
        ey = std::atan2(-r20, r00);
        ez = 0;
    }
    // Each angle is reported from 0 up to 360, so a turn of -30 reads back as 330.
    return {NormalizeAngle(ex * Mathf::Rad2Deg), NormalizeAngle(ey * Mathf::Rad2Deg),
            NormalizeAngle(ez * Mathf::Rad2Deg)};
}

std::string Quaternion::ToString() const { return Format3("(%.5f, %.5f, %.5f, %.5f)", x, y, z, w); }

// Matrix4x4

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 r;
    // Only the diagonal is written, so this rests on a default Matrix4x4 being all zeros.
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 r = identity();
    r.m[0][3] = v.x, r.m[1][3] = v.y, r.m[2][3] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    // The columns of a rotation matrix are the images of the three axes.
    const Vector3 c0 = q * Vector3::right(), c1 = q * Vector3::up(), c2 = q * Vector3::forward();
    Matrix4x4 r = identity();
    r.m[0][0] = c0.x, r.m[1][0] = c0.y, r.m[2][0] = c0.z;
    r.m[0][1] = c1.x, r.m[1][1] = c1.y, r.m[2][1] = c1.z;
    r.m[0][2] = c2.x, r.m[1][2] = c2.y, r.m[2][2] = c2.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0][0] = s.x, r.m[1][1] = s.y, r.m[2][2] = s.z, r.m[3][3] = 1;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 r = Rotate(rotation);
    // Scaling the columns has the effect of Translate * Rotate * Scale without two full products:
    // a point is scaled, then turned, then moved.
    for (int row = 0; row < 3; ++row) {
        r.m[row][0] *= scale.x;
        r.m[row][1] *= scale.y;
        r.m[row][2] *= scale.z;
    }
    r.m[0][3] = position.x, r.m[1][3] = position.y, r.m[2][3] = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r.m[0][0] = f / aspect;
    r.m[1][1] = f;
    // With the 1 in the last row, w becomes z, and the divide maps zNear to -1 and zFar to 1. For
    // 1 and 3 these terms are 2 and -3: z = 1 gives -1, z = 3 gives 3 / 3 = 1.
    r.m[2][2] = (zFar + zNear) / (zFar - zNear);
    r.m[2][3] = -2.0f * zFar * zNear / (zFar - zNear);
    r.m[3][2] = 1.0f;
    return r;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
    return r;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Gauss-Jordan with partial pivoting; a singular matrix gives all zeros.
    double a[4][8];
    // The left half starts as the matrix and the right half as the identity; the steps that reduce
    // the left to the identity turn the right into the inverse. Doubles limit the rounding.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a[i][j] = m[i][j];
            a[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        // Dividing by the largest remaining entry keeps errors small and swaps a zero off the
        // diagonal where possible.
        for (int row = col + 1; row < 4; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
        if (std::fabs(a[pivot][col]) < 1e-12) return Matrix4x4{};
        if (pivot != col)
            for (int j = 0; j < 8; ++j) std::swap(a[col][j], a[pivot][j]);
        const double inv = 1.0 / a[col][col];
        for (int j = 0; j < 8; ++j) a[col][j] *= inv;
        for (int row = 0; row < 4; ++row) {
            if (row == col) continue;
            // Saved first, because the loop overwrites a[row][col] while still needing its value.
            const double factor = a[row][col];
            for (int j = 0; j < 8; ++j) a[row][j] -= factor * a[col][j];
        }
    }
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = static_cast<float>(a[i][j + 4]);
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 v = Multiply({p.x, p.y, p.z, 1});
    // The divide makes projections work; a w of 0 has no finite point, so the coordinates are
    // returned undivided.
    const float w = v.w != 0 ? v.w : 1.0f;
    return {v.x / w, v.y / w, v.z / w};
}

// Skips the last row and the divide, so it agrees with MultiplyPoint when that row is 0, 0, 0, 1,
// as in a TRS matrix.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the translation column, since a direction does not move with the origin.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Vector4 Matrix4x4::Multiply(Vector4 v) const {
    Vector4 r;
    r.x = m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3] * v.w;
    r.y = m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3] * v.w;
    r.z = m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3] * v.w;
    r.w = m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3] * v.w;
    return r;
}

// Color

Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color Color::LerpUnclamped(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool operator==(Color x, Color y) {
    const float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
    // Equal means within about 0.00001 in RGBA space, which absorbs rounding. Such equality does
    // not chain: a may equal b and b equal c while a differs from c.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0) return {v, v, v, 1};
    // The hue wraps, so 1.25 acts as 0.25. Repeat can return exactly 1, giving 6 here, and the
    // remainder below brings that back to sector 0.
    h = Mathf::Repeat(h, 1.0f) * 6.0f;
    const int sector = static_cast<int>(std::floor(h)) % 6;
    const float f = h - std::floor(h);
    // p is the lowest channel, q falls and t rises across a sector. Hue 0.5 at full saturation and
    // value is sector 3 with f = 0, giving (0, 1, 1).
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    const float max = std::max({c.r, c.g, c.b});
    const float min = std::min({c.r, c.g, c.b});
    const float delta = max - min;
    v = max;
    s = max > 0 ? delta / max : 0;
    // Greys have no hue, and the divisions below would be by zero.
    if (delta <= 0) {
        h = 0;
        return;
    }
    if (max == c.r) {
        h = (c.g - c.b) / delta;
    } else if (max == c.g) {
        h = 2 + (c.b - c.r) / delta;
    } else {
        h = 4 + (c.r - c.g) / delta;
    }
    h /= 6;
    // Only the red branch can go negative: (1, 0, 1) gives -1, then -1/6, and wraps to about
    // 0.833.
    if (h < 0) h += 1;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    Color32 value;
};

// Names must be lower case here, because the search lowers only the text it is given.
constexpr NamedColor kNamedColors[] = {
    {"red", {255, 0, 0, 255}},       {"cyan", {0, 255, 255, 255}},        {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},  {"lime", {0, 255, 0, 255}},          {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}},    {"grey", {128, 128, 128, 255}},
    {"black", {0, 0, 0, 255}},       {"orange", {255, 165, 0, 255}},      {"brown", {165, 42, 42, 255}},
    {"maroon", {128, 0, 0, 255}},    {"green", {0, 128, 0, 255}},         {"olive", {128, 128, 0, 255}},
    {"navy", {0, 0, 128, 255}},      {"teal", {0, 128, 128, 255}},        {"aqua", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},
};

}  // namespace

std::optional<Color> Color::TryParseHtmlString(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // Without the leading "#" only names are tried, so bare hex digits give no colour.
    if (text[0] != '#') {
        for (const auto& named : kNamedColors) {
            if (named.name.size() != text.size()) continue;
            bool same = true;
            for (std::size_t i = 0; i < text.size() && same; ++i) {
                const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
                same = c == named.name[i];
            }
            if (same) return static_cast<Color>(named.value);
        }
        return std::nullopt;
    }
    const std::string_view hex = text.substr(1);
    // Every digit is checked up front, so the two readers below cannot meet the -1 that HexDigit
    // returns for other characters.
    for (char c : hex)
        if (HexDigit(c) < 0) return std::nullopt;
    auto byteAt = [&](std::size_t i) {
        return static_cast<std::uint8_t>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1]));
    };
    // Multiplying by 17 doubles the digit: F becomes 255 and 8 becomes 136, or 0x88.
    auto nibbleAt = [&](std::size_t i) { return static_cast<std::uint8_t>(HexDigit(hex[i]) * 17); };
    // The length alone selects the form; three or six digits carry no alpha and are opaque.
    switch (hex.size()) {
        case 3: return static_cast<Color>(Color32{nibbleAt(0), nibbleAt(1), nibbleAt(2), 255});
        case 4: return static_cast<Color>(Color32{nibbleAt(0), nibbleAt(1), nibbleAt(2), nibbleAt(3)});
        case 6: return static_cast<Color>(Color32{byteAt(0), byteAt(2), byteAt(4), 255});
        case 8: return static_cast<Color>(Color32{byteAt(0), byteAt(2), byteAt(4), byteAt(6)});
        default: return std::nullopt;
    }
}

std::string Color::ToHtmlStringRGB() const {
    const Color32 c(*this);
    // Room for six digits and the terminator; alpha is dropped.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", c.r, c.g, c.b);
    return buffer;
}

std::string Color::ToString() const { return Format3("RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a); }

// Clamping first keeps the rounded value within 0 to 255, so the narrowing cast cannot wrap a
// bright colour round to a dark one. A channel of 0.5 is 127.5 and rounds to 128.
Color32::Color32(Color c)
    : r(static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(c.r) * 255.0f))),
      g(static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(c.g) * 255.0f))),
      b(static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(c.b) * 255.0f))),
      a(static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(c.a) * 255.0f))) {}

}  // namespace Platform
