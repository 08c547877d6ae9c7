#include "core/number_format.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tnx {

namespace {

// The absolute value as 18 significant decimal digits and a decimal exponent: the number of
// digits before the point (0.05 -> "500000000000000000", exponent -1).
struct Decimal {
    char digits[19] = {};  // 18 digits, '0'..'9'
    int exponent = 0;
    bool negative = false;
    bool zero = true;
};

Decimal expand(double value) {
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0) {
        std::memset(d.digits, '0', 18);
        return d;
    }
    d.zero = false;
    char buf[64];
    // 18 significant digits, correctly rounded from the exact binary value (as printf's "%.17e",
    // without its arbitrary-precision arithmetic).
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value),
                                 std::chars_format::scientific, 17);
    *r.ptr = '\0';
    int k = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits[k++] = *p;
    d.exponent = std::atoi(p + 1) + 1;
    return d;
}

std::string specialText(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// Rounds d to n digits (half away from zero on the decimal expansion). Returns the kept digits;
// the exponent may grow by one on a carry. Empty when nothing survives.
std::string roundDigits(Decimal& d, int n) {
    if (d.zero || n < 0) return {};
    std::string kept(d.digits, d.digits + (n > 18 ? 18 : n));
    bool up = n < 18 && d.digits[n] >= '5';
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9') kept[i--] = '0';
        if (i >= 0) {
            ++kept[i];
        } else {
            kept.insert(kept.begin(), '1');
            kept.pop_back();  // keep the same count of significant digits
            if (kept.empty()) kept = "1";
            ++d.exponent;
        }
    }
    // Drop trailing zeros: they carry no information and "no digit survives" is easier to see.
    while (!kept.empty() && kept.back() == '0') kept.pop_back();
    return kept;
}

std::string groupThousands(const std::string& intPart, char sep) {
    std::string out;
    int n = static_cast<int>(intPart.size());
    for (int i = 0; i < n; ++i) {
        out += intPart[i];
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += sep;
    }
    return out;
}

std::string formatFloat(double value, int precision, int decimals, bool thousands,
                        NumberSeparators sep) {
    if (!std::isfinite(value)) return specialText(value);
    if (precision < 2) precision = 2;
    if (precision > 18) precision = 18;
    if (decimals < 0) decimals = 0;
    if (decimals > 18) decimals = 18;

    Decimal d = expand(value);
    int n = std::min(d.exponent + decimals, precision);
    // A carry on rounding to n digits where n == 0 (0.6 with no decimals) still yields "1".
    std::string kept;
    if (!d.zero && n >= 0) {
        if (n == 0) {
            if (d.digits[0] >= '5') {
                kept = "1";
                ++d.exponent;
            }
        } else {
            kept = roundDigits(d, n);
        }
    }
    if (kept.empty()) {  // nothing survives: zero, and never "-0.00"
        std::string out = "0";
        if (decimals > 0) out += sep.decimal + std::string(decimals, '0');
        return out;
    }
    std::string out;
    out.reserve(24 + decimals);
    if (d.negative) out += '-';
    if (d.exponent > precision) {
        // General form: d.dddE<exp>, exponent zero-padded to `decimals` digits when 0..4.
        out += kept[0];
        if (kept.size() > 1) out += sep.decimal + kept.substr(1);
        int e = d.exponent - 1;
        std::string es = std::to_string(std::abs(e));
        if (decimals <= 4)
            while (static_cast<int>(es.size()) < decimals) es.insert(es.begin(), '0');
        out += 'E';
        if (e < 0) out += '-';
        out += es;
        return out;
    }
    auto digitAt = [&](int pos) {  // pos: index in the expansion (0 = first significant digit)
        return (pos >= 0 && pos < static_cast<int>(kept.size())) ? kept[pos] : '0';
    };
    if (d.exponent <= 0) {
        out += '0';
    } else if (thousands) {
        std::string intPart;
        for (int i = 0; i < d.exponent; ++i) intPart += digitAt(i);
        out += groupThousands(intPart, sep.thousands);
    } else {
        for (int i = 0; i < d.exponent; ++i) out += digitAt(i);
    }
    if (decimals > 0) {
        out += sep.decimal;
        for (int j = 0; j < decimals; ++j) out += digitAt(d.exponent + j);
    }
    return out;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

const NumberSeparators& SystemSeparators() {
    static const NumberSeparators sep = [] {
        NumberSeparators s;
        // LC_NUMERIC is "C" until someone sets it; ask the user's locale without changing ours.
        locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
        if (loc) {
            locale_t old = uselocale(loc);
            const lconv* lc = localeconv();
            if (lc->decimal_point && lc->decimal_point[0] && !lc->decimal_point[1])
                s.decimal = lc->decimal_point[0];
            if (lc->thousands_sep && lc->thousands_sep[0] && !lc->thousands_sep[1])
                s.thousands = lc->thousands_sep[0];
            uselocale(old);
            freelocale(loc);
        }
        if (s.thousands == s.decimal) s.thousands = s.decimal == ',' ? '.' : ',';
        return s;
    }();
    return sep;
}

std::string FormatFixed(double value, int precision, int decimals, NumberSeparators sep) {
    return formatFloat(value, precision, decimals, false, sep);
}

std::string FormatNumber(double value, int precision, int decimals, NumberSeparators sep) {
    return formatFloat(value, precision, decimals, true, sep);
}

std::string FormatPicture(std::string_view picture, double value, NumberSeparators sep) {
    size_t point = picture.find('.');
    std::string_view intPic = picture.substr(0, point);
    bool thousands = intPic.find(',') != std::string_view::npos;
    int required = 0, optional = 0;
    if (point != std::string_view::npos) {
        for (char c : picture.substr(point + 1)) {
            if (c == '0')
                required = required + optional + 1, optional = 0;
            else if (c == '#')
                ++optional;
        }
    }
    int decimals = required + optional;
    std::string text = formatFloat(value, 18, decimals, thousands, sep);
    if (optional > 0 && text.find('E') == std::string::npos) {
        // '#' places show only when they are not trailing zeros.
        int drop = 0;
        while (drop < optional && text[text.size() - 1 - drop] == '0') ++drop;
        text.resize(text.size() - drop);
        if (required == 0 && !text.empty() && text.back() == sep.decimal) text.pop_back();
    }
    return text;
}

std::optional<double> ParseFloat(std::string_view text, char decimal) {
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    if (b == e) return std::nullopt;
    std::string norm;  // the text in C form for strtod, checked character by character here
    size_t i = b;
    if (text[i] == '+' || text[i] == '-') norm += text[i++];
    bool digits = false;
    while (i < e && text[i] >= '0' && text[i] <= '9') norm += text[i++], digits = true;
    if (i < e && text[i] == decimal) {
        norm += '.';
        ++i;
        while (i < e && text[i] >= '0' && text[i] <= '9') norm += text[i++], digits = true;
    }
    if (!digits) {
        // "." alone reads as 0, as the platform's reader does; a bare sign does not.
        if (norm == ".") return 0.0;
        return std::nullopt;
    }
    if (i < e && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        std::string exp;
        if (i < e && (text[i] == '+' || text[i] == '-')) exp += text[i++];
        while (i < e && text[i] >= '0' && text[i] <= '9') exp += text[i++];
        // "1E" reads as 1: an exponent without digits counts as none.
        if (!exp.empty() && exp != "+" && exp != "-")
            norm += 'e' + exp;
        else if (exp == "+" || exp == "-")
            return std::nullopt;
    }
    if (i != e) return std::nullopt;
    if (norm.empty() || norm == "+" || norm == "-") return std::nullopt;
    // The nearest double, as strtod gives it; from_chars takes no '+' and leaves a value out of
    // the double's range to strtod (which reads "." as the C locale's point; the program never
    // changes LC_NUMERIC).
    const size_t sign = norm[0] == '+' ? 1 : 0;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(norm.data() + sign, norm.data() + norm.size(), v);
    if (ec != std::errc() || ptr != norm.data() + norm.size()) {
        char* end = nullptr;
        v = std::strtod(norm.c_str(), &end);
    }
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int32_t> ParseInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool neg = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    }
    if (i >= text.size()) return std::nullopt;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        v = v * base + digit;
        if (v > (int64_t{1} << 32)) return std::nullopt;
    }
    if (neg) v = -v;
    if (base == 16 && !neg && v <= 0xFFFFFFFFLL)
        return static_cast<int32_t>(static_cast<uint32_t>(v));
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

int64_t RoundHalfEven(double value) {
    if (!std::isfinite(value)) return 0;
    double r = std::nearbyint(value);  // the default rounding mode sends halves to even
    if (r >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (r <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

int64_t Truncate(double value) {
    if (!std::isfinite(value)) return 0;
    double t = std::trunc(value);
    if (t >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (t <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(t);
}

double RoundToDecimals(double value, int decimals) {
    return ParseFloatDef(FormatFixed(value, 15, decimals), value);
}

double NumberFromTextStart(std::string_view text, double fallback, char decimal) {
    size_t sp = text.find(' ');
    return ParseFloatDef(text.substr(0, sp), fallback, decimal);
}

std::string LocalizeDecimal(std::string_view text, char decimal) {
    std::string out(text);
    size_t p = out.find('.');
    if (p != std::string::npos) out[p] = decimal;
    return out;
}

}  // namespace tnx
