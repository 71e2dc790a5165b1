#include "setup.h"

#include "ascii.h"
#include "connection.h"
#include "translator.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace korva::db {

namespace {

void addScripts(std::vector<SetupScript> &out, const QString &folder)
{
    const QDir dir(QStringLiteral(":/korva/") + folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            throw Error::ora(600, "internal error code, arguments: [missing script " + f.fileName().toStdString() + "]");
        }
        out.push_back({name.toStdString(), f.readAll().toStdString()});
    }
}

}  // namespace

std::vector<SetupScript> setupScripts(bool demo)
{
    std::vector<SetupScript> scripts;
    addScripts(scripts, QStringLiteral("schema"));
    if (demo) {
        addScripts(scripts, QStringLiteral("demo"));
    }
    return scripts;
}

Error inScript(const Error &e, const std::string &file, const std::string &statement)
{
    return Error(e.code(), std::string(e.what()) + "\n(" + file + ": " + statement.substr(0, 300) + ")", statement);
}

namespace {

// The statement of `script` that begins with `head`, up to its ';'.
std::string statementStarting(const std::string &script, const std::string &head)
{
    const size_t at = script.find(head);
    if (at == std::string::npos) {
        return {};
    }
    const size_t end = script.find(';', at);
    return script.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

std::string replaced(std::string text, const std::string &mark, const std::string &with)
{
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size())) {
        text.replace(at, mark.size(), with);
    }
    return text;
}

struct AuditedColumn {
    std::string name;
    std::string type;  // as declared: NUMBER(5,2), DATE, VARCHAR2(4)
};

std::vector<AuditedColumn> auditedColumns(Connection &c)
{
    std::vector<AuditedColumn> columns;
    for (const auto &row : c.queryInternal("SELECT name, type FROM pragma_table_info(?1) ORDER BY cid",
                                           {Value::text(kAuditedTable)})) {
        const std::string name = upperAscii(row[0].toText());
        const std::string type = upperAscii(row[1].toText());
        if (historyValueForm(name, type)) {
            columns.push_back({name, type});
        }
    }
    return columns;
}

// How a value is written into the history: the text the detail screen shows for it, so that
// the history reads the same whoever made the change (the screen, korva-sql, another program).
//  - DATE: DD/MM/YYYY, with HH24:MI:SS after it when the time of day is not midnight.
//  - NUMBER(p,s) with s > 0: the screen's ",0.00" form: '.' between thousands, the decimal
//    comma and exactly s decimals (9,25; 1.234,50).
//  - other NUMBERs: the whole number (30), or with the decimal comma when it has a fraction.
//    Flags (NUMBER(1)) stay 1/0: which control shows them (a check box, a radio group) is the
//    screen's business, and the screen shows them as that control's text when it lists them.
//  - text: as stored. A column named SENHA* is a secret: only whether it was set is kept
//    ("********"), never its text.
//  - NULL stays NULL (the screen shows an empty field).
// `@` stands for the value (OLD.c or NEW.c).
std::string displayTextOf(const AuditedColumn &col)
{
    const HistoryValueForm form = *historyValueForm(col.name, col.type);
    switch (form.kind) {
    case HistoryValueForm::Secret: return "CASE WHEN @ IS NULL THEN NULL ELSE '********' END";
    case HistoryValueForm::Date:
        return "CASE WHEN @ IS NULL THEN NULL ELSE substr(@, 9, 2) || '/' || substr(@, 6, 2) || '/' || substr(@, 1, 4)"
               " || CASE WHEN substr(@, 12) IN ('', '00:00:00') THEN '' ELSE ' ' || substr(@, 12) END END";
    case HistoryValueForm::Decimals: {
        const std::string s = std::to_string(form.scale);
        const std::string r = "round(abs(@), " + s + ")";
        return "CASE WHEN @ IS NULL THEN NULL ELSE CASE WHEN @ < 0 THEN '-' ELSE '' END"
               " || replace(printf('%,d', CAST(" + r + " AS INTEGER)), ',', '.')"
               " || ',' || substr(printf('%." + s + "f', " + r + "), -" + s + ") END";
    }
    case HistoryValueForm::Number:
        return "CASE WHEN @ IS NULL THEN NULL WHEN @ = CAST(@ AS INTEGER) THEN CAST(CAST(@ AS INTEGER) AS TEXT)"
               " ELSE replace(CAST(@ AS TEXT), '.', ',') END";
    case HistoryValueForm::Text: break;
    }
    return "CAST(@ AS TEXT)";
}

std::string valueText(const AuditedColumn &col, const std::string &value) { return replaced(displayTextOf(col), "@", value); }

std::string triggerName(const std::string &suffix) { return sql::quoteIdent(std::string(kAuditedTable) + "$HIST$" + suffix); }

}  // namespace

std::optional<HistoryValueForm> historyValueForm(const std::string &column, const std::string &declaredType)
{
    // The surrogate key says nothing a user could read; the company is on every row.
    if (column == "ID_PARAMETRO_MATERIAIS") {
        return std::nullopt;
    }
    HistoryValueForm form;
    if (column.rfind("SENHA", 0) == 0) {
        form.kind = HistoryValueForm::Secret;
    } else if (declaredType == "DATE") {
        form.kind = HistoryValueForm::Date;
    } else if (declaredType.rfind("NUMBER", 0) == 0) {
        const size_t comma = declaredType.find(',');
        form.scale = comma == std::string::npos ? 0 : std::atoi(declaredType.c_str() + comma + 1);
        form.kind = form.scale > 0 ? HistoryValueForm::Decimals : HistoryValueForm::Number;
    }
    return form;
}

std::vector<std::string> historyTableStatements()
{
    std::vector<std::string> out;
    for (const SetupScript &script : setupScripts(false)) {
        for (const std::string &head : {std::string("CREATE TABLE ") + kHistoryTable,
                                       std::string("CREATE INDEX KORVA_MAT.IX_HIST_PARAMETRO_MAT_EMPRESA")}) {
            std::string st = statementStarting(script.text, head);
            if (!st.empty()) {
                out.push_back(std::move(st));
            }
        }
    }
    return out;
}

bool historyTriggersCurrent(Connection &c)
{
    const auto columns = auditedColumns(c);
    const auto rows = c.queryInternal("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = ?1 "
                                      "AND substr(name, 1, ?2) = ?3",
                                      {Value::text(kAuditedTable), Value::integer(std::int64_t(std::string(kAuditedTable).size() + 6)),
                                       Value::text(std::string(kAuditedTable) + "$HIST$")});
    // One per column for updates, one for insertions, one for deletions.
    return !rows.empty() && rows[0][0].toInteger() == std::int64_t(columns.size() + 2);
}

// The history is written by native triggers, so that every path that changes the table (the
// screen, korva-sql, a program of its own) records in the change's own transaction. They run
// as the engine's statements do: the authorizer checks a trigger's statements against the
// trigger, which the application role reaches, while the role's own statements may only read
// the history table (see authorizeStatement). The user is the session's (USER), the time the
// session's SYSDATE.
void installHistoryTriggers(Connection &c)
{
    const auto columns = auditedColumns(c);
    for (const auto &row : c.queryInternal("SELECT name FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = ?1 "
                                           "AND substr(name, 1, ?2) = ?3",
                                           {Value::text(kAuditedTable), Value::integer(std::int64_t(std::string(kAuditedTable).size() + 6)),
                                            Value::text(std::string(kAuditedTable) + "$HIST$")})) {
        c.execInternal("DROP TRIGGER " + sql::quoteIdent(row[0].toText()));
    }
    const std::string qt = sql::quoteIdent(kAuditedTable);
    const std::string insertHead = "INSERT INTO " + sql::quoteIdent(kHistoryTable)
                                   + " (CODIGO_EMPRESA, COLUNA, VALOR_ANTERIOR, VALOR_NOVO, USUARIO, DATA_HORA) ";
    for (const AuditedColumn &col : columns) {
        const std::string qc = sql::quoteIdent(col.name);
        // A value the column's own conversion trigger then rounds or normalises is written
        // twice; the second write, which the screen would show as no change, records nothing.
        // A secret's text is never compared: any change of it counts.
        std::string when = "OLD." + qc + " IS NOT NEW." + qc;
        if (col.name.rfind("SENHA", 0) != 0) {
            when += " AND (" + valueText(col, "OLD." + qc) + ") IS NOT (" + valueText(col, "NEW." + qc) + ")";
        }
        c.execInternal("CREATE TRIGGER " + triggerName("U$" + col.name) + " AFTER UPDATE OF " + qc + " ON " + qt
                       + " WHEN " + when + " BEGIN " + insertHead + "VALUES (NEW.CODIGO_EMPRESA, '"
                       + col.name + "', " + valueText(col, "OLD." + qc) + ", " + valueText(col, "NEW." + qc)
                       + ", ORA_USER(), ORA_SYSDATE()); END");
    }
    // An insertion or a deletion: one row per filled column, in the table's order.
    for (const bool insertion : {true, false}) {
        const std::string rowName = insertion ? "NEW." : "OLD.";
        std::string values;
        int order = 0;
        for (const AuditedColumn &col : columns) {
            values += values.empty() ? "VALUES " : ", ";
            values += "(" + std::to_string(order++) + ", '" + col.name + "', " + valueText(col, rowName + sql::quoteIdent(col.name)) + ")";
        }
        const std::string pair = insertion ? "NULL, v.column3" : "v.column3, NULL";
        c.execInternal("CREATE TRIGGER " + triggerName(insertion ? "I" : "D") + " AFTER " + (insertion ? "INSERT" : "DELETE")
                       + " ON " + qt + " BEGIN " + insertHead + "SELECT " + rowName + "CODIGO_EMPRESA, v.column2, " + pair
                       + ", ORA_USER(), ORA_SYSDATE() FROM (" + values + ") v WHERE v.column3 IS NOT NULL ORDER BY v.column1; END");
    }
    c.catalogChanged();
}

}  // namespace korva::db
