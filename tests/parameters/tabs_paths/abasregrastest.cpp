// The DIFAL supplier and cost-object checks with and without the unified chart of accounts,
// the quotation participant band that is discarded while being typed, and the web-process
// group of the quotation page, driven on the real detail screen over the demo database.
#include "abascaminhosfixture.h"

#include <parameters/abas_compras.h>
#include <parameters/abas_devolucao.h>

#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uidbgrid.h>

#include <QAction>
#include <QGroupBox>

#include <memory>

using tk::MsgType;

namespace {

// Used both for a code that does not exist and for one that exists but is not linked to the
// account, so the message alone does not tell those cases apart.
const QString kObjetoNaoEncontrado = QStringLiteral("ATENÇÃO! Objeto de Custo não encontrado.");
const QString kObjetoInativo = QStringLiteral("Objeto de Custo não esta Ativo!!");

// The stored bands of a parameter row, in order, as "initial-final:count".
QString faixas(CaminhosFixture &f, int parametro)
{
    // The database builds the text of each band, so the decimals appear as it converts them, as in
    // "10000.01-999999999:3". The order by initial value keeps the joined string stable.
    auto st = f.db.session().prepare(
        "SELECT VALOR_INICIAL || '-' || VALOR_FINAL || ':' || QUANTIDADE_PARTICIPANTE FROM "
        "KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE WHERE ID_PARAMETRO_MATERIAIS = :P ORDER BY VALOR_INICIAL");
    st->bind("P", korva::db::Value::integer(parametro));
    st->execute();
    QStringList r;
    while (st->fetch()) {
        r << QString::fromStdString(st->value(0).toText());
    }
    // Bands are separated by one space, and a parameter row without bands gives an empty string.
    return r.join(QLatin1Char(' '));
}

}  // namespace

// Most checks work on the purchasing and return pages, reached as children of the detail screen,
// and read the widgets and datasets that those pages expose.
class AbasRegrasTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CaminhosFixture> f;

    // The page is looked up again on every call, so no test keeps a pointer to it between
    // openings. findChild gives null when no such child exists.
    parametros::AbaCompras *compras() const { return f->detalhe()->findChild<parametros::AbaCompras *>(); }
    parametros::AbaDevolucao *devolucao() const { return f->detalhe()->findChild<parametros::AbaDevolucao *>(); }

    // The update has no WHERE clause and so sets every configuration row. The tests call it before
    // altera, so that the setting is in place when the screen opens.
    void unificado(int valor)
    {
        f->db.exec("UPDATE KORVA.CONFIG_KORVA SET PLANO_CONTAS_UNIFICADO = " + std::to_string(valor));
    }

private slots:
    // A new fixture for each data row also means a new dialog record, which the exact message
    // comparisons below rely on.
    void init() { f = std::make_unique<CaminhosFixture>(); }
    void cleanup() { f.reset(); }

    // ---- DIFAL

    void the_difal_supplier_must_exist_data()
    {
        // "plano" is 1 for the unified chart and 0 for separate ones. "nome" is a query giving the
        // expected name, or empty when the name must be blank.
        QTest::addColumn<int>("plano");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("nome");
        QTest::newRow("existing supplier") << 1 << "2" << ""
                                           << "SELECT RAZAO_SOCIAL FROM KORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 2";
        QTest::newRow("existing supplier, separate charts") << 0 << "7" << ""
                                                            << "SELECT RAZAO_SOCIAL FROM KORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 7";
        // An unknown code is expected to clear the supplier name, while the typed 999 itself
        // remains in the row.
        QTest::newRow("unknown supplier") << 1 << "999" << "ATENÇÃO! Fornecedor não encontrado." << "";
        // An emptied field is no error: no message appears, the focus moves on and the name
        // becomes blank.
        QTest::newRow("emptied") << 1 << "" << "" << "";
    }

    // Types a supplier code, moves to the document prefix and compares the message, the focus, the
    // name and the code. The supplier check is expected to behave alike under both kinds of chart.
    void the_difal_supplier_must_exist()
    {
        QFETCH(int, plano);
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        QFETCH(QString, nome);
        unificado(plano);
        QString lido;
        QString guardado;
        bool ficou = false;
        f->altera(1, [&](QDialog &) {
            auto *d = devolucao();
            f->mostra(d->Edt_CodigoFornecedorDifal);
            CaminhosFixture::digita(d->Edt_CodigoFornecedorDifal, codigo);
            // Leaving the field triggers the check. If it refuses, the focus returns to the
            // supplier edit, which the next line records.
            d->Edt_PrefixoDocumentoDifal->setFocus();
            ficou = d->Edt_CodigoFornecedorDifal->hasFocus();
            lido = f->campo(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR_DIFAL"))->asString();
            guardado = f->campo(QStringLiteral("CODIGO_FORNECEDOR_DIFAL"))->asString();
        });
        QCOMPARE(f->dialogos.messageTexts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        if (!mensagem.isEmpty()) {
            QCOMPARE(f->dialogos.messages().first().type, MsgType::Warning);
        }
        QCOMPARE(ficou, !mensagem.isEmpty());
        // Empty and null QStrings compare as equal, so a blank name matches in either form.
        QCOMPARE(lido, nome.isEmpty() ? QString() : f->texto(nome.toStdString()));
        QCOMPARE(guardado, codigo);
    }

    // The rows vary the chart setting, the link between account and object, and whether the object
    // is active. An empty "conta" keeps the account already in the row.
    void the_difal_cost_object_follows_the_account_under_a_unified_chart_data()
    {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("plano");
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QString>("objeto");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("descricao");

        // Each row appends an object code to this query. Some append 101, the object already in
        // the demo row, to state that its description has not changed.
        const QString desc = QStringLiteral("SELECT DESCRICAO FROM KORVA_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = ");
        // The demo row of company 1 has the account 410101 (linked to 101, 102 and 105) and 101.
        QTest::newRow("unified: linked to the account") << 1 << 1 << "" << "102" << "" << desc + "102";
        // The contrast with the next row shows the rule: 104 is active in both, but only the
        // unified chart also asks for a link to account 410101.
        QTest::newRow("unified: active but not linked") << 1 << 1 << "" << "104" << kObjetoNaoEncontrado << "";
        QTest::newRow("separate: active, not linked") << 1 << 0 << "" << "104" << "" << desc + "104";
        // Object 109 is inactive as well as unlinked, yet the expected message is the one for not
        // found, so under the unified chart the missing link decides first.
        QTest::newRow("unified: inactive, not linked") << 1 << 1 << "" << "109" << kObjetoNaoEncontrado << "";
        // The two refusals treat the description differently. A code that is not found blanks it,
        // while an inactive one leaves the previous text, here that of 101, although 109 was
        // typed.
        QTest::newRow("separate: inactive") << 1 << 0 << "" << "109" << kObjetoInativo << desc + "101";
        // The fixture links the inactive 109 to 410102.
        QTest::newRow("unified: inactive but linked") << 1 << 1 << "410102" << "109" << kObjetoInativo << desc + "101";
        // Account 210201 keeps no cost centre, so the link rule does not apply and the unlinked
        // 104 is accepted even under the unified chart.
        QTest::newRow("unified: account without cost centre") << 1 << 1 << "210201" << "104" << "" << desc + "104";
        // The fixture gives 210202 a cost centre but no linked cost object.
        QTest::newRow("unified: cost centre without links") << 1 << 1 << "210202" << "104" << "" << desc + "104";
        // A branch posts to its head office's accounts.
        QTest::newRow("unified: branch, head office account") << 2 << 1 << "410101" << "104" << kObjetoNaoEncontrado << "";
        // Linked object 105 passes for company 2 where 104 was refused, so the branch really does
        // use the links of account 410101.
        QTest::newRow("unified: branch, linked") << 2 << 1 << "410101" << "105" << "" << desc + "105";
        QTest::newRow("separate: unknown") << 1 << 0 << "" << "999" << kObjetoNaoEncontrado << "";
    }

    // Sets up the chart and the extra links, optionally types an account, then types the cost
    // object and leaves the field. Both edits are left towards the same third field, so each check
    // runs on its own.
    void the_difal_cost_object_follows_the_account_under_a_unified_chart()
    {
        QFETCH(int, empresa);
        QFETCH(int, plano);
        QFETCH(QString, conta);
        QFETCH(QString, objeto);
        QFETCH(QString, mensagem);
        QFETCH(QString, descricao);
        unificado(plano);
        // 144 is the internal key of account 410102 and 129 that of account 210202. Both
        // statements must run before the screen opens, and the rows that use those accounts depend
        // on them.
        f->db.exec("INSERT INTO KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) "
                   "VALUES (144, 109)");
        f->db.exec("UPDATE KORVA_FIS.CONTA_CONTABIL SET POSSUI_CENTRO_CUSTO = 1 WHERE CODIGO_CONTA_CONTABIL = 129");

        QStringList passos;
        QString lido;
        bool ficou = false;
        f->altera(empresa, [&](QDialog &) {
            auto *d = devolucao();
            // Set on the row being edited, not in the table, and before the DIFAL fields are shown
            // and typed into.
            f->campo(QStringLiteral("GERAR_TITULO_PAGAR_DIFAL"))->setAsFloat(1);
            f->mostra(d->Edt_CodigoObjetoCustoDifal);
            // The account comes first because the object is judged against it. Leaving the account
            // field runs its own check before the object is typed.
            if (!conta.isEmpty()) {
                CaminhosFixture::digita(d->Edt_ContaContabilDifal, conta);
                d->Edt_PrefixoDocumentoDifal->setFocus();
                // Copies the messages shown up to this point, so that a complaint about the
                // account cannot be mistaken for the one expected about the object.
                passos << f->dialogos.messageTexts();
            }
            CaminhosFixture::digita(d->Edt_CodigoObjetoCustoDifal, objeto);
            d->Edt_PrefixoDocumentoDifal->setFocus();
            ficou = d->Edt_CodigoObjetoCustoDifal->hasFocus();
            lido = f->campo(QStringLiteral("DESCRICAO_OBJETO_CUSTO_DIFAL"))->asString();
        });
        // The account itself passes.
        QCOMPARE(passos, QStringList());
        QCOMPARE(f->dialogos.messageTexts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        if (!mensagem.isEmpty()) {
            QCOMPARE(f->dialogos.messages().first().type, MsgType::Warning);
        }
        // Both kinds of refusal, not found and inactive, hold the focus on the object field.
        QCOMPARE(ficou, !mensagem.isEmpty());
        QCOMPARE(lido, descricao.isEmpty() ? QString() : f->texto(descricao.toStdString()));
    }

    // An empty list stands for "all active objects" and not for "nothing offered"; the test then
    // compares counts instead of codes.
    void the_difal_cost_object_search_offers_only_the_linked_ones_under_a_unified_chart_data()
    {
        QTest::addColumn<int>("plano");
        QTest::addColumn<QStringList>("oferecidos");
        QTest::newRow("unified") << 1 << QStringList{"101", "102", "105"};
        QTest::newRow("separate") << 0 << QStringList();
    }

    // Opens the search by its button with the row's own account, records the offered codes and
    // chooses 105, which is linked to that account and active, so the choice works under both
    // charts.
    void the_difal_cost_object_search_offers_only_the_linked_ones_under_a_unified_chart()
    {
        QFETCH(int, plano);
        QFETCH(QStringList, oferecidos);
        unificado(plano);
        PesquisaAberta aberta;
        QString codigo;
        QString lido;
        bool valida = false;
        f->altera(1, [&](QDialog &) {
            auto *d = devolucao();
            f->mostra(d->Edt_CodigoObjetoCustoDifal);
            f->escolheNaPesquisa(QStringLiteral("Código"), QStringLiteral("105"), &aberta);
            QTest::mouseClick(d->SpB_ObjetoCustoDifal, Qt::LeftButton);
            codigo = f->campo(QStringLiteral("CODIGO_OBJETO_CUSTO_DIFAL"))->asString();
            lido = f->campo(QStringLiteral("DESCRICAO_OBJETO_CUSTO_DIFAL"))->asString();
            // Expected to be true under both charts, so the chart setting must not show in this
            // flag after a valid choice.
            valida = f->detalhe()->ValidaObjetoCustoDaContaContabil;
        });
        QStringList lista = aberta.oferecidos;
        // Sorting makes the comparison independent of the order in which the search lists its
        // rows.
        lista.sort();
        if (oferecidos.isEmpty()) {
            // Every active cost object, of any company.
            QCOMPARE(lista.size(), int(f->numero("SELECT COUNT(*) FROM KORVA_GER.OBJETO_CUSTO WHERE ATIVO = 1")));
            // The count alone could match by chance with an inactive object in place of an active
            // one, so the absence of 109 is checked as well.
            QVERIFY(!lista.contains(QStringLiteral("109")));
        } else {
            QCOMPARE(lista, oferecidos);
        }
        QCOMPARE(f->dialogos.messageTexts(), QStringList());
        QCOMPARE(codigo, QStringLiteral("105"));
        QCOMPARE(lido, f->texto("SELECT DESCRICAO FROM KORVA_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = 105"));
        QVERIFY(valida);
    }

    // ---- participant bands

    void a_band_being_typed_can_be_discarded_without_touching_the_stored_ones_data()
    {
        // "roteiro" is a small script of words separated by spaces, carried out one by one after a
        // first click on the add button.
        QTest::addColumn<QString>("roteiro");
        QTest::addColumn<QStringList>("mensagens");
        // Company 3 stores two bands: 1-10000 for 2 and 10000.01-999999999 for 3.
        QTest::newRow("typed band, Exclui") << "inicial final quantidade exclui" << QStringList();
        QTest::newRow("half-typed band, Exclui") << "inicial exclui" << QStringList();
        QTest::newRow("half-typed band, menu Exclui") << "inicial menu" << QStringList();
        // "sai" moves to a stored band while the final value is still missing, so posting is
        // refused with this message. The discard afterwards must still work.
        QTest::newRow("leaving a half-typed band, then Exclui")
            << "inicial sai exclui" << QStringList{QStringLiteral("Valor final deve ser informado.")};
        // The test has already added a band before this second click. Ending with the two stored
        // bands after one discard shows that the click did not pile up another empty one.
        QTest::newRow("adding twice keeps one new band") << "adiciona inicial exclui" << QStringList();
        QTest::newRow("typed band left in the closing screen") << "inicial final quantidade" << QStringList();
    }

    // Runs the scripted steps on company 3's bands, then checks the messages, the table and a
    // second opening of the screen. Whatever was typed, the stored bands must come out unchanged.
    void a_band_being_typed_can_be_discarded_without_touching_the_stored_ones()
    {
        QFETCH(QString, roteiro);
        QFETCH(QStringList, mensagens);
        const QString antes = faixas(*f, 3);
        // Pins the starting data, because the expected row counts of 2 further down hold only for
        // these two bands.
        QCOMPARE(antes, QStringLiteral("1-10000:2 10000.01-999999999:3"));

        QStringList linhasDurante;
        QString inicio;
        f->altera(3, [&](QDialog &) {
            parametros::AbaCompras *c = compras();
            tk::DBGrid *grade = c->dbgParticipantes;
            f->mostra(grade);
            QAbstractItemModel *m = grade->model();
            QTest::mouseClick(c->B_Adiciona, Qt::LeftButton);
            // Taken once, right after the add click, since later steps may move the current row
            // while the cells to fill are still those of the new band.
            const int nova = c->Q_Participantes->currentRow();
            // The new band is the grid's current row, in its "Valor Inicial" column.
            inicio = QStringLiteral("%1,%2").arg(grade->currentIndex().row() == nova).arg(grade->selectedColumn());
            // Typing into the new band's cells, as the grid's editor writes them.
            auto digitaCelula = [&](int coluna, const QString &texto) {
                grade->setFocus();
                // A failed QVERIFY leaves only this inner lambda; the remaining words of the
                // script are still carried out.
                QVERIFY(m->setData(m->index(nova, coluna), texto, Qt::EditRole));
            };
            for (const QString &passo : roteiro.split(QLatin1Char(' '))) {
                if (passo == QLatin1String("adiciona")) {
                    QTest::mouseClick(c->B_Adiciona, Qt::LeftButton);
                } else if (passo == QLatin1String("inicial")) {
                    digitaCelula(0, QStringLiteral("20000"));
                } else if (passo == QLatin1String("final")) {
                    digitaCelula(1, QStringLiteral("30000"));
                } else if (passo == QLatin1String("quantidade")) {
                    digitaCelula(2, QStringLiteral("4"));
                } else if (passo == QLatin1String("sai")) {
                    // Leaving the band for a stored one posts it.
                    grade->setCurrentIndex(m->index(0, 0));
                    // The state is stored first and the grid position second; the checks below
                    // read them by index, so the order of these entries matters.
                    linhasDurante << QString::number(int(c->Q_Participantes->state()));
                    // The grid stays on the refused band, in the column the message names.
                    linhasDurante << QStringLiteral("%1,%2").arg(grade->currentIndex().row() == nova).arg(grade->selectedColumn());
                } else if (passo == QLatin1String("exclui")) {
                    QTest::mouseClick(c->B_Exclui, Qt::LeftButton);
                } else if (passo == QLatin1String("menu")) {
                    // Triggers the detail screen's own action instead of the page's button, to
                    // show that both ways discard the band.
                    f->detalhe()->Exclui1->trigger();
                }
            }
            // The row count goes in as the final entry for every script, which is why it is read
            // with last() and not by index.
            linhasDurante << QString::number(m->rowCount());
        });
        // "1,0" reads as: the new band is current, and column 0 is selected.
        QCOMPARE(inicio, QStringLiteral("1,0"));
        QCOMPARE(f->dialogos.messageTexts(), mensagens);
        for (const tk::testing::ShownMessage &mensagem : f->dialogos.messages()) {
            QCOMPARE(mensagem.caption, QStringLiteral(".:: Adivertência ::."));
        }
        // Compares against the text taken before the screen opened, which covers values, counts
        // and the number of bands in one step.
        QCOMPARE(faixas(*f, 3), antes);
        // Counts over all parameter rows and not just company 3, so a half-typed band stored under
        // a different owner would be found too.
        QCOMPARE(f->numero("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE WHERE VALOR_INICIAL IS NULL "
                           "OR VALOR_FINAL IS NULL OR QUANTIDADE_PARTICIPANTE IS NULL"),
                 0.0);
        if (roteiro.contains(QLatin1String("sai"))) {
            // The refused band was still being inserted when the focus left it.
            QCOMPARE(linhasDurante.value(0), QString::number(int(tk::DataSetState::Insert)));
            // Still on the new band, but in column 1, the final value that the message asks for.
            QCOMPARE(linhasDurante.value(1), QStringLiteral("1,1"));
        }
        // The script that leaves its typed band in the closing screen matches neither ending, so
        // its row count during the session is not checked.
        if (roteiro.endsWith(QLatin1String("exclui")) || roteiro.endsWith(QLatin1String("menu"))) {
            // The list was read again: the stored bands only.
            QCOMPARE(linhasDurante.last(), QStringLiteral("2"));
        }

        // The next opening shows the stored bands only, whatever was left behind.
        int depois = -1;
        f->altera(3, [&](QDialog &) { depois = compras()->dbgParticipantes->model()->rowCount(); });
        QCOMPARE(depois, 2);
        // The dataset is read after altera has returned, so no abandoned insert may be pending
        // once the screen is closed.
        QCOMPARE(compras()->Q_Participantes->state(), tk::DataSetState::Browse);
    }

    // The counterpart of the discard test: a complete band is typed, then the current row moves to
    // a stored one. The table is read before and after that move to show which step writes the
    // band.
    void a_typed_band_is_stored_only_once_it_is_left()
    {
        QStringList passos;
        f->altera(3, [&](QDialog &) {
            parametros::AbaCompras *c = compras();
            tk::DBGrid *grade = c->dbgParticipantes;
            f->mostra(grade);
            QAbstractItemModel *m = grade->model();
            QTest::mouseClick(c->B_Adiciona, Qt::LeftButton);
            const int nova = c->Q_Participantes->currentRow();
            grade->setFocus();
            m->setData(m->index(nova, 0), QStringLiteral("20000"), Qt::EditRole);
            m->setData(m->index(nova, 1), QStringLiteral("30000"), Qt::EditRole);
            m->setData(m->index(nova, 2), QStringLiteral("4"), Qt::EditRole);
            // Joins bands and messages into one entry, so a single comparison covers both. With no
            // message the text simply ends after the bar.
            passos << faixas(*f, 3) + QStringLiteral(" | ") + f->dialogos.messageTexts().join(QLatin1Char(';'));
            // Changing the current row posts the band; no save button is pressed in this test.
            grade->setCurrentIndex(m->index(0, 0));
            passos << faixas(*f, 3);
        });
        QCOMPARE(passos.value(0), QStringLiteral("1-10000:2 10000.01-999999999:3 | "));
        // The new band comes last because 20000 sorts after 10000.01. It is kept as an entry of
        // its own although its range lies within that of the second band.
        QCOMPARE(passos.value(1), QStringLiteral("1-10000:2 10000.01-999999999:3 20000-30000:4"));
    }

    // ---- web process

    void the_web_process_box_enables_its_group_and_keeps_its_values()
    {
        QStringList passos;
        QString valores;
        f->altera(1, [&](QDialog &) {
            parametros::AbaCompras *c = compras();
            f->mostra(c->chbUtilizaProcessoWEB);
            // The application's normal edit background is the reference: a field with this colour
            // counts as "window" and one with any other as "grey".
            const QColor janela = QApplication::palette().color(QPalette::Base);
            // Yields five enabled flags followed by two background colours, so a group that is
            // switched on reads "1 1 1 1 1 window window".
            auto estado = [&] {
                QStringList s;
                for (QWidget *w : std::initializer_list<QWidget *>{c->gbUtilizaProcessoWEB, c->edtLinkProcessoWEB,
                                                                  c->edtAutoTextoProcessoWEB, c->btnAutoTextoProcessoWEB,
                                                                  c->editURLCriptografia}) {
                    s << QString::number(w->isEnabled());
                }
                for (QWidget *w : std::initializer_list<QWidget *>{c->edtLinkProcessoWEB, c->edtAutoTextoProcessoWEB}) {
                    s << (w->palette().color(QPalette::Base) == janela ? QStringLiteral("window") : QStringLiteral("grey"));
                }
                return s.join(QLatin1Char(' '));
            };
            auto colunas = [&] {
                return f->campo(QStringLiteral("URL_PROCESSO_WEB"))->asString() + QLatin1Char('|')
                       + f->campo(QStringLiteral("ID_AUTO_TEXTO_PROCESSO_WEB"))->asString() + QLatin1Char('|')
                       + f->campo(QStringLiteral("URL_CRIPTOGRAFIA_COTACAO"))->asString();
            };
            // Taken before the first click, so it holds the row's original values for the later
            // comparison.
            const QString guardadas = colunas();
            passos << estado();
            c->chbUtilizaProcessoWEB->click();
            passos << estado();
            // Nothing can be typed or searched while the group is off.
            QTest::keyClicks(c->edtLinkProcessoWEB, QStringLiteral("xyz"));
            QTest::keyClicks(c->editURLCriptografia, QStringLiteral("xyz"));
            // A precaution against a hang: if a search did open, its modal loop would wait for
            // input that never comes, and this script closes it instead.
            f->dialogos.onModal([](QDialog &busca) { busca.reject(); });
            QTest::keyClick(c->edtAutoTextoProcessoWEB, Qt::Key_F3);
            QTest::mouseClick(c->btnAutoTextoProcessoWEB, Qt::LeftButton);
            passos << QString::number(f->dialogos.modalWindows().size());
            // On a difference the actual column values are kept in place of the word, so the
            // failing comparison shows what changed.
            valores = colunas() == guardadas ? QStringLiteral("kept") : colunas();
            c->chbUtilizaProcessoWEB->click();
            passos << estado();
            c->chbUtilizaProcessoWEB->click();
        });
        QCOMPARE(passos.value(0), QStringLiteral("1 1 1 1 1 window window"));
        QCOMPARE(passos.value(1), QStringLiteral("0 0 0 0 0 grey grey"));
        // Only the detail screen itself was run modally.
        QCOMPARE(passos.value(2), QStringLiteral("1"));
        QCOMPARE(valores, QStringLiteral("kept"));
        QCOMPARE(passos.value(3), QStringLiteral("1 1 1 1 1 window window"));
        // The search script is left unused.
        QVERIFY(!f->dialogos.allScriptsUsed());
    }

    // Opens companies 1, 2 and 1 again with the same screen object. The third opening matters
    // most, since it shows that the disabled state of company 2 is not carried over.
    void each_opening_takes_the_web_process_state_of_its_row()
    {
        QStringList estados;
        auto anota = [&](QDialog &) {
            parametros::AbaCompras *c = compras();
            // Two digits per opening, one for the group and one for its search button.
            estados << QStringLiteral("%1%2").arg(c->gbUtilizaProcessoWEB->isEnabled()).arg(c->btnAutoTextoProcessoWEB->isEnabled());
        };
        // Company 1 uses the web process, company 2 does not; the screen object is reused.
        f->altera(1, anota);
        f->altera(2, anota);
        f->altera(1, anota);
        // The parentheses around the list are needed because QCOMPARE is a macro and would
        // otherwise take the commas inside the braces as argument separators.
        QCOMPARE(estados, (QStringList{"11", "00", "11"}));
    }

    // Switches the box off and saves. The flag must be stored as 0, while both addresses and the
    // auto-text 11 keep their values, so switching the process on again later finds them still
    // there.
    void the_web_process_values_are_saved_as_they_were_when_it_is_switched_off()
    {
        QString estado;
        f->altera(1, [&](QDialog &tela) {
            parametros::AbaCompras *c = compras();
            f->mostra(c->chbUtilizaProcessoWEB);
            c->chbUtilizaProcessoWEB->click();
            QTest::mouseClick(f->detalhe()->B_Grava, Qt::LeftButton);
            estado = tela.isVisible() ? QStringLiteral("open") : QStringLiteral("closed");
        });
        QCOMPARE(f->dialogos.messageTexts(), QStringList());
        QCOMPARE(estado, QStringLiteral("closed"));
        // One concatenated text checks the flag together with the three values it governs, so a
        // save that blanked a disabled field would fail here.
        QCOMPARE(f->texto("SELECT UTILIZA_PROCESSO_WEB || '|' || URL_PROCESSO_WEB || '|' || ID_AUTO_TEXTO_PROCESSO_WEB || '|' "
                          "|| URL_CRIPTOGRAFIA_COTACAO FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 1"),
                 QStringLiteral("0|https://compras.korvametal.com.br/portal|11|https://compras.korvametal.com.br/cripto"));
    }
};

QTEST_MAIN(AbasRegrasTest)
#include "abasregrastest.moc"
