/*
 * Converts between calendar dates and day numbers, gives tagged values their conversions and
 * comparison, builds ORA-style errors and keeps settings in an ini file. A date is a double that
 * counts days from 1899-12-30 with the time of day as a fraction; two integer routines carry it to
 * and from the calendar, and the canonical text form goes through them. Value conversions lean on
 * those routines and on oranum, and throw an ORA error where no number can be had. Settings come
 * from the environment first and then the file, while writes go to the file alone.
 */
#include <korva/db.h>

#include "oranum.h"

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korva::db {

namespace {

// Days from 0001-01-01 style civil algorithm (Howard Hinnant), shifted to the 1899-12-30 epoch.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // January and February count to the previous year, so a leap day falls at the end of the
    // counted year and month lengths need no leap test.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted by 399 first to get the floor.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day within the year that starts in March: 1 March gives 0 and 1 January gives (153 * 10 + 2)
    // / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The constant makes 1970-01-01 day 0: era 4 gives 584388, doe is 135080, and their sum is
    // 719468.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverse of daysFromCivil, with the same March-based year and 400-year eras of 146097 days.
void civilFromDays(std::int64_t z, int &y, int &m, int &d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out of the day count before dividing by 365; the result stays within 0
    // to 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the shift for January and February, so m must be set before this line.
    y = static_cast<int>(yy + (m <= 2));
}

// Works out to -25569, so 1970-01-01 becomes day number 25569.
const std::int64_t kEpochShift = daysFromCivil(1899, 12, 30);

}  // namespace

double dayNumberFromCivil(const CivilDateTime &c)
{
    const std::int64_t days = daysFromCivil(c.year, static_cast<unsigned>(c.month),
                                            static_cast<unsigned>(c.day)) - kEpochShift;
    const double secs = c.hour * 3600.0 + c.minute * 60.0 + c.second;
    // The time is added forward even before the epoch: 1899-12-29 18:00 is -1 + 0.75 = -0.25.
    return static_cast<double>(days) + secs / 86400.0;
}

CivilDateTime civilFromDayNumber(double days)
{
    // Round to whole seconds first, so 0.999999 of a day does not show as 23:59:59 of the day before.
    const double totalSeconds = std::llround(days * 86400.0);
    // Floor, not truncation, keeps secs within 0 to 86399 for negative days: -0.25 gives whole -1
    // and secs 64800, which is 18:00.
    std::int64_t whole = static_cast<std::int64_t>(std::floor(totalSeconds / 86400.0));
    std::int64_t secs = static_cast<std::int64_t>(totalSeconds) - whole * 86400;
    CivilDateTime c;
    civilFromDays(whole + kEpochShift, c.year, c.month, c.day);
    c.hour = static_cast<int>(secs / 3600);
    c.minute = static_cast<int>((secs % 3600) / 60);
    c.second = static_cast<int>(secs % 60);
    return c;
}

std::string canonicalDateText(double days)
{
    const CivilDateTime c = civilFromDayNumber(days);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                  c.minute, c.second);
    return buf;
}

// Reads back what canonicalDateText writes for four-digit years; other shapes give nullopt, not an
// error.
std::optional<double> parseCanonicalDate(const std::string &t)
{
    // The length test comes first, since the fixed positions below are read without further
    // checks.
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':') {
        return std::nullopt;
    }
    // Accepts digits only, so a sign or a padding blank fails the parse.
    auto num = [&](size_t pos, size_t len, int &out) {
        out = 0;
        for (size_t i = pos; i < pos + len; ++i) {
            if (t[i] < '0' || t[i] > '9') {
                return false;
            }
            out = out * 10 + (t[i] - '0');
        }
        return true;
    };
    CivilDateTime c;
    if (!num(0, 4, c.year) || !num(5, 2, c.month) || !num(8, 2, c.day) || !num(11, 2, c.hour)
        || !num(14, 2, c.minute) || !num(17, 2, c.second)) {
        return std::nullopt;
    }
    if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > 31 || c.hour > 23 || c.minute > 59
        || c.second > 59) {
        return std::nullopt;
    }
    return dayNumberFromCivil(c);
}

double localNowDayNumber()
{
    // Date and time come from one reading, so a midnight between two clock calls cannot pair them
    // wrongly.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return dayNumberFromCivil({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()})
           + t.msec() / 86400000.0;
}

Value Value::integer(std::int64_t v)
{
    Value r;
    r.type_ = ValueType::Integer;
    r.i_ = v;
    return r;
}

Value Value::real(double v)
{
    Value r;
    r.type_ = ValueType::Double;
    r.d_ = v;
    return r;
}

Value Value::text(std::string v)
{
    Value r;
    // In Oracle an empty string is NULL, so empty text leaves the default Value instead of being
    // tagged Text.
    if (!v.empty()) {
        r.type_ = ValueType::Text;
        r.s_ = std::move(v);
    }
    return r;
}

Value Value::date(double dayNumber)
{
    Value r;
    r.type_ = ValueType::Date;
    r.d_ = dayNumber;
    return r;
}

Value Value::blob(std::vector<unsigned char> v)
{
    Value r;
    r.type_ = ValueType::Blob;
    r.blob_ = std::move(v);
    return r;
}

std::int64_t Value::toInteger() const
{
    switch (type_) {
    case ValueType::Null: return 0;
    case ValueType::Integer: return i_;
    case ValueType::Double:
    case ValueType::Date: return static_cast<std::int64_t>(d_);
    case ValueType::Text: return static_cast<std::int64_t>(toDouble());
    case ValueType::Blob: break;
    }
    throw Error::ora(932, "inconsistent datatypes: expected NUMBER got BLOB");
}

double Value::toDouble() const
{
    switch (type_) {
    // Null reads as 0 here; a caller that must tell the two apart has to check the type first.
    case ValueType::Null: return 0;
    case ValueType::Integer: return static_cast<double>(i_);
    case ValueType::Double:
    case ValueType::Date: return d_;
    case ValueType::Text: {
        const auto n = oranum::parse(s_);
        if (!n) {
            throw Error::ora(1722, "invalid number");
        }
        return *n;
    }
    case ValueType::Blob: break;
    }
    throw Error::ora(932, "inconsistent datatypes: expected NUMBER got BLOB");
}

std::string Value::toText() const
{
    switch (type_) {
    case ValueType::Null: return {};
    case ValueType::Integer: return std::to_string(i_);
    case ValueType::Double: return oranum::format(d_);
    case ValueType::Date: return canonicalDateText(d_);
    case ValueType::Text: return s_;
    // Bytes are copied as they are, zero bytes included.
    case ValueType::Blob: return std::string(blob_.begin(), blob_.end());
    }
    return {};
}

double Value::toDayNumber() const
{
    if (type_ == ValueType::Date) {
        return d_;
    }
    if (type_ == ValueType::Text) {
        if (auto d = parseCanonicalDate(s_)) {
            return *d;
        }
        throw Error::ora(1861, "literal does not match format string");
    }
    return toDouble();
}

// No conversion between types: Integer 1 differs from Double 1.0. Two Nulls are equal, unlike in
// SQL.
bool Value::operator==(const Value &o) const
{
    if (type_ != o.type_) {
        return false;
    }
    switch (type_) {
    case ValueType::Null: return true;
    case ValueType::Integer: return i_ == o.i_;
    case ValueType::Double:
    case ValueType::Date: return d_ == o.d_;
    case ValueType::Text: return s_ == o.s_;
    case ValueType::Blob: return blob_ == o.blob_;
    }
    return false;
}

Error::Error(int code, const std::string &message, std::string statement)
    : std::runtime_error(message), code_(code), statement_(std::move(statement))
{
}

Error Error::ora(int code, const std::string &text, std::string statement)
{
    char prefix[16];
    // Pads the code to five digits: 932 becomes "ORA-00932: ".
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
    return Error(code, prefix + text, std::move(statement));
}

namespace {

QString settingsFile()
{
    QString file = qEnvironmentVariable("KORVA_CONFIG");
    if (file.isEmpty()) {
        file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               + QStringLiteral("/korva/korva.ini");
    }
    return file;
}

}  // namespace

void storeSetting(const std::string &key, const std::string &value)
{
    const QString file = settingsFile();
    // Opening with O_CREAT makes the file but not its directories.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // The file exists, readable by its owner only, before a secret is written: QSettings writes a
    // temporary copy and renames it over, and that copy takes the mode of the file it replaces.
    // The umask covers the copy too, whatever Qt does.
    const QByteArray path = QFile::encodeName(file);
    // Without O_TRUNC the settings already stored survive. The mode given here applies only to a
    // new file, hence the fchmod for an existing one.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    // The umask belongs to the whole process, so the previous one is put back after the write.
    const mode_t previousMask = ::umask(077);
    {
        // The inner block destroys the QSettings object while the tight umask still holds.
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
        settings.sync();
    }
    ::umask(previousMask);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// An existing value is returned unchanged whatever its length; length applies only to a newly
// generated one.
std::string ensureSecretSetting(const std::string &key, int length)
{
    std::string value = setting(key);
    if (!value.empty()) {
        return value;
    }
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The first character is drawn from the 26 letters that open the alphabet, later ones from all
    // 36 characters.
    for (int i = 0; i < length; ++i) {
        // A leading letter keeps the secret a valid identifier where a statement carries it.
        value += alphabet[QRandomGenerator::system()->bounded(i == 0 ? 26 : 36)];
    }
    storeSetting(key, value);
    return value;
}

std::string setting(const std::string &key, const std::string &fallback)
{
    std::string envName = "KORVA_";
    for (char ch : key) {
        // "db.user" is looked up as KORVA_DB_USER. Keys that differ only in case or in these
        // separators share one variable.
        envName += (ch == '.' || ch == '/' || ch == ' ') ? '_' : static_cast<char>(std::toupper(
                                                                     static_cast<unsigned char>(ch)));
    }
    // A variable that is set but empty still wins over the file and the fallback.
    if (const char *env = std::getenv(envName.c_str())) {
        return env;
    }
    QSettings settings(settingsFile(), QSettings::IniFormat);
    const QVariant v = settings.value(QString::fromStdString(key));
    // The fallback serves only when the key is absent; a stored empty string is returned as such.
    if (!v.isValid()) {
        return fallback;
    }
    return v.toString().toStdString();
}

}  // namespace korva::db
