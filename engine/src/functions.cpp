// Oracle built-in functions as SQLite functions. '' never leaves a function: empty results are
// NULL, as Oracle has no empty string.
#include "connection.h"
#include "oranum.h"

#include <QList>
#include <QString>

#include <cmath>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace korva::db {

namespace {

// Oracle's UPPER and LOWER map each character to its single case partner, or leave it: a text
// never grows ("ß" stays "ß", where QString::toUpper writes "SS").
std::string mapEachCharacter(const std::string &text, bool up)
{
    // Code points rather than UTF-16 units are mapped, so a character outside the basic plane, a
    // surrogate pair in a QString, is one element here and is not split.
    QList<uint> characters = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4();
    for (uint &c : characters) {
        c = up ? QChar::toUpper(char32_t(c)) : QChar::toLower(char32_t(c));
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), characters.size()).toStdString();
}

}  // namespace

// Has external linkage, unlike the helpers around it. In this file caseMap calls it for text that
// holds bytes of 0x80 and above.
std::string upperText(const std::string &text)
{
    return mapEachCharacter(text, true);
}

std::string lowerText(const std::string &text)
{
    return mapEachCharacter(text, false);
}

namespace {

// The user data is the Connection pointer that installSqlFunctions registered. UPPER and LOWER are
// registered with a flag or null instead, so upperFn must not call this.
Connection &conn(sqlite3_context *ctx) { return *static_cast<Connection *>(sqlite3_user_data(ctx)); }

// Dates travel through SQLite as canonical text, so the shape of the text is all that marks a
// date. A plain text that happens to have that shape is treated as a date by the functions that
// ask here.
bool isDateText(const Value &v) { return v.type() == ValueType::Text && parseCanonicalDate(v.toText()).has_value(); }

bool isNumber(const Value &v) { return v.type() == ValueType::Integer || v.type() == ValueType::Double; }

// Text is parsed without the session's decimal character, because no Connection is passed in;
// functions that must honour it use parseNumber. Callers test for NULL first where NULL has a
// meaning of its own.
double num(const Value &v)
{
    if (v.type() == ValueType::Text) {
        const auto n = oranum::parse(v.toText());
        if (!n) {
            throw Error::ora(1722, "invalid number");
        }
        return *n;
    }
    return v.toDouble();
}

// Accepts a Date value or canonical date text and nothing else. Text in the session's date format
// is refused with ORA-00932; ORA_DATE_NORM and TO_DATE are the ones that convert it.
double dateOf(const Value &v)
{
    if (v.type() == ValueType::Date) {
        return v.toDayNumber();
    }
    if (auto d = parseCanonicalDate(v.toText())) {
        return *d;
    }
    throw Error::ora(932, "inconsistent datatypes: expected DATE got " + std::string(isNumber(v) ? "NUMBER" : "CHAR"));
}

// Whole results go back as integers, so 6 / 3 gives 2 and not 2.0, while 7 / 2 stays 3.5. The
// bound lies just below 2^53 (about 9.007e15), up to which a double holds each whole number
// exactly. Infinity and NaN fail the first test and stay real.
Value numberValue(double d)
{
    if (std::fabs(d) < 9e15 && d == std::trunc(d)) {
        return Value::integer(static_cast<std::int64_t>(d));
    }
    return Value::real(d);
}

// The result has the form isDateText recognizes, so date functions can be nested in one
// expression.
Value dateValue(double d) { return Value::text(canonicalDateText(d)); }

// Implicit number <-> text conversions follow the session's decimal character.
std::string numberText(const Connection &c, double d)
{
    std::string t = oranum::format(d);
    if (c.decimalChar != '.') {
        for (char &ch : t) {
            if (ch == '.') {
                ch = c.decimalChar;
            }
        }
    }
    return t;
}

// Tries the text as it stands, then with the session's decimal character replaced by a point. With
// ',' as that character, a refused "1,5" is tried again as "1.5". A text that already holds a
// point gets no second try, since the point could then only be a group character.
std::optional<double> parseNumber(const Connection &c, std::string t)
{
    if (auto n = oranum::parse(t)) {
        return n;
    }
    if (c.decimalChar != '.' && t.find('.') == std::string::npos) {
        for (char &ch : t) {
            if (ch == c.decimalChar) {
                ch = '.';
            }
        }
        return oranum::parse(t);
    }
    return std::nullopt;
}

// Decodes UTF-8 to code points, so that positions and lengths count characters as SUBSTR, INSTR,
// LENGTH and the padding functions need. The lead byte gives the length: for 0xC3 0x9F, 0xC3 >> 5
// is 6, so two bytes, and (3 << 6) | 0x1F makes 0xDF, "ß".
std::u32string toU32(const std::string &s)
{
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c >> 5) == 6) {
            cp = c & 0x1f;
            len = 2;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0f;
            len = 3;
        } else {
            cp = c & 0x07;
            len = 4;
        }
        // The bound on i + k ends a sequence that is cut off by the end of the text; the character
        // is then built from the bytes that are there.
        for (int k = 1; k < len && i + k < s.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        }
        out += cp;
        i += len;
    }
    return out;
}

// The inverse of toU32; the size of the code point picks the shortest encoding. 0xDF is below
// 0x800 and becomes 0xC0 | 3 and 0x80 | 0x1F, that is 0xC3 0x9F.
std::string toU8(const std::u32string &s)
{
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xc0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xe0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        }
    }
    return out;
}

std::vector<Value> args(int argc, sqlite3_value **argv)
{
    std::vector<Value> a;
    a.reserve(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        a.push_back(fromSqlite(argv[i]));
    }
    return a;
}

using Fn = Value (*)(Connection &, const std::vector<Value> &);

// Adapts an Fn to SQLite's callback signature. The function is a template argument, so each
// instance is a plain function pointer with nothing to capture. Exceptions have to end here,
// because they must not unwind through SQLite's C frames; they become the error of the running
// statement.
template <Fn F>
void call(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    try {
        resultValue(ctx, F(conn(ctx), args(argc, argv)));
    } catch (const Error &e) {
        // SQLite copies the message during the call, so it may outlive the exception object. Only
        // the text gets through this way, so the ORA number reaches the caller just as far as
        // what() carries it.
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

Value fConcat(Connection &, const std::vector<Value> &a)
{
    std::string s;
    for (const Value &v : a) {
        s += v.toText();
    }
    return Value::text(s);
}

// SQLite's own division would give 3 for 7 / 2 and NULL for a zero divisor; this one gives 3.5 and
// raises ORA-01476. NULL is tested first, so NULL divided by zero is NULL and no error.
Value fDiv(Connection &, const std::vector<Value> &a)
{
    if (a[0].isNull() || a[1].isNull()) {
        return {};
    }
    const double d = num(a[1]);
    if (d == 0) {
        throw Error::ora(1476, "divisor is equal to zero");
    }
    return numberValue(num(a[0]) / d);
}

// A date plus a number counts in days, in either order of the operands, so adding 0.5 moves a date
// by twelve hours. The date tests come before the number paths because a date arrives as text,
// which num would try to read as a number.
Value fAdd(Connection &, const std::vector<Value> &a)
{
    if (a[0].isNull() || a[1].isNull()) {
        return {};
    }
    if (isDateText(a[0])) {
        return dateValue(dateOf(a[0]) + num(a[1]));
    }
    if (isDateText(a[1])) {
        return dateValue(dateOf(a[1]) + num(a[0]));
    }
    // Two integers are added as 64-bit integers, since a detour through double would lose the last
    // digits above 2^53.
    if (a[0].type() == ValueType::Integer && a[1].type() == ValueType::Integer) {
        return Value::integer(a[0].toInteger() + a[1].toInteger());
    }
    return numberValue(num(a[0]) + num(a[1]));
}

Value fSub(Connection &, const std::vector<Value> &a)
{
    if (a[0].isNull() || a[1].isNull()) {
        return {};
    }
    if (isDateText(a[0])) {
        if (isDateText(a[1])) {
            return numberValue(dateOf(a[0]) - dateOf(a[1]));
        }
        return dateValue(dateOf(a[0]) - num(a[1]));
    }
    if (a[0].type() == ValueType::Integer && a[1].type() == ValueType::Integer) {
        return Value::integer(a[0].toInteger() - a[1].toInteger());
    }
    return numberValue(num(a[0]) - num(a[1]));
}

// A number is returned unchanged, even when a format is given. For text, the format's content is
// not read; its presence alone switches on the clean-up of group characters and '$'.
Value fToNumber(Connection &c, const std::vector<Value> &a)
{
    if (a[0].isNull()) {
        return {};
    }
    if (isNumber(a[0])) {
        return a[0];
    }
    std::string t = a[0].toText();
    if (a.size() > 1 && !a[1].isNull()) {
        // Format models only tell where group and decimal characters stand.
        std::string cleaned;
        // With the default characters "$1,234.50" becomes "1234.50". With '.' for groups and ','
        // for decimals, "1.234,5" becomes "1234.5"; the group test has to come first, or its
        // points would be kept as decimal points.
        for (char ch : t) {
            if (ch == c.groupChar || ch == '$') {
                continue;
            }
            cleaned += ch == c.decimalChar ? '.' : ch;
        }
        t = cleaned;
    }
    const auto n = parseNumber(c, t);
    if (!n) {
        throw Error::ora(1722, "invalid number");
    }
    return numberValue(*n);
}

// Converts text only. NULL, numbers and BLOBs pass unchanged, so a NULL stored in a number column
// stays NULL.
Value fNumNorm(Connection &c, const std::vector<Value> &a)
{
    if (a[0].type() != ValueType::Text) {
        return a[0];
    }
    const auto n = parseNumber(c, a[0].toText());
    if (!n) {
        throw Error::ora(1722, "invalid number");
    }
    return numberValue(*n);
}

// A value written into a NUMBER(p,s) column, as Oracle stores it: rounded (half away from zero)
// to s digits after the point, or to 10^-s when s is negative, and refused with ORA-01438 when
// it then needs more than p-s digits before the point. Text converts first, as in fNumNorm.
Value fNumFit(Connection &c, const std::vector<Value> &a)
{
    const Value v = fNumNorm(c, {a[0]});
    if (v.isNull()) {
        return v;
    }
    const int precision = static_cast<int>(a[1].toInteger());
    const int scale = static_cast<int>(a[2].toInteger());
    // The digits allowed before the point: 3 for NUMBER(5,2). It is negative when the scale
    // exceeds the precision; the limit below then stays 1 and 0 is the only integer that fits.
    const int whole = precision - scale;
    const auto tooLarge = [] { return Error::ora(1438, "value larger than specified precision allowed for this column"); };
    // A whole number has nothing to round at a scale of zero or more, so only its size is checked,
    // in integer arithmetic that stays exact beyond 2^53. For NUMBER(5,2) the limit is 1000: 999
    // passes and 1000 is refused.
    if (v.type() == ValueType::Integer && scale >= 0) {
        // 10^18 is the largest power of ten a 64-bit integer holds. With 19 or more digits allowed
        // each 64-bit value fits, so no check is needed and the limit could not be computed
        // anyway.
        if (whole < 19) {
            std::int64_t limit = 1;
            for (int i = 0; i < whole; ++i) {
                limit *= 10;
            }
            if (v.toInteger() >= limit || v.toInteger() <= -limit) {
                throw tooLarge();
            }
        }
        return v;
    }
    const double d = v.toDouble();
    if (!std::isfinite(d)) {
        throw tooLarge();
    }
    // Rounded on the decimal value the number stands for (1.005 is 1.01 to two places), which
    // fifteen significant digits give back.
    const double unit = std::pow(10.0, -scale);
    char text[40];
    // For 1.005 at scale 2 the quotient comes out slightly below 100.5 and would round to 100.
    // Printed with fifteen digits it reads 100.5, which rounds to 101 and gives 1.01.
    std::snprintf(text, sizeof text, "%.15g", d / unit);
    const double rounded = std::round(std::strtod(text, nullptr));
    // Dividing by 10^s gives the double nearest to the decimal result, because such powers are
    // exact up to 10^22, while multiplying by an inexact 0.01 would add an error. At a negative
    // scale the unit itself is the whole number: at -2, 1250 gives 12.5, then 13, then 1300.
    const double result = scale >= 0 ? rounded / std::pow(10.0, scale) : rounded * unit;
    // Checked after rounding, as rounding can add a digit. The rounded number counts units of the
    // last place, so the limit is 10^p: in NUMBER(5,2), 999.995 becomes 100000 units and is
    // refused.
    if (std::fabs(rounded) >= std::pow(10.0, precision)) {
        throw tooLarge();
    }
    return numberValue(result);
}

// The clock is rounded to whole seconds, of which a day has 86400, so that two dates taken from it
// differ by whole seconds.
Value fSysdate(Connection &c, const std::vector<Value> &) { return dateValue(std::round(c.sysdate() * 86400.0) / 86400.0); }

Value fUser(Connection &c, const std::vector<Value> &) { return Value::text(c.user); }

Value fNextval(Connection &c, const std::vector<Value> &a)
{
    const std::string name = a[0].toText();
    if (!c.mayUse(name)) {
        throw Error::ora(942, "table or view does not exist");  // a sequence out of reach is hidden too
    }
    // The number is drawn apart from the caller's transaction, so a rollback does not give it
    // back. It is recorded for CURRVAL only after the draw has succeeded; if that throws, the
    // session keeps its former value.
    const std::int64_t next = c.nextSequenceValue(name);
    c.currval[name] = next;
    return Value::integer(next);
}

Value fCurrval(Connection &c, const std::vector<Value> &a)
{
    const std::string name = a[0].toText();
    if (!c.mayUse(name)) {
        throw Error::ora(942, "table or view does not exist");  // a sequence out of reach is hidden too
    }
    auto it = c.currval.find(name);
    if (it == c.currval.end()) {
        // Nothing recorded has two causes, which Oracle reports differently: a sequence that does
        // not exist (ORA-02289) and one from which this session has drawn no number yet
        // (ORA-08002). The lookup runs as an internal query, so the user needs no right to the
        // sequence table.
        if (c.queryInternal("SELECT 1 FROM \"KORVA$SEQUENCE\" WHERE NAME = ?1", {Value::text(name)}).empty()) {
            throw Error::ora(2289, "sequence does not exist");
        }
        throw Error::ora(8002, "sequence " + name + ".CURRVAL is not yet defined in this session");
    }
    return Value::integer(it->second);
}

// SQLite evaluates both arguments before the call, so an error in the replacement surfaces even
// when the first value is not NULL.
Value fNvl(Connection &, const std::vector<Value> &a) { return a[0].isNull() ? a[1] : a[0]; }

Value fNvl2(Connection &, const std::vector<Value> &a) { return a[0].isNull() ? a[2] : a[1]; }

// The equality of DECODE, in which two NULLs match, unlike in SQL's "=". If either side is a
// number both are compared as numbers, so a text that is no number raises ORA-01722; two texts
// must agree character by character.
bool sameValue(const Value &x, const Value &y)
{
    if (x.isNull() || y.isNull()) {
        return x.isNull() && y.isNull();
    }
    if (isNumber(x) || isNumber(y)) {
        return num(x) == num(y);
    }
    return x.toText() == y.toText();
}

Value fDecode(Connection &, const std::vector<Value> &a)
{
    // DECODE is registered for any number of arguments, so SQLite does not check the count and it
    // has to be done here.
    if (a.size() < 3) {
        throw Error::ora(938, "not enough arguments for function");
    }
    size_t i = 1;
    // Steps through pairs of search value and result. With six arguments the pairs start at 1 and
    // 3 and the loop ends at 5, which is the default; with five arguments it also ends at 5, past
    // the last one, and the result is NULL.
    for (; i + 1 < a.size(); i += 2) {
        if (sameValue(a[0], a[i])) {
            return a[i + 1];
        }
    }
    return i < a.size() ? a[i] : Value();
}

// The date test comes first, since a date is text too. Dates without a format use the session's
// date format, numbers without one the session's decimal character. Text with a format is read as
// a number first; text without one is returned as it is.
Value fToChar(Connection &c, const std::vector<Value> &a)
{
    if (a[0].isNull()) {
        return {};
    }
    const bool hasFormat = a.size() > 1 && !a[1].isNull();
    if (isDateText(a[0])) {
        return Value::text(oranum::dateToChar(dateOf(a[0]), hasFormat ? a[1].toText() : c.nlsDateFormat));
    }
    if (isNumber(a[0])) {
        if (!hasFormat) {
            return Value::text(numberText(c, a[0].toDouble()));
        }
        return Value::text(oranum::toChar(a[0].toDouble(), a[1].toText(), c.decimalChar, c.groupChar));
    }
    if (hasFormat) {
        return Value::text(oranum::toChar(num(a[0]), a[1].toText(), c.decimalChar, c.groupChar));
    }
    return a[0];
}

// Serves TO_CHAR with one argument. An integer has no decimal point, so it needs no session
// setting and can skip the Values; all other types take the normal path.
void toCharFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        const std::string t = std::to_string(sqlite3_value_int64(argv[0]));
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the string dies
        // when the function returns.
        sqlite3_result_text(ctx, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        return;
    }
    call<fToChar>(ctx, argc, argv);
}

// A canonical date is returned as is only when no format is given; with one, it is read by that
// format like any other text.
Value fToDate(Connection &c, const std::vector<Value> &a)
{
    if (a[0].isNull()) {
        return {};
    }
    if (isDateText(a[0]) && (a.size() < 2 || a[1].isNull())) {
        return a[0];
    }
    const std::string fmt = a.size() > 1 && !a[1].isNull() ? a[1].toText() : c.nlsDateFormat;
    return dateValue(oranum::dateFromText(a[0].toText(), fmt, c.sysdate()));
}

// Cuts a date down to the start of the unit the format names, by rebuilding it with the smaller
// fields at their lowest value. The format's case does not matter, an empty one means the day, and
// an unknown one raises ORA-01898.
double truncDate(double d, std::string fmt)
{
    for (char &ch : fmt) {
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    CivilDateTime c = civilFromDayNumber(d);
    if (fmt == "" || fmt == "DD" || fmt == "DDD" || fmt == "J") {
        return dayNumberFromCivil({c.year, c.month, c.day, 0, 0, 0});
    }
    if (fmt == "MM" || fmt == "MON" || fmt == "MONTH" || fmt == "RM") {
        return dayNumberFromCivil({c.year, c.month, 1, 0, 0, 0});
    }
    if (fmt == "YYYY" || fmt == "YEAR" || fmt == "YY" || fmt == "Y" || fmt == "YYY" || fmt == "SYYYY") {
        return dayNumberFromCivil({c.year, 1, 1, 0, 0, 0});
    }
    if (fmt == "Q") {
        // Integer division finds the quarter's first month: for August (8 - 1) / 3 * 3 + 1 is 7,
        // so the result is 1 July.
        return dayNumberFromCivil({c.year, (c.month - 1) / 3 * 3 + 1, 1, 0, 0, 0});
    }
    if (fmt == "HH" || fmt == "HH24" || fmt == "HH12") {
        return dayNumberFromCivil({c.year, c.month, c.day, c.hour, 0, 0});
    }
    if (fmt == "MI") {
        return dayNumberFromCivil({c.year, c.month, c.day, c.hour, c.minute, 0});
    }
    if (fmt == "IW") {
        // The small addition, under a tenth of a millisecond, keeps a day number that lies just
        // below a whole one through rounding from falling into the day before.
        const double day = std::floor(d + 1e-9);
        // Adding 7 lifts the negative remainder of a day number below zero, and 5 shifts the week
        // to start on Monday. Day 4 gives 16 % 7 = 2, so its week starts on day 2.
        const int wd = static_cast<int>((static_cast<std::int64_t>(day) % 7 + 7 + 5) % 7);  // Monday = 0
        return day - wd;
    }
    if (fmt == "D" || fmt == "DY" || fmt == "DAY") {
        const double day = std::floor(d + 1e-9);
        // The same arithmetic for a week that starts on Sunday: day 4 gives 17 % 7 = 3, so its
        // week starts on day 1.
        const int wd = static_cast<int>((static_cast<std::int64_t>(day) % 7 + 7 + 6) % 7);  // Sunday = 0
        return day - wd;
    }
    throw Error::ora(1898, "too many precision specifiers");
}

Value fTrunc(Connection &, const std::vector<Value> &a)
{
    if (a[0].isNull()) {
        return {};
    }
    if (isDateText(a[0])) {
        return dateValue(truncDate(dateOf(a[0]), a.size() > 1 ? a[1].toText() : ""));
    }
    // Numbers are cut towards zero, so -1.5 gives -1. A negative count of digits cuts before the
    // point: for 1234 and -2 the scale is 0.01, 12.34 is cut to 12, and the result is 1200.
    const double n = num(a[0]);
    const int digits = a.size() > 1 && !a[1].isNull() ? static_cast<int>(num(a[1])) : 0;
    const double scale = std::pow(10.0, digits);
    return numberValue(std::trunc(n * scale) / scale);
}

Value fRound(Connection &, const std::vector<Value> &a)
{
    if (a[0].isNull()) {
        return {};
    }
    if (isDateText(a[0])) {
        const double d = dateOf(a[0]);
        if (a.size() > 1 && !a[1].isNull()) {
            return dateValue(truncDate(d, a[1].toText()));
        }
        // Without a format a date goes to the nearest midnight; from noon on, that is the one of
        // the following day.
        return dateValue(std::floor(d + 0.5));
    }
    const double n = num(a[0]);
    const int digits = a.size() > 1 && !a[1].isNull() ? static_cast<int>(num(a[1])) : 0;
    const double scale = std::pow(10.0, digits);
    // Oracle rounds half away from zero on the decimal value; nudge for binary representation.
    const double scaled = n * scale;
    // 1.005 * 100 comes out just below 100.5 and would round to 100; with the nudge it rounds to
    // 101 and the result is 1.01. The nudge points away from zero, so negative numbers behave the
    // same way.
    const double r = std::round(scaled + (scaled >= 0 ? 1e-9 : -1e-9));
    return numberValue(r / scale);
}

Value fSubstr(Connection &, const std::vector<Value> &a)
{
    if (a[0].isNull() || a[1].isNull() || (a.size() > 2 && a[2].isNull())) {
        return {};
    }
    const std::string s = a[0].toText();
    std::int64_t pos = static_cast<std::int64_t>(num(a[1]));
    // In pure ASCII text bytes and characters coincide, which spares the conversion to code points
    // and back.
    const bool ascii = std::all_of(s.begin(), s.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    const std::u32string u = ascii ? std::u32string() : toU32(s);
    const std::int64_t len = ascii ? static_cast<std::int64_t>(s.size()) : static_cast<std::int64_t>(u.size());
    if (pos == 0) {
        pos = 1;
    }
    // A negative position counts from the end: for "ABCDE" and -2 it is 5 - 2 + 1 = 4, so the
    // result starts at "D". A position before the first character gives NULL and is not moved up
    // to the start.
    if (pos < 0) {
        pos = len + pos + 1;
        if (pos < 1) {
            return {};
        }
    }
    if (pos > len) {
        return {};
    }
    std::int64_t count = len - pos + 1;
    if (a.size() > 2) {
        const std::int64_t want = static_cast<std::int64_t>(num(a[2]));
        if (want < 1) {
            return {};
        }
        // The length is capped at what is left of the text, so asking for more characters than
        // there are gives the rest.
        count = std::min(count, want);
    }
    if (ascii) {
        return Value::text(s.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(count)));
    }
    return Value::text(toU8(u.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(count))));
}

// Positions are counted in characters from 1, and 0 means not found. Any NULL argument makes the
// result NULL, while a start of 0 or an occurrence below 1 gives 0.
Value fInstr(Connection &, const std::vector<Value> &a)
{
    for (const Value &v : a) {
        if (v.isNull()) {
            return {};
        }
    }
    const std::u32string s = toU32(a[0].toText());
    const std::u32string sub = toU32(a[1].toText());
    std::int64_t pos = a.size() > 2 ? static_cast<std::int64_t>(num(a[2])) : 1;
    std::int64_t occurrence = a.size() > 3 ? static_cast<std::int64_t>(num(a[3])) : 1;
    if (pos == 0 || occurrence < 1) {
        return Value::integer(0);
    }
    if (pos > 0) {
        size_t from = static_cast<size_t>(pos - 1);
        while (from <= s.size()) {
            const size_t f = s.find(sub, from);
            if (f == std::u32string::npos) {
                return Value::integer(0);
            }
            if (--occurrence == 0) {
                return Value::integer(static_cast<std::int64_t>(f) + 1);
            }
            // The search goes on one character after the start of the hit, not after its end, so
            // overlapping hits count: "AA" is found in "AAAA" for the second time at position 2.
            from = f + 1;
        }
        return Value::integer(0);
    }
    // A negative start searches backwards, taking hits that begin at or before that character. For
    // "AB" in "ABCAB" from -1 the search starts at index 4, finds index 3 and returns 4; the
    // second occurrence is sought from index 2 and returns 1.
    std::int64_t from = static_cast<std::int64_t>(s.size()) + pos;
    while (from >= 0) {
        const size_t f = s.rfind(sub, static_cast<size_t>(from));
        if (f == std::u32string::npos) {
            return Value::integer(0);
        }
        if (--occurrence == 0) {
            return Value::integer(static_cast<std::int64_t>(f) + 1);
        }
        // After a hit at index 0 this becomes -1 and ends the loop; the signed type is needed for
        // that.
        from = static_cast<std::int64_t>(f) - 1;
    }
    return Value::integer(0);
}

Value fLength(Connection &, const std::vector<Value> &a)
{
    if (a[0].isNull()) {
        return {};
    }
    // A BLOB is measured in bytes, text in characters.
    if (a[0].type() == ValueType::Blob) {
        return Value::integer(static_cast<std::int64_t>(a[0].blobData().size()));
    }
    return Value::integer(static_cast<std::int64_t>(toU32(a[0].toText()).size()));
}

std::string caseMap(const std::string &s, bool up)
{
    bool ascii = true;
    for (char ch : s) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        std::string r = s;
        for (char &ch : r) {
            ch = static_cast<char>(up ? std::toupper(static_cast<unsigned char>(ch))
                                      : std::tolower(static_cast<unsigned char>(ch)));
        }
        return r;
    }
    return up ? upperText(s) : lowerText(s);
}

// UPPER/LOWER run once per row in word searches, so they avoid building Values. Letters of
// ASCII and of Latin-1 (two-byte sequences after 0xC3, where upper and lower case differ by
// 0x20 in the second byte; ß has no one-letter capital and stays) are mapped in place; anything
// else goes through upperText / lowerText, character by character as well. Names are
// mostly stored in upper case already, so a text that needs no change is handed back as is.
int latinCaseStep(const unsigned char *t, int n, bool up, bool &other)
{
    // Only counts the letters that would change and writes nothing; upperFn does the mapping in a
    // second pass. Once `other` is set the scan has stopped early, and the count must not be used.
    int changes = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char ch = t[i];
        if (ch < 0x80) {
            changes += up ? (ch >= 'a' && ch <= 'z') : (ch >= 'A' && ch <= 'Z');
        } else if (ch == 0xC3 && i + 1 < n) {
            // Takes the second byte along with the first: "ä" is 0xC3 0xA4 and its capital 0xC3
            // 0x84. The two values left out, 0xB7 and 0x97, are the division and multiplication
            // signs, which sit among the letters and have no case.
            const unsigned char next = t[++i];
            // 0xC3 0xBF is ÿ, whose capital lies outside Latin-1.
            if (up ? (next >= 0xA0 && next <= 0xBF && next != 0xB7) : (next >= 0x80 && next <= 0x9E && next != 0x97)) {
                if (up && next == 0xBF) {
                    other = true;
                    return changes;
                }
                ++changes;
            }
        } else {
            other = true;
            return changes;
        }
    }
    return changes;
}

// Serves both UPPER and LOWER; the user data is a flag here, non-null for UPPER, and not the
// Connection. A first pass decides between handing the argument back, mapping it byte by byte and
// the slower way through Qt.
void upperFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Asked before reading the text, which converts a number argument in place.
    const bool isText = sqlite3_value_type(argv[0]) == SQLITE_TEXT;
    const auto *t = sqlite3_value_text(argv[0]);
    // Asked after the text, because reading the text may convert the value and the byte count has
    // to be that of the converted form.
    const int n = sqlite3_value_bytes(argv[0]);
    const bool up = sqlite3_user_data(ctx) != nullptr;
    bool other = false;
    const int changes = latinCaseStep(t, n, up, other);
    if (other) {
        const std::string r = caseMap(std::string(reinterpret_cast<const char *>(t), static_cast<size_t>(n)), up);
        sqlite3_result_text(ctx, r.data(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
        return;
    }
    // A number must come back as text even when no letter changes, so only an argument that was
    // text already is returned directly.
    if (changes == 0 && isText) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    // SQLite's allocator is used because the buffer is handed over with the result and SQLite
    // frees it through sqlite3_free, which saves a copy.
    auto *out = static_cast<unsigned char *>(sqlite3_malloc(n + 1));
    if (!out) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const unsigned char ch = t[i];
        out[i] = ch;
        if (ch < 0x80) {
            if (up ? (ch >= 'a' && ch <= 'z') : (ch >= 'A' && ch <= 'Z')) {
                out[i] = static_cast<unsigned char>(up ? ch - 0x20 : ch + 0x20);
            }
        } else if (i + 1 < n) {
            // The first pass has sent each text with another lead byte, a lone 0xC3 at the end or,
            // for UPPER, a "ÿ" elsewhere, so what follows here is the second byte of a 0xC3 pair.
            // The length stays the same, so n bytes are enough.
            const unsigned char next = t[++i];
            const bool map = up ? (next >= 0xA0 && next <= 0xBE && next != 0xB7) : (next >= 0x80 && next <= 0x9E && next != 0x97);
            out[i] = map ? static_cast<unsigned char>(up ? next - 0x20 : next + 0x20) : next;
        }
    }
    out[n] = 0;
    sqlite3_result_text(ctx, reinterpret_cast<char *>(out), n, sqlite3_free);
}

// ORA_CONCAT and TO_CHAR without a format run for every row a view such as V_MATERIAL
// returns; texts and integers are handled without building Values.
void concatFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    std::string s;
    for (int i = 0; i < argc; ++i) {
        switch (sqlite3_value_type(argv[i])) {
        case SQLITE_NULL: break;
        case SQLITE_TEXT:
            s.append(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])), static_cast<size_t>(sqlite3_value_bytes(argv[i])));
            break;
        case SQLITE_INTEGER: s += std::to_string(sqlite3_value_int64(argv[i])); break;
        // A fraction is written with the session's decimal character, so joining it to a text
        // gives what TO_CHAR without a format gives.
        case SQLITE_FLOAT: s += numberText(conn(ctx), sqlite3_value_double(argv[i])); break;
        default: s += fromSqlite(argv[i]).toText(); break;
        }
    }
    // NULL arguments add nothing, so a NULL beside a text leaves the text; the result is NULL only
    // when no argument contributed a character.
    if (s.empty()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

Value fInitcap(Connection &, const std::vector<Value> &a)
{
    if (a[0].isNull()) {
        return {};
    }
    // Everything is lowered first, then the first letter or digit of each run is raised. A digit
    // starts a word too, so "3RD" becomes "3rd", while an apostrophe ends one, so "O'NEIL" becomes
    // "O'Neil".
    QString q = QString::fromStdString(a[0].toText()).toLower();
    bool start = true;
    for (auto &ch : q) {
        if (ch.isLetterOrNumber()) {
            if (start) {
                ch = ch.toUpper();
            }
            start = false;
        } else {
            start = true;
        }
    }
    return Value::text(q.toStdString());
}

Value pad(const std::vector<Value> &a, bool left)
{
    if (a[0].isNull() || a[1].isNull() || (a.size() > 2 && a[2].isNull())) {
        return {};
    }
    const std::u32string s = toU32(a[0].toText());
    const std::int64_t n = static_cast<std::int64_t>(num(a[1]));
    if (n <= 0) {
        return {};
    }
    const std::u32string p = a.size() > 2 ? toU32(a[2].toText()) : U" ";
    // A text longer than the width is cut to its first n characters, for LPAD as well as for RPAD.
    if (static_cast<std::int64_t>(s.size()) >= n) {
        return Value::text(toU8(s.substr(0, static_cast<size_t>(n))));
    }
    std::u32string fill;
    // The pad text is repeated until it covers the gap and then cut to fit: "12" padded on the
    // left to 7 with "abc" first gets "abcabc", of which "abcab" remains, giving "abcab12".
    while (static_cast<std::int64_t>(fill.size() + s.size()) < n) {
        fill += p;
    }
    fill.resize(static_cast<size_t>(n) - s.size());
    return Value::text(toU8(left ? fill + s : s + fill));
}

Value fLpad(Connection &, const std::vector<Value> &a) { return pad(a, true); }
Value fRpad(Connection &, const std::vector<Value> &a) { return pad(a, false); }

// The second argument is a set of characters and not a prefix: trimming "xyxA" on the left with
// "xy" leaves "A". Without it only blanks are removed, not tabs or line ends.
Value trimSide(const std::vector<Value> &a, bool left, bool right)
{
    if (a[0].isNull() || (a.size() > 1 && a[1].isNull())) {
        return {};
    }
    const std::u32string s = toU32(a[0].toText());
    const std::u32string set = a.size() > 1 ? toU32(a[1].toText()) : U" ";
    size_t b = 0;
    size_t e = s.size();
    while (left && b < e && set.find(s[b]) != std::u32string::npos) {
        ++b;
    }
    // Stops at b, which the left side may have moved, so for a text made up entirely of characters
    // of the set the two ends meet and nothing is left.
    while (right && e > b && set.find(s[e - 1]) != std::u32string::npos) {
        --e;
    }
    return Value::text(toU8(s.substr(b, e - b)));
}

Value fTrim(Connection &, const std::vector<Value> &a) { return trimSide(a, true, true); }
Value fLtrim(Connection &, const std::vector<Value> &a) { return trimSide(a, true, false); }
Value fRtrim(Connection &, const std::vector<Value> &a) { return trimSide(a, false, true); }

// Works on bytes, which is enough in UTF-8, because a whole character never matches in the middle
// of another. A NULL search text returns the original, and the form with two arguments removes the
// hits.
Value fReplace(Connection &, const std::vector<Value> &a)
{
    if (a[0].isNull()) {
        return {};
    }
    const std::string s = a[0].toText();
    if (a[1].isNull()) {
        return a[0];
    }
    const std::string from = a[1].toText();
    const std::string to = a.size() > 2 ? a[2].toText() : std::string();
    std::string out;
    size_t pos = 0;
    for (;;) {
        const size_t f = s.find(from, pos);
        if (f == std::string::npos) {
            break;
        }
        out += s.substr(pos, f - pos) + to;
        // Goes on after the hit in the source text, so inserted text is not searched again:
        // replacing "aa" by "a" in "aaa" gives "aa".
        pos = f + from.size();
    }
    out += s.substr(pos);
    return Value::text(out);
}

Value fAddMonths(Connection &, const std::vector<Value> &a)
{
    if (a[0].isNull() || a[1].isNull()) {
        return {};
    }
    const double d = dateOf(a[0]);
    CivilDateTime c = civilFromDayNumber(d);
    const int months = static_cast<int>(num(a[1]));
    // The date is the last of its month when the next day is a first. Such a date stays at a
    // month's end, so 29 February 2024 plus one month is 31 March.
    const bool lastDay = civilFromDayNumber(std::floor(d) + 1).day == 1;
    // Counts months from year 0 so that the carry into the year comes from one division. January
    // 2024 plus 1 is 24289, which gives year 2024 and remainder 1, so February.
    int total = c.year * 12 + (c.month - 1) + months;
    c.year = total / 12;
    c.month = total % 12 + 1;
    // The length of the target month is the day number of the following month's first, less one
    // day. 31 January 2024 plus one month is thereby held to 29 February; the time of day is kept.
    const int dim = civilFromDayNumber(dayNumberFromCivil({c.month == 12 ? c.year + 1 : c.year, c.month == 12 ? 1 : c.month + 1, 1, 0, 0, 0}) - 1).day;
    if (lastDay || c.day > dim) {
        c.day = dim;
    }
    return dateValue(dayNumberFromCivil(c));
}

Value fLastDay(Connection &, const std::vector<Value> &a)
{
    if (a[0].isNull()) {
        return {};
    }
    const double d = dateOf(a[0]);
    CivilDateTime c = civilFromDayNumber(d);
    const double next = dayNumberFromCivil({c.month == 12 ? c.year + 1 : c.year, c.month == 12 ? 1 : c.month + 1, 1, 0, 0, 0});
    const CivilDateTime last = civilFromDayNumber(next - 1);
    // Only the day is replaced, so the result keeps the time of day of the argument.
    c.day = last.day;
    return dateValue(dayNumberFromCivil(c));
}

Value fMonthsBetween(Connection &, const std::vector<Value> &a)
{
    if (a[0].isNull() || a[1].isNull()) {
        return {};
    }
    const CivilDateTime x = civilFromDayNumber(dateOf(a[0]));
    const CivilDateTime y = civilFromDayNumber(dateOf(a[1]));
    double months = (x.year - y.year) * 12.0 + (x.month - y.month);
    // When the days of the month agree the result is a whole number and the times of day are
    // ignored. Otherwise the rest counts in months of 31 days: from 1 January to 15 March is 2 +
    // 14 / 31, about 2.45.
    if (x.day != y.day) {
        months += ((x.day - y.day) + (x.hour - y.hour) / 24.0 + (x.minute - y.minute) / 1440.0
                   + (x.second - y.second) / 86400.0) / 31.0;
    }
    return numberValue(months);
}

// The type of the first argument decides how all are compared: as numbers, where a text that is no
// number raises ORA-01722, or as text, where "9" is greater than "10". Any NULL makes the result
// NULL, and of equal values the first is kept, with its own type.
Value extreme(const std::vector<Value> &a, bool greatest)
{
    for (const Value &v : a) {
        if (v.isNull()) {
            return {};
        }
    }
    Value best = a[0];
    const bool numeric = isNumber(a[0]);
    for (size_t i = 1; i < a.size(); ++i) {
        const bool more = numeric ? num(a[i]) > num(best) : a[i].toText() > best.toText();
        const bool less = numeric ? num(a[i]) < num(best) : a[i].toText() < best.toText();
        if ((greatest && more) || (!greatest && less)) {
            best = a[i];
        }
    }
    return best;
}

Value fGreatest(Connection &, const std::vector<Value> &a) { return extreme(a, true); }
Value fLeast(Connection &, const std::vector<Value> &a) { return extreme(a, false); }

Value fMod(Connection &, const std::vector<Value> &a)
{
    if (a[0].isNull() || a[1].isNull()) {
        return {};
    }
    const double m = num(a[0]);
    const double n = num(a[1]);
    // As in Oracle, a zero divisor returns the dividend and is no error.
    if (n == 0) {
        return numberValue(m);
    }
    // The quotient is cut towards zero, so the result takes the sign of the dividend: -7 and 3
    // give -7 + 6 = -1.
    return numberValue(m - n * std::trunc(m / n));
}

Value fCeil(Connection &, const std::vector<Value> &a) { return a[0].isNull() ? Value() : numberValue(std::ceil(num(a[0]))); }
Value fFloor(Connection &, const std::vector<Value> &a) { return a[0].isNull() ? Value() : numberValue(std::floor(num(a[0]))); }
Value fPower(Connection &, const std::vector<Value> &a)
{
    return a[0].isNull() || a[1].isNull() ? Value() : numberValue(std::pow(num(a[0]), num(a[1])));
}
Value fSign(Connection &, const std::vector<Value> &a)
{
    if (a[0].isNull()) {
        return {};
    }
    const double n = num(a[0]);
    return Value::integer(n > 0 ? 1 : n < 0 ? -1 : 0);
}
// The number is taken as a Unicode code point, so 223 gives "ß" as two bytes of UTF-8. ASCII is
// the inverse and returns the code point of the first character.
Value fChr(Connection &, const std::vector<Value> &a)
{
    if (a[0].isNull()) {
        return {};
    }
    return Value::text(toU8(std::u32string(1, static_cast<char32_t>(num(a[0])))));
}
Value fAscii(Connection &, const std::vector<Value> &a)
{
    if (a[0].isNull()) {
        return {};
    }
    const std::u32string s = toU32(a[0].toText());
    return Value::integer(s.empty() ? 0 : static_cast<std::int64_t>(s[0]));
}

// The part's name comes first and the date second. The name is compared exactly, so it has to
// arrive in upper case; any other name raises ORA-00907.
Value fExtract(Connection &, const std::vector<Value> &a)
{
    if (a[1].isNull()) {
        return {};
    }
    const CivilDateTime c = civilFromDayNumber(dateOf(a[1]));
    const std::string part = a[0].toText();
    if (part == "YEAR") {
        return Value::integer(c.year);
    }
    if (part == "MONTH") {
        return Value::integer(c.month);
    }
    if (part == "DAY") {
        return Value::integer(c.day);
    }
    if (part == "HOUR") {
        return Value::integer(c.hour);
    }
    if (part == "MINUTE") {
        return Value::integer(c.minute);
    }
    if (part == "SECOND") {
        return Value::integer(c.second);
    }
    throw Error::ora(907, "missing right parenthesis");
}

// Implicit conversion of a value stored into a DATE column (text in the session's format).
Value fDateNorm(Connection &c, const std::vector<Value> &a)
{
    if (a[0].isNull() || isDateText(a[0])) {
        return a[0];
    }
    // A number is refused here, as the DATE column would need a date, whereas fToDate would go on
    // to read its digits by the format.
    if (isNumber(a[0])) {
        throw Error::ora(932, "inconsistent datatypes: expected DATE got NUMBER");
    }
    return dateValue(oranum::dateFromText(a[0].toText(), c.nlsDateFormat, c.sysdate()));
}

Value fHexToRaw(Connection &, const std::vector<Value> &a)
{
    if (a[0].isNull()) {
        return {};
    }
    const std::string h = a[0].toText();
    // Two digits make one byte, so an odd count is refused before any digit is read.
    if (h.size() % 2 != 0) {
        throw Error::ora(1465, "invalid hex number");
    }
    std::vector<unsigned char> out;
    out.reserve(h.size() / 2);
    auto nibble = [](char ch) -> int {
        if (ch >= '0' && ch <= '9') {
            return ch - '0';
        }
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (ch >= 'A' && ch <= 'F') {
            return ch - 'A' + 10;
        }
        throw Error::ora(1465, "invalid hex number");
    };
    for (size_t i = 0; i < h.size(); i += 2) {
        // The high digit comes first: "1F" is 1 * 16 + 15 = 31. A character that is no hex digit
        // throws out of the lambda, and the bytes collected so far are dropped.
        out.push_back(static_cast<unsigned char>(nibble(h[i]) * 16 + nibble(h[i + 1])));
    }
    return Value::blob(out);
}

Value fRawToHex(Connection &, const std::vector<Value> &a)
{
    if (a[0].isNull()) {
        return {};
    }
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    const auto bytes = a[0].type() == ValueType::Blob ? a[0].blobData()
                                                      : std::vector<unsigned char>(a[0].toText().begin(), a[0].toText().end());
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return Value::text(out);
}

// True unless a number meets a text that is no number, which is Oracle's ORA-01722.
Value fCheckComparable(Connection &, const std::vector<Value> &a)
{
    const bool leftNumber = isNumber(a[0]);
    const bool rightNumber = isNumber(a[1]);
    // When just one side is a number this is the other one. When both are or neither is, the
    // choice has no effect, because the test below asks for the two to differ.
    const Value &text = leftNumber ? a[1] : a[0];
    if ((leftNumber != rightNumber) && text.type() == ValueType::Text && !isDateText(text)
        && !oranum::parse(text.toText())) {
        throw Error::ora(1722, "invalid number");
    }
    return Value::integer(1);
}

// The word index's MATCH expression for a LIKE pattern; NULL when the pattern holds no word.
void wordsFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const auto *t = sqlite3_value_text(argv[0]);
    // A NULL pattern gives a null pointer, which is turned into an empty string here because a
    // std::string must not be built from it; both cases then end as NULL.
    const std::string match = t ? sql::wordMatch(reinterpret_cast<const char *>(t)) : std::string();
    if (match.empty()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_text(ctx, match.data(), static_cast<int>(match.size()), SQLITE_TRANSIENT);
}

// A count of -1 lets a function take any number of arguments. SQLite picks a function by name and
// count, which is why one name can stand in several rows with different code, as TO_CHAR does.
struct FnDef {
    const char *name;
    int nargs;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
};

}  // namespace

// Needs the open handle. SQLite keeps the address of the Connection as user data, so the object
// must stay in place as long as statements can run on the handle. Where SQLite has a built-in of
// the same name and count, such as ROUND or REPLACE with three arguments, the function here takes
// its place on this connection.
void installSqlFunctions(Connection &c)
{
    static const FnDef defs[] = {
        {"ORA_CONCAT", -1, concatFn},     {"ORA_DIV", 2, call<fDiv>},
        {"ORA_ADD", 2, call<fAdd>},            {"ORA_SUB", 2, call<fSub>},
        {"ORA_TO_NUMBER", 1, call<fToNumber>}, {"TO_NUMBER", 1, call<fToNumber>},
        {"TO_NUMBER", 2, call<fToNumber>},     {"ORA_SYSDATE", 0, call<fSysdate>},
        {"ORA_USER", 0, call<fUser>},          {"ORA_NEXTVAL", 1, call<fNextval>},
        {"ORA_CURRVAL", 1, call<fCurrval>},    {"NVL", 2, call<fNvl>},
        {"NVL2", 3, call<fNvl2>},              {"DECODE", -1, call<fDecode>},
        {"TO_CHAR", 1, toCharFn},         {"TO_CHAR", 2, call<fToChar>},
        {"TO_DATE", 1, call<fToDate>},         {"TO_DATE", 2, call<fToDate>},
        {"TRUNC", 1, call<fTrunc>},            {"TRUNC", 2, call<fTrunc>},
        {"ROUND", 1, call<fRound>},            {"ROUND", 2, call<fRound>},
        {"SUBSTR", 2, call<fSubstr>},          {"SUBSTR", 3, call<fSubstr>},
        {"INSTR", 2, call<fInstr>},            {"INSTR", 3, call<fInstr>},
        {"INSTR", 4, call<fInstr>},            {"LENGTH", 1, call<fLength>},
        {"INITCAP", 1, call<fInitcap>},        {"LPAD", 2, call<fLpad>},
        {"LPAD", 3, call<fLpad>},              {"RPAD", 2, call<fRpad>},
        {"RPAD", 3, call<fRpad>},              {"TRIM", 1, call<fTrim>},
        {"LTRIM", 1, call<fLtrim>},            {"LTRIM", 2, call<fLtrim>},
        {"RTRIM", 1, call<fRtrim>},            {"RTRIM", 2, call<fRtrim>},
        {"REPLACE", 2, call<fReplace>},        {"REPLACE", 3, call<fReplace>},
        {"ADD_MONTHS", 2, call<fAddMonths>},   {"LAST_DAY", 1, call<fLastDay>},
        {"MONTHS_BETWEEN", 2, call<fMonthsBetween>}, {"GREATEST", -1, call<fGreatest>},
        {"LEAST", -1, call<fLeast>},           {"MOD", 2, call<fMod>},
        {"CEIL", 1, call<fCeil>},              {"FLOOR", 1, call<fFloor>},
        {"POWER", 2, call<fPower>},            {"SIGN", 1, call<fSign>},
        {"CHR", 1, call<fChr>},                {"ASCII", 1, call<fAscii>},
        {"CONCAT", 2, call<fConcat>},          {"ORA_EXTRACT", 2, call<fExtract>},
        {"ORA_DATE_NORM", 1, call<fDateNorm>}, {"ORA_NUM_NORM", 1, call<fNumNorm>}, {"ORA_NUM_FIT", 3, call<fNumFit>}, {"HEXTORAW", 1, call<fHexToRaw>},
        {"RAWTOHEX", 1, call<fRawToHex>},      {"ORA_CHK", 2, call<fCheckComparable>},
        {"KORVA_WORDS", 1, wordsFn},
    };
    for (const FnDef &d : defs) {
        // A deterministic function with constant arguments may be computed once and reused by
        // SQLite. For ORA_NEXTVAL that would give several rows the same number, so it and the two
        // others must go without the flag.
        const bool volatileFn = std::strcmp(d.name, "ORA_NEXTVAL") == 0 || std::strcmp(d.name, "ORA_SYSDATE") == 0
                                || std::strcmp(d.name, "ORA_CURRVAL") == 0;
        sqlite3_create_function_v2(c.db(), d.name, d.nargs,
                                   SQLITE_UTF8 | (volatileFn ? 0 : SQLITE_DETERMINISTIC), &c, d.fn,
                                   nullptr, nullptr, nullptr);
    }
    // Only the address counts, as a non-null flag that tells upperFn to raise; it is static
    // because SQLite keeps the pointer after this function returns. LOWER gets null instead.
    static int up = 1;
    sqlite3_create_function_v2(c.db(), "UPPER", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &up, upperFn,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(c.db(), "LOWER", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               upperFn, nullptr, nullptr, nullptr);
}

}  // namespace korva::db
