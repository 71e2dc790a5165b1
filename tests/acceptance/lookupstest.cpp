// The lookups of the detail screen through the built plug-in: every lookup field of every tab,
// opened by F3 in its code edit and by its search button, over the statement it names; a row
// chosen in the search lands in the edit and the description beside it, Esc changes nothing.
// Then the searches that fill lists: the material picker of the barcode list (with its own
// family, group and material searches), the purchasing users' "+" and the BRC line code.
#include "acceptance.h"

#include <QTreeView>

using acceptance::Module;

namespace {

// How a search is opened. escolhe also uses it to decide how the row is accepted, so a single
// value covers the whole keyboard path or the whole mouse path.
enum class Via { F3, Botao };

// The search dialogs of the module.
const QString kPesquisa = QStringLiteral("F_PesquisaGlobal");
const QString kPesquisa2 = QStringLiteral("F_PesquisaGlobal2");
const QString kPesquisa5 = QStringLiteral("F_PesquisaGlobal5");
// The material picker is not a plain search: it stands between the detail screen and the searches,
// and opens kPesquisa for family and group and kPesquisa2 for the material.
const QString kSeletor = QStringLiteral("F_PesquisaMaterialFamiliaGrupo");

// One lookup field of the detail screen, as its row of the table.
struct Campo {
    QString edit;       // code edit
    QString botao;      // its search button
    QString rotulo;     // the description label beside it
    QString janela;     // the search dialog it opens
    // Compared as a substring without regard to case, but spaces count. A fragment that stops
    // early leaves the rest of the statement unchecked.
    QString trecho;     // a fragment of that dialog's statement
    QString coluna;     // the title of the dialog's column the row is chosen by
    // Must differ from the code stored for company 1, otherwise a choice that never reached the
    // edit would look like a success. everyLookupFieldSearchesAndFillsItsField checks this.
    QString valor;      // the code chosen (shown by the edit afterwards)
    // Run against the database after the choice, so the expected description is not written into
    // the table and follows the demo data.
    QString descricao;  // the statement reading the chosen code's description
    // When false the test turns round: F3 must open nothing and change nothing, while the button
    // still has to work.
    bool teclaF3 = true;  // F3 in the edit opens the search
    QString marca;        // a check box to tick first, for a field that starts disabled

    // Needed because Qt's metatype system creates a Campo before filling it from the data row, and
    // the constructor below would otherwise suppress the implicit default one.
    Campo() = default;
    // The last two arguments have defaults, so an ordinary field is written with eight values.
    // Only a field without a key step or behind a check box needs more.
    Campo(QString edit_, QString botao_, QString rotulo_, QString janela_, QString trecho_, QString coluna_,
          QString valor_, QString descricao_, bool teclaF3_ = true, QString marca_ = QString())
        : edit(std::move(edit_))
        , botao(std::move(botao_))
        , rotulo(std::move(rotulo_))
        , janela(std::move(janela_))
        , trecho(std::move(trecho_))
        , coluna(std::move(coluna_))
        , valor(std::move(valor_))
        , descricao(std::move(descricao_))
        , teclaF3(teclaF3_)
        , marca(std::move(marca_))
    {
    }
};

// The values a dialog's grid shows in a column, for a message when the wanted one is missing.
QStringList valores(const QAbstractItemModel *model, int column)
{
    QStringList list;
    // Covers the rows the model has loaded so far. A caller that needs the whole result of a model
    // that loads in pages must fetch the rest first.
    for (int r = 0; r < model->rowCount(); ++r) {
        list << model->index(r, column).data().toString();
    }
    return list;
}

}  // namespace

// Lets both types be columns of a data table and be read back with QFETCH. The macro has to stand
// at global scope, which is why it follows the unnamed namespace instead of sitting beside the
// types.
Q_DECLARE_METATYPE(Campo)
Q_DECLARE_METATYPE(Via)

class LookupsTest : public QObject {
    Q_OBJECT

private:
    // One module and one database serve all test functions. What a function writes stays for the
    // next data row, and some tables below depend on that in the order of their rows.
    std::unique_ptr<Module> m;

    QWidget *list() const { return Module::window(QStringLiteral("F_Parametros_Materiais")); }

    // Opens the detail screen of the list's row of `company`, runs `inside` there and leaves
    // without saving (answering "Não" if asked whether to save).
    void alter(const QString &company, const std::function<void(QWidget *)> &inside)
    {
        auto *grid = Module::find<QAbstractItemView>(list(), QStringLiteral("DBGrid1"));
        // The row is found by the text of column 0, so the company is passed as a string. With no
        // such row the function returns here and the detail screen is never opened.
        QVERIFY(Module::clickRow(grid, 0, company));
        m->when(QStringLiteral("F_Parametros_Materiais_Detalhe"), [this, inside](QWidget *detail) {
            inside(detail);
            // `inside` may have closed the screen already, and then there is nothing left to
            // leave.
            if (detail->isVisible()) {
                // Whether the question comes depends on what `inside` changed, so its answer is
                // optional.
                m->answer(QStringLiteral("Não"), true);
                Module::key(detail, Qt::Key_Escape);
                m->settleOptional();
            }
        });
        Module::click(Module::find(list(), QStringLiteral("B_Altera")));
    }

    // The stored parameter row of a company, every column.
    QString registro(int empresa)
    {
        // All columns are read, so a change to a setting the test has nothing to do with is
        // noticed too.
        auto st = m->db.session().prepare("SELECT * FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = "
                                          + std::to_string(empresa));
        st->execute();
        QStringList colunas;
        if (!st->fetch()) {
            // A missing row gives an empty string, which differs from the joined text of a row.
            return QString();
        }
        for (int i = 0; i < int(st->columns().size()); ++i) {
            const korva::db::Value v = st->value(i);
            // Null is written out so that a column going from null to empty text, or back, shows
            // as a difference.
            colunas << (v.isNull() ? QStringLiteral("<null>") : QString::fromStdString(v.toText()));
        }
        return colunas.join(QLatin1Char('|'));
    }

    // The search step, by F3 in the code edit or by a click on the search button.
    static void pesquisa(QLineEdit *edit, QAbstractButton *botao, Via via)
    {
        if (via == Via::F3) {
            // The key belongs to the edit, so the edit must have the focus first, as it would for
            // a user pressing F3.
            Module::focus(edit);
            Module::key(edit, Qt::Key_F3);
        } else {
            Module::click(botao);
        }
    }

    // In a search dialog: the row showing `valor` in the column titled `coluna` is clicked and
    // taken with Enter (after F3) or OK (after the button). A missing row cancels the dialog and
    // says what the column offered.
    static QString escolhe(QWidget *search, const QString &coluna, const QString &valor, Via via)
    {
        auto *grid = Module::find<QAbstractItemView>(search, QStringLiteral("DBGrid1"));
        if (!Module::clickRow(grid, coluna, valor)) {
            // The values on offer are collected while the dialog is still open, for the message
            // returned below.
            const QString oferecidos = valores(grid->model(), Module::columnTitled(grid->model(), coluna)).join(QLatin1Char('|'));
            // The dialog has to be closed even when the row is missing, or the click or key that
            // opened it would not come back to the test.
            Module::press(search, Qt::Key_Escape);
            return QStringLiteral("no row with %1 = %2 among: %3").arg(coluna, valor, oferecidos);
        }
        if (via == Via::F3) {
            Module::press(search, Qt::Key_Return);
        } else {
            Module::click(Module::find(search, QStringLiteral("B_OK")));
        }
        // An empty string means success. A dialog still visible after Enter or OK did not accept
        // the row, and the caller reports this text through `falha`.
        return search->isVisible() ? QStringLiteral("the dialog stayed open") : QString();
    }

    // What a lookup field shows: its code and its description.
    static QStringList mostrado(const QLineEdit *e, const QLabel *l) { return {e->text(), l->text()}; }

    // What the two runs of a search saw: its statement, and what the field showed before, after
    // Esc and after a choice.
    struct Passos {
        // The statement is kept for each of the two runs, so the test can see that leaving with
        // Esc did not alter what the second run searches for.
        QString sqlEsc;
        QString sqlEscolha;
        // What escolhe returned, empty when the row was taken.
        QString falha;
        QStringList antes;
        QStringList aposEsc;
        QStringList aposEscolha;
    };
    // Runs the search of a field twice: first left with Esc, then with a row chosen.
    Passos pesquisaDuasVezes(QLineEdit *e, QAbstractButton *b, QLabel *l, const QString &janela, const QString &coluna,
                             const QString &valor, Via via)
    {
        // Shared with the window actions, which a window that never came would leave queued.
        auto p = std::make_shared<Passos>();
        // Taken before the first search opens, as the reference for the Esc run and for the check
        // that the chosen code is a new one.
        p->antes = mostrado(e, l);
        m->when(janela, [p](QWidget *search) {
            p->sqlEsc = Module::statement(search);
            Module::press(search, Qt::Key_Escape);
        });
        // Comes back once the dialog has been left, so the field can be read on the next line.
        pesquisa(e, b, via);
        p->aposEsc = mostrado(e, l);
        m->when(janela, [p, coluna, valor, via](QWidget *search) {
            // The statement is read first, because the choice closes the dialog.
            p->sqlEscolha = Module::statement(search);
            p->falha = escolhe(search, coluna, valor, via);
        });
        pesquisa(e, b, via);
        p->aposEscolha = mostrado(e, l);
        // A copy is returned. Actions still waiting for a window keep the shared object alive and
        // write to that one, not to a local that has gone.
        return *p;
    }

    static void campo(const char *legenda, const Campo &c)
    {
        // The edit's name in brackets keeps the row names apart and points at the widget. "Espécie
        // Título" with DBEdit6, for example, gives "Espécie Título [DBEdit6] F3" and the same name
        // ending in "…" for the button.
        const QString nome = QString::fromUtf8(legenda) + QStringLiteral(" [") + c.edit + QStringLiteral("]");
        QTest::newRow(qPrintable(nome + QStringLiteral(" F3"))) << c << Via::F3;
        QTest::newRow(qPrintable(nome + QStringLiteral(" …"))) << c << Via::Botao;
    }

    // A field of "Tipo Movimentação Estoque": the movement types under `condicao`, joined with
    // their species where the field's check reads them.
    static Campo movimento(const char *edit, const char *botao, const QString &condicao, const char *valor,
                           bool especie = false)
    {
        // The fragment is put together in the order of the statement. For DBEdit4 it reads "FROM
        // korva_mat.tipo_movimentacao tm WHERE operacao = 'E'", and with `especie` the join stands
        // between the table and the WHERE. An empty condition checks the table alone, and a WHERE
        // in the real statement would not be noticed.
        QString trecho = QStringLiteral("FROM korva_mat.tipo_movimentacao tm");
        if (especie) {
            trecho += QStringLiteral(" JOIN korva_mat.especie es ON es.codigo_especie = tm.codigo_especie");
        }
        if (!condicao.isEmpty()) {
            trecho += QStringLiteral(" WHERE ") + condicao;
        }
        // The description label of these fields is named after the edit with "txt" in front, so it
        // is derived here instead of being passed in.
        return {QLatin1String(edit), QLatin1String(botao), QStringLiteral("txt") + QLatin1String(edit), kPesquisa5, trecho,
                QStringLiteral("Código"), QLatin1String(valor),
                QStringLiteral("SELECT DESCRICAO FROM KORVA_MAT.TIPO_MOVIMENTACAO WHERE CODIGO_TIPO_MOVIMENTACAO = ")
                    + QLatin1String(valor)};
    }

    // An auto-text field of the purchasing tabs.
    static Campo autoTexto(const char *edit, const char *botao, const char *rotulo, const char *valor, bool teclaF3 = true,
                           const char *marca = "")
    {
        // These fields share one statement and differ in widgets and chosen code. Their label
        // names follow no common pattern and have to be given.
        return {QLatin1String(edit), QLatin1String(botao), QLatin1String(rotulo), kPesquisa5,
                QStringLiteral("FROM KORVA.AUTO_TEXTO ATXT WHERE ATXT.ID_PROCESSO_NOTIFICACAO = 2"), QStringLiteral("Código"),
                QLatin1String(valor), QStringLiteral("SELECT NOME FROM KORVA.AUTO_TEXTO WHERE ID_AUTO_TEXTO = ") + QLatin1String(valor),
                teclaF3, QLatin1String(marca)};
    }

private slots:
    void initTestCase()
    {
        m = std::make_unique<Module>();
        // A second movement type for the two settings whose search offers only the stored one.
        m->db.exec("INSERT INTO KORVA_MAT.TIPO_MOVIMENTACAO (CODIGO_TIPO_MOVIMENTACAO, DESCRICAO, OPERACAO, CLASSIFICACAO, "
                   "CODIGO_ESPECIE, ORDEM_SERVICO, INFORMAR_ORDEM_SERVICO, ATIVO) VALUES "
                   "(26, 'Baixa por Faturamento de Serviços', 'S', 'V', 7, 'N', 0, 1)");
        // Code 27 meets the three conditions of the "Ordem Serviço (Manut. Industrial)" row:
        // outgoing, ORDEM_SERVICO 'I' and INFORMAR_ORDEM_SERVICO 1. In the same way code 26 above,
        // class 'V' and outgoing, is the one chosen for "Baixa automática Faturamento".
        m->db.exec("INSERT INTO KORVA_MAT.TIPO_MOVIMENTACAO (CODIGO_TIPO_MOVIMENTACAO, DESCRICAO, OPERACAO, CLASSIFICACAO, "
                   "CODIGO_ESPECIE, ORDEM_SERVICO, INFORMAR_ORDEM_SERVICO, ATIVO) VALUES "
                   "(27, 'Saída para Ordem de Serviço - Caldeiraria', 'S', 'R', 5, 'I', 1, 1)");
        m->load();
        QVERIFY(m->openList());
    }

    void cleanupTestCase()
    {
        m.reset();
    }

    void cleanup()
    {
        // A window that opened without an action waiting for it fails the row here, whatever the
        // test itself looked at.
        QCOMPARE(m->takeSurprises().join(QStringLiteral("; ")), QString());
        // Leaving an untouched record may ask whether to save; no other message is expected.
        QStringList boxes = m->takeBoxes();
        // The question is recognised by a part of its text and dropped; what remains must be
        // empty.
        boxes.removeIf([](const QString &box) { return box.contains(QLatin1String("Dados alterados")); });
        QCOMPARE(boxes.join(QStringLiteral("; ")), QString());
    }

    void everyLookupFieldSearchesAndFillsItsField_data()
    {
        QTest::addColumn<Campo>("c");
        QTest::addColumn<Via>("via");
        const QString g5 = kPesquisa5;
        const QString codigo = QStringLiteral("Código");

        // ---- Geral
        campo("Layout Etiqueta Material",
              {"DBEdit18", "b_LayoutEtiquetaMaterial", "txtDBEdit18", g5, "FROM KORVA_VEN.LAYOUT_EXP WHERE ATIVO = 1", codigo,
               "2", "SELECT DESCRICAO FROM KORVA_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = 2"});
        campo("Espécie Título", {"DBEdit6", "b_EspecieTitulo", "txtDBEdit6", g5, "FROM KORVA_FIN.ESPECIE_TITULO", codigo, "NF",
                                 "SELECT DESCRICAO FROM KORVA_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = 'NF'"});
        // Both blocking reasons search the same rows, but 2 is chosen for the inclusion and 1 for
        // the change.
        const QString motivos = QStringLiteral("FROM KORVA_MAT.MOTIVO_BLOQUEIO_MATERIAL WHERE ATIVO = 1 AND TIPO = 'B'");
        campo("Motivo Bloqueio Inclusão",
              {"edtMotivoInativarInclusao", "btnMotivoInativarInclusao", "txtedtMotivoInativarInclusao", g5, motivos, codigo,
               "2", "SELECT DESCRICAO FROM KORVA_MAT.MOTIVO_BLOQUEIO_MATERIAL WHERE ID_MOTIVO_BLOQUEIO_MATERIAL = 2"});
        campo("Motivo Bloqueio Alteração",
              {"edtMotivoInativarAlteracao", "btnMotivoInativarAlteracao", "txtedtMotivoInativarAlteracao", g5, motivos,
               codigo, "1", "SELECT DESCRICAO FROM KORVA_MAT.MOTIVO_BLOQUEIO_MATERIAL WHERE ID_MOTIVO_BLOQUEIO_MATERIAL = 1"});

        // ---- Tipo Movimentação Estoque
        campo("Requisição", movimento("DBEdit2", "b_Requisicao", QString(), "20"));
        campo("Aplicação Direta", movimento("DBEdit3", "b_Aplicacao", QString(), "5"));
        // The two balance fields differ by the direction of the movement alone, 'E' for the entry
        // and 'S' for the exit, so a swapped filter fails on the statement before any code is
        // compared.
        campo("Entrada Balanço", movimento("DBEdit4", "b_Entrada", QStringLiteral("operacao = 'E'"), "1"));
        campo("Saída Balanço", movimento("DBEdit21", "b_Saida", QStringLiteral("operacao = 'S'"), "24"));
        campo("Devolução Requisição", movimento("DBEdit9", "b_Devolucao", QString(), "16"));
        campo("Devolução Nota Entrada",
              movimento("DBEdit10", "b_dev_entrada", QStringLiteral("Classificacao = 'D' and operacao = 'S'"), "10"));
        campo("Cancelamento Dev. N. Entrada",
              movimento("DBEdit11", "b_CancDevEnt", QStringLiteral("Classificacao = 'D' and operacao = 'E'"), "11"));
        campo("Cancelamento Dev. N. Saída",
              movimento("DBEdit12", "b_CancDevSai", QStringLiteral("Classificacao = 'D' and operacao = 'S'"), "8"));
        campo("Baixa automática Faturamento",
              movimento("DBEdit13", "SpeedButton1", QStringLiteral("Classificacao = 'V' and operacao = 'S'"), "26"));
        // The join is expected here because the condition reads columns of the species table, such
        // as es.incide_valor_custo.
        campo("Ajuste Entrada (Recepção Física)",
              movimento("edtAjusteEntrada", "btnAjusteEntrada",
                        QStringLiteral("es.incide_valor_custo = 1 and es.atribuir_valor_zero = 1 and tm.operacao = 'E' and "
                                       "tm.classificacao = 'E'"),
                        "21", true));
        // The widget names are looked up exactly as spelled in the table, "btnAjsuteSaida"
        // included. Respelling one here alone would make the field impossible to find.
        campo("Ajuste Saída (Recepção Física)",
              movimento("edtAjusteSaida", "btnAjsuteSaida",
                        QStringLiteral("es.incide_valor_custo = 0 and tm.operacao = 'S' and tm.classificacao = 'S'"), "24",
                        true));
        campo("Notas Referenciadas",
              movimento("edtNotasReferenciadas", "btnNotasReferenciadas",
                        QStringLiteral("es.incide_valor_custo = 1 and tm.operacao = 'E' and tm.classificacao = 'E'"), "1", true));
        // The condition uses the movement type alone, yet this search joins the species as well,
        // so `especie` stays true.
        campo("Retorno de Material Requisição",
              movimento("DBEditRetMatREq", "b_ret_mat", QStringLiteral("tm.operacao = 'E'"), "7", true));
        campo("Entrada Requisição Almoxarifado",
              movimento("DBEdtEntReqAlm", "b_ent_req", QStringLiteral("tm.operacao = 'E'"), "3", true));
        campo("Ordem Serviço (Manut. Industrial)",
              movimento("edTipoManutencao", "btnTipoManutencao",
                        QStringLiteral("tm.operacao = 'S' and ordem_servico = 'I' and INFORMAR_ORDEM_SERVICO = 1"), "27",
                        true));

        // ---- Requisições, Normativa BRC
        const QString almoxarifados = QStringLiteral("FROM KORVA_MAT.V_ALMOXARIFADO A WHERE A.CODIGO_EMPRESA = 1");
        campo("Almoxarifado para Reservas",
              {"edtAlmoxarifadoReserva", "btnAlmoxarifadoReserva", "txtedtAlmoxarifadoReserva", g5, almoxarifados, codigo, "3",
               "SELECT NOME FROM KORVA_MAT.ALMOXARIFADO WHERE CODIGO_ALMOXARIFADO = 3"});
        campo("Almoxarifado Recepção",
              {"edtAlmoxarifadoRecepcao", "btnAlmoxarifadoRecepcao", "txtedtAlmoxarifadoRecepcao", g5, almoxarifados, codigo,
               "4", "SELECT NOME FROM KORVA_MAT.ALMOXARIFADO WHERE CODIGO_ALMOXARIFADO = 4"});
        campo("Setor Responsável",
              {"edtSetorResponsavelBRC", "btnSetorResponsavelBRC", "txtedtSetorResponsavelBRC", g5,
               "FROM KORVA_PCP.SETOR_INDUSTRIA WHERE ATIVO = 1", codigo, "30",
               "SELECT DESCRICAO FROM KORVA_PCP.SETOR_INDUSTRIA WHERE CODIGO_SETOR = 30"});
        campo("Motivo Bloqueio (BRC)",
              {"edtMotivoBloqueioBRC", "btnMotivoBloqueioBRC", "txtedtMotivoBloqueioBRC", g5,
               "FROM KORVA_PCP.MOTIVO_BLOQUEIO WHERE ATIVO = 1 AND TIPO = 'B'", codigo, "3",
               "SELECT DESCRICAO FROM KORVA_PCP.MOTIVO_BLOQUEIO WHERE CODIGO_MOTIVO_BLOQUEIO = 3"});

        // ---- Compras
        campo("Funcionário Responsável",
              {"DBEUsuarioSolicitacaoAutomatica", "sbPesquisaUserName", "DBTextautomo", kPesquisa,
               "FROM korva_rh.funcionario f JOIN korva_ven.v_entidade e ON f.id_entidade = e.id_entidade WHERE 1 = 1 and "
               "f.nome like :wordsearch",
               codigo, "1", "SELECT NOME FROM KORVA_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = 1"});
        // Two arguments are left at their defaults: F3 opens this search and no check box has to
        // be ticked first.
        campo("Notificar Solicitação de Compra Aprovada",
              autoTexto("DBEditliaprovada", "SpeedButtonbtntextoAprovada", "DBTextdescaprovada", "16"));
        // The rejected notifications have no key step; the order's starts switched off.
        campo("Notificar Solicitação de Compra Reprovada", autoTexto("edtSCompraR", "btnSCompraR", "txtSCompraR", "15", false));
        campo("Notificar Processo de Compra Liberado para Aprovação",
              autoTexto("DBEditocaprovada", "SpeedButtonautotextoocliberada", "DBTextdescprocaprovada", "18"));
        campo("Notificar Ordem de Compra Aprovada",
              autoTexto("dbdtocaprovada", "SpeedButtonautotextonefec", "DBTexdescautotextonefec", "17"));
        // This field starts disabled and its button with it, so cxOrdemCompraR is ticked first. F3
        // opens nothing even then.
        campo("Notificar Ordem de Compra Reprovada",
              autoTexto("edtOCompraR", "btnOCompraR", "txtOCompraR", "19", false, "cxOrdemCompraR"));
        campo("Notificar Nota de Entrada Fechada",
              autoTexto("DBEditnot", "SpeedButtonautotextsoliAprov", "DBTextdescfuncauto", "21"));
        campo("Cotação: Formato E-Mail / Web", autoTexto("edtAutoTextoCotacao", "btnAutoTextoCotacao", "txtAutoTextoCotacao", "11"));
        campo("Cotação: Processo Web",
              autoTexto("edtAutoTextoProcessoWEB", "btnAutoTextoProcessoWEB", "txtAutoTextoProcessoWEB", "10"));
        campo("Ordem Compra",
              autoTexto("edtAutoTextoOrdemCompra", "btnAutoTextoOrdemCompra", "txtAutoTextoOrdemCompra", "13"));
        campo("Follow-Up: Envio Manual",
              autoTexto("edtAutoTextoFollowUP", "btnAutoTextoOrdemFollowUP", "txtAutoTextoOrdemFollowUP", "12"));
        campo("Follow-Up: Notificação Prazo Entrega",
              autoTexto("DBEditautoenviarnot", "SpeedButtonautotextoenvnot", "DBTextenvinotif", "15"));
        campo("Monitoramento", autoTexto("DBEAutoTextoMonitorar", "btnAutoTextoMonitorar", "DBTAutoTextoMonitorar", "20"));

        // ---- Devolução
        campo("Categoria Saída",
              {"edtCategoriaSaida", "btnCategoriaSaida", "txtCategoriaSaida", g5,
               "from korva_ven.categoria_pedido cp where cp.ativa = 1 and cp.operacao = 'D'", codigo, "4",
               "SELECT DESCRICAO FROM KORVA_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 4"});
        campo("Agente", {"edtAgente", "btnAgente", "txtAgente", g5,
                         "from korva_fin.representante r join korva_ven.v_entidade e on r.id_entidade = e.id_entidade", codigo,
                         "2", "SELECT RAZAO_SOCIAL FROM KORVA_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = 2"});
        // The code column of this search is titled "Número", and a row is found by its column
        // title, so the usual "Código" would find nothing.
        campo("Tabela Preço", {"edtTabelaPreco", "btnTabelaPreco", "txtTabelaPreco", g5,
                               "from korva_ven.tabela_preco t where t.cancelado <> 1", QStringLiteral("Número"), "120",
                               "SELECT DESCRICAO FROM KORVA_VEN.TABELA_PRECO WHERE NUMERO_TABELA = 120"});
        // This code is text, "30/60", so the statement for the description puts it in quotes.
        campo("Condição Pagamento",
              {"edtCondicaoPagamento", "btnCondicaoPagamento", "txtCondicaoPagamento", g5,
               "from korva_ven.condicao_pagamento p", codigo, "30/60",
               "SELECT DESCRICAO FROM KORVA_VEN.CONDICAO_PAGAMENTO WHERE CODIGO_CONDICAO_PAGAMENTO = '30/60'"});
        // The fragment runs from the table straight to the ORDER BY, so it checks the sorting and
        // also that no WHERE has come in between.
        const QString cobrancas = QStringLiteral("from korva_fin.especie_cobranca c order by c.descricao");
        campo("Espécie Cobrança", {"edtEspecieCobranca", "btnEspecieCobranca", "txtEspecieCobranca", g5, cobrancas, codigo, "1",
                                   "SELECT DESCRICAO FROM KORVA_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = 1"});
        campo("Tipo Baixa", {"edtTipoBaixa", "btnTipoBaixa", "txtTipoBaixa", g5, "from korva_fin.tipo_baixa", codigo, "6",
                             "SELECT DESCRICAO FROM KORVA_FIN.TIPO_BAIXA WHERE CODIGO_TIPO_BAIXA = 6"});
        // Ends in the ORDER BY as well, so the companies must be offered without any filter. The
        // advance's local company below uses the same text.
        const QString empresas = QStringLiteral("from korva_fis.empresa e order by e.Codigo_Empresa");
        campo("Empresa local (título)", {"edtEmpresaLocal", "btnEmpresaLocal", "txtEmpresaLocal", g5, empresas, codigo, "2",
                                         "SELECT RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2"});
        campo("Moeda", {"edtMoeda", "btnMoeda", "txtMoeda", g5, "from korva_fin.indice i", codigo, "2",
                        "SELECT DESCRICAO FROM KORVA_FIN.INDICE WHERE CODIGO_INDICE = 2"});
        // Stops inside the open parenthesis: the condition on the company goes on after "= 1 " and
        // that part is not checked.
        const QString contas = QStringLiteral("from korva_fis.conta_contabil cc where cc.Ativa = 1 and (cc.codigo_empresa = 1 ");
        // The edit shows the account number, 210201, while the description is read by the
        // account's internal code, 128. The two belong to the same account and must be changed
        // together.
        campo("Conta Contabil (título)",
              {"edtContaContabil", "btnContaContabil", "txtContaContabil", g5, contas, QStringLiteral("Conta"), "210201",
               "SELECT DESCRICAO FROM KORVA_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL = 128"});
        campo("Espécie Cobrança (título)",
              {"edtEspecieCobrancaTit", "btnEspecieCobrancaTit", "txtEspecieCobrancaTit", g5, cobrancas, codigo, "4",
               "SELECT DESCRICAO FROM KORVA_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = 4"});
        const QString especies = QStringLiteral("from korva_fin.especie_titulo et order by et.descricao");
        campo("Espécie Título (título)", {"edtEspecieTitulo", "btnEspecieTitulo", "txtEspecieTitulo", g5, especies, codigo,
                                          "ADT", "SELECT DESCRICAO FROM KORVA_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = 'ADT'"});
        campo("Agente (título)",
              {"edtAgenteTitulo", "btnAgenteTit", "txtAgenteTitulo", g5,
               "from korva_fin.representante r join korva_ven.v_entidade e on r.id_entidade = e.id_entidade", codigo, "1",
               "SELECT RAZAO_SOCIAL FROM KORVA_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = 1"});
        campo("Empresa Local (adiantamento)",
              {"edtEmpresaLocalAdto", "btnEmpresaLocalAdto", "txtEmpresaLocalAdto", g5, empresas, codigo, "2",
               "SELECT RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2"});
        campo("Espécie Título (adiantamento)",
              {"edtEspecieTituloAdto", "btnEspecieTituloAdto", "txtEspecieTituloAdto", g5, especies, codigo, "RPA",
               "SELECT DESCRICAO FROM KORVA_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = 'RPA'"});
        // Unlike "Tipo Baixa" above, the advance is offered only the types with tipo 'N', so its
        // fragment carries the condition.
        campo("Tipo Baixa (adiantamento)",
              {"edtTipoBaixaAdto", "btnTipoBaixaAdto", "txtTipoBaixaAdto", g5, "from korva_fin.tipo_baixa t where t.tipo = 'N'",
               codigo, "1", "SELECT DESCRICAO FROM KORVA_FIN.TIPO_BAIXA WHERE CODIGO_TIPO_BAIXA = 1"});
        // The advance's account and cost object have no key step.
        campo("Conta Contábil (adiantamento)",
              {"edtContaContabilAdto", "btnContaContabilAdto", "txtContaContabilAdto", g5, contas, QStringLiteral("Conta"),
               "110302", "SELECT DESCRICAO FROM KORVA_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL = 112", false});
        // The trailing false marks the missing key step: the F3 row expects an unchanged field and
        // the button row a normal search.
        campo("Objeto Custo (adiantamento)",
              {"edtObjetoCustoAdto", "btnObjetoCustoAdto", "txtObjetoCustoAdto", g5,
               "from korva_ger.objeto_custo where ativo = 1", codigo, "105",
               "SELECT DESCRICAO FROM KORVA_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = 105", false});
        // ckbGeraOcorrencia has to be ticked before the field can be used. F3 works here, so the
        // true is written out just to reach the last argument.
        campo("Ocorrência", {"edtOcorrencia", "btnOcorrencia", "txtOcorrencia", g5,
                             "from KORVA_FIN.OCORRENCIA_PAGAR OP where OP.TIPO_MODIFICACAO = 'A'", codigo, "2",
                             "SELECT DESCRICAO FROM KORVA_FIN.OCORRENCIA_PAGAR WHERE ID_OCORRENCIA_PAGAR = 2", true,
                             "ckbGeraOcorrencia"});

        // ---- DIFAL
        campo("Fornecedor (DIFAL)",
              {"Edt_CodigoFornecedorDifal", "SpB_FornecedorDifal", "Txt_RazaoSocialFornecedorDifal", g5,
               "FROM KORVA_MAT.FORNECEDOR", codigo, "2",
               "SELECT RAZAO_SOCIAL FROM KORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 2"});
        // This search adds VISIVEL_FINANCEIRO = 1 to the condition of the other account fields, so
        // it has its own fragment instead of `contas`.
        campo("Conta Contábil (DIFAL)",
              {"Edt_ContaContabilDifal", "SpB_ContaContabilDifal", "Txt_DescContaContabilDifal", g5,
               "FROM KORVA_FIS.CONTA_CONTABIL CC WHERE CC.ATIVA = 1 AND CC.VISIVEL_FINANCEIRO = 1 AND (CC.codigo_empresa = 1 ",
               QStringLiteral("Conta"), "210102",
               "SELECT DESCRICAO FROM KORVA_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL = 124"});
        // With a unified chart of accounts only the cost objects of the DIFAL account (410101).
        campo("Objeto Custo (DIFAL)",
              {"Edt_CodigoObjetoCustoDifal", "SpB_ObjetoCustoDifal", "Txt_DescricaoObjetoCustoDifal", g5,
               "FROM KORVA_GER.OBJETO_CUSTO OC WHERE OC.Ativo = 1 AND EXISTS (SELECT 1 FROM "
               "korva_fis.conta_contabil_objeto_custo CO WHERE CO.CODIGO_CONTA_CONTABIL = 143",
               codigo, "102", "SELECT DESCRICAO FROM KORVA_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = 102"});
    }

    void everyLookupFieldSearchesAndFillsItsField()
    {
        QFETCH(Campo, c);
        QFETCH(Via, via);
        // The row as stored before the screen opens. It is compared again afterwards, because a
        // lookup must not write anything until the user saves.
        const QString gravado = registro(1);
        Passos p;
        // Set inside the lambda, so that the checks after it know which of the two expectations
        // applies.
        bool semTecla = false;
        alter(QStringLiteral("1"), [&](QWidget *detail) {
            if (!c.marca.isEmpty()) {
                auto *marca = Module::find<QAbstractButton>(detail, c.marca);
                QVERIFY2(marca, qPrintable(c.marca));
                // The box may lie on a tab that is not showing, and it must be visible to be
                // clicked.
                Module::reveal(marca);
                Module::clickBox(marca);
                QVERIFY2(marca->isChecked(), qPrintable(c.marca));
            }
            auto *e = Module::find<QLineEdit>(detail, c.edit);
            auto *b = Module::find<QAbstractButton>(detail, c.botao);
            auto *l = Module::find<QLabel>(detail, c.rotulo);
            // The three names are checked together before one of them is used, and the message
            // lists them so that a typing error in the table is easy to find.
            QVERIFY2(e && b && l, qPrintable(c.edit + " / " + c.botao + " / " + c.rotulo));
            Module::reveal(e);
            // Tells a field that is hidden or disabled, perhaps for want of a `marca`, from a
            // search that does not work.
            QVERIFY2(e->isVisible() && e->isEnabled() && b->isEnabled(), qPrintable(c.edit + " is not available"));
            if (via == Via::F3 && !c.teclaF3) {
                // No window may open: one would be a surprise of the fixture.
                semTecla = true;
                // Before and after go into the same structure as for a normal search, and the
                // comparison at the end needs no values of its own.
                p.antes = mostrado(e, l);
                pesquisa(e, b, via);
                p.aposEscolha = mostrado(e, l);
                return;
            }
            p = pesquisaDuasVezes(e, b, l, c.janela, c.coluna, c.valor, via);
        });
        QCOMPARE(m->takeSurprises().join(QStringLiteral("; ")), QString());
        // Left without saving: nothing of it is stored.
        QCOMPARE(registro(1), gravado);
        // If the detail screen never opened, semTecla is still false and `p` is empty, so the
        // check of the statement below fails instead of two empty lists passing as equal.
        if (semTecla) {
            QCOMPARE(p.aposEscolha, p.antes);
            return;
        }
        QVERIFY2(p.sqlEsc.contains(c.trecho, Qt::CaseInsensitive), qPrintable(p.sqlEsc));
        QCOMPARE(p.aposEsc, p.antes);
        // Leaving the first search with Esc must not narrow or change the second one.
        QCOMPARE(p.sqlEscolha, p.sqlEsc);
        QVERIFY2(p.falha.isEmpty(), qPrintable(p.falha));
        // Guards the table itself: after a change of the demo data, a row whose code is already
        // the stored one has to be given another code.
        QVERIFY2(p.antes.value(0) != c.valor, "the chosen code must differ from the stored one to be seen landing");
        QCOMPARE(p.aposEscolha.value(0), c.valor);
        // The label must show what the database holds for the chosen code, so a label left at its
        // old text fails even if the edit is right.
        QCOMPARE(p.aposEscolha.value(1), m->text(c.descricao.toStdString()));
    }

    // The material picker of the barcode list narrows by family, by group (once a family is set)
    // and by material, each with its own search; `familia` and `grupo` are typed first.
    void theMaterialPickerFiltersWithItsOwnSearches_data()
    {
        QTest::addColumn<Campo>("c");
        QTest::addColumn<Via>("via");
        QTest::addColumn<QString>("familia");
        QTest::addColumn<QString>("grupo");
        const Campo familia{"Edit2", "SpeedButton2", "Label11", kPesquisa,
                            "FROM KORVA_MAT.Familia WHERE nome like :wordsearch", "Código", "3",
                            "SELECT NOME FROM KORVA_MAT.FAMILIA WHERE CODIGO_FAMILIA = 3"};
        // A group code counts only within its family. The fragment therefore contains
        // codigo_familia = 3, the family typed beforehand, and the description is read by both
        // codes.
        const Campo grupo{"Edit3", "SpeedButton3", "Label12", kPesquisa,
                          "FROM KORVA_MAT.grupo WHERE nome like :wordsearch and codigo_familia = 3", "Código", "2",
                          "SELECT NOME FROM KORVA_MAT.GRUPO WHERE CODIGO_FAMILIA = 3 AND CODIGO_GRUPO = 2"};
        const Campo material{"Edit1", "SpeedButton1", "Label15", kPesquisa2,
                             "FROM KORVA_MAT.MATERIAL WHERE CODIGO_FAMILIA = 3 AND CODIGO_GRUPO = 2", "Código", "30207",
                             "SELECT NOME FROM KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL = 30207"};
        // Gives six rows, three fields by two ways of opening. The family row types nothing first,
        // the group row types family 3, and the material row types family 3 and group 2.
        for (const auto &[nome, via] : {std::pair{" F3", Via::F3}, std::pair{" …", Via::Botao}}) {
            QTest::newRow(qPrintable(QStringLiteral("Família") + nome)) << familia << via << QString() << QString();
            QTest::newRow(qPrintable(QStringLiteral("Grupo") + nome)) << grupo << via << "3" << QString();
            QTest::newRow(qPrintable(QStringLiteral("Material") + nome)) << material << via << "3" << "2";
        }
    }

    void theMaterialPickerFiltersWithItsOwnSearches()
    {
        QFETCH(Campo, c);
        QFETCH(Via, via);
        QFETCH(QString, familia);
        QFETCH(QString, grupo);
        // The count of the whole table before the picker opens, so a material added for any
        // company would show.
        const QString lista = m->text("SELECT COUNT(*) FROM KORVA_MAT.MATERIAL_SAIDA_CODBARRAS");
        Passos p;
        alter(QStringLiteral("1"), [&](QWidget *detail) {
            auto *mais = Module::find<QAbstractButton>(detail, QStringLiteral("btnIncluiMaterialLeituraCodBarrasObrigatorio"));
            Module::reveal(mais);
            m->when(kSeletor, [&](QWidget *seletor) {
                // Family before group, since the group can be used only once a family is set. An
                // empty code skips its edit.
                for (const auto &[caixa, codigo] : {std::pair{"Edit2", familia}, std::pair{"Edit3", grupo}}) {
                    if (!codigo.isEmpty()) {
                        auto *edit = Module::find<QLineEdit>(seletor, QLatin1String(caixa));
                        Module::type(edit, codigo);
                        // Leaving the edit makes the picker take over the typed code before the
                        // next search is opened.
                        Module::key(edit, Qt::Key_Tab);
                    }
                }
                // The same two runs as for a field of the detail screen, but the edit, button and
                // label are looked up in the picker, and the search opens on top of it.
                p = pesquisaDuasVezes(Module::find<QLineEdit>(seletor, c.edit), Module::find<QAbstractButton>(seletor, c.botao),
                                      Module::find<QLabel>(seletor, c.rotulo), c.janela, c.coluna, c.valor, via);
                // The picker is left with Esc after both runs, so the chosen material must not
                // reach the list.
                Module::press(seletor, Qt::Key_Escape);
            });
            Module::click(mais);
        });
        QCOMPARE(m->takeSurprises().join(QStringLiteral("; ")), QString());
        QVERIFY2(p.sqlEsc.contains(c.trecho, Qt::CaseInsensitive), qPrintable(p.sqlEsc));
        QCOMPARE(p.aposEsc, p.antes);
        QVERIFY2(p.falha.isEmpty(), qPrintable(p.falha));
        QCOMPARE(p.aposEscolha.value(0), c.valor);
        QCOMPARE(p.aposEscolha.value(1), m->text(c.descricao.toStdString()));
        // Leaving the picker with Esc adds nothing to the list.
        QCOMPARE(m->text("SELECT COUNT(*) FROM KORVA_MAT.MATERIAL_SAIDA_CODBARRAS"), lista);
    }

    // The picker's material search, "Contendo" on the name, typed in lower case: the rows the
    // dialog shows are those a full read of the table finds, whether the engine reads them
    // through the names' word index (forced here: on the demo's few materials it reads the
    // table, which fills the dialog's page at once) or not; a word under three letters never
    // uses the index.
    void theMaterialSearchContainingAWordShowsTheTablesRows_data()
    {
        QTest::addColumn<QString>("palavra");
        QTest::addColumn<QByteArray>("indice");  // KORVA_WORD_INDEX during the search
        // Each word is searched twice, first with the index forced and then with the variable
        // unset, so the two ways of reading are held to the same expected rows. With four words
        // that makes eight rows.
        for (const QByteArray &modo : {QByteArray("always"), QByteArray()}) {
            const char *via = modo.isEmpty() ? ", engine's choice" : ", through the index";
            QTest::newRow(qPrintable(QStringLiteral("word") + via)) << QStringLiteral("aço") << modo;
            QTest::newRow(qPrintable(QStringLiteral("accented word") + via)) << QStringLiteral("ário") << modo;
            QTest::newRow(qPrintable(QStringLiteral("two words") + via)) << QStringLiteral("de aço") << modo;
            QTest::newRow(qPrintable(QStringLiteral("short word") + via)) << QStringLiteral("de") << modo;
        }
    }

    void theMaterialSearchContainingAWordShowsTheTablesRows()
    {
        QFETCH(QString, palavra);
        QFETCH(QByteArray, indice);
        QStringList esperados;
        {
            // The expected rows are read with the index switched off, so they do not depend on the
            // thing being tested.
            qputenv("KORVA_WORD_INDEX", "off");
            auto st = m->db.session().prepare("SELECT CODIGO_MATERIAL FROM KORVA_MAT.MATERIAL WHERE UPPER(NOME) LIKE :P "
                                              "ORDER BY CODIGO_MATERIAL");
            // The pattern is put in upper case because it is compared with UPPER(NOME), and the %
            // on both sides makes it match anywhere in the name, as "Contendo" does.
            st->bind("P", korva::db::Value::text("%" + korva::db::upperText(palavra.toStdString()) + "%"));
            st->execute();
            while (st->fetch()) {
                esperados << QString::number(st->value(0).toInteger());
            }
            // Removed again so that the setting does not reach the search in the dialog.
            qunsetenv("KORVA_WORD_INDEX");
        }
        // With no expected rows, a dialog that showed nothing would pass.
        QVERIFY(!esperados.isEmpty());
        QStringList mostrados;
        QString sql;
        alter(QStringLiteral("1"), [&](QWidget *detail) {
            auto *mais = Module::find<QAbstractButton>(detail, QStringLiteral("btnIncluiMaterialLeituraCodBarrasObrigatorio"));
            Module::reveal(mais);
            m->when(kSeletor, [&](QWidget *seletor) {
                // Registered inside the picker's action, because the search is opened from the
                // picker. Three windows are then open on top of each other and are closed from the
                // innermost outwards.
                m->when(kPesquisa2, [&](QWidget *search) {
                    // The search relies on the operator the dialog starts with; if that were
                    // another one, the rows would differ for a reason unrelated to the index.
                    QCOMPARE(Module::find<QComboBox>(search, QStringLiteral("ComboBox2"))->currentText(), QStringLiteral("Contendo"));
                    Module::type(Module::find(search, QStringLiteral("Word_Search")), palavra);
                    if (!indice.isEmpty()) {
                        // Set just around the click on B_Pesquisa, so the forced index applies to
                        // this search and not to the statements before or after it.
                        qputenv("KORVA_WORD_INDEX", indice);
                    }
                    Module::click(Module::find(search, QStringLiteral("B_Pesquisa")));
                    qunsetenv("KORVA_WORD_INDEX");
                    sql = Module::statement(search);
                    auto *grid = Module::find<QAbstractItemView>(search, QStringLiteral("DBGrid1"));
                    // The model loads its rows in pages. Without this loop a long result would be
                    // compared by its first page only.
                    while (grid->model()->canFetchMore(QModelIndex())) {
                        grid->model()->fetchMore(QModelIndex());
                    }
                    const int codigo = Module::columnTitled(grid->model(), QStringLiteral("Código"));
                    mostrados = valores(grid->model(), codigo);
                    Module::press(search, Qt::Key_Escape);
                });
                Module::click(Module::find(seletor, QStringLiteral("SpeedButton1")));
                Module::press(seletor, Qt::Key_Escape);
            });
            Module::click(mais);
        });
        QCOMPARE(m->takeSurprises().join(QStringLiteral("; ")), QString());
        QVERIFY2(sql.contains(QStringLiteral("LIKE"), Qt::CaseInsensitive), qPrintable(sql));
        // The dialog has its own order, so both sides are put in order of the code. The comparison
        // is by number, since as text "100" would come before "20".
        std::sort(mostrados.begin(), mostrados.end(), [](const QString &a, const QString &b) { return a.toLongLong() < b.toLongLong(); });
        QCOMPARE(mostrados, esperados);
    }

    // The picker's search of one material ticks it; OK adds it to the company's barcode list,
    // Esc does not.
    void aMaterialPickedJoinsTheBarcodeList_data()
    {
        // Esc must come first: the test requires that the material is not in the list at its
        // start, and the OK row leaves it there.
        QTest::addColumn<bool>("ok");
        QTest::newRow("Esc") << false;
        QTest::newRow("OK") << true;
    }

    void aMaterialPickedJoinsTheBarcodeList()
    {
        QFETCH(bool, ok);
        const std::string naLista = "SELECT COUNT(*) FROM KORVA_MAT.MATERIAL_SAIDA_CODBARRAS WHERE CODIGO_EMPRESA = 1 "
                                    "AND CODIGO_MATERIAL = 30207 AND TIPO_CODIGO_BARRA = 0";
        QCOMPARE(m->text(naLista), QStringLiteral("0"));
        bool marcado = false;
        bool mostrado = false;
        QString nome;
        alter(QStringLiteral("1"), [&](QWidget *detail) {
            auto *mais = Module::find<QAbstractButton>(detail, QStringLiteral("btnIncluiMaterialLeituraCodBarrasObrigatorio"));
            Module::reveal(mais);
            m->when(kSeletor, [&](QWidget *seletor) {
                Module::type(Module::find(seletor, QStringLiteral("Edit1")), QStringLiteral("30207"));
                Module::click(Module::find(seletor, QStringLiteral("B_Localiza")));
                // The ticks of the picker are kept in a table of the database under CHAVE = 1. It
                // is read before the picker is left, so the test can tell a material that was not
                // ticked from one that was ticked but not added.
                marcado = m->text("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1 AND NUMERO = 30207") == "1";
                if (ok) {
                    Module::click(Module::find(seletor, QStringLiteral("B_OK")));
                } else {
                    Module::press(seletor, Qt::Key_Escape);
                }
            });
            Module::click(mais);
            auto *grade = Module::find(detail, QStringLiteral("grdMateriaisLeituraCodBarras"))->findChild<QTreeView *>();
            // After Esc no cell holds the code and the index is invalid. Asking it for a sibling
            // and its data then gives an empty name, so both outcomes can run through the same
            // lines.
            const QModelIndex linha = Module::cellWith(grade->model(), Module::columnTitled(grade->model(), QStringLiteral("Código")),
                                               QStringLiteral("30207"));
            mostrado = linha.isValid();
            nome = linha.siblingAtColumn(Module::columnTitled(grade->model(), QStringLiteral("Material"))).data().toString();
        });
        QVERIFY(marcado);
        QCOMPARE(mostrado, ok);
        // alter leaves the detail screen without saving, so a count of 1 shows that the picker's
        // OK wrote the row itself.
        QCOMPARE(m->text(naLista), ok ? QStringLiteral("1") : QStringLiteral("0"));
        if (ok) {
            QCOMPARE(nome, m->text("SELECT NOME FROM KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL = 30207"));
        }
    }

    // The purchasing users' "+" saves the row, then lists the database users with the
    // application role not yet in the company's list: Esc adds none, a choice adds it.
    // Company 2's row starts without the permission that enables the list.
    void aPurchasingUserChosenJoinsTheCompanysList_data()
    {
        // Esc first again, because the OK row leaves the user in the company's list and the count
        // at the start must be 0.
        QTest::addColumn<bool>("ok");
        QTest::newRow("Esc") << false;
        QTest::newRow("OK") << true;
    }

    void aPurchasingUserChosenJoinsTheCompanysList()
    {
        QFETCH(bool, ok);
        const std::string naLista =
            "SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS_USUARIO_CP WHERE CODIGO_EMPRESA = 2 AND USUARIO = 'KORVA'";
        QCOMPARE(m->text(naLista), QStringLiteral("0"));
        QString sql;
        QString falha;
        QStringList usuarios;
        alter(QStringLiteral("2"), [&](QWidget *detail) {
            auto *permissao = Module::find<QAbstractButton>(detail, QStringLiteral("DBCheckBox6"));
            Module::reveal(permissao);
            // Ticked only if it is not ticked yet. The "+" saves the row, so the second data row
            // can find the permission already given, and another click would take it away.
            if (!permissao->isChecked()) {
                Module::clickBox(permissao);
            }
            m->when(kPesquisa, [&](QWidget *search) {
                sql = Module::statement(search);
                if (ok) {
                    // Via::Botao here just means that the row is accepted with OK; the search
                    // itself is opened by the "+".
                    falha = escolhe(search, QStringLiteral("Usuário"), QStringLiteral("KORVA"), Via::Botao);
                } else {
                    Module::press(search, Qt::Key_Escape);
                }
            });
            Module::click(Module::find(detail, QStringLiteral("b_adiciona_usuario")));
            auto *grade = Module::find(detail, QStringLiteral("cxGrid1"))->findChild<QTreeView *>();
            // Read while the screen is still open, from the list the user sees. The database is
            // checked separately once it has closed.
            usuarios = valores(grade->model(), 0);
        });
        QVERIFY2(sql.contains(QLatin1String("from sys.user$ u"), Qt::CaseInsensitive), qPrintable(sql));
        QVERIFY2(sql.contains(QLatin1String("r.name = 'KORVA_USER'"), Qt::CaseInsensitive), qPrintable(sql));
        // Stays empty in the Esc row as well, where nothing is chosen.
        QVERIFY2(falha.isEmpty(), qPrintable(falha));
        QCOMPARE(usuarios.contains(QStringLiteral("KORVA")), ok);
        QCOMPARE(m->text(naLista), ok ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // The "..." of a product-line cell of the BRC list searches the lines; a choice is written
    // to the material group at once, Esc leaves the cell as it was.
    void aLineCodeChosenForAMaterialGroupIsWritten()
    {
        // The inner join returns no row while the group has no line, which is why the starting
        // value is expected as "<null>".
        const std::string linhaDoGrupo = "SELECT L.CODIGO_LINHA FROM KORVA_MAT.GRUPO G JOIN KORVA_VEN.LINHA L ON "
                                         "L.SEQUENCIAL_LINHA = G.SEQUENCIAL_LINHA WHERE G.CODIGO_FAMILIA = 3 AND G.CODIGO_GRUPO = 2";
        QCOMPARE(m->text(linhaDoGrupo), QStringLiteral("<null>"));
        QString sqlEsc;
        QString falha;
        QStringList aposEsc;
        QStringList aposEscolha;
        QString gravada;
        alter(QStringLiteral("1"), [&](QWidget *detail) {
            auto *grade = Module::find(detail, QStringLiteral("grdMateriaisBRC"))->findChild<QTreeView *>();
            QVERIFY(grade);
            Module::reveal(grade);
            QAbstractItemModel *model = grade->model();
            const int codigoLinha = Module::columnTitled(model, QStringLiteral("Código"), 2);
            // The cell is searched for again at every use, by family 3 in column 0 and group 2 in
            // column 2. A stored index could be out of date after a choice has changed the model.
            const auto celula = [&] {
                for (int r = 0; r < model->rowCount(); ++r) {
                    if (model->index(r, 0).data().toString() == "3" && model->index(r, 2).data().toString() == "2") {
                        return model->index(r, codigoLinha);
                    }
                }
                return QModelIndex();
            };
            const auto linha = [&] {
                const QModelIndex i = celula();
                // The code and the description in the column after it, so the test sees both
                // change together. An invalid index gives two empty strings.
                return QStringList{i.data().toString(), i.siblingAtColumn(codigoLinha + 1).data().toString()};
            };
            // The cell's button lies at its right end.
            const auto clicaBotao = [&] {
                const QModelIndex i = celula();
                // Scrolled into view first, since visualRect is relative to the viewport and the
                // click has to fall inside it. With a right edge at 199 it lands at x = 195.
                grade->scrollTo(i);
                const QRect r = grade->visualRect(i);
                QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.right() - 4, r.center().y()));
            };
            // Without this check a missing row would look like the empty cell that is expected
            // after Esc.
            QVERIFY(celula().isValid());
            m->when(kPesquisa5, [&](QWidget *search) {
                sqlEsc = Module::statement(search);
                Module::press(search, Qt::Key_Escape);
            });
            clicaBotao();
            aposEsc = linha();
            // Via::F3 means that the row is taken with Enter, though the search was opened by the
            // cell's button. The code is text and keeps its leading zero.
            m->when(kPesquisa5, [&](QWidget *search) { falha = escolhe(search, QStringLiteral("Código"), "02", Via::F3); });
            clicaBotao();
            aposEscolha = linha();
            // Read while the detail screen is still open, so the value can only come from a write
            // made at the moment of the choice.
            gravada = m->text(linhaDoGrupo);
        });
        QVERIFY2(sqlEsc.contains(QLatin1String("FROM KORVA_VEN.LINHA l ORDER BY l.codigo_linha")), qPrintable(sqlEsc));
        QCOMPARE(aposEsc, (QStringList{QString(), QString()}));
        QVERIFY2(falha.isEmpty(), qPrintable(falha));
        QCOMPARE(aposEscolha, (QStringList{"02", m->text("SELECT DESCRICAO FROM KORVA_VEN.LINHA WHERE CODIGO_LINHA = '02'")}));
        QCOMPARE(gravada, QStringLiteral("02"));
        // Written at once: leaving the screen without saving keeps it.
        QCOMPARE(m->text(linhaDoGrupo), QStringLiteral("02"));
    }
};

ACCEPTANCE_MAIN(LookupsTest)

#include "lookupstest.moc"
