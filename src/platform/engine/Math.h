// Small vector, quaternion, matrix and colour types shared by the engine, physics, renderer and
// interface. Angles given to and read from the API are in degrees; Euler angles follow the usual
// game-engine convention (rotate about Z, then X, then Y; read back in [0, 360)).
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact comparison with no tolerance, so results that differ only by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Avoids the square root; enough for comparing distances, as long as the other side is squared
    // too.
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        float l = Length();
        // A vector of almost no length gives zero instead of a division by nearly zero, so callers
        // can't count on a unit result.
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    // The order of the arguments sets the sign: Cross(Right, Up) is Forward, (0, 0, 1), and
    // swapping them gives (0, 0, -1).
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    // t is not clamped here or in the overloads for float and Color: from 0 to 10 with t = 1.5
    // gives 15. Pass t through Clamp01 where that is unwanted.
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Straight-line step from `current` towards `target` of at most `maxDelta`, never overshooting.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float dist = d.Length();
    // Returning the target itself makes arrival exact. The second test keeps the division below
    // away from a tiny distance even if maxDelta is negative.
    if (dist <= maxDelta || dist < 1e-12f) return target;
    // From (0, 0, 0) to (3, 4, 0) with maxDelta 1 the distance is 5, so the step is (0.6, 0.8, 0).
    return current + d / dist * maxDelta;
}
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Critically damped spring towards a target; `velocity` carries the state between calls.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed = 1e30f) {
    // The lower limit keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A cheap approximation of exp(-x), the decay over this step: for x = 1 it gives 1 / 2.715,
    // about 0.368. It stays between 0 and 1 for positive x, so long frames don't make the spring
    // blow up.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    // The real target is kept because `target` is moved below when the distance is limited, and
    // the overshoot test needs the real one.
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by limiting the distance the spring sees: with maxSpeed 10 and smoothTime 0.5
    // it acts as if the target were at most 5 away.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot the target.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        // `out` equals `original` by now, so the velocity becomes 0; the condition avoids 0 / 0
        // when deltaTime is zero.
        velocity = deltaTime > 0 ? (out - original) / deltaTime : 0.0f;
    }
    return out;
}
inline Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                       float maxSpeed = 1e30f) {
    // Each axis is damped on its own, so maxSpeed limits each component and not the length of the
    // move: a diagonal one may be up to about 1.73 times faster.
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vec4&) const = default;
};

// A rotation with vector part x, y, z and scalar part w; the default is no rotation. Rotating
// vectors, Inverse and Mat4::Rotation expect unit length, which the constructor doesn't enforce.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    // Rotation about Z, then X, then Y (degrees).
    static Quat Euler(Vec3 degrees);
    // Euler angles in degrees, each in [0, 360).
    Vec3 ToEuler() const;
    Quat operator*(const Quat& o) const;
    Vec3 operator*(Vec3 v) const;
    // This is the conjugate, which equals the inverse only at unit length; call Normalized first
    // if the length may have drifted.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;
    constexpr bool operator==(const Quat&) const = default;
};

// Column-major 4x4 matrix (m[column * 4 + row]), as OpenGL expects.
struct Mat4 {
    // Starts as identity. The builders below rely on this and write only the cells that differ
    // from it.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 Identity() { return {}; }
    static Mat4 Translation(Vec3 t);
    static Mat4 Scaling(Vec3 s);
    static Mat4 Rotation(const Quat& q);
    static Mat4 TRS(Vec3 t, const Quat& r, Vec3 s);
    static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    // View matrix of a camera at `eye` with the given rotation (looking down its +Z, as game cameras do).
    static Mat4 View(Vec3 eye, const Quat& rotation);
    Mat4 operator*(const Mat4& o) const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 TransformVector(Vec3 v) const;
    Mat4 Inverse() const;
    // The storage order is hidden here: At(0, 3) is m[12], the x translation.
    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }
};

struct Color {
    // The default is opaque white, not transparent black.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color FromRgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    constexpr bool operator==(const Color&) const = default;
};

constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4), as the game rounds everywhere.
inline int RoundToInt(double value) {
    // std::nearbyint follows the current rounding mode, which is round-to-nearest-even unless
    // somebody changed it; the game never does.
    double r = std::nearbyint(value);
    // Both limits are applied before the cast, since converting an out-of-range double to int is
    // undefined. The negated test is what brings NaN here, because comparisons with NaN are false.
    if (!(r >= -2147483648.0)) return INT32_MIN;  // also NaN
    if (r > 2147483647.0) return INT32_MAX;
    return static_cast<int>(r);
}
inline int RoundToInt(float value) {
    // Widening a float to double is exact, so halves are still seen as halves.
    return RoundToInt(static_cast<double>(value));
}

// ---- quaternion and matrix implementations ----

inline Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    // A zero axis stays zero and leaves only w, which turns nothing when applied to a vector.
    Vec3 a = axis.Normalized();
    // A quaternion holds half the angle: 90 degrees about Up gives y and w of about 0.7071 each.
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

inline Quat Quat::operator*(const Quat& o) const {
    // The product isn't commutative: a * b applied to a vector turns it by b first and then by a,
    // which is the order Euler relies on.
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

inline Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    // Gives the same result as q * v * inverse(q) with two cross products, for a unit quaternion.
    // Turning Forward by 90 degrees about Up: t is (1.414, 0, 0), t * w adds (1, 0, 0), Cross(u,
    // t) adds (0, 0, -1), and the sum is Right.
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
}

inline Quat Quat::Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    // A length near zero has no direction to keep, so it becomes no rotation rather than NaN.
    if (l < 1e-12f) return Identity();
    return {x / l, y / l, z / l, w / l};
}

inline Quat Quat::Euler(Vec3 d) {
    // Applied to a vector: first Z, then X, then Y.
    return AngleAxis(d.y, Vec3::Up()) * AngleAxis(d.x, Vec3::Right()) * AngleAxis(d.z, Vec3::Forward());
}

inline float WrapDegrees360(float deg) {
    // fmod keeps the sign of its input: -450 gives -90, which the next line turns into 270.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f || std::fabs(r) < 1e-4f) r = 0.0f;  // 359.99998 reads as 0
    return r;
}

inline Vec3 Quat::ToEuler() const {
    // Rotation matrix elements of q for the Y * X * Z order.
    Quat q = Normalized();
    // In this order the element equals -sin(X), so X can be read from it alone.
    float m12 = 2 * (q.y * q.z - q.w * q.x);  // row 1, col 2
    // Rounding can push the value slightly past 1, where asin would return NaN.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Away from the poles, both arguments of each atan2 below carry the same positive factor
    // cos(X), which cancels. The limit is reached at about 89.2 degrees, where that factor is too
    // small to give reliable angles.
    if (std::fabs(sx) < 0.9999f) {
        float m02 = 2 * (q.x * q.z + q.w * q.y);
        float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        float m10 = 2 * (q.x * q.y + q.w * q.z);
        float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down, Y and Z turn about the same line and can't be told apart,
        // so the whole turn goes to Y and Z reads 0. Euler(90, 30, 10) comes back as about (90,
        // 20, 0): other angles, the same rotation.
        float m20 = 2 * (q.x * q.z - q.w * q.y);
        float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    // asin covers only -90 to 90, so X comes back in [0, 90] or from 270 up: -30 reads as 330.
    // Angles set outside that range return as an equivalent triple.
    return {WrapDegrees360(ex * kRadToDeg), WrapDegrees360(ey * kRadToDeg), WrapDegrees360(ez * kRadToDeg)};
}

inline Mat4 Mat4::Translation(Vec3 t) {
    Mat4 r;
    // The fourth column holds the translation, which TransformPoint adds and TransformVector
    // leaves out.
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

inline Mat4 Mat4::Scaling(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

inline Mat4 Mat4::Rotation(const Quat& q) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Each column is where one axis ends up: m[0..2] for Right, m[4..6] for Up, m[8..10] for
    // Forward. The shortened formulas hold only for a unit quaternion.
    r.m[0] = 1 - 2 * (yy + zz);
    r.m[1] = 2 * (xy + wz);
    r.m[2] = 2 * (xz - wy);
    r.m[4] = 2 * (xy - wz);
    r.m[5] = 1 - 2 * (xx + zz);
    r.m[6] = 2 * (yz + wx);
    r.m[8] = 2 * (xz + wy);
    r.m[9] = 2 * (yz - wx);
    r.m[10] = 1 - 2 * (xx + yy);
    return r;
}

inline Mat4 Mat4::TRS(Vec3 t, const Quat& q, Vec3 s) {
    // Equals Translation * Rotation * Scaling without the two products: scaling each rotation
    // column by its own factor means a point is scaled first, then turned, then moved.
    Mat4 r = Rotation(q);
    r.m[0] *= s.x;
    r.m[1] *= s.x;
    r.m[2] *= s.x;
    r.m[4] *= s.y;
    r.m[5] *= s.y;
    r.m[6] *= s.y;
    r.m[8] *= s.z;
    r.m[9] *= s.z;
    r.m[10] *= s.z;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

inline Mat4 Mat4::Perspective(float fovY, float aspect, float n, float f) {
    Mat4 r;
    // The cotangent of half the vertical field of view: 90 degrees gives 1, and narrower angles
    // give more magnification. aspect is width over height, so it divides only x.
    float t = 1.0f / std::tan(fovY * kDegToRad * 0.5f);
    r.m[0] = t / aspect;
    r.m[5] = t;
    // With m[14] this maps depth to -1 at the near plane and 1 at the far plane after the division
    // by w. For n = 1 and f = 3 they are -2 and -3: z = -1 gives -1 / 1, z = -3 gives 3 / 3. n and
    // f must differ.
    r.m[10] = (f + n) / (n - f);
    // Copies -z into w, so the later division shrinks distant things; m[15] must lose its identity
    // value of 1 for this to hold.
    r.m[11] = -1;
    r.m[14] = 2 * f * n / (n - f);
    r.m[15] = 0;
    return r;
}

inline Mat4 Mat4::Orthographic(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    // Maps each pair of edges to -1 and 1: for 0 to 800 the scale is 0.0025 and the offset -1.
    // Passing bottom 600 and top 0 puts y = 0 at the top. Equal edges divide by zero.
    r.m[0] = 2 / (rt - l);
    r.m[5] = 2 / (t - b);
    r.m[10] = -2 / (f - n);
    r.m[12] = -(rt + l) / (rt - l);
    r.m[13] = -(t + b) / (t - b);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

inline Mat4 Mat4::View(Vec3 eye, const Quat& rotation) {
    // Game cameras look down their local +Z with +Y up and +X to the right; GL looks down -Z.
    Mat4 flip = Scaling({1, 1, -1});
    // Undoes the camera's placement in reverse: the eye goes to the origin first, then the
    // rotation is taken back. Swapping the factors would turn the offset wrongly. An eye at (0, 0,
    // -10) without rotation sees the world origin at z = 10, and the flip makes that -10, in front
    // for GL.
    Mat4 inv = Rotation(rotation.Inverse()) * Translation(-eye);
    return flip * inv;
}

inline Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            // Row rr of this matrix times column c of o, so the product applies o first. Writing
            // to a separate matrix keeps the inputs intact while they are read.
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += m[k * 4 + rr] * o.m[c * 4 + k];
            r.m[c * 4 + rr] = s;
        }
    return r;
}

inline Vec3 Mat4::TransformPoint(Vec3 p) const {
    // Takes w as 1 and doesn't divide by the resulting w, so it suits placement and view matrices
    // but doesn't finish a perspective projection.
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

inline Vec3 Mat4::TransformVector(Vec3 v) const {
    // Without the translation, for directions and offsets; scale still applies, so a unit vector
    // may come out with another length.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

inline Mat4 Mat4::Inverse() const {
    // General 4x4 inverse (cofactors); used rarely (world-to-local conversions, picking).
    const float* a = m;
    Mat4 r;
    float* o = r.m;
    // The cells first receive the transposed cofactors, and the division by the determinant comes
    // last. They go to a separate matrix because every input cell is read again for later ones.
    o[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    o[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    o[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    o[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    o[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    o[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    o[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    o[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    o[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    o[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    o[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    o[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    o[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    o[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    o[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    o[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column of a, reusing cofactors already computed.
    float det = a[0] * o[0] + a[1] * o[4] + a[2] * o[8] + a[3] * o[12];
    // A matrix that can't be inverted, such as one with a zero scale, yields identity with no
    // other sign to the caller. Very small scales count too: a uniform 1e-7 has a determinant of
    // 1e-21.
    if (std::fabs(det) < 1e-20f) return Identity();
    float inv = 1.0f / det;
    for (float& v : r.m)
        v *= inv;
    return r;
}

}  // namespace engine
