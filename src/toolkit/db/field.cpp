/*
 * Gives typed and textual access to one column of a query. The field stores no value itself: reads
 * go through value() to the query's current record, and the setters end in setValue(), which hands
 * the value to the query's storeValue(). Two text forms exist side by side: asString() ignores the
 * formats, while displayText() and text() apply them through formatValue() unless onGetText takes
 * over.
 */
#include "field.h"

#include "exceptions.h"
#include "format.h"
#include "query.h"

namespace tk {

// Precision, scale and index keep their defaults here and have no public setters; Query, as a
// friend, can set them. The index matters most, since the value reads pass it to the query to pick
// the column.
Field::Field(Query *dataSet, const QString &name, DataType type, int size)
    : dataSet_(dataSet), name_(name), dataType_(type), size_(size)
{
}

QString Field::className() const
{
    switch (dataType_) {
    case DataType::String:
        return QStringLiteral("TStringField");
    case DataType::SmallInt:
        return QStringLiteral("TSmallintField");
    case DataType::Integer:
        return QStringLiteral("TIntegerField");
    case DataType::Word:
        return QStringLiteral("TWordField");
    case DataType::Boolean:
        return QStringLiteral("TBooleanField");
    case DataType::Float:
        return QStringLiteral("TFloatField");
    case DataType::Currency:
        return QStringLiteral("TCurrencyField");
    case DataType::BCD:
        return QStringLiteral("TBCDField");
    case DataType::Date:
        return QStringLiteral("TDateField");
    case DataType::Time:
        return QStringLiteral("TTimeField");
    case DataType::DateTime:
        return QStringLiteral("TDateTimeField");
    case DataType::Bytes:
        return QStringLiteral("TBytesField");
    case DataType::VarBytes:
        return QStringLiteral("TVarBytesField");
    case DataType::AutoInc:
        return QStringLiteral("TAutoIncField");
    case DataType::Blob:
        return QStringLiteral("TBlobField");
    case DataType::Memo:
        return QStringLiteral("TMemoField");
    case DataType::Unknown:
        break;
    }
    // Shared by Unknown and by numbers outside the enum.
    return QStringLiteral("TField");
}

void Field::setDisplayFormat(const QString &format)
{
    displayFormat_ = format;
    if (dataSet_) {
        // Raises the query's own signal, which an attached data source passes on as dataChanged(),
        // so controls redraw with the new format. The setters for the label, edit format and width
        // signal nothing.
        emit dataSet_->dataSetChanged();
    }
}

int Field::displayWidth() const
{
    // Only a positive width overrides the default; setting 0 brings the default back.
    if (displayWidth_ > 0) {
        return displayWidth_;
    }
    switch (dataType_) {
    case DataType::String:
    case DataType::Memo:
        // A text column without a declared size gets 20 characters.
        return size_ > 0 ? size_ : 20;
    case DataType::DateTime:
        // Room for "DD/MM/YYYY HH:NN:SS": 10 for the date, a blank and 8 for the time.
        return 19;
    case DataType::Date:
        return 10;
    case DataType::Float:
    case DataType::Currency:
    case DataType::BCD:
        return 10;
    default:
        return 10;
    }
}

Variant Field::value() const
{
    if (!dataSet_ || !dataSet_->isActive()) {
        return {};
    }
    return dataSet_->currentValue(index_);
}

Variant Field::oldValue() const
{
    if (!dataSet_ || !dataSet_->isActive()) {
        return {};
    }
    return dataSet_->originalValue(index_);
}

void Field::setValue(const Variant &value)
{
    // Reads without a dataset give null, but a write must fail loudly or the value would be lost
    // unnoticed.
    if (!dataSet_) {
        throw DatabaseError(QStringLiteral("Field '%1' has no dataset").arg(name_));
    }
    dataSet_->storeValue(this, value);
}

QString Field::asString() const
{
    const Variant v = value();
    if (v.isNull()) {
        return {};
    }
    // A Variant has a single date-time kind, so the type of the field, not the value, must decide
    // between a date and a time text. Types not handled here use the Variant's own text.
    if (dataType_ == DataType::Boolean) {
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    if (dataType_ == DataType::Date) {
        return dateToStr(v.toDateTime());
    }
    if (dataType_ == DataType::Time) {
        return timeToStr(v.toDateTime());
    }
    return v.toString();
}

void Field::setAsString(const QString &value)
{
    // Must come first: an emptied number or date control means null, and the parsers below should
    // not see an empty text.
    if (value.isEmpty()) {
        setValue(Variant());
        return;
    }
    // What remains of the numeric types is SmallInt, Integer, Word and AutoInc. Parsing comes
    // before setValue(), so a text that makes the parser throw never reaches the query.
    if (isNumericType(dataType_) && dataType_ != DataType::Float && dataType_ != DataType::Currency
        && dataType_ != DataType::BCD) {
        setValue(Variant(strToInt(value)));
        return;
    }
    if (dataType_ == DataType::Float || dataType_ == DataType::Currency || dataType_ == DataType::BCD) {
        setValue(Variant(strToFloat(value)));
        return;
    }
    if (isDateType(dataType_)) {
        if (dataType_ == DataType::Time) {
            setValue(Variant::dateTime(strToTime(value)));
        } else {
            setValue(Variant::dateTime(strToDateTime(value)));
        }
        return;
    }
    // String, Memo, Boolean, blob and Unknown fields pass the text on as it is.
    setValue(Variant(value));
}

double Field::asFloat() const
{
    return value().toDouble();
}

void Field::setAsFloat(double value)
{
    setValue(Variant(value));
}

int Field::asInteger() const
{
    return value().toInt();
}

void Field::setAsInteger(int value)
{
    setValue(Variant(value));
}

DateTime Field::asDateTime() const
{
    return value().toDateTime();
}

void Field::setAsDateTime(DateTime value)
{
    setValue(Variant::dateTime(value));
}

bool Field::asBoolean() const
{
    return value().toBool();
}

void Field::setAsBoolean(bool value)
{
    // A text column gets the letters "T" or "F" instead of a Boolean, which coerce() would turn
    // into "1" or "0".
    if (dataType_ == DataType::String || dataType_ == DataType::Memo) {
        setValue(Variant(value ? QStringLiteral("T") : QStringLiteral("F")));
        return;
    }
    setValue(Variant(value));
}

QByteArray Field::asBytes() const
{
    return value().toBytes();
}

void Field::setAsBytes(const QByteArray &value)
{
    // Empty data is stored as null, in line with the empty text in setAsString().
    setValue(value.isEmpty() ? Variant() : Variant::blob(value));
}

QString Field::formatValue(const Variant &value, bool display) const
{
    // Null is shown as empty text before any pattern applies, so a number format cannot turn it
    // into a zero.
    if (value.isNull()) {
        return {};
    }
    const QString pattern = display ? displayFormat_ : (editFormat_.isEmpty() ? QString() : editFormat_);
    // The type of the field selects the form, not the kind of the value. String fields fall to the
    // default, where a pattern has no effect.
    switch (dataType_) {
    case DataType::Float:
    case DataType::Currency:
    case DataType::BCD:
    case DataType::SmallInt:
    case DataType::Integer:
    case DataType::Word:
    case DataType::AutoInc:
        if (!pattern.isEmpty()) {
            return formatFloat(pattern, value.toDouble());
        }
        return value.toString();
    case DataType::Date:
        return pattern.isEmpty() ? dateToStr(value.toDateTime()) : formatDateTime(pattern, value.toDateTime());
    case DataType::Time:
        return pattern.isEmpty() ? timeToStr(value.toDateTime()) : formatDateTime(pattern, value.toDateTime());
    case DataType::DateTime:
        return pattern.isEmpty() ? dateTimeToStr(value.toDateTime()) : formatDateTime(pattern, value.toDateTime());
    case DataType::Boolean:
        if (!pattern.isEmpty()) {
            // "Yes;No" patterns name the two texts.
            const QStringList parts = pattern.split(QLatin1Char(';'));
            // With "Yes;No", true gives "Yes" and false "No". A pattern without a semicolon leaves
            // false as empty text, since value(1) is then out of range.
            return value.toBool() ? parts.value(0) : parts.value(1);
        }
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case DataType::Blob:
    case DataType::Bytes:
    case DataType::VarBytes:
        // Grids show a fixed marker instead of the content; only the edit form converts the data
        // to text.
        return display ? QStringLiteral("(BLOB)") : value.toString();
    case DataType::Memo:
        return display ? QStringLiteral("(MEMO)") : value.toString();
    default:
        return value.toString();
    }
}

QString Field::displayText() const
{
    if (onGetText) {
        // The cast is needed because the handler takes a non-const Field. A handler must not call
        // displayText() or text() on the same field, as both would call it again without end;
        // value() and formatValue() are the calls to use inside it.
        return onGetText(const_cast<Field &>(*this), true);
    }
    return formatValue(value(), true);
}

QString Field::text() const
{
    if (onGetText) {
        // The false tells the handler that an edit control wants the text, not a display.
        return onGetText(const_cast<Field &>(*this), false);
    }
    return formatValue(value(), false);
}

Variant Field::valueAt(int row) const
{
    return dataSet_ ? dataSet_->valueAt(row, index_) : Variant();
}

QString Field::displayTextAt(int row) const
{
    // Does not ask onGetText, which receives the field but no row number.
    return formatValue(valueAt(row), true);
}

}  // namespace tk
