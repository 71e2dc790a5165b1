/*
 * Holds one typed value in a small tagged slot and converts it to and from C++, Qt and engine
 * types. Integers and booleans use i_, floating-point numbers, currency and dates use d_, and
 * texts and blobs hold a counted reference to a Qt array block in data_, with its length in size_.
 * type_ decides which of these is meant, so it must be checked before the slot is read. setText()
 * and setBytes() gain a reference through adopt(), retain() and release() keep the count right on
 * copy and destruction, and text() and bytes() share the block with the Qt object they return.
 */
#include "variant.h"

#include "toolkit/i18n/mensagens.h"

#include "exceptions.h"
#include "format.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>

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

// Never returns, so callers can end a switch case or a function with it and need no value after
// it.
[[noreturn]] void cannotConvert(VarType from, const char *to)
{
    throw ConvertError(traduzModelo("Não foi possível converter um valor do tipo (%1) para o tipo (%2).",
                                    varTypeName(from), QLatin1String(to)));
}

using TextData = QTypedArrayData<char16_t>;
using BytesData = QTypedArrayData<char>;

// Works out where Qt puts the first element behind the block's header, so a Variant needs to store
// only the header pointer.
template<typename T>
T *dataStart(QArrayData *data)
{
    return QTypedArrayData<T>::dataStart(data, alignof(typename QTypedArrayData<T>::AlignmentDummy));
}

// The storage a Variant can reference as it is: owned by Qt (not static or raw data), the
// characters at its start and not much spare room, so that a value read keeps about its own
// size. Anything else is copied into a fresh, exact block.
template<typename Container>
QArrayData *adopt(const Container &value)
{
    using T = std::remove_const_t<std::remove_pointer_t<decltype(std::declval<Container &>().data_ptr().data())>>;
    const qsizetype n = value.size();
    // size_ has 32 bits, so a longer value could not record its length.
    if (n > qsizetype(std::numeric_limits<std::uint32_t>::max())) {
        throw std::length_error("tk::Variant: value too long");
    }
    Container held = value;
    QArrayData *d = held.data_ptr().d_ptr();
    // Three reasons to copy: no header (static or raw data), characters that do not begin at the
    // block's start, or too much spare room. For 100 characters the limit is 100 + 25 + 8 = 133; a
    // block with capacity 200 is replaced by an exact one.
    if (!d || held.data_ptr().data() != dataStart<T>(d) || d->allocatedCapacity() > n + n / 4 + 8) {
        held = Container(value.constData(), n);
        d = held.data_ptr().d_ptr();
        Q_ASSERT(d && held.data_ptr().data() == dataStart<T>(d));
    }
    // This reference belongs to the Variant and outlives held; release() gives it back.
    d->ref();
    return d;
}

}  // namespace

Variant::Variant(int value) : type_(VarType::Integer), i_(value) {}
Variant::Variant(double value) : type_(VarType::Double), d_(value) {}
Variant::Variant(bool value) : type_(VarType::Boolean), i_(value ? 1 : 0) {}
Variant::Variant(const QString &value) : type_(VarType::String)
{
    setText(value);
}
Variant::Variant(const char *value) : type_(VarType::String)
{
    // A null pointer gives an empty String and not a Null value, since type_ is already set.
    setText(QString::fromUtf8(value));
}

// Copying i_ carries over the whole slot, whichever member is in use; for a text or blob that
// duplicates the pointer, so retain() must count it.
Variant::Variant(const Variant &other) noexcept : type_(other.type_), size_(other.size_), i_(other.i_)
{
    retain();
}

Variant::Variant(Variant &&other) noexcept : type_(other.type_), size_(other.size_), i_(other.i_)
{
    // The reference has moved without a change of count. The source becomes Null so that its
    // destructor does not give the same reference back again.
    other.type_ = VarType::Null;
    other.size_ = 0;
    other.i_ = 0;
}

Variant &Variant::operator=(const Variant &other) noexcept
{
    if (this != &other) {
        other.retain();
        // Must come before type_ changes: release() uses the old type to tell a block pointer from
        // a number and to choose how to free it.
        release();
        type_ = other.type_;
        size_ = other.size_;
        i_ = other.i_;
    }
    return *this;
}

Variant &Variant::operator=(Variant &&other) noexcept
{
    if (this != &other) {
        release();
        type_ = other.type_;
        size_ = other.size_;
        i_ = other.i_;
        other.type_ = VarType::Null;
        other.size_ = 0;
        other.i_ = 0;
    }
    return *this;
}

Variant::~Variant()
{
    release();
}

void Variant::retain() const noexcept
{
    // For other types the slot's bits are a number, so the type test has to come before data_ is
    // looked at.
    if ((type_ == VarType::String || type_ == VarType::Blob) && data_) {
        data_->ref();
    }
}

void Variant::release() noexcept
{
    // deref() returns false when the last reference is gone; only then is the block freed, with
    // the element type it was allocated for.
    if ((type_ == VarType::String || type_ == VarType::Blob) && data_ && !data_->deref()) {
        if (type_ == VarType::String) {
            TextData::deallocate(data_);
        } else {
            BytesData::deallocate(data_);
        }
    }
    // Only the slot is cleared. Callers that go on using the object must set type_ and size_
    // themselves.
    data_ = nullptr;
}

// An empty text or blob references nothing: size_ 0 and data_ null.
void Variant::setText(const QString &value)
{
    size_ = std::uint32_t(value.size());
    data_ = value.isEmpty() ? nullptr : adopt(value);
}

void Variant::setBytes(const QByteArray &value)
{
    size_ = std::uint32_t(value.size());
    data_ = value.isEmpty() ? nullptr : adopt(value);
}

QString Variant::text() const
{
    // An empty text comes back empty but not null, which keeps it apart from the null QString that
    // toString() gives for Null.
    if (!data_) {
        return QStringLiteral("");
    }
    // The QString built below takes over a reference without adding one, so it is counted here
    // first. If the receiver changes its string, Qt detaches it and this value stays as it was.
    data_->ref();
    return QString(QStringPrivate(static_cast<TextData *>(data_), dataStart<char16_t>(data_), size_));
}

QByteArray Variant::bytes() const
{
    if (!data_) {
        return QByteArray("");
    }
    data_->ref();
    return QByteArray(QByteArrayData(static_cast<BytesData *>(data_), dataStart<char>(data_), size_));
}

// Takes no reference: the view is valid only while this Variant keeps its block.
QStringView Variant::view() const
{
    return data_ ? QStringView(dataStart<char16_t>(data_), qsizetype(size_)) : QStringView(u"");
}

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

// For example, 1.23456 becomes 12345.6, rounds to 12346 and is stored as 1.2346.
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
    v.setBytes(value);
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
        return text();
    case VarType::Boolean:
        // toBool() reads both words back, as it compares in upper case.
        return i_ ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Blob:
        return data_ ? QString::fromUtf8(dataStart<char>(data_), qsizetype(size_)) : QStringLiteral("");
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
        return strToFloat(text());
    // Leaves the switch for the error below; a blob has no numeric reading.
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
        const qlonglong v = view().trimmed().toLongLong(&ok);
        if (ok) {
            return v;
        }
    }
    const double d = toDouble();
    // Written as a negation so that NaN, for which every comparison is false, is refused too. The
    // limit lies just under 2^63, about 9.22e18, so the cast below stays in range. In the default
    // rounding mode 2.5 then gives 2 and 3.5 gives 4.
    if (!(std::fabs(d) < 9.2e18)) {
        cannotConvert(type_, "Int64");
    }
    // Banker's rounding, as the original platform rounded when narrowing to integers.
    return std::int64_t(std::nearbyint(d));
}

int Variant::toInt() const
{
    const std::int64_t v = toInt64();
    // Checked before narrowing, so 3000000000 raises an error and does not wrap to a negative
    // number.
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
        const QString s = text();
        DateTime v = 0;
        // The date reading goes first and wins for text that both parsers accept; otherwise a
        // number in text is taken as the date value itself.
        if (tryStrToDateTime(s, &v)) {
            return v;
        }
        double d = 0;
        if (tryStrToFloat(s, &d)) {
            return d;
        }
        throw ConvertError(traduzModelo("'%1' não é uma data válida.", s));
    }
    case VarType::Blob:
        cannotConvert(type_, "Date");
    // Numbers and booleans are used as the date value unchanged.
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
        const QString t = view().trimmed().toString().toUpper();
        if (t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("Y")
            || t == QLatin1String("S") || t == QLatin1String("SIM") || t == QLatin1String("1")) {
            return true;
        }
        if (t == QLatin1String("FALSE") || t == QLatin1String("F") || t == QLatin1String("N")
            || t == QLatin1String("NAO") || t == QLatin1String("NÃO") || t == QLatin1String("0")) {
            return false;
        }
        // Other numbers in text count by value, so "2" is true. Text that is no number ends in an
        // error, which also keeps this case from running into the next.
        double d = 0;
        if (tryStrToFloat(t, &d)) {
            return d != 0;
        }
        cannotConvert(type_, "Boolean");
    }
    case VarType::Blob:
        cannotConvert(type_, "Boolean");
    default:
        // Compared without rounding: 0.5 is true here, although toInt64() makes it 0.
        return toDouble() != 0;
    }
}

QByteArray Variant::toBytes() const
{
    if (type_ == VarType::Blob) {
        return bytes();
    }
    // Other types give the UTF-8 form of their display text; Null gives an empty array.
    return toString().toUtf8();
}

// Null equals only Null. Numbers, booleans and dates compare as doubles across types, so Integer 1
// equals Boolean true. Text and blob compare only with their own type: String "1" does not equal
// Integer 1, and a text never equals a blob with the same bytes.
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
    if ((type_ == VarType::String || type_ == VarType::Blob) && type_ == other.type_) {
        const std::size_t unit = type_ == VarType::String ? sizeof(char16_t) : 1;
        // Two empty values both have a null data_, so the pointer test settles them before
        // memcmp() could see a null block. size_ counts characters, hence the factor of 2 bytes
        // for text.
        return size_ == other.size_
               && (data_ == other.data_ || std::memcmp(dataStart<char>(data_), dataStart<char>(other.data_), size_ * unit) == 0);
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
        // Integer holds 32 bits, so an engine value such as 3000000000 becomes a Double, which is
        // exact up to 2^53.
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            return Variant(double(v));
        }
        return Variant(int(v));
    }
    case ValueType::Double:
        return Variant(value.toDouble());
    case ValueType::Text: {
        const std::string &text = value.textData();
        // The length is passed along, so a zero byte inside the text does not cut it short.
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

// The engine value has fewer types: SmallInt, Byte and Boolean go out as integers and Currency as
// a real. fromDb() never produces those four, so a value written and read again can change its
// type.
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
        return Value::text(text().toStdString());
    case VarType::Blob:
    {
        // For an empty blob both iterators are null, which gives an empty vector without
        // arithmetic on a null pointer.
        const auto *begin = data_ ? reinterpret_cast<const unsigned char *>(dataStart<char>(data_)) : nullptr;
        return Value::blob(std::vector<unsigned char>(begin, begin ? begin + size_ : nullptr));
    }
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
        // The same rule as in fromDb(): what does not fit an int is kept as a Double.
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
    // canConvert() alone may also accept other types that have a registered conversion; the exact
    // type test unpacks only a QVariant that really holds a Variant.
    if (value.canConvert<tk::Variant>() && value.metaType() == QMetaType::fromType<tk::Variant>()) {
        return value.value<tk::Variant>();
    }
    // Strings and the remaining types go through their text form; a type that Qt cannot turn into
    // text ends as an empty String.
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
        // The cast loses nothing, since the constructors and factories accept at most 32 bits.
        // SmallInt and Byte leave as int, so fromQVariant() would bring them back as Integer.
        return QVariant(int(i_));
    case VarType::Double:
    case VarType::Currency:
        return QVariant(d_);
    case VarType::DateTime:
        return QVariant(toQDateTime(d_));
    case VarType::String:
        return QVariant(text());
    case VarType::Boolean:
        return QVariant(i_ != 0);
    case VarType::Blob:
        return QVariant(bytes());
    }
    return {};
}

}  // namespace tk
