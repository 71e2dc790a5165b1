// A fresh database with small tables the search dialogs list: customers with accented names,
// quotes and percent signs in them and an active flag; families, groups and materials for the
// picker, one material already in the barcode list. The toolkit's database "Data_Base" adopts
// the test's connection, as the module's data module adopts the host's.
#pragma once

#include "testdb.h"

#include <toolkit/db/database.h>
#include <toolkit/db/query.h>

#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QStringList>
#include <QtTest>

#include <vector>

struct LookupFixture
{
    LookupFixture()
    {
        db.exec("CREATE TABLE KORVA_GER.TESTE_CLIENTE (CODIGO NUMBER(6), NOME VARCHAR2(60), CIDADE VARCHAR2(40), "
                "ATIVO NUMBER(1))");
        const char *rows[] = {
            "1, 'Ação Social', 'São Paulo', 1",
            "2, 'O''Brien Ltda', 'Curitiba', 1",
            "3, 'Mercado 50% Off', 'Recife', 0",
            "4, 'Padaria Pão Quente', NULL, 1",
            "5, 'ACAO MODELO', 'Natal', 0",
            "6, 'Fretes %'' OR 1=1 -- Brasil', 'Belém', 1",
            "7, 'Brienz Comércio', 'Manaus', 1",
        };
        for (const char *row : rows) {
            db.exec(std::string("INSERT INTO KORVA_GER.TESTE_CLIENTE VALUES (") + row + ")");
        }

        db.exec("INSERT INTO KORVA_MAT.FAMILIA (CODIGO_FAMILIA, NOME) VALUES (1, 'Parafusos')");
        db.exec("INSERT INTO KORVA_MAT.FAMILIA (CODIGO_FAMILIA, NOME) VALUES (2, 'Tintas')");
        db.exec("INSERT INTO KORVA_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME) VALUES (1, 1, 'Sextavados')");
        db.exec("INSERT INTO KORVA_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME) VALUES (1, 2, 'Allen')");
        db.exec("INSERT INTO KORVA_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME) VALUES (2, 1, 'Acrílicas')");
        const char *materials[] = {
            "1001, 'Parafuso sextavado M6', 1, 1",
            "1002, 'Parafuso sextavado M8', 1, 1",
            "1003, 'Parafuso Allen M4', 1, 2",
            "2001, 'Tinta acrílica branca', 2, 1",
            "2002, 'Tinta acrílica preta', 2, 1",
        };
        for (const char *row : materials) {
            db.exec(std::string("INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_FAMILIA, CODIGO_GRUPO) "
                                "VALUES (")
                    + row + ")");
        }
        // Already read by barcode: never offered by the picker.
        db.exec("INSERT INTO KORVA_MAT.MATERIAL_SAIDA_CODBARRAS (ID_MATERIAL_SAIDA_CODBARRAS, CODIGO_EMPRESA, "
                "CODIGO_MATERIAL) VALUES (1, 1, 2002)");

        database.setDatabaseName("Data_Base");
        database.adoptHandle(db.handle());
    }

    // NUMERO of every row of a key list, in ascending order.
    std::vector<double> keyList(int chave)
    {
        std::vector<double> numbers;
        auto st = db.session().prepare("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = :C ORDER BY NUMERO");
        st->bind("C", korva::db::Value::integer(chave));
        st->execute();
        while (st->fetch()) {
            numbers.push_back(st->value(0).toDouble());
        }
        return numbers;
    }

    TestDb db;
    tk::Database database;
};

// The values of one column of a query's fetched rows, as texts.
inline QStringList columnTexts(tk::Query &query, const QString &field)
{
    query.fetchAll();
    QStringList texts;
    const int index = query.fieldByName(field)->index();
    for (int row = 0; row < query.fetchedCount(); ++row) {
        texts << query.valueAt(row, index).toString();
    }
    return texts;
}

// Brings a window shown by the scripted dialogs to the front, so keys reach its controls.
inline bool activate(QWidget &window)
{
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Gives the control the focus and presses the key on it, as the user would.
inline void press(QWidget *control, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    control->setFocus();
    QTest::keyClick(control, Qt::Key(key), modifiers);
}

// Types the text into an edit key by key, accented letters included.
inline void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->clear();
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Clicks the title of a column in a header.
inline void clickTitle(QHeaderView *header, int section)
{
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// A real double click: press and release, then the double-click press and its release.
inline void doubleClick(QWidget *viewport, const QPoint &at)
{
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
}

inline void saveScreenshot(QWidget &window, const QString &name)
{
    QDir().mkpath(QStringLiteral(KORVA_ARTIFACTS_DIR));
    QVERIFY(window.grab().save(QStringLiteral(KORVA_ARTIFACTS_DIR "/") + name));
}
