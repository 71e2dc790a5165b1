// A fresh database file per test with one small table of items, and the "Data_Base"
// component connected to it by adopting the creating session's connection.
#pragma once

#include "testdb.h"

#include <toolkit/db/database.h>
#include <toolkit/db/query.h>

#include <korva/db.h>

#include <QTest>

#include <memory>
#include <string>

struct TkDbFixture {
    TestDb testDb;
    QString path = testDb.qpath();
    std::shared_ptr<korva::db::Session> owner = testDb.sessionPtr();
    std::unique_ptr<tk::Database> database;

    TkDbFixture()
    {
        owner->executeScript(
            "CREATE TABLE KORVA_MAT.TK_ITEM ("
            "  ID NUMBER NOT NULL PRIMARY KEY,"
            "  NOME VARCHAR2(40),"
            "  VALOR NUMBER(12,2),"
            "  DATA DATE,"
            "  CONSTRAINT UK_TK_ITEM_NOME UNIQUE (NOME));");
        database = std::make_unique<tk::Database>();
        database->setDatabaseName(QStringLiteral("Data_Base"));
        database->adoptHandle(owner->handle());
    }

    ~TkDbFixture() { database.reset(); }

    // Parameter lines of a component that logs in by itself on this database.
    QStringList loginParams(const QString &password = QString::fromLatin1(TestDb::kPassword)) const
    {
        return {QStringLiteral("SERVER NAME=") + path,
                QStringLiteral("USER NAME=") + QString::fromLatin1(TestDb::kUser),
                QStringLiteral("PASSWORD=") + password};
    }

    void exec(const std::string &sql) { owner->execute(sql); }

    // Seeds items 1..count named "Item n" with value n * 1.5 and date 15/12/2026 at (n mod 24) hours.
    void seed(int count)
    {
        owner->begin();
        for (int i = 1; i <= count; ++i) {
            owner->execute("INSERT INTO KORVA_MAT.TK_ITEM (ID, NOME, VALOR, DATA) VALUES (:ID, :NOME, :VALOR, :DATA)",
                           {{"ID", korva::db::Value::integer(i)},
                            {"NOME", korva::db::Value::text("Item " + std::to_string(i))},
                            {"VALOR", korva::db::Value::real(i * 1.5)},
                            {"DATA", korva::db::Value::date(46371.0 + (i % 24) / 24.0)}});
        }
        owner->commit();
    }

    // One column of the table as text, ordered by ID, for comparing database contents.
    QStringList column(const std::string &expression)
    {
        QStringList out;
        auto st = owner->prepare("SELECT " + expression + " FROM KORVA_MAT.TK_ITEM ORDER BY ID");
        st->execute();
        while (st->fetch()) {
            out << QString::fromStdString(st->value(0).toText());
        }
        return out;
    }
};
