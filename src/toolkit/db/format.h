// Text forms of numbers and date-times as the original platform wrote them: a process-wide
// set of format settings (Brazilian by default: decimal comma, thousands point, short date
// "dd/mm/yyyy") and the format-pattern languages of its display formats.
#pragma once

#include "datetime.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace tk {

struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QStringList shortMonthNames;  // 12 entries; Portuguese by default
    QStringList longMonthNames;
    QStringList shortDayNames;    // 7 entries, Sunday first
    QStringList longDayNames;
};

// The settings every conversion of this library uses. Change them only at start-up.
FormatSettings &formatSettings();

// Number patterns: sections "positive;negative;zero"; '0' digit, '#' optional digit, '.' the
// decimal point, ',' anywhere before it turns on thousands grouping, 'E+'/'E-' exponent,
// text in quotes copied. ",0.00" gives "1.234,50"; "00" gives "05"; "#0" gives "5".
// An empty pattern gives floatToStr.
QString formatFloat(const QString &pattern, double value);
// Shortest text with up to 15 significant digits: "5", "0,5", "1234,75", "1E20".
QString floatToStr(double value);
// Accepts an optional sign, digits, the decimal separator and an exponent; blanks around are
// ignored. No thousands separators. Throws tk::ConvertError ("'x' não é um valor numérico
// válido.").
double strToFloat(const QString &text);
bool tryStrToFloat(const QString &text, double *value);
int strToInt(const QString &text);  // throws tk::ConvertError ("'x' não é um número inteiro válido.")
bool tryStrToInt(const QString &text, int *value);

// Date patterns (letters in any case): d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh, n nn,
// s ss, z zzz, am/pm, "c" (short date and long time), '/' and ':' the separators of the
// settings, quoted text copied; "m" right after an hour means minutes.
QString formatDateTime(const QString &pattern, DateTime value);
QString dateToStr(DateTime value);      // short date format
QString timeToStr(DateTime value);      // long time format
QString dateTimeToStr(DateTime value);  // date, and " " + time when the time is not midnight
// Reads a date in the order of the short date format, optionally followed by a time
// (hours, minutes, seconds). Throws tk::ConvertError ("'x' não é uma data válida.").
DateTime strToDate(const QString &text);
DateTime strToDateTime(const QString &text);
DateTime strToTime(const QString &text);
bool tryStrToDateTime(const QString &text, DateTime *value);

}  // namespace tk
