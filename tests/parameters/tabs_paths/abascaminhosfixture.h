// The detail screen's fixture with helpers for the tabs' search paths: bring a control's page to
// the front, type into an edit, and answer the next search dialog while recording how it was
// opened.
#pragma once

#include "../telaparametrosfixture.h"

#include <lookup/lookupgridform.h>

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTabWidget>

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

class CaminhosFixture : public TelaParametrosFixture {
public:
    // Opens the row of `empresa` as read now (earlier saves of the test included).
    void altera(int empresa, const std::function<void(QDialog &)> &roteiro)
    {
        linha()->refresh();
        TelaParametrosFixture::altera(empresa, roteiro);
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
};
