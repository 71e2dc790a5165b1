#pragma once

#include "testdb.h"
#include "toolkit/db/database.h"
#include "toolkit/db/datasource.h"
#include "toolkit/db/query.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <memory>

// A fresh database with a small table of settings rows and a list of companies, a query over
// each and a window to put controls in. CODIGO, PERCENTUAL and SIGLA declare their digits and
// width, as most columns of the real tables do.
struct ControlsFixture
{
    ControlsFixture()
    {
        db.exec("CREATE TABLE KORVA_MAT.TESTE_CONTROLES (ID NUMBER, NOME VARCHAR2(40), ATIVO NUMBER, "
                "HORA VARCHAR2(10), DATA DATE, TIPO VARCHAR2(2), QTDE NUMBER, VALOR NUMBER, OBS VARCHAR2(200), "
                "COD_EMPRESA NUMBER, CODIGO NUMBER(4), PERCENTUAL NUMBER(5,2), SIGLA VARCHAR2(5))");
        db.exec("INSERT INTO KORVA_MAT.TESTE_CONTROLES VALUES (1, 'Alfa', 1, '08:30', "
                "TO_DATE('05/03/2024 14:30:00','DD/MM/YYYY HH24:MI:SS'), 'U', 5, 12.5, 'linha', 2, 1234, 12.5, 'AB')");
        db.exec("INSERT INTO KORVA_MAT.TESTE_CONTROLES VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
        db.exec("INSERT INTO KORVA_MAT.TESTE_CONTROLES VALUES (3, 'Gama', 0, '9:30', NULL, 'I', 0, 0, NULL, 3, NULL, NULL, NULL)");
        db.exec("CREATE TABLE KORVA_MAT.TESTE_EMPRESAS (CODIGO NUMBER, NOME VARCHAR2(40))");
        db.exec("INSERT INTO KORVA_MAT.TESTE_EMPRESAS VALUES (1, 'Alfa Indústria')");
        db.exec("INSERT INTO KORVA_MAT.TESTE_EMPRESAS VALUES (2, 'Beta Comércio')");
        db.exec("INSERT INTO KORVA_MAT.TESTE_EMPRESAS VALUES (3, 'Gama Serviços')");

        database.setDatabaseName("Data_Base");
        database.adoptHandle(db.handle());
        query.setObjectName("Q_Teste");
        query.setDatabaseName("data_base");
        query.setSql({"SELECT * FROM KORVA_MAT.TESTE_CONTROLES", "ORDER BY ID"});
        source.setDataSet(&query);
        companies.setDatabaseName("Data_Base");
        companies.setSql({"SELECT CODIGO, NOME FROM KORVA_MAT.TESTE_EMPRESAS ORDER BY CODIGO"});
        companySource.setDataSet(&companies);

        window.setLayout(new QVBoxLayout);
        other = new QLineEdit(&window);
        other->setObjectName("other");
        window.layout()->addWidget(other);
    }

    // Puts a control into the window, shows it active and opens the query on the first row.
    template<typename T>
    T *add(T *control)
    {
        window.layout()->addWidget(control);
        return control;
    }

    bool showActive()
    {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }

    // Moves the focus from the control to the other edit, so it leaves.
    void leave(QWidget *control)
    {
        control->setFocus();
        other->setFocus();
    }

    TestDb db;
    tk::Database database;
    tk::Query query;
    tk::DataSource source;
    tk::Query companies;
    tk::DataSource companySource;
    QWidget window;
    QLineEdit *other = nullptr;
};
