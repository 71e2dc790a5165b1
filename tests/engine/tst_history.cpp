// The change history of the companies' parameters: every path that changes a row records, in
// the change's own transaction, one row per changed column with the values as the screen shows
// them, the session's user and time; the application role reads the history but never writes it.
#include "testdb.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using korva::db::Session;
using korva::db::Value;

namespace {

// Runs real SQL against the parameter table and compares the history rows that result, flattened
// to strings, with literal expectations. Before a test, init builds a new database in db_ with one
// row for company 7 and an empty history, so tests do not see each other's changes. Some tests
// then work through db_'s own session, while others open a second session on the same path or a
// second database. KORVA_TEST_ON_SERVER together with testserver::uri() decides which of the
// backend-specific tests run and how the extra user is made.
constexpr const char *kMaria = "MARIA";
constexpr const char *kMariaPassword = "senha da Maria 1";

// The history rows of company 7 as "COLUNA: anterior -> novo", oldest first.
QStringList historico(Session &s, const std::string &extra = {})
{
    // The extra condition is pasted in as it stands, so it must begin with AND. ROWID order is
    // what lets callers compare whole lists and not just sets of rows.
    auto st = s.prepare("SELECT COLUNA, VALOR_ANTERIOR, VALOR_NOVO FROM KORVA_MAT.HIST_PARAMETRO_MATERIAIS "
                        "WHERE CODIGO_EMPRESA = 7 " + extra + " ORDER BY ROWID");
    st->execute();
    QStringList out;
    while (st->fetch()) {
        const auto texto = [&](int i) {
            return st->value(i).isNull() ? QStringLiteral("null") : QString::fromStdString(st->value(i).toText());
        };
        out << texto(0) + QStringLiteral(": ") + texto(1) + QStringLiteral(" -> ") + texto(2);
    }
    return out;
}

}  // namespace

class HistoryTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and again before each data row, so one row's
    // update never becomes the next one's previous value.
    void init()
    {
        db_ = std::make_unique<TestDb>();
        // Columns not named here stay null, and the tests rely on that: PERIODO_CONSUMO_FINAL and
        // DIAS_REQUISICAO are expected to change from null.
        db_->exec("INSERT INTO KORVA_MAT.PARAMETRO_MATERIAIS (ID_PARAMETRO_MATERIAIS, CODIGO_EMPRESA, COMPLEMENTO_TITULO, "
                  "ESTOQUE_SEGURANCA, ISENTA_IPI, PERIODO_CONSUMO_INICIAL, SENHA_INVOICECARE) "
                  "VALUES (7, 7, 'Ref. O''Brien', 2.5, 0, TO_DATE('01/07/2025', 'DD/MM/YYYY'), 'segredo antigo')");
        // The insertion above has itself been recorded, so its rows must go before a test counts
        // its own.
        db_->exec("DELETE FROM KORVA_MAT.HIST_PARAMETRO_MATERIAIS");
    }

    // The _data suffix ties this table to the test of the same name. Each row holds a SET clause
    // and the history lines it must produce, in recording order.
    void updatesRecordEachChangedColumnAsTheScreenShowsIt_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("a date, from empty") << "PERIODO_CONSUMO_FINAL = TO_DATE('15/03/2026 00:00', 'DD/MM/YYYY HH24:MI')"
                                            << QStringList{"PERIODO_CONSUMO_FINAL: null -> 15/03/2026"};
        // The time appears only when it is not midnight: the old value shows the bare date, the
        // new one gains 13:45:00, seconds included.
        QTest::newRow("a date with its time") << "PERIODO_CONSUMO_INICIAL = TO_DATE('02/07/2025 13:45', 'DD/MM/YYYY HH24:MI')"
                                              << QStringList{"PERIODO_CONSUMO_INICIAL: 01/07/2025 -> 02/07/2025 13:45:00"};
        QTest::newRow("decimals with thousands") << "ESTOQUE_SEGURANCA = 1234567.5"
                                                 << QStringList{"ESTOQUE_SEGURANCA: 2,50 -> 1.234.567,50"};
        QTest::newRow("a negative fraction") << "ESTOQUE_SEGURANCA = -0.5" << QStringList{"ESTOQUE_SEGURANCA: 2,50 -> -0,50"};
        // Rounding to two places must carry into the whole part: 9.999 becomes 10,00, not 9,99 or
        // 9,100.
        QTest::newRow("rounded up to the next unit") << "PERCENTUAL_DESCONTO_CUSTO = 9.999"
                                                     << QStringList{"PERCENTUAL_DESCONTO_CUSTO: null -> 10,00"};
        QTest::newRow("a whole number and a flag") << "DIAS_FUTUROS_ESTOQUE = 30, ISENTA_IPI = 1"
                                                   << QStringList{"DIAS_FUTUROS_ESTOQUE: null -> 30", "ISENTA_IPI: 0 -> 1"};
        QTest::newRow("a number without scale, with a fraction") << "TAMANHO_MAXIMO_ANEXO = 2.75"
                                                                 << QStringList{"TAMANHO_MAXIMO_ANEXO: null -> 2,75"};
        QTest::newRow("text with a quote, emptied") << "COMPLEMENTO_TITULO = ''"
                                                    << QStringList{"COMPLEMENTO_TITULO: Ref. O'Brien -> null"};
        // Both sides are masked, yet the row is still written: the history tells that the secret
        // changed without telling what it was.
        QTest::newRow("a secret is never kept") << "SENHA_INVOICECARE = 'segredo novo'"
                                                << QStringList{"SENHA_INVOICECARE: ******** -> ********"};
        // The UPDATE does touch the row, but the values are equal, so a trigger that recorded
        // assignments instead of differences would fail here.
        QTest::newRow("the same values again: nothing") << "ISENTA_IPI = 0, COMPLEMENTO_TITULO = 'Ref. O''Brien'"
                                                        << QStringList{};
    }

    void updatesRecordEachChangedColumnAsTheScreenShowsIt()
    {
        QFETCH(QString, set);
        QFETCH(QStringList, rows);
        db_->exec("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET " + set.toStdString() + " WHERE CODIGO_EMPRESA = 7");
        QCOMPARE(historico(db_->session()).join('\n'), rows.join('\n'));
        // MIN over an empty history still returns one row, holding null, so the case without
        // changes compares with an empty string instead of failing to fetch.
        QCOMPARE(QString::fromStdString(db_->scalar("SELECT MIN(USUARIO) FROM KORVA_MAT.HIST_PARAMETRO_MATERIAIS").toText()),
                 rows.isEmpty() ? QString() : QString::fromLatin1(TestDb::kUser));
    }

    // An insertion records every filled column with no previous value, a deletion every filled
    // column with no new one; a rolled-back change leaves no history.
    void insertionsDeletionsAndRollbacks()
    {
        db_->exec("DELETE FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 7");
        // Seven columns were filled by init but six lines are expected, as ID_PARAMETRO_MATERIAIS
        // is not recorded. The mask stands only for a value that exists: the secret's new side is
        // null, not asterisks.
        QCOMPARE(historico(db_->session()).join('\n'),
                 QStringList({"CODIGO_EMPRESA: 7 -> null", "PERIODO_CONSUMO_INICIAL: 01/07/2025 -> null",
                              "COMPLEMENTO_TITULO: Ref. O'Brien -> null", "ISENTA_IPI: 0 -> null",
                              "ESTOQUE_SEGURANCA: 2,50 -> null", "SENHA_INVOICECARE: ******** -> null"})
                     .join('\n'));
        db_->exec("DELETE FROM KORVA_MAT.HIST_PARAMETRO_MATERIAIS");
        db_->exec("INSERT INTO KORVA_MAT.PARAMETRO_MATERIAIS (ID_PARAMETRO_MATERIAIS, CODIGO_EMPRESA, DIAS_REQUISICAO) "
                  "VALUES (8, 7, 12)");
        QCOMPARE(historico(db_->session()).join('\n'),
                 QStringList({"CODIGO_EMPRESA: null -> 7", "DIAS_REQUISICAO: null -> 12"}).join('\n'));

        db_->session().begin();
        db_->exec("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET DIAS_REQUISICAO = 13 WHERE CODIGO_EMPRESA = 7");
        // Inside the open transaction both rows are visible, null -> 12 from the insertion and 12
        // -> 13 from this update. After the rollback only the first may remain.
        QCOMPARE(historico(db_->session(), "AND COLUNA = 'DIAS_REQUISICAO'").size(), 2);
        db_->session().rollback();
        QCOMPARE(historico(db_->session(), "AND COLUNA = 'DIAS_REQUISICAO'").size(), 1);
    }

    // A user with the application role: the history names her, she reads it, and she can
    // neither add, change nor delete its rows.
    void theRoleReadsTheHistoryAndNeverWritesIt()
    {
        std::string nome = kMaria;
        if (std::getenv("KORVA_TEST_ON_SERVER") && testserver::uri()) {
            // The server's users are the cluster's, made with its own words; one name per process.
            nome += "_" + std::to_string(getpid());
            // NOINHERIT withholds the rights of KORVA_USER until the session issues SET ROLE, so
            // the grant alone is not enough.
            testserver::admin()->execute("CREATE ROLE " + nome + " LOGIN NOINHERIT PASSWORD '" + kMariaPassword + "'");
            testserver::admin()->execute("GRANT KORVA_USER TO " + nome);
        } else {
            db_->exec("CREATE USER " + nome + " IDENTIFIED BY \"" + kMariaPassword + "\"");
            db_->exec("GRANT KORVA_USER TO " + nome);
        }
        auto maria = Session::open({db_->path(), nome, kMariaPassword});
        maria->execute(std::string("SET ROLE KORVA_USER IDENTIFIED BY ") + TestDb::kRolePassword);
        // The history time is read back without fractions, so a change at 10:00:00.7 reads as
        // 10:00:00, before a start taken at 10:00:00.6. The second taken off absorbs that.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        maria->execute("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET DIAS_REQUISICAO = 5 WHERE CODIGO_EMPRESA = 7");
        QCOMPARE(historico(*maria).join('\n'), QStringLiteral("DIAS_REQUISICAO: null -> 5"));
        auto st = maria->prepare("SELECT USUARIO, TO_CHAR(DATA_HORA, 'YYYY-MM-DD HH24:MI:SS') FROM "
                                 "KORVA_MAT.HIST_PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 7");
        st->execute();
        QVERIFY(st->fetch());
        // The recorded name must be the logged-in user's, although the session is acting under
        // KORVA_USER by now.
        QCOMPARE(st->value(0).toText(), nome);
        const QDateTime quando = QDateTime::fromString(QString::fromStdString(st->value(1).toText()), "yyyy-MM-dd HH:mm:ss");
        QVERIFY2(quando >= antes && quando <= QDateTime::currentDateTime().addSecs(1), qPrintable(quando.toString()));

        for (const char *sql : {"INSERT INTO KORVA_MAT.HIST_PARAMETRO_MATERIAIS (CODIGO_EMPRESA, COLUNA, USUARIO, DATA_HORA) "
                                "VALUES (7, 'X', 'EU', SYSDATE)",
                                "UPDATE KORVA_MAT.HIST_PARAMETRO_MATERIAIS SET VALOR_NOVO = '6'",
                                "DELETE FROM KORVA_MAT.HIST_PARAMETRO_MATERIAIS"}) {
            // The error number is compared, not just the fact of failing, so a statement refused
            // with another code does not pass.
            QCOMPARE(failureOf(*maria, sql), 1031);
        }
        // Read through the other session, the history must still hold exactly her one change,
        // untouched by the three refused statements.
        QCOMPARE(historico(db_->session()).join('\n'), QStringLiteral("DIAS_REQUISICAO: null -> 5"));
    }

    // A file made before the history existed gains its table and triggers when it is opened.
    void anOlderFileGainsTheHistoryWhenOpened()
    {
        if (std::getenv("KORVA_TEST_ON_SERVER") && testserver::uri()) {
            QSKIP("a server database has the history from its set-up on");
        }
        const std::string path = db_->path();
        // SQLite is used directly here because going through Session::open would run the very step
        // under test.
        sqlite3 *raw = nullptr;
        QCOMPARE(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
        // The quotes make the dotted name a single SQLite identifier, not a schema and a table.
        // Dropping a table removes only the triggers attached to it, so those on other tables are
        // dropped separately below.
        QCOMPARE(sqlite3_exec(raw,
                              "DROP TABLE \"KORVA_MAT.HIST_PARAMETRO_MATERIAIS\";", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(raw, "SELECT name FROM sqlite_schema WHERE type = 'trigger' AND name LIKE '%$HIST$%'", -1, &st, nullptr);
        QStringList gatilhos;
        while (sqlite3_step(st) == SQLITE_ROW) {
            gatilhos << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        }
        // The names are gathered first and the statement finalized before the drops, since SQLite
        // refuses schema changes while a read is still running, and a close with a statement
        // pending.
        sqlite3_finalize(st);
        // Guards against a name pattern that matches nothing, which would leave the triggers in
        // place and let the test pass without proving anything.
        QVERIFY(gatilhos.size() > 100);
        for (const QString &g : gatilhos) {
            QCOMPARE(sqlite3_exec(raw, ("DROP TRIGGER \"" + g.toStdString() + "\"").c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_close(raw);

        auto s = Session::open({path, TestDb::kUser, TestDb::kPassword});
        s->execute("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET ISENTA_IPI = 1 WHERE CODIGO_EMPRESA = 7");
        QCOMPARE(historico(*s).join('\n'), QStringLiteral("ISENTA_IPI: 0 -> 1"));
    }

    // The server's history is the embedded engine's, text for text and row for row: the same
    // changes of the demo's row (every filled column of it on its deletion) on both backends.
    void theServerWritesWhatTheEmbeddedEngineWrites()
    {
        if (!std::getenv("KORVA_TEST_ON_SERVER") || !testserver::uri()) {
            QSKIP("compares the server's history with the embedded engine's: needs KORVA_PG_URI");
        }
        TestDb server(true);
        // Declared before the embedded session, so it is destroyed after it: the file is closed
        // before its folder is removed.
        QTemporaryDir folder;
        const std::string file = folder.filePath(QStringLiteral("embutido.db")).toStdString();
        korva::db::CreateOptions o;
        o.demo = true;
        // The user must be the server's too, because USUARIO is among the compared columns.
        o.user = TestDb::kUser;
        o.password = TestDb::kPassword;
        o.rolePassword = TestDb::kRolePassword;
        korva::db::createDatabase(file, o);
        auto embedded = Session::open({file, TestDb::kUser, TestDb::kPassword});

        // The order matters: each change starts from the values the last one left, and the
        // deletion comes at the end because it leaves no row to update.
        const char *const changes[] = {
            "UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET ESTOQUE_SEGURANCA = 999999999.99, PERCENTUAL_DESCONTO_CUSTO = 0.005, "
            "TAMANHO_MAXIMO_ANEXO = 0.1, DIAS_FUTUROS_ESTOQUE = 0, COMPLEMENTO_TITULO = 'Ação çedilha', "
            "PERIODO_CONSUMO_INICIAL = TO_DATE('29/02/2028 23:59:59', 'DD/MM/YYYY HH24:MI:SS'), SENHA_INVOICECARE = 'x' "
            "WHERE CODIGO_EMPRESA = 1",
            "UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET ESTOQUE_SEGURANCA = -1234.5, TAMANHO_MAXIMO_ANEXO = -123456.25, "
            "PERIODO_CONSUMO_INICIAL = TO_DATE('01/01/2000', 'DD/MM/YYYY'), SENHA_INVOICECARE = NULL WHERE CODIGO_EMPRESA = 1",
            "UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET TAMANHO_MAXIMO_ANEXO = 1000000 WHERE CODIGO_EMPRESA = 1",
            "DELETE FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 1",
        };
        // DATA_HORA is left out, as the two backends run each statement at slightly different
        // moments.
        const std::string read = "SELECT CODIGO_EMPRESA, COLUNA, VALOR_ANTERIOR, VALOR_NOVO, USUARIO FROM "
                                 "KORVA_MAT.HIST_PARAMETRO_MATERIAIS ORDER BY ROWID";
        const auto rows = [&](Session &s) {
            auto st = s.prepare(read);
            st->execute();
            QStringList out;
            while (st->fetch()) {
                QStringList row;
                for (int i = 0; i < 5; ++i) {
                    row << (st->value(i).isNull() ? QStringLiteral("null") : QString::fromStdString(st->value(i).toText()));
                }
                out << row.join(QStringLiteral(" | "));
            }
            return out;
        };
        for (const char *sql : changes) {
            server.exec(sql);
            embedded->execute(sql);
            const QStringList onServer = rows(server.session()), embeddedRows = rows(*embedded);
            // Runs to the longer list. Past the end value(i) gives an empty string, so a row
            // missing on one side shows up as a mismatch, not as an out-of-range access.
            for (qsizetype i = 0; i < std::max(onServer.size(), embeddedRows.size()); ++i) {
                QCOMPARE(onServer.value(i), embeddedRows.value(i));
            }
        }
        // Two empty histories would also agree, so a minimum size is required.
        QVERIFY(rows(*embedded).size() > 20);
    }

private:
    // On reassignment in init the new database is built before the old one is destroyed, so two
    // exist for a moment.
    std::unique_ptr<TestDb> db_;
};

QTEST_MAIN(HistoryTest)
#include "tst_history.moc"
