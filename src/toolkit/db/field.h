// A field of a query: one result column, read and written on the query's current record
// (or, in the row-indexed reads grids use, on any fetched row). Fields are built when the
// query opens; a field whose name remains after a re-open keeps its object and its settings
// (display format, read-only, required, handlers), so pointers held by controls stay valid.
#pragma once

#include "datatype.h"
#include "variant.h"

#include <QString>

#include <functional>

namespace tk {

class Query;

class Field {
public:
    Field(Query *dataSet, const QString &name, DataType type, int size);
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    Query *dataSet() const { return dataSet_; }
    const QString &fieldName() const { return name_; }
    DataType dataType() const { return dataType_; }
    int size() const { return size_; }  // declared width of text columns, 0 otherwise
    // Declared digits of a NUMBER(p,s) column: precision 0 and scale -1 when the column
    // declares none (a plain NUMBER, an expression).
    int precision() const { return precision_; }
    int scale() const { return scale_; }
    int index() const { return index_; }  // 0-based position among the query's fields
    // The original platform's class name of such a field: "TStringField", "TFloatField",
    // "TDateTimeField", "TIntegerField", "TBlobField", "TMemoField", ...
    QString className() const;
    bool isBlob() const { return isBlobType(dataType_); }

    QString displayLabel() const { return displayLabel_.isEmpty() ? name_ : displayLabel_; }
    void setDisplayLabel(const QString &label) { displayLabel_ = label; }
    // formatFloat patterns for numbers (",0.00", "#0", "00"), formatDateTime patterns for
    // dates ("DD/MM/YYYY HH:NN:SS"); empty for the plain text form.
    QString displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString &format);
    QString editFormat() const { return editFormat_; }
    void setEditFormat(const QString &format) { editFormat_ = format; }
    QString editMask() const { return editMask_; }
    void setEditMask(const QString &mask) { editMask_ = mask; }
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // A required field refuses a post while null ("Field 'X' must have a value").
    bool isRequired() const { return required_; }
    void setRequired(bool required) { required_ = required; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    int displayWidth() const;  // characters a grid column gives it by default
    void setDisplayWidth(int width) { displayWidth_ = width; }

    // Value on the current record: the edit buffer while editing or inserting. Reading a
    // closed or empty query gives null.
    Variant value() const;
    // The value as it was read from the database for the current record (null for a record
    // inserted in this dataset), whatever was edited or posted to the cache since.
    Variant oldValue() const;
    // Writing needs the query in edit or insert ("Dataset not in edit or insert mode"; the
    // data source decides whether a control may put it there) and a writable field ("Field
    // 'X' cannot be modified"). The value is converted to the field's type; the empty text
    // becomes null. Runs onValidate, then stores, then onChange and the change signals.
    void setValue(const Variant &value);
    void clear() { setValue(Variant()); }
    bool isNull() const { return value().isNull(); }

    QString asString() const;  // text form; "" for null
    void setAsString(const QString &value);
    double asFloat() const;    // 0 for null
    void setAsFloat(double value);
    int asInteger() const;
    void setAsInteger(int value);
    DateTime asDateTime() const;
    void setAsDateTime(DateTime value);
    bool asBoolean() const;
    void setAsBoolean(bool value);
    double asCurrency() const { return asFloat(); }
    void setAsCurrency(double value) { setAsFloat(value); }
    QByteArray asBytes() const;
    void setAsBytes(const QByteArray &value);
    Variant asVariant() const { return value(); }
    void setAsVariant(const Variant &value) { setValue(value); }

    // Text shown by display controls and grids (display format applied); "" for null.
    QString displayText() const;
    // Text an edit control starts editing with (edit format, else the plain text form).
    QString text() const;
    void setText(const QString &value) { setAsString(value); }
    // The same texts for a fetched row, without moving the cursor (grids).
    QString displayTextAt(int row) const;
    Variant valueAt(int row) const;

    // Blob fields: set when the value was written on the current record since it was last
    // posted, cancelled or scrolled to.
    bool isModified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // Handlers: onValidate runs before a new value is stored (throw to refuse it);
    // onChange after. onGetText replaces displayText() when set.
    std::function<void(Field &, const Variant &newValue)> onValidate;
    std::function<void(Field &)> onChange;
    std::function<QString(Field &, bool displayText)> onGetText;

    // The text form of a value of this field's kind with the display format applied.
    QString formatValue(const Variant &value, bool display = true) const;

private:
    friend class Query;
    Query *dataSet_;
    QString name_;
    DataType dataType_;
    int size_;
    int precision_ = 0;
    int scale_ = -1;
    int index_ = 0;
    QString displayLabel_;
    QString displayFormat_;
    QString editFormat_;
    QString editMask_;
    bool readOnly_ = false;
    bool required_ = false;
    bool visible_ = true;
    bool modified_ = false;
    int displayWidth_ = 0;
};

}  // namespace tk
