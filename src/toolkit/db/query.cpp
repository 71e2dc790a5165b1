/*
 * Runs a statement and presents its result as an editable, scrollable set of records. open() has
 * the statement run through runEngine(), packs the first rowset into compact blocks and keeps the
 * cursor, from which ensureRow() and fetchRows() bring later rows as navigation reaches them.
 * Edits collect in buffer_, and post() moves them into the current row, writing them at once
 * through runUpdate() or, with cached updates, marking the row for applyUpdates(), after which
 * commitUpdates() or cancelUpdates() settles the marks. The work handed to runEngine() uses
 * locals, and the dataset takes over the results afterwards, because it can be closed or destroyed
 * during the wait.
 */
#include "query.h"

#include "toolkit/i18n/mensagens.h"

#include "database.h"
#include "datasource.h"
#include "exceptions.h"
#include "statementrunner.h"
#include "updatesql.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <limits>
#include <memory>

namespace tk {

// A row in one block: a 16-byte header, then its values packed as read (numbers in as few bytes
// as they need, text in one byte a character where it fits), so a catalogue read to its end costs
// little more than its values. A row changed here (edited, inserted, written) keeps its values
// unpacked beside the block, with what the database holds when that differs.
struct Query::Row {
    // The unpacked side of a row, created by change() on the first modification. While it exists,
    // value() and columns() answer from here; the packed block stays as read and supplies the
    // original values for as long as storedIsPacked is set.
    struct Changed {
        std::vector<Variant> values;
        std::unique_ptr<std::vector<Variant>> stored;  // as the database holds it, when it differs
        bool storedIsPacked = false;                   // ... and that is what was read
        // When set, seq replaces readSeq as the row's place in the read order. It is a double so
        // that a record inserted here can stand between two read ones, for instance at 4.5.
        bool hasSeq = false;
        double seq = -1;
    };

    // Changed* with the status (2 bits) and "in the database" (1 bit) in its alignment bits.
    std::uintptr_t changedAndFlags = 0;
    // A block is born with one reference, for whoever called pack() or inserted(). Copying a
    // RowRef adds one and release() takes one away, freeing the block at zero. The count is a
    // plain integer, so two threads must not change the references of one row at the same time.
    std::uint32_t refs = 1;
    // Place in the order of reading, given by appendRows(); cancelUpdates() sorts by it to put
    // deleted rows back where they were.
    std::uint32_t readSeq = 0;
    // The packed values follow: the column count, for more than a few columns a table of each
    // value's offset, then one tagged value per column.

    // `body` is scratch space the caller may reuse from row to row (no thread_local here: it would
    // keep the plug-in from being unloaded).
    static Row *pack(const std::vector<Variant> &values, std::vector<unsigned char> &body);
    static Row *inserted(std::size_t columns);
    static void release(Row *row) noexcept;

    // A Changed is aligned to at least 8 bytes, so the low three bits of its address are zero and
    // can hold the flags. The mask removes them: a row just read with no changes may hold the
    // value 4, only the database bit, and this still gives nullptr.
    Changed *changed() const { return reinterpret_cast<Changed *>(changedAndFlags & ~std::uintptr_t(7)); }
    UpdateStatus status() const { return UpdateStatus(changedAndFlags & 3); }
    // Only two bits are available, so the values of UpdateStatus must stay within 0 to 3; a larger
    // one would spill into the database bit and the pointer.
    void setStatus(UpdateStatus s) { changedAndFlags = (changedAndFlags & ~std::uintptr_t(3)) | std::uintptr_t(s); }
    bool inDatabase() const { return changedAndFlags & 4; }
    void setInDatabase() { changedAndFlags |= 4; }
    double seq() const
    {
        const Changed *c = changed();
        return c && c->hasSeq ? c->seq : double(readSeq);
    }
    // Goes through change(), so giving a row a new place also unpacks its values.
    void setSeq(double seq)
    {
        Changed &c = change();
        c.hasSeq = true;
        c.seq = seq;
    }

    std::size_t columns() const;
    Variant value(std::size_t index) const;
    std::vector<Variant> values() const;
    void setValues(std::vector<Variant> values) { change().values = std::move(values); }
    void setValue(std::size_t index, Variant v) { change().values.at(index) = std::move(v); }

    // As read from the database; none for a record not yet written.
    bool hasOriginal() const { return inDatabase(); }
    Variant originalValue(std::size_t index) const;
    std::vector<Variant> originalValues() const;
    // Before the values change while the database still holds the old ones.
    void keepOriginal();
    // The values are what the database holds now.
    void written();
    // Back to what the database holds.
    void restoreOriginal();

private:
    // The body starts right behind the 16-byte header, in the same allocation. Only pack() creates
    // that layout, so a Row made any other way would have nothing to read here.
    const unsigned char *packed() const { return reinterpret_cast<const unsigned char *>(this + 1); }
    Variant packedValue(std::size_t index) const;
    std::vector<Variant> packedValues() const;
    Changed &change();
};

namespace {

// The packed form. Tags: what kind of value follows.
enum PackTag : unsigned char {
    // A tag written by packValue() needs its case in both unpackValue() and skipValue(). If
    // skipValue() got a length wrong, the values after it in a row would be read from the wrong
    // place.
    TagNull,
    TagWhole,     // a Double holding a whole number: zigzag varint
    TagReal,      // a Double: 8 bytes
    TagInteger,   // Integer, zigzag varint
    TagSmallInt,  // SmallInt, zigzag varint
    TagByte,      // Byte, varint
    TagBoolean,   // Boolean, one byte
    TagCurrency,  // 8 bytes
    TagDateTime,  // 8 bytes
    TagLatin1,    // String of characters below 256: varint length, one byte each
    TagUtf16,     // String: varint length, two bytes each
    TagBlob       // varint length, the bytes
};

// Rows of at most this many columns are read value by value; wider ones carry offsets.
constexpr std::size_t kSequentialColumns = 4;

// Writes seven bits per byte, lowest first, with the top bit set on each byte but the last. 300
// becomes AC 02: its low seven bits are 2C, marked with 80, and the remaining 2 fits in one byte.
// Values below 128 take one byte.
void putVarint(std::vector<unsigned char> &out, std::uint64_t v)
{
    while (v >= 0x80) {
        out.push_back(static_cast<unsigned char>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<unsigned char>(v));
}

// Reads back what putVarint() wrote and leaves p on the byte after it: AC 02 gives 44 + (2 << 7) =
// 300. It stops only at a byte below 80 hex, so p must stand at the start of a varint.
std::uint64_t getVarint(const unsigned char *&p)
{
    std::uint64_t v = 0;
    int shift = 0;
    while (*p & 0x80) {
        v |= std::uint64_t(*p++ & 0x7f) << shift;
        shift += 7;
    }
    v |= std::uint64_t(*p++) << shift;
    return v;
}

// Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. Without it -1 would have all 64 bits set and take ten bytes.
std::uint64_t zigzag(std::int64_t v) { return (std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63); }
// Undoes zigzag(): the lowest bit says whether to flip the rest. For 5, 5 >> 1 is 2, and 2 ^ -1
// gives -3.
std::int64_t unzigzag(std::uint64_t v) { return std::int64_t(v >> 1) ^ -std::int64_t(v & 1); }

// Copies the eight bytes in the machine's own order, which is enough because blocks are only read
// back in this process. Both directions use memcpy since a value can start at any byte of the
// block, not just at an aligned one.
void putDouble(std::vector<unsigned char> &out, double d)
{
    unsigned char b[sizeof d];
    std::memcpy(b, &d, sizeof d);
    out.insert(out.end(), b, b + sizeof d);
}

double getDouble(const unsigned char *&p)
{
    double d;
    std::memcpy(&d, p, sizeof d);
    p += sizeof d;
    return d;
}

// Appends a tag and the payload it calls for. The tag preserves the kind of the value as well as
// its content, so an Integer 5 and a Double 5 come back as different types although both are
// stored as a zigzag varint.
void packValue(std::vector<unsigned char> &out, const Variant &v)
{
    switch (v.type()) {
    case VarType::Null:
        out.push_back(TagNull);
        return;
    case VarType::Double: {
        const double d = v.toDouble();
        // Whole numbers within a double's exact range, not -0.
        if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0 && !(d == 0 && std::signbit(d))) {
            // 1250.0 becomes zigzag 2500, two bytes of varint and three with the tag, instead of
            // nine as a TagReal. A negative zero is kept out because an integer has no such value
            // and its sign would be lost.
            out.push_back(TagWhole);
            putVarint(out, zigzag(std::int64_t(d)));
        } else {
            // Fractions and -0 arrive here, and so do NaN, which is unequal to its own floor, and
            // the infinities, which fail the range test; all keep their exact bits.
            out.push_back(TagReal);
            putDouble(out, d);
        }
        return;
    }
    case VarType::Integer:
        out.push_back(TagInteger);
        putVarint(out, zigzag(v.toInt64()));
        return;
    case VarType::SmallInt:
        out.push_back(TagSmallInt);
        putVarint(out, zigzag(v.toInt64()));
        return;
    case VarType::Byte:
        out.push_back(TagByte);
        // A Byte has no sign, so it goes without zigzag; values up to 127 then take a single byte.
        putVarint(out, std::uint64_t(v.toInt64()));
        return;
    case VarType::Boolean:
        out.push_back(TagBoolean);
        out.push_back(v.toBool() ? 1 : 0);
        return;
    case VarType::Currency:
        out.push_back(TagCurrency);
        putDouble(out, v.toDouble());
        return;
    case VarType::DateTime:
        out.push_back(TagDateTime);
        putDouble(out, v.toDateTime());
        return;
    case VarType::String: {
        const QString text = v.toString();
        const char16_t *c = reinterpret_cast<const char16_t *>(text.constData());
        const std::size_t n = std::size_t(text.size());
        // One wide character makes the whole text two bytes each. "São" stays narrow, since ã is
        // below 256, and takes five bytes with tag and length; a text with a euro sign (U+20AC)
        // does not. Empty text counts as narrow and is stored with length 0, which keeps it
        // distinct from null.
        const bool narrow = std::all_of(c, c + n, [](char16_t ch) { return ch < 0x100; });
        out.push_back(narrow ? TagLatin1 : TagUtf16);
        putVarint(out, n);
        if (narrow) {
            for (std::size_t i = 0; i < n; ++i) {
                out.push_back(static_cast<unsigned char>(c[i]));
            }
        } else {
            const auto *b = reinterpret_cast<const unsigned char *>(c);
            out.insert(out.end(), b, b + 2 * n);
        }
        return;
    }
    case VarType::Blob: {
        const QByteArray bytes = v.toBytes();
        out.push_back(TagBlob);
        putVarint(out, std::size_t(bytes.size()));
        out.insert(out.end(), bytes.constData(), bytes.constData() + bytes.size());
        return;
    }
    }
}

// Expects p on a tag and builds the value that packValue() was given. The narrowing casts lose
// nothing, because the tag records the type the number came from.
Variant unpackValue(const unsigned char *p)
{
    switch (PackTag(*p++)) {
    case TagNull:
        return {};
    case TagWhole:
        return Variant::real(double(unzigzag(getVarint(p))));
    case TagReal:
        return Variant::real(getDouble(p));
    case TagInteger:
        return Variant::integer(std::int32_t(unzigzag(getVarint(p))));
    case TagSmallInt:
        return Variant::smallInt(std::int16_t(unzigzag(getVarint(p))));
    case TagByte:
        return Variant::byte(std::uint8_t(getVarint(p)));
    case TagBoolean:
        return Variant::boolean(*p != 0);
    case TagCurrency:
        return Variant::currency(getDouble(p));
    case TagDateTime:
        return Variant::dateTime(getDouble(p));
    case TagLatin1: {
        const auto n = qsizetype(getVarint(p));
        return Variant::string(QString::fromLatin1(reinterpret_cast<const char *>(p), n));
    }
    case TagUtf16: {
        const auto n = qsizetype(getVarint(p));
        QString text(n, Qt::Uninitialized);
        // The characters may start at an odd address in the block, so they are copied as bytes
        // rather than read through a char16_t pointer.
        std::memcpy(text.data(), p, std::size_t(n) * 2);
        return Variant::string(text);
    }
    case TagBlob: {
        const auto n = qsizetype(getVarint(p));
        return Variant::blob(QByteArray(reinterpret_cast<const char *>(p), n));
    }
    }
    return {};
}

// Steps over one packed value.
const unsigned char *skipValue(const unsigned char *p)
{
    switch (PackTag(*p++)) {
    case TagNull:
        return p;
    case TagWhole:
    case TagInteger:
    case TagSmallInt:
    case TagByte:
        getVarint(p);
        return p;
    case TagBoolean:
        return p + 1;
    case TagReal:
    case TagCurrency:
    case TagDateTime:
        return p + 8;
    case TagLatin1:
    case TagBlob: {
        // The length is read in a statement of its own because getVarint() moves p; only after
        // that does p stand on the first content byte, from which n is counted.
        const std::uint64_t n = getVarint(p);
        return p + n;
    }
    case TagUtf16: {
        const std::uint64_t n = getVarint(p);
        return p + 2 * n;
    }
    }
    return p;
}

}  // namespace

// Builds the body in the scratch vector, then allocates header and body in one block of the exact
// size. The body is the column count, a table of 32-bit offsets when there are more than four
// columns, and the tagged values. Offsets count from the start of the body: with five columns the
// count takes 1 byte and the table 20, so the first offset is 21.
Query::Row *Query::Row::pack(const std::vector<Variant> &values, std::vector<unsigned char> &body)
{
    static_assert(sizeof(Row) == 16, "a row's header is counted in every row a dataset holds");
    static_assert(alignof(Changed) >= 8, "the row keeps its flags in the pointer's low bits");
    body.clear();
    const std::size_t n = values.size();
    putVarint(body, n);
    const std::size_t table = body.size();
    if (n > kSequentialColumns) {
        body.resize(table + n * sizeof(std::uint32_t));
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (n > kSequentialColumns) {
            const auto offset = std::uint32_t(body.size());
            // The table is addressed through body.data() afresh each time, since packValue()
            // appends to the vector and may move its storage.
            std::memcpy(body.data() + table + i * sizeof offset, &offset, sizeof offset);
        }
        packValue(body, values[i]);
    }
    // Taken from the global operator new because the size is not that of a Row; release() has to
    // free it in the matching way.
    void *block = ::operator new(sizeof(Row) + body.size());
    Row *row = new (block) Row;
    std::memcpy(row + 1, body.data(), body.size());
    return row;
}

// A new record has an empty packed body, and its values, all null at first, live in Changed from
// the start. It is not marked as in the database, so change() leaves storedIsPacked unset and the
// empty body is not mistaken for original values. Its seq stays at -1 until commitUpdates()
// assigns a place.
Query::Row *Query::Row::inserted(std::size_t columns)
{
    std::vector<unsigned char> body;
    Row *row = pack({}, body);
    Changed &c = row->change();
    c.values.assign(columns, Variant());
    c.hasSeq = true;
    row->setStatus(UpdateStatus::Inserted);
    return row;
}

// Accepts null. The last reference frees the Changed first, while the pointer can still be read
// from the header, then ends the Row by an explicit destructor call, as the memory did not come
// from a plain new.
void Query::Row::release(Row *row) noexcept
{
    if (row && --row->refs == 0) {
        delete row->changed();
        row->~Row();
        ::operator delete(row);
    }
}

Query::RowRef::RowRef(const RowRef &other) noexcept : row_(other.row_)
{
    if (row_) {
        ++row_->refs;
    }
}

Query::RowRef::~RowRef() { Row::release(row_); }

// Unpacks the row on first use and returns the same Changed afterwards. For a row from the
// database it also notes that the packed block holds the stored values, so no second copy of them
// is needed.
Query::Row::Changed &Query::Row::change()
{
    if (Changed *c = changed()) {
        return *c;
    }
    auto *c = new Changed;
    c->values = packedValues();
    if (inDatabase()) {
        c->storedIsPacked = true;
    }
    // Or-ing the address in preserves the flags, because the address has zeros where they are and
    // the pointer bits were empty until now.
    changedAndFlags |= reinterpret_cast<std::uintptr_t>(c);
    return *c;
}

std::size_t Query::Row::columns() const
{
    if (const Changed *c = changed()) {
        return c->values.size();
    }
    const unsigned char *p = packed();
    return std::size_t(getVarint(p));
}

// Finds one value without unpacking the others. Rows of up to four columns are walked with
// skipValue(); wider ones jump through the offset table, so reading column 80 costs no more than
// reading column 1. An index beyond the columns throws std::out_of_range.
Variant Query::Row::packedValue(std::size_t index) const
{
    const unsigned char *p = packed();
    const std::size_t n = std::size_t(getVarint(p));
    if (index >= n) {
        throw std::out_of_range("row value");
    }
    if (n > kSequentialColumns) {
        std::uint32_t offset;
        std::memcpy(&offset, p + index * sizeof offset, sizeof offset);
        // Counted from packed(), not from p, which has already moved past the column count.
        return unpackValue(packed() + offset);
    }
    for (std::size_t i = 0; i < index; ++i) {
        p = skipValue(p);
    }
    return unpackValue(p);
}

// Reads the values in sequence, so the offset table of a wide row is merely stepped over.
// unpackValue() works on its own copy of p, hence the separate skipValue() to reach the next one.
std::vector<Variant> Query::Row::packedValues() const
{
    const unsigned char *p = packed();
    const std::size_t n = std::size_t(getVarint(p));
    if (n > kSequentialColumns) {
        p += n * sizeof(std::uint32_t);
    }
    std::vector<Variant> r;
    r.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        r.push_back(unpackValue(p));
        p = skipValue(p);
    }
    return r;
}

Variant Query::Row::value(std::size_t index) const
{
    if (const Changed *c = changed()) {
        return c->values.at(index);
    }
    return packedValue(index);
}

std::vector<Variant> Query::Row::values() const
{
    if (const Changed *c = changed()) {
        return c->values;
    }
    return packedValues();
}

// The original is in one of three places: the packed block for a row not changed since it was
// read, the stored copy when the row was written here and then changed again, or the current
// values when nothing has changed since that write.
Variant Query::Row::originalValue(std::size_t index) const
{
    const Changed *c = changed();
    if (!c || c->storedIsPacked) {
        return packedValue(index);
    }
    return c->stored ? c->stored->at(index) : c->values.at(index);
}

std::vector<Variant> Query::Row::originalValues() const
{
    const Changed *c = changed();
    if (!c || c->storedIsPacked) {
        return packedValues();
    }
    return c->stored ? *c->stored : c->values;
}

// Must run before setValues(). For a row as read, change() has already pointed at the packed
// block. For one written since, the block is out of date, so the values are copied, and only once:
// with B in the database and edits to C and then D, the stored copy remains B.
void Query::Row::keepOriginal()
{
    if (!inDatabase()) {
        return;
    }
    Changed &c = change();
    if (!c.storedIsPacked && !c.stored) {
        c.stored = std::make_unique<std::vector<Variant>>(c.values);
    }
}

// Call it after setValues(), as it declares the present values to be the stored ones. Dropping
// both older sources matters: a later originalValues() would otherwise return what was there
// before the write. A row without Changed already agrees with its block.
void Query::Row::written()
{
    if (Changed *c = changed()) {
        c->stored.reset();
        c->storedIsPacked = false;
    }
    setInDatabase();
}

// Puts the values back but leaves the status to the caller. The Changed object stays, and with it
// a seq given by commitUpdates(), so the row also keeps its place.
void Query::Row::restoreOriginal()
{
    Changed *c = changed();
    if (!c) {
        return;
    }
    if (c->stored) {
        c->values = std::move(*c->stored);
        c->stored.reset();
    } else if (c->storedIsPacked) {
        c->values = packedValues();
    }
}

namespace {

// The engine reports the kind of each column; numbers become doubles, as the connection
// settings of the original platform delivered them.
DataType dataTypeOfColumn(korva::db::ValueType type)
{
    using korva::db::ValueType;
    // Integer and Double both become Float, so a field keeps one kind whatever mix of numbers its
    // rows hold. A column reported as Null becomes Unknown, which open() settles from the first
    // value it finds.
    switch (type) {
    case ValueType::Integer:
    case ValueType::Double:
        return DataType::Float;
    case ValueType::Text:
        return DataType::String;
    case ValueType::Date:
        return DataType::DateTime;
    case ValueType::Blob:
        return DataType::Blob;
    case ValueType::Null:
        break;
    }
    return DataType::Unknown;
}

// Brings a value to the kind of its field: numbers to doubles for Float, anything but text to text
// for String. Null passes through, and so does a value in a Float column that is not a number.
Variant fieldValueFromDb(const korva::db::Value &raw, DataType type)
{
    Variant v = Variant::fromDb(raw);
    if (v.isNull()) {
        return v;
    }
    switch (type) {
    case DataType::Float:
        return v.isNumeric() ? Variant(v.toDouble()) : v;
    case DataType::String:
        return v.type() == VarType::String ? v : Variant(v.toString());
    default:
        return v;
    }
}

}  // namespace

Query::Query(QObject *parent) : QObject(parent) {}

Query::~Query()
{
    // The owner of the handlers may already be half destroyed: closing runs none of them.
    beforeClose = nullptr;
    afterClose = nullptr;
    if (busy_) {
        // Destroyed from the event loop of its own wait: the statement is stopped and the
        // waiting call, which holds what the statement uses, ends with tk::Abort.
        if (const std::shared_ptr<RunningStatement> running = running_.lock()) {
            running->cancel();
        }
    }
    try {
        close();
    } catch (...) {
        // A handler failing while the owner goes away has nobody left to tell.
        cursor_.reset();
    }
    // The sources outlive the dataset and hold a plain pointer to it, which is cleared here.
    for (DataSource *source : sources_) {
        source->dataSet_ = nullptr;
    }
    if (database_) {
        database_->detach(this);
    }
}

// ---------------------------------------------------------------- statement

void Query::setSql(const QStringList &lines)
{
    // The rows on hand belong to the old statement, so the dataset closes before taking the new
    // one. Parameters whose names appear again keep their type and value through rebuild().
    close();
    sql_ = lines;
    params_.rebuild(parseParamNames(sql_.join(QLatin1Char('\n'))));
}

void Query::addSql(const QString &line)
{
    // Goes through setSql(), so each added line closes the dataset and parses the whole text
    // again; values already given to parameters of earlier lines are kept.
    QStringList lines = sql_;
    lines << line;
    setSql(lines);
}

QString Query::sqlText() const
{
    QString text;
    for (const QString &line : sql_) {
        text += line + QLatin1Char('\n');
    }
    return text;
}

void Query::setSqlText(const QString &text)
{
    QString t = text;
    // The pairs go first: replacing single carriage returns before them would turn each "\r\n"
    // into two line breaks and add empty lines.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.endsWith(QLatin1Char('\n'))) {
        // One final line break ends the last line and does not start another, so "SELECT 1\nFROM
        // DUAL\n" gives two lines. This also matches sqlText(), which ends each line with a break.
        t.chop(1);
    }
    setSql(t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n')));
}

void Query::setDatabaseName(const QString &name)
{
    if (isActive()) {
        throw DatabaseError(QStringLiteral("%1: Cannot perform this operation on an open dataset")
                                .arg(objectName()));
    }
    databaseName_ = name;
    // Forgets the database found under the old name, so that the next use looks up the new one.
    database_ = nullptr;
}

// Looks the name up on each call and connects the database if it is not connected yet, so a first
// open() or execSql() may also carry the cost and the errors of connecting.
Database *Query::resolveDatabase()
{
    Database *db = Database::find(databaseName_);
    if (!db) {
        throw DatabaseError(QStringLiteral("%1: Unknown database: %2").arg(objectName(), databaseName_));
    }
    if (!db->isConnected()) {
        db->open();
    }
    database_ = db;
    return db;
}

// Goes by the names the engine found in the statement, not by the list, so entries of Params that
// the statement does not use are ignored. A parameter set to null counts as bound; only one with
// neither value nor type is refused.
void Query::bindParams(korva::db::Statement &statement, const Params &params, const QString &owner)
{
    for (const std::string &engineName : statement.paramNames()) {
        const QString name = QString::fromStdString(engineName);
        const Param *p = params.findParam(name);
        if (!p) {
            continue;  // the engine reports the unbound name (ORA-01008)
        }
        if (!p->isBound()) {
            throw DatabaseError(QStringLiteral("%1: No value for parameter '%2'").arg(owner, p->name()));
        }
        statement.bind(engineName, p->toDb());
    }
}

// The gate for the dataset's calls to the engine, one at a time. The event loop may run during the
// wait, so afterwards it asks, in this order, whether the dataset still exists, whether it was
// closed meanwhile, and whether the work failed. The first two end in Abort, whatever became of
// the statement.
void Query::runEngine(Database &db, const QString &what, const std::function<void()> &work)
{
    if (busy_) {
        throw DatabaseError(
            QStringLiteral("%1: Aguarde o fim da operação em andamento no banco de dados.").arg(objectName()));
    }
    const QPointer<Query> self(this);
    // close() raises the counter when it is called during the wait. A different number afterwards
    // means the results belong to a dataset that was closed, and they must not be taken over.
    const std::uint64_t closings = closings_;
    busy_ = true;
    std::exception_ptr error;
    try {
        runStatement(db.sessionPtr(), what, work, &running_);
    } catch (...) {
        // Held back rather than passed on at once, because busy_ has to be cleared first and a
        // destroyed or closed dataset takes precedence over the error.
        error = std::current_exception();
    }
    if (!self) {
        // The dataset is gone, so no member may be touched from here on, not even busy_. Callers
        // that catch Abort have to respect the same rule.
        throw Abort();
    }
    busy_ = false;
    running_.reset();
    if (closings != closings_) {
        throw Abort();
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

// Taken before a read so that readRows() works from a copy and not from fields_.
std::vector<DataType> Query::fieldTypes() const
{
    std::vector<DataType> types;
    types.reserve(fields_.size());
    for (const auto &f : fields_) {
        types.push_back(f->dataType_);
    }
    return types;
}

// Returns true once the statement is exhausted and closed; false only says that count rows were
// read. With 40 rows and a count of 20, the first two calls return false and a third reads nothing
// and returns true.
bool Query::readRows(korva::db::Statement &statement, const std::vector<DataType> &types, int count,
                     std::vector<RowRef> &out)
{
    const std::size_t columns = types.size();
    std::vector<Variant> values;
    values.reserve(columns);
    std::vector<unsigned char> packed;
    for (int got = 0; got < count; ++got) {
        if (!statement.fetch()) {
            statement.close();
            return true;
        }
        values.clear();
        for (std::size_t c = 0; c < columns; ++c) {
            values.push_back(fieldValueFromDb(statement.value(int(c)), types[c]));
        }
        RowRef row(Row::pack(values, packed));
        row->setInDatabase();
        out.push_back(std::move(row));
    }
    return false;
}

void Query::appendRows(std::vector<RowRef> &rows)
{
    for (auto &row : rows) {
        // Numbered in order of arrival, which is what lets cancelUpdates() rebuild that order
        // after rows were removed.
        row->readSeq = std::uint32_t(nextSeq_++);
        rows_.push_back(std::move(row));
        ++rowsRead_;
    }
    rows.clear();
}

namespace {

// An UPDATE or DELETE statement, comments aside; a block decides for itself what its rows mean.
bool changesRowsDirectly(const QStringList &statement)
{
    // Joined by line breaks so that a "--" comment ends with its own line instead of swallowing
    // the rest of the statement.
    QString text = statement.join(QLatin1Char('\n'));
    static const QRegularExpression comments(QStringLiteral("/\\*.*?\\*/|--[^\\n]*"),
                                             QRegularExpression::DotMatchesEverythingOption);
    text.remove(comments);
    static const QRegularExpression verb(QStringLiteral("^\\s*(UPDATE|DELETE)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return verb.match(text).hasMatch();
}

}  // namespace

// ---------------------------------------------------------------- open and close

void Query::open()
{
    if (isActive()) {
        return;
    }
    if (beforeOpen) {
        // Called before the statement and its parameters are copied below, so a handler can still
        // set them for this open.
        beforeOpen(*this);
    }
    Database *db = resolveDatabase();
    // The statement, its first rowset and the conversion of its values in one call of the
    // runner; this dataset changes only once that succeeded, so a failed or cancelled open
    // leaves it closed with its statement, ready to open again.
    const std::shared_ptr<korva::db::Session> session = db->sessionPtr();
    const std::string text = sql_.join(QLatin1Char('\n')).toStdString();
    const Params params = params_;
    const QString owner = objectName();
    const int rowset = db->rowsetSize();
    std::shared_ptr<korva::db::Statement> statement;
    std::vector<korva::db::ColumnInfo> columns;
    std::vector<RowRef> first;
    bool ended = false;
    runEngine(*db, QStringLiteral("Lendo os registros"), [&] {
        statement = session->prepare(text);
        bindParams(*statement, params, owner);
        statement->execute();
        if (!statement->isQuery()) {
            throw DatabaseError(QStringLiteral("%1: Error creating cursor handle").arg(owner));
        }
        columns = statement->columns();
        std::vector<DataType> types;
        for (const korva::db::ColumnInfo &column : columns) {
            types.push_back(dataTypeOfColumn(column.type));
        }
        ended = readRows(*statement, types, rowset, first);
    });
    try {
        buildFields(columns);
        describeComputedColumns(db);
    } catch (...) {
        // Only the local statement is touched: describeComputedColumns() makes an engine call of
        // its own, and an Abort from it can mean that the dataset no longer exists.
        statement->close();
        throw;
    }
    // Without a cursor, ensureRow() and fetchAll() know that no further rows exist; a short result
    // is complete after this first call.
    cursor_ = ended ? nullptr : statement;
    rows_.clear();
    deleted_.clear();
    rowsRead_ = 0;
    // Must be reset before appendRows(), which numbers the rows from it.
    nextSeq_ = 0;
    appendRows(first);
    db->attach(this);
    if (cursor_) {
        db->scheduleIdleRelease();
    }
    // Columns whose kind the engine could not tell take the kind of their first value.
    for (auto &f : fields_) {
        if (f->dataType_ == DataType::Unknown) {
            // String is the fallback when no row of the first rowset has a value in this column.
            DataType t = DataType::String;
            for (const auto &row : rows_) {
                const Variant v = row->value(std::size_t(f->index_));
                if (!v.isNull()) {
                    const DataType dt = dataTypeOf(v.type());
                    t = isNumericType(dt) ? DataType::Float : dt;
                    break;
                }
            }
            f->dataType_ = t;
            for (auto &row : rows_) {
                const std::size_t i = std::size_t(f->index_);
                const Variant v = row->value(i);
                if (t == DataType::Float && v.isNumeric() && v.type() != VarType::Double) {
                    // Read this way: packed again rather than marked as changed.
                    std::vector<Variant> values = row->values();
                    values[i] = Variant(v.toDouble());
                    std::vector<unsigned char> packed;
                    RowRef repacked(Row::pack(values, packed));
                    repacked->setInDatabase();
                    // A newly packed row starts with readSeq 0. Without this copy it would sort to
                    // the front when cancelUpdates() restores the order.
                    repacked->readSeq = row->readSeq;
                    row = std::move(repacked);
                }
            }
        }
    }
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    modified_ = false;
    // Rows, position and flags are complete by now, since the signals and handlers below may read
    // the dataset at once.
    state_ = DataSetState::Browse;
    emit stateChanged(state_);
    emit dataSetChanged();
    if (afterOpen) {
        afterOpen(*this);
    }
    if (!rows_.empty() && afterScroll) {
        afterScroll(*this);
    }
}

// Matches columns to the previous fields by name and reuses those objects, so pointers to a field
// and settings not touched here survive closing and reopening. What the statement describes is
// refreshed: type, size, digits and index.
void Query::buildFields(const std::vector<korva::db::ColumnInfo> &columns)
{
    std::vector<std::unique_ptr<Field>> next;
    next.reserve(columns.size());
    for (const korva::db::ColumnInfo &column : columns) {
        const QString name = QString::fromStdString(column.name);
        const DataType type = dataTypeOfColumn(column.type);
        std::unique_ptr<Field> field;
        for (auto &old : fields_) {
            if (old && old->name_.compare(name, Qt::CaseInsensitive) == 0) {
                // Moving the field out leaves an empty slot, which the check on old skips. When
                // two columns share a name, the second therefore gets another field instead of the
                // same one.
                field = std::move(old);
                break;
            }
        }
        if (field) {
            field->name_ = name;
            field->dataType_ = type;
            field->size_ = column.size;
            field->modified_ = false;
        } else {
            field = std::make_unique<Field>(this, name, type, column.size);
        }
        field->precision_ = column.precision;
        field->scale_ = column.scale;
        field->index_ = int(next.size());
        next.push_back(std::move(field));
    }
    // Fields whose column is no longer in the result are destroyed here, and pointers to them end
    // with that. fieldList_ only borrows, so it is rebuilt right after.
    fields_ = std::move(next);
    fieldList_.clear();
    for (auto &f : fields_) {
        fieldList_.push_back(f.get());
    }
}

namespace {

// The table an update statement writes: the name after UPDATE or INSERT INTO, comments aside.
QString tableWritten(const QStringList &statement)
{
    QString text = statement.join(QLatin1Char(' '));
    static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"));
    text.remove(comment);
    // The name may carry a schema: "UPDATE VENDAS.PEDIDO P SET" gives "VENDAS.PEDIDO". Any other
    // kind of statement gives empty text, on which describeComputedColumns() turns to the insert
    // statement.
    static const QRegularExpression target(QStringLiteral("^\\s*(?:UPDATE|INSERT\\s+INTO)\\s+([\\w$#.]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return target.match(text).captured(1);
}

}  // namespace

// A column the statement computes (NVL(P.PREFIXO, 'DIFAL NF:') PREFIXO) comes without its
// declared width or digits, which Oracle would have described from the column. The column of
// the same name in the table the query saves into is where the value goes, so it gives them:
// controls limit what is typed by them.
void Query::describeComputedColumns(Database *db)
{
    // Size 0 for text and a negative scale for numbers mark what the engine could not tell. The
    // table is asked only when some field lacks this and an update object names a table, which
    // spares most opens the extra statement.
    const bool unknown = std::any_of(fields_.begin(), fields_.end(), [](const std::unique_ptr<Field> &f) {
        return (f->dataType_ == DataType::String && f->size_ == 0) || (f->dataType_ == DataType::Float && f->scale_ < 0);
    });
    if (!unknown || !updateObject_) {
        return;
    }
    QString table = tableWritten(updateObject_->modifySql());
    if (table.isEmpty()) {
        table = tableWritten(updateObject_->insertSql());
    }
    if (table.isEmpty()) {
        return;
    }
    std::vector<korva::db::ColumnInfo> columns;
    const std::shared_ptr<korva::db::Session> session = db->sessionPtr();
    // The condition matches no row; only the column descriptions are wanted.
    const std::string probeText = QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table).toStdString();
    try {
        runEngine(*db, QStringLiteral("Lendo a descrição da tabela"), [&] {
            std::unique_ptr<korva::db::Statement> probe = session->prepare(probeText);
            probe->execute();
            columns = probe->columns();
        });
    } catch (const Abort &) {
        // Abort means the dataset was closed or destroyed during the wait, so open() has to end as
        // well instead of carrying on without widths.
        throw;
    } catch (const std::exception &) {
        // A table this session cannot read leaves the widths unknown, as they were.
        return;
    }
    for (const korva::db::ColumnInfo &column : columns) {
        Field *f = findField(QString::fromStdString(column.name));
        if (!f) {
            continue;
        }
        // Only gaps are filled. What the query's own description supplied takes precedence over
        // the table's.
        if (f->dataType_ == DataType::String && f->size_ == 0 && column.type == korva::db::ValueType::Text) {
            f->size_ = column.size;
        } else if (f->dataType_ == DataType::Float && f->scale_ < 0 && column.scale >= 0) {
            f->precision_ = column.precision;
            f->scale_ = column.scale;
        }
    }
}

void Query::close()
{
    if (busy_) {
        // Closed from the event loop of its own wait (a re-sync of the connection): the
        // statement is stopped and its results are dropped when the waiting call resumes.
        if (const std::shared_ptr<RunningStatement> running = running_.lock()) {
            running->cancel();
        }
        // Counted even when the dataset is not active yet, as during a first open(): the return
        // below would otherwise leave runEngine() unaware that its result is no longer wanted.
        ++closings_;
    }
    if (!isActive()) {
        return;
    }
    if (beforeClose) {
        beforeClose(*this);
    }
    // Everything tied to this result goes, including cached changes not yet applied and an edit in
    // progress, neither of which is posted. The fields stay, so that buildFields() can reuse them
    // at the next open.
    cursor_.reset();
    rows_.clear();
    deleted_.clear();
    buffer_.clear();
    inserting_.reset();
    current_ = -1;
    bof_ = true;
    eof_ = true;
    modified_ = false;
    state_ = DataSetState::Inactive;
    if (database_) {
        database_->detach(this);
    }
    emit stateChanged(state_);
    emit dataSetChanged();
    if (afterClose) {
        afterClose(*this);
    }
}

void Query::setActive(bool active)
{
    if (active) {
        open();
    } else {
        close();
    }
}

void Query::refresh()
{
    checkActive();
    checkBrowseMode();
    // The position is remembered as a number, not as a record, so if rows appeared or vanished
    // before it, another record becomes current. It is taken after checkBrowseMode(), which may
    // post or cancel and so move it.
    const int keep = recNo();
    close();
    open();
    if (keep > 1) {
        setRecNo(keep);
    }
}

// Runs the statement without touching the rows, fields or state of an open result. rowsAffected_
// is set only after success, so after a failure it still shows the previous run.
void Query::execSql()
{
    Database *db = resolveDatabase();
    const std::shared_ptr<korva::db::Session> session = db->sessionPtr();
    const std::string text = sql_.join(QLatin1Char('\n')).toStdString();
    const Params params = params_;
    const QString owner = objectName();
    std::int64_t affected = 0;
    runEngine(*db, QStringLiteral("Executando"), [&] {
        std::unique_ptr<korva::db::Statement> statement = session->prepare(text);
        bindParams(*statement, params, owner);
        statement->execute();
        affected = statement->rowsAffected();
        statement->close();
    });
    rowsAffected_ = affected;
}

// ---------------------------------------------------------------- fetching

int Query::fetchRows(int count)
{
    if (!cursor_ || count <= 0) {
        return 0;
    }
    const int first = int(rows_.size());
    // A rowset is one call of the runner, not one per row.
    const std::shared_ptr<korva::db::Statement> statement = cursor_;
    const std::vector<DataType> types = fieldTypes();
    std::vector<RowRef> read;
    // Capped because fetchAll() asks for the largest int there is, and reserving that many entries
    // up front would exhaust memory.
    read.reserve(std::size_t(std::min(count, 1000)));
    bool ended = false;
    std::exception_ptr error;
    try {
        runEngine(database_ ? *database_ : *resolveDatabase(), QStringLiteral("Lendo os registros"),
                  [&] { ended = readRows(*statement, types, count, read); });
    } catch (const Abort &) {
        // The dataset may no longer exist, so this leaves without touching a member. Other errors
        // go on below, where the rows already read are added and announced before the error is
        // thrown again.
        throw;
    } catch (...) {
        // Rows read before the failure were delivered by the engine: they stay.
        error = std::current_exception();
    }
    const int got = int(read.size());
    appendRows(read);
    if (ended) {
        cursor_.reset();
    }
    if (got > 0 && state_ != DataSetState::Inactive) {
        emit rowsFetched(first, first + got - 1);
    }
    if (error) {
        std::rethrow_exception(error);
    }
    if (cursor_ && database_) {
        database_->scheduleIdleRelease();
    }
    return got;
}

// Makes the row at index available, reading on if needed, and returns false when the result ends
// before it. With 40 rows read, index 100 and a rowset of 20, it asks for max(20, 61) = 61 rows in
// one call. While index is already read, nothing is fetched.
bool Query::ensureRow(int index)
{
    if (index < 0) {
        return false;
    }
    while (index >= int(rows_.size()) && cursor_) {
        const int size = database_ ? database_->rowsetSize() : 20;
        fetchRows(std::max(size, index + 1 - int(rows_.size())));
    }
    return index < int(rows_.size());
}

int Query::fetchMore(int count)
{
    checkActive();
    if (busy_) {
        return 0;  // asked again from the wait's event loop: the running read brings the rows
    }
    return fetchRows(count);
}

void Query::fetchAll()
{
    checkActive();
    // The rest in one call of the runner: a long read is one wait, and one cancel stops it.
    while (cursor_) {
        fetchRows(std::numeric_limits<int>::max());
    }
}

// ---------------------------------------------------------------- fields

Field *Query::field(int index) const
{
    if (index < 0 || index >= int(fields_.size())) {
        throw DatabaseError(QStringLiteral("%1: List index out of bounds (%2)").arg(objectName()).arg(index));
    }
    return fields_[std::size_t(index)].get();
}

QStringList Query::fieldNames() const
{
    QStringList out;
    for (const auto &f : fields_) {
        out << f->fieldName();
    }
    return out;
}

Field *Query::findField(const QString &name) const
{
    for (const auto &f : fields_) {
        if (f->name_.compare(name, Qt::CaseInsensitive) == 0) {
            return f.get();
        }
    }
    return nullptr;
}

Field *Query::fieldByName(const QString &name) const
{
    Field *f = findField(name);
    if (!f) {
        throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
    }
    return f;
}

// Returns nullptr when there is no current row, as in an empty dataset, where current_ is -1.
Query::Row *Query::currentRowPtr() const
{
    if (current_ < 0 || current_ >= int(rows_.size())) {
        return nullptr;
    }
    return rows_[std::size_t(current_)].get();
}

// During an edit the buffer holds the values, while the row itself still has the old ones until
// post().
Variant Query::currentValue(int index) const
{
    if (isEditing()) {
        return buffer_.at(std::size_t(index));
    }
    const Row *row = currentRowPtr();
    return row ? row->value(std::size_t(index)) : Variant();
}

Variant Query::originalValue(int index) const
{
    // A record not yet written has no original, so this gives null rather than the value being
    // typed.
    const Row *row = currentRowPtr();
    if (!row || !row->hasOriginal() || state_ == DataSetState::Insert) {
        return {};
    }
    return row->originalValue(std::size_t(index));
}

void Query::storeValue(Field *field, const Variant &value)
{
    checkActive();
    if (!isEditing()) {
        throw DatabaseError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
    }
    if (field->readOnly_) {
        throw DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->name_));
    }
    const Variant converted = coerce(value, field->dataType_);
    if (field->onValidate) {
        // The handler sees the converted value and refuses it by throwing; the buffer has not
        // changed at that point.
        field->onValidate(*field, converted);
    }
    buffer_.at(std::size_t(field->index_)) = converted;
    // Defaults set by onNewRecord do not count as a change, so a new record the user did not touch
    // is cancelled rather than posted when checkBrowseMode() leaves it.
    if (!inNewRecord_) {
        modified_ = true;
    }
    if (field->isBlob()) {
        field->modified_ = true;
    }
    if (field->onChange) {
        field->onChange(*field);
    }
    emit recordChanged(field);
    emit rowChanged(current_);
}

// Serves a display asking for any row: outside the rows read so far it returns null and fetches
// nothing. The row being edited is shown from the buffer, so typed values appear before they are
// posted.
Variant Query::valueAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= int(rows_.size()) || fieldIndex < 0 || fieldIndex >= int(fields_.size())) {
        return {};
    }
    if (row == current_ && isEditing()) {
        return buffer_[std::size_t(fieldIndex)];
    }
    return rows_[std::size_t(row)]->value(std::size_t(fieldIndex));
}

QString Query::displayTextAt(int row, int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= int(fields_.size())) {
        return {};
    }
    return fields_[std::size_t(fieldIndex)]->displayTextAt(row);
}

UpdateStatus Query::updateStatusAt(int row) const
{
    if (row < 0 || row >= int(rows_.size())) {
        return UpdateStatus::Unmodified;
    }
    return rows_[std::size_t(row)]->status();
}

// ---------------------------------------------------------------- navigation

void Query::checkActive() const
{
    if (!isActive()) {
        throw DatabaseError(QStringLiteral("%1: Cannot perform this operation on a closed dataset")
                                .arg(objectName()));
    }
}

// Expects browse mode and a valid index; bof_ and eof_ are left to the caller. The scroll handlers
// run even if the position stays the same, whereas the scrolled signal is sent only on a real
// move.
void Query::moveTo(int index, bool scrollEvents)
{
    if (scrollEvents && beforeScroll) {
        beforeScroll(*this);
    }
    const bool moved = index != current_;
    current_ = index;
    for (auto &f : fields_) {
        f->modified_ = false;
    }
    if (moved) {
        emit scrolled();
    }
    if (scrollEvents && afterScroll) {
        afterScroll(*this);
    }
}

void Query::first()
{
    checkActive();
    checkBrowseMode();
    if (!rows_.empty()) {
        moveTo(0);
    }
    bof_ = true;
    eof_ = rows_.empty();
}

void Query::next()
{
    checkActive();
    checkBrowseMode();
    if (eof_) {
        return;
    }
    if (ensureRow(current_ + 1)) {
        moveTo(current_ + 1);
        bof_ = false;
    } else {
        // The end is reached by stepping past the last record, not by standing on it. With three
        // records the third next() sets eof_ and stays on the last one, so a loop that runs until
        // the end still handles it.
        eof_ = true;
    }
}

void Query::prior()
{
    checkActive();
    checkBrowseMode();
    if (bof_) {
        return;
    }
    if (current_ > 0) {
        moveTo(current_ - 1);
        eof_ = false;
    } else {
        bof_ = true;
    }
}

// Reads the rest of the result first, so on a large one this can be a long wait.
void Query::last()
{
    checkActive();
    checkBrowseMode();
    fetchAll();
    if (!rows_.empty()) {
        moveTo(int(rows_.size()) - 1);
    }
    eof_ = true;
    bof_ = rows_.empty();
}

// Returns the distance actually moved. With ten rows and index 7 current, moving by 5 aims at 12,
// is held at 9, sets eof_ and returns 2. At an end already reached it returns 0 without moving.
int Query::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    if (distance == 0 || rows_.empty()) {
        return 0;
    }
    const int from = current_;
    int target = from + distance;
    if (distance > 0) {
        if (eof_) {
            return 0;
        }
        if (!ensureRow(target)) {
            target = int(rows_.size()) - 1;
            eof_ = true;
        }
        if (target != from) {
            bof_ = false;
        }
    } else {
        if (bof_) {
            return 0;
        }
        if (target < 0) {
            target = 0;
            bof_ = true;
        }
        if (target != from) {
            eof_ = false;
        }
    }
    if (target != from) {
        moveTo(target);
    }
    return target - from;
}

bool Query::isEmpty() const
{
    return rows_.empty();
}

// The number is known only after everything was read, so this fetches the remaining rows.
// isEmpty() does not need that, as open() has already asked for the first rowset.
int Query::recordCount()
{
    checkActive();
    fetchAll();
    return int(rows_.size());
}

int Query::recNo() const
{
    return isActive() ? current_ + 1 : 0;
}

void Query::setRecNo(int recNo)
{
    checkActive();
    checkBrowseMode();
    if (rows_.empty()) {
        return;
    }
    if (!ensureRow(recNo - 1)) {
        // A number past the end lands on the last record; by then ensureRow() has read the whole
        // result.
        recNo = int(rows_.size());
    }
    moveTo(std::max(0, recNo - 1));
    bof_ = current_ == 0;
    eof_ = false;
}

bool Query::locate(const QString &keyField, const Variant &value, LocateOptions options)
{
    return locate(keyField, QList<Variant>{value}, options);
}

// Searches from the first record, wherever the current one is, and reads on through the cursor as
// it goes, so a miss reads the entire result. On a miss the position stays. Key fields are
// separated by semicolons and need one value each.
bool Query::locate(const QString &keyFields, const QList<Variant> &values, LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    std::vector<Field *> keys;
    for (const QString &name : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        keys.push_back(fieldByName(name.trimmed()));
    }
    if (keys.empty() || int(keys.size()) != values.size()) {
        throw DatabaseError(QStringLiteral("%1: Locate needs one value per key field").arg(objectName()));
    }
    const bool caseInsensitive = options & int(LocateOption::CaseInsensitive);
    const bool partial = options & int(LocateOption::PartialKey);
    // Key values converted once to each field's kind; a value that cannot be converted
    // matches nothing.
    std::vector<Variant> wanted;
    std::vector<bool> usable;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const Variant &v = values.at(qsizetype(k));
        if (keys[k]->dataType() == DataType::String || keys[k]->dataType() == DataType::Memo) {
            // Text keys are left unconverted, because they are compared as text below, in part or
            // without regard to case if asked.
            wanted.push_back(v);
            usable.push_back(true);
            continue;
        }
        try {
            wanted.push_back(coerce(v, keys[k]->dataType()));
            usable.push_back(true);
        } catch (const ConvertError &) {
            wanted.push_back(Variant());
            usable.push_back(false);
        }
    }
    for (int i = 0; ensureRow(i); ++i) {
        const Row &row = *rows_[std::size_t(i)];
        bool match = true;
        for (std::size_t k = 0; k < keys.size() && match; ++k) {
            const Variant have = row.value(std::size_t(keys[k]->index()));
            const Variant &want = wanted[k];
            if (!usable[k]) {
                match = false;
            } else if (want.isNull() || (want.type() == VarType::String && want.toString().isEmpty())) {
                // Oracle stores empty text as null, so a key of empty text finds the records where
                // the field is null.
                match = have.isNull();
            } else if (have.isNull()) {
                match = false;
            } else if (keys[k]->dataType() == DataType::String || keys[k]->dataType() == DataType::Memo) {
                const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
                const QString h = have.toString();
                const QString w = want.toString();
                // A partial key matches the beginning: "Ab" finds "Abel", and also "abel" if case
                // is ignored. Both options apply to text fields only; other kinds are compared for
                // equality.
                match = partial ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
            } else {
                match = have == want;
            }
        }
        if (match) {
            moveTo(i);
            bof_ = false;
            eof_ = false;
            return true;
        }
    }
    return false;
}

Bookmark Query::bookmark() const
{
    Bookmark b;
    if (isActive() && current_ >= 0 && current_ < int(rows_.size())) {
        Row *row = rows_[std::size_t(current_)].get();
        // The bookmark holds a reference of its own, given back by the deleter. While it lives the
        // block is not freed, so no new row can take the same address and pass for this one in
        // bookmarkValid() and gotoBookmark(), which compare addresses.
        ++row->refs;
        b.row_ = std::shared_ptr<void>(row, [](void *r) { Row::release(static_cast<Row *>(r)); });
    }
    return b;
}

bool Query::bookmarkValid(const Bookmark &bookmark) const
{
    const std::shared_ptr<void> &target = bookmark.row_;
    if (!target) {
        return false;
    }
    return std::any_of(rows_.begin(), rows_.end(),
                       [&](const RowRef &r) { return r.get() == target.get(); });
}

void Query::gotoBookmark(const Bookmark &bookmark)
{
    checkActive();
    checkBrowseMode();
    const std::shared_ptr<void> &target = bookmark.row_;
    // The rows read so far are enough, since a bookmark can only come from one of them. After a
    // reopen the rows are new blocks and an old bookmark finds nothing.
    for (int i = 0; target && i < int(rows_.size()); ++i) {
        if (rows_[std::size_t(i)].get() == target.get()) {
            moveTo(i);
            bof_ = false;
            eof_ = false;
            return;
        }
    }
    throw DatabaseError(QStringLiteral("%1: Record not found").arg(objectName()));
}

// ---------------------------------------------------------------- editing

void Query::setState(DataSetState state)
{
    if (state_ == state) {
        return;
    }
    state_ = state;
    emit stateChanged(state_);
}

void Query::updateRecord()
{
    for (DataSource *source : sources_) {
        source->updateData();
    }
}

void Query::checkBrowseMode()
{
    if (!isEditing()) {
        return;
    }
    // Comes before the test of modified_: whatever the sources store now goes through storeValue()
    // and can turn a cancel into a post.
    updateRecord();
    if (modified_) {
        post();
    } else {
        cancel();
    }
}

void Query::insert()
{
    checkActive();
    checkBrowseMode();
    if (beforeInsert) {
        beforeInsert(*this);
    }
    // The new record goes in front of the current one; in an empty dataset it becomes the first.
    const int position = current_ < 0 ? 0 : current_;
    RowRef row(Row::inserted(fields_.size()));
    if (beforeScroll) {
        beforeScroll(*this);
    }
    rows_.insert(rows_.begin() + position, row);
    current_ = position;
    // Marks the row as not yet posted. updatesPending() leaves it out, and the handling of a
    // failed handler below recognises it by this.
    inserting_ = row;
    buffer_ = row->values();
    for (auto &f : fields_) {
        f->modified_ = false;
    }
    bof_ = false;
    eof_ = false;
    modified_ = false;
    setState(DataSetState::Insert);
    emit rowInserted(position);
    emit scrolled();
    try {
        inNewRecord_ = true;
        if (onNewRecord) {
            onNewRecord(*this);
        }
        inNewRecord_ = false;
        modified_ = false;
        if (afterInsert) {
            afterInsert(*this);
        }
    } catch (...) {
        // A record whose defaults could not be set is not inserted at all.
        inNewRecord_ = false;
        // A handler may already have posted or cancelled this record, or begun another. Only if
        // this very insert is still open is it undone.
        if (state_ == DataSetState::Insert && inserting_ == row) {
            cancel();
        }
        throw;
    }
    if (afterScroll) {
        afterScroll(*this);
    }
}

void Query::append()
{
    checkActive();
    checkBrowseMode();
    // Rows still in the cursor would later be added behind the new record, so they are read first.
    fetchAll();
    if (!rows_.empty()) {
        current_ = int(rows_.size());  // insert() adds the record before this position: at the end
    }
    insert();
}

void Query::edit()
{
    checkActive();
    if (isEditing()) {
        return;
    }
    if (rows_.empty()) {
        // With nothing to edit, editing an empty dataset means adding its first record.
        insert();
        return;
    }
    if (beforeEdit) {
        beforeEdit(*this);
    }
    buffer_ = rows_[std::size_t(current_)]->values();
    for (auto &f : fields_) {
        f->modified_ = false;
    }
    modified_ = false;
    setState(DataSetState::Edit);
    if (afterEdit) {
        afterEdit(*this);
    }
}

void Query::checkRequired()
{
    for (const auto &f : fields_) {
        if (f->required_ && buffer_[std::size_t(f->index_)].isNull()) {
            throw DatabaseError(traduzModelo("Field '%1' must have a value", f->displayLabel()));
        }
    }
}

// Controls hand over their values first, then beforePost may complete the record, and only then
// are required fields checked, so a handler can still fill them. If any step up to the write
// throws, the dataset stays in edit or insert mode with the buffer intact.
void Query::post()
{
    checkActive();
    if (!isEditing()) {
        throw DatabaseError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
    }
    updateRecord();
    if (beforePost) {
        beforePost(*this);
    }
    checkRequired();
    Row &row = *rows_[std::size_t(current_)];
    const bool inserting = state_ == DataSetState::Insert;
    if (cachedUpdates_) {
        row.keepOriginal();
        row.setValues(buffer_);
        // An inserted record stays Inserted however often it is edited, since the database knows
        // nothing of it yet and an UPDATE would find no row.
        if (!inserting && row.status() == UpdateStatus::Unmodified) {
            row.setStatus(UpdateStatus::Modified);
        }
    } else {
        if (updateObject_) {
            const std::vector<Variant> original = row.hasOriginal() ? row.originalValues() : std::vector<Variant>();
            // Runs before the row is changed: if the database refuses the write, the row still
            // shows what was read.
            runUpdate(buffer_, row.hasOriginal() ? &original : nullptr,
                      int(inserting ? UpdateKind::Insert : UpdateKind::Modify));
        }
        row.setValues(buffer_);
        row.written();
        row.setStatus(UpdateStatus::Unmodified);
    }
    // Cleared before the signals below, so that listeners read the posted values from the row.
    inserting_.reset();
    buffer_.clear();
    modified_ = false;
    for (auto &f : fields_) {
        f->modified_ = false;
    }
    setState(DataSetState::Browse);
    emit rowChanged(current_);
    emit recordChanged(nullptr);
    if (afterPost) {
        afterPost(*this);
    }
}

void Query::cancel()
{
    if (!isEditing()) {
        return;
    }
    if (beforeCancel) {
        beforeCancel(*this);
    }
    const bool wasInsert = state_ == DataSetState::Insert;
    const int removed = current_;
    if (wasInsert) {
        rows_.erase(rows_.begin() + removed);
        inserting_.reset();
        if (current_ >= int(rows_.size())) {
            current_ = int(rows_.size()) - 1;
        }
    }
    buffer_.clear();
    modified_ = false;
    for (auto &f : fields_) {
        f->modified_ = false;
    }
    // Browse first: a grid that hears of the removal moves its current row, and moving while
    // still inserting would post the record being cancelled.
    setState(DataSetState::Browse);
    if (wasInsert) {
        emit rowRemoved(removed);
        if (rows_.empty()) {
            // Removing the new record left no rows; if the cursor still has some, they are fetched
            // before the dataset is declared empty.
            ensureRow(0);
            current_ = rows_.empty() ? -1 : 0;
        }
        eof_ = rows_.empty();
        bof_ = current_ <= 0;
    }
    emit recordChanged(nullptr);
    if (wasInsert) {
        emit scrolled();
    }
    if (afterCancel) {
        afterCancel(*this);
    }
    if (wasInsert && afterScroll) {
        afterScroll(*this);
    }
}

void Query::deleteRecord()
{
    checkActive();
    if (state_ == DataSetState::Insert) {
        // The new record exists only here, so deleting it is the same as cancelling it.
        cancel();
        return;
    }
    if (rows_.empty()) {
        throw DatabaseError(QStringLiteral("%1: Cannot perform this operation on an empty dataset")
                                .arg(objectName()));
    }
    if (beforeDelete) {
        beforeDelete(*this);
    }
    if (beforeScroll) {
        beforeScroll(*this);
    }
    const int removed = current_;
    // A reference of its own keeps the row alive after it is erased from rows_.
    RowRef row = rows_[std::size_t(removed)];
    if (cachedUpdates_) {
        // A record inserted in the cache and never sent simply disappears; there is nothing in the
        // database to delete.
        if (row->status() != UpdateStatus::Inserted) {
            row->setStatus(UpdateStatus::Deleted);
            deleted_.push_back(row);
        }
    } else if (updateObject_) {
        // If the delete fails, the exception leaves before the row is erased, and the record stays
        // in view.
        runUpdate(*row, int(UpdateKind::Delete));
    }
    rows_.erase(rows_.begin() + removed);
    buffer_.clear();
    modified_ = false;
    if (rows_.empty()) {
        ensureRow(0);
    }
    if (current_ >= int(rows_.size())) {
        current_ = int(rows_.size()) - 1;
    }
    // Deleting the last of three records leaves current_ at 1 with removed 2, so the end is
    // reached. Deleting the middle one leaves both at 1: the next record has moved up into the
    // place and is still to be visited.
    eof_ = rows_.empty() || (current_ == int(rows_.size()) - 1 && !cursor_ && removed > current_);
    bof_ = current_ <= 0;
    setState(DataSetState::Browse);
    emit rowRemoved(removed);
    emit scrolled();
    emit recordChanged(nullptr);
    if (afterDelete) {
        afterDelete(*this);
    }
    if (afterScroll) {
        afterScroll(*this);
    }
}

// ---------------------------------------------------------------- cached updates

void Query::setCachedUpdates(bool cached)
{
    if (cached == cachedUpdates_) {
        return;
    }
    if (isActive() && updatesPending()) {
        throw DatabaseError(QStringLiteral("%1: Cannot leave cached updates with changes pending")
                                .arg(objectName()));
    }
    cachedUpdates_ = cached;
}

void Query::setUpdateObject(UpdateSql *updateObject)
{
    // The link runs both ways, so the former update object is told to let go, but only if it still
    // points here and has not been given to another dataset.
    if (updateObject_ && updateObject_ != updateObject && updateObject_->dataSet() == this) {
        updateObject_->setDataSet(nullptr);
    }
    updateObject_ = updateObject;
    if (updateObject) {
        updateObject->setDataSet(this);
    }
}

void Query::runUpdate(const Row &row, int kind)
{
    const std::vector<Variant> original = row.hasOriginal() ? row.originalValues() : std::vector<Variant>();
    runUpdate(row.values(), row.hasOriginal() ? &original : nullptr, kind);
}

void Query::runUpdate(const std::vector<Variant> &values, const std::vector<Variant> *original, int kind)
{
    const QStringList lines = updateObject_ ? updateObject_->sql(UpdateKind(kind)) : QStringList();
    // With no statement for this kind of change nothing is sent and no error is raised; the caller
    // goes on as if the write had succeeded.
    if (lines.join(QString()).trimmed().isEmpty()) {
        return;
    }
    Database *db = database_ ? database_.data() : resolveDatabase();
    // The values the statement may name, taken here: the worker must not read the cache.
    const std::string text = lines.join(QLatin1Char('\n')).toStdString();
    struct Bindable {
        QString name;
        korva::db::Value value;
        korva::db::Value old;
    };
    std::vector<Bindable> fieldValues;
    fieldValues.reserve(fields_.size());
    for (const auto &f : fields_) {
        const std::size_t i = std::size_t(f->index_);
        // A record without original values gives null for the OLD_ names.
        fieldValues.push_back({f->name_, values.at(i).toDb(), original ? original->at(i).toDb() : korva::db::Value()});
    }
    const auto find = [&fieldValues](const QString &name) -> const Bindable * {
        for (const Bindable &b : fieldValues) {
            if (b.name.compare(name, Qt::CaseInsensitive) == 0) {
                return &b;
            }
        }
        return nullptr;
    };
    const std::shared_ptr<korva::db::Session> session = db->sessionPtr();
    std::int64_t affected = 0;
    runEngine(*db, QStringLiteral("Gravando as alterações"), [&] {
        std::unique_ptr<korva::db::Statement> statement = session->prepare(text);
        for (const std::string &engineName : statement->paramNames()) {
            const QString name = QString::fromStdString(engineName);
            // OLD_CODIGO takes the value of CODIGO as the database holds it, which lets a
            // statement find the record even if its key was edited. If no field has the rest of
            // the name, the search goes on for a field that is really called OLD_CODIGO.
            if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
                if (const Bindable *b = find(name.mid(4))) {
                    statement->bind(engineName, b->old);
                    continue;
                }
            }
            if (const Bindable *b = find(name)) {
                statement->bind(engineName, b->value);
            }
        }
        statement->execute();
        affected = statement->rowsAffected();
        statement->close();
    });
    // The record as read is gone or changed: nothing of it was written, and saying nothing
    // would tell the user it was.
    if ((UpdateKind(kind) == UpdateKind::Modify || UpdateKind(kind) == UpdateKind::Delete) && affected == 0
        && changesRowsDirectly(lines)) {
        throw RecordConflictError(QStringLiteral("O registro foi alterado ou excluído por outro usuário depois de "
                                                 "ser lido. As alterações não foram gravadas."));
    }
}

void Query::applyUpdates()
{
    checkActive();
    if (!cachedUpdates_) {
        throw DatabaseError(QStringLiteral("%1: Not in cached update mode").arg(objectName()));
    }
    checkBrowseMode();
    if (!updatesPending()) {
        return;
    }
    if (!updateObject_) {
        throw DatabaseError(QStringLiteral("%1: No update object to apply the cached updates").arg(objectName()));
    }
    // Clears applying_ however the loops end, so that after a failed update it does not keep
    // pointing at a row.
    struct Reset {
        const Row *&slot;
        ~Reset() { slot = nullptr; }
    } reset{applying_};
    // Deletions go first, so that a key freed by one of them can be used by a record inserted in
    // the same batch. Statuses are left as they are until commitUpdates(), which means a batch
    // that failed and was rolled back can be applied again.
    for (const auto &row : deleted_) {
        applying_ = row.get();
        updateObject_->apply(UpdateKind::Delete);
    }
    for (const auto &row : rows_) {
        if (row->status() == UpdateStatus::Modified) {
            applying_ = row.get();
            updateObject_->apply(UpdateKind::Modify);
        } else if (row->status() == UpdateStatus::Inserted) {
            applying_ = row.get();
            updateObject_->apply(UpdateKind::Insert);
        }
    }
}

void Query::commitUpdates()
{
    checkActive();
    checkBrowseMode();
    // From here on cancelUpdates() can no longer bring these rows back.
    deleted_.clear();
    // A record inserted here takes a place in the read order between its neighbours, so that
    // undoing later changes keeps it where it stands.
    double previous = -1;
    for (int i = 0; i < int(rows_.size()); ++i) {
        Row &row = *rows_[std::size_t(i)];
        if (row.status() == UpdateStatus::Inserted) {
            double following = double(nextSeq_);
            for (std::size_t j = std::size_t(i) + 1; j < rows_.size(); ++j) {
                if (rows_[j]->status() != UpdateStatus::Inserted) {
                    following = rows_[j]->seq();
                    break;
                }
            }
            // Takes the middle between the neighbours. Two records inserted between 4 and 5 get
            // 4.5 and then 4.75, as previous moves along; at the end of the rows nextSeq_ serves
            // as the upper neighbour.
            row.setSeq(previous + (following - previous) / 2);
        }
        if (row.status() != UpdateStatus::Unmodified) {
            row.setStatus(UpdateStatus::Unmodified);
            row.written();
            emit rowChanged(i);
        }
        previous = row.seq();
    }
}

void Query::cancelUpdates()
{
    checkActive();
    // Cancels an edit in progress, where other operations would post it through checkBrowseMode();
    // posting would add one more change just to undo it.
    cancel();
    const RowRef keep = current_ >= 0 ? rows_[std::size_t(current_)] : RowRef();
    std::vector<RowRef> restored;
    restored.reserve(rows_.size() + deleted_.size());
    for (auto &row : rows_) {
        if (row->status() == UpdateStatus::Inserted) {
            continue;
        }
        if (row->status() == UpdateStatus::Modified) {
            row->restoreOriginal();
            row->setStatus(UpdateStatus::Unmodified);
        }
        restored.push_back(row);
    }
    // A row that was edited and then deleted also comes back with its original values. Rows
    // inserted in the cache are not in this list, as deleteRecord() does not add them.
    for (auto &row : deleted_) {
        row->restoreOriginal();
        row->setStatus(UpdateStatus::Unmodified);
        restored.push_back(row);
    }
    deleted_.clear();
    // Rows committed in this dataset keep their place; read order decides for the rest.
    std::stable_sort(restored.begin(), restored.end(),
                     [](const RowRef &a, const RowRef &b) { return a->seq() < b->seq(); });
    rows_ = std::move(restored);
    current_ = -1;
    for (int i = 0; keep && i < int(rows_.size()); ++i) {
        if (rows_[std::size_t(i)] == keep) {
            current_ = i;
        }
    }
    // The record that was current had itself been inserted in the cache and is gone, so the first
    // one takes over.
    if (current_ < 0 && !rows_.empty()) {
        current_ = 0;
    }
    bof_ = current_ <= 0;
    eof_ = rows_.empty();
    emit dataSetChanged();
    emit scrolled();
}

bool Query::updatesPending() const
{
    if (!deleted_.empty()) {
        return true;
    }
    // A record still being inserted reaches the cache only when it is posted.
    return std::any_of(rows_.begin(), rows_.end(), [this](const RowRef &r) {
        return r != inserting_ && r->status() != UpdateStatus::Unmodified;
    });
}

UpdateStatus Query::updateStatus() const
{
    if (state_ == DataSetState::Insert) {
        return UpdateStatus::Inserted;
    }
    const Row *row = currentRowPtr();
    return row ? row->status() : UpdateStatus::Unmodified;
}

// ---------------------------------------------------------------- controls

void Query::disableControls()
{
    // Calls nest: controls are told to catch up only when enableControls() was called as often as
    // this.
    ++disableCount_;
}

void Query::enableControls()
{
    // A surplus call is ignored, so the count cannot drop below zero and upset later pairs.
    if (disableCount_ == 0) {
        return;
    }
    if (--disableCount_ == 0) {
        for (DataSource *source : sources_) {
            emit source->dataChanged();
        }
    }
}

QList<DataSource *> Query::dataSources() const
{
    return sources_;
}

void Query::attachDataSource(DataSource *source)
{
    if (!sources_.contains(source)) {
        sources_.append(source);
    }
}

void Query::detachDataSource(DataSource *source)
{
    sources_.removeAll(source);
}

}  // namespace tk
