// The update object of a query with cached updates: three statements that write a changed,
// new or deleted row. A parameter named after a field takes that field's current value;
// "OLD_" + a field name takes the value as it was read (null for a new row). An empty
// statement writes nothing for its kind.
#pragma once

#include <QObject>
#include <QStringList>

namespace tk {

class Query;

enum class UpdateKind { Modify, Insert, Delete };

class UpdateSql : public QObject {
    Q_OBJECT

public:
    explicit UpdateSql(QObject *parent = nullptr);

    QStringList modifySql() const { return modifySql_; }
    void setModifySql(const QStringList &lines) { modifySql_ = lines; }
    QStringList insertSql() const { return insertSql_; }
    void setInsertSql(const QStringList &lines) { insertSql_ = lines; }
    QStringList deleteSql() const { return deleteSql_; }
    void setDeleteSql(const QStringList &lines) { deleteSql_ = lines; }

    QStringList sql(UpdateKind kind) const;
    void setSql(UpdateKind kind, const QStringList &lines);

    // The query whose current record apply() writes (set by Query::setUpdateObject).
    Query *dataSet() const { return dataSet_; }
    void setDataSet(Query *query) { dataSet_ = query; }

    // Runs the statement of `kind` for the current record of dataSet() (the record being
    // applied while the query applies its cache). Database errors propagate unchanged.
    void apply(UpdateKind kind);

private:
    QStringList modifySql_;
    QStringList insertSql_;
    QStringList deleteSql_;
    Query *dataSet_ = nullptr;
};

}  // namespace tk
