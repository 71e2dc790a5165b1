// korva-sql as administrators and scripts use it: output format, binds, errors, demo database.
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Drives the built korva-sql program as a child process and checks its exit status, standard
// output and standard error. initTestCase runs first and creates the demo database and settings
// file in a temporary folder; the other slots work on that same database, so what one creates
// stays there for those after it. Each of them goes through run, which builds the environment,
// feeds standard input and collects the result. Status 0 stands for success, 1 for an error
// reported by the database and 2 for a refused command line.
class KorvaSqlTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void printsHeaderAndTabSeparatedRows();
    void readsStatementsFromStandardInput();
    void reportsTheDatabaseErrorAndFails();
    void refusesACriterionNestedTooDeep();
    void passwordNeverComesFromTheCommandLine();

private:
    QTemporaryDir dir_;
    QString db_;
    struct Run {
        int status;
        QString out;
        QString err;
    };
    Run run(const QStringList &args, const QByteArray &input = {}, const QString &config = {},
            const QString &password = {});
};

// Runs korva-sql with the test's settings file (or `config`), and KORVA_PASSWORD when given.
KorvaSqlTest::Run KorvaSqlTest::run(const QStringList &args, const QByteArray &input, const QString &config,
                                    const QString &password)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KORVA_CONFIG", config.isEmpty() ? dir_.filePath("korva.ini") : config);
    // A KORVA_PASSWORD set in the tester's own shell would otherwise reach the child and change
    // which login is tried.
    env.remove("KORVA_PASSWORD");
    // Null, not empty, means no password: a non-null empty string would still set the variable.
    if (!password.isNull()) {
        env.insert("KORVA_PASSWORD", password);
    }
    p.setProcessEnvironment(env);
    p.start(KORVA_SQL_BIN, args);
    p.write(input);
    // Closing the channel gives the child end of file, so a run that reads statements from
    // standard input knows they are complete.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

void KorvaSqlTest::initTestCase()
{
    db_ = dir_.filePath("demo.db");
    const Run r = run({"--db", db_, "--init-demo"});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // The generated secrets are kept in the settings file, readable by its owner only.
    QFile ini(dir_.filePath("korva.ini"));
    QVERIFY(ini.exists());
    // The mask keeps just the two read bits, so the comparison fails if either the group or others
    // can read the file.
    QCOMPARE(ini.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

void KorvaSqlTest::printsHeaderAndTabSeparatedRows()
{
    const Run r = run({"--db", db_, "-c", "SELECT :A A, NULL B, 'x' C FROM DUAL", "--bind", "A=12"});
    QCOMPARE(r.status, 0);
    // NULL prints as an empty field, hence the two tabs in a row between 12 and x.
    QCOMPARE(r.out, QStringLiteral("A\tB\tC\n12\t\tx\n"));
}

void KorvaSqlTest::readsStatementsFromStandardInput()
{
    // The block has a semicolon inside it, so the input can't simply be cut at each one. Of the
    // three statements only the SELECT prints, and the new sequence's first value is 1.
    const Run r = run({"--db", db_},
                      "CREATE SEQUENCE KORVA.SQ_CLI;\nBEGIN\n  KORVA.PKG_KORVA.SET_EMPRESA(3);\nEND;\nSELECT KORVA.SQ_CLI.NEXTVAL N FROM DUAL;\n");
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(r.out, QStringLiteral("N\n1\n"));
}

void KorvaSqlTest::reportsTheDatabaseErrorAndFails()
{
    const Run r = run({"--db", db_, "-c", "SELECT * FROM KORVA.NAO_EXISTE"});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err.trimmed(), QStringLiteral("ORA-00942: table or view does not exist"));
    // The settings file still holds the right password here, so the failed login shows that the
    // environment's value wins over it.
    const Run wrong = run({"--db", db_, "-c", "SELECT 1 FROM DUAL"}, {}, {}, "wrong");
    QCOMPARE(wrong.status, 1);
    QVERIFY(wrong.err.startsWith("ORA-01017"));
}

void KorvaSqlTest::passwordNeverComesFromTheCommandLine()
{
    const Run refused = run({"--db", db_, "--password", "whatever", "-c", "SELECT 1 FROM DUAL"});
    QCOMPARE(refused.status, 2);
    QVERIFY(refused.out.isEmpty());
    QVERIFY2(refused.err.contains("--password is not accepted") && refused.err.contains("KORVA_PASSWORD"),
             qPrintable(refused.err));

    // A settings file without the password: it comes from the environment, for another user too.
    QSettings settings(dir_.filePath("korva.ini"), QSettings::IniFormat);
    const QString password = settings.value("password").toString();
    QVERIFY(!password.isEmpty());
    // Nothing creates this file, so runs given its path find no stored password.
    const QString empty = dir_.filePath("empty.ini");
    const Run admin = run({"--db", db_, "-c", "CREATE USER LEITOR IDENTIFIED BY \"a senha do leitor\""}, {}, empty, password);
    QVERIFY2(admin.status == 0, qPrintable(admin.err));
    const Run reader = run({"--db", db_, "--user", "leitor", "-c", "SELECT USER U FROM DUAL"}, {}, empty, "a senha do leitor");
    QVERIFY2(reader.status == 0, qPrintable(reader.err));
    QCOMPARE(reader.out, QStringLiteral("U\nLEITOR\n"));
    // No password anywhere and no terminal to ask on: the login fails instead of waiting.
    const Run none = run({"--db", db_, "-c", "SELECT 1 FROM DUAL"}, {}, empty);
    QCOMPARE(none.status, 1);
    QVERIFY(none.err.startsWith("ORA-01017"));
}

void KorvaSqlTest::refusesACriterionNestedTooDeep()
{
    // 20,000 levels is far past the limit of 64, enough to strain the stack of a parser that
    // recursed once per parenthesis unchecked.
    const QString criterion = QStringLiteral("(").repeated(20000) + "1 = 1" + QStringLiteral(")").repeated(20000);
    const Run r = run({"--db", db_, "-c", "SELECT COUNT(*) N FROM KORVA.EMPRESA WHERE " + criterion});
    QCOMPARE(r.status, 1);  // a crash would give a signal, not this status
    QCOMPARE(r.err.trimmed(), QStringLiteral("ORA-00900: invalid SQL statement (nesting deeper than 64 levels)"));
    QVERIFY(r.out.isEmpty());
}

QTEST_GUILESS_MAIN(KorvaSqlTest)
#include "tst_korva_sql.moc"
