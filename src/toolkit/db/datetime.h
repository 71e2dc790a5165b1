// Date-times as day numbers, the way the module computes with them: 0.0 is 1899-12-30
// 00:00:00, 1.0 is one day and the fraction is the time of day (0.5 is noon). The database
// stores second precision; conversions here keep milliseconds and round to them.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace tk {

using DateTime = double;

DateTime encodeDate(int year, int month, int day);
DateTime encodeTime(int hour, int minute, int second = 0, int millisecond = 0);
// Throws tk::ConvertError for an impossible date or time.
DateTime encodeDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                        int second = 0, int millisecond = 0);

struct DateParts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0, millisecond = 0;
    int dayOfWeek = 7;  // 1 Monday ... 7 Sunday (Qt's numbering)
};
DateParts decodeDateTime(DateTime value);

DateTime dateOf(DateTime value);  // the day, time cut (negative values cut toward zero day)
DateTime timeOf(DateTime value);  // the time of day, as a fraction

DateTime fromQDateTime(const QDateTime &value);
DateTime fromQDate(const QDate &value);
DateTime fromQTime(const QTime &value);
QDateTime toQDateTime(DateTime value);  // local time, no time-zone shifts
QDate toQDate(DateTime value);
QTime toQTime(DateTime value);

DateTime now();    // local clock of this machine
DateTime today();  // now() without the time

}  // namespace tk
