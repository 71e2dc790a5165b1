// korva-host: the session rows it hands over, and a run on a new demo database that opens
// the module's screen and saves a picture of what the module showed.
#include "testdb.h"

#include "hostdatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using korva::db::Value;

class HostTest : public QObject {
    Q_OBJECT

private:
    static QStringList sessionRows(TestDb &db)
    {
        QStringList rows;
        auto st = db.session().prepare("SELECT NAME, C_VALUE, N_VALUE FROM KORVA.KORVA_SESSION ORDER BY N_VALUE, NAME");
        st->execute();
        while (st->fetch()) {
            rows << QString::fromStdString(st->value(2).toText() + " " + st->value(0).toText() + "="
                                           + st->value(1).toText());
        }
        return rows;
    }

private slots:
    void sessionRowsReplaceTheEarlierOnesWithoutThePassword()
    {
        TestDb db;
        db.exec("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANGUAGE', '3', 1)");
        db.exec("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('ULTIMO_PROGRAMA', 'F_Pedido', 0)");

        host::writeSessionRows(db.session(), QStringLiteral("/srv/korva.db"), 2, 12);

        QCOMPARE(sessionRows(db), QStringList({"0 ULTIMO_PROGRAMA=F_Pedido",
                                               "1 *BDE*SERVER NAME=/srv/korva.db",
                                               "2 *BDE*USER NAME=KORVA",
                                               "3 *BDE*NET PROTOCOL=TNS",
                                               "4 *BDE*OPEN MODE=READ/WRITE",
                                               "5 *BDE*SQLPASSTHRU MODE=SHARED AUTOCOMMIT",
                                               "6 *BDE*ROWSET SIZE=20",
                                               "7 *BDE*DEFAULT COMPANY=12",
                                               "8 *BDE*LANGUAGE=2"}));
    }

    void aServerUriIsStoredWithoutItsPassword()
    {
        TestDb db;
        host::writeSessionRows(db.session(), QStringLiteral("postgresql://korva:segredo@db.example:5433/erp?sslmode=require"), 1, 1);
        QCOMPARE(sessionRows(db).at(0), QStringLiteral("1 *BDE*SERVER NAME=postgresql://korva:***@db.example:5433/erp?sslmode=require"));
    }

    // korva-host against a server database set up beforehand: it connects (no file named like the
    // URI appears), hands the connection to the module, which shows its screen and consumes the
    // session rows on the server.
    void opensTheModuleOnAServerDatabase()
    {
        if (!testserver::uri()) {
            QSKIP("KORVA_PG_URI is not set");
        }
        testserver::Database server(true, TestDb::kUser, TestDb::kPassword, TestDb::kRolePassword);
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("shot.png"));
        QProcess process;
        process.setWorkingDirectory(dir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KORVA_CONFIG"), dir.filePath(QStringLiteral("korva.ini")));
        environment.insert(QStringLiteral("KORVA_PASSWORD"), QString::fromLatin1(TestDb::kPassword));
        environment.insert(QStringLiteral("KORVA_ROLE_PASSWORD"), QString::fromLatin1(TestDb::kRolePassword));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        const QString uri = QString::fromStdString(server.uri());
        process.start(QStringLiteral(KORVA_HOST_PATH), {"--db", uri, "--company", "2", "--modal", "--screenshot", picture});
        QVERIFY(process.waitForFinished(120000));
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 process.readAllStandardError().constData());
        QVERIFY(!QImage(picture).isNull());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("shot.png")});

        auto session = korva::db::Session::open({server.uri(), TestDb::kUser, TestDb::kPassword});
        auto st = session->prepare("SELECT COUNT(*) FROM KORVA.KORVA_SESSION WHERE NAME LIKE '*BDE*%'");
        st->execute();
        QVERIFY(st->fetch());
        QCOMPARE(st->value(0).toInteger(), 0);
    }

    void opensTheModuleOnANewDemoDatabase()
    {
        QTemporaryDir dir;
        const QString database = dir.filePath(QStringLiteral("demo.db"));
        const QString picture = dir.filePath(QStringLiteral("shot.png"));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KORVA_CONFIG"), dir.filePath(QStringLiteral("korva.ini")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KORVA_HOST_PATH),
                      {"--db", database, "--language", "2", "--company", "3", "--modal", "--screenshot", picture});
        QVERIFY(process.waitForFinished(120000));
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 process.readAllStandardError().constData());

        QImage image(picture);
        QVERIFY(!image.isNull());

        // The database was created with the demo data, the host's rows consumed by DBSync, and
        // the settings file keeps the generated passwords to itself.
        qputenv("KORVA_CONFIG", dir.filePath(QStringLiteral("korva.ini")).toLocal8Bit());
        auto session = korva::db::Session::open(
            {database.toStdString(), "KORVA", korva::db::setting("password")});
        auto count = [&](const std::string &sql) {
            auto st = session->prepare(sql);
            st->execute();
            st->fetch();
            return st->value(0).toInteger();
        };
        QVERIFY(count("SELECT COUNT(*) FROM KORVA_FIS.EMPRESA") > 1);
        QCOMPARE(count("SELECT COUNT(*) FROM KORVA.KORVA_SESSION WHERE NAME LIKE '*BDE*%'"), 0);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("korva.ini"))).permissions() & QFileDevice::ReadOwner);
        QVERIFY(!(QFileInfo(dir.filePath(QStringLiteral("korva.ini"))).permissions() & QFileDevice::ReadOther));
    }

    void refusesIncompleteOrContradictoryOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no database") << QStringList{"--modal"};
        QTest::newRow("modal and modeless") << QStringList{"--db", "x.db", "--modal", "--modeless"};
        QTest::newRow("language not a number") << QStringList{"--db", "x.db", "--language", "pt"};
    }
    void refusesIncompleteOrContradictoryOptions()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(KORVA_HOST_PATH), arguments);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("x.db"))));
    }
};

QTEST_GUILESS_MAIN(HostTest)
#include "hosttest.moc"
