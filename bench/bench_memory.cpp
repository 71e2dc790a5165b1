#include "bench_memory.h"

#include <korva/db.h>
#include <parameters/parametros_registro.h>
#include <toolkit/db/database.h>
#include <toolkit/db/query.h>
#include <toolkit/db/updatesql.h>

#include <QString>
#include <QStringList>

#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace bench {

namespace {

const char *const kNarrowStatement =
    "SELECT CODIGO_MATERIAL, NOME\n"
    "  FROM KORVA_MAT.V_MATERIAL\n"
    " ORDER BY CODIGO_MATERIAL";

// Bytes the C heap hands out now, small blocks and mapped ones alike.
std::int64_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return std::int64_t(info.uordblks) + std::int64_t(info.hblkhd);
}

// The engine's SQLite is the same library as this program's (one shared libsqlite3), so its
// page cache, which grows while reading, can be told apart from the dataset's rows.
std::int64_t sqliteInUse()
{
    return sqlite3_memory_used();
}

double valueBytes(const tk::Variant &v)
{
    switch (v.type()) {
    case tk::VarType::Null:
        return 0;
    case tk::VarType::String:
        return 2.0 * double(v.toString().size());
    case tk::VarType::Blob:
        return double(v.toBytes().size());
    default:
        return 8;
    }
}

// Marks the companies this program adds, so that it removes them, also after a run that stopped
// half-way.
const char *const kCompanyMark = "korva-bench ";

// Companies set up with the defaults: a name, a few identifying columns and a parameters
// record holding only its keys, so the list's other columns are empty or their NVL defaults.
// Committed, as the list reads what the database holds.
void addCompanies(korva::db::Session &session, int count)
{
    MarkedCompanies::remove(session, kCompanyMark);
    session.begin();
    auto top = session.prepare("SELECT NVL(MAX(CODIGO_EMPRESA), 0), NVL(MAX(ID_PARAMETRO_MATERIAIS), 0) FROM "
                               "(SELECT CODIGO_EMPRESA, 0 ID_PARAMETRO_MATERIAIS FROM KORVA_FIS.EMPRESA UNION ALL "
                               "SELECT 0, ID_PARAMETRO_MATERIAIS FROM KORVA_MAT.PARAMETRO_MATERIAIS)");
    top->execute();
    top->fetch();
    const std::int64_t firstCompany = top->value(0).toInteger() + 1;
    const std::int64_t firstId = top->value(1).toInteger() + 1;
    top.reset();
    // CODIGO_EMPRESA is NUMBER(4): the list holds at most 9,999 companies.
    count = int(std::min<std::int64_t>(count, 9999 - firstCompany + 1));
    MarkedCompanies companies(session);
    for (int i = 0; i < count; ++i) {
        const std::int64_t code = firstCompany + i;
        const std::string n = std::to_string(code);
        companies.add(code, firstId + i, kCompanyMark + ("Indústria Metalúrgica Exemplo " + n + " Ltda."), "Exemplo " + n,
                      std::string(14 - std::min<std::size_t>(14, n.size()), '0') + n);
    }
    session.commit();
}

}  // namespace

RowsMemory measureRows(RowsShape shape, const Login &login, int companies)
{
    auto session = korva::db::Session::open({login.path, login.user, login.password});
    tk::Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.adoptHandle(session->handle());
    if (shape == RowsShape::CompanyList) {
        addCompanies(*session, companies);
    }

    RowsMemory r;
    {
        tk::Query query;
        tk::UpdateSql update;
        if (shape == RowsShape::CompanyList) {
            parametros::configuraParametros(query, update);
        } else {
            query.setDatabaseName(QStringLiteral("Data_Base"));
            query.setSql(QString::fromUtf8(kNarrowStatement).split(QLatin1Char('\n')));
        }
        const auto start = std::chrono::steady_clock::now();
        query.open();
        // From here on the heap grows by the rows read (and SQLite's cache, taken apart); the
        // fields, the translated statement and the first rowset are the query's, not its rows'.
        const int before = query.fetchedCount();
        const std::int64_t heapBefore = heapInUse();
        const std::int64_t sqliteBefore = sqliteInUse();
        query.last();
        r.scrollMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const std::int64_t grown = (heapInUse() - heapBefore) - (sqliteInUse() - sqliteBefore);
        r.rows = query.fetchedCount();
        r.columns = query.fieldCount();
        if (r.rows > before) {
            r.heapBytesPerRow = double(grown) / double(r.rows - before);
        }
        double values = 0;
        for (int row = 0; row < r.rows; ++row) {
            for (int c = 0; c < r.columns; ++c) {
                values += valueBytes(query.valueAt(row, c));
            }
        }
        r.valueBytesPerRow = r.rows > 0 ? values / double(r.rows) : 0;
        r.peakKb = peakResidentKb();
        query.close();
    }
    if (shape == RowsShape::CompanyList) {
        MarkedCompanies::remove(*session, kCompanyMark);
    }
    return r;
}

}  // namespace bench
