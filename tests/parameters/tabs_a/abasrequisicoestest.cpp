// The "Requisições", "Nota Energia Elétrica" and "Normativa BRC" tabs on the demo database: the
// automatic cancellation question, the reservation hour and its lock, the barcode list written
// at once, the BRC switch and the product line of each material group.
#include "abastelafixture.h"

#include <data/dataroutines.h>
#include <lookup/lookupmaterialfamiliagrupo.h>

#include <toolkit/db/datasource.h>
#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uigridview.h>

#include <QGroupBox>
#include <QTabWidget>
#include <QTreeView>

// Drives the parameter dialog of chosen companies through its widgets and checks the outcome in
// fields, grids, messages and tables. The dialog tests hand a callback to altera or novo; the
// callback shows a page, acts on it and collects short texts, which are compared once the dialog
// call has returned. The assertions sit mainly after that call, because a failed QVERIFY inside a
// lambda leaves only the lambda and not the test. The fixture held in f is shared by the helpers
// and supplies the dialog, the database connection and the scripted answers. Answers and search
// choices have to be set before the click or key that needs them.
class AbasRequisicoesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AbasFixture> f;

    // Asks the fixture on each call instead of keeping a pointer, since some tests open several
    // dialogs in turn. It needs a live f, so it can be used only between init and cleanup.
    parametros::AbasRequisicoes *a() const { return f->requisicoes(); }

    // Changes the page through the tab widget itself, so the code that reacts to a page change
    // runs. Showing the page that is already current changes nothing, and Qt sends no signal for
    // it.
    void mostra(QWidget *pagina) { f->detalhe()->PageControl1->setCurrentWidget(pagina); }

    // Rows of a list as "CODE:TYPE" pairs, in list order.
    static QStringList codigos(tk::Query *q, const char *coluna, const char *outra)
    {
        // Walks the query itself, so its cursor is left at the end; a caller that needs a certain
        // row must locate it again. Family 6 with group 2 gives "6:2", and an empty query gives an
        // empty list.
        QStringList r;
        for (q->first(); !q->eof(); q->next()) {
            r << q->fieldByName(QLatin1String(coluna))->asString() + QLatin1Char(':')
                     + q->fieldByName(QLatin1String(outra))->asString();
        }
        return r;
    }

private slots:
    // Qt Test runs init and cleanup around each test function, and around each data row of one, so
    // a row such as "25:00 is refused" starts with a new fixture and an empty message list.
    void init() { f = std::make_unique<AbasFixture>(); }
    void cleanup() { f.reset(); }

    void hour_texts_convert_to_day_fractions_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("dias");
        // 7.5 hours of 24 are 0.3125 of a day.
        QTest::newRow("half past seven") << "07:30" << 0.3125;
        QTest::newRow("blank in front of the hour") << " 7:30" << 0.3125;
        // The conversion alone accepts 25 hours and gives about 1.0417, more than a day. Refusing
        // such an hour is left to the edit on the tab, which the next test covers.
        QTest::newRow("no range test") << "25:00" << 25.0 / 24;
        QTest::newRow("midnight") << "00:00" << 0.0;
        QTest::newRow("letters give 0") << "ab:cd" << 0.0;
        QTest::newRow("minutes missing give 0") << "07:" << 0.0;
    }

    void hour_texts_convert_to_day_fractions()
    {
        QFETCH(QString, texto);
        QFETCH(double, dias);
        // QCOMPARE on doubles allows a small relative difference, which shrinks to nothing at 0,
        // so the rows that expect 0.0 need an exact zero.
        QCOMPARE(parametros::ConverteHorasEmNumero(texto), dias);
    }

    // Each row gives the digits typed without the colon, the day fraction expected in the field
    // and the message expected on leaving. An empty message means that none may appear.
    void leaving_the_reservation_hour_stores_its_day_fraction_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<double>("esperado");  // -1: null
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("07:30") << "0730" << 0.3125 << QString();
        // Company 1 keeps its 06:30: a job would otherwise run a day later.
        QTest::newRow("25:00 is refused") << "2500" << 6.5 / 24 << "não é uma hora válida!";
        // Clearing must give null and not 0, because 0 is a valid hour: midnight.
        QTest::newRow("the empty mask clears the hour") << "" << -1.0 << QString();
    }

    void leaving_the_reservation_hour_stores_its_day_fraction()
    {
        QFETCH(QString, digitado);
        QFETCH(double, esperado);
        QFETCH(QString, mensagem);
        // Starts at -2, which is neither the -1 used for null nor a day fraction, so a callback
        // that did not run cannot pass for a result.
        double obtido = -2;
        f->altera(1, [&](QDialog &) {
            mostra(f->detalhe()->tsRequisicoes);
            AbasFixture::digitaESai(a()->edtHoraExecucaoJobReserva, digitado, a()->DBEdit20);
            // Read only after the edit has been left, since that is when the typed hour is
            // converted and stored. The field is read while the dialog is still open.
            const tk::Field *hora = f->campo(QStringLiteral("HR_EXECUCAO_RESERVA"));
            obtido = hora->isNull() ? -1.0 : hora->asFloat();
        });
        // The tolerance absorbs rounding in values such as 6.5 / 24. One minute is about 0.0007 of
        // a day, so a wrong minute still fails.
        QVERIFY2(qAbs(obtido - esperado) < 1e-9, qPrintable(QString::number(obtido, 'f', 10)));
        QStringList mostradas;
        // All messages are joined before comparing, so a second, unexpected message fails the row
        // as surely as a missing one.
        for (const auto &m : f->dialogos.messages()) {
            mostradas << m.text;
        }
        QCOMPARE(mostradas.join(QLatin1Char('\n')), mensagem);
    }

    // Company 1 has the option set already and shows the state after loading; company 2 has it
    // clear and goes through both answers. The days edit must follow the box in each state.
    void checking_pending_cancellation_asks_and_a_no_leaves_it_clear()
    {
        QStringList passos;
        // A bool passed to arg is written as 0 or 1, so a checked box with 15 days and an enabled
        // edit reads "1 dias=15 edit=1".
        const auto estado = [&] {
            return QStringLiteral("%1 dias=%2 edit=%3")
                .arg(a()->DBCheckBox10->isChecked())
                .arg(f->campo(QStringLiteral("DIAS_REQUISICAO"))->asString())
                .arg(a()->DBEdit20->isEnabled());
        };
        f->altera(1, [&](QDialog &) { passos << estado(); });
        f->altera(2, [&](QDialog &) {
            mostra(f->detalhe()->tsRequisicoes);
            passos << estado();
            // The answer is prepared first because the question comes up during the click. After
            // the No the box is clear again, so the second click is once more an attempt to check
            // it.
            f->dialogos.answer(tk::MsgAnswer::No);
            a()->DBCheckBox10->click();
            passos << estado();
            f->dialogos.answer(tk::MsgAnswer::Yes);
            a()->DBCheckBox10->click();
            passos << estado() + (a()->DBEdit20->hasFocus() ? QStringLiteral(" focus") : QString());
        });
        // The days of company 2 are empty at first and become 0 after the refused click, although
        // the box stays clear. Only the Yes enables the edit, and it also moves the focus there.
        QCOMPARE(passos, (QStringList{"1 dias=15 edit=1", "0 dias= edit=0", "0 dias=0 edit=0", "1 dias=0 edit=1 focus"}));
        const QString pergunta = QStringLiteral(
            "As requisições não atendidas serão canceladas automaticamente a partir do próximo dia. Confirma a operação ?");
        // Exactly two questions, one for each click on company 2. Loading company 1 with its box
        // already checked must not ask.
        QCOMPARE(f->dialogos.messageTexts(), (QStringList{pergunta, pergunta}));
        QCOMPARE(f->dialogos.messages().first().type, tk::MsgType::Confirmation);
        QCOMPARE(f->dialogos.messages().first().buttons, tk::MsgButtons::YesNo);
    }

    // Locking here means read-only edits and a disabled search button, not emptied fields:
    // warehouse 2 and 7 days are still there after the click, which gives "1 1 1 0 2/7".
    void clearing_the_reservation_locks_its_fields_and_f3_still_searches()
    {
        QStringList passos;
        f->altera(1, [&](QDialog &) {
            mostra(f->detalhe()->tsRequisicoes);
            a()->ckbGerarReservaMateriaisExecucaoPreventivas->click();
            passos << QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(a()->edtAlmoxarifadoReserva->isReadOnly())
                          .arg(a()->edtDiasExecucaoReserva->isReadOnly())
                          .arg(a()->edtHoraExecucaoJobReserva->isReadOnly())
                          .arg(a()->btnAlmoxarifadoReserva->isEnabled())
                          .arg(f->campo(QStringLiteral("ALMOXARIFADO_RESERVA"))->asString() + QLatin1Char('/')
                               + f->campo(QStringLiteral("DIAS_EXECUCAO_RESERVA"))->asString());
            f->escolheNaPesquisa(QStringLiteral("4"));
            // The key goes to the edit while it is read-only and its button disabled. The search
            // must still write both the code and the description, here warehouse 4.
            QTest::keyClick(a()->edtAlmoxarifadoReserva, Qt::Key_F3);
            passos << f->campo(QStringLiteral("ALMOXARIFADO_RESERVA"))->asString() + QLatin1Char(' ')
                          + f->campo(QStringLiteral("DESCRICAO_ALMOXARIFADO_RESERVA"))->asString();
            // The second click sets the option again, and the edit and its button must be released
            // together: "0 1".
            a()->ckbGerarReservaMateriaisExecucaoPreventivas->click();
            passos << QStringLiteral("%1 %2").arg(a()->edtAlmoxarifadoReserva->isReadOnly()).arg(a()->btnAlmoxarifadoReserva->isEnabled());
            a()->DBEdit20->setFocus();
        });
        QCOMPARE(passos, (QStringList{"1 1 1 0 2/7", "4 Almoxarifado de Expedição", "0 1"}));
    }

    // Changes to this list go straight to its table, so the steps build on each other: 8 rows, 7
    // after the deletion, 9 after two are included. Inserting or reordering a step changes the
    // later counts.
    void the_barcode_list_is_locked_with_its_box_and_written_at_once()
    {
        QStringList passos;
        f->altera(1, [&](QDialog &) {
            mostra(f->detalhe()->tsRequisicoes);
            tk::GridView *grade = a()->grdMateriaisLeituraCodBarras;
            tk::Query *q = a()->Q_MaterialSaidaCodBarras;
            const int tipo = a()->colunaTipoCodigoBarras();
            // The top level of the grouping model has one row per family, so "8 rows, 1 families"
            // means that all eight materials share a family. Whether the type can be edited is
            // read from the item flags of row 0.
            passos << QStringLiteral("%1 rows, %2 families, editable=%3, %4")
                          .arg(q->recordCount())
                          .arg(grade->groupingModel()->rowCount())
                          .arg(bool(grade->dataModel()->flags(grade->dataModel()->index(0, tipo)) & Qt::ItemIsEditable))
                          .arg(grade->dataModel()->column(tipo).pickList.join(QLatin1Char('/')));

            // Choosing a type in the grid writes it to the database at once.
            q->first();
            // The code is taken with the query on its first record, which is the material shown in
            // model row 0, the row that is edited next.
            const QString material = q->fieldByName(QStringLiteral("CODIGO_MATERIAL"))->asString();
            QVERIFY(grade->dataModel()->setData(grade->dataModel()->index(0, tipo), QStringLiteral("Prefixo 2")));
            // Reads the table with a separate statement while the dialog is still open, so the
            // result does not depend on saving the dialog. "Prefixo 2", the second entry of the
            // pick list, is stored as 1.
            passos << material + QStringLiteral(" type ")
                          + f->texto("SELECT TIPO_CODIGO_BARRA FROM KORVA_MAT.MATERIAL_SAIDA_CODBARRAS WHERE CODIGO_EMPRESA = 1 "
                                     "AND CODIGO_MATERIAL = " + material.toStdString());

            // Excluding asks first and deletes at once.
            f->dialogos.answer(tk::MsgAnswer::Yes);
            a()->btnExcluiMaterialLeituraCodBarrasObrigatorio->click();
            passos << QString::number(f->numero("SELECT COUNT(*) FROM KORVA_MAT.MATERIAL_SAIDA_CODBARRAS WHERE CODIGO_EMPRESA = 1"));

            // Including through the picker: the materials marked there, for the company shown.
            f->dialogos.onModal([](QDialog &picker) {
                // The two codes are added directly to list 1 instead of being ticked in the
                // picker, and B_OK then accepts them. The cast is unchecked, so the window must
                // really be this picker; its name is compared at the end of the test.
                AdicionaClausulaIn(1, tk::Variant(30110.0));
                AdicionaClausulaIn(1, tk::Variant(30111.0));
                static_cast<TF_PesquisaMaterialFamiliaGrupo &>(picker).B_OK->click();
            });
            a()->btnIncluiMaterialLeituraCodBarrasObrigatorio->click();
            passos << QStringLiteral("%1 rows").arg(q->recordCount());

            // Clearing the box locks the list and clears the blocking option; the rows stay.
            a()->cbUtilizaSaidaMateriaisLeituraCodBarras->click();
            // The lock covers both buttons and the type column, and the group box turns grey. The
            // blocking option falls to 0, while the nine rows remain.
            passos << QStringLiteral("bloquear=%1 buttons=%2%3 editable=%4 rows=%5 grey=%6")
                          .arg(f->campo(QStringLiteral("BLOQUEAR_REQUISI_ERRO_LEITURA"))->asString())
                          .arg(a()->btnIncluiMaterialLeituraCodBarrasObrigatorio->isEnabled())
                          .arg(a()->btnExcluiMaterialLeituraCodBarrasObrigatorio->isEnabled())
                          .arg(bool(grade->dataModel()->flags(grade->dataModel()->index(0, tipo)) & Qt::ItemIsEditable))
                          .arg(q->recordCount())
                          .arg(a()->gbMateriaisLeituraCodBarrasObrigatorio->palette().color(QPalette::WindowText) == QColor(Qt::gray));
        });
        QCOMPARE(passos, (QStringList{"8 rows, 1 families, editable=1, Simples/Prefixo 2", "30101 type 1", "7", "9 rows",
                                      "bloquear=0 buttons=00 editable=0 rows=9 grey=1"}));
        // The deletion is the only step that asks. Changing the type, including materials and
        // clearing the box must go through without a message.
        QCOMPARE(f->dialogos.messageTexts(), QStringList{QStringLiteral("Deseja excluir o registro?")});
        QCOMPARE(f->dialogos.modalWindows().last(), QStringLiteral("F_PesquisaMaterialFamiliaGrupo"));
        // Materials included through the picker start with type 0, unlike the row changed to 1
        // above. Counting both codes with that type checks the insertion and its initial value
        // together.
        QCOMPARE(f->numero("SELECT COUNT(*) FROM KORVA_MAT.MATERIAL_SAIDA_CODBARRAS WHERE CODIGO_EMPRESA = 1 "
                           "AND CODIGO_MATERIAL IN (30110, 30111) AND TIPO_CODIGO_BARRA = 0"),
                 2.0);
    }

    // Checks the number of entries as well as the selected text, so a list that lost an entry
    // fails even when the current choice still shows correctly.
    void the_energy_tab_lists_its_domains()
    {
        QStringList passos;
        f->altera(1, [&](QDialog &) {
            mostra(f->detalhe()->tsNotaEnergia);
            passos << QStringLiteral("%1 %2").arg(a()->cmbTipoLigacao->count()).arg(a()->cmbTipoLigacao->currentText());
            passos << QStringLiteral("%1 %2").arg(a()->cmbGrupoTensao->count()).arg(a()->cmbGrupoTensao->currentText());
        });
        QCOMPARE(passos, (QStringList{"3 Trifásico", "14 A4 - Alta Tensão (2,3 a 25 kV)"}));
    }

    void clearing_brc_empties_the_reception_rules_and_locks_them()
    {
        QStringList passos;
        f->altera(1, [&](QDialog &) {
            mostra(f->detalhe()->tsNormativaBRC);
            a()->PageControlBRC->setCurrentWidget(a()->tsRecepcaoMateriais);
            // The two texts are passed to one arg call, so a percent sign inside the first could
            // not be taken for a place marker. The last arg then fills the remaining %3.
            passos << QStringLiteral("%1 %2 %3")
                          .arg(f->campo(QStringLiteral("DESC_ALMOXARIFADO_RECEPCAO"))->asString(),
                               f->campo(QStringLiteral("DESCRICAO_BRC_BLOQ_REC_SETOR"))->asString())
                          .arg(a()->edtSetorResponsavelBRC->isEnabled());
            a()->chkUtilizaBRC->click();
            QStringList nulos;
            // Adds one digit per column, 1 for null, so "11111111" means that all eight are empty
            // and the position of a 0 tells which one kept its value. Descriptions are included
            // because a leftover one would still be displayed beside an empty code.
            for (const char *coluna : {"ALMOXARIFADO_RECEP_MATERIAL", "DESC_ALMOXARIFADO_RECEPCAO", "BRC_BLOQUEIO_RECEPCAO_SETOR",
                                       "CODIGO_BRC_BLOQ_REC_SETOR", "DESCRICAO_BRC_BLOQ_REC_SETOR", "BRC_BLOQUEIO_RECEPCAO_MOTIVO",
                                       "CODIGO_BRC_BLOQ_REC_MOTIVO", "DESCRICAO_BRC_BLOQ_REC_MOTIVO"}) {
                nulos << QString::number(f->campo(QLatin1String(coluna))->isNull());
            }
            // The quality control option becomes 0 and not null, so it is reported apart from the
            // eight columns. The four digits after "enabled=" cover an edit, a check box, another
            // edit and the button.
            passos << nulos.join(QString()) + QStringLiteral(" qc=%1 enabled=%2%3%4%5")
                                                  .arg(f->campo(QStringLiteral("BRC_CONTROLE_QUALIDADE"))->asString())
                                                  .arg(a()->edtAlmoxarifadoRecepcao->isEnabled())
                                                  .arg(a()->ckbEnviaItensRecepcionadosControleQualidade->isEnabled())
                                                  .arg(a()->edtMotivoBloqueioBRC->isEnabled())
                                                  .arg(a()->btnAlterarConfiguracoes->isEnabled());
        });
        QCOMPARE(passos, (QStringList{"Quarentena - Recepção Rastreada Controle de Qualidade 1", "11111111 qc=0 enabled=0000"}));
        QVERIFY(f->dialogos.messages().isEmpty());
    }

    void entering_the_brc_tab_shows_its_first_page()
    {
        int pagina = -1;
        f->altera(1, [&](QDialog &) {
            mostra(f->detalhe()->tsNormativaBRC);
            // Moves to the second page first, so that the 0 expected at the end can only come from
            // entering the tab again.
            a()->PageControlBRC->setCurrentIndex(1);
            // The detour over another tab is needed because selecting the page already shown would
            // not count as entering it.
            mostra(f->detalhe()->tsGeral);
            mostra(f->detalhe()->tsNormativaBRC);
            pagina = a()->PageControlBRC->currentIndex();
        });
        QCOMPARE(pagina, 0);
    }

    // Three cases run in one dialog: a line chosen by search, an unknown code and an emptied code.
    // The table is read after each one while the dialog is still open.
    void the_product_line_of_a_group_is_written_at_once()
    {
        QStringList passos;
        f->altera(1, [&](QDialog &) {
            mostra(f->detalhe()->tsNormativaBRC);
            tk::Query *q = a()->Q_MateriaisBRC;
            passos << QString::number(q->recordCount());

            // Chosen through the search inside the cell of family 2, group 1.
            QVERIFY(q->locate(QStringLiteral("CODIGO_FAMILIA;CODIGO_GRUPO"), {tk::Variant(2.0), tk::Variant(1.0)}));
            f->escolheNaPesquisa(QStringLiteral("04"));
            // Sends the signal of the cell button directly. Record numbers start at 1 and grid
            // rows at 0, hence the minus 1; the query must already stand on the group, as the row
            // is derived from it.
            emit a()->grdMateriaisBRC->buttonClicked(a()->colunaCodigoLinha(), q->recNo() - 1);
            // Code "04" is stored as the number 4. The group code at the end shows that the cursor
            // is still on group 1 after the write.
            passos << q->fieldByName(QStringLiteral("DESCRICAO_LINHA"))->asString() + QLatin1Char(' ')
                          + f->texto("SELECT SEQUENCIAL_LINHA FROM KORVA_MAT.GRUPO WHERE CODIGO_FAMILIA = 2 AND CODIGO_GRUPO = 1")
                          + QStringLiteral(" at ") + q->fieldByName(QStringLiteral("CODIGO_GRUPO"))->asString();

            // A code that does not exist is refused and nothing is written.
            q->cancel();
            QVERIFY(q->locate(QStringLiteral("CODIGO_FAMILIA;CODIGO_GRUPO"), {tk::Variant(1.0), tk::Variant(3.0)}));
            q->edit();
            q->fieldByName(QStringLiteral("CODIGO_LINHA"))->setAsString(QStringLiteral("77"));
            // A refused post leaves by tk::Abort. It is caught here so that the remaining steps
            // run; if nothing were thrown, "refused" would be missing from the list and the
            // comparison would fail.
            try {
                q->post();
            } catch (const tk::Abort &) {
                passos << QStringLiteral("refused");
            }
            // After the refusal the field shows its former "02" again instead of the typed "77",
            // and the table still holds 2.
            passos << q->fieldByName(QStringLiteral("CODIGO_LINHA"))->asString() + QLatin1Char(' ')
                          + f->texto("SELECT SEQUENCIAL_LINHA FROM KORVA_MAT.GRUPO WHERE CODIGO_FAMILIA = 1 AND CODIGO_GRUPO = 3");

            // An emptied code removes the line.
            q->edit();
            q->fieldByName(QStringLiteral("CODIGO_LINHA"))->clear();
            q->post();
            // An emptied code is stored as null, which texto returns as "<null>"; it is not
            // treated as an unknown code and raises no error.
            passos << f->texto("SELECT SEQUENCIAL_LINHA FROM KORVA_MAT.GRUPO WHERE CODIGO_FAMILIA = 1 AND CODIGO_GRUPO = 3");
        });
        QCOMPARE(passos, (QStringList{"22", "Grãos e Cereais 4 at 1", "refused", "02 2", "<null>"}));
        QCOMPARE(f->dialogos.messageTexts(), QStringList{QStringLiteral("Atenção! Linha de Produto não Encontrada no Sistema! ")});
        QCOMPARE(f->dialogos.messages().first().type, tk::MsgType::Error);
    }

    void changing_configurations_saves_the_row_first()
    {
        // Company 3's label layout is inactive, so its row is refused.
        QStringList passos;
        // The refused save must leave the dialog open, the company row in edit mode and the group
        // list closed to editing: "1 1 0".
        f->altera(3, [&](QDialog &tela) {
            mostra(f->detalhe()->tsNormativaBRC);
            a()->btnAlterarConfiguracoes->click();
            passos << QStringLiteral("%1 %2 %3").arg(tela.isVisible()).arg(f->linha()->isEditing()).arg(a()->Q_MateriaisBRC->isEditing());
        });
        QCOMPARE(f->dialogos.messageTexts().size(), 1);
        QVERIFY(f->dialogos.messageTexts().first().contains(QStringLiteral("Layout")));

        f->altera(1, [&](QDialog &tela) {
            mostra(f->detalhe()->tsNormativaBRC);
            // Changes a field just before the click, so that there is something to save; the value
            // is looked up in the table at the end.
            f->campo(QStringLiteral("COMPLEMENTO_TITULO"))->setAsString(QStringLiteral("gravado antes"));
            a()->btnAlterarConfiguracoes->click();
            passos << QStringLiteral("%1 %2 %3").arg(tela.isVisible()).arg(f->linha()->isEditing()).arg(a()->Q_MateriaisBRC->isEditing());
            // The button has put the group list into edit mode, and this ends that edit before the
            // callback returns.
            a()->Q_MateriaisBRC->cancel();
        });
        // The message list runs on across both dialogs, so a size still at 1 means that company 1
        // was saved without a message.
        QCOMPARE(f->dialogos.messageTexts().size(), 1);
        QCOMPARE(passos, (QStringList{"1 1 0", "1 1 1"}));
        QCOMPARE(f->texto("SELECT COMPLEMENTO_TITULO FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 1"),
                 QStringLiteral("gravado antes"));
    }

    // Each company's group list against the plain reading of the rule (the material's own
    // warehouse, else its family's, belongs to the company), with materials that put each branch
    // of it to the test: a warehouse of another company overriding the family's, no warehouse of
    // its own, one not available.
    void the_group_list_holds_the_groups_available_in_the_companys_warehouses()
    {
        struct Material {
            int codigo, familia, grupo;
            const char *situacao;
            int almoxarifado;  // 0: none of its own
        };
        // The rows go in before any dialog is opened, so that the lists read on opening already
        // include them.
        for (const Material &m : {Material{990101, 7, 1, "D", 0},      // family's warehouse 22: company 3
                                  Material{990102, 7, 2, "D", 31},     // its own, company 4, not 3
                                  Material{990103, 3, 2, "D", 21},     // its own, company 3, not the family's 1
                                  Material{990104, 8, 1, "I", 0}}) {   // not available
            // A warehouse of 0 is bound as null, which lets the rule fall back to the family's
            // warehouse. Material 990101 therefore counts for company 3 through warehouse 22,
            // while 990103 counts through its own 21.
            f->db.exec("INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_FAMILIA, CODIGO_GRUPO, SITUACAO, "
                       "CODIGO_ALMOXARIFADO) VALUES (:C, 'Material de prova', :F, :G, :S, :A)",
                       {{"C", korva::db::Value::integer(m.codigo)},
                        {"F", korva::db::Value::integer(m.familia)},
                        {"G", korva::db::Value::integer(m.grupo)},
                        {"S", korva::db::Value::text(m.situacao)},
                        {"A", m.almoxarifado ? korva::db::Value::integer(m.almoxarifado) : korva::db::Value()}});
        }
        // States the rule as one EXISTS per active group, with NVL choosing the material's own
        // warehouse before the family's. EXISTS lists a group once however many materials match,
        // and the ORDER BY makes the sequence part of the comparison.
        auto esperado = [&](int empresa) {
            auto st = f->db.session().prepare(
                "SELECT G.CODIGO_FAMILIA, G.CODIGO_GRUPO FROM KORVA_MAT.GRUPO G"
                "  JOIN KORVA_MAT.FAMILIA F ON F.CODIGO_FAMILIA = G.CODIGO_FAMILIA"
                " WHERE G.ATIVO = 1 AND EXISTS (SELECT 1 FROM KORVA_MAT.MATERIAL M, KORVA_MAT.ALMOXARIFADO A"
                "   WHERE M.CODIGO_FAMILIA = G.CODIGO_FAMILIA AND M.CODIGO_GRUPO = G.CODIGO_GRUPO"
                "     AND M.SITUACAO = 'D'"
                "     AND A.CODIGO_ALMOXARIFADO = NVL(M.CODIGO_ALMOXARIFADO, F.CODIGO_ALMOXARIFADO)"
                "     AND A.CODIGO_EMPRESA = :E)"
                " ORDER BY G.CODIGO_FAMILIA, G.CODIGO_GRUPO");
            st->bind("E", korva::db::Value::integer(empresa));
            st->execute();
            QStringList r;
            while (st->fetch()) {
                r << QString::fromStdString(st->value(0).toText() + ':' + st->value(1).toText());
            }
            return r;
        };
        for (int empresa : {1, 2, 3, 4}) {
            // A company without a parameter row has nothing to open for editing, so it is passed
            // over.
            if (f->texto("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = "
                         + std::to_string(empresa)) == QLatin1String("0")) {
                continue;
            }
            QStringList obtido;
            f->altera(empresa, [&](QDialog &) { obtido = codigos(a()->Q_MateriaisBRC, "CODIGO_FAMILIA", "CODIGO_GRUPO"); });
            QCOMPARE(obtido, esperado(empresa));
        }
        // The materials above count: company 3 sees family 7's group 1 (the family's warehouse)
        // and family 3's group 2 (its own), company 4 family 7's group 2 (its own).
        QVERIFY(esperado(3).contains(QStringLiteral("7:1")) && esperado(3).contains(QStringLiteral("3:2")));
        QVERIFY(esperado(4).contains(QStringLiteral("7:2")));
    }

    // Starts from a new row, which has no company yet, so the group list opens empty. Warehouse 31
    // of the inserted material belongs to company 4, the one chosen below.
    void choosing_the_company_of_a_new_row_reopens_the_group_list()
    {
        f->db.exec("INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_FAMILIA, CODIGO_GRUPO, SITUACAO, "
                   "CODIGO_ALMOXARIFADO) VALUES (990001, 'Caixa de Transporte', 6, 2, 'D', 31)");
        QStringList passos;
        f->novo([&](QDialog &) {
            passos << QString::number(a()->Q_MateriaisBRC->recordCount());
            auto *caixa = f->detalhe()->DBLookupComboBox1;
            // findText needs the exact entry, including the blank before the code, and returns -1
            // when there is none; the check that follows stops the callback before a wrong index
            // is used.
            const int indice = caixa->findText(QStringLiteral("( 04) DISTRIBUIDORA DE ALIMENTOS SERRA GAÚCHA LTDA"));
            QVERIFY(indice >= 0);
            caixa->setCurrentIndex(indice);
            // Setting the index from code does not send activated, which Qt keeps for a choice
            // made by the user, so the signal is sent by hand.
            emit caixa->activated(indice);
            passos << codigos(a()->Q_MateriaisBRC, "CODIGO_FAMILIA", "CODIGO_GRUPO").join(QLatin1Char(','));
            // The barcode list stays with the company it was opened with.
            passos << QString::number(a()->Q_MaterialSaidaCodBarras->recordCount());
        });
        // The group list goes from empty to the single group 6:2, that of the inserted material,
        // while the barcode list stays at 0 rows.
        QCOMPARE(passos, (QStringList{"0", "6:2", "0"}));
    }
};

// Creates the QApplication that the widgets need and runs the private slots as tests. The moc file
// is included below because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(AbasRequisicoesTest)
#include "abasrequisicoestest.moc"
