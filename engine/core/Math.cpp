#include "engine/core/Math.h"

#include <cstdio>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {
glm::vec3 G(Vector3 v) { return {v.x, v.y, v.z}; }
glm::quat G(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quaternion Q(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::mat4 G(const Matrix4x4& m) { return glm::make_mat4(m.data()); }
Matrix4x4 M(const glm::mat4& g) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[c][row] = g[c][row];
    return r;
}
constexpr float kNormalizeEpsilon = 1e-5f;
}  // namespace

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}

Vector2 Vector2::normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? *this / m : Vector2{};
}
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
}
float Vector2::Angle(Vector2 from, Vector2 to) { return Vector3::Angle(Vector3(from), Vector3(to)); }
float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    float a = Angle(from, to);
    return (from.x * to.y - from.y * to.x) >= 0 ? a : -a;
}
Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    float m = v.magnitude();
    return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}

Vector3 Vector3::normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? *this / m : Vector3{};
}
Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float la = a.magnitude(), lb = b.magnitude();
    if (la < kNormalizeEpsilon || lb < kNormalizeEpsilon) return Lerp(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float angle = std::acos(Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f));
    Vector3 dir;
    if (angle < 1e-5f) {
        dir = Lerp(na, nb, t).normalized();
    } else {
        float s = std::sin(angle);
        dir = na * (std::sin((1 - t) * angle) / s) + nb * (std::sin(t * angle) / s);
    }
    return dir * Mathf::LerpUnclamped(la, lb, t);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float lc = current.magnitude(), lt = target.magnitude();
    if (lc < kNormalizeEpsilon || lt < kNormalizeEpsilon)
        return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 nc = current / lc, nt = target / lt;
    float angle = std::acos(Mathf::Clamp(Dot(nc, nt), -1.0f, 1.0f));
    float length = Mathf::MoveTowards(lc, lt, maxMagnitudeDelta);
    if (angle <= maxRadiansDelta || angle < 1e-6f) return nt * length;
    Vector3 axis = Cross(nc, nt);
    if (axis.magnitude() < 1e-6f) {
        axis = Cross(nc, std::fabs(nc.y) < 0.99f ? Vector3::up() : Vector3::right());
    }
    Quaternion q = Quaternion::AngleAxis(maxRadiansDelta * Mathf::Rad2Deg, axis.normalized());
    return (q * nc) * length;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    float dot = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float a = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0 ? -a : a;
}

Vector3 Vector3::Project(Vector3 v, Vector3 n) {
    float sq = n.sqrMagnitude();
    if (sq < Mathf::Epsilon) return {};
    return n * (Dot(v, n) / sq);
}
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 n) { return v - Project(v, n); }
Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float m = v.magnitude();
    return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}

namespace {
// glm::angleAxis, except that a zero angle skips the sine and cosine: they give 1 and the zero itself
// (of either sign) there. Most Euler rotations turn about one axis only.
glm::quat TurnAbout(float degrees, glm::vec3 axis) {
    if (degrees == 0.0f) return glm::quat(1.0f, axis * degrees);
    return glm::angleAxis(glm::radians(degrees), axis);
}
}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    glm::quat qx = TurnAbout(x, glm::vec3(1, 0, 0));
    glm::quat qy = TurnAbout(y, glm::vec3(0, 1, 0));
    glm::quat qz = TurnAbout(z, glm::vec3(0, 0, 1));
    return Q(qy * qx * qz);
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0) return identity();
    return Q(glm::angleAxis(glm::radians(degrees), G(n)));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() == 0) {
        // Forward parallel to up: any right will do.
        r = Vector3::Cross(std::fabs(f.z) < 0.99f ? Vector3::forward() : Vector3::right(), f).normalized();
        r = Vector3::Cross(Vector3::Cross(f, r), f).normalized();
        if (r.sqrMagnitude() == 0) r = Vector3::right();
    }
    Vector3 u = Vector3::Cross(f, r);
    glm::mat3 basis(G(r), G(u), G(f));
    return Q(glm::normalize(glm::quat_cast(basis)));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0 || b.sqrMagnitude() == 0) return identity();
    float d = Vector3::Dot(a, b);
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return Q(glm::slerp(G(a), G(b), Mathf::Clamp01(t)));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): q = qy * qx * qz.
    Quaternion q = normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sinX) > 0.9999f) {
        ex = std::copysign(Mathf::PI / 2, sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        if (d >= 360.0f) d -= 360.0f;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Color Color::Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool Color::TryParseHtml(const std::string& text, Color& out) {
    std::string s = text;
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() != 6 && s.size() != 8) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            char c = s[i * 2 + k];
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) return false;
            byte = byte * 16 + static_cast<unsigned>(d);
        }
        v[i] = byte;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    glm::mat4 m =
        glm::translate(glm::mat4(1.0f), G(t)) * glm::mat4_cast(G(r)) * glm::scale(glm::mat4(1.0f), G(s));
    return M(m);
}
Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    return M(glm::perspectiveLH_NO(glm::radians(fov), aspect, zNear, zFar));
}
Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    return M(glm::lookAtLH(G(eye), G(target), G(up)));
}
Matrix4x4 Matrix4x4::inverse() const { return M(glm::inverse(G(*this))); }
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const { return M(G(*this) * G(o)); }
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    glm::vec4 r = G(*this) * glm::vec4(p.x, p.y, p.z, 1.0f);
    return r.w != 0 ? Vector3{r.x / r.w, r.y / r.w, r.z / r.w} : Vector3{r.x, r.y, r.z};
}
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    glm::vec4 r = G(*this) * glm::vec4(p.x, p.y, p.z, 1.0f);
    return {r.x, r.y, r.z};
}
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    glm::vec4 r = G(*this) * glm::vec4(v.x, v.y, v.z, 0.0f);
    return {r.x, r.y, r.z};
}
Vector4 Matrix4x4::operator*(Vector4 v) const {
    glm::vec4 r = G(*this) * glm::vec4(v.x, v.y, v.z, v.w);
    return {r.x, r.y, r.z, r.w};
}

std::string ToString(Vector3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

}  // namespace engine
