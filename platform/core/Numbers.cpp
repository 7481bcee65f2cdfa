#include "platform/core/Numbers.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

bool IsBlank(QChar c)
{
    // A plain blank, or the no-break space other programs put between thousands.
    return c == u' ' || c == QChar(0x00A0);
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QStringView TrimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// Reads the Swedish form into the C form "-123.45e6" that std::from_chars
// takes; false when the text is not in the Swedish form.
bool ToCForm(QStringView text, std::string &out)
{
    const QStringView t = TrimBlanks(text);
    qsizetype i = 0;
    out.clear();
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-')
            out += '-';
        ++i;
    }

    // Whole part: plain digits, or groups of three after a first group of one
    // to three, each group after a single blank.
    int wholeDigits = 0;
    int groupLength = 0;
    bool grouped = false;
    while (i < t.size()) {
        if (IsDigit(t[i])) {
            out += char(t[i].unicode());
            ++wholeDigits;
            ++groupLength;
            ++i;
        } else if (IsBlank(t[i]) && wholeDigits > 0 && i + 1 < t.size() && IsDigit(t[i + 1])) {
            if ((!grouped && groupLength > 3) || (grouped && groupLength != 3))
                return false;
            grouped = true;
            groupLength = 0;
            ++i;
        } else {
            break;
        }
    }
    if (grouped && groupLength != 3)
        return false;

    int fractionDigits = 0;
    if (i < t.size() && t[i] == u',') {
        out += '.';
        ++i;
        while (i < t.size() && IsDigit(t[i])) {
            out += char(t[i].unicode());
            ++fractionDigits;
            ++i;
        }
    }
    if (wholeDigits + fractionDigits == 0)
        return false;

    if (i < t.size() && (t[i] == u'E' || t[i] == u'e')) {
        out += 'e';
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
            out += char(t[i].unicode());
            ++i;
        }
        int exponentDigits = 0;
        while (i < t.size() && IsDigit(t[i])) {
            out += char(t[i].unicode());
            ++exponentDigits;
            ++i;
        }
        if (exponentDigits == 0)
            return false;
    }
    return i == t.size();
}

// A finite, non-zero double as its 15 significant decimal digits (trailing
// zeros removed) and the decimal exponent of the first digit.
struct Decimal15
{
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

Decimal15 ToDecimal15(double x)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14);
    const std::string s(buffer, result.ptr);
    Decimal15 d;
    std::size_t i = 0;
    if (s[i] == '-') {
        d.negative = true;
        ++i;
    }
    const std::size_t e = s.find('e');
    for (; i < e; ++i) {
        if (s[i] != '.')
            d.digits += s[i];
    }
    d.exponent = std::stoi(s.substr(e + 1));
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

double FromCForm(const std::string &s)
{
    double value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

QString GroupThousands(const std::string &digits, bool negative)
{
    QString out;
    if (negative)
        out += u'-';
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u' ';
        out += QChar(char16_t(digits[i]));
    }
    return out;
}

} // namespace

QStringView TrimPlainBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.sliced(begin, end - begin);
}

bool IsDigitsText(QStringView text)
{
    // Only the plain blank is trimmed here, as the entry boxes' checks do.
    for (QChar c : TrimPlainBlanks(text)) {
        if (!IsDigit(c))
            return false;
    }
    return true;
}

bool IsSwedishNumber(QStringView text)
{
    return ParseSwedishNumber(text).has_value();
}

std::optional<double> ParseSwedishNumber(QStringView text)
{
    std::string c;
    if (!ToCForm(text, c))
        return std::nullopt;
    // from_chars takes no leading "+" and always reads "." as the decimal point.
    double value = 0;
    const auto result = std::from_chars(c.data(), c.data() + c.size(), value);
    if (result.ec != std::errc() || result.ptr != c.data() + c.size())
        return std::nullopt;
    return value == 0 ? 0.0 : value; // no "-0"
}

double VbInt(double x)
{
    return std::floor(x);
}

double RoundHalfEven(double x)
{
    if (!std::isfinite(x))
        return x;
    const double lower = std::floor(x);
    const double rest = x - lower; // exact: both lie within one binade step
    double result;
    if (rest > 0.5)
        result = lower + 1;
    else if (rest < 0.5)
        result = lower;
    else
        result = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    return result == 0 ? 0.0 : result;
}

double RoundHalfEven(double x, int decimals)
{
    if (decimals <= 0 || !std::isfinite(x) || x == 0)
        return RoundHalfEven(x);
    const Decimal15 d = ToDecimal15(x);
    // Digits kept: those up to the wanted decimal place.
    const int keep = d.exponent + 1 + decimals;
    if (keep >= int(d.digits.size())) {
        // No more decimals than wanted as shown: the shown value itself.
        std::string c = d.negative ? "-" : "";
        c += d.digits + 'e' + std::to_string(d.exponent - int(d.digits.size()) + 1);
        return FromCForm(c);
    }
    if (keep < 0)
        return 0.0;

    std::string kept = d.digits.substr(0, std::size_t(keep));
    const char first = d.digits[std::size_t(keep)];
    const bool moreAfter = d.digits.find_first_not_of('0', std::size_t(keep) + 1) != std::string::npos;
    bool up = first > '5' || (first == '5' && moreAfter);
    if (first == '5' && !moreAfter) {
        const int last = kept.empty() ? 0 : kept.back() - '0';
        up = last % 2 == 1;
    }
    int exponent = d.exponent;
    if (up) {
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[std::size_t(i)] == '9') {
            kept[std::size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++kept[std::size_t(i)];
        } else {
            kept.insert(kept.begin(), '1');
            ++exponent;
        }
    }
    if (kept.empty())
        return 0.0;
    std::string c = d.negative ? "-" : "";
    c += kept;
    exponent -= int(kept.size()) - 1; // the kept digits read as a whole number
    c += 'e' + std::to_string(exponent);
    const double value = FromCForm(c);
    return value == 0 ? 0.0 : value;
}

QString FormatAmount(qint64 amount)
{
    const bool negative = amount < 0;
    // Through unsigned so that the most negative value has a magnitude too.
    const quint64 magnitude = negative ? quint64(0) - quint64(amount) : quint64(amount);
    return GroupThousands(std::to_string(magnitude), negative);
}

QString FormatAmount(double amount)
{
    if (!std::isfinite(amount))
        return DoubleToSwedishText(amount);
    const double whole = std::round(amount); // halves away from zero
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(whole), std::chars_format::fixed, 0);
    return GroupThousands(std::string(buffer, result.ptr), whole < 0);
}

QString FormatAmountText(QStringView text)
{
    if (TrimBlanks(text).isEmpty())
        return QString();
    const std::optional<double> value = ParseSwedishNumber(text);
    return value ? FormatAmount(*value) : text.toString();
}

QString DoubleToSwedishText(double x)
{
    if (std::isnan(x))
        return QStringLiteral("-1,#IND");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("1,#INF") : QStringLiteral("-1,#INF");
    if (x == 0)
        return QStringLiteral("0");
    // Whole numbers of up to 15 digits (every object number a list shows)
    // are their digits, exactly.
    if (std::abs(x) < 1e15 && x == std::trunc(x))
        return QString::number(qint64(x));

    const Decimal15 d = ToDecimal15(x);
    QString out;
    if (d.negative)
        out += u'-';
    const QString digits = QString::fromLatin1(d.digits.data(), qsizetype(d.digits.size()));
    if (d.exponent >= 15 || d.exponent < -4) {
        out += digits.left(1);
        if (digits.size() > 1)
            out += u',' + digits.mid(1);
        out += u'E';
        out += d.exponent < 0 ? u'-' : u'+';
        out += QString::number(std::abs(d.exponent)).rightJustified(2, u'0');
    } else if (d.exponent >= 0) {
        const int whole = d.exponent + 1;
        out += digits.left(whole).leftJustified(whole, u'0');
        if (digits.size() > whole)
            out += u',' + digits.mid(whole);
    } else {
        out += QStringLiteral("0,") + QString(-d.exponent - 1, u'0') + digits;
    }
    return out;
}
