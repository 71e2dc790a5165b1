// The tabs of the detail screen through the built plug-in: a save from each of the ten tabs,
// one representative control of each kind at a time (edit, check box, combo box, radio group,
// date, memo, numeric, masked and spin edits), checked in the database; and the add and remove
// of every grid inside a tab, checked in its own table.
#include "telas.h"

#include <QLineEdit>
#include <QTreeView>

using acceptance::lines;
using acceptance::Module;
using acceptance::Telas;

namespace {

const QString kGravar = QStringLiteral("B_Grava");
const QString kExcluirRegistro = QStringLiteral("Confirmação: Deseja excluir registro?");

void clickCell(QAbstractItemView *view, const QModelIndex &cell)
{
    // A search dialog that just closed may have left its screen inactive.
    if (QApplication::activeWindow() != view->window()) {
        Module::settle(view->window());
    }
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cell).center());
}

// Types into a cell of an editable grid as a user does: the cell is clicked, the first key
// opens its editor and the others go to the editor; Enter writes the value, once the editor
// has handed it over and closed.
void typeCell(QAbstractItemView *view, int row, int column, const QString &text)
{
    clickCell(view, view->model()->index(row, column));
    for (const QChar c : text) {
        QVERIFY2(QApplication::focusWidget(), "no control has the focus");
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    QWidget *editor = QApplication::focusWidget();
    QVERIFY2(editor && editor != view, "the cell opened no editor");
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([view] { return QApplication::focusWidget() == view; }, 2000));
}

// A search dialog answered as a user does: the text typed into its search box and searched
// for; the row showing it chosen with a double click when the search did not close the dialog.
void chooseInSearch(QWidget *dialog, const QString &text)
{
    auto *words = Module::find<QLineEdit>(dialog, QStringLiteral("Word_Search"));
    QVERIFY(words);
    Module::type(words, text);
    QWidget *search = Module::find(dialog, QStringLiteral("B_Localiza"));
    if (!search || !search->isVisible()) {
        search = Module::find(dialog, QStringLiteral("B_Pesquisa"));
    }
    QVERIFY(search);
    Module::click(search);
    if (!dialog->isVisible()) {
        return;
    }
    auto *grid = Module::find<QAbstractItemView>(dialog, QStringLiteral("DBGrid1"));
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const QModelIndex cell = Module::cellWith(grid->model(), c, text);
        if (cell.isValid()) {
            clickCell(grid, cell);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
            return;
        }
    }
    QFAIL(qPrintable("the search shows no row with " + text));
}

}  // namespace

class TabsTest : public acceptance::TelaTest {
    Q_OBJECT

private:
    QString value(int company, const QString &column)
    {
        if (column.startsWith(QLatin1String("SELECT "))) {
            return m->text(column.toStdString());
        }
        return t->stored(company, column);
    }

    int count(const std::string &sql) { return m->text("SELECT COUNT(*) " + sql).toInt(); }

    // Changes the control as a user does, by its kind.
    static void act(QWidget *screen, const QString &name, const QString &kind, const QString &input)
    {
        QWidget *control = Module::find(screen, name);
        QVERIFY2(control, qPrintable(name));
        QVERIFY2(control->isVisible() && control->isEnabled(), qPrintable(name + " cannot be changed"));
        if (kind == QLatin1String("check")) {
            Telas::toggle(static_cast<QAbstractButton *>(control));
        } else if (kind == QLatin1String("combo")) {
            QVERIFY2(Module::pick(static_cast<QComboBox *>(control), input), qPrintable(input));
        } else if (kind == QLatin1String("radio")) {
            QVERIFY2(Telas::chooseRadio(control, input), qPrintable(input));
        } else {
            Module::type(control, input);
        }
    }

private slots:
    // Company 1 has every option of the demo on; each row changes one control, saves with
    // Grava (the text still in the control, as a user who clicks Grava straight away) and reads
    // the stored value back.
    void eachTabSavesItsControls_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("question");  // a confirmation the save asks, answered "Sim"
        const auto row = [](const char *tag, const char *page, const char *control, const char *kind, const QString &input,
                            const char *column, const QString &expected, const QString &question = {}) {
            QTest::newRow(tag) << QString::fromUtf8(page) << QString::fromUtf8(control) << QString::fromUtf8(kind) << input
                               << QString::fromUtf8(column) << expected << question;
        };
        // ---- Geral
        row("Geral: edit", "tsGeral", "DBEdit1", "edit", "Ref. Compras 2024", "COMPLEMENTO_TITULO", "Ref. Compras 2024");
        row("Geral: combo", "tsGeral", "DBComboBox1", "combo", "LPT2", "PORTA_IMPRESSAO_ETIQUETAS", "LPT2");
        row("Geral: check", "tsGeral", "DBCheckBox2", "check", {}, "ISENTA_IPI", "1");
        // A date typed as it is written, and typed without its slashes.
        row("Geral: date", "tsGeral", "dtePeriodoConsumoInicial", "date", "15/04/2024",
            "TO_CHAR(PERIODO_CONSUMO_INICIAL, 'DD/MM/YYYY')", "15/04/2024");
        row("Geral: date without slashes", "tsGeral", "dteDataInicioTransferencias", "date", "10012025",
            "TO_CHAR(DATA_INICIO_TRANSFERENCIAS, 'DD/MM/YYYY')", "10/01/2025");
        row("Geral: numeric range (configuration row)", "tsGeral", "edtServFim", "edit", "999998",
            "SELECT FAIXA_NUMERICA_SERVICO_FIM FROM KORVA.CONFIG_KORVA", "999998");
        // ---- Tipo Movimentação Estoque
        row("Tipo Movimentação: edit", "tsTipoMovimentacao", "DBEdit7", "edit", "45", "DIAS_FUTUROS_ESTOQUE", "45");
        // ---- Custo Médio
        row("Custo Médio: numeric", "tsCustoMedio", "DBEdit5", "numeric", "12,5", "PERCENTUAL_DESCONTO_CUSTO", "12.5");
        row("Custo Médio: check", "tsCustoMedio", "DBCheckBox3", "check", {},
            "DESCONTO_AUTOMATICO_CUSTO || '/' || PERCENTUAL_DESCONTO_CUSTO", "0/0");
        // ---- Alçada
        row("Alçada: check", "tsAlcada", "DBCheckBox4", "check", {}, "UTILIZA_ALCADA_MINIMO", "0");
        // ---- Requisições
        row("Requisições: check", "tsRequisicoes", "ckbImprimeValeFuncionario", "check", {}, "IMPRIME_VALE_FUNCIONARIO", "0");
        row("Requisições: edit", "tsRequisicoes", "DBEdit20", "edit", "20", "DIAS_REQUISICAO", "20");
        // The reservation job is shared by the companies: moving its hour asks, and moves it for all.
        row("Requisições: masked hour", "tsRequisicoes", "edtHoraExecucaoJobReserva", "mask", "0830",
            "SELECT ROUND(MIN(HR_EXECUCAO_RESERVA) * 1440) || '/' || ROUND(MAX(HR_EXECUCAO_RESERVA) * 1440) "
            "FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE GERA_RESERVA_PREVENTIVA = 1",
            "510/510",
            "Atenção! Já existe um outro JOB cadastrado no horário: 06:30  , deseja realmente alterar o horário do JOB?");
        row("Requisições: barcode check", "tsRequisicoes", "cbBloquearRequisicaoCodBarras", "check", {},
            "BLOQUEAR_REQUISI_ERRO_LEITURA", "0");
        // ---- Nota Energia Elétrica
        row("Nota Energia: combo", "tsNotaEnergia", "cmbTipoLigacao", "combo", "Monofásico", "CODIGO_TIPO_LIGACAO", "1");
        row("Nota Energia: combo, voltage", "tsNotaEnergia", "cmbGrupoTensao", "combo", "B3 - Demais Classes",
            "CODIGO_GRUPO_TENSAO", "12");
        // ---- Normativa BRC
        row("Normativa BRC: check", "tsNormativaBRC/tsRecepcaoMateriais", "ckbEnviaItensRecepcionadosControleQualidade", "check",
            {}, "BRC_CONTROLE_QUALIDADE || '/' || BRC_BLOQUEIO_RECEPCAO_SETOR || '/' || BRC_BLOQUEIO_RECEPCAO_MOTIVO", "0//");
        // ---- Compras
        row("Compras: edit", "Compra/tsComprasGeral", "DBEdit19", "edit", "2,5", "ESTOQUE_SEGURANCA", "2.5");
        row("Compras: check", "Compra/tsComprasGeral", "DBCheckBox11", "check", {}, "CONSIDERA_DESC_OC_NE", "0");
        row("Compras: radio", "Compra/tsComprasGeral", "DistribUtilCDireta", "radio", "Única", "EMPENHO_OBJETO_COMPRA_DIRETA",
            "U");
        row("Compras: radio, payment", "Compra/tsComprasGeral", "DBRdG_FormatoConticaoPagamento", "radio", "Parcelas",
            "FORMATO_CONDICAO_PAGAMENTO", "0");
        row("Compras > Solicitação: memo", "Compra/tsComprasGeral/tsSolicitacao", "edtObsSolicitacaoAutomatica", "memo",
            "Gerada pelo estoque mínimo", "OBS_SOLICITACAO_AUTOMATICA", "Gerada pelo estoque mínimo");
        row("Compras > Solicitação: radio", "Compra/tsComprasGeral/tsSolicitacao", "rdgUnicaSolicitacao", "radio",
            "Enquanto Não Tiver Gerado O.C", "FORMA_GERA_SOLICITACAO_COMPRA", "O");
        row("Compras > Cotação: numeric", "Compra/tsComprasGeral/tsCotacao", "edtTamanhoAnexo", "numeric", "25",
            "TAMANHO_MAXIMO_ANEXO", "25");
        row("Compras > Cotação: check", "Compra/tsComprasGeral/tsCotacao", "DBCheckBox8", "check", {},
            "PERMITE_VARIOS_VENCEDORES", "0");
        row("Compras > Cotação > Formato: edit", "Compra/tsComprasGeral/tsCotacao/tsFormatoEmailWeb", "DBEdit16", "edit",
            "https://cotacao.korva.com.br", "LINK_COTACAO_WEB", "https://cotacao.korva.com.br");
        row("Compras > Cotação > Processo Web: edit", "Compra/tsComprasGeral/tsCotacao/tsProcessoWeb", "editURLCriptografia",
            "edit", "https://cripto.korva.com.br", "URL_CRIPTOGRAFIA_COTACAO", "https://cripto.korva.com.br");
        row("Compras > Ordem Compra: tolerance", "Compra/tsComprasGeral/tsOrdemCompra", "edtPercentualPrazo", "edit", "15",
            "TIPO_TOLERANCIA_PRAZO_PAGTO || '/' || VALOR_TOLERANCIA_PRAZO_PAGTO", "P/15");
        row("Compras > Ordem Compra: radio", "Compra/tsComprasGeral/tsOrdemCompra", "cxDBRadioGroup1", "radio",
            "Data Envio da O.C.", "METODO_CALC_PRAZO_ENTREGA_OC", "V");
        row("Compras > Ordem Compra: radio, print", "Compra/tsComprasGeral/tsOrdemCompra", "rdgImprimirPrazoOC", "radio",
            "Por Dias Vencimento", "IMPRIME_PRAZO_PGTO_OC", "P");
        row("Compras > Follow-Up: edit", "Compra/tsComprasGeral/tsFollowUp", "DBEditntfc", "edit", "90",
            "TEMPO_ATINGIDO_PRAZOENTREGA", "90");
        row("Compras > Follow-Up: masked hour", "Compra/tsComprasGeral/tsFollowUp", "edtHoraPrazo", "mask", "1845",
            "HR_EXECUCAO_PRAZO_ENTREGA", "18:45");
        row("Compras > Monitoramento: edit", "Compra/tsMonitoramento", "dbeMonitorarEmailDest", "edit",
            "compras@korvametal.com.br", "EMAIL_DESTINATARIO", "compras@korvametal.com.br");
        row("Compras > Monitoramento: check", "Compra/tsMonitoramento", "dbcReenviarMonitorarProcessoCompra", "check", {},
            "REENVIAR_MONITORAR", "0");
        row("Compras > Usuários: check", "Compra/tsUsuarios", "DBCheckBox6", "check", {}, "PERMITE_BAIXAR_DIVERGENCIA_NE", "0");
        // ---- Devolução
        row("Devolução: edit", "tsDevolucao", "edtDiasVencimento", "edit", "45", "DIAS_VENCIMENTO", "45");
        row("Devolução: check", "tsDevolucao", "ckbGerarAdiantamentoDevolucao", "check", {}, "GERA_ADIANTAMENTO_DEVOLUCAO",
            "0");
        row("Devolução: combo", "tsDevolucao", "cmbDevolucaoFinanceiraDefault", "combo", "Sem Devolução Financeira",
            "DEVOLUCAO_FINANCEIRA_DEFAULT", "SD");
        // ---- DIFAL
        row("DIFAL: check", "TbS_DIFAL", "CkB_MarcarAutoNotaEntradaDifal", "check", {}, "MARCAR_AUTO_NOTA_ENTRADA_DIFAL", "0");
        row("DIFAL: edit", "TbS_DIFAL", "Edt_PrefixoDocumentoDifal", "edit", "DIFAL NFE:", "PREFIXO_DOCUMENTO_DIFAL",
            "DIFAL NFE:");
        row("DIFAL: spin", "TbS_DIFAL", "SpEdt_DiaVencimentoDifal", "spin", "20", "DIA_VENCIMENTO_DIFAL", "20");
        row("DIFAL: radio", "TbS_DIFAL", "RdG_FatorGeradorVencimento", "radio", "Data Pagamento",
            "FATO_GERADOR_VENCIMENTO_DIFAL", "P");
    }
    void eachTabSavesItsControls()
    {
        QFETCH(QString, page);
        QFETCH(QString, control);
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        QFETCH(QString, question);
        bool closed = false;
        t->alter(1, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, page));
            act(screen, control, kind, input);
            if (!question.isEmpty()) {
                m->answer(QStringLiteral("Sim"));
            }
            Module::click(Module::find(screen, kGravar));
            closed = !screen->isVisible();
        });
        QCOMPARE(lines(m->takeBoxes()), question.isEmpty() ? QString() : QStringLiteral("Confirmação: ") + question);
        QVERIFY(closed);
        QCOMPARE(value(1, column), expected);
    }

    // The hour of the reservation job is shared: moved on company 1, it moves for company 2 in
    // the database while the list still holds company 2's row as it read it. Company 2 changed
    // afterwards saves without a question about the job and keeps the moved hour.
    void anotherCompanyKeepsTheSharedHourMovedMeanwhile()
    {
        const QString hour = QStringLiteral("ROUND(HR_EXECUCAO_RESERVA * 1440)");
        t->alter(1, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, QStringLiteral("tsRequisicoes")));
            Module::type(Module::find(screen, QStringLiteral("edtHoraExecucaoJobReserva")), QStringLiteral("0715"));
            m->answer(QStringLiteral("Sim"));
            Module::click(Module::find(screen, kGravar));
        });
        m->takeBoxes();
        QCOMPARE(t->stored(2, hour), QStringLiteral("435"));
        t->alter(2, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, QStringLiteral("tsGeral")));
            Module::type(Module::find(screen, QStringLiteral("DBEdit1")), QStringLiteral("Filial SP"));
            Module::click(Module::find(screen, kGravar));
        });
        QCOMPARE(lines(m->takeBoxes()), QString());
        QCOMPARE(t->stored(2, hour + QStringLiteral(" || '/' || COMPLEMENTO_TITULO")), QStringLiteral("435/Filial SP"));
        QCOMPARE(t->stored(1, hour), QStringLiteral("435"));
    }

    // Compras > Geral > Cotação > Participantes on company 2, which has no bands: two bands
    // added (the second "+" and the move back to the first row post them), one removed.
    void participantBandsAreAddedAndRemoved()
    {
        const std::string bands = "FROM KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE WHERE ID_PARAMETRO_MATERIAIS = 2";
        QCOMPARE(count(bands), 0);
        int shown = -1;
        t->alter(2, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, QStringLiteral("Compra/tsComprasGeral/tsCotacao/tsParticipantes")));
            auto *grid = Module::find<QAbstractItemView>(screen, QStringLiteral("dbgParticipantes"));
            QWidget *add = Module::find(screen, QStringLiteral("B_Adiciona"));
            Module::click(add);
            typeCell(grid, 0, 0, QStringLiteral("1"));
            typeCell(grid, 0, 1, QStringLiteral("5000"));
            typeCell(grid, 0, 2, QStringLiteral("2"));
            Module::click(add);
            typeCell(grid, 1, 0, QStringLiteral("5001"));
            typeCell(grid, 1, 1, QStringLiteral("20000"));
            typeCell(grid, 1, 2, QStringLiteral("3"));
            clickCell(grid, grid->model()->index(0, 0));
            QCOMPARE(count(bands), 2);

            clickCell(grid, grid->model()->index(1, 0));
            m->answer(QStringLiteral("Sim"));
            Module::click(Module::find(screen, QStringLiteral("B_Exclui")));
            shown = grid->model()->rowCount();
        });
        QCOMPARE(lines(m->takeBoxes()), kExcluirRegistro);
        QCOMPARE(shown, 1);
        QCOMPARE(m->text("SELECT VALOR_INICIAL || '-' || VALOR_FINAL || ':' || QUANTIDADE_PARTICIPANTE " + bands),
                 QStringLiteral("1-5000:2"));
    }

    // A band that overlaps a stored one is refused with the stored band named; "−" then drops
    // the refused band, which is never stored.
    void anOverlappingBandIsRefused()
    {
        const std::string bands = "FROM KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE WHERE ID_PARAMETRO_MATERIAIS = 2";
        QCOMPARE(count(bands), 1);
        QString refusal;
        t->alter(2, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, QStringLiteral("Compra/tsComprasGeral/tsCotacao/tsParticipantes")));
            auto *grid = Module::find<QAbstractItemView>(screen, QStringLiteral("dbgParticipantes"));
            Module::click(Module::find(screen, QStringLiteral("B_Adiciona")));
            typeCell(grid, 1, 0, QStringLiteral("2000"));
            typeCell(grid, 1, 1, QStringLiteral("8000"));
            typeCell(grid, 1, 2, QStringLiteral("3"));
            m->answer(QStringLiteral("OK"));
            clickCell(grid, grid->model()->index(0, 0));
            refusal = lines(m->takeBoxes());
            Module::click(Module::find(screen, QStringLiteral("B_Exclui")));
            QCOMPARE(grid->model()->rowCount(), 1);
        });
        QCOMPARE(refusal, QStringLiteral("Informação: Operação não realizada! Dados conflitante com registros já cadastrados.\n"
                                         "VALOR INICIAL 1,00  -  VALOR FINAL 5.000,00  -  PARTICIPANTES 2"));
        QCOMPARE(count(bands), 1);
    }

    // Compras > Usuários on company 2: the permission ticked, a user added through the search
    // (which saves the row first) and removed again.
    void purchasingUsersAreAddedAndRemoved()
    {
        const std::string users = "FROM KORVA_MAT.PARAMETRO_MATERIAIS_USUARIO_CP WHERE CODIGO_EMPRESA = 2 AND USUARIO = 'KORVA'";
        QCOMPARE(count(users), 0);
        QStringList shown;
        t->alter(2, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, QStringLiteral("Compra/tsUsuarios")));
            Telas::toggle(Module::find<QAbstractButton>(screen, QStringLiteral("DBCheckBox6")));
            m->when(QStringLiteral("F_PesquisaGlobal"), [](QWidget *search) { chooseInSearch(search, QStringLiteral("KORVA")); });
            Module::click(Module::find(screen, QStringLiteral("b_adiciona_usuario")));
            QCOMPARE(count(users), 1);
            auto *view = Module::find(screen, QStringLiteral("cxGrid1"))->findChild<QTreeView *>();
            const QModelIndex user = Module::cellWith(view->model(), 0, QStringLiteral("KORVA"));
            QVERIFY(user.isValid());
            clickCell(view, user);
            m->answer(QStringLiteral("Sim"));
            Module::click(Module::find(screen, QStringLiteral("b_exclui_usuario")));
            shown << QString::number(view->model()->rowCount());
            Module::click(Module::find(screen, QStringLiteral("B_Sair")));
        });
        QCOMPARE(lines(m->takeBoxes()), kExcluirRegistro);
        QCOMPARE(shown, QStringList{"0"});
        QCOMPARE(count(users), 0);
        // Adding a user saved the row with the permission.
        QCOMPARE(t->stored(2, QStringLiteral("PERMITE_BAIXAR_DIVERGENCIA_NE")), QStringLiteral("1"));
    }

    // Requisições: a material whose barcode must be read, chosen in the material search,
    // given the other barcode type in its grid, and removed.
    void barcodeMaterialsAreAddedChangedAndRemoved()
    {
        const std::string material = "FROM KORVA_MAT.MATERIAL_SAIDA_CODBARRAS WHERE CODIGO_EMPRESA = 1 AND CODIGO_MATERIAL = 30110";
        QCOMPARE(count(material), 0);
        QString type;
        t->alter(1, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, QStringLiteral("tsRequisicoes")));
            m->when(QStringLiteral("F_PesquisaMaterialFamiliaGrupo"), [](QWidget *search) {
                auto *code = Module::find<QLineEdit>(search, QStringLiteral("Edit1"));
                Module::type(code, QStringLiteral("30110"));
                Module::key(code, Qt::Key_Tab);
                Module::click(Module::find(search, QStringLiteral("B_Localiza")));
                auto *view = Module::find<QAbstractItemView>(search, QStringLiteral("view_Materiais"));
                const QModelIndex found = Module::cellWith(view->model(), 1, QStringLiteral("30110"));
                QVERIFY(found.isValid());
                // The only material found comes ticked by the search itself: a click on its
                // tick box would take it out again.
                QCOMPARE(found.siblingAtColumn(0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
                Module::click(Module::find(search, QStringLiteral("B_OK")));
            });
            Module::click(Module::find(screen, QStringLiteral("btnIncluiMaterialLeituraCodBarrasObrigatorio")));
            QCOMPARE(count(material), 1);

            auto *view = Module::find(screen, QStringLiteral("grdMateriaisLeituraCodBarras"))->findChild<QTreeView *>();
            const int typeColumn = Module::columnTitled(view->model(), QStringLiteral("Tipo Código Barras"));
            const QModelIndex row = Module::cellWith(view->model(), Module::columnTitled(view->model(), QStringLiteral("Código")),
                                             QStringLiteral("30110"));
            QVERIFY(row.isValid());
            const QModelIndex typeCell = row.siblingAtColumn(typeColumn);
            clickCell(view, typeCell);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(typeCell).center());
            auto *choices = qobject_cast<QComboBox *>(QApplication::focusWidget());
            QVERIFY(choices);
            QCOMPARE(choices->currentText(), QStringLiteral("Simples"));
            Module::key(choices, Qt::Key_Down);
            QCOMPARE(choices->currentText(), QStringLiteral("Prefixo 2"));
            Module::key(choices, Qt::Key_Return);
            QVERIFY(QTest::qWaitFor([view] { return QApplication::focusWidget() == view; }, 2000));
            type = m->text("SELECT TIPO_CODIGO_BARRA " + material);

            clickCell(view, Module::cellWith(view->model(), Module::columnTitled(view->model(), QStringLiteral("Código")), QStringLiteral("30110")));
            m->answer(QStringLiteral("Sim"));
            Module::click(Module::find(screen, QStringLiteral("btnExcluiMaterialLeituraCodBarrasObrigatorio")));
            Module::click(Module::find(screen, QStringLiteral("B_Sair")));
        });
        QCOMPARE(lines(m->takeBoxes()), QStringLiteral("Confirmação: Deseja excluir o registro?"));
        QCOMPARE(type, QStringLiteral("1"));
        QCOMPARE(count(material), 0);
    }

    // Normativa BRC > Configuração conversão: a group given a product line through the search
    // of its code cell, and the line taken away by emptying the cell.
    void brcProductLinesAreSetAndCleared()
    {
        const std::string group = "SELECT NVL(TO_CHAR(SEQUENCIAL_LINHA), 'nenhuma') FROM KORVA_MAT.GRUPO "
                                  "WHERE CODIGO_FAMILIA = 2 AND CODIGO_GRUPO = 1";
        QCOMPARE(m->text(group), QStringLiteral("nenhuma"));
        QString set;
        QString shown;
        t->alter(1, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, QStringLiteral("tsNormativaBRC/tsConfiguracaoConversao")));
            auto *view = Module::find(screen, QStringLiteral("grdMateriaisBRC"))->findChild<QTreeView *>();
            // The code cell of family 2, group 1; the grid is read again after each change.
            const auto codeCell = [view] {
                QAbstractItemModel *model = view->model();
                for (int r = 0; r < model->rowCount(); ++r) {
                    if (model->index(r, 0).data().toString() == QLatin1String("2")
                        && model->index(r, 2).data().toString() == QLatin1String("1")) {
                        return model->index(r, 4);
                    }
                }
                return QModelIndex();
            };
            QModelIndex code = codeCell();
            QVERIFY(code.isValid());
            view->scrollTo(code);
            const QRect cell = view->visualRect(code);
            m->when(QStringLiteral("F_PesquisaGlobal5"),
                    [](QWidget *search) { chooseInSearch(search, QStringLiteral("Grãos e Cereais")); });
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.right() - 4, cell.center().y()));
            set = m->text(group);
            code = codeCell();
            shown = code.data().toString() + QLatin1Char(' ') + code.siblingAtColumn(5).data().toString();

            // Emptied by the user in the cell: the group loses its line.
            clickCell(view, code);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(code).center());
            QWidget *editor = QApplication::focusWidget();
            QVERIFY(qobject_cast<QLineEdit *>(editor));
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Delete);
            QTest::keyClick(editor, Qt::Key_Return);
            Module::click(Module::find(screen, QStringLiteral("B_Sair")));
        });
        QCOMPARE(set, QStringLiteral("4"));
        QCOMPARE(shown, QStringLiteral("04 Grãos e Cereais"));
        QCOMPARE(lines(m->takeBoxes()), QString());
        QCOMPARE(m->text(group), QStringLiteral("nenhuma"));
    }
};

ACCEPTANCE_MAIN(TabsTest)

#include "tabstest.moc"
