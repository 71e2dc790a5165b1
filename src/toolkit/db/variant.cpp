#include "variant.h"

#include "exceptions.h"
#include "format.h"

#include <cmath>
#include <limits>

namespace tk {

QString varTypeName(VarType type)
{
    switch (type) {
    case VarType::Null:
        return QStringLiteral("Null");
    case VarType::SmallInt:
        return QStringLiteral("SmallInt");
    case VarType::Integer:
        return QStringLiteral("Integer");
    case VarType::Byte:
        return QStringLiteral("Byte");
    case VarType::Double:
        return QStringLiteral("Double");
    case VarType::Currency:
        return QStringLiteral("Currency");
    case VarType::DateTime:
        return QStringLiteral("Date");
    case VarType::String:
        return QStringLiteral("String");
    case VarType::Boolean:
        return QStringLiteral("Boolean");
    case VarType::Blob:
        return QStringLiteral("Blob");
    }
    return {};
}

namespace {

[[noreturn]] void cannotConvert(VarType from, const char *to)
{
    throw ConvertError(QStringLiteral("Não foi possível converter um valor do tipo (%1) para o tipo (%2).")
                           .arg(varTypeName(from), QLatin1String(to)));
}

}  // namespace

Variant::Variant(int value) : type_(VarType::Integer), i_(value) {}
Variant::Variant(double value) : type_(VarType::Double), d_(value) {}
Variant::Variant(bool value) : type_(VarType::Boolean), i_(value ? 1 : 0) {}
Variant::Variant(const QString &value) : type_(VarType::String), s_(value) {}
Variant::Variant(const char *value) : type_(VarType::String), s_(QString::fromUtf8(value)) {}

Variant Variant::smallInt(std::int16_t value)
{
    Variant v;
    v.type_ = VarType::SmallInt;
    v.i_ = value;
    return v;
}

Variant Variant::integer(std::int32_t value)
{
    return Variant(int(value));
}

Variant Variant::byte(std::uint8_t value)
{
    Variant v;
    v.type_ = VarType::Byte;
    v.i_ = value;
    return v;
}

Variant Variant::real(double value)
{
    return Variant(value);
}

Variant Variant::currency(double value)
{
    Variant v;
    v.type_ = VarType::Currency;
    // Currency keeps four decimals, like the original platform's fixed-point type.
    v.d_ = std::round(value * 10000.0) / 10000.0;
    return v;
}

Variant Variant::dateTime(DateTime value)
{
    Variant v;
    v.type_ = VarType::DateTime;
    v.d_ = value;
    return v;
}

Variant Variant::string(const QString &value)
{
    return Variant(value);
}

Variant Variant::boolean(bool value)
{
    return Variant(value);
}

Variant Variant::blob(const QByteArray &value)
{
    Variant v;
    v.type_ = VarType::Blob;
    v.b_ = value;
    return v;
}

bool Variant::isOrdinal() const
{
    return type_ == VarType::SmallInt || type_ == VarType::Integer || type_ == VarType::Byte;
}

bool Variant::isNumeric() const
{
    return isOrdinal() || type_ == VarType::Double || type_ == VarType::Currency;
}

QString Variant::toString() const
{
    switch (type_) {
    case VarType::Null:
        return {};
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Byte:
        return QString::number(i_);
    case VarType::Double:
    case VarType::Currency:
        return floatToStr(d_);
    case VarType::DateTime:
        return dateTimeToStr(d_);
    case VarType::String:
        return s_;
    case VarType::Boolean:
        return i_ ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Blob:
        return QString::fromUtf8(b_);
    }
    return {};
}

double Variant::toDouble() const
{
    switch (type_) {
    case VarType::Null:
        return 0;
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Byte:
    case VarType::Boolean:
        return double(i_);
    case VarType::Double:
    case VarType::Currency:
    case VarType::DateTime:
        return d_;
    case VarType::String:
        // The message names the text, which is what the user typed.
        return strToFloat(s_);
    case VarType::Blob:
        break;
    }
    cannotConvert(type_, "Double");
}

std::int64_t Variant::toInt64() const
{
    if (isOrdinal() || type_ == VarType::Boolean) {
        return i_;
    }
    if (type_ == VarType::Null) {
        return 0;
    }
    if (type_ == VarType::String) {
        bool ok = false;
        const qlonglong v = s_.trimmed().toLongLong(&ok);
        if (ok) {
            return v;
        }
    }
    const double d = toDouble();
    if (!(std::fabs(d) < 9.2e18)) {
        cannotConvert(type_, "Int64");
    }
    // Banker's rounding, as the original platform rounded when narrowing to integers.
    return std::int64_t(std::nearbyint(d));
}

int Variant::toInt() const
{
    const std::int64_t v = toInt64();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        cannotConvert(type_, "Integer");
    }
    return int(v);
}

DateTime Variant::toDateTime() const
{
    switch (type_) {
    case VarType::Null:
        return 0;
    case VarType::String: {
        DateTime v = 0;
        if (tryStrToDateTime(s_, &v)) {
            return v;
        }
        double d = 0;
        if (tryStrToFloat(s_, &d)) {
            return d;
        }
        throw ConvertError(QStringLiteral("'%1' não é uma data válida.").arg(s_));
    }
    case VarType::Blob:
        cannotConvert(type_, "Date");
    default:
        return toDouble();
    }
}

bool Variant::toBool() const
{
    switch (type_) {
    case VarType::Null:
        return false;
    case VarType::String: {
        const QString t = s_.trimmed().toUpper();
        if (t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("Y")
            || t == QLatin1String("S") || t == QLatin1String("SIM") || t == QLatin1String("1")) {
            return true;
        }
        if (t == QLatin1String("FALSE") || t == QLatin1String("F") || t == QLatin1String("N")
            || t == QLatin1String("NAO") || t == QLatin1String("NÃO") || t == QLatin1String("0")) {
            return false;
        }
        double d = 0;
        if (tryStrToFloat(t, &d)) {
            return d != 0;
        }
        cannotConvert(type_, "Boolean");
    }
    case VarType::Blob:
        cannotConvert(type_, "Boolean");
    default:
        return toDouble() != 0;
    }
}

QByteArray Variant::toBytes() const
{
    if (type_ == VarType::Blob) {
        return b_;
    }
    return toString().toUtf8();
}

bool Variant::operator==(const Variant &other) const
{
    if (isNull() || other.isNull()) {
        return isNull() && other.isNull();
    }
    const bool numLike = isNumeric() || type_ == VarType::Boolean || type_ == VarType::DateTime;
    const bool otherNumLike = other.isNumeric() || other.type_ == VarType::Boolean
                              || other.type_ == VarType::DateTime;
    if (numLike && otherNumLike) {
        return toDouble() == other.toDouble();
    }
    if (type_ == VarType::String && other.type_ == VarType::String) {
        return s_ == other.s_;
    }
    if (type_ == VarType::Blob && other.type_ == VarType::Blob) {
        return b_ == other.b_;
    }
    return false;
}

Variant Variant::fromDb(const korva::db::Value &value)
{
    using korva::db::ValueType;
    switch (value.type()) {
    case ValueType::Null:
        return {};
    case ValueType::Integer: {
        const std::int64_t v = value.toInteger();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            return Variant(double(v));
        }
        return Variant(int(v));
    }
    case ValueType::Double:
        return Variant(value.toDouble());
    case ValueType::Text: {
        const std::string &text = value.textData();
        return Variant(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    case ValueType::Date:
        return dateTime(value.toDayNumber());
    case ValueType::Blob: {
        const auto &data = value.blobData();
        return blob(QByteArray(reinterpret_cast<const char *>(data.data()), qsizetype(data.size())));
    }
    }
    return {};
}

korva::db::Value Variant::toDb() const
{
    using korva::db::Value;
    switch (type_) {
    case VarType::Null:
        return {};
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Byte:
    case VarType::Boolean:
        return Value::integer(i_);
    case VarType::Double:
    case VarType::Currency:
        return Value::real(d_);
    case VarType::DateTime:
        return Value::date(d_);
    case VarType::String:
        return Value::text(s_.toStdString());
    case VarType::Blob:
        return Value::blob(std::vector<unsigned char>(b_.begin(), b_.end()));
    }
    return {};
}

Variant Variant::fromQVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Variant(value.toBool());
    case QMetaType::Short:
    case QMetaType::UShort:
        return smallInt(std::int16_t(value.toInt()));
    case QMetaType::UChar:
    case QMetaType::SChar:
        return byte(std::uint8_t(value.toUInt()));
    case QMetaType::Int:
        return Variant(value.toInt());
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const qlonglong v = value.toLongLong();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            return Variant(int(v));
        }
        return Variant(double(v));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return Variant(value.toDouble());
    case QMetaType::QDateTime:
        return dateTime(fromQDateTime(value.toDateTime()));
    case QMetaType::QDate:
        return dateTime(fromQDate(value.toDate()));
    case QMetaType::QTime:
        return dateTime(fromQTime(value.toTime()));
    case QMetaType::QByteArray:
        return blob(value.toByteArray());
    default:
        break;
    }
    if (value.canConvert<tk::Variant>() && value.metaType() == QMetaType::fromType<tk::Variant>()) {
        return value.value<tk::Variant>();
    }
    return Variant(value.toString());
}

QVariant Variant::toQVariant() const
{
    switch (type_) {
    case VarType::Null:
        return {};
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Byte:
        return QVariant(int(i_));
    case VarType::Double:
    case VarType::Currency:
        return QVariant(d_);
    case VarType::DateTime:
        return QVariant(toQDateTime(d_));
    case VarType::String:
        return QVariant(s_);
    case VarType::Boolean:
        return QVariant(i_ != 0);
    case VarType::Blob:
        return QVariant(b_);
    }
    return {};
}

}  // namespace tk
