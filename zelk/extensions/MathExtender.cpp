#include "zelk/extensions/MathExtender.h"

#include <charconv>
#include <cmath>

#include "engine/core/Math.h"

namespace ZELK {
namespace {

// floor(log base 1000 of |value|), exact at the powers themselves; value must not be 0.
int PowerOf1000(double value) {
    double a = std::fabs(value);
    int e = static_cast<int>(std::floor(std::log(a) / std::log(1000.0)));
    while (std::pow(1000.0, e + 1) <= a) ++e;
    while (std::pow(1000.0, e) > a) --e;
    return e;
}

double EvenRound(double v) { return std::nearbyint(v); }  // the default rounding mode sends halves to even

std::string Fixed(double v, int decimals) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

}  // namespace

float MathExtender::ClampRatio(float f1, float range) { return engine::Mathf::Clamp01(f1 / range); }

float MathExtender::ClampInverseRatio(float f1, float range) {
    return engine::Mathf::Clamp01((range - f1) / range);
}

double MathExtender::IdleRounder(double value) {
    if (value == 0) return 0;
    int e = PowerOf1000(value);
    double p = std::pow(1000.0, e);
    float b = static_cast<float>(value / p);
    if (b < 5) return p * EvenRound(b * 100.0f) / 100.0;
    if (b < 20) return p * EvenRound(b);
    if (b < 150) return p * EvenRound(b / 5.0f) * 5.0;
    if (b < 360) return p * EvenRound(b / 10.0f) * 10.0;
    if (b < 600) return p * EvenRound(b / 20.0f) * 20.0;
    return p * EvenRound(b / 50.0f) * 50.0;
}

std::string MathExtender::IdleFormatter(double value) {
    if (value == 0) return "0";
    static const char* const kSuffix[] = {"", "K", "M", "B", "T", "Qa", "Qi", "Sx", "Sp", "Oc"};
    int e = PowerOf1000(value);
    double s = value / std::pow(1000.0, e);
    int decimals = 2;
    if (s > 100) {
        s = EvenRound(s);
        decimals = 0;
    }
    if (e == 0) return Fixed(s, 0);
    if (e >= 1 && e <= 9) return Fixed(s, decimals) + kSuffix[e];
    return Fixed(value, decimals);
}

}  // namespace ZELK
