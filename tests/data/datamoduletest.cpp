// The data module: its own connection's set-up, adoption of the host's connection, the
// current company and the localizer file next to the executable.
#include "testdb.h"

#include <data/dataerror.h>
#include <data/datamodule.h>
#include <data/dataroutines.h>

#include <toolkit/db/query.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using korva::db::Value;

// Runs TDataModule_Library against a database of its own per test. The connection settings travel
// through the KORVA_* environment variables that init fills, so a test that wants other settings
// changes them before createModule. Creating the module does not connect: the first routine that
// needs the database, such as RetornaUsuarioBanco, opens the connection or throws. Tests of the
// adopted path hand over the handle of db's session instead and then read the result back through
// that same session.
class DataModuleTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestDb> db;
    std::unique_ptr<QTemporaryDir> appFolder;

    // The folder given here is where the module looks for its localizer file, so a test must write
    // that file before this call. The caller owns the module and has to let it go before cleanup
    // drops the database; a local variable does that.
    std::unique_ptr<TDataModule_Library> createModule()
    {
        return std::make_unique<TDataModule_Library>(nullptr, appFolder->path());
    }

    // A failed QVERIFY leaves only this helper: the test is marked as failed but its body goes on.
    // The file is closed, and so flushed, when the function returns, before a module reads it.
    void writeLocalizer(const QByteArray &content)
    {
        QFile file(QDir(appFolder->path()).filePath(QStringLiteral("traducaodevexpress.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    // Qt Test calls this before each test function, and before each row of a data-driven one, so
    // rows cannot see each other's session state.
    void init()
    {
        db = std::make_unique<TestDb>();
        appFolder = std::make_unique<QTemporaryDir>();
        // All four variables are written again for each test because the database path changes and
        // because some tests unset one or put a wrong password in it.
        qputenv("KORVA_SERVER_NAME", db->path().c_str());
        qputenv("KORVA_USER_NAME", TestDb::kUser);
        qputenv("KORVA_PASSWORD", TestDb::kPassword);
        qputenv("KORVA_ROLE_PASSWORD", TestDb::kRolePassword);
    }

    void cleanup()
    {
        // The module of a test is a local and already gone here, even when a check returned early,
        // so nothing still uses the session that db closes.
        appFolder.reset();
        db.reset();
    }

    void connectionSettingsComeFromTheConfiguration()
    {
        const QStringList params = TDataModule_Library::defaultParams();
        // Only the first three entries are compared by position; the later ones are looked up
        // wherever they stand in the list.
        QCOMPARE(params.mid(0, 3), QStringList({QStringLiteral("SERVER NAME=") + db->qpath(),
                                                QStringLiteral("USER NAME=KORVA"),
                                                QStringLiteral("PASSWORD=") + QString::fromLatin1(TestDb::kPassword)}));
        QVERIFY(params.contains(QStringLiteral("DEFAULT COMPANY=1")));
        QVERIFY(params.contains(QStringLiteral("ROWSET SIZE=20")));
        auto module = createModule();
        QCOMPARE(module->Database1->databaseName(), QStringLiteral("Data_Base"));
        QCOMPARE(module->Database1->params(), params);
        QCOMPARE(module->activeLanguage(), 1);
        // Settings are already in place at this point, yet no login has happened: connecting waits
        // for the first use.
        QVERIFY(!module->databaseConnected());
    }

    // Without the user_name setting the module logs in as KORVA, as korva-sql and korva-host do.
    void ownConnectionWithoutAUserSettingLogsInAsKorva()
    {
        // init sets this variable to the same name, KORVA, so only removing it shows that the
        // default is at work.
        qunsetenv("KORVA_USER_NAME");
        QVERIFY(TDataModule_Library::defaultParams().contains(QStringLiteral("USER NAME=KORVA")));
        auto module = createModule();
        QCOMPARE(RetornaUsuarioBanco(), QStringLiteral("KORVA"));
        QVERIFY(module->databaseConnected());
    }

    // findChild matches both the type and the object name, so this fails if a component loses its
    // name, its type or its place below the module. Comparing pointers shows that the child is the
    // very object the public member points to.
    void componentsAreReachableByTheirNames()
    {
        auto module = createModule();
        QCOMPARE(module->findChild<tk::Database *>(QStringLiteral("Database1")), module->Database1);
        QCOMPARE(module->findChild<tk::LanguageDispatcher *>(QStringLiteral("siLangDispatcher_Main")),
                 module->siLangDispatcher_Main);
        QCOMPARE(module->findChild<DataLocalizer *>(QStringLiteral("cxLocalizer")), module->cxLocalizer);
        auto *styles = module->findChild<GridStyleRepository *>(QStringLiteral("Main_StyleRepository"));
        QVERIFY(styles);
        QStringList captions;
        for (const GridStyleSheet *sheet : styles->styleSheets()) {
            captions << sheet->caption();
        }
        // Comparing whole lists also fixes the number of sheets: two, which share one caption.
        QCOMPARE(captions, QStringList({"Windows Standard", "Windows Standard"}));
    }

    // A line without a value and a line with text that is no number must both end at company 1,
    // just like a missing line.
    void ownConnectionSetsTheDefaultCompany_data()
    {
        QTest::addColumn<QString>("line");  // empty: no DEFAULT COMPANY line at all
        QTest::addColumn<int>("company");
        QTest::newRow("12") << "DEFAULT COMPANY=12" << 12;
        QTest::newRow("missing") << "" << 1;
        QTest::newRow("empty") << "DEFAULT COMPANY=" << 1;
        QTest::newRow("not a number") << "DEFAULT COMPANY=abc" << 1;
    }
    void ownConnectionSetsTheDefaultCompany()
    {
        QFETCH(QString, line);
        QFETCH(int, company);
        auto module = createModule();
        QStringList params = module->Database1->params();
        // The defaults already hold DEFAULT COMPANY=1. Left in, it would defeat the row that tests
        // a missing line and give the other rows two competing lines.
        params.removeIf([](const QString &p) { return p.startsWith(QLatin1String("DEFAULT COMPANY=")); });
        if (!line.isEmpty()) {
            params << line;
        }
        module->Database1->setParams(params);

        // This call opens the connection with the changed parameters, so setParams has to come
        // before it.
        QCOMPARE(RetornaEmpresaAtual().toInt(), company);
        QVERIFY(module->databaseConnected());
        QVERIFY(!module->databaseAdopted());
    }

    // TO_CHAR without a format uses the session's date format, so the text shows whether the
    // set-up ran on the module's own connection. Day 15 cannot be a month, which leaves no doubt
    // about the order.
    void ownConnectionTakesTheHostsLanguageSettings()
    {
        auto module = createModule();
        tk::Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql({QStringLiteral("SELECT TO_CHAR(DATE '2026-12-15') D FROM DUAL")});
        q.open();
        QCOMPARE(q.fieldByName(QStringLiteral("D"))->asString(), QStringLiteral("15/12/2026"));
    }

    // The login itself is right here; error 1979 is Oracle's number for a wrong role password. The
    // password must appear neither in the message nor in the statement kept with the error.
    void wrongRolePasswordFailsTheConnection()
    {
        qputenv("KORVA_ROLE_PASSWORD", "WRONGROLEPASSWORD");
        auto module = createModule();
        try {
            RetornaUsuarioBanco();
            QFAIL("connected");
        } catch (const korva::db::Error &e) {
            QCOMPARE(e.code(), 1979);
            QVERIFY(!QByteArray(e.what()).contains("WRONGROLEPASSWORD"));
            QVERIFY(!QByteArray::fromStdString(e.statement()).contains("WRONGROLEPASSWORD"));
        }
        // A failure after the login must not leave a half-prepared connection open.
        QVERIFY(!module->databaseConnected());
    }

    // Error 1017 is the refused login, told apart from the role failure 1979 above.
    void wrongLoginFailsTheConnection()
    {
        qputenv("KORVA_PASSWORD", "not-the-password");
        auto module = createModule();
        try {
            RetornaUsuarioBanco();
            QFAIL("connected");
        } catch (const korva::db::Error &e) {
            QCOMPARE(e.code(), 1017);
        }
        QVERIFY(!module->databaseConnected());
    }

    void adoptingTheHostsConnectionSendsNoSetUpStatement()
    {
        // The company is set before the faults are armed, because this statement contains one of
        // the fragments that fail afterwards.
        db->exec("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(7); END;");
        for (const char *fragment : {"SET ROLE", "SET_NLS_PARAMETERS", "SET_EMPRESA"}) {
            db->session().setFault(fragment, 1031, "insufficient privileges");
        }
        auto module = createModule();
        // 12 differs from the host's 7, so applying the module's default would show in the result.
        module->Database1->setParamValue(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("12"));
        module->Database1->adoptHandle(db->handle());

        QCOMPARE(RetornaEmpresaAtual().toInt(), 7);
        QVERIFY(module->databaseAdopted());

        // Destroying the module must leave the adopted session open and its company at 7, since
        // the host goes on using it.
        module.reset();
        db->session().clearFaults();
        QCOMPARE(db->scalar("SELECT KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL").toInteger(), 7);
    }

    // The current company belongs to the session, so reading 12 through db shows that the module
    // worked on the host's session and not on another.
    void setEmpresaChangesTheSessionsCompany()
    {
        auto module = createModule();
        module->Database1->adoptHandle(db->handle());
        module->SetEmpresa(12);
        QCOMPARE(db->scalar("SELECT KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL").toInteger(), 12);
    }

    void withoutLocalizerFileTheToolkitKeepsItsTexts()
    {
        auto module = createModule();
        QVERIFY(!module->localizerActive());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }

    // Entries are keyed by context and source text, including the ampersand of a shortcut.
    // Language index 1 picks the Portuguese section, so "Cancel" becomes "Cancelar" and not
    // "Cancel it"; a text with no entry stays as it is.
    void localizerFileTranslatesTheToolkitsTexts()
    {
        writeLocalizer("; textos do toolkit\n"
                       "[Português (Brasil)]\n"
                       "QPlatformTheme/Cancel=Cancelar\n"
                       "QLineEdit/&Copy=&Copiar\n"
                       "[English]\n"
                       "QPlatformTheme/Cancel=Cancel it\n");
        {
            auto module = createModule();
            QVERIFY(module->localizerActive());
            QCOMPARE(module->cxLocalizer->languageIndex(), 1);
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
            QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Copiar"));
            QCOMPARE(QCoreApplication::translate("QLineEdit", "Select All"), QStringLiteral("Select All"));
        }
        // The inner block has destroyed the module, and its translations must go with it.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }

    // A missing file is accepted, but one that exists and cannot be read has to stop the creation.
    void unreadableLocalizerFileFailsTheCreation()
    {
        // A folder in the file's place cannot be read, whoever runs the test.
        QVERIFY(QDir(appFolder->path()).mkdir(QStringLiteral("traducaodevexpress.ini")));
        QVERIFY_THROWS_EXCEPTION(ModuleError, createModule());
    }

    // The file can be read but has only a comment line and no section, which counts as an error
    // and not as an absent localizer.
    void localizerFileWithoutALanguageFailsTheCreation()
    {
        writeLocalizer("; nenhum idioma\n");
        QVERIFY_THROWS_EXCEPTION(ModuleError, createModule());
    }
};

QTEST_GUILESS_MAIN(DataModuleTest)
#include "datamoduletest.moc"
