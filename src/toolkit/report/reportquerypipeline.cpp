#include "toolkit/report/reportquerypipeline.h"

#include "toolkit/db/query.h"

namespace tk::report {

QueryPipeline::QueryPipeline(Query &query)
    : m_query(query)
{
}

void QueryPipeline::first()
{
    if (!m_query.isActive()) {
        m_query.open();
    }
    m_query.first();
}

bool QueryPipeline::eof() const
{
    return !m_query.isActive() || m_query.isEmpty() || m_query.eof();
}

void QueryPipeline::next()
{
    m_query.next();
}

QString QueryPipeline::text(const QString &fieldName) const
{
    const Field *field = m_query.findField(fieldName);
    return field ? field->displayText() : QString();
}

qint64 QueryPipeline::rowCount()
{
    // The listing reads every row anyway; reading them first costs nothing more and keeps the
    // current row where first() left it.
    return m_query.isActive() ? m_query.recordCount() : 0;
}

} // namespace tk::report
