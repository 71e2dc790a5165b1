// The list screen of the supplies parameters over a fresh demo database, with scripted dialogs
// and both global search dialogs (the plain one and the column search), and helpers to open a
// company's row in the detail screen, to bring a control's page to the front, to type into an
// edit and to answer the next search dialog while recording how it was opened.
#pragma once

#include "testdb.h"

#include <lookup/lookupgridform.h>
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
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <string>

// How a search dialog was opened, and what it offered.
struct PesquisaAberta {
    QString janela;     // objectName of the dialog
    QString sql;        // the caller's statement (inside the dialog's markers), blanks simplified
    QString coluna;     // the column preselected for searching (column dialogs)
    QString operador;   // the operator preselected (column dialogs)
    int resultado = 0;  // the result column the dialog was told to return (plain dialog)
    bool palavra = false;  // the plain dialog's word search
    QStringList oferecidos;  // the values of the key column, as listed
};

class CaminhosFixture {
public:
    CaminhosFixture()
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

    ~CaminhosFixture()
    {
        lista->close();
        lista.reset();
        F_PesquisaGlobal5 = nullptr;
        F_PesquisaGlobal = nullptr;
        pesquisa5.reset();
        pesquisa.reset();
    }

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
        linha()->refresh();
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

    // Brings to the front every tab page that holds `w`, from the main tab control inwards.
    void mostra(QWidget *w) const
    {
        for (QTabWidget *abas : detalhe()->findChildren<QTabWidget *>()) {
            for (int i = 0; i < abas->count(); ++i) {
                if (abas->widget(i)->isAncestorOf(w)) {
                    abas->setCurrentIndex(i);
                }
            }
        }
    }

    // Types over an edit's text, as a user does (an empty text deletes it).
    static void digita(QLineEdit *edit, const QString &texto)
    {
        edit->setFocus();
        edit->selectAll();
        if (texto.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
        } else {
            QTest::keyClicks(edit, texto);
        }
    }

    // The next search dialog records how it was opened into `aberta`, then picks the row whose
    // column `chave` holds `valor` with OK; it is cancelled when `valor` is empty or not listed.
    void escolheNaPesquisa(const QString &chave, const QString &valor, PesquisaAberta *aberta = nullptr)
    {
        dialogos.onModal([chave, valor, aberta](QDialog &janela) {
            auto &busca = static_cast<lookup::SearchGridForm &>(janela);
            tk::Query *q = busca.Query;
            if (aberta) {
                aberta->janela = busca.objectName();
                const QStringList linhas = q->sql();
                // The column dialogs wrap the caller's statement between their markers.
                aberta->sql = (linhas.value(0) == QLatin1String("SELECT * FROM (") ? QStringList{linhas.value(1)} : linhas)
                                  .join(QLatin1Char(' '))
                                  .simplified();
                if (auto *colunas = qobject_cast<lookup::ColumnSearchForm *>(&busca)) {
                    aberta->coluna = colunas->ComboBox1->currentText();
                    aberta->operador = colunas->ComboBox2->currentText();
                }
                aberta->resultado = busca.ResultField;
                aberta->palavra = busca.WordSearch;
                for (q->first(); !q->eof(); q->next()) {
                    aberta->oferecidos << q->fieldByName(chave)->asString();
                }
                q->first();
            }
            if (valor.isEmpty() || !q->locate(chave, tk::Variant(valor))) {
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

    TestDb db;
    tk::Database database;
    tk::testing::ScriptedDialogs dialogos;
    tk::FormPtr<TF_PesquisaGlobal> pesquisa;
    tk::FormPtr<TF_PesquisaGlobal5> pesquisa5;
    tk::FormPtr<TF_Parametros_Materiais> lista;
};
