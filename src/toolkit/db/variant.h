// The nullable value of the toolkit: null, or one typed value. Shared data routines take and
// return it, parameters and fields hold it. Text forms follow formatSettings() (decimal comma).
#pragma once

#include "datetime.h"

#include <korva/db.h>

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <cstdint>

namespace tk {

enum class VarType { Null, SmallInt, Integer, Byte, Double, Currency, DateTime, String, Boolean, Blob };

// "Null", "SmallInt", "Integer", "Byte", "Double", "Currency", "Date", "String", "Boolean", "Blob"
QString varTypeName(VarType type);

class Variant {
public:
    Variant() = default;  // null
    Variant(int value);   // Integer
    Variant(double value);
    Variant(bool value);
    Variant(const QString &value);  // a String, also when empty (fields turn '' into null)
    Variant(const char *value);

    static Variant null() { return {}; }
    static Variant smallInt(std::int16_t value);
    static Variant integer(std::int32_t value);
    static Variant byte(std::uint8_t value);
    static Variant real(double value);
    static Variant currency(double value);
    static Variant dateTime(DateTime value);
    static Variant string(const QString &value);
    static Variant boolean(bool value);
    static Variant blob(const QByteArray &value);

    VarType type() const { return type_; }
    bool isNull() const { return type_ == VarType::Null; }
    bool isNumeric() const;  // the integer kinds, Double and Currency
    bool isOrdinal() const;  // SmallInt, Integer, Byte

    // Conversions; null gives 0, false, "" and an empty blob. Text is read with
    // strToFloat / strToDateTime; a failing read throws tk::ConvertError.
    QString toString() const;  // floatToStr, dateTimeToStr, "True"/"False"
    double toDouble() const;
    int toInt() const;         // numbers are rounded to the nearest integer
    std::int64_t toInt64() const;
    DateTime toDateTime() const;
    bool toBool() const;       // numbers: non-zero; text: "True"/"T"/"Y"/"S"/"1" (any case)
    QByteArray toBytes() const;

    // Same type family and value: numbers compare by value (1 == 1.0), text exactly; null
    // equals only null.
    bool operator==(const Variant &other) const;
    bool operator!=(const Variant &other) const { return !(*this == other); }

    // Bridges. From the engine: Integer -> Integer (Double when out of 32-bit range), Double,
    // Text -> String, Date -> DateTime, Blob. To the engine: ordinals and Boolean as integers,
    // Double/Currency as reals, DateTime as a date, String as text ('' is NULL there).
    static Variant fromDb(const korva::db::Value &value);
    korva::db::Value toDb() const;
    // For widgets and models: null -> invalid QVariant, DateTime -> QDateTime.
    static Variant fromQVariant(const QVariant &value);
    QVariant toQVariant() const;

    Variant(const Variant &other) noexcept;
    Variant(Variant &&other) noexcept;
    Variant &operator=(const Variant &other) noexcept;
    Variant &operator=(Variant &&other) noexcept;
    ~Variant();

private:
    // Sixteen bytes, as a dataset holds one per column of every row read: the tag, the length
    // of a text or blob, and either the number or a reference to Qt's own shared storage of the
    // QString / QByteArray it came from (not copied, only referenced).
    VarType type_ = VarType::Null;
    std::uint32_t size_ = 0;
    union {
        std::int64_t i_ = 0;
        double d_;
        QArrayData *data_;
    };

    void setText(const QString &value);
    void setBytes(const QByteArray &value);
    QString text() const;
    QByteArray bytes() const;
    QStringView view() const;
    void retain() const noexcept;
    void release() noexcept;
};

static_assert(sizeof(Variant) <= 16, "a dataset holds one Variant per column of every row");

}  // namespace tk

Q_DECLARE_METATYPE(tk::Variant)
