// The list screen of the supplies parameters over a fresh demo database, with scripted dialogs
// and both global search dialogs the detail screen opens, and the helpers every screen test
// needs: open a company's row (or a new one) in the detail screen, reach its controls and the
// row's fields, read the database.
#pragma once

#include "testdb.h"

#include <lookup/lookuppesquisaglobal.h>
#include <lookup/lookuppesquisaglobal5.h>
#include <parameters/parametros_detalhe.h>
#include <parameters/parametros_lista.h>

#include <toolkit/db/database.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uiform.h>
#include <toolkit/ui/uitesting.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QString>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

class TelaParametrosFixture {
public:
    TelaParametrosFixture()
        : db(true)
    {
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(db.handle());
        pesquisa = tk::makeForm<TF_PesquisaGlobal>();
        F_PesquisaGlobal = pesquisa.get();
        pesquisa5 = tk::makeForm<TF_PesquisaGlobal5>();
        F_PesquisaGlobal5 = pesquisa5.get();
        lista = tk::makeForm<TF_Parametros_Materiais>();
        lista->showModeless();
    }

    ~TelaParametrosFixture()
    {
        lista->close();
        lista.reset();
        F_PesquisaGlobal5 = nullptr;
        F_PesquisaGlobal = nullptr;
        pesquisa5.reset();
        pesquisa.reset();
    }

    TelaParametrosFixture(const TelaParametrosFixture &) = delete;
    TelaParametrosFixture &operator=(const TelaParametrosFixture &) = delete;

    TF_Parametros_Materiais_Detalhe *detalhe() const { return lista->F_Parametros_Materiais_Detalhe; }
    tk::Query *linha() const { return lista->Q_Parametros; }
    tk::Field *campo(const QString &nome) const { return linha()->fieldByName(nome); }

    template<typename T = QWidget>
    T *controle(const QString &nome) const
    {
        return detalhe()->findChild<T *>(nome);
    }

    // Opens the row of `empresa` for alteration, runs `roteiro` while the screen is shown, then
    // discards what is left in edit and closes it.
    void altera(int empresa, const std::function<void(QDialog &)> &roteiro)
    {
        QVERIFY(linha()->locate(QStringLiteral("CODIGO_EMPRESA"), tk::Variant(double(empresa))));
        abre(roteiro);
        QTest::mouseClick(lista->B_Altera, Qt::LeftButton);
    }

    // The same for a new row (the closing question is answered "Não").
    void novo(const std::function<void(QDialog &)> &roteiro)
    {
        abre(roteiro);
        QTest::mouseClick(lista->B_Novo, Qt::LeftButton);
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

#ifdef KORVA_ARTIFACTS
    static QString artefato(const QString &nome)
    {
        QDir().mkpath(QStringLiteral(KORVA_ARTIFACTS));
        return QStringLiteral(KORVA_ARTIFACTS "/") + nome;
    }
#endif

    TestDb db;
    tk::Database database;
    tk::testing::ScriptedDialogs dialogos;
    tk::FormPtr<TF_PesquisaGlobal> pesquisa;
    tk::FormPtr<TF_PesquisaGlobal5> pesquisa5;
    tk::FormPtr<TF_Parametros_Materiais> lista;

private:
    void abre(const std::function<void(QDialog &)> &roteiro)
    {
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
    }
};
