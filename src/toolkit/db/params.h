// Named parameters of a statement: each has a name (the bind name without the colon, as
// written), a data type and a value. A Params list also serves as a plain list of named values
// (the shared routine that reads one row into named texts returns one).
#pragma once

#include "datatype.h"
#include "variant.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tk {

enum class ParamType { Unknown, Input, Output, InputOutput, Result };

class Param {
public:
    Param() = default;
    explicit Param(const QString &name, DataType type = DataType::Unknown,
                   ParamType paramType = ParamType::Input);

    const QString &name() const { return name_; }
    void setName(const QString &name) { name_ = name; }
    DataType dataType() const { return dataType_; }
    // Changing the type keeps the value, converted when it can be (else cleared).
    void setDataType(DataType type);
    ParamType paramType() const { return paramType_; }
    void setParamType(ParamType type) { paramType_ = type; }

    const Variant &value() const { return value_; }
    // An untyped parameter takes the type of the value; a typed one converts the value.
    void setValue(const Variant &value);
    bool isNull() const { return value_.isNull(); }
    void clear() { value_ = Variant(); }
    // True once a value (null included) was assigned or a type was set: binding an
    // unassigned, untyped parameter is refused ("No value for parameter 'X'").
    bool isBound() const { return bound_ || dataType_ != DataType::Unknown; }

    // Typed setters also set the data type, as the original platform's did.
    QString asString() const { return value_.toString(); }
    void setAsString(const QString &value);
    double asFloat() const { return value_.toDouble(); }
    void setAsFloat(double value);
    int asInteger() const { return value_.toInt(); }
    void setAsInteger(int value);
    DateTime asDateTime() const { return value_.toDateTime(); }
    void setAsDateTime(DateTime value);
    bool asBoolean() const { return value_.toBool(); }
    void setAsBoolean(bool value);
    double asCurrency() const { return value_.toDouble(); }
    void setAsCurrency(double value);

    // The value as the engine binds it, by the data type.
    korva::db::Value toDb() const;

private:
    QString name_;
    DataType dataType_ = DataType::Unknown;
    ParamType paramType_ = ParamType::Input;
    Variant value_;
    bool bound_ = false;
};

class Params {
public:
    int count() const { return int(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    Param &operator[](int index) { return items_.at(std::size_t(index)); }
    const Param &operator[](int index) const { return items_.at(std::size_t(index)); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // Names compare without regard to case. paramByName throws tk::DatabaseError
    // ("Parameter 'X' not found"); findParam returns nullptr.
    Param &paramByName(const QString &name);
    const Param &paramByName(const QString &name) const;
    Param *findParam(const QString &name);
    const Param *findParam(const QString &name) const;
    int indexOf(const QString &name) const;

    Param &add(const QString &name, DataType type = DataType::Unknown,
               ParamType paramType = ParamType::Input);
    // Convenience for lists of named values: adds (or replaces) an entry.
    Param &add(const QString &name, const Variant &value, ParamType paramType = ParamType::Input);
    void remove(const QString &name);
    void clear() { items_.clear(); }
    QStringList names() const;

    // Rebuilds the list for these names, in this order, keeping type and value of every
    // parameter whose name remains.
    void rebuild(const QStringList &names);

private:
    std::vector<Param> items_;
};

// The bind names of an Oracle statement in order of first use, each once, as written
// (":Empresa" gives "Empresa"); literals, quoted identifiers, comments and ":=" are skipped.
QStringList parseParamNames(const QString &sql);

}  // namespace tk
