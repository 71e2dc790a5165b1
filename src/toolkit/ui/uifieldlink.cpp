/*
 * Carries changes between a DataSource and the control that owns the link. Signals from the source
 * lead to dataChanged(), which has the control show the field through onDataChange; typed text
 * goes the other way through updateRecord() and onUpdateData. m_modified and m_enteringEdit decide
 * when a signal is ignored, so that a refresh does not overwrite typing.
 */
#include "toolkit/ui/uifieldlink.h"

#include "toolkit/db/query.h"

namespace tk {

FieldLink::FieldLink(QObject *parent)
    : QObject(parent)
{
}

FieldLink::~FieldLink()
{
    // The control that owns the link is already gone: it must not be asked to show anything.
    onDataChange = nullptr;
    onUpdateData = nullptr;
    setDataSource(nullptr);
}

void FieldLink::setDataSource(DataSource *source)
{
    if (m_source == source) {
        return;
    }
    for (const auto &connection : std::as_const(m_connections)) {
        disconnect(connection);
    }
    m_connections.clear();
    // An id of 0 means no handler is registered. The handler captures this link, so it must not
    // stay with a source the link has left.
    if (m_source && m_handlerId) {
        m_source->removeUpdateDataHandler(m_handlerId);
    }
    m_handlerId = 0;
    m_source = source;
    if (source) {
        m_connections << connect(source, &DataSource::dataChanged, this, &FieldLink::dataChanged);
        m_connections << connect(source, &DataSource::scrolled, this, &FieldLink::dataChanged);
        m_connections << connect(source, &DataSource::stateChanged, this, &FieldLink::dataChanged);
        m_connections << connect(source, &DataSource::recordChanged, this, [this](Field *changed) {
            // A signal without a field refreshes the link too; one for another field is ignored.
            if (!changed || changed == field()) {
                dataChanged();
            }
        });
        m_connections << connect(source, &QObject::destroyed, this, [this] { m_handlerId = 0; });
        m_handlerId = source->addUpdateDataHandler([this] { updateRecord(); });
    }
    dataChanged();
}

void FieldLink::setFieldName(const QString &name)
{
    m_fieldName = name;
    dataChanged();
}

Query *FieldLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

Field *FieldLink::field() const
{
    // Looked up on each call, so the link keeps no Field pointer that a closed or replaced dataset
    // could leave stale.
    Query *query = dataSet();
    if (!query || !query->isActive() || m_fieldName.isEmpty() || !m_source->isEnabled()) {
        return nullptr;
    }
    return query->findField(m_fieldName);
}

bool FieldLink::canModify() const
{
    const Field *bound = field();
    if (m_readOnly || !bound || bound->isReadOnly()) {
        return false;
    }
    return isEditing() || m_source->autoEdit();
}

bool FieldLink::isEditing() const
{
    const Query *query = dataSet();
    return query && query->isEditing();
}

bool FieldLink::edit()
{
    if (!canModify()) {
        return false;
    }
    if (isEditing()) {
        return true;
    }
    // Entering edit changes no value: the control keeps what the user is doing.
    m_enteringEdit = true;
    bool editing = false;
    try {
        editing = m_source->edit();
    } catch (...) {
        // Left set, the flag would make dataChanged() ignore every later signal.
        m_enteringEdit = false;
        throw;
    }
    m_enteringEdit = false;
    return editing;
}

void FieldLink::updateRecord()
{
    if (!m_modified) {
        return;
    }
    // The mark stays set during the write, so signals it causes while the dataset is in edit do
    // not reset the control midway.
    if (onUpdateData && field()) {
        onUpdateData();
    }
    reset();
}

void FieldLink::reset()
{
    m_modified = false;
    if (onDataChange) {
        onDataChange();
    }
}

void FieldLink::dataChanged()
{
    if (m_enteringEdit) {
        return;
    }
    // A change that the control itself caused must not throw away what the user is typing.
    if (m_modified && isEditing()) {
        return;
    }
    // Text still pending here belongs to a dataset no longer in edit, so it is dropped and the
    // field shown again.
    reset();
}

} // namespace tk
