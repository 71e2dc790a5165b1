// The "Ordem Compra", "Follow-Up", "Monitoramento" and "Usuários" pages of the purchasing tab,
// driven on the demo database: their controls and values, the tolerance kept in one column,
// the enabling rules, the delivery-term switch-off and hour check, the four auto-text fields,
// and the company's purchasing users added and removed through the search dialog (also from an
// empty list).
#include "parametrostelafixture.h"

#include <lookup/lookuppesquisaglobal.h>
#include <lookup/lookuppesquisaglobal5.h>
#include <parameters/abas_pedidos_usuarios.h>

#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uidbgrid.h>
#include <toolkit/ui/uigridview.h>

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

namespace {

// Joins each caption with the value stored for it, as in "Dias=D", so one comparison covers both
// lists and their order. value(i) gives an empty string past the end, so a caption without a value
// shows as "Dias=" and fails the comparison.
QStringList itens(const tk::DBRadioGroup *grupo)
{
    QStringList r;
    for (int i = 0; i < grupo->items().size(); ++i) {
        r << grupo->items().at(i) + QLatin1Char('=') + grupo->values().value(i);
    }
    return r;
}

// Replaces the edit's text through key events, so the edit's own input handling takes part. The
// focus stays in the edit, and a test that needs the exit check moves it away itself.
void digita(QLineEdit *edit, const QString &texto)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, texto);
}

}  // namespace

// Tests that need special settings write them straight to the table, refresh the list's query and
// then open the screen, because the query holds the rows it read earlier. Existing rows are opened
// through altera. The tests on a new row press the list's new button and script the screen
// themselves as a modal dialog.
class ParametrosAbasTest : public QObject {
    Q_OBJECT

private:
    // Null between tests. Qt Test calls the _data functions before init(), so those only add
    // columns and rows.
    std::unique_ptr<TelaFixture> f;

    // Searched for again on each call, so it can be used as soon as the detail screen exists. The
    // result is null if the screen has no such tab object; the first test checks that.
    parametros::AbaPedidosUsuarios *aba() const { return f->detalhe()->findChild<parametros::AbaPedidosUsuarios *>(); }

    // Brings up a page through its levels of tabs, since a control on a hidden page reports itself
    // as not visible and cannot take the focus. The monitoring and users pages lie directly in
    // PageControlCompras. Any other page passed here is taken to lie one level deeper, in
    // PageControlComprasGeral, so a new page directly under the purchasing tabs must be added to
    // the condition.
    void mostra(QWidget *pagina)
    {
        auto *detalhe = f->detalhe();
        detalhe->PageControl1->setCurrentWidget(detalhe->Compra);
        if (pagina == detalhe->tsMonitoramento || pagina == detalhe->tsUsuarios) {
            detalhe->PageControlCompras->setCurrentWidget(pagina);
        } else {
            detalhe->PageControlCompras->setCurrentWidget(detalhe->tsComprasGeral);
            detalhe->PageControlComprasGeral->setCurrentWidget(pagina);
        }
    }

private slots:
    void init()
    {
        f = std::make_unique<TelaFixture>();
    }

    void cleanup() { f.reset(); }

    void the_pages_hold_their_controls_and_save_screenshots()
    {
        f->altera(1, [&](QDialog &tela) {
            parametros::AbaPedidosUsuarios *a = aba();
            // A failure here leaves the callback alone, before the pointer is used; the statement
            // after altera still runs.
            QVERIFY(a);
            QCOMPARE(a->gbToleranciaPrazoPagto->title(),
                     QStringLiteral("Percentual Tolerância para Alteração de Prazo de Pagamento (Baseado no Prazo Médio)"));
            QCOMPARE(itens(a->rdgPercentual), (QStringList{"Percentual=P", "Dias=D"}));
            QCOMPARE(a->gbCalculoPrazoEntrega->title(), QStringLiteral("Cálculo Prazo Entrega da Ordem Compra a partir"));
            QCOMPARE(itens(a->cxDBRadioGroup1),
                     (QStringList{"Data Emissão da O.C.=E", "Data Aprovação da O.C.=A", "Data Envio da O.C.=V"}));
            QCOMPARE(a->gbImprimePrazoPagto->title(), QStringLiteral("Imprime Prazo de Pagamento na Ordem Compra"));
            QCOMPARE(itens(a->rdgImprimirPrazoOC), (QStringList{"Por Data Vencimento=D", "Por Dias Vencimento=P"}));
            QCOMPARE(a->rdgImprimirPrazoOC->columns(), 2);
            QCOMPARE(a->edtAutoTextoOrdemCompra->dataField(), QStringLiteral("ID_AUTO_TEXTO_ORDEM_COMPRA"));
            QCOMPARE(a->txtAutoTextoOrdemCompra->dataField(), QStringLiteral("DESC_AUTO_TEXTO_ORDEM_COMPRA"));

            QCOMPARE(a->gbEnvioManual->title(), QStringLiteral("Envio Manual Pendências Entrega"));
            QCOMPARE(a->chbUtilizaNotifyFollowUP->text(), QStringLiteral("Utiliza Notify"));
            QCOMPARE(a->DBCheckBoxnotfc->text(), QStringLiteral("Enviar Notificação Prazo Entrega"));
            QCOMPARE(a->DBEditntfc->dataField(), QStringLiteral("TEMPO_ATINGIDO_PRAZOENTREGA"));
            QCOMPARE(a->gbServico->title(), QStringLiteral(" Serviço "));
            QCOMPARE(a->DBText59->dataField(), QStringLiteral("NUMERO_JOB_PRAZO_ENTREGA"));
            QCOMPARE(a->DBText60->dataField(), QStringLiteral("DESC_ULTIMA_EXEC"));
            QCOMPARE(a->DBText61->dataField(), QStringLiteral("DESC_PROXIMA_EXEC"));
            QCOMPARE(a->edtHoraPrazo->editMask().mask(), QStringLiteral("!90:00;1; "));
            QCOMPARE(a->DBText59->text(), QStringLiteral("101"));

            QCOMPARE(a->dbcMonitorarProcessoCompra->text(), QStringLiteral("Monitorar Processo Compra"));
            QCOMPARE(a->dbcReenviarMonitorarProcessoCompra->text(), QStringLiteral("Reenviar Monitoramento"));
            QCOMPARE(a->dbeMonitorarEmailDestCC->dataField(), QStringLiteral("EMAIL_DESTINATARIO_CC"));
            QCOMPARE(a->dbeQtdHrReenvio->dataField(), QStringLiteral("QTD_HORAS_REENVIO_MONITORAR"));

            QCOMPARE(a->DBCheckBox6->text(), QStringLiteral("Permissão para Baixar Divergência Nota Entrada Suprimentos"));
            QCOMPARE(a->b_adiciona_usuario->toolTip(), QStringLiteral("Inclui Usuário"));
            QCOMPARE(a->b_exclui_usuario->toolTip(), QStringLiteral("Exclui Usuário"));
            QCOMPARE(a->cxGrid1->dataModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Usuário"));
            // Each entry is the caption, the shortcut and, for an invisible action, the word
            // hidden. The modify action is expected to be there but hidden, and the check after
            // the list wants it disabled too.
            QStringList menu;
            for (QAction *item : a->PopupMenu3->actions()) {
                menu << item->text() + QLatin1Char(' ') + item->shortcut().toString() + (item->isVisible() ? "" : " hidden");
            }
            QCOMPARE(menu, (QStringList{"&Adiciona Ins", "&Modifica Alt+Return hidden", "&Exclui Ctrl+Del"}));
            QVERIFY(!a->Modifica2->isEnabled());
            // Company 1 has two purchasing users in the demo.
            QCOMPARE(a->Q_Compras_Usuarios->recordCount(), 2);

            // The second member is only the ending of the picture's file name, so tsFollowUp is
            // saved as parametros_compras_follow_up.png.
            const std::pair<QWidget *, const char *> paginas[] = {{f->detalhe()->tsOrdemCompra, "ordem_compra"},
                                                                  {f->detalhe()->tsFollowUp, "follow_up"},
                                                                  {f->detalhe()->tsMonitoramento, "monitoramento"},
                                                                  {f->detalhe()->tsUsuarios, "usuarios"}};
            for (const auto &[pagina, nome] : paginas) {
                // The page has to be showing before the grab, or the picture would hold the
                // previous one.
                mostra(pagina);
                QVERIFY(tela.grab().save(TelaFixture::artefato(QStringLiteral("parametros_compras_%1.png").arg(QLatin1String(nome)))));
            }
        });
        QVERIFY(f->dialogos.unexpected().isEmpty());
    }

    void the_tolerance_shows_in_the_edit_of_its_kind_and_is_stored_in_one_column()
    {
        // Fixes the kind and the value in the table, so the first step does not depend on what the
        // row held.
        f->db.exec("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET TIPO_TOLERANCIA_PRAZO_PAGTO = 'P', "
                   "VALOR_TOLERANCIA_PRAZO_PAGTO = 2.5 WHERE CODIGO_EMPRESA = 1");
        f->lista->Q_Parametros->refresh();
        QStringList vistos;
        f->altera(1, [&](QDialog &) {
            parametros::AbaPedidosUsuarios *a = aba();
            // isVisible is false for everything on a page that is not showing, so the page comes
            // first. The later checks use isHidden, which tells whether the edit itself was
            // hidden, and need no page change.
            mostra(f->detalhe()->tsOrdemCompra);
            // Written as percentage edit, days edit and value, so "1 0 2.5" is a visible
            // percentage edit, a hidden days edit and the stored 2.5.
            vistos << QStringLiteral("%1 %2 %3").arg(a->edtPercentualPrazo->isVisible()).arg(a->edtDiasPrazo->isVisible())
                          .arg(f->campo("PERC_TOLERANCIA_PRAZO_PAGTO")->asFloat());
            // "Dias" shows only the days edit; what is typed there is stored at save.
            QTest::mouseClick(a->rdgPercentual->button(1), Qt::LeftButton);
            vistos << QStringLiteral("%1 %2").arg(a->edtPercentualPrazo->isVisible()).arg(a->edtDiasPrazo->isVisible());
            digita(a->edtDiasPrazo, QStringLiteral("12"));
            QTest::mouseClick(f->detalhe()->B_Grava, Qt::LeftButton);
        });
        QCOMPARE(vistos, (QStringList{"1 0 2.5", "0 1"}));
        QCOMPARE(f->dialogos.messageTexts(), QStringList());
        // Kind and value are read back joined. "D 12" shows that the days went into the same
        // column that held the 2.5 per cent.
        QCOMPARE(f->texto("SELECT TIPO_TOLERANCIA_PRAZO_PAGTO || ' ' || VALOR_TOLERANCIA_PRAZO_PAGTO FROM "
                          "KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 1"),
                 QStringLiteral("D 12"));

        f->lista->Q_Parametros->refresh();
        // Opens the saved row afresh: the 12 must come back in the days edit, with the percentage
        // edit hidden.
        f->altera(1, [&](QDialog &) {
            vistos << QStringLiteral("%1 %2").arg(aba()->edtDiasPrazo->text(), aba()->edtPercentualPrazo->isHidden() ? "hidden" : "shown");
        });
        QCOMPARE(vistos.last(), QStringLiteral("12 hidden"));

        // With no kind at all neither edit is shown.
        f->db.exec("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET TIPO_TOLERANCIA_PRAZO_PAGTO = NULL WHERE CODIGO_EMPRESA = 1");
        f->lista->Q_Parametros->refresh();
        f->altera(1, [&](QDialog &) { vistos << QStringLiteral("%1 %2").arg(aba()->edtPercentualPrazo->isHidden()).arg(aba()->edtDiasPrazo->isHidden()); });
        QCOMPARE(vistos.last(), QStringLiteral("1 1"));
    }

    void the_manual_follow_up_switches_its_auto_text_field_without_clearing_it()
    {
        f->altera(1, [&](QDialog &) {
            parametros::AbaPedidosUsuarios *a = aba();
            // Puts the group into its enabled state from code, with template 11 filled in, so that
            // the click further down switches it off.
            f->campo("UTILIZA_NOTIFY_FOLLOW_UP")->setAsString(QStringLiteral("1"));
            f->campo("ID_AUTO_TEXTO_FOLLOW_UP")->setAsString(QStringLiteral("11"));
            // The background is noted while the edit is enabled. Only a difference is asked for
            // afterwards, so the test does not fix the colour of a disabled edit.
            const QColor janela = a->edtAutoTextoFollowUP->palette().color(QPalette::Base);
            QVERIFY(a->edtAutoTextoFollowUP->isEnabled() && a->btnAutoTextoOrdemFollowUP->isEnabled()
                    && a->txtAutoTextoOrdemFollowUP->isEnabled());

            mostra(f->detalhe()->tsFollowUp);
            a->chbUtilizaNotifyFollowUP->click();
            QVERIFY(!a->edtAutoTextoFollowUP->isEnabled());
            QVERIFY(!a->btnAutoTextoOrdemFollowUP->isEnabled());
            QVERIFY(!a->txtAutoTextoOrdemFollowUP->isEnabled());
            QVERIFY(a->edtAutoTextoFollowUP->palette().color(QPalette::Base) != janela);
            // Switching off disables the controls but the code 11 stays in the row, unlike the
            // delivery-term box in the next test, which clears its fields.
            QCOMPARE(f->campo("ID_AUTO_TEXTO_FOLLOW_UP")->asString(), QStringLiteral("11"));
        });
    }

    void switching_off_the_delivery_term_notification_clears_the_job_times()
    {
        // While a row is read the box fires too, but nothing is cleared then.
        f->db.exec("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET ENVIA_NOTIF_PRAZO_ENTREGA = 0, "
                   "HR_EXECUCAO_PRAZO_ENTREGA = '07:15' WHERE CODIGO_EMPRESA = 2");
        f->lista->Q_Parametros->refresh();
        QStringList estados;
        // Company 2 is opened with the notification off and an hour stored. Reading 07:15 here
        // shows that opening the row did not clear it.
        f->altera(2, [&](QDialog &) { estados << f->campo("HR_EXECUCAO_PRAZO_ENTREGA")->asString(); });

        f->altera(1, [&](QDialog &) {
            parametros::AbaPedidosUsuarios *a = aba();
            mostra(f->detalhe()->tsFollowUp);
            // Must be 0, meaning that a next execution is there. Without this step the nulls found
            // after the click would prove nothing.
            estados << QString::number(f->campo("DESC_PROXIMA_EXEC")->isNull());
            // Switches the notification off, after which the last execution, the next execution
            // and the hour must all be empty: "1 1 1".
            a->DBCheckBoxnotfc->click();
            estados << QStringLiteral("%1 %2 %3")
                           .arg(f->campo("DESC_ULTIMA_EXEC")->isNull())
                           .arg(f->campo("DESC_PROXIMA_EXEC")->isNull())
                           .arg(f->campo("HR_EXECUCAO_PRAZO_ENTREGA")->isNull());
            // Switching it on again sets the flag to 1 but does not bring the next execution back,
            // so the last step is "1 1".
            a->DBCheckBoxnotfc->click();
            estados << QStringLiteral("%1 %2").arg(f->campo("ENVIA_NOTIF_PRAZO_ENTREGA")->asString()).arg(f->campo("DESC_PROXIMA_EXEC")->isNull());
        });
        QCOMPARE(estados, (QStringList{"07:15", "0", "1 1 1", "1 1"}));
    }

    // The digits are typed without the colon, which the edit's mask supplies: 2500 stands for
    // 25:00. The rows cover an hour too high, minutes too high, a time in the middle of the day,
    // the last minute of the day and an incomplete time.
    void the_execution_time_must_be_a_time_of_day_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("25:00") << QStringLiteral("2500") << false;
        QTest::newRow("10:60") << QStringLiteral("1060") << false;
        QTest::newRow("08:30") << QStringLiteral("0830") << true;
        QTest::newRow("23:59") << QStringLiteral("2359") << true;
        QTest::newRow("only the hour") << QStringLiteral("08") << false;
        // No hour at all: whether the row needs one is the save's rule.
        QTest::newRow("blank") << QString() << true;
    }

    void the_execution_time_must_be_a_time_of_day()
    {
        QFETCH(QString, texto);
        QFETCH(bool, aceita);
        bool focoFicou = false;
        f->altera(1, [&](QDialog &) {
            parametros::AbaPedidosUsuarios *a = aba();
            mostra(f->detalhe()->tsFollowUp);
            a->edtHoraPrazo->setFocus();
            a->edtHoraPrazo->selectAll();
            // Empties the edit first, so the blank row, which types nothing, really leaves it
            // blank.
            QTest::keyClick(a->edtHoraPrazo, Qt::Key_Delete);
            QTest::keyClicks(a->edtHoraPrazo, texto);
            // Leaving the edit starts the check. A refused time must take the focus back, and this
            // is noted while the screen is still open.
            a->DBEditntfc->setFocus();
            focoFicou = a->edtHoraPrazo->hasFocus();
        });
        QCOMPARE(f->dialogos.messageTexts(), aceita ? QStringList() : QStringList{QStringLiteral("não é uma hora válida!")});
        QCOMPARE(focoFicou, !aceita);
    }

    // campos is expected for all the monitoring fields together and reenvio for the resend hours
    // alone. The hours are enabled only when both flags are 1, so a resend flag of 1 without
    // monitoring changes nothing.
    void monitoring_enables_its_fields_and_the_resend_hours_need_both_boxes_data()
    {
        QTest::addColumn<QString>("monitorar");
        QTest::addColumn<QString>("reenviar");
        QTest::addColumn<bool>("campos");
        QTest::addColumn<bool>("reenvio");
        QTest::newRow("both on") << "1" << "1" << true << true;
        QTest::newRow("monitoring only") << "1" << "0" << true << false;
        QTest::newRow("resend only") << "0" << "1" << false << false;
        QTest::newRow("both off") << "0" << "0" << false << false;
    }

    void monitoring_enables_its_fields_and_the_resend_hours_need_both_boxes()
    {
        QFETCH(QString, monitorar);
        QFETCH(QString, reenviar);
        QFETCH(bool, campos);
        QFETCH(bool, reenvio);
        f->db.exec("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET MONITORAR_PROCESSA_COMPRA = " + monitorar.toStdString()
                   + ", REENVIAR_MONITORAR = " + reenviar.toStdString() + " WHERE CODIGO_EMPRESA = 2");
        f->lista->Q_Parametros->refresh();
        f->altera(2, [&](QDialog &) {
            parametros::AbaPedidosUsuarios *a = aba();
            // isEnabled does not depend on the page being shown, so these controls can be checked
            // before the monitoring page is brought up. The resend box is in the list too: it
            // follows the monitoring flag, not its own value.
            for (QWidget *w : std::initializer_list<QWidget *>{a->DBEAutoTextoMonitorar, a->dbeQtdHrSolicitaUrgente,
                                                              a->dbeQtdHrSolicitaNormal, a->dbeQtdHrProcessoCompra,
                                                              a->dbeQtdHrRequisicaoMaterial,
                                                              a->dbcReenviarMonitorarProcessoCompra, a->dbeMonitorarEmailDest,
                                                              a->dbeMonitorarEmailDestCC}) {
                QVERIFY2(w->isEnabled() == campos, qPrintable(w->objectName()));
            }
            QCOMPARE(a->dbeQtdHrReenvio->isEnabled(), reenvio);
            // The button stays; its search does nothing while the code edit is disabled.
            QVERIFY(a->btnAutoTextoMonitorar->isEnabled());
            mostra(f->detalhe()->tsMonitoramento);
            // Registered in every row, even where the button must open nothing, so that a search
            // opened by mistake would be closed and would then count as used.
            f->dialogos.onModal([](QDialog &busca) { busca.reject(); });
            QTest::mouseClick(a->btnAutoTextoMonitorar, Qt::LeftButton);
        });
        // With monitoring on the button opens the search; off, the search script is left unused.
        QCOMPARE(f->dialogos.modalWindows().size(), campos ? 2 : 1);
        QCOMPARE(f->dialogos.allScriptsUsed(), campos);
    }

    // The label's name is given with each edit because the two do not follow one pattern, and
    // pagina is the page to bring up before typing.
    void the_four_auto_text_fields_accept_only_process_2_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("pagina");
        QTest::newRow("purchase order") << "edtAutoTextoOrdemCompra" << "txtAutoTextoOrdemCompra" << "tsOrdemCompra";
        QTest::newRow("manual follow-up") << "edtAutoTextoFollowUP" << "txtAutoTextoOrdemFollowUP" << "tsFollowUp";
        QTest::newRow("delivery term") << "DBEditautoenviarnot" << "DBTextenvinotif" << "tsFollowUp";
        QTest::newRow("monitoring") << "DBEAutoTextoMonitorar" << "DBTAutoTextoMonitorar" << "tsMonitoramento";
    }

    void the_four_auto_text_fields_accept_only_process_2()
    {
        QFETCH(QString, edit);
        QFETCH(QString, rotulo);
        QFETCH(QString, pagina);
        QStringList passos;
        // Turns on the two settings that the follow-up and monitoring edits depend on; a disabled
        // edit would not take the focus or the typing.
        f->db.exec("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET UTILIZA_NOTIFY_FOLLOW_UP = 1, MONITORAR_PROCESSA_COMPRA = 1 "
                   "WHERE CODIGO_EMPRESA = 1");
        f->lista->Q_Parametros->refresh();
        f->altera(1, [&](QDialog &) {
            auto *e = f->detalhe()->findChild<tk::DBEdit *>(edit);
            auto *l = f->detalhe()->findChild<QLabel *>(rotulo);
            mostra(f->detalhe()->findChild<QWidget *>(pagina));
            // Somewhere else on the same page to move the focus to.
            QWidget *outro = aba()->rdgPercentual->button(0);
            if (aba()->DBEditntfc->isVisible()) {
                outro = aba()->DBEditntfc;
            } else if (aba()->dbeMonitorarEmailDest->isVisible()) {
                outro = aba()->dbeMonitorarEmailDest;
            }
            // Template 3 is refused: the label is empty and the edit keeps the focus. Typing 12
            // straight after must recover from that, with the name shown and the focus gone.
            digita(e, QStringLiteral("3"));
            outro->setFocus();
            passos << QStringLiteral("%1|%2").arg(l->text(), e->hasFocus() ? "focus" : "left");
            digita(e, QStringLiteral("12"));
            outro->setFocus();
            passos << QStringLiteral("%1|%2").arg(l->text(), e->hasFocus() ? "focus" : "left");
        });
        // Exactly one message for the whole sequence, so the accepted code 12 must not warn and
        // closing the screen must not repeat the first warning.
        QCOMPARE(f->dialogos.messageTexts(), QStringList{QStringLiteral("ATENÇÃO! Auto Texto não localizado. Por favor verifique.")});
        QCOMPARE(passos.value(0), QStringLiteral("|focus"));
        QCOMPARE(passos.value(1), f->texto("SELECT NOME FROM KORVA.AUTO_TEXTO WHERE ID_AUTO_TEXTO = 12") + QStringLiteral("|left"));
    }

    void without_the_permission_the_users_list_cannot_be_changed()
    {
        f->db.exec("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET PERMITE_BAIXAR_DIVERGENCIA_NE = 0 WHERE CODIGO_EMPRESA = 1");
        f->lista->Q_Parametros->refresh();
        f->altera(1, [&](QDialog &) {
            parametros::AbaPedidosUsuarios *a = aba();
            QVERIFY(!a->b_adiciona_usuario->isEnabled());
            QVERIFY(!a->b_exclui_usuario->isEnabled());
            QVERIFY(!a->cxGrid1->isEnabled());
            QVERIFY(!a->Adiciona2->isEnabled() && !a->Exclui2->isEnabled());
            mostra(f->detalhe()->tsUsuarios);
            // The keys are sent to the grid's view directly, to show that the shortcuts for adding
            // and excluding do nothing either while the permission is off.
            QTest::keyClick(a->cxGrid1->view(), Qt::Key_Insert);
            QTest::keyClick(a->cxGrid1->view(), Qt::Key_Delete, Qt::ControlModifier);

            a->DBCheckBox6->click();
            QVERIFY(a->b_adiciona_usuario->isEnabled() && a->b_exclui_usuario->isEnabled() && a->cxGrid1->isEnabled());
            QVERIFY(a->Adiciona2->isEnabled() && a->Exclui2->isEnabled());
        });
        QCOMPARE(f->dialogos.messageTexts(), QStringList());
        // The one window is the detail screen itself, so the Insert key opened no search.
        QCOMPARE(f->dialogos.modalWindows().size(), 1);
        // Counts the lines of all companies, so it would also notice a user added to or removed
        // from another company.
        QCOMPARE(f->numero("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS_USUARIO_CP"), 3.0);
    }

    void a_user_is_added_from_the_role_holders_not_yet_listed_and_removed_after_confirmation()
    {
        // A second holder of the application role, and a user without it.
        f->db.exec("INSERT INTO SYS.USER$ (USER#, NAME, TYPE#) VALUES (500, 'COMPRADOR2', 1)");
        f->db.exec("INSERT INTO SYS.USER$ (USER#, NAME, TYPE#) VALUES (501, 'VISITANTE', 1)");
        // Makes user 500 a holder of the KORVA_USER role by using the role's own number as the
        // privilege. User 501 gets no such line and must not be offered.
        f->db.exec("INSERT INTO SYS.SYSAUTH$ (GRANTEE#, PRIVILEGE#, SEQUENCE#, OPTION$) "
                   "SELECT 500, USER#, 9, 0 FROM SYS.USER$ WHERE NAME = 'KORVA_USER'");
        f->db.exec("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET PERMITE_BAIXAR_DIVERGENCIA_NE = 1 WHERE CODIGO_EMPRESA = 1");
        f->lista->Q_Parametros->refresh();

        QStringList oferecidos;
        QStringList lista;
        QString gravadoAntesDaBusca;
        f->altera(1, [&](QDialog &) {
            parametros::AbaPedidosUsuarios *a = aba();
            mostra(f->detalhe()->tsUsuarios);
            f->dialogos.onModal([&](QDialog &busca) {
                // The row was saved, and put back in edit, before the search opened.
                gravadoAntesDaBusca = f->texto("SELECT COMPLEMENTO_TITULO FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE "
                                               "CODIGO_EMPRESA = 1")
                                      + QLatin1Char(' ') + QString::number(f->linha()->state() == tk::DataSetState::Edit);
                // Walks through every row to collect the users offered, then returns to the first
                // before looking up the one to choose.
                for (f->pesquisa->Query->first(); !f->pesquisa->Query->eof(); f->pesquisa->Query->next()) {
                    oferecidos << f->pesquisa->Query->field(0)->asString();
                }
                f->pesquisa->Query->first();
                QVERIFY(f->pesquisa->Query->locate(QStringLiteral("Usuário"), tk::Variant(QStringLiteral("COMPRADOR2"))));
                f->pesquisa->B_OK->click();
                // The script reaches the search through the fixture's pesquisa, so the parameter
                // is not needed; the cast keeps the compiler from warning about it.
                static_cast<void>(busca);
            });
            // Gives the row an unsaved change. Finding this text in the table while the search is
            // open shows that the save came first.
            f->campo("COMPLEMENTO_TITULO")->setAsString(QStringLiteral("gravado antes"));
            QTest::mouseClick(a->b_adiciona_usuario, Qt::LeftButton);
            for (a->Q_Compras_Usuarios->first(); !a->Q_Compras_Usuarios->eof(); a->Q_Compras_Usuarios->next()) {
                lista << a->Q_Compras_Usuarios->fieldByName(QStringLiteral("USUARIO"))->asString();
            }
            // Sorted before the state is appended, so the names do not depend on the grid's order
            // and the "1" stays after them.
            lista.sort();
            lista << QString::number(f->linha()->state() == tk::DataSetState::Edit);

            // Ctrl+Del in the grid removes the current line after the confirmation; No keeps it.
            QVERIFY(a->Q_Compras_Usuarios->locate(QStringLiteral("USUARIO"), tk::Variant(QStringLiteral("COMPRADOR2"))));
            f->dialogos.answer(tk::MsgAnswer::No);
            a->cxGrid1->view()->setFocus();
            QTest::keyClick(a->cxGrid1->view(), Qt::Key_Delete, Qt::ControlModifier);
            QVERIFY(a->Q_Compras_Usuarios->locate(QStringLiteral("USUARIO"), tk::Variant(QStringLiteral("COMPRADOR2"))));
            // This time through the button, so the shortcut and the button are both shown to ask
            // for confirmation.
            f->dialogos.answer(tk::MsgAnswer::Yes);
            QTest::mouseClick(a->b_exclui_usuario, Qt::LeftButton);
            lista << QString::number(a->Q_Compras_Usuarios->recordCount());
        });
        // KORVA is already listed for company 1; VISITANTE does not hold the role.
        QCOMPARE(oferecidos, QStringList{QStringLiteral("COMPRADOR2")});
        QCOMPARE(gravadoAntesDaBusca, QStringLiteral("gravado antes 1"));
        // The list after the addition, the row back in edit, and the count after the removal.
        QCOMPARE(lista, (QStringList{"COMPRADOR", "COMPRADOR2", "KORVA", "1", "2"}));
        QCOMPARE(f->dialogos.messageTexts(), (QStringList{"Deseja excluir registro?", "Deseja excluir registro?"}));
        QCOMPARE(f->texto("SELECT COMPLEMENTO_TITULO FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 1"),
                 QStringLiteral("gravado antes"));
        QCOMPARE(f->numero("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS_USUARIO_CP WHERE USUARIO = 'COMPRADOR2'"), 0.0);
    }

    void a_user_added_on_a_new_row_belongs_to_the_company_chosen_after_the_row_is_saved()
    {
        QStringList passos;
        f->dialogos.onModal([&](QDialog &tela) {
            // Focus changes need an active window, and this screen is opened by the new button and
            // not through altera.
            QApplication::setActiveWindow(&tela);
            auto *caixa = f->detalhe()->DBLookupComboBox1;
            // Company 4 has no parameters yet; the users list was opened for no company.
            const int livre = caixa->findText(QStringLiteral("( 04) DISTRIBUIDORA DE ALIMENTOS SERRA GAÚCHA LTDA"));
            QVERIFY(livre >= 0);
            caixa->setCurrentIndex(livre);
            // Setting the index from code does not emit activated, which Qt keeps for a choice
            // made by the user, so the test emits it for the screen to react to the company.
            emit caixa->activated(livre);
            // Settings that pass the save-time checks: those of company 2.
            tk::Query modelo;
            modelo.setDatabaseName(QStringLiteral("Data_Base"));
            modelo.setSql({QStringLiteral("SELECT * FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 2")});
            modelo.open();
            // Copies every column except the row's own key and the company, which must remain
            // those of the new row.
            for (const tk::Field *c : modelo.fields()) {
                if (c->fieldName() != QLatin1String("ID_PARAMETRO_MATERIAIS") && c->fieldName() != QLatin1String("CODIGO_EMPRESA")) {
                    f->campo(c->fieldName())->setValue(c->value());
                }
            }
            // Comes after the copy, which would otherwise overwrite it with the value of company
            // 2.
            f->campo("PERMITE_BAIXAR_DIVERGENCIA_NE")->setAsString(QStringLiteral("1"));
            mostra(f->detalhe()->tsUsuarios);
            passos << QString::number(aba()->Q_Compras_Usuarios->recordCount());
            f->dialogos.onModal([&](QDialog &) {
                // Read while the search is open. The 1 shows that the new row was already in the
                // table at that moment, so a user line can belong to it.
                passos << f->texto("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 4");
                QVERIFY(f->pesquisa->Query->locate(QStringLiteral("Usuário"), tk::Variant(QStringLiteral("KORVA"))));
                f->pesquisa->B_OK->click();
            });
            QTest::mouseClick(aba()->b_adiciona_usuario, Qt::LeftButton);
            // Packs four facts into "KORVA 1 1 1": the user on the current line, the number of
            // lines, the row back in edit, and the screen still open.
            passos << aba()->Q_Compras_Usuarios->fieldByName(QStringLiteral("USUARIO"))->asString()
                          + QLatin1Char(' ') + QString::number(aba()->Q_Compras_Usuarios->recordCount())
                          + QLatin1Char(' ') + QString::number(f->linha()->state() == tk::DataSetState::Edit)
                          + QLatin1Char(' ') + QString::number(tela.isVisible());
            tela.reject();
        });
        QTest::mouseClick(f->lista->B_Novo, Qt::LeftButton);
        QCOMPARE(f->dialogos.messageTexts(), QStringList());
        QCOMPARE(passos, (QStringList{"0", "1", "KORVA 1 1 1"}));
        QCOMPARE(f->texto("SELECT USUARIO FROM KORVA_MAT.PARAMETRO_MATERIAIS_USUARIO_CP WHERE CODIGO_EMPRESA = 4"),
                 QStringLiteral("KORVA"));
    }

    void removing_from_the_empty_list_of_a_new_row_deletes_nothing()
    {
        int linhas = -1;
        f->dialogos.onModal([&](QDialog &tela) {
            QApplication::setActiveWindow(&tela);
            f->campo("PERMITE_BAIXAR_DIVERGENCIA_NE")->setAsString(QStringLiteral("1"));
            mostra(f->detalhe()->tsUsuarios);
            linhas = aba()->Q_Compras_Usuarios->recordCount();
            // The question is asked even though the list is empty. Answering Yes makes the case
            // meaningful, as a No would delete nothing anyway.
            f->dialogos.answer(tk::MsgAnswer::Yes);
            QTest::mouseClick(aba()->b_exclui_usuario, Qt::LeftButton);
            // The new row itself is dropped at closing.
            f->dialogos.answer(tk::MsgAnswer::No);
            tela.reject();
        });
        QTest::mouseClick(f->lista->B_Novo, Qt::LeftButton);
        QCOMPARE(linhas, 0);
        QCOMPARE(f->dialogos.messageTexts(), (QStringList{QStringLiteral("Deseja excluir registro?"),
                                                           QStringLiteral("Dados alterados. Deseja gravar o registro?")}));
        // The same three lines as before, so the Yes on an empty list did not reach the users of
        // another company.
        QCOMPARE(f->numero("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS_USUARIO_CP"), 3.0);
    }

    // No company is chosen here, so the save made before the search is refused. The row must then
    // still be in insert, and the detail screen must be the only window opened.
    void adding_a_user_to_a_new_row_that_the_checks_refuse_opens_no_search()
    {
        f->dialogos.onModal([&](QDialog &tela) {
            QApplication::setActiveWindow(&tela);
            f->campo("PERMITE_BAIXAR_DIVERGENCIA_NE")->setAsString(QStringLiteral("1"));
            mostra(f->detalhe()->tsUsuarios);
            QTest::mouseClick(aba()->b_adiciona_usuario, Qt::LeftButton);
            QCOMPARE(f->linha()->state(), tk::DataSetState::Insert);
            // Drops the unsaved row before closing. The test above shows that closing with such a
            // row asks whether to save it, and no answer is scripted for that here.
            f->linha()->cancel();
            tela.reject();
        });
        QTest::mouseClick(f->lista->B_Novo, Qt::LeftButton);
        // Only the first message is compared, the one that names the missing company.
        QCOMPARE(f->dialogos.messageTexts().value(0), QStringLiteral("Empresa Deve Ser Informada !"));
        QCOMPARE(f->dialogos.modalWindows(), QStringList{QStringLiteral("F_Parametros_Materiais_Detalhe")});
    }
};

// The generated main() creates the application object that the widgets need before the first test
// runs.
QTEST_MAIN(ParametrosAbasTest)
#include "parametrosabastest.moc"
