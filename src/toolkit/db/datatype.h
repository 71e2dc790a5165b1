// Data types of fields and parameters, numbered as the original platform numbered them (the
// filter dialog keeps a parameter's type as this integer).
#pragma once

#include "variant.h"

#include <QString>

namespace tk {

enum class DataType {
    Unknown = 0,
    String = 1,
    SmallInt = 2,
    Integer = 3,
    Word = 4,
    Boolean = 5,
    Float = 6,
    Currency = 7,
    BCD = 8,
    Date = 9,
    Time = 10,
    DateTime = 11,
    Bytes = 12,
    VarBytes = 13,
    AutoInc = 14,
    Blob = 15,
    Memo = 16,
};

QString dataTypeName(DataType type);  // "String", "Float", ...
bool isBlobType(DataType type);       // Blob, Memo, Bytes, VarBytes
bool isNumericType(DataType type);
bool isDateType(DataType type);       // Date, Time, DateTime
// The data type a value of this kind takes when assigned to an untyped parameter.
DataType dataTypeOf(VarType type);
// Converts a value to what a field or parameter of this type holds (String -> its text,
// Float -> a Double, DateTime -> a date, ...); null stays null, and so does the empty text
// for every type. Throws tk::ConvertError when the value cannot be read as that type.
Variant coerce(const Variant &value, DataType type);

}  // namespace tk
