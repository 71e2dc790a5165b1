// The detail screen's fixture with helpers for the general and requisition tabs: type into an
// edit and leave it, and answer the column search dialog.
#pragma once

#include "../telaparametrosfixture.h"

#include <parameters/abas_gerais.h>
#include <parameters/abas_requisicoes.h>

#include <QLineEdit>
#include <QToolButton>

class AbasFixture : public TelaParametrosFixture {
public:
    parametros::AbasGerais *gerais() const { return detalhe()->findChild<parametros::AbasGerais *>(); }
    parametros::AbasRequisicoes *requisicoes() const { return detalhe()->findChild<parametros::AbasRequisicoes *>(); }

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
};
