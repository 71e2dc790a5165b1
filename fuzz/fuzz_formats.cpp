// The number and date format models both ways: the toolkit's display patterns and typed-text
// readers (format.h) and the engine's TO_CHAR/TO_DATE models. Any pattern, text or value may
// be given; errors are only the documented ones (tk::ConvertError, korva::db::Error). What
// must hold: a text read as a value and written again reads back as the same value, and a
// value written with a complete model reads back as itself.
#include "fuzz_common.h"

#include "oranum.h"
#include "toolkit/db/datetime.h"
#include "toolkit/db/exceptions.h"
#include "toolkit/db/format.h"

#include <korva/db.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

using korva::db::oranum::dateFromText;
using korva::db::oranum::dateToChar;

// Years 1 to 9999, the range both sides keep dates in.
constexpr double firstDay = -693593;
// Whole days, with the time of day as the fraction. The bound is the start of its day, so
// 2958465.5 already lies outside.
constexpr double lastDay = 2958465;

std::string text(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

void toolkitNumber(const QString &typed)
{
    double v = 0;
    if (!tk::tryStrToFloat(typed, &v) || !std::isfinite(v)) {
        return;
    }
    const QString written = tk::floatToStr(v);
    double back = 0;
    fuzz::check(tk::tryStrToFloat(written, &back), "floatToStr's text reads as a number", written.toStdString());
    fuzz::check(tk::floatToStr(back) == written, "number text -> value -> text is stable",
                typed.toStdString() + " -> " + written.toStdString() + " -> " + tk::floatToStr(back).toStdString());
    // Rounding to 15 digits moves a value by at most 5e-15 of its size, so 1e-14 leaves room. For
    // 1000 the limit is 1e-11, and zero must come back exactly.
    fuzz::check(std::fabs(back - v) <= 1e-14 * std::fabs(v), "floatToStr keeps 15 digits", text(v) + " " + text(back));
}

// The largest double has 309 digits, 103 group separators with them.
void toolkitPattern(const QString &pattern, double v)
{
    // 309 digits and 103 separators make 412 characters, which the fixed 600 covers; the rest may
    // grow with the pattern.
    const QString out = tk::formatFloat(pattern, v);
    fuzz::check(out.size() <= pattern.size() * 2 + 600, "formatFloat's text stays near the pattern's size", pattern.toStdString());
}

void toolkitDecimals(int decimals, double v)
{
    if (!std::isfinite(v) || std::fabs(v) >= 1e12) {
        return;
    }
    // Two decimals give the pattern 0.00 and a step of 0.01. 1.234 then comes back as 1.23, off by
    // 0.004, within the allowed 0.005. Zero decimals give a plain 0, without a point.
    const QString pattern = decimals ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("0");
    const QString out = tk::formatFloat(pattern, v);
    double back = 0;
    fuzz::check(tk::tryStrToFloat(out, &back), "formatFloat's digits read back", pattern.toStdString() + " " + text(v) + " " + out.toStdString());
    const double step = std::pow(10.0, -decimals);
    fuzz::check(std::fabs(back - v) <= step / 2 + 1e-9 * std::max(1.0, std::fabs(v)), "formatFloat rounds to the pattern's decimals",
                pattern.toStdString() + " " + text(v) + " " + out.toStdString());
}

void toolkitDate(const QString &typed)
{
    double d = 0;
    if (!tk::tryStrToDateTime(typed, &d)) {
        return;
    }
    const QString written = tk::dateTimeToStr(d);
    double back = 0;
    fuzz::check(tk::tryStrToDateTime(written, &back), "dateTimeToStr's text reads as a date", typed.toStdString() + " -> " + written.toStdString());
    fuzz::check(tk::dateTimeToStr(back) == written, "date text -> value -> text is stable",
                typed.toStdString() + " -> " + written.toStdString() + " -> " + tk::dateTimeToStr(back).toStdString());
    // One second is 1/86400 of a day. A fraction of a second may get lost in the text, a full
    // second may not.
    fuzz::check(std::fabs(back - d) < 1.0 / 86400, "the date read back is the same second", text(d) + " " + text(back));
}

void toolkitDatePattern(const QString &pattern, double d)
{
    // Written as a negated range so that NaN is turned away too, since its comparisons are false.
    // d comes straight from the input bytes.
    if (!(d >= firstDay && d <= lastDay)) {
        return;
    }
    const QString out = tk::formatDateTime(pattern, d);
    fuzz::check(out.size() <= pattern.size() * 20 + 100, "formatDateTime's text stays near the pattern's size", pattern.toStdString());
}

void engineNumber(const std::string &typed)
{
    const std::optional<double> v = korva::db::oranum::parse(typed);
    if (!v || !std::isfinite(*v)) {
        return;
    }
    const std::string written = korva::db::oranum::format(*v);
    const std::optional<double> back = korva::db::oranum::parse(written);
    fuzz::check(back.has_value(), "a number's canonical text reads as a number", typed + " -> " + written);
    // Texts are compared, not doubles, so digits dropped by the first writing are accepted as long
    // as the second writing gives the same text.
    fuzz::check(korva::db::oranum::format(*back) == written, "canonical number text -> value -> text is stable",
                typed + " -> " + written + " -> " + korva::db::oranum::format(*back));
}

void engineNumberModel(const std::string &model, double v)
{
    // v is not filtered, so NaN and infinity reach the model as well. korva::db::Error is an
    // accepted refusal; another exception leaves the function and ends the run as a crash.
    try {
        const std::string out = korva::db::oranum::toChar(v, model);
        fuzz::check(out.size() <= model.size() * 4 + 400, "TO_CHAR's text stays near the model's size", model);
    } catch (const korva::db::Error &) {
    }
}

void engineDateModel(const std::string &model, const std::string &typed, double d)
{
    // A fixed moment, noon of day 45000, in place of the clock, so the same input gives the same
    // result on each replay.
    const double now = 45000.5;
    if (d >= firstDay && d <= lastDay) {
        try {
            const std::string out = dateToChar(d, model);
            fuzz::check(out.size() <= model.size() * 20 + 100, "TO_CHAR's date text stays near the model's size", model);
        } catch (const korva::db::Error &) {
        }
    }
    try {
        dateFromText(typed, model, now);
    } catch (const korva::db::Error &) {
    }
}

// Models that name every part of a date to the second: text and value map one to one.
const char *const completeModels[] = {
    "DD/MM/YYYY HH24:MI:SS", "YYYY-MM-DD HH24:MI:SS", "DD/MM/YYYY HH:MI:SS AM",
    "YYYYMMDDHH24MISS", "DD-MON-YYYY HH24:MI:SS", "FMDD/MM/YYYY FMHH24:MI:SS",
};

// Makes two trips with one model: from d to text and back, then from typed to a value, a text and
// back. which must be a valid index of completeModels.
void engineDateRoundTrip(int which, double d, const std::string &typed)
{
    const std::string model = completeModels[which];
    const double now = 45000.5;
    if (d >= firstDay && d <= lastDay) {
        // The models stop at seconds, so a finer part could not return. 45000.500001 days rounds
        // to 45000.5 here.
        const double second = std::round(d * 86400.0) / 86400.0;
        const std::string out = dateToChar(second, model);
        double back = 0;
        try {
            back = dateFromText(out, model, now);
        } catch (const korva::db::Error &e) {
            fuzz::broken("TO_DATE reads what TO_CHAR wrote with the same model", model + " " + text(second) + " " + out + ": " + e.what());
        }
        // Most seconds are not exact binary fractions of a day, so equality would be too strict;
        // under half a second still names just one second.
        fuzz::check(std::fabs(back - second) < 0.5 / 86400, "TO_DATE(TO_CHAR(d)) = d", model + " " + text(second) + " " + out + " " + text(back));
    }
    double v = 0;
    try {
        // Refusing the typed text is fine. Once it is accepted, an Error on reading the written
        // form below is a breach.
        v = dateFromText(typed, model, now);
    } catch (const korva::db::Error &) {
        return;
    }
    if (!(v >= firstDay && v <= lastDay)) {
        return;
    }
    const std::string written = dateToChar(v, model);
    double back = 0;
    try {
        back = dateFromText(written, model, now);
    } catch (const korva::db::Error &e) {
        fuzz::broken("date text -> value -> text reads back", model + " " + typed + " -> " + written + ": " + e.what());
    }
    fuzz::check(std::fabs(back - v) < 0.5 / 86400 && dateToChar(back, model) == written, "date text -> value -> text is stable",
                model + " " + typed + " -> " + written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 4096) {
        return 0;
    }
    FuzzedDataProvider in(data, size);
    // Each mode draws the same values in the same order, so a change of mode leaves the meaning of
    // the other bytes alone. second takes all that is left and must come last.
    const int mode = in.ConsumeIntegralInRange(0, 9);
    const double v = in.ConsumeFloatingPoint<double>();
    const int small = in.ConsumeIntegralInRange(0, 12);
    const std::string first = in.ConsumeRandomLengthString(512);
    const std::string second = in.ConsumeRemainingBytesAsString();
    const QString q = QString::fromUtf8(first);
    switch (mode) {
    case 0:
        toolkitNumber(q);
        break;
    case 1:
        toolkitPattern(q, v);
        break;
    case 2:
        toolkitDecimals(small, v);
        break;
    case 3:
        toolkitDate(q);
        break;
    case 4:
        toolkitDatePattern(q, v);
        break;
    case 5:
        engineNumber(first);
        break;
    case 6:
        engineNumberModel(first, v);
        break;
    case 7:
        engineDateModel(first, second, v);
        break;
    default:
        // Modes 8 and 9 both land here. small runs from 0 to 12 and there are six models, so 7
        // picks index 1 and 12 picks index 0.
        engineDateRoundTrip(small % int(std::size(completeModels)), v, first);
        break;
    }
    return 0;
}
