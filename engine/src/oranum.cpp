/*
 * Converts numbers and dates to and from text by Oracle's rules, throwing an ORA-numbered error
 * when a format model or an input does not fit. Dates travel as a double that counts days, with
 * the time of day as the fraction. dateToChar and dateFromText both split their format with the
 * same tokenizer and then walk the tokens in order. An element added to the table therefore needs
 * a branch in both: without one, dateToChar prints nothing for it and dateFromText rejects it with
 * ORA-1820. The number functions work on their own, and nothing is kept between calls.
 */
#include "ascii.h"
#include "oranum.h"

#include <korva/db.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace korva::db::oranum {

namespace {

// Only the characters of s are folded, so word must be given in upper case. Text that runs out
// before word does is a mismatch, which lets callers pass a pos at or past the end.
bool startsWithCI(const std::string &s, size_t pos, const char *word)
{
    for (size_t i = 0; word[i]; ++i) {
        if (pos + i >= s.size()
            || std::toupper(static_cast<unsigned char>(s[pos + i])) != word[i]) {
            return false;
        }
    }
    return true;
}

const char *const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                               "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char *const kDays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY",
                             "SATURDAY"};

// Oracle prints names in the letter case of the format element: MONTH, Month, month.
std::string caseLike(const std::string &name, const std::string &element)
{
    // The first two letters decide: "Month" gives "March", "month" gives "march", and anything
    // else keeps the upper case of the name tables. In "A.M." the second character is a dot, so it
    // counts as upper case.
    if (element.size() >= 2 && std::isupper(static_cast<unsigned char>(element[0]))
        && std::islower(static_cast<unsigned char>(element[1]))) {
        std::string r = name;
        for (size_t i = 1; i < r.size(); ++i) {
            r[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(r[i])));
        }
        return r;
    }
    if (!element.empty() && std::islower(static_cast<unsigned char>(element[0]))) {
        std::string r = name;
        for (char &c : r) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return r;
    }
    return name;
}

// m must be 1 to 12, as it indexes the table directly. Century years are leap only when divisible
// by 400: 2000 has 29 days in February, 1900 has 28.
int daysInMonth(int y, int m)
{
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) {
        return 29;
    }
    return d[m - 1];
}

// The elements of a date format model, longest first where one is a prefix of another.
const char *const kDateElements[] = {"SSSSS", "YYYY", "RRRR", "HH24", "HH12", "MONTH", "YYY", "MON",
                                     "DAY",   "DDD",  "A.M.", "P.M.", "YY",   "RR",    "MM",  "DD",
                                     "DY",    "HH",   "MI",   "SS",   "AM",   "PM",    "FM",  "FX",
                                     "WW",    "IW",   "Y",    "Q",    "D",    "J"};

struct DateToken {
    std::string element;  // upper-case element, empty for literal text
    std::string raw;      // as written (for name case) or the literal text
};

// Cuts a format into elements and literals, left to right. "YYYY-Mon" becomes YYYY, the literal
// "-", and MON with raw "Mon", which caseLike later reads for the letter case.
std::vector<DateToken> tokenizeDateFormat(const std::string &f)
{
    std::vector<DateToken> out;
    size_t i = 0;
    while (i < f.size()) {
        if (f[i] == '"') {
            size_t j = f.find('"', i + 1);
            if (j == std::string::npos) {
                throw Error::ora(1821, "date format not recognized");
            }
            // The quotes are dropped and the element stays empty, which is how both walkers
            // recognise literal text. An empty pair of quotes still yields a token, with nothing
            // in it.
            out.push_back({"", f.substr(i + 1, j - i - 1)});
            i = j + 1;
            continue;
        }
        bool matched = false;
        for (const char *el : kDateElements) {
            // The first hit wins, so the order of the table matters: were MON listed before MONTH,
            // "MONTH" would split into MON and a stray "TH" that is then rejected.
            if (startsWithCI(f, i, el)) {
                const size_t len = std::char_traits<char>::length(el);
                out.push_back({el, f.substr(i, len)});
                i += len;
                matched = true;
                break;
            }
        }
        if (matched) {
            continue;
        }
        const char c = f[i];
        // Blanks and punctuation pass through as one-character literals, but a letter or digit
        // that starts no known element makes the whole format invalid.
        if (std::isalnum(static_cast<unsigned char>(c))) {
            throw Error::ora(1821, "date format not recognized");
        }
        out.push_back({"", std::string(1, c)});
        ++i;
    }
    return out;
}

}  // namespace

// Checks the whole text against a decimal grammar before converting it: optional sign, digits with
// an optional point, optional exponent, blanks allowed around it. ".5", "5." and "1e3" are
// accepted; blank text, ".", "1e" and "1 2" give nullopt.
std::optional<double> parse(const std::string &text)
{
    size_t b = 0;
    size_t e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) {
        ++b;
    }
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) {
        --e;
    }
    if (b == e) {
        return std::nullopt;
    }
    size_t i = b;
    if (text[i] == '+' || text[i] == '-') {
        ++i;
    }
    // One flag covers both sides of the point, so digits may be missing on either side but not on
    // both.
    bool digits = false;
    while (i < e && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        digits = true;
    }
    if (i < e && text[i] == '.') {
        ++i;
        while (i < e && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            digits = true;
        }
    }
    if (!digits) {
        return std::nullopt;
    }
    if (i < e && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < e && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        bool expDigits = false;
        while (i < e && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            expDigits = true;
        }
        if (!expDigits) {
            return std::nullopt;
        }
    }
    if (i != e) {
        return std::nullopt;
    }
    // strtod alone would be too generous, as it also takes "inf" or hexadecimal and stops quietly
    // at trailing characters. The scan above has already ruled those out.
    return std::strtod(text.substr(b, e - b).c_str(), nullptr);
}

// Gives the shortest plain form at up to 15 significant digits, so 0.1 + 0.2 prints as ".3" and
// 1e15 as "1E+15".
std::string format(double v)
{
    if (std::isnan(v)) {
        return "Nan";
    }
    // Negative zero compares equal to 0 too, so it prints without a sign.
    if (v == 0) {
        return "0";
    }
    // Whole numbers below 1e15 have at most 15 digits, so they are written out in full and never
    // reach the exponent form.
    if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s = buf;
    if (s.find('e') != std::string::npos) {
        // 1e+21 -> 1E+21 as Oracle writes it
        for (char &c : s) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return s;
    }
    // Oracle drops the zero before the decimal point: .5, -.25
    if (s.rfind("0.", 0) == 0) {
        s.erase(0, 1);
    } else if (s.rfind("-0.", 0) == 0) {
        s.erase(1, 1);
    }
    return s;
}

// Splits the format into flags (sign style, $, FM) and a body of digit positions, rounds the value
// to the decimals the body offers, lays the digits over the positions, then adds the sign. For
// 1234.567 with "9,999.99": two decimals round it to 1234.57, the integer part fills "1,234",
// ".57" follows, and the sign blank in front gives " 1,234.57".
std::string toChar(double v, const std::string &fmtIn, char decimalChar, char groupChar)
{
    const std::string f = upperAscii(fmtIn);
    bool fm = false;
    bool leadingS = false;
    bool trailingS = false;
    bool trailingMI = false;
    bool pr = false;
    bool dollar = false;
    std::string body;
    size_t i = 0;
    // FM is taken off first so that an S right after it, as in "FMS999", still counts as a leading
    // sign.
    if (f.rfind("FM", 0) == 0) {
        fm = true;
        i = 2;
    }
    if (i < f.size() && f[i] == 'S') {
        leadingS = true;
        ++i;
    }
    // S, MI and PR are accepted here only when they end the format; in any other place they reach
    // the error. The two-letter elements advance i once more to step over their second letter.
    for (; i < f.size(); ++i) {
        const char c = f[i];
        if (c == '9' || c == '0' || c == ',' || c == '.' || c == 'G' || c == 'D') {
            body += c;
        } else if (c == '$') {
            dollar = true;
        } else if (c == 'S' && i + 1 == f.size()) {
            trailingS = true;
        } else if (f.compare(i, 2, "MI") == 0 && i + 2 == f.size()) {
            trailingMI = true;
            ++i;
        } else if (f.compare(i, 2, "PR") == 0 && i + 2 == f.size()) {
            pr = true;
            ++i;
        } else if (f.compare(i, 2, "FM") == 0) {
            fm = true;
            ++i;
        } else {
            throw Error::ora(1481, "invalid number format model");
        }
    }
    const size_t dpos = body.find_first_of(".D");
    const std::string intFmt = dpos == std::string::npos ? body : body.substr(0, dpos);
    const std::string fracFmt = dpos == std::string::npos ? "" : body.substr(dpos + 1);
    int fracDigits = 0;
    for (char c : fracFmt) {
        if (c == '9' || c == '0') {
            ++fracDigits;
        }
    }
    int intDigits = 0;
    for (char c : intFmt) {
        if (c == '9' || c == '0') {
            ++intDigits;
        }
    }
    const bool negative = v < 0;
    const double scale = std::pow(10.0, fracDigits);
    // Rounds the magnitude, halves away from zero; the sign was noted beforehand and is put back
    // at the end.
    const double rounded = std::round(std::fabs(v) * scale) / scale;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.*f", fracDigits, rounded);
    std::string digits = buf;
    std::string intPart = digits.substr(0, digits.find('.'));
    std::string fracPart = fracDigits > 0 ? digits.substr(digits.find('.') + 1) : "";
    // A lone zero before the point counts as no digits, so 0.5 with "9.9" prints ".5". Only a 0 in
    // the format brings it back, as in "0.9".
    if (intPart == "0") {
        intPart.clear();
    }
    const size_t width = f.size() - (fm ? 2 : 0) + ((leadingS || trailingS || trailingMI || pr) ? 0 : 1);
    // Tested on the rounded digits: 999.5 with "999" has become 1000, four digits for three
    // positions, and prints as "####".
    if (static_cast<int>(intPart.size()) > intDigits) {
        return std::string(fm ? body.size() + 1 : width, '#');
    }
    // Integer part, right to left over the format.
    std::string out;
    int di = static_cast<int>(intPart.size()) - 1;
    // Positions the number does not reach print 0 from the leftmost 0 of the format onwards and
    // blank before it, so 5 with "9099" lays out as " 005".
    const size_t firstZero = intFmt.find('0');
    bool started = false;  // a digit has been placed to the left
    std::vector<std::string> pieces;
    for (int fi = static_cast<int>(intFmt.size()) - 1; fi >= 0; --fi) {
        const char c = intFmt[fi];
        if (c == '9' || c == '0') {
            if (di >= 0) {
                pieces.push_back(std::string(1, intPart[di--]));
            } else if (firstZero != std::string::npos && static_cast<size_t>(fi) >= firstZero) {
                pieces.push_back("0");
            } else {
                pieces.push_back(" ");
            }
        } else {  // group separator
            // A placeholder for both "," and "G". Whether it prints depends on the digits to its
            // left, which this right-to-left pass has not placed yet, so it is settled after the
            // reversal.
            pieces.push_back(",");
        }
    }
    std::reverse(pieces.begin(), pieces.end());
    const char groupOut = f.find('G') != std::string::npos ? groupChar : ',';
    // Group separators left of the first printed digit become blanks.
    for (auto &p : pieces) {
        if (p == ",") {
            p = started ? std::string(1, groupOut) : " ";
        } else if (p != " ") {
            started = true;
        }
    }
    for (const auto &p : pieces) {
        out += p;
    }
    if (dpos != std::string::npos) {
        out += body[dpos] == 'D' ? decimalChar : '.';
        out += fracPart;
    }
    if (intPart.empty() && fracDigits == 0 && firstZero == std::string::npos) {
        // zero with only 9s prints a single 0
        if (!out.empty()) {
            out.back() = '0';
        }
    }
    // Sign goes right before the first non-blank character.
    size_t firstNonBlank = out.find_first_not_of(' ');
    if (firstNonBlank == std::string::npos) {
        firstNonBlank = out.size();
    }
    // The padding is split off so that sign and currency mark sit against the digits: -5 with
    // "$999" gives two blanks and then "-$5".
    std::string lead = out.substr(0, firstNonBlank);
    std::string rest = out.substr(firstNonBlank);
    if (dollar) {
        rest = "$" + rest;
    }
    // Within each style both signs take the same number of characters, a blank standing in where
    // nothing is shown for a positive value. Columns therefore line up unless FM trims them.
    std::string result;
    if (leadingS) {
        result = lead + (negative ? "-" : "+") + rest;
    } else if (trailingS) {
        result = lead + rest + (negative ? "-" : "+");
    } else if (trailingMI) {
        result = lead + rest + (negative ? "-" : " ");
    } else if (pr) {
        result = negative ? lead + "<" + rest + ">" : lead + " " + rest + " ";
    } else {
        result = lead + (negative ? "-" : " ") + rest;
    }
    if (fm) {
        const size_t b = result.find_first_not_of(' ');
        const size_t e = result.find_last_not_of(' ');
        result = b == std::string::npos ? "" : result.substr(b, e - b + 1);
    }
    return result;
}

// Walks the format tokens and appends the text of each. Padding depends on fm, which may change
// midway, so the tokens must be handled in order.
std::string dateToChar(double dayNumber, const std::string &format)
{
    const CivilDateTime c = civilFromDayNumber(dayNumber);
    // Rounds to whole seconds before taking the day, so a value a hair below midnight counts as
    // the next day: 44999.9999999 gives 45000.
    const std::int64_t dayIndex = static_cast<std::int64_t>(std::floor(std::llround(dayNumber * 86400.0) / 86400.0));
    // Sunday is 0, matching kDays. The remainder may be as low as -6 for days before the epoch,
    // and the added offset keeps the sum from going negative. Day 45000 leaves 4, and (4 + 13) % 7
    // = 3, a Wednesday.
    const int weekday = static_cast<int>(((dayIndex % 7) + 7 + 6) % 7);  // 1899-12-30 was a Saturday (6)
    bool fm = false;
    std::string out;
    char buf[32];
    // The width is a minimum filled with zeros, and FM drops the fill: month 3 prints as "03", or
    // as "3" under FM.
    auto num = [&](int v, int width) {
        if (fm) {
            std::snprintf(buf, sizeof buf, "%d", v);
        } else {
            std::snprintf(buf, sizeof buf, "%0*d", width, v);
        }
        out += buf;
    };
    // MONTH and DAY are filled to 9 characters, the length of SEPTEMBER and WEDNESDAY, so that
    // whatever follows stays in column.
    auto padName = [&](const std::string &name, size_t width) {
        out += name;
        if (!fm && name.size() < width) {
            out += std::string(width - name.size(), ' ');
        }
    };
    for (const auto &t : tokenizeDateFormat(format)) {
        const std::string &e = t.element;
        if (e.empty()) {
            out += t.raw;
        } else if (e == "FM") {
            // A second FM turns padding back on: with "FMDD FMMM", 5 March prints as "5 03".
            fm = !fm;
        } else if (e == "FX") {
        } else if (e == "YYYY" || e == "RRRR") {
            num(c.year, 4);
        } else if (e == "YYY") {
            num(c.year % 1000, 3);
        } else if (e == "YY" || e == "RR") {
            num(c.year % 100, 2);
        } else if (e == "Y") {
            num(c.year % 10, 1);
        } else if (e == "MM") {
            num(c.month, 2);
        } else if (e == "MONTH") {
            padName(caseLike(kMonths[c.month - 1], t.raw), 9);
        } else if (e == "MON") {
            out += caseLike(std::string(kMonths[c.month - 1]).substr(0, 3), t.raw);
        } else if (e == "DD") {
            num(c.day, 2);
        } else if (e == "DDD") {
            // Both dates are taken at midnight, so their difference is a whole number of days;
            // adding 1 makes 1 January day 1.
            const int doy = static_cast<int>(dayNumberFromCivil({c.year, c.month, c.day, 0, 0, 0})
                                             - dayNumberFromCivil({c.year, 1, 1, 0, 0, 0})) + 1;
            num(doy, 3);
        } else if (e == "D") {
            num(weekday + 1, 1);
        } else if (e == "DAY") {
            padName(caseLike(kDays[weekday], t.raw), 9);
        } else if (e == "DY") {
            out += caseLike(std::string(kDays[weekday]).substr(0, 3), t.raw);
        } else if (e == "HH24") {
            num(c.hour, 2);
        } else if (e == "HH" || e == "HH12") {
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            num(c.hour % 12 == 0 ? 12 : c.hour % 12, 2);
        } else if (e == "MI") {
            num(c.minute, 2);
        } else if (e == "SS") {
            num(c.second, 2);
        } else if (e == "SSSSS") {
            num(c.hour * 3600 + c.minute * 60 + c.second, 5);
        } else if (e == "AM" || e == "PM") {
            // The hour picks the marker, and the format gives only the letter case: "pm" prints
            // "am" for a morning time.
            out += caseLike(c.hour < 12 ? "AM" : "PM", t.raw);
        } else if (e == "A.M." || e == "P.M.") {
            out += caseLike(c.hour < 12 ? "A.M." : "P.M.", t.raw);
        } else if (e == "Q") {
            num((c.month - 1) / 3 + 1, 1);
        } else if (e == "J") {
            // The same offset is subtracted in dateFromText, so change both together. Day 36526,
            // 2000-01-01, prints as 2451545.
            num(static_cast<int>(dayIndex + 2415019), 7);
        } else if (e == "WW") {
            const int doy = static_cast<int>(dayNumberFromCivil({c.year, c.month, c.day, 0, 0, 0})
                                             - dayNumberFromCivil({c.year, 1, 1, 0, 0, 0}));
            // Weeks are counted from 1 January whatever its weekday: days 1 to 7 are week 1, and 8
            // January starts week 2.
            num(doy / 7 + 1, 2);
        } else if (e == "IW") {
            // ISO week: the week with the year's first Thursday is week 1.
            const int wd = (weekday + 6) % 7;  // Monday = 0
            const double thursday = std::floor(dayNumber) - wd + 3;
            // The year comes from that Thursday, not from the date itself. Sunday 2023-01-01
            // belongs to Thursday 2022-12-29, which lies 362 days into 2022, and 362 / 7 + 1 gives
            // week 52.
            const CivilDateTime th = civilFromDayNumber(thursday);
            const int week = static_cast<int>((thursday - dayNumberFromCivil({th.year, 1, 1, 0, 0, 0})) / 7) + 1;
            num(week, 2);
        }
    }
    return out;
}

// Moves a cursor p through the text while walking the format tokens. Parts the format does not
// mention come from the defaults below: year and month of now, day 1, midnight. "14:30" with
// "HH24:MI" is therefore the first of the current month at 14:30.
double dateFromText(const std::string &text, const std::string &format, double now)
{
    const CivilDateTime today = civilFromDayNumber(now);
    int year = today.year;
    int month = today.month;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool pm = false;
    bool hasMeridian = false;
    size_t p = 0;
    auto skipBlanks = [&]() {
        while (p < text.size() && text[p] == ' ') {
            ++p;
        }
    };
    // Returns the value and the number of digits read. Stopping at maxLen lets "20240315" match
    // "YYYYMMDD" with no separators, while fewer digits are accepted too. Text that has run out
    // raises the same error as a letter.
    auto readNum = [&](int maxLen) {
        skipBlanks();
        size_t start = p;
        int v = 0;
        while (p < text.size() && static_cast<int>(p - start) < maxLen
               && std::isdigit(static_cast<unsigned char>(text[p]))) {
            v = v * 10 + (text[p] - '0');
            ++p;
        }
        if (p == start) {
            throw Error::ora(1858, "a non-numeric character was found where a numeric was expected");
        }
        return std::pair<int, int>(v, static_cast<int>(p - start));
    };
    for (const auto &t : tokenizeDateFormat(format)) {
        const std::string &e = t.element;
        if (e.empty()) {
            // Oracle is lenient with punctuation: any separator matches any separator.
            skipBlanks();
            // A blank in the format may match nothing at all, so "15MAR" fits "DD MON". Once the
            // text is used up, leftover separators in the format are ignored.
            if (p < text.size() && !std::isalnum(static_cast<unsigned char>(text[p]))) {
                ++p;
            } else if (t.raw != " " && p < text.size()) {
                throw Error::ora(1861, "literal does not match format string");
            }
            continue;
        }
        if (e == "FM" || e == "FX") {
            continue;
        }
        if (e == "YYYY" || e == "RRRR") {
            auto [v, len] = readNum(4);
            // Only RRRR expands a short year: "24" becomes 2024 and "50" becomes 1950, whereas
            // YYYY takes "24" as the year 24.
            year = (e == "RRRR" && len <= 2) ? (v < 50 ? 2000 + v : 1900 + v) : v;
        } else if (e == "YY") {
            // YY stays in the century of now, unlike RR, which switches between 19xx and 20xx at
            // 50.
            year = today.year / 100 * 100 + readNum(2).first;
        } else if (e == "RR") {
            const int v = readNum(2).first;
            year = v < 50 ? 2000 + v : 1900 + v;
        } else if (e == "MM") {
            month = readNum(2).first;
            if (month < 1 || month > 12) {
                throw Error::ora(1843, "not a valid month");
            }
        } else if (e == "MON" || e == "MONTH") {
            skipBlanks();
            bool found = false;
            for (int m = 0; m < 12 && !found; ++m) {
                const std::string full = kMonths[m];
                // The full name is tried before its first three letters; the other way round,
                // "MARCH" would leave "CH" unread. MON and MONTH both accept either form.
                if (startsWithCI(text, p, full.c_str())) {
                    p += full.size();
                    month = m + 1;
                    found = true;
                } else if (startsWithCI(text, p, full.substr(0, 3).c_str())) {
                    p += 3;
                    month = m + 1;
                    found = true;
                }
            }
            if (!found) {
                throw Error::ora(1843, "not a valid month");
            }
        } else if (e == "DD") {
            day = readNum(2).first;
            if (day < 1 || day > 31) {
                throw Error::ora(1847, "day of month must be between 1 and last day of month");
            }
        } else if (e == "HH24") {
            hour = readNum(2).first;
            // Only the upper bound needs a test, as readNum takes digits alone and cannot return a
            // negative number.
            if (hour > 23) {
                throw Error::ora(1850, "hour must be between 0 and 23");
            }
        } else if (e == "HH" || e == "HH12") {
            hour = readNum(2).first;
            if (hour < 1 || hour > 12) {
                throw Error::ora(1849, "hour must be between 1 and 12");
            }
        } else if (e == "MI") {
            minute = readNum(2).first;
            if (minute > 59) {
                throw Error::ora(1851, "minutes must be between 0 and 59");
            }
        } else if (e == "SS") {
            second = readNum(2).first;
            if (second > 59) {
                throw Error::ora(1852, "seconds must be between 0 and 59");
            }
        } else if (e == "SSSSS") {
            const int s = readNum(5).first;
            hour = s / 3600;
            minute = s % 3600 / 60;
            second = s % 60;
        } else if (e == "AM" || e == "PM" || e == "A.M." || e == "P.M.") {
            skipBlanks();
            hasMeridian = true;
            if (startsWithCI(text, p, "PM") || startsWithCI(text, p, "P.M.")) {
                pm = true;
            }
            p += startsWithCI(text, p, "A.M.") || startsWithCI(text, p, "P.M.") ? 4 : 2;
        } else if (e == "DY" || e == "DAY") {
            skipBlanks();
            // The day name is stepped over without being compared with the date.
            while (p < text.size() && std::isalpha(static_cast<unsigned char>(text[p]))) {
                ++p;
            }
        } else if (e == "J") {
            // One number sets year, month and day together, so a date element later in the format
            // overrides its part.
            const int j = readNum(7).first;
            const CivilDateTime c = civilFromDayNumber(j - 2415019.0);
            year = c.year;
            month = c.month;
            day = c.day;
        } else {
            // Reached by elements that do not fix a date on their own here: YYY, Y, Q, WW, IW, D
            // and DDD.
            throw Error::ora(1820, "format code cannot appear in date input format");
        }
    }
    skipBlanks();
    if (p < text.size()) {
        throw Error::ora(1830, "date format picture ends before converting entire input string");
    }
    if (hasMeridian) {
        // Applied after the loop because the marker may stand before the hour in the format. The
        // remainder turns 12 AM into 0 and 12 PM into 12.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    if (year < 1 || year > 9999) {
        throw Error::ora(1841, "(full) year must be between -4713 and +9999, and not be 0");
    }
    // The day can be held against its month only now, since the format may give it before the
    // month or year. 29 February passes in 2024 and fails in 2023.
    if (day > daysInMonth(year, month)) {
        throw Error::ora(1839, "date not valid for month specified");
    }
    return dayNumberFromCivil({year, month, day, hour, minute, second});
}

}  // namespace korva::db::oranum
