#pragma once

#include "toolkit/db/datasource.h"
#include "toolkit/db/field.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace tk {

// What a data-aware control shares: the data source and field it shows, when to show the
// field again, and the way typed text reaches the record. A control keeps its text to itself
// while the user types (modified()), and writes it on leaving (updateRecord()) or when the
// record is posted (the data source's update-data handler).
class FieldLink : public QObject
{
    Q_OBJECT

public:
    explicit FieldLink(QObject *parent = nullptr);
    ~FieldLink() override;

    DataSource *dataSource() const { return m_source; }
    void setDataSource(DataSource *source);
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);
    // The bound field on an open dataset, else nullptr.
    Field *field() const;
    Query *dataSet() const;

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // The field could take a value now or after an automatic edit.
    bool canModify() const;
    bool isEditing() const;
    // The user starts to change the value: puts the dataset in edit when the data source edits
    // automatically. False when the value may not change now.
    bool edit();

    bool isModified() const { return m_modified; }
    void modified() { m_modified = true; }
    // Writes the control's pending value into the field (onUpdateData) and clears the mark.
    void updateRecord();
    // Shows the field again, dropping any pending text.
    void reset();

    // The control shows the field (field() may be nullptr: show nothing).
    std::function<void()> onDataChange;
    // The control writes its value into field().
    std::function<void()> onUpdateData;

private:
    void dataChanged();

    QPointer<DataSource> m_source;
    QString m_fieldName;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_enteringEdit = false;
    int m_handlerId = 0;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace tk
