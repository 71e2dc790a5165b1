/*
 * Converts between calendar parts, Qt's date classes and day numbers stored as doubles.
 * decodeDateTime() is the one place that splits a number and rounds it to milliseconds; dateOf(),
 * timeOf() and the toQ... functions build on it and so agree with each other. Before day 0 the
 * fraction still counts forward from midnight, so it is subtracted from the negative day: -1.25 is
 * 1899-12-29 06:00.
 */
#include "datetime.h"

#include "toolkit/i18n/mensagens.h"

#include "exceptions.h"

#include <cmath>

namespace tk {

namespace {

// 1899-12-30, day 0 of a DateTime; QDate's (y, m, d) constructor is not constexpr.
constexpr QDate kEpoch = QDate::fromJulianDay(2415019);
// Milliseconds in a day: 24 * 60 * 60 * 1000.
constexpr double kMsPerDay = 86400000.0;
}  // namespace

DateTime encodeDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid()) {
        throw ConvertError(traduzModelo("%1/%2/%3 não é uma data válida.", QString::number(day), QString::number(month),
                                        QString::number(year)));
    }
    // Days since the epoch, negative before it: 1900-01-01 gives 2.
    return double(kEpoch.daysTo(date));
}

DateTime encodeTime(int hour, int minute, int second, int millisecond)
{
    // Hour 24 is accepted only as exactly 24:00:00.000, which yields 1.0, a whole day.
    if (hour < 0 || hour > 24 || minute < 0 || minute > 59 || second < 0 || second > 59
        || millisecond < 0 || millisecond > 999 || (hour == 24 && (minute || second || millisecond))) {
        throw ConvertError(traduzModelo("%1:%2:%3 não é uma hora válida.", QString::number(hour), QString::number(minute),
                                        QString::number(second)));
    }
    // For 18:00 this is 64800000 / 86400000 = 0.75.
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / kMsPerDay;
}

DateTime encodeDateTime(int year, int month, int day, int hour, int minute, int second,
                        int millisecond)
{
    const DateTime date = encodeDate(year, month, day);
    const DateTime time = encodeTime(hour, minute, second, millisecond);
    // Adding the time to a negative day would move it towards another date: 06:00 on day -1 must
    // be -1.25, not -0.75.
    return date >= 0 ? date + time : date - time;
}

DateParts decodeDateTime(DateTime value)
{
    double days = std::trunc(value);
    qint64 ms = qint64(std::llround(std::fabs(value - days) * kMsPerDay));
    // Rounding can fill up the day: 2.9999999999 rounds to 86400000 ms on day 2 and becomes day 3
    // at 00:00.
    if (ms >= qint64(kMsPerDay)) {
        ms -= qint64(kMsPerDay);
        days += value < 0 ? -1 : 1;
    }
    const QDate date = kEpoch.addDays(qint64(days));
    DateParts parts;
    parts.year = date.year();
    parts.month = date.month();
    parts.day = date.day();
    parts.dayOfWeek = date.dayOfWeek();
    parts.hour = int(ms / 3600000);
    parts.minute = int(ms / 60000 % 60);
    parts.second = int(ms / 1000 % 60);
    parts.millisecond = int(ms % 1000);
    return parts;
}

DateTime dateOf(DateTime value)
{
    const DateParts p = decodeDateTime(value);
    return encodeDate(p.year, p.month, p.day);
}

DateTime timeOf(DateTime value)
{
    const DateParts p = decodeDateTime(value);
    return encodeTime(p.hour, p.minute, p.second, p.millisecond);
}

DateTime fromQDate(const QDate &value)
{
    // An invalid QDate gives 0, because daysTo() returns 0 for it.
    return double(kEpoch.daysTo(value));
}

DateTime fromQTime(const QTime &value)
{
    return value.msecsSinceStartOfDay() / kMsPerDay;
}

DateTime fromQDateTime(const QDateTime &value)
{
    // Takes the date and clock reading as value shows them, so a UTC value is not shifted to local
    // time.
    const DateTime date = fromQDate(value.date());
    const DateTime time = fromQTime(value.time());
    return date >= 0 ? date + time : date - time;
}

QDate toQDate(DateTime value)
{
    const DateParts p = decodeDateTime(value);
    return QDate(p.year, p.month, p.day);
}

QTime toQTime(DateTime value)
{
    const DateParts p = decodeDateTime(value);
    return QTime(p.hour, p.minute, p.second, p.millisecond);
}

QDateTime toQDateTime(DateTime value)
{
    return QDateTime(toQDate(value), toQTime(value));
}

DateTime now()
{
    return fromQDateTime(QDateTime::currentDateTime());
}

DateTime today()
{
    return fromQDate(QDate::currentDate());
}

}  // namespace tk
