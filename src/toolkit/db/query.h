// The query: a dataset over one Oracle statement held as text lines, with named parameters,
// fields built from the result columns, a current record and the states browse, edit and
// insert. With cached updates, posts and deletes stay in the dataset until applyUpdates()
// writes them through the update object; commitUpdates() then forgets them and
// cancelUpdates() undoes them.
//
// Rows are read on demand: open() reads one rowset ("ROWSET SIZE" of the database, 20 by
// default); moving past the rows read so far, last(), recordCount() and locate() read on.
//
// Every engine call goes through the statement runner (statementrunner.h): a long one shows the
// wait window and can be cancelled (ORA-01013). While a statement of this dataset runs, the
// dataset starts no other (tk::DatabaseError) and grids read no rows from it.
//
// Database errors of the engine propagate unchanged as korva::db::Error; misuse raises
// tk::DatabaseError; a before-post handler may throw tk::Abort to refuse the record. An UPDATE or
// DELETE of a cached record that finds no row raises tk::RecordConflictError. A dataset closed
// or destroyed while its statement runs (the event loop runs during the wait) ends the call
// that was waiting with tk::Abort.
#pragma once

#include "database.h"
#include "datatype.h"
#include "field.h"
#include "params.h"
#include "updatesql.h"
#include "variant.h"

#include <korva/db.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tk {

class DataSource;
class RunningStatement;

enum class DataSetState { Inactive, Browse, Edit, Insert };
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };
using LocateOptions = int;  // LocateOption values or-ed together

// A remembered record; valid while that record is in the dataset (until close, or until the
// record is removed from the cache).
class Bookmark {
public:
    Bookmark() = default;
    bool isNull() const { return !row_; }

private:
    friend class Query;
    // Keeps the record's memory (not its place): a record removed meanwhile is told apart from
    // a new one at the same address.
    std::shared_ptr<void> row_;
};

class Query : public QObject {
    Q_OBJECT
    // For a host or a test that reaches the dataset only through Qt's object tree (the plug-in
    // exports nothing else): the statement and whether it is open.
    Q_PROPERTY(QString sqlText READ sqlText)
    Q_PROPERTY(bool active READ isActive)

public:
    using Event = std::function<void(Query &)>;

    explicit Query(QObject *parent = nullptr);
    ~Query() override;

    // ---- statement and parameters
    QStringList sql() const { return sql_; }
    // Closes the query; parameters are rebuilt from the new text and keep type and value
    // when their name remains.
    void setSql(const QStringList &lines);
    void addSql(const QString &line);  // appends one line (same effect as setSql)
    void clearSql() { setSql({}); }
    // The lines, each followed by a line break ("\n"), as the original platform's text.
    QString sqlText() const;
    void setSqlText(const QString &text);  // split at line breaks

    Params &params() { return params_; }
    const Params &params() const { return params_; }
    Param &paramByName(const QString &name) { return params_.paramByName(name); }
    int paramCount() const { return params_.count(); }

    // Resolved through the database registry (any letter case) when the query opens or runs;
    // a database that is not connected yet opens its own connection then.
    QString databaseName() const { return databaseName_; }
    void setDatabaseName(const QString &name);
    Database *database() const { return database_; }  // nullptr while not resolved

    // ---- opening and running
    void open();   // a statement that returns no rows raises tk::DatabaseError
    void close();
    bool isActive() const { return state_ != DataSetState::Inactive; }
    void setActive(bool active);
    // Closes and opens again, keeping the record number where it can.
    void refresh();
    // Runs a statement that returns no rows (DML, blocks, SET ROLE) with the parameters.
    void execSql();
    std::int64_t rowsAffected() const { return rowsAffected_; }
    // True while a statement of this dataset runs (its caller waits in the wait window).
    bool isBusy() const { return busy_; }

    DataSetState state() const { return state_; }
    bool isEditing() const { return state_ == DataSetState::Edit || state_ == DataSetState::Insert; }

    // ---- fields
    int fieldCount() const { return int(fields_.size()); }
    Field *field(int index) const;  // throws tk::DatabaseError out of range
    const std::vector<Field *> &fields() const { return fieldList_; }
    QStringList fieldNames() const;
    // Any letter case. fieldByName throws tk::DatabaseError ("Q_Name: Field 'X' not found").
    Field *fieldByName(const QString &name) const;
    Field *findField(const QString &name) const;

    // ---- navigation (all but bof/eof/recNo read rows on as needed)
    void first();
    void next();
    void prior();
    void last();
    int moveBy(int distance);  // returns the distance actually moved
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    bool isEmpty() const;
    int recordCount();         // reads every row
    int recNo() const;         // 1-based; 0 when empty or inactive
    void setRecNo(int recNo);
    // Moves to the first record whose key fields ("A;B") hold the values; returns false and
    // stays when none does. Reads on until found.
    bool locate(const QString &keyFields, const QList<Variant> &values, LocateOptions options = 0);
    bool locate(const QString &keyField, const Variant &value, LocateOptions options = 0);

    Bookmark bookmark() const;
    bool bookmarkValid(const Bookmark &bookmark) const;
    void gotoBookmark(const Bookmark &bookmark);  // tk::DatabaseError when not valid

    // ---- fetching, for grids; row indexes are 0-based over the records read so far
    int fetchedCount() const { return int(rows_.size()); }
    int fetchMore(int count);  // reads up to count more rows, returns how many came
    void fetchAll();
    bool isAllFetched() const { return !cursor_; }
    int currentRow() const { return current_; }  // -1 when empty
    Variant valueAt(int row, int fieldIndex) const;
    QString displayTextAt(int row, int fieldIndex) const;
    UpdateStatus updateStatusAt(int row) const;
    // Rows this query has read from the engine since it was opened (fetch on demand).
    std::int64_t rowsReadFromEngine() const { return rowsRead_; }

    // ---- editing
    void append();  // reads every row, adds a record at the end, insert state
    void insert();  // adds a record before the current one, insert state
    void edit();    // an empty dataset inserts instead, as the original platform did
    // Controls push pending text (data sources' update-data handlers), the before-post handler
    // runs (tk::Abort refuses: the state and the values stay), required fields are checked,
    // then the record goes to the cache (cached updates), through the update object (not
    // cached: written at once), or into the dataset only (neither).
    void post();
    void cancel();
    void deleteRecord();
    // Posts a modified record, cancels an unmodified one (what moving away does).
    void checkBrowseMode();
    // True once a field was written in the present edit or insert (not by onNewRecord).
    bool isModified() const { return modified_; }

    // ---- cached updates
    bool cachedUpdates() const { return cachedUpdates_; }
    void setCachedUpdates(bool cached);
    UpdateSql *updateObject() const { return updateObject_; }
    void setUpdateObject(UpdateSql *updateObject);
    // Posts a pending edit, then writes every cached change: deletions first, then changed and
    // new records in dataset order. On an error it stops and leaves the cache as it was (so the
    // caller can roll back and retry); the error propagates.
    void applyUpdates();
    void commitUpdates();  // the cache becomes the read state: nothing is pending any more
    void cancelUpdates();  // deleted records come back, changed ones get their read values,
                           // new ones go
    bool updatesPending() const;  // posted and not yet applied: a record still being inserted is not
                                  // among them
    UpdateStatus updateStatus() const;  // of the current record

    // ---- controls
    void disableControls();
    void enableControls();  // counts; data sources hear one data change at the last call
    bool controlsDisabled() const { return disableCount_ > 0; }
    QList<DataSource *> dataSources() const;

    // ---- events (run in the order of the original platform)
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, afterInsert, onNewRecord;
    Event beforeEdit, afterEdit;
    Event beforePost, afterPost;
    Event beforeCancel, afterCancel;
    Event beforeDelete, afterDelete;
    Event beforeScroll, afterScroll;

signals:
    void stateChanged(tk::DataSetState state);
    // Rows or fields changed as a whole (open, close, refresh, cancel of the cache, ...).
    void dataSetChanged();
    // The current record is another one.
    void scrolled();
    // Values of the current record changed; field is nullptr when the whole record did.
    void recordChanged(tk::Field *field);
    void rowsFetched(int first, int last);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);

private:
    friend class Field;
    friend class DataSource;
    friend class UpdateSql;
    friend class Database;
    struct Row;
    // A counted share of a row; rows are created by the reading worker and from then on used on
    // the dataset's own thread only, so the count is not atomic.
    class RowRef {
    public:
        RowRef() = default;
        explicit RowRef(Row *row) noexcept : row_(row) {}  // takes over the creator's share
        RowRef(const RowRef &other) noexcept;
        RowRef(RowRef &&other) noexcept : row_(other.row_) { other.row_ = nullptr; }
        RowRef &operator=(RowRef other) noexcept
        {
            std::swap(row_, other.row_);
            return *this;
        }
        ~RowRef();
        Row *get() const { return row_; }
        Row *operator->() const { return row_; }
        Row &operator*() const { return *row_; }
        explicit operator bool() const { return row_ != nullptr; }
        bool operator==(const RowRef &other) const { return row_ == other.row_; }
        bool operator!=(const RowRef &other) const { return row_ != other.row_; }
        void reset() { *this = RowRef(); }

    private:
        Row *row_ = nullptr;
    };

    // field access for Field
    Variant currentValue(int index) const;
    Variant originalValue(int index) const;
    void storeValue(Field *field, const Variant &value);
    Row *currentRowPtr() const;

    void buildFields(const std::vector<korva::db::ColumnInfo> &columns);
    void describeComputedColumns(Database *db);
    int fetchRows(int count);
    bool ensureRow(int index);
    void setState(DataSetState state);
    void moveTo(int index, bool scrollEvents = true);
    void checkActive() const;
    void updateRecord();
    void checkRequired();
    void runUpdate(const Row &row, int kind);
    void runUpdate(const std::vector<Variant> &values, const std::vector<Variant> *original, int kind);
    Database *resolveDatabase();
    static void bindParams(korva::db::Statement &statement, const Params &params, const QString &owner);
    // Runs an engine call of this dataset through the statement runner.
    void runEngine(Database &db, const QString &what, const std::function<void()> &work);
    std::vector<DataType> fieldTypes() const;
    // Reads up to `count` rows of `statement` into `out`; true when the statement has ended.
    static bool readRows(korva::db::Statement &statement, const std::vector<DataType> &types, int count,
                         std::vector<RowRef> &out);
    void appendRows(std::vector<RowRef> &rows);
    void attachDataSource(DataSource *source);
    void detachDataSource(DataSource *source);
    const Row *applyingRow() const { return applying_; }

    QStringList sql_;
    Params params_;
    QString databaseName_;
    QPointer<Database> database_;
    QPointer<UpdateSql> updateObject_;
    bool cachedUpdates_ = false;
    DataSetState state_ = DataSetState::Inactive;
    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<Field *> fieldList_;
    std::vector<RowRef> rows_;
    std::vector<RowRef> deleted_;
    std::vector<Variant> buffer_;
    RowRef inserting_;
    std::shared_ptr<korva::db::Statement> cursor_;
    bool busy_ = false;
    std::uint64_t closings_ = 0;  // closes while a statement ran: its results belong to nobody
    std::weak_ptr<RunningStatement> running_;
    std::int64_t rowsRead_ = 0;
    std::int64_t rowsAffected_ = 0;
    std::int64_t nextSeq_ = 0;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;
    bool inNewRecord_ = false;
    int disableCount_ = 0;
    const Row *applying_ = nullptr;
    QList<DataSource *> sources_;
};

}  // namespace tk

Q_DECLARE_METATYPE(tk::DataSetState)
