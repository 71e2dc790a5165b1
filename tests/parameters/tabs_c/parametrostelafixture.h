// The list screen of the supplies parameters over a fresh demo database, with scripted dialogs,
// and helpers to open a company's row in the detail screen and to change columns of the row.
#pragma once

#include "testdb.h"

#include <parameters/parametros_detalhe.h>
#include <parameters/parametros_lista.h>

#include <toolkit/db/database.h>
#include <toolkit/db/datatype.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uiform.h>
#include <toolkit/ui/uitesting.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

class TelaFixture {
public:
    TelaFixture()
        : db(true)
    {
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(db.handle());
        lista = tk::makeForm<TF_Parametros_Materiais>();
        lista->showModeless();
    }

    ~TelaFixture()
    {
        lista->close();
        lista.reset();
    }

    TF_Parametros_Materiais_Detalhe *detalhe() const { return lista->F_Parametros_Materiais_Detalhe; }
    tk::Query *linha() const { return lista->Q_Parametros; }
    tk::Field *campo(const QString &nome) const { return linha()->fieldByName(nome); }

    template<typename T = QWidget>
    T *controle(const char *nome) const
    {
        return detalhe()->findChild<T *>(QLatin1String(nome));
    }

    // "COL=value;COL2=value": "null" clears a column.
    void altera(const QString &valores)
    {
        for (const QString &par : valores.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString coluna = par.section(QLatin1Char('='), 0, 0).trimmed();
            const QString valor = par.section(QLatin1Char('='), 1);
            bool numero = false;
            const double n = valor.toDouble(&numero);
            if (valor == QLatin1String("null")) {
                campo(coluna)->clear();
            } else if (numero && tk::isNumericType(campo(coluna)->dataType())) {
                // Written as a number: the text form would follow the session's decimal comma.
                campo(coluna)->setAsFloat(n);
            } else {
                campo(coluna)->setAsString(valor);
            }
        }
    }

    // Opens the row of `empresa` in the detail screen for alteration, runs `roteiro` while it is
    // shown, then discards what is left in edit and closes it.
    void altera(int empresa, const std::function<void(QDialog &)> &roteiro)
    {
        QVERIFY(linha()->locate(QStringLiteral("CODIGO_EMPRESA"), tk::Variant(double(empresa))));
        dialogos.onModal([this, roteiro](QDialog &tela) {
            QApplication::setActiveWindow(&tela);
            roteiro(tela);
            if (linha()->isEditing()) {
                linha()->cancel();
            }
            if (tela.isVisible()) {
                tela.reject();
            }
        });
        QTest::mouseClick(lista->B_Altera, Qt::LeftButton);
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

    static QString artefato(const QString &nome)
    {
        QDir().mkpath(QStringLiteral(KORVA_ARTIFACTS));
        return QStringLiteral(KORVA_ARTIFACTS "/") + nome;
    }

    TestDb db;
    tk::Database database;
    tk::testing::ScriptedDialogs dialogos;
    tk::FormPtr<TF_Parametros_Materiais> lista;
};
