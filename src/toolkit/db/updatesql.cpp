/*
 * Keeps one statement text for each update kind; apply() picks the row to write and passes it with
 * the kind to the query's runUpdate().
 */
#include "updatesql.h"

#include "exceptions.h"
#include "query.h"

namespace tk {

UpdateSql::UpdateSql(QObject *parent) : QObject(parent) {}

QStringList UpdateSql::sql(UpdateKind kind) const
{
    switch (kind) {
    case UpdateKind::Modify:
        return modifySql_;
    case UpdateKind::Insert:
        return insertSql_;
    case UpdateKind::Delete:
        return deleteSql_;
    }
    return {};
}

void UpdateSql::setSql(UpdateKind kind, const QStringList &lines)
{
    switch (kind) {
    case UpdateKind::Modify:
        modifySql_ = lines;
        break;
    case UpdateKind::Insert:
        insertSql_ = lines;
        break;
    case UpdateKind::Delete:
        deleteSql_ = lines;
        break;
    }
}

void UpdateSql::apply(UpdateKind kind)
{
    if (!dataSet_) {
        throw DatabaseError(QStringLiteral("%1: no dataset to apply").arg(objectName()));
    }
    // The row being applied goes first, because during an apply it need not be the current one;
    // the current row is only the fallback.
    const Query::Row *row = dataSet_->applyingRow();
    if (!row) {
        row = dataSet_->currentRowPtr();
    }
    if (!row) {
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    }
    // The kind travels as a number, so the enumerator order matters: Modify is 0, Insert 1, Delete
    // 2.
    dataSet_->runUpdate(*row, int(kind));
}

}  // namespace tk
