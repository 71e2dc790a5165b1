// The data source: binds a query to data-aware controls. Controls listen to its signals and
// ask edit() before they write a field; with autoEdit off they may not put the query in edit.
// Nothing is signalled while the query's controls are disabled; enabling them signals one
// data change.
#pragma once

#include "query.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

namespace tk {

class DataSource : public QObject {
    Q_OBJECT

public:
    explicit DataSource(QObject *parent = nullptr);
    ~DataSource() override;

    Query *dataSet() const { return dataSet_; }
    void setDataSet(Query *query);

    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }
    // A disabled data source passes nothing on; controls show nothing.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    DataSetState state() const;  // Inactive without a dataset or while disabled
    // A control's first keystroke: true when the query is (or, with autoEdit, could be put)
    // in edit or insert; a browse query with autoEdit off stays and false is returned.
    bool edit();

    // Controls that hold typed text not yet in their field register here; post() calls every
    // handler first so the text reaches the record. A handler may throw (a bad number).
    int addUpdateDataHandler(std::function<void()> handler);
    void removeUpdateDataHandler(int id);
    void updateData();

signals:
    void stateChanged(tk::DataSetState state);
    void dataChanged();                 // everything (re)read: rebuild
    void scrolled();                    // the current record is another one
    void recordChanged(tk::Field *field);  // nullptr: the whole record
    void rowsFetched(int first, int last);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);

private:
    friend class Query;
    void connectDataSet();
    bool passing() const;

    QPointer<Query> dataSet_;
    bool autoEdit_ = true;
    bool enabled_ = true;
    int nextHandlerId_ = 1;
    std::map<int, std::function<void()>> updateHandlers_;
    QList<QMetaObject::Connection> connections_;
};

}  // namespace tk
