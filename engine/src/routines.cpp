// The host's stored routines. Their data (rights, permissions, error texts, jobs) are rows of host
// tables, so an administrator or a test sets them with plain SQL.
#include "connection.h"

#include <cmath>
#include <cstdio>
#include <regex>

namespace korva::db {

namespace {

// Job number used when the create and drop routines below are called without arguments. Both must
// use the same one, or the drop would not find the job that the create inserted.
constexpr std::int64_t kMonitoringJob = 200000;

// Reads one column of the session user's row. A column name cannot be a bind, so it is pasted into
// the SQL: pass fixed names, as the three callers do. A user without a row gets NULL, just like a
// row whose column is NULL.
Value right(Connection &c, const char *column)
{
    const auto rows = c.queryInternal(std::string("SELECT ") + column + " FROM \"KORVA.DIREITO_USUARIO\" WHERE USUARIO = ?1",
                                      {Value::text(c.user)});
    return rows.empty() ? Value() : rows[0][0];
}

// Accepts a DATE as it is, or text that parseCanonicalDate can read. The rest raises ORA-00932,
// whose text says NUMBER for whatever is not text.
double dateArg(const Value &v)
{
    if (v.type() == ValueType::Date) {
        return v.toDayNumber();
    }
    if (auto d = parseCanonicalDate(v.toText())) {
        return *d;
    }
    throw Error::ora(932, "inconsistent datatypes: expected DATE got " + std::string(v.type() == ValueType::Text ? "CHAR" : "NUMBER"));
}

void createJob(Connection &c, std::int64_t job, double next, const std::string &interval, const std::string &what)
{
    // Looking first lets a duplicate number fail with the constraint name Oracle reports for its
    // job table.
    if (!c.queryInternal("SELECT 1 FROM DBA_JOBS WHERE JOB = ?1", {Value::integer(job)}).empty()) {
        throw Error::ora(1, "unique constraint (SYS.I_JOB_JOB) violated");
    }
    // ?2 is bound once and fills all three user columns. The interval is stored as an expression
    // in text, not evaluated here.
    c.execInternal("INSERT INTO DBA_JOBS (JOB, LOG_USER, PRIV_USER, SCHEMA_USER, NEXT_DATE, INTERVAL, WHAT, BROKEN, "
                   "FAILURES, TOTAL_TIME) VALUES (?1, ?2, ?2, ?2, ?3, ?4, ?5, 'N', 0, 0)",
                   {Value::integer(job), Value::text(c.user), Value::date(next), Value::text(interval), Value::text(what)});
}

void dropJob(Connection &c, std::int64_t job)
{
    c.execInternal("DELETE FROM DBA_JOBS WHERE JOB = ?1", {Value::integer(job)});
    // SQLite keeps the count of the latest change on the connection, so it must be read before
    // another statement runs.
    if (sqlite3_changes(c.db()) == 0) {
        throw Error::ora(23421, "job number " + std::to_string(job) + " is not a job in the job queue");
    }
}

}  // namespace

// In each registration the flag is true for routines that return a value, and the two numbers are
// the fewest and most arguments. Bodies with a fixed count index the arguments without checking
// the size. The lambdas capture nothing; session state lives on the Connection they receive.
void registerHostRoutines(Connection &c)
{
    c.addRoutine("KORVA.PKG_KORVA.SET_EMPRESA", false, 1, 1, [](Connection &cn, const std::vector<Value> &a) {
        if (a[0].isNull()) {
            // The old number stays in currentCompany, so readers must test hasCompany first, as
            // GET_EMPRESA does.
            cn.hasCompany = false;
        } else {
            cn.currentCompany = a[0].toDouble();
            cn.hasCompany = true;
        }
        return Value();
    });
    c.addRoutine("KORVA.PKG_KORVA.GET_EMPRESA", true, 0, 0, [](Connection &cn, const std::vector<Value> &) {
        return cn.hasCompany ? Value::real(cn.currentCompany) : Value();
    });
    c.addRoutine("KORVA.PKG_KORVA.GET_NO_INSERT", true, 0, 0,
                 [](Connection &cn, const std::vector<Value> &) { return right(cn, "NO_INSERT"); });
    c.addRoutine("KORVA.PKG_KORVA.GET_NO_UPDATE", true, 0, 0,
                 [](Connection &cn, const std::vector<Value> &) { return right(cn, "NO_UPDATE"); });
    c.addRoutine("KORVA.PKG_KORVA.GET_NO_DELETE", true, 0, 0,
                 [](Connection &cn, const std::vector<Value> &) { return right(cn, "NO_DELETE"); });
    c.addRoutine("KORVA.PERMISSAO_EMPRESA", true, 1, 1, [](Connection &cn, const std::vector<Value> &a) {
        if (a[0].isNull()) {
            return Value::integer(0);
        }
        const auto rows = cn.queryInternal(
            "SELECT 1 FROM \"KORVA.PERMISSAO_EMPRESA_USUARIO\" WHERE USUARIO = ?1 AND CODIGO_EMPRESA = ?2",
            {Value::text(cn.user), a[0]});
        return Value::integer(rows.empty() ? 0 : 1);
    });
    c.addRoutine("KORVA.SET_NLS_PARAMETERS", false, 0, 0, [](Connection &cn, const std::vector<Value> &) {
        // These settings belong to this connection. The monitoring job's text calls this routine
        // before its real work.
        cn.nlsDateFormat = "DD/MM/YYYY";
        cn.decimalChar = ',';
        cn.groupChar = '.';
        return Value();
    });
    c.addRoutine("KORVA.PKG_ERRO.MENSAGEM_ERRO", true, 1, 1, [](Connection &cn, const std::vector<Value> &a) {
        const std::string text = a[0].toText();
        // Finds the first code anywhere in the text. The match holds iterators into the string,
        // which is why the text is kept in a local that outlives it.
        static const std::regex code("ORA-([0-9]{5})");
        std::smatch m;
        if (!std::regex_search(text, m, code)) {
            return a[0];
        }
        // The lookup key is the whole code with its prefix, such as ORA-00001, not the bare
        // number.
        const auto rows = cn.queryInternal("SELECT MENSAGEM FROM \"KORVA.MENSAGEM_ERRO\" WHERE CODIGO = ?1",
                                           {Value::text(m[0].str())});
        // A row with a NULL message counts as no row, so the fallbacks below still apply.
        if (!rows.empty() && !rows[0][0].isNull()) {
            return rows[0][0];
        }
        // Application errors (ORA-20000 to ORA-20999) carry their own user text.
        const int n = std::stoi(m[1].str());
        if (n >= 20000 && n <= 20999) {
            // For "ORA-20001: Saldo baixo" followed by a line break and "ORA-06512: ...", the code
            // and ": " are removed and the text is cut at the line break, leaving "Saldo baixo".
            // Without a line break the whole rest is kept.
            std::string rest = text.substr(static_cast<size_t>(m.position(0) + m.length(0)));
            if (rest.rfind(": ", 0) == 0) {
                rest.erase(0, 2);
            }
            const size_t nl = rest.find('\n');
            return Value::text(rest.substr(0, nl));
        }
        return a[0];
    });
    c.addRoutine("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", false, 0, 0,
                 [](Connection &cn, const std::vector<Value> &) {
                     // SELECT * pairs columns by position, so both tables must keep the same
                     // columns in the same order. The pending rows stay until ZERA_INCONSISTENCIA
                     // deletes them; calling that first leaves nothing to copy.
                     cn.execInternal("INSERT INTO \"KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO\" "
                                     "SELECT * FROM \"KORVA_FIS.INCONSISTENCIA_PENDENTE\"");
                     return Value();
                 });
    c.addRoutine("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", false, 0, 0,
                 [](Connection &cn, const std::vector<Value> &) {
                     cn.execInternal("DELETE FROM \"KORVA_FIS.INCONSISTENCIA_PENDENTE\"");
                     return Value();
                 });
    c.addRoutine("KORVA.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO", false, 0, 4, [](Connection &cn, const std::vector<Value> &a) {
        if (a.empty()) {
            // The purchase-monitoring job: every hour, from the next whole hour.
            const double now = cn.sysdate();
            // Dates count in days, so times 24 gives hours. Adding 1 before the floor moves on to
            // the next hour: at 10:20, 10.33 becomes 11.33, then 11, and the job starts at 11:00.
            createJob(cn, kMonitoringJob, std::floor(now * 24 + 1) / 24, "SYSDATE + 1/24",
                      "BEGIN KORVA.SET_NLS_PARAMETERS; KORVA_MAT.PKG_MONITORAMENTO_COMPRA.PROCESSAR; COMMIT; END;");
            return Value();
        }
        // The registration allows zero to four arguments, so calls with one to three are refused
        // here, as is a NULL job number.
        if (a.size() != 4 || a[0].isNull()) {
            throw Error::ora(6550, "line 1, column 1:\nPLS-00306: wrong number or types of arguments in call to 'CRIAR_JOB_NOTIFICACAO'");
        }
        createJob(cn, a[0].toInteger(), dateArg(a[1]), a[2].toText(), a[3].toText());
        return Value();
    });
    c.addRoutine("KORVA.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO", false, 0, 1, [](Connection &cn, const std::vector<Value> &a) {
        dropJob(cn, a.empty() ? kMonitoringJob : a[0].toInteger());
        return Value();
    });
    c.addRoutine("KORVA.CONVERTE_NUMERO_EM_HORAS", true, 1, 1, [](Connection &, const std::vector<Value> &a) {
        if (a[0].isNull()) {
            return Value();
        }
        // The value is in days, 1440 minutes each. Rounding to whole minutes before splitting
        // keeps the minutes part below 60. 0.3125 gives 450 and "07:30"; 1.5 gives 2160 and
        // "36:00", since hours do not wrap at 24.
        const std::int64_t minutes = std::llround(a[0].toDouble() * 1440.0);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(minutes / 60),
                      static_cast<long long>(minutes % 60));
        return Value::text(buf);
    });
    c.addRoutine("KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", true, 1, 1, [](Connection &cn, const std::vector<Value> &a) {
        if (a[0].isNull()) {
            return Value::integer(0);
        }
        // One child is enough for the answer, so the search stops at the first row.
        const auto rows = cn.queryInternal(
            "SELECT 1 FROM \"KORVA_FIS.CONTA_CONTABIL\" WHERE CODIGO_CONTA_CONTABIL_PAI = ?1 LIMIT 1", {a[0]});
        return Value::integer(rows.empty() ? 0 : 1);
    });
}

}  // namespace korva::db
