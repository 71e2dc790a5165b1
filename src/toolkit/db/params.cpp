/*
 * Keeps named, typed values for SQL statements and finds parameter names in SQL text.
 * parseParamNames collects the names, Params::rebuild fits the collection to a list of names while
 * keeping the values already set, and Param::toDb converts a value to the database layer's form
 * according to its data type. Names are compared without regard to case throughout. Params hands
 * out pointers and references into its own vector, so adding, removing or rebuilding can
 * invalidate them.
 */
#include "params.h"

#include "exceptions.h"

namespace tk {

Param::Param(const QString &name, DataType type, ParamType paramType)
    : name_(name), dataType_(type), paramType_(paramType)
{
}

// Converts a value already held to the new type. If that raises ConvertError the value becomes
// null, but the new type stays. bound_ is not touched.
void Param::setDataType(DataType type)
{
    dataType_ = type;
    if (type == DataType::Unknown || value_.isNull()) {
        return;
    }
    try {
        value_ = coerce(value_, type);
    } catch (const ConvertError &) {
        value_ = Variant();
    }
}

// An untyped parameter takes its type from the value; a typed one keeps its type and converts the
// value. A ConvertError from coerce reaches the caller here, with bound_ already set and the
// previous value still in place.
void Param::setValue(const Variant &value)
{
    bound_ = true;
    if (dataType_ == DataType::Unknown) {
        dataType_ = dataTypeOf(value.type());
        value_ = value;
        return;
    }
    value_ = coerce(value, dataType_);
}

// Replaces the declared type instead of converting to it, as the other setAs methods do. An empty
// string is stored as null and so reaches the database as null.
void Param::setAsString(const QString &value)
{
    dataType_ = DataType::String;
    bound_ = true;
    value_ = value.isEmpty() ? Variant() : Variant(value);
}

void Param::setAsFloat(double value)
{
    dataType_ = DataType::Float;
    bound_ = true;
    value_ = Variant(value);
}

void Param::setAsInteger(int value)
{
    dataType_ = DataType::Integer;
    bound_ = true;
    value_ = Variant(value);
}

void Param::setAsDateTime(DateTime value)
{
    dataType_ = DataType::DateTime;
    bound_ = true;
    value_ = Variant::dateTime(value);
}

void Param::setAsBoolean(bool value)
{
    dataType_ = DataType::Boolean;
    bound_ = true;
    value_ = Variant(value);
}

void Param::setAsCurrency(double value)
{
    dataType_ = DataType::Currency;
    bound_ = true;
    // The factory marks the value as currency; the plain constructor for a double is the one
    // setAsFloat uses.
    value_ = Variant::currency(value);
}

// The data type, not the kind of value stored, selects the database form: booleans travel as
// integers, currency and BCD as real numbers, and date, time and date-time all as dates. Null
// comes first, so it yields an empty Value whatever the type.
korva::db::Value Param::toDb() const
{
    if (value_.isNull()) {
        return {};
    }
    switch (dataType_) {
    case DataType::String:
    case DataType::Memo:
        return korva::db::Value::text(value_.toString().toStdString());
    case DataType::SmallInt:
    case DataType::Integer:
    case DataType::Word:
    case DataType::AutoInc:
    case DataType::Boolean:
        return korva::db::Value::integer(value_.toInt64());
    case DataType::Float:
    case DataType::Currency:
    case DataType::BCD:
        return korva::db::Value::real(value_.toDouble());
    case DataType::Date:
    case DataType::Time:
    case DataType::DateTime:
        return korva::db::Value::date(value_.toDateTime());
    case DataType::Blob:
    case DataType::Bytes:
    case DataType::VarBytes: {
        const QByteArray b = value_.toBytes();
        return korva::db::Value::blob(std::vector<unsigned char>(b.begin(), b.end()));
    }
    case DataType::Unknown:
        break;
    }
    // Without a known type the stored value picks its own form.
    return value_.toDb();
}

// Returns the first match, or -1. With duplicate names, later entries cannot be reached by name.
int Params::indexOf(const QString &name) const
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].name().compare(name, Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    return -1;
}

Param *Params::findParam(const QString &name)
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &items_[std::size_t(i)];
}

const Param *Params::findParam(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &items_[std::size_t(i)];
}

Param &Params::paramByName(const QString &name)
{
    Param *p = findParam(name);
    if (!p) {
        throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
    }
    return *p;
}

const Param &Params::paramByName(const QString &name) const
{
    const Param *p = findParam(name);
    if (!p) {
        throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
    }
    return *p;
}

// Appends without looking for an existing parameter of that name. The returned reference holds
// only until the vector next changes.
Param &Params::add(const QString &name, DataType type, ParamType paramType)
{
    items_.emplace_back(name, type, paramType);
    return items_.back();
}

// Reuses a parameter of the same name, whose data type then governs the conversion in setValue. A
// new one starts as Unknown and takes its type from the value.
Param &Params::add(const QString &name, const Variant &value, ParamType paramType)
{
    Param *p = findParam(name);
    if (!p) {
        p = &add(name, DataType::Unknown, paramType);
    }
    p->setParamType(paramType);
    p->setValue(value);
    return *p;
}

// Removes the first match only; an unknown name is ignored.
void Params::remove(const QString &name)
{
    const int i = indexOf(name);
    if (i >= 0) {
        items_.erase(items_.begin() + i);
    }
}

QStringList Params::names() const
{
    QStringList out;
    for (const Param &p : items_) {
        out << p.name();
    }
    return out;
}

// Builds the new list in the order of names. Known parameters keep type and value but take the new
// spelling, and those not listed are dropped: with "ID" set to 7, the list "id", "nome" gives id
// with 7 and a fresh nome.
void Params::rebuild(const QStringList &names)
{
    std::vector<Param> next;
    next.reserve(std::size_t(names.size()));
    for (const QString &name : names) {
        const Param *old = findParam(name);
        if (old) {
            // Copying leaves items_ intact until the end, so a name listed twice finds its old
            // value both times.
            Param kept = *old;
            kept.setName(name);
            next.push_back(kept);
        } else {
            next.emplace_back(name);
        }
    }
    items_ = std::move(next);
}

// Scans the SQL once and returns each name once, in order of first appearance and in its first
// spelling. Colons inside strings, quoted identifiers and comments are skipped: "a = :Id and b =
// ':x' or c = :ID" gives just "Id".
QStringList parseParamNames(const QString &sql)
{
    QStringList names;
    const int n = int(sql.size());
    int i = 0;
    auto isNameChar = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')
               || c == QLatin1Char('#');
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            ++i;
            while (i < n) {
                if (sql.at(i) == QLatin1Char('\'')) {
                    // A doubled quote is an escaped one and does not end the string, as in
                    // 'it''s'.
                    if (i + 1 < n && sql.at(i + 1) == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == QLatin1Char('"')) {
            const int end = int(sql.indexOf(QLatin1Char('"'), i + 1));
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            const int end = int(sql.indexOf(QLatin1Char('\n'), i));
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char(':')) {
            int j = i + 1;
            if (j < n && sql.at(j) == QLatin1Char('"')) {
                const int end = int(sql.indexOf(QLatin1Char('"'), j + 1));
                // A quoted name may hold characters that isNameChar refuses, such as blanks.
                // Without a closing quote, control falls through to the plain scan, which finds no
                // name.
                if (end > j) {
                    const QString name = sql.mid(j + 1, end - j - 1);
                    bool seen = false;
                    for (const QString &s : names) {
                        seen = seen || s.compare(name, Qt::CaseInsensitive) == 0;
                    }
                    if (!seen) {
                        names << name;
                    }
                    i = end + 1;
                    continue;
                }
            }
            while (j < n && isNameChar(sql.at(j))) {
                ++j;
            }
            if (j > i + 1) {
                const QString name = sql.mid(i + 1, j - i - 1);
                bool seen = false;
                for (const QString &s : names) {
                    seen = seen || s.compare(name, Qt::CaseInsensitive) == 0;
                }
                if (!seen) {
                    names << name;
                }
            }
            // j is at least i + 1, so the scan advances even when no name follows the colon.
            i = j;
        } else {
            ++i;
        }
    }
    return names;
}

}  // namespace tk
