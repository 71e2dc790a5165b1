/*
 * Classifies field types and converts values to them. dataTypeOf() goes from the kind of a value
 * to a field type, and coerce() goes the other way, turning any value into the kind that a field
 * type holds. Text is parsed with the functions of format.h, while other kinds go through the
 * conversions of Variant itself.
 */
#include "datatype.h"

#include "format.h"

namespace tk {

QString dataTypeName(DataType type)
{
    switch (type) {
    case DataType::Unknown:
        return QStringLiteral("Unknown");
    case DataType::String:
        return QStringLiteral("String");
    case DataType::SmallInt:
        return QStringLiteral("SmallInt");
    case DataType::Integer:
        return QStringLiteral("Integer");
    case DataType::Word:
        return QStringLiteral("Word");
    case DataType::Boolean:
        return QStringLiteral("Boolean");
    case DataType::Float:
        return QStringLiteral("Float");
    case DataType::Currency:
        return QStringLiteral("Currency");
    case DataType::BCD:
        return QStringLiteral("BCD");
    case DataType::Date:
        return QStringLiteral("Date");
    case DataType::Time:
        return QStringLiteral("Time");
    case DataType::DateTime:
        return QStringLiteral("DateTime");
    case DataType::Bytes:
        return QStringLiteral("Bytes");
    case DataType::VarBytes:
        return QStringLiteral("VarBytes");
    case DataType::AutoInc:
        return QStringLiteral("AutoInc");
    case DataType::Blob:
        return QStringLiteral("Blob");
    case DataType::Memo:
        return QStringLiteral("Memo");
    }
    // Reached only by a number outside the enum, such as a bad stored integer cast to DataType.
    // Without a default case, compilers can warn when a new type is left out of the switch.
    return {};
}

bool isBlobType(DataType type)
{
    return type == DataType::Blob || type == DataType::Memo || type == DataType::Bytes
           || type == DataType::VarBytes;
}

// AutoInc counts as a number, Boolean does not. Field::setAsString() relies on this list to choose
// which texts to parse as numbers.
bool isNumericType(DataType type)
{
    switch (type) {
    case DataType::SmallInt:
    case DataType::Integer:
    case DataType::Word:
    case DataType::Float:
    case DataType::Currency:
    case DataType::BCD:
    case DataType::AutoInc:
        return true;
    default:
        return false;
    }
}

bool isDateType(DataType type)
{
    return type == DataType::Date || type == DataType::Time || type == DataType::DateTime;
}

// Several field types share one kind of value, so this does not undo coerce(): a Date field holds
// a DateTime value, which maps back to DataType::DateTime. Null tells nothing about the type and
// gives Unknown, for which coerce() returns values unchanged.
DataType dataTypeOf(VarType type)
{
    switch (type) {
    case VarType::Null:
        return DataType::Unknown;
    case VarType::SmallInt:
        return DataType::SmallInt;
    case VarType::Integer:
        return DataType::Integer;
    case VarType::Byte:
        return DataType::Word;
    case VarType::Double:
        return DataType::Float;
    case VarType::Currency:
        return DataType::Currency;
    case VarType::DateTime:
        return DataType::DateTime;
    case VarType::String:
        return DataType::String;
    case VarType::Boolean:
        return DataType::Boolean;
    case VarType::Blob:
        return DataType::Blob;
    }
    return DataType::Unknown;
}

Variant coerce(const Variant &value, DataType type)
{
    if (value.isNull()) {
        return {};
    }
    // Comes before the switch so that an empty text never reaches the parsers. Only a text of
    // length zero counts: a single blank goes on to the conversion.
    if (value.type() == VarType::String && value.toString().isEmpty()) {
        return {};
    }
    switch (type) {
    case DataType::Unknown:
        return value;
    case DataType::String:
    case DataType::Memo:
        // A Boolean stored in a text column becomes a digit, so true gives "1". This differs from
        // Field::setAsBoolean(), which writes "T" or "F" to such columns.
        if (value.type() == VarType::Boolean) {
            return Variant(value.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        }
        return Variant(value.toString());
    case DataType::SmallInt:
        return Variant::smallInt(std::int16_t(value.toInt()));
    // Word and AutoInc have no kind of their own here and are held as plain integers.
    case DataType::Integer:
    case DataType::Word:
    case DataType::AutoInc:
        return Variant(value.toInt());
    case DataType::Boolean:
        return Variant(value.toBool());
    case DataType::Float:
    case DataType::BCD:
        if (value.type() == VarType::String) {
            return Variant(strToFloat(value.toString()));
        }
        return Variant(value.toDouble());
    case DataType::Currency:
        if (value.type() == VarType::String) {
            return Variant::currency(strToFloat(value.toString()));
        }
        return Variant::currency(value.toDouble());
    case DataType::Date:
    case DataType::Time:
    case DataType::DateTime:
        if (value.type() == VarType::String) {
            const QString text = value.toString();
            DateTime dt = 0;
            // The full date-time form is tried first for all three types, so a Time field also
            // accepts a text that carries a date.
            if (tryStrToDateTime(text, &dt)) {
                return Variant::dateTime(dt);
            }
            // A text that is only a time gets its second chance here, for Time fields alone.
            if (type == DataType::Time) {
                return Variant::dateTime(strToTime(text));
            }
            // Reached only after tryStrToDateTime() refused the text, so the ConvertError promised
            // in the header has to come from this call.
            return Variant::dateTime(strToDateTime(text));
        }
        return Variant::dateTime(value.toDateTime());
    case DataType::Blob:
    case DataType::Bytes:
    case DataType::VarBytes:
        return Variant::blob(value.toBytes());
    }
    return value;
}

}  // namespace tk
