#pragma once

#include "toolkit/report/report.h"

namespace tk {
class Query;
}

namespace tk::report {

// The rows of a query, for a report's detail band (the original's pipeline over a data
// source). Texts are the fields' display texts; a field the query lacks prints empty.
class QueryPipeline : public DataPipeline
{
public:
    explicit QueryPipeline(Query &query);
    void first() override;
    bool eof() const override;
    void next() override;
    QString text(const QString &fieldName) const override;
    qint64 rowCount() override;

private:
    Query &m_query;
};

} // namespace tk::report
