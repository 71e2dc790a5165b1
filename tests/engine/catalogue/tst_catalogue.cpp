// Runs every statement the module sends, as written in the catalogue files next to this test,
// against a fresh demo database: each entry binds its values, runs, fetches every row of a
// query and checks what the entry expects. A failing entry prints the database's own message,
// so a missing table or column reads as a schema gap and a refused construct as a dialect gap.
#include "testdb_server.h"

#include <korva/db.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// Parses the entries of the catalogue's .sql files and runs them as rows of one data-driven test.
// readFile splits a file into entries and format errors, and readAll joins the files in the order
// catalogueFiles gives. Bind values and expectations stay text until parseValue and
// parseExpectation read them, once in the format test, which runs no statement, and again when a
// statement is run. The rows share the session opened in initTestCase, so whatever a statement
// leaves behind in it is there for the entries after it, and the order of files and entries
// matters.
struct Bind {
    QString name;
    QString literal;
};

// readFile fills this by position (file, line, name, binds, expect, text), so a member added or
// moved here has to be followed there; two swapped strings would still compile.
struct Entry {
    QString file;
    int line = 0;  // line of "-- @name", for messages
    QString name;
    QList<Bind> binds;
    QString expect = QStringLiteral("ok");
    QStringList text;
};

// A file with format errors still yields its well-formed entries. Only everyFileIsWellFormed looks
// at the problems; the data function reads entries alone.
struct Catalogue {
    QList<Entry> entries;
    QStringList problems;  // format errors, "file:line: what"
};

// The three prefixes end in a blank that belongs to the match: "-- @name" with nothing after it is
// not a name line and falls to the general directive check.
const QString kName = QStringLiteral("-- @name ");
const QString kBind = QStringLiteral("-- @bind ");
const QString kExpect = QStringLiteral("-- @expect ");
const QString kEnd = QStringLiteral("-- @end");
const QString kDirective = QStringLiteral("-- @");

// Statement lines are kept byte for byte (trailing blanks included); only the directive lines
// are interpreted. Anything outside an entry is a comment for the reader.
Catalogue readFile(const QString &path)
{
    Catalogue cat;
    const QString file = QFileInfo(path).fileName();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        cat.problems << QStringLiteral("%1: cannot be read").arg(file);
        return cat;
    }
    // The file is opened without text translation and split at the line feed alone, so a carriage
    // return stays part of its line.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    std::optional<Entry> current;
    // Turns true at the first statement line. From then on bind and expect lines are reported as
    // unexpected directives; a blank line counts as statement text too, so the directives must
    // directly follow the name.
    bool inText = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const auto problem = [&](const QString &what) {
            cat.problems << QStringLiteral("%1:%2: %3").arg(file).arg(i + 1).arg(what);
        };
        if (!current) {
            if (line.startsWith(kName)) {
                current = Entry{file, i + 1, line.mid(kName.size()).trimmed(), {}, QStringLiteral("ok"), {}};
                inText = false;
            } else if (line.startsWith(kDirective)) {
                problem(QStringLiteral("directive outside an entry"));
            }
            continue;
        }
        // The whole line has to match. With a trailing blank or a carriage return it is reported
        // as an unexpected directive and the entry stays open, swallowing the lines that follow.
        if (line == kEnd) {
            if (current->text.isEmpty()) {
                problem(QStringLiteral("entry %1 has no statement").arg(current->name));
            } else {
                cat.entries << *current;
            }
            current.reset();
            continue;
        }
        if (!inText && line.startsWith(kBind)) {
            const QString bindText = line.mid(kBind.size());
            // Only the first equals sign splits, so "P='a=b'" gives the name P and the literal
            // 'a=b'.
            const qsizetype eq = bindText.indexOf(QLatin1Char('='));
            // Covers both a missing equals sign (-1) and one with no name in front of it (0).
            if (eq <= 0) {
                problem(QStringLiteral("bind without NAME=value"));
            } else {
                current->binds << Bind{bindText.left(eq).trimmed(), bindText.mid(eq + 1)};
            }
            continue;
        }
        if (!inText && line.startsWith(kExpect)) {
            current->expect = line.mid(kExpect.size()).trimmed();
            continue;
        }
        // Also catches a new "-- @name" while an entry is still open. The line is reported and
        // left out of the statement, and the open entry goes on.
        if (line.startsWith(kDirective)) {
            problem(QStringLiteral("unexpected directive in entry %1").arg(current->name));
            continue;
        }
        inText = true;
        current->text << line;
    }
    // Reported at the line of the entry's name, not at the end of the file. The unfinished entry
    // is not kept.
    if (current) {
        cat.problems << QStringLiteral("%1:%2: entry %3 has no -- @end").arg(file).arg(current->line).arg(current->name);
    }
    return cat;
}

// The host sets its connection up (language, date formats, company) before any screen runs a
// statement, so the session file comes first; the others follow in name order.
QStringList catalogueFiles()
{
    const QDir dir(QStringLiteral(KORVA_CATALOGUE_DIR));
    const QString first = QStringLiteral("session.sql");
    QStringList files;
    const QStringList names = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    if (names.contains(first)) {
        files << dir.filePath(first);
    }
    for (const QString &name : names) {
        if (name != first) {
            files << dir.filePath(name);
        }
    }
    return files;
}

Catalogue readAll()
{
    Catalogue all;
    for (const QString &path : catalogueFiles()) {
        Catalogue one = readFile(path);
        all.entries << one.entries;
        all.problems << one.problems;
    }
    return all;
}

// Value forms: 12 (integer), 12.5 (floating point), 'text' (quotes doubled inside),
// date:YYYY-MM-DD HH24:MI:SS, null.
std::optional<korva::db::Value> parseValue(const QString &literal)
{
    using korva::db::Value;
    // Two kinds of nothing leave this function: Value() is a null to bind, std::nullopt a literal
    // that cannot be read.
    const QString v = literal.trimmed();
    if (v.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0) {
        return Value();
    }
    // The size check keeps a lone quote, which both starts and ends with a quote, from reading as
    // empty text.
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\''))) {
        QString inner = v.mid(1, v.size() - 2);
        // 'it''s' becomes it's; blanks inside the quotes are kept, since the trim above only
        // touched the outside.
        inner.replace(QStringLiteral("''"), QStringLiteral("'"));
        return Value::text(inner.toStdString());
    }
    if (v.startsWith(QStringLiteral("date:"))) {
        const auto day = korva::db::parseCanonicalDate(v.mid(5).trimmed().toStdString());
        if (!day) {
            return std::nullopt;
        }
        return Value::date(*day);
    }
    // Tried before the floating-point form, which would accept 12 as well and bind it as a real.
    static const QRegularExpression integer(QStringLiteral("^-?\\d+$"));
    if (integer.match(v).hasMatch()) {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        return ok ? std::optional<Value>(Value::integer(n)) : std::nullopt;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<Value>(Value::real(d)) : std::nullopt;
}

// rows has a meaning only for the two row kinds and code only for Error; a default-constructed
// value is a plain Ok.
struct Expectation {
    enum Kind { Ok, RowsAtLeast, RowsExactly, Error } kind = Ok;
    qint64 rows = 0;
    QString code;  // "ORA-02289"
};

std::optional<Expectation> parseExpectation(const QString &text)
{
    // "rows>=3" captures ">=" and "3" and becomes RowsAtLeast with 3; "rows=0" asks for an empty
    // result. Blanks or other operators do not match and end in std::nullopt.
    static const QRegularExpression rows(QStringLiteral("^rows(>=|=)(\\d+)$"));
    // Five digits are required because the code is later compared with the start of the error
    // message: error:ORA-942 is refused, error:ORA-00942 is taken.
    static const QRegularExpression error(QStringLiteral("^error:(ORA-\\d{5})$"));
    if (text == QStringLiteral("ok")) {
        return Expectation{};
    }
    if (const auto m = rows.match(text); m.hasMatch()) {
        const auto kind = m.captured(1) == QStringLiteral(">=") ? Expectation::RowsAtLeast : Expectation::RowsExactly;
        return Expectation{kind, m.captured(2).toLongLong(), {}};
    }
    if (const auto m = error.match(text); m.hasMatch()) {
        return Expectation{Expectation::Error, 0, m.captured(1)};
    }
    return std::nullopt;
}

// Settings the module reads from configuration (the role password) appear in files only as
// {{setting:key}}; the value is filled in here and never printed.
std::optional<QString> resolveSettings(QString text, QString *missing)
{
    static const QRegularExpression marker(QStringLiteral("\\{\\{setting:([A-Za-z0-9_./]+)\\}\\}"));
    // Matches again from the start after every replacement, since the value's length differs from
    // the marker's and earlier positions no longer hold.
    for (auto m = marker.match(text); m.hasMatch(); m = marker.match(text)) {
        const std::string value = korva::db::setting(m.captured(1).toStdString());
        // An empty setting counts as not configured: the caller gets the key for its message and
        // the statement is not run.
        if (value.empty()) {
            *missing = m.captured(1);
            return std::nullopt;
        }
        text.replace(m.capturedStart(), m.capturedLength(), QString::fromStdString(value));
    }
    return text;
}

}  // namespace

// QtTest runs the slots in the order declared here, initTestCase first, so the format is checked
// before any statement runs.
class tst_Catalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyFileIsWellFormed();
    void everyStatementRunsAsExpected_data();
    void everyStatementRunsAsExpected();

private:
    // Declared first and so destroyed last: the session is released before the server database and
    // before the directory that holds the database file.
    QTemporaryDir m_dir;
    std::unique_ptr<testserver::Database> m_server;  // the server database of the run on the server
    std::shared_ptr<korva::db::Session> m_session;
};

void tst_Catalogue::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // With no files the format test would find no problems and pass.
    QVERIFY2(!catalogueFiles().isEmpty(), "no catalogue files found");
    // Fresh passwords for this run only; the role password reaches the statements through the
    // same setting the module reads.
    const std::string password = QUuid::createUuid().toString(QUuid::Id128).toStdString();
    // Like the shipped one: 29 upper-case letters and digits, starting with a letter, because an
    // unquoted password in SET ROLE follows the rules of an identifier.
    const std::string rolePassword =
        (QStringLiteral("K") + QUuid::createUuid().toString(QUuid::Id128).toUpper().left(28)).toStdString();
    // An Id128 string has 32 hex digits; 28 of them after the K make 29. The same value goes into
    // options.rolePassword below, and the two must agree, or a SET ROLE filled in from the setting
    // would be refused.
    qputenv("KORVA_ROLE_PASSWORD", QByteArray::fromStdString(rolePassword));
    const std::string path = m_dir.filePath(QStringLiteral("catalogue.db")).toStdString();
    try {
        korva::db::CreateOptions options;
        options.demo = true;
        options.password = password;
        options.rolePassword = rolePassword;
        // Only the variable's presence counts, not its value, and a server URI must be available
        // as well; otherwise the run uses a database file in m_dir.
        if (std::getenv("KORVA_TEST_ON_SERVER") && testserver::uri()) {
            m_server = std::make_unique<testserver::Database>(true, options.user.c_str(), password.c_str(),
                                                              rolePassword.c_str());
            m_session = korva::db::Session::open({m_server->uri(), options.user, password});
        } else {
            korva::db::createDatabase(path, options);
            m_session = korva::db::Session::open({path, options.user, password});
        }
    } catch (const korva::db::Error &e) {
        // The failed statement is cut to 400 characters, since a statement of the set-up may be
        // long. A failure here keeps QtTest from running the other slots.
        QFAIL(qPrintable(QStringLiteral("%1\n%2").arg(QString::fromStdString(e.what()),
                                                       QString::fromStdString(e.statement()).left(400))));
    }
    QVERIFY(m_session);
}

// Findings are collected and asserted together, so one run lists them all. Format errors are
// asserted first, and with any of them the checks of single entries do not start.
void tst_Catalogue::everyFileIsWellFormed()
{
    const Catalogue cat = readAll();
    QVERIFY2(cat.problems.isEmpty(), qPrintable(cat.problems.join(QLatin1Char('\n'))));
    QSet<QString> seen;
    QStringList problems;
    for (const Entry &e : cat.entries) {
        // The same text as the row's tag in the data function, so it must be unique; two files may
        // still use the same entry name.
        const QString key = e.file + QLatin1Char('/') + e.name;
        if (seen.contains(key)) {
            problems << QStringLiteral("%1: name used twice").arg(key);
        }
        seen.insert(key);
        if (!parseExpectation(e.expect)) {
            problems << QStringLiteral("%1: unknown expectation '%2'").arg(key, e.expect);
        }
        for (const Bind &b : e.binds) {
            // The parsed value is thrown away; only whether it can be read matters here.
            if (!parseValue(b.literal)) {
                problems << QStringLiteral("%1: bind %2 has an unreadable value").arg(key, b.name);
            }
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

// The columns are plain Qt types, which QFETCH handles without a metatype declaration; parsing
// happens in the test itself.
void tst_Catalogue::everyStatementRunsAsExpected_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("bindNames");
    QTest::addColumn<QStringList>("bindValues");
    QTest::addColumn<QString>("expect");
    const Catalogue cat = readAll();
    for (const Entry &e : cat.entries) {
        QStringList names;
        QStringList values;
        for (const Bind &b : e.binds) {
            // Names and values travel as two parallel lists; the test pairs them by index.
            names << b.name;
            values << b.literal;
        }
        const QString where = QStringLiteral("%1:%2 %3").arg(e.file).arg(e.line).arg(e.name);
        // The tag, file/name, can be given on the command line to run a single entry. Joining with
        // the line feed restores the text that readFile split.
        QTest::newRow(qPrintable(e.file + QLatin1Char('/') + e.name))
            << where << e.text.join(QLatin1Char('\n')) << names << values << e.expect;
    }
}

void tst_Catalogue::everyStatementRunsAsExpected()
{
    QFETCH(QString, where);
    QFETCH(QString, statement);
    QFETCH(QStringList, bindNames);
    QFETCH(QStringList, bindValues);
    QFETCH(QString, expect);
    QVERIFY(m_session);

    const auto expectation = parseExpectation(expect);
    QVERIFY2(expectation, qPrintable(where + QStringLiteral(": bad expectation")));
    QString missing;
    const auto sql = resolveSettings(statement, &missing);
    QVERIFY2(sql, qPrintable(QStringLiteral("%1: setting '%2' is not configured").arg(where, missing)));

    qint64 rows = 0;
    // Lives outside the try block because an error may be the expected outcome. Whether prepare,
    // bind, execute or fetch raised it makes no difference to the checks below.
    std::optional<korva::db::Error> failure;
    try {
        auto st = m_session->prepare(sql->toStdString());
        for (qsizetype i = 0; i < bindNames.size(); ++i) {
            const auto value = parseValue(bindValues.at(i));
            QVERIFY2(value, qPrintable(where + QStringLiteral(": bad value for ") + bindNames.at(i)));
            st->bind(bindNames.at(i).toStdString(), *value);
        }
        st->execute();
        if (st->isQuery()) {
            const int columns = int(st->columns().size());
            // Reads to the end, so an error raised by a later row is caught as well and rows holds
            // the full count.
            while (st->fetch()) {
                // Read every column as the dataset layer would, so conversion faults show up.
                for (int c = 0; c < columns; ++c) {
                    st->value(c).toText();
                }
                ++rows;
            }
        } else {
            // For other statements the row expectations apply to the affected rows: "rows=1" on an
            // UPDATE means one row changed.
            rows = st->rowsAffected();
        }
    } catch (const korva::db::Error &e) {
        failure = e;
    }

    if (expectation->kind == Expectation::Error) {
        QVERIFY2(failure, qPrintable(QStringLiteral("%1: ran, but %2 was expected").arg(where, expectation->code)));
        const QString message = QString::fromStdString(failure->what());
        // The code must open the message; the same code further down in the text does not count.
        QVERIFY2(message.startsWith(expectation->code),
                 qPrintable(QStringLiteral("%1: expected %2, got: %3").arg(where, expectation->code, message)));
        return;
    }
    // The message argument may be evaluated even when the check passes, so it must not read an
    // empty failure.
    QVERIFY2(!failure, qPrintable(QStringLiteral("%1: %2").arg(where, failure ? QString::fromStdString(failure->what()) : QString())));
    // With Ok the count is not looked at: a query without rows passes.
    if (expectation->kind == Expectation::RowsAtLeast) {
        QVERIFY2(rows >= expectation->rows,
                 qPrintable(QStringLiteral("%1: %2 rows, at least %3 expected").arg(where).arg(rows).arg(expectation->rows)));
    } else if (expectation->kind == Expectation::RowsExactly) {
        QVERIFY2(rows == expectation->rows,
                 qPrintable(QStringLiteral("%1: %2 rows, %3 expected").arg(where).arg(rows).arg(expectation->rows)));
    }
}

QTEST_GUILESS_MAIN(tst_Catalogue)
#include "tst_catalogue.moc"
