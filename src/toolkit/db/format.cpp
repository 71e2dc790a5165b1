/*
 * Turns numbers, dates and times into text and back, using the separators, names and default
 * patterns in the one FormatSettings object that formatSettings() returns. formatFloat splits its
 * pattern into sections, parses the one that fits the value into a NumberSection and has
 * formatDigits lay out the digits. formatDateTime walks its pattern run by run, and dateToStr,
 * timeToStr and dateTimeToStr build on it. For reading, parseDate and parseTime advance a position
 * through the text and leave their callers to decide what may follow. The tryStr functions return
 * false on bad input, while their strTo counterparts throw ConvertError.
 */
#include "format.h"

#include "toolkit/i18n/mensagens.h"

#include "exceptions.h"

#include <QRegularExpression>

#include <cmath>

namespace tk {

namespace {

// Fills in only the name lists; separators and patterns come from the member initialisers. The
// order matters, because formatDateTime picks names by index: month - 1 for months, and 0 for
// Sunday.
FormatSettings makeDefaults()
{
    FormatSettings s;
    s.shortMonthNames = {QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"),
                         QStringLiteral("abr"), QStringLiteral("mai"), QStringLiteral("jun"),
                         QStringLiteral("jul"), QStringLiteral("ago"), QStringLiteral("set"),
                         QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")};
    s.longMonthNames = {QStringLiteral("janeiro"), QStringLiteral("fevereiro"),
                        QStringLiteral("março"), QStringLiteral("abril"), QStringLiteral("maio"),
                        QStringLiteral("junho"), QStringLiteral("julho"), QStringLiteral("agosto"),
                        QStringLiteral("setembro"), QStringLiteral("outubro"),
                        QStringLiteral("novembro"), QStringLiteral("dezembro")};
    s.shortDayNames = {QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter"),
                       QStringLiteral("qua"), QStringLiteral("qui"), QStringLiteral("sex"),
                       QStringLiteral("sáb")};
    s.longDayNames = {QStringLiteral("domingo"), QStringLiteral("segunda-feira"),
                      QStringLiteral("terça-feira"), QStringLiteral("quarta-feira"),
                      QStringLiteral("quinta-feira"), QStringLiteral("sexta-feira"),
                      QStringLiteral("sábado")};
    return s;
}

// One section of a number pattern, split into the text around the digits and the digit layout.
struct NumberSection {
    QString prefix;
    QString suffix;
    // Counts the '0' places before the point; shorter integer parts are padded with zeros to this
    // width.
    int minIntegerDigits = 0;
    // Decimals up to minDecimals are always shown, and those between it and maxDecimals only when
    // not trailing zeros. "0.0#" gives 1 and 2, so 0.5 becomes "0,5" and 0.25 becomes "0,25".
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
    // Stays false for a section of pure text, which formatFloat then returns without any digits.
    bool hasDigits = false;
    bool scientific = false;
    bool exponentSign = false;  // "E+" shows '+' for positive exponents
    // Minimum width of the exponent: "E+00" gives 2, so an exponent of 3 is written "E+03".
    int exponentDigits = 0;
};

// Cuts the pattern at each ';' outside quotes. Quote characters stay in the pieces because
// parseSection still needs them to recognise literal text. The result has at least one entry, so
// callers may read index 0 unchecked.
QStringList splitSections(const QString &pattern)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            current += c;
            if (c == quote) {
                quote = QChar();
            }
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

// Reads one section in a single pass with three phases: text before the digits goes to prefix, the
// digit layout sets the counts, and text after it goes to suffix. Once numberDone is set, further
// '0', '#', ',' and '.' characters are plain suffix text.
NumberSection parseSection(const QString &text)
{
    NumberSection s;
    bool inNumber = false;
    bool afterPoint = false;
    bool numberDone = false;
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        QString &literal = numberDone || inNumber ? s.suffix : s.prefix;
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
            } else {
                literal += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            // A quote inside the digit layout ends it, so in "0' kg'0" the second 0 is literal and
            // the suffix becomes " kg0".
            if (inNumber) {
                inNumber = false;
                numberDone = true;
            }
            continue;
        }
        if (!numberDone && (c == QLatin1Char('0') || c == QLatin1Char('#'))) {
            inNumber = true;
            s.hasDigits = true;
            if (afterPoint) {
                ++s.maxDecimals;
                if (c == QLatin1Char('0')) {
                    // A '0' makes every decimal place up to its own mandatory, including earlier
                    // '#' places: "0.#0" requires two decimals.
                    s.minDecimals = s.maxDecimals;
                }
            } else if (c == QLatin1Char('0')) {
                ++s.minIntegerDigits;
            }
            continue;
        }
        if (!numberDone && c == QLatin1Char(',')) {
            s.grouping = true;
            continue;
        }
        if (!numberDone && !afterPoint && c == QLatin1Char('.')) {
            afterPoint = true;
            inNumber = true;
            continue;
        }
        // An 'E' counts as an exponent only directly after the digit layout and when a sign
        // follows; otherwise it is ordinary suffix text.
        if (inNumber && (c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < text.size()
            && (text.at(i + 1) == QLatin1Char('+') || text.at(i + 1) == QLatin1Char('-'))) {
            s.scientific = true;
            s.exponentSign = text.at(i + 1) == QLatin1Char('+');
            i += 2;
            while (i < text.size() && text.at(i) == QLatin1Char('0')) {
                ++s.exponentDigits;
                ++i;
            }
            // The loop above stops one past the last exponent zero, and the for loop will advance
            // again, so step back to avoid skipping a character.
            --i;
            inNumber = false;
            numberDone = true;
            continue;
        }
        if (inNumber) {
            inNumber = false;
            numberDone = true;
        }
        (numberDone ? s.suffix : s.prefix) += c;
    }
    return s;
}

// Inserts the separator wherever the number of digits still to come is a multiple of three. For
// "1234567" that is before indexes 1 and 4, giving "1.234.567" with the default separator.
QString groupDigits(const QString &digits, QChar separator)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) {
            out += separator;
        }
        out += digits.at(i);
    }
    return out;
}

// The digits of |value| with the section's decimals, without sign.
QString formatDigits(const NumberSection &s, double value)
{
    const FormatSettings &fs = formatSettings();
    QString mantissaText;
    QString exponentText;
    double v = std::fabs(value);
    if (s.scientific) {
        int exponent = 0;
        // Zero has no logarithm, so it keeps exponent 0.
        if (v != 0) {
            const int intDigits = std::max(1, s.minIntegerDigits);
            // Scales v so that the integer part has intDigits digits. With "0.00E+00", 1234 gets
            // exponent 3 and mantissa 1.234, shown as "1,23E+03"; with two integer places the
            // exponent is 2 and the mantissa 12.34.
            exponent = int(std::floor(std::log10(v))) - (intDigits - 1);
            v /= std::pow(10.0, exponent);
            // Rounding can carry into an extra integer digit. 9.999 with two decimals would print
            // as 10.00, so it is scaled down once more and becomes "1,00E+01".
            if (std::round(v * std::pow(10.0, s.maxDecimals)) / std::pow(10.0, s.maxDecimals)
                >= std::pow(10.0, intDigits)) {
                v /= 10;
                ++exponent;
            }
        }
        QString digits = QString::number(std::abs(exponent));
        while (digits.size() < s.exponentDigits) {
            digits.prepend(QLatin1Char('0'));
        }
        exponentText = QStringLiteral("E")
                       + (exponent < 0 ? QStringLiteral("-")
                                       : (s.exponentSign ? QStringLiteral("+") : QString()))
                       + digits;
    }
    // QString::number writes '.' whatever the settings are, which lets the text be split here
    // before the configured separator is put in.
    QString fixed = QString::number(v, 'f', s.maxDecimals);
    QString intPart = fixed.section(QLatin1Char('.'), 0, 0);
    QString decPart = s.maxDecimals > 0 ? fixed.section(QLatin1Char('.'), 1, 1) : QString();
    while (decPart.size() > s.minDecimals && decPart.endsWith(QLatin1Char('0'))) {
        decPart.chop(1);
    }
    // Without a mandatory integer place the lone zero is dropped: "#.##" shows 0.5 as ",5" and 0
    // as an empty string.
    if (intPart == QLatin1String("0") && s.minIntegerDigits == 0) {
        intPart.clear();
    }
    while (intPart.size() < s.minIntegerDigits) {
        intPart.prepend(QLatin1Char('0'));
    }
    // Grouping comes after padding, so padded zeros are grouped as well: 5 under "0,000" gives
    // "0.005".
    if (s.grouping) {
        intPart = groupDigits(intPart, fs.thousandSeparator);
    }
    mantissaText = intPart;
    if (!decPart.isEmpty()) {
        mantissaText += fs.decimalSeparator + decPart;
    }
    return mantissaText + exponentText;
}

bool roundsToZero(const NumberSection &s, double value)
{
    return std::round(std::fabs(value) * std::pow(10.0, s.maxDecimals)) == 0;
}

// Reads up to maxDigits digits from pos and moves pos past them, returning -1 if there is none.
// Digits beyond the limit stay unread for the caller to judge: "123" with a limit of 2 gives 12
// and leaves pos on the '3'. The default of 9 keeps the result within an int.
int parseNumberRun(const QString &text, int &pos, int maxDigits = 9)
{
    int value = 0;
    int digits = 0;
    while (pos < text.size() && text.at(pos).isDigit() && digits < maxDigits) {
        value = value * 10 + text.at(pos).digitValue();
        ++pos;
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

}  // namespace

// Created on first use and returned by reference, so a change made through it affects every later
// conversion in the process.
FormatSettings &formatSettings()
{
    static FormatSettings settings = makeDefaults();
    return settings;
}

// Chooses the section first and formats afterwards. formatDigits ignores the sign, so negativeSign
// alone decides whether a minus is put in front of the prefix.
QString formatFloat(const QString &pattern, double value)
{
    if (pattern.isEmpty()) {
        return floatToStr(value);
    }
    const QStringList sections = splitSections(pattern);
    NumberSection section = parseSection(sections.at(0));
    bool negativeSign = value < 0;
    // A negative section marks the sign in its own way, so no minus is added: -1234.5 under
    // "0.00;(0.00)" gives "(1234,50)". If that section is blank, the first one is used with a
    // minus.
    if (value < 0 && sections.size() > 1 && !sections.at(1).isEmpty()) {
        section = parseSection(sections.at(1));
        negativeSign = false;
    }
    // The zero section also serves values that round to zero at the first section's precision, and
    // it overrides the negative section chosen above.
    if (sections.size() > 2 && !sections.at(2).isEmpty() && roundsToZero(parseSection(sections.at(0)), value)) {
        section = parseSection(sections.at(2));
        negativeSign = false;
    }
    if (!section.hasDigits) {
        return section.prefix + section.suffix;
    }
    const QString digits = formatDigits(section, value);
    // Avoids a negative zero: -0.004 under "0.00" gives "0,00" rather than "-0,00".
    if (negativeSign && roundsToZero(section, value)) {
        negativeSign = false;
    }
    return (negativeSign ? QStringLiteral("-") : QString()) + section.prefix + digits + section.suffix;
}

QString floatToStr(double value)
{
    if (std::isnan(value)) {
        return QStringLiteral("NAN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    }
    QString text = QString::number(value, 'g', 15);
    const int e = int(text.indexOf(QLatin1Char('e')));
    if (e >= 0) {
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        const bool negative = exponent.startsWith(QLatin1Char('-'));
        // QString::number writes the exponent with a sign and at least two digits. Removing the
        // sign and the leading zeros turns "1e+20" into "1E20" and "1e-05" into "1E-5".
        exponent.remove(0, 1);
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0'))) {
            exponent.remove(0, 1);
        }
        text = mantissa + QStringLiteral("E") + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    text.replace(QLatin1Char('.'), formatSettings().decimalSeparator);
    return text;
}

// Writes *value only on success, and value may be null when just the check is wanted.
bool tryStrToFloat(const QString &text, double *value)
{
    const QString t = text.trimmed();
    const QChar sep = formatSettings().decimalSeparator;
    // The configured separator is swapped for '#' before matching, so a '.' that is not the
    // separator fails the test. With the default settings "1,5" passes as "1#5", while "1.234,50"
    // is refused. Digits may be missing on one side of the separator but not on both.
    static const QRegularExpression shape(
        QStringLiteral("^[+-]?(\\d+(#\\d*)?|#\\d+)([eE][+-]?\\d+)?$"));
    QString probe = t;
    probe.replace(sep, QLatin1Char('#'));
    if (!shape.match(probe).hasMatch()) {
        return false;
    }
    probe.replace(QLatin1Char('#'), QLatin1Char('.'));
    bool ok = false;
    const double v = probe.toDouble(&ok);
    if (ok && value) {
        *value = v;
    }
    return ok;
}

double strToFloat(const QString &text)
{
    double v = 0;
    if (!tryStrToFloat(text, &v)) {
        throw ConvertError(traduzModelo("'%1' não é um valor numérico válido.", text));
    }
    return v;
}

// Blanks around the number are ignored; text that is not a decimal integer, or lies outside the
// range of int, fails and leaves *value untouched.
bool tryStrToInt(const QString &text, int *value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok && value) {
        *value = v;
    }
    return ok;
}

int strToInt(const QString &text)
{
    int v = 0;
    if (!tryStrToInt(text, &v)) {
        throw ConvertError(traduzModelo("'%1' não é um número inteiro válido.", text));
    }
    return v;
}

// Each pass handles a quoted text, an am/pm marker or a run of one repeated letter, whose length
// selects the form. Since 'c', "ddddd" and "tt" call back into this function with the configured
// formats, those formats must not contain the same codes themselves.
QString formatDateTime(const QString &pattern, DateTime value)
{
    const FormatSettings &fs = formatSettings();
    const DateParts p = decodeDateTime(value);
    const QString lower = pattern.toLower();
    // The marker usually comes after the hour, so the 12-hour clock has to be settled before the
    // scan starts.
    const bool twelveHour = lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p"))
                            || lower.contains(QLatin1String("ampm"));
    QString out;
    bool lastWasHour = false;
    int i = 0;
    const int n = int(pattern.size());
    // Length of the run of the same letter at i, ignoring case, so "Dd" counts as two.
    auto run = [&](QChar c) {
        int count = 0;
        while (i + count < n && pattern.at(i + count).toLower() == c) {
            ++count;
        }
        return count;
    };
    while (i < n) {
        const QChar raw = pattern.at(i);
        const QChar c = raw.toLower();
        if (raw == QLatin1Char('"') || raw == QLatin1Char('\'')) {
            // An unclosed quote takes the rest of the pattern. Quoted text leaves lastWasHour as
            // it was, so the mm in "hh'h'mm" still means minutes.
            const int end = int(pattern.indexOf(raw, i + 1));
            const int stop = end < 0 ? n : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // The markers must be tested before single letters, or the 'm' in them would be read as a
        // month.
        if (lower.mid(i, 5) == QLatin1String("am/pm")) {
            out += p.hour < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        if (lower.mid(i, 4) == QLatin1String("ampm")) {
            out += p.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 4;
            continue;
        }
        if (lower.mid(i, 3) == QLatin1String("a/p")) {
            out += p.hour < 12 ? QStringLiteral("a") : QStringLiteral("p");
            i += 3;
            continue;
        }
        const int count = run(c);
        bool hour = false;
        if (c == QLatin1Char('c')) {
            out += dateToStr(value);
            // Milliseconds alone do not bring out the time here, unlike in dateTimeToStr.
            if (p.hour || p.minute || p.second) {
                out += QLatin1Char(' ') + timeToStr(value);
            }
            i += 1;
            continue;
        }
        if (c == QLatin1Char('d')) {
            if (count == 1) {
                out += QString::number(p.day);
            } else if (count == 2) {
                out += twoDigits(p.day);
            } else if (count == 3) {
                // The remainder turns day 7 into index 0, the Sunday entry. value() yields an
                // empty string if the list is too short.
                out += fs.shortDayNames.value(p.dayOfWeek % 7);
            } else if (count == 4) {
                out += fs.longDayNames.value(p.dayOfWeek % 7);
            } else {
                out += dateToStr(value);
            }
        } else if (c == QLatin1Char('m')) {
            // "hh:mm" therefore shows minutes, but three or more letters give a month name even
            // after an hour.
            if (lastWasHour && count <= 2) {
                out += count == 1 ? QString::number(p.minute) : twoDigits(p.minute);
            } else if (count == 1) {
                out += QString::number(p.month);
            } else if (count == 2) {
                out += twoDigits(p.month);
            } else if (count == 3) {
                out += fs.shortMonthNames.value(p.month - 1);
            } else {
                out += fs.longMonthNames.value(p.month - 1);
            }
        } else if (c == QLatin1Char('y')) {
            out += count <= 2 ? twoDigits(p.year % 100)
                              : QStringLiteral("%1").arg(p.year, 4, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('h')) {
            int h = p.hour;
            if (twelveHour) {
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                h = h % 12 == 0 ? 12 : h % 12;
            }
            out += count == 1 ? QString::number(h) : twoDigits(h);
            hour = true;
        } else if (c == QLatin1Char('n')) {
            out += count == 1 ? QString::number(p.minute) : twoDigits(p.minute);
        } else if (c == QLatin1Char('s')) {
            out += count == 1 ? QString::number(p.second) : twoDigits(p.second);
        } else if (c == QLatin1Char('z')) {
            out += count < 3 ? QString::number(p.millisecond)
                             : QStringLiteral("%1").arg(p.millisecond, 3, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('t')) {
            out += count == 1 ? formatDateTime(QStringLiteral("hh:nn"), value) : timeToStr(value);
        } else if (c == QLatin1Char('/')) {
            out += QString(fs.dateSeparator).repeated(count);
        } else if (c == QLatin1Char(':')) {
            out += QString(fs.timeSeparator).repeated(count);
        } else {
            // Copied from the pattern itself rather than the lower-case copy, to keep the original
            // case.
            out += pattern.mid(i, count);
        }
        // Blanks and colons keep the memory of a preceding hour; another code or literal clears
        // it. In "dd/mm hh:mm" the first mm is thus the month and the second the minutes.
        if (c != QLatin1Char(' ') && c != QLatin1Char(':')) {
            lastWasHour = hour;
        }
        i += count;
    }
    return out;
}

QString dateToStr(DateTime value)
{
    return formatDateTime(formatSettings().shortDateFormat, value);
}

QString timeToStr(DateTime value)
{
    return formatDateTime(formatSettings().longTimeFormat, value);
}

QString dateTimeToStr(DateTime value)
{
    const DateParts p = decodeDateTime(value);
    if (p.hour == 0 && p.minute == 0 && p.second == 0 && p.millisecond == 0) {
        return dateToStr(value);
    }
    return dateToStr(value) + QLatin1Char(' ') + timeToStr(value);
}

namespace {

// Reads hours with optional minutes and seconds, so "8" is 08:00:00. Missing parts count as zero,
// but a ':' must be followed by a digit. Text after the time is left at pos for the caller to
// check.
bool parseTime(const QString &text, int &pos, DateTime *time)
{
    while (pos < text.size() && text.at(pos).isSpace()) {
        ++pos;
    }
    const int h = parseNumberRun(text, pos, 2);
    if (h < 0) {
        return false;
    }
    int m = 0;
    int s = 0;
    if (pos < text.size() && text.at(pos) == QLatin1Char(':')) {
        ++pos;
        m = parseNumberRun(text, pos, 2);
        if (m < 0) {
            return false;
        }
        if (pos < text.size() && text.at(pos) == QLatin1Char(':')) {
            ++pos;
            s = parseNumberRun(text, pos, 2);
            if (s < 0) {
                return false;
            }
        }
    }
    if (h > 23 || m > 59 || s > 59) {
        return false;
    }
    *time = encodeTime(h, m, s);
    return true;
}

bool parseDate(const QString &text, int &pos, DateTime *date)
{
    // The order of day, month and year follows the short date format.
    QString order;
    // Takes the first appearance of each letter: "dd/mm/yyyy" gives "dmy" and "yyyy-mm-dd" gives
    // "ymd".
    for (const QChar c : formatSettings().shortDateFormat.toLower()) {
        if ((c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y'))
            && !order.contains(c)) {
            order += c;
        }
    }
    if (order.size() != 3) {
        order = QStringLiteral("dmy");
    }
    int values[3] = {-1, -1, -1};
    int yearDigits = 0;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            // The text may end early, leaving the remaining parts at -1. With day and month first,
            // "25/12" is accepted and gets the current year below. A time can follow only a full
            // date, since a blank does not pass the default separator test.
            if (pos >= text.size()) {
                break;
            }
            const QChar sep = text.at(pos);
            if (sep != formatSettings().dateSeparator && sep != QLatin1Char('/')
                && sep != QLatin1Char('-') && sep != QLatin1Char('.')) {
                return false;
            }
            ++pos;
        }
        const int start = pos;
        values[k] = parseNumberRun(text, pos, order.at(k) == QLatin1Char('y') ? 4 : 2);
        if (values[k] < 0) {
            return false;
        }
        if (order.at(k) == QLatin1Char('y')) {
            yearDigits = pos - start;
        }
    }
    int day = -1;
    int month = -1;
    int year = -1;
    for (int k = 0; k < 3; ++k) {
        const QChar c = order.at(k);
        (c == QLatin1Char('d') ? day : c == QLatin1Char('m') ? month : year) = values[k];
    }
    if (day < 0 || month < 0) {
        return false;
    }
    if (year < 0) {
        year = QDate::currentDate().year();
    } else if (yearDigits <= 2) {
        // One or two digits select a year from 1950 to 2049: 49 becomes 2049 and 50 becomes 1950.
        // Longer years are taken as written.
        year += year < 50 ? 2000 : 1900;
    }
    // Rejects days the month does not have, such as 31/02, before encoding.
    if (!QDate(year, month, day).isValid()) {
        return false;
    }
    *date = encodeDate(year, month, day);
    return true;
}

}  // namespace

bool tryStrToDateTime(const QString &text, DateTime *value)
{
    const QString t = text.trimmed();
    int pos = 0;
    DateTime date = 0;
    if (!parseDate(t, pos, &date)) {
        return false;
    }
    DateTime time = 0;
    if (pos < t.size()) {
        // The date must be followed by a blank and a time that uses up the text. Because the year
        // stops after four digits, "25/12/20245" leaves a '5' here and fails.
        if (!t.at(pos).isSpace() || !parseTime(t, pos, &time) || pos != t.size()) {
            return false;
        }
    }
    // For dates below zero the time is subtracted, so the fraction grows away from zero: -2 with a
    // time of 0.25 gives -2.25.
    if (value) {
        *value = date >= 0 ? date + time : date - time;
    }
    return true;
}

DateTime strToDateTime(const QString &text)
{
    DateTime v = 0;
    if (!tryStrToDateTime(text, &v)) {
        throw ConvertError(traduzModelo("'%1' não é uma data e hora válida.", text));
    }
    return v;
}

// Accepts a date alone; text with a time after it throws here, although strToDateTime takes it.
DateTime strToDate(const QString &text)
{
    const QString t = text.trimmed();
    int pos = 0;
    DateTime date = 0;
    if (!parseDate(t, pos, &date) || pos != t.size()) {
        throw ConvertError(traduzModelo("'%1' não é uma data válida.", text));
    }
    return date;
}

// The position check refuses leftovers such as the third digit in "123", which parseTime reads as
// hour 12.
DateTime strToTime(const QString &text)
{
    const QString t = text.trimmed();
    int pos = 0;
    DateTime time = 0;
    if (!parseTime(t, pos, &time) || pos != t.size()) {
        throw ConvertError(traduzModelo("'%1' não é uma hora válida.", text));
    }
    return time;
}

}  // namespace tk
