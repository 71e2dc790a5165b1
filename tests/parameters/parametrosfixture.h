// A small host database for the parameter tests: three companies the session user may see
// (1, 2, 3), one it may not (4), and parameter rows inserted by each test. The module reaches
// it as "Data_Base" through an adopted connection, as it reaches the host's.
#pragma once

#include "testdb.h"

#include <parameters/parametros_registro.h>

#include <toolkit/db/database.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/db/updatesql.h>

#include <QString>
#include <QTest>

#include <memory>
#include <string>

// Prints the database's message when a statement of the fixture fails.
#define KORVA_TRY(statement)                                                                       \
    do {                                                                                           \
        try {                                                                                      \
            statement;                                                                             \
        } catch (const std::exception &error) {                                                    \
            QFAIL(qPrintable(QStringLiteral("%1: %2").arg(QStringLiteral(#statement), QString::fromUtf8(error.what())))); \
        }                                                                                          \
    } while (false)

class ParametrosFixture {
public:
    explicit ParametrosFixture(bool demo = false)
        : db(demo)
    {
        if (!demo) {
            db.exec("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
            for (int empresa = 1; empresa <= 4; ++empresa) {
                db.exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (:C, :R)",
                        {{"C", korva::db::Value::integer(empresa)},
                         {"R", korva::db::Value::text("EMPRESA " + std::to_string(empresa))}});
            }
            for (int empresa = 1; empresa <= 3; ++empresa) {
                db.exec("INSERT INTO KORVA.PERMISSAO_EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('KORVA', :C)",
                        {{"C", korva::db::Value::integer(empresa)}});
            }
        }
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(db.handle());
        parametros::configuraParametros(query, update);
        query.setObjectName(QStringLiteral("Q_Parametros"));
    }

    // A parameter row with only its key, its company and the listed settings ("COL = value").
    void linha(int id, int empresa, const std::string &colunas = {}, const std::string &valores = {})
    {
        db.exec("INSERT INTO KORVA_MAT.PARAMETRO_MATERIAIS (ID_PARAMETRO_MATERIAIS, CODIGO_EMPRESA"
                + (colunas.empty() ? std::string() : ", " + colunas) + ") VALUES ("
                + std::to_string(id) + ", " + std::to_string(empresa)
                + (valores.empty() ? std::string() : ", " + valores) + ")");
    }

    double numero(const std::string &sql)
    {
        const korva::db::Value v = db.scalar(sql);
        return v.isNull() ? -1.0 : v.toDouble();
    }

    QString texto(const std::string &sql)
    {
        const korva::db::Value v = db.scalar(sql);
        return v.isNull() ? QStringLiteral("<null>") : QString::fromStdString(v.toText());
    }

    bool localiza(int empresa)
    {
        return query.locate(QStringLiteral("CODIGO_EMPRESA"), tk::Variant(double(empresa)));
    }

    tk::Field *campo(const char *nome) { return query.fieldByName(QLatin1String(nome)); }

    // The save of the detail screen: post, write the cache, commit, in one transaction; on a
    // failure everything is rolled back and the row goes back to edit.
    void grava()
    {
        database.startTransaction();
        try {
            query.post();
            query.applyUpdates();
            database.commit();
        } catch (...) {
            if (database.inTransaction()) {
                database.rollback();
            }
            if (!query.isEditing()) {
                query.edit();
            }
            throw;
        }
        query.commitUpdates();
    }

    TestDb db;
    tk::Database database;
    tk::UpdateSql update;
    tk::Query query;
};
