// The list screen of the supplies parameters over a fresh demo database, with scripted dialogs
// and the global search dialog, and helpers to open a company's row in the detail screen, to
// type into its edits and to answer the search dialog.
#pragma once

#include "testdb.h"

#include <lookup/lookuppesquisaglobal5.h>
#include <parameters/abas_gerais.h>
#include <parameters/abas_requisicoes.h>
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
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>

class AbasFixture {
public:
    AbasFixture()
        : db(true)
    {
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(db.handle());
        pesquisa = tk::makeForm<TF_PesquisaGlobal5>();
        F_PesquisaGlobal5 = pesquisa.get();
        lista = tk::makeForm<TF_Parametros_Materiais>();
        lista->showModeless();
    }

    ~AbasFixture()
    {
        lista->close();
        lista.reset();
        F_PesquisaGlobal5 = nullptr;
        pesquisa.reset();
    }

    TF_Parametros_Materiais_Detalhe *detalhe() const { return lista->F_Parametros_Materiais_Detalhe; }
    parametros::AbasGerais *gerais() const { return detalhe()->findChild<parametros::AbasGerais *>(); }
    parametros::AbasRequisicoes *requisicoes() const { return detalhe()->findChild<parametros::AbasRequisicoes *>(); }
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

    // Types over an edit's text and leaves it for `destino`, as a user does.
    static void digitaESai(QLineEdit *edit, const QString &texto, QWidget *destino)
    {
        edit->setFocus();
        edit->selectAll();
        if (texto.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
        } else {
            QTest::keyClicks(edit, texto);
        }
        destino->setFocus();
    }

    // The next search dialog picks the row whose code is `codigo` (cancels when it is empty) and
    // records the statement it was opened with.
    void escolheNaPesquisa(const QString &codigo, QString *sql = nullptr)
    {
        dialogos.onModal([codigo, sql](QDialog &janela) {
            auto &busca = static_cast<TF_PesquisaGlobal5 &>(janela);
            if (sql) {
                *sql = busca.Query->sql().join(QLatin1Char(' '));
            }
            if (codigo.isEmpty() || !busca.Query->locate(QStringLiteral("Código"), tk::Variant(codigo))) {
                busca.reject();
                return;
            }
            busca.B_OK->click();
        });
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
    tk::FormPtr<TF_PesquisaGlobal5> pesquisa;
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
