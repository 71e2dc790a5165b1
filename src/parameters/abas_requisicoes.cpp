/*
 * Builds three pages of the parameters screen (requisitions, energy invoice and BRC rule) and
 * keeps their controls consistent with the parameter row. The constructor creates the queries,
 * then the widgets bound to them or to the shared row lista_.Q_Parametros, and finally connects
 * the handlers and registers the steps that run when the screen opens. Click handlers enable or
 * lock dependent controls and clear fields of the shared row. The barcode list and the material
 * group list work apart from that row: they cache a change, and their before-post and after-post
 * hooks complete it and write it to the database.
 */
#include "abas_requisicoes.h"

#include "abas_gerais_controles.h"
#include "parametros_detalhe.h"
#include "parametros_lista.h"
#include "parametros_validacao.h"

#include <data/dataroutines.h>
#include <lookup/lookupmaterialfamiliagrupo.h>
#include <lookup/lookuppesquisaglobal5.h>
#include <toolkit/db/database.h>
#include <toolkit/db/datasource.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/db/updatesql.h>
#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uidialogs.h>
#include <toolkit/ui/uigridview.h>
#include <toolkit/ui/uiguard.h>
#include <toolkit/ui/uilayout.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace parametros {

using namespace controles;

namespace {

// The company's warehouses; the company code is a number of the company list, never typed.
QString empresaCondicao(double empresa)
{
    // Format 'f' with no decimals keeps the code a plain integer in the SQL. The default format
    // has six significant digits, so 1234567 would come out as 1.23457e+06.
    return QStringLiteral("CODIGO_EMPRESA = ") + QString::number(empresa, 'f', 0);
}

// Describes a warehouse lookup of the chosen company. The search list and the condition for a
// typed code both filter on CODIGO_EMPRESA and read the same view, and they must stay in step: a
// warehouse offered by the list has to pass the condition as well, or choosing it would end in the
// "não localizado" message.
CampoPesquisa almoxarifado(const char *edit, const char *coluna, const char *botao, const char *descricao)
{
    CampoPesquisa c;
    c.edit = QLatin1String(edit);
    c.coluna = QLatin1String(coluna);
    c.botao = QLatin1String(botao);
    c.pesquisa = [](double empresa) {
        return QStringLiteral("SELECT A.CODIGO_ALMOXARIFADO \"Código\", A.NOME \"Descrição\" "
                              "FROM KORVA_MAT.V_ALMOXARIFADO A WHERE A.CODIGO_EMPRESA = ")
               + QString::number(empresa, 'f', 0);
    };
    c.forma = FormaSaida::B;
    c.fonte = QStringLiteral("KORVA_MAT.V_ALMOXARIFADO");
    c.chave = QStringLiteral("CODIGO_ALMOXARIFADO");
    c.condicao = empresaCondicao;
    c.preenche = {{QStringLiteral("NOME"), QLatin1String(descricao)}};
    c.limpaCodigo = true;
    c.mensagem = QStringLiteral("Atenção! Almoxarifado não localizado. Por favor verifique!");
    return c;
}

// A BRC lookup reads the identifier and the description together by the typed code.
CampoPesquisa bloqueioBRC(const char *edit, const char *coluna, const char *botao, const QString &fonte,
                          const QString &chave, const QString &condicao, const QString &id, const char *colunaId,
                          const char *descricao, const QString &mensagem)
{
    CampoPesquisa c;
    c.edit = QLatin1String(edit);
    c.coluna = QLatin1String(coluna);
    c.botao = QLatin1String(botao);
    // The captures are copies because the lambda is kept in the returned structure and outlives
    // this function's reference parameters. For the sector lookup the text becomes SELECT
    // CODIGO_SETOR "Código", DESCRICAO "Descrição" FROM KORVA_PCP.SETOR_INDUSTRIA WHERE ATIVO = 1.
    c.pesquisa = [=](double) {
        return QStringLiteral("SELECT %1 \"Código\", DESCRICAO \"Descrição\" FROM %2 WHERE %3").arg(chave, fonte, condicao);
    };
    c.forma = FormaSaida::B;
    c.fonte = fonte;
    c.chave = chave;
    // The company argument is ignored: sectors and blocking reasons are filtered by their own
    // condition, not by company. The same text serves the search list above, so a code that can be
    // picked can also be typed.
    c.condicao = [condicao](double) { return condicao; };
    // Two columns of the row are filled from one match: the internal identifier and the
    // description. The code the user types lives in a third column, c.coluna, so clearing a BRC
    // lookup means clearing all three, as ckbEnviaItensRecepcionadosControleQualidadeClick does.
    c.preenche = {{id, QLatin1String(colunaId)}, {QStringLiteral("DESCRICAO"), QLatin1String(descricao)}};
    c.mensagem = mensagem;
    return c;
}

// Columns are found by their name and not by a fixed position, so the column lists of the two
// grids can be reordered without touching the handlers.
int colunaDe(const tk::GridView *grade, const QString &nome)
{
    return grade->dataModel()->columnOf(nome);
}

}  // namespace

// The first and third arguments must equal the object names given to the edits and buttons in
// montaRequisicoes and montaNormativaBRC, and the column names must equal the fields those edits
// and labels are bound to. They are plain strings, so a rename on one side alone still compiles.
std::vector<CampoPesquisa> CamposPesquisaRequisicoes()
{
    return {
        almoxarifado("edtAlmoxarifadoReserva", "ALMOXARIFADO_RESERVA", "btnAlmoxarifadoReserva",
                     "DESCRICAO_ALMOXARIFADO_RESERVA"),
        almoxarifado("edtAlmoxarifadoRecepcao", "ALMOXARIFADO_RECEP_MATERIAL", "btnAlmoxarifadoRecepcao",
                     "DESC_ALMOXARIFADO_RECEPCAO"),
        bloqueioBRC("edtSetorResponsavelBRC", "CODIGO_BRC_BLOQ_REC_SETOR", "btnSetorResponsavelBRC",
                    QStringLiteral("KORVA_PCP.SETOR_INDUSTRIA"), QStringLiteral("CODIGO_SETOR"), QStringLiteral("ATIVO = 1"),
                    QStringLiteral("ID_SETOR_INDUSTRIA"), "BRC_BLOQUEIO_RECEPCAO_SETOR", "DESCRICAO_BRC_BLOQ_REC_SETOR",
                    QStringLiteral("Atenção! Setor Responsável não localizado. Por favor verifique!")),
        bloqueioBRC("edtMotivoBloqueioBRC", "CODIGO_BRC_BLOQ_REC_MOTIVO", "btnMotivoBloqueioBRC",
                    QStringLiteral("KORVA_PCP.MOTIVO_BLOQUEIO"), QStringLiteral("CODIGO_MOTIVO_BLOQUEIO"),
                    QStringLiteral("ATIVO = 1 AND TIPO = 'B'"), QStringLiteral("ID_MOTIVO_BLOQUEIO"),
                    "BRC_BLOQUEIO_RECEPCAO_MOTIVO", "DESCRICAO_BRC_BLOQ_REC_MOTIVO",
                    QStringLiteral("Atenção! Motivo Bloqueio não localizado. Por favor verifique!")),
    };
}

// Turns "hh:mm" into a fraction of a day. "06:30" gives 6 / 24 = 0.25 plus 30 / 24 / 60 =
// 0.0208333, so 0.2708333. Unreadable text gives 0, the same value as "00:00", so the caller has
// to check the text beforehand if it needs to tell them apart.
double ConverteHorasEmNumero(const QString &texto)
{
    // The user's locale is tried first and the C locale is the fallback. Trimming lets a
    // blank-padded hour such as " 6" be read as 6.
    const auto numero = [](const QString &parte, bool &ok) {
        const QString limpo = parte.trimmed();
        double valor = QLocale().toDouble(limpo, &ok);
        if (!ok) {
            valor = QLocale::c().toDouble(limpo, &ok);
        }
        return valor;
    };
    bool okHoras = false;
    bool okMinutos = false;
    // The parts are taken by position: characters 0 and 1 are the hours, 3 and 4 the minutes, with
    // the separator skipped at 2. An unpadded "6:30" would yield "6:" as the hours, fail to parse
    // and return 0.
    const double horas = numero(texto.mid(0, 2), okHoras);
    const double minutos = numero(texto.mid(3, 2), okMinutos);
    if (!okHoras || !okMinutos) {
        return 0;
    }
    return minutos / 24 / 60 + horas / 24;
}

AbasRequisicoes::AbasRequisicoes(TF_Parametros_Materiais_Detalhe &tela, TF_Parametros_Materiais &lista)
    : QObject(&tela)
    , tela_(tela)
    , lista_(lista)
    , ds_(lista.DS_Parametros)
{
    setObjectName(QStringLiteral("AbasRequisicoes"));
    // The data objects come first because the page builders hand their data sources to the grids
    // and combo boxes. The connections further down need the widgets, so they come after all the
    // builders.
    criaDados();
    montaRequisicoes();
    montaNotaEnergia();
    montaNormativaBRC();
    // The lookup entries refer to edits and buttons by object name, so they are handed over once
    // the pages holding those widgets have been built.
    tela.CamposPesquisa->adiciona(CamposPesquisaRequisicoes());

    connect(DBCheckBox10, &tk::DBCheckBox::onClick, this, tk::guarded([this] { DBCheckBox10Click(); }));
    connect(ckbGerarReservaMateriaisExecucaoPreventivas, &tk::DBCheckBox::onClick, this,
            tk::guarded([this] { ckbGerarReservaMateriaisExecucaoPreventivasClick(); }));
    // Leaving the time edit is registered with the screen instead of being connected to a signal
    // here, unlike the click handlers around it.
    tela.RegistraOnExit(edtHoraExecucaoJobReserva, [this] { edtHoraExecucaoJobReservaExit(); });
    connect(cbUtilizaSaidaMateriaisLeituraCodBarras, &tk::DBCheckBox::onClick, this,
            tk::guarded([this] { cbUtilizaSaidaMateriaisLeituraCodBarrasClick(); }));
    connect(btnIncluiMaterialLeituraCodBarrasObrigatorio, &QToolButton::clicked, this,
            tk::guarded([this] { btnIncluiMaterialLeituraCodBarrasObrigatorioClick(); }));
    connect(btnExcluiMaterialLeituraCodBarrasObrigatorio, &QToolButton::clicked, this,
            tk::guarded([this] { btnExcluiMaterialLeituraCodBarrasObrigatorioClick(); }));
    connect(chkUtilizaBRC, &tk::DBCheckBox::onClick, this, tk::guarded([this] { chkUtilizaBRCClick(); }));
    connect(ckbEnviaItensRecepcionadosControleQualidade, &tk::DBCheckBox::onClick, this,
            tk::guarded([this] { ckbEnviaItensRecepcionadosControleQualidadeClick(); }));
    connect(btnAlterarConfiguracoes, &QToolButton::clicked, this, tk::guarded([this] { btnAlterarConfiguracoesClick(); }));
    // Clicks on buttons of other columns are ignored. The clicked row is made current first,
    // because the handler edits the query's current record and would otherwise change whichever
    // group was selected before.
    connect(grdMateriaisBRC, &tk::GridView::buttonClicked, this, tk::guarded([this](int coluna, int linha) {
                if (coluna == colunaCodigoLinha()) {
                    grdMateriaisBRC->dataModel()->setCurrentRow(linha);
                    grdMateriaisBRCCodigoLinhaPropertiesButtonClick();
                }
            }));

    // Sets only the look of the days edit. DBCheckBox10Click cannot do this job for a row that is
    // merely browsed, since it returns at once then, and it also asks a question and may write 0
    // into the days.
    tela.AdicionaPassoAbertura(6, [this] {
        const bool marcado = DBCheckBox10->isChecked();
        DBEdit20->setEnabled(marcado);
        pinta(DBEdit20, marcado ? Fundo::Janela : Fundo::Menu);
    });
    // Closing before opening makes each opening of the screen read the two lists afresh. They feed
    // the combo boxes of the energy invoice page.
    tela.AdicionaPassoAbertura(9, [this] {
        qryTipoLigacao->close();
        qryTipoLigacao->open();
        qryGrupoTensao->close();
        qryGrupoTensao->open();
    });
    tela.AdicionaPassoAbertura(12, [this] { ckbGerarReservaMateriaisExecucaoPreventivasClick(); });
    // The group list depends on the company, so it is loaded here and again after a company has
    // been chosen, by the callback registered below.
    tela.AdicionaPassoAbertura(13, [this] { abreMateriaisBRC(); });
    tela.AdicionaPassoAbertura(14, [this] {
        chkUtilizaBRCClick();
        ckbEnviaItensRecepcionadosControleQualidadeClick();
    });
    // Fills the drop-down of the type column from the same query that
    // Q_MaterialSaidaCodBarrasBeforePost later searches. The query is left open on purpose of that
    // search: if it were closed after the loop, a chosen description would no longer be turned
    // into its type.
    tela.AdicionaPassoAbertura(17, [this] {
        Q_TipoCodBarras->close();
        Q_TipoCodBarras->open();
        QStringList tipos;
        for (Q_TipoCodBarras->first(); !Q_TipoCodBarras->eof(); Q_TipoCodBarras->next()) {
            tipos << Q_TipoCodBarras->fieldByName(QStringLiteral("DESCRICAO"))->asString();
        }
        grdMateriaisLeituraCodBarras->dataModel()->column(colunaTipoCodigoBarras()).pickList = tipos;
        abreCodigoBarras();
    });
    // Takes the state from the stored field and not from the check box. The value 1 means that
    // barcode reading is on; a null or any other value locks the list and its buttons.
    tela.AdicionaPassoAbertura(18, [this] {
        HabilitaLeituraCodBarras(lista_.Q_Parametros->fieldByName(QStringLiteral("CODIGO_BARRAS_SAIDA_MATERIAL"))->asFloat() == 1);
    });
    tela.AdicionaAposEscolhaEmpresa([this] { abreMateriaisBRC(); });
    tela.AdicionaAoEntrarAba(tela.tsNormativaBRC, [this] { PageControlBRC->setCurrentIndex(0); });
    tela.AdicionaAoEntrarAba(tela.tsRequisicoes, [this] { expandeCodigoBarras(); });
}

void AbasRequisicoes::criaDados()
{
    Q_MaterialSaidaCodBarras = nomeado(new tk::Query(&tela_), QStringLiteral("Q_MaterialSaidaCodBarras"));
    Q_MaterialSaidaCodBarras->setDatabaseName(QStringLiteral("Data_Base"));
    Q_MaterialSaidaCodBarras->setSql(
        {QStringLiteral("SELECT MS.ID_MATERIAL_SAIDA_CODBARRAS, MS.CODIGO_EMPRESA, MS.CODIGO_MATERIAL, MS.TIPO_CODIGO_BARRA,"),
         // The grid shows the type's description; a choice there is turned back into the type
         // before the row is posted.
         QStringLiteral("       DECODE(MS.TIPO_CODIGO_BARRA, 0, 'Simples', 1, 'Prefixo 2') DESC_TIPO_CODIGO_BARRA,"),
         QStringLiteral("       VM.NOME, VM.CODIGO_FAMILIA, VM.FAMILIA, VM.CODIGO_GRUPO, VM.GRUPO"),
         QStringLiteral("  FROM korva_mat.material_saida_codbarras MS"),
         QStringLiteral("  JOIN KORVA_MAT.V_MATERIAL VM ON VM.CODIGO_MATERIAL = MS.CODIGO_MATERIAL"),
         QStringLiteral(" WHERE MS.CODIGO_EMPRESA = :codigo_empresa"),
         QStringLiteral(" ORDER BY VM.CODIGO_FAMILIA, VM.CODIGO_GRUPO, MS.CODIGO_MATERIAL")});
    // With cached updates a post or a deletion stays in memory until applyUpdates() sends it
    // through the update object. The hooks set below do that straight away, so a row of this list
    // is not left waiting for the parameter row to be saved.
    Q_MaterialSaidaCodBarras->setCachedUpdates(true);
    UP_MaterialSaidaCodBarras = nomeado(new tk::UpdateSql(&tela_), QStringLiteral("UP_MaterialSaidaCodBarras"));
    // The type needs the extra null branch because in SQL a comparison of null with null is not
    // true. Without it a row read with no type could never match its own old values, and its
    // update would look like a conflict.
    UP_MaterialSaidaCodBarras->setModifySql(
        {QStringLiteral("UPDATE korva_mat.material_saida_codbarras"),
         QStringLiteral("   SET ID_MATERIAL_SAIDA_CODBARRAS = :ID_MATERIAL_SAIDA_CODBARRAS,"),
         QStringLiteral("       CODIGO_EMPRESA = :CODIGO_EMPRESA,"),
         QStringLiteral("       CODIGO_MATERIAL = :CODIGO_MATERIAL,"),
         QStringLiteral("       TIPO_CODIGO_BARRA = :TIPO_CODIGO_BARRA"),
         QStringLiteral(" WHERE ID_MATERIAL_SAIDA_CODBARRAS = :OLD_ID_MATERIAL_SAIDA_CODBARRAS"),
         QStringLiteral("   AND CODIGO_EMPRESA = :OLD_CODIGO_EMPRESA"),
         // The row as it was read, so that a change another user made since is not overwritten.
         QStringLiteral("   AND CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL"),
         QStringLiteral("   AND (TIPO_CODIGO_BARRA = :OLD_TIPO_CODIGO_BARRA OR (TIPO_CODIGO_BARRA IS NULL AND :OLD_TIPO_CODIGO_BARRA IS NULL))")});
    UP_MaterialSaidaCodBarras->setInsertSql(
        {QStringLiteral("INSERT INTO korva_mat.material_saida_codbarras"),
         QStringLiteral("  (ID_MATERIAL_SAIDA_CODBARRAS, CODIGO_EMPRESA, CODIGO_MATERIAL, TIPO_CODIGO_BARRA)"),
         QStringLiteral("VALUES (:ID_MATERIAL_SAIDA_CODBARRAS, :CODIGO_EMPRESA, :CODIGO_MATERIAL, :TIPO_CODIGO_BARRA)")});
    UP_MaterialSaidaCodBarras->setDeleteSql({QStringLiteral("DELETE FROM korva_mat.material_saida_codbarras"),
                                             QStringLiteral(" WHERE ID_MATERIAL_SAIDA_CODBARRAS = :OLD_ID_MATERIAL_SAIDA_CODBARRAS"),
                                             QStringLiteral("   AND CODIGO_EMPRESA = :OLD_CODIGO_EMPRESA"),
                                             QStringLiteral("   AND CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL")});
    Q_MaterialSaidaCodBarras->setUpdateObject(UP_MaterialSaidaCodBarras);
    // The order of the hooks matters: before the post the description is translated into the type,
    // and after it the row is written. Written without the translation, the row would keep its old
    // type, as the description is a computed column that the update does not store.
    Q_MaterialSaidaCodBarras->beforePost = [this](tk::Query &) { Q_MaterialSaidaCodBarrasBeforePost(); };
    Q_MaterialSaidaCodBarras->afterPost = [this](tk::Query &) { Q_MaterialSaidaCodBarrasAfterPost(); };
    Q_MaterialSaidaCodBarras->afterDelete = [this](tk::Query &) { Q_MaterialSaidaCodBarrasAfterDelete(); };
    DS_MaterialSaidaCodBarras = nomeado(new tk::DataSource(&tela_), QStringLiteral("DS_MaterialSaidaCodBarras"));
    DS_MaterialSaidaCodBarras->setDataSet(Q_MaterialSaidaCodBarras);

    // These numbers and descriptions repeat the DECODE of the list query above and must stay
    // identical to it. A new type has to be added in both places, otherwise the grid would show it
    // as blank or could not offer it.
    Q_TipoCodBarras = nomeado(new tk::Query(&tela_), QStringLiteral("Q_TipoCodBarras"));
    Q_TipoCodBarras->setDatabaseName(QStringLiteral("Data_Base"));
    Q_TipoCodBarras->setSql({QStringLiteral("SELECT 0 CODIGO, 'Simples' DESCRICAO FROM DUAL"),
                             QStringLiteral("UNION"),
                             QStringLiteral("SELECT 1 CODIGO, 'Prefixo 2' DESCRICAO FROM DUAL")});
    DS_TipoCodBarras = nomeado(new tk::DataSource(&tela_), QStringLiteral("DS_TipoCodBarras"));
    DS_TipoCodBarras->setDataSet(Q_TipoCodBarras);

    qryTipoLigacao = nomeado(new tk::Query(&tela_), QStringLiteral("qryTipoLigacao"));
    qryTipoLigacao->setDatabaseName(QStringLiteral("Data_Base"));
    qryTipoLigacao->setSql({QStringLiteral("SELECT * FROM KORVA_FIS.V_TIPO_LIGACAO ORDER BY CODIGO")});
    dsTipoLigacao = nomeado(new tk::DataSource(&tela_), QStringLiteral("dsTipoLigacao"));
    dsTipoLigacao->setDataSet(qryTipoLigacao);
    qryGrupoTensao = nomeado(new tk::Query(&tela_), QStringLiteral("qryGrupoTensao"));
    qryGrupoTensao->setDatabaseName(QStringLiteral("Data_Base"));
    qryGrupoTensao->setSql({QStringLiteral("SELECT * FROM KORVA_FIS.V_GRUPO_TENSAO ORDER BY CODIGO")});
    dsGrupoTensao = nomeado(new tk::DataSource(&tela_), QStringLiteral("dsGrupoTensao"));
    dsGrupoTensao->setDataSet(qryGrupoTensao);

    Q_MateriaisBRC = nomeado(new tk::Query(&tela_), QStringLiteral("Q_MateriaisBRC"));
    Q_MateriaisBRC->setDatabaseName(QStringLiteral("Data_Base"));
    // The outer join keeps groups that have no product line yet. They appear with an empty
    // CODIGO_LINHA, which is what lets the user give them one. SEQUENCIAL_LINHA is selected from
    // the group itself, since that is the column the update writes.
    Q_MateriaisBRC->setSql(
        {QStringLiteral("SELECT G.CODIGO_FAMILIA, F.NOME DESCRICAO_FAMILIA, G.CODIGO_GRUPO, G.NOME DESCRICAO_GRUPO,"),
         QStringLiteral("       L.CODIGO_LINHA, L.DESCRICAO DESCRICAO_LINHA, G.SEQUENCIAL_LINHA"),
         QStringLiteral("  FROM KORVA_MAT.GRUPO G"),
         QStringLiteral("  JOIN KORVA_MAT.FAMILIA F ON F.CODIGO_FAMILIA = G.CODIGO_FAMILIA"),
         QStringLiteral("  LEFT OUTER JOIN KORVA_VEN.LINHA L ON L.SEQUENCIAL_LINHA = G.SEQUENCIAL_LINHA"),
         QStringLiteral(" WHERE G.ATIVO = 1"),
         // Only the groups in use by the company: an available material of the group kept in one
         // of its warehouses (the material's own, else its family's). Written as two lookups that
         // start from the company's warehouses, so a catalogue's groups are not read material by
         // material (IX_MATERIAL_ALMOXARIFADO answers each in one seek).
         QStringLiteral("   AND (EXISTS (SELECT 1"),
         QStringLiteral("                  FROM KORVA_MAT.ALMOXARIFADO A, KORVA_MAT.MATERIAL M"),
         QStringLiteral("                 WHERE A.CODIGO_EMPRESA = :codigo_empresa"),
         QStringLiteral("                   AND M.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO"),
         QStringLiteral("                   AND M.CODIGO_FAMILIA = G.CODIGO_FAMILIA"),
         QStringLiteral("                   AND M.CODIGO_GRUPO = G.CODIGO_GRUPO"),
         QStringLiteral("                   AND M.SITUACAO = 'D')"),
         QStringLiteral("        OR EXISTS (SELECT 1"),
         QStringLiteral("                     FROM KORVA_MAT.ALMOXARIFADO A, KORVA_MAT.MATERIAL M"),
         QStringLiteral("                    WHERE A.CODIGO_EMPRESA = :codigo_empresa"),
         QStringLiteral("                      AND A.CODIGO_ALMOXARIFADO = F.CODIGO_ALMOXARIFADO"),
         QStringLiteral("                      AND M.CODIGO_ALMOXARIFADO IS NULL"),
         QStringLiteral("                      AND M.CODIGO_FAMILIA = G.CODIGO_FAMILIA"),
         QStringLiteral("                      AND M.CODIGO_GRUPO = G.CODIGO_GRUPO"),
         QStringLiteral("                      AND M.SITUACAO = 'D'))"),
         QStringLiteral(" ORDER BY G.CODIGO_FAMILIA, G.CODIGO_GRUPO")});
    Q_MateriaisBRC->setCachedUpdates(true);
    upd_MateriaisBRC = nomeado(new tk::UpdateSql(&tela_), QStringLiteral("upd_MateriaisBRC"));
    // Only the group's link to its line is written; the line's code and description come from the
    // join. The key is family and group without a company, so a change made here is seen by every
    // company that lists the group. Comparing the old link detects a change made by someone else
    // meanwhile, and the null branch covers a group that had no line.
    upd_MateriaisBRC->setModifySql({QStringLiteral("UPDATE KORVA_MAT.GRUPO"),
                                    QStringLiteral("   SET SEQUENCIAL_LINHA = :SEQUENCIAL_LINHA"),
                                    QStringLiteral(" WHERE CODIGO_GRUPO = :OLD_CODIGO_GRUPO"),
                                    QStringLiteral("   AND CODIGO_FAMILIA = :OLD_CODIGO_FAMILIA"),
                                    QStringLiteral("   AND (SEQUENCIAL_LINHA = :OLD_SEQUENCIAL_LINHA"),
                                    QStringLiteral("        OR (SEQUENCIAL_LINHA IS NULL AND :OLD_SEQUENCIAL_LINHA IS NULL))")});
    Q_MateriaisBRC->setUpdateObject(upd_MateriaisBRC);
    // The before-post hook resolves the line code into SEQUENCIAL_LINHA, and the after-post hook
    // writes it and rereads the list. Both run for a post from the grid as well as for the one
    // made by the search button.
    Q_MateriaisBRC->beforePost = [this](tk::Query &) { Q_MateriaisBRCBeforePost(); };
    Q_MateriaisBRC->afterPost = [this](tk::Query &) { Q_MateriaisBRCAfterPost(); };
    dsMateriaisBRC = nomeado(new tk::DataSource(&tela_), QStringLiteral("dsMateriaisBRC"));
    dsMateriaisBRC->setDataSet(Q_MateriaisBRC);
}

void AbasRequisicoes::montaRequisicoes()
{
    // The page is stacked from top to bottom: badge and voucher boxes, automatic cancellation, the
    // reservation group with its job, and the barcode group. The barcode group has the stretch
    // factor and takes the spare height, because it holds a list.
    QWidget *p = tela_.tsRequisicoes;
    auto *coluna = new QVBoxLayout(p);

    ckbUtilizaLeituraCracha = caixa(p, ds_, QStringLiteral("ckbUtilizaLeituraCracha"), QStringLiteral("Utiliza Leitura Cracha"),
                                    QStringLiteral("UTILIZA_LEITURA_CRACHA"));
    ckbImprimeValeFuncionario = caixa(p, ds_, QStringLiteral("ckbImprimeValeFuncionario"),
                                      QStringLiteral("Imprime Vale Funcionário na Saída do Material"),
                                      QStringLiteral("IMPRIME_VALE_FUNCIONARIO"));
    coluna->addWidget(ckbUtilizaLeituraCracha);
    coluna->addWidget(ckbImprimeValeFuncionario);

    auto *cancelar = new QHBoxLayout;
    DBCheckBox10 = caixa(p, ds_, QStringLiteral("DBCheckBox10"), QStringLiteral("Cancelar Requisições Pendentes após"),
                         QStringLiteral("CANCELAR_REQUISICAO_AUTOMATIC"));
    DBEdit20 = edicao(p, ds_, QStringLiteral("DBEdit20"), QStringLiteral("DIAS_REQUISICAO"));
    // Three characters limit the waiting time to 999 days.
    DBEdit20->setMaxLength(3);
    DBEdit20->setFixedWidth(40);
    cancelar->addWidget(DBCheckBox10);
    cancelar->addWidget(DBEdit20);
    cancelar->addWidget(legenda(p, QStringLiteral("lblDiasRequisicao"), QStringLiteral("dias")));
    cancelar->addStretch(1);
    coluna->addLayout(cancelar);

    // The reservation box lies on the group's top edge, as its caption.
    ckbGerarReservaMateriaisExecucaoPreventivas = caixa(p, ds_, QStringLiteral("ckbGerarReservaMateriaisExecucaoPreventivas"),
                                                        QStringLiteral("Gerar Reserva Materiais para Execução Preventivas"),
                                                        QStringLiteral("GERA_RESERVA_PREVENTIVA"));
    // The group has no title of its own: the check box created just above is placed on its edge by
    // setCaptionButton once the contents are complete.
    gbReservaPreventiva = nomeado(new QGroupBox(p), QStringLiteral("gbReservaPreventiva"));
    auto *reserva = new QGridLayout(gbReservaPreventiva);
    const CampoVisual almox = campoPesquisa(gbReservaPreventiva, ds_, QStringLiteral("edtAlmoxarifadoReserva"),
                                            QStringLiteral("ALMOXARIFADO_RESERVA"), QStringLiteral("btnAlmoxarifadoReserva"),
                                            QStringLiteral("DESCRICAO_ALMOXARIFADO_RESERVA"));
    edtAlmoxarifadoReserva = almox.edit;
    btnAlmoxarifadoReserva = almox.botao;
    poeNaGrade(reserva, 0,
               legenda(gbReservaPreventiva, QStringLiteral("lblAlmoxarifadoReserva"), QStringLiteral("Almoxarifado para Reservas")),
               almox);
    edtDiasExecucaoReserva = edicao(gbReservaPreventiva, ds_, QStringLiteral("edtDiasExecucaoReserva"),
                                    QStringLiteral("DIAS_EXECUCAO_RESERVA"));
    edtDiasExecucaoReserva->setFixedWidth(50);
    auto *dias = new QHBoxLayout;
    dias->addWidget(edtDiasExecucaoReserva);
    dias->addWidget(legenda(gbReservaPreventiva, QStringLiteral("lblDiasExecucao"), QStringLiteral("dias execução")));
    dias->addStretch(1);
    reserva->addWidget(legenda(gbReservaPreventiva, QStringLiteral("lblReservarAte"),
                               QStringLiteral("Reservar Materiais para Preventivas com até")),
                       1, 0);
    reserva->addLayout(dias, 1, 1);

    gbServicoReserva = nomeado(new QGroupBox(QStringLiteral("Serviço"), gbReservaPreventiva), QStringLiteral("gbServicoReserva"));
    auto *servico = new QGridLayout(gbServicoReserva);
    auto rotuloDado = [&](const QString &nome, const QString &coluna) {
        return ligado(nomeado(new tk::DBLabel(gbServicoReserva), nome), ds_, coluna);
    };
    // Number, last run and next run of the job are labels, so they are shown and cannot be typed.
    // The start time below is the one value of the job the user edits.
    txtNumeroJobReserva = rotuloDado(QStringLiteral("txtNumeroJobReserva"), QStringLiteral("NUMERO_JOB_RESERVA"));
    txtUltimaExecucaoReserva = rotuloDado(QStringLiteral("txtUltimaExecucaoReserva"), QStringLiteral("ULTIMA_EXEC_JOB_RESERVA"));
    txtProximaExecucaoReserva = rotuloDado(QStringLiteral("txtProximaExecucaoReserva"), QStringLiteral("PROXIMA_EXEC_JOB_RESERVA"));
    // The edit is bound to a text column, while its exit handler writes the numeric
    // HR_EXECUCAO_RESERVA. The mask puts the colon at the third position, which is where
    // ConverteHorasEmNumero expects it.
    edtHoraExecucaoJobReserva = ligado(nomeado(new tk::DBMaskEdit(QStringLiteral("!90:00;1; "), gbServicoReserva),
                                               QStringLiteral("edtHoraExecucaoJobReserva")),
                                       ds_, QStringLiteral("DESC_HR_EXECUCAO_JOB_RESERVA"));
    edtHoraExecucaoJobReserva->setFixedWidth(60);
    servico->addWidget(legenda(gbServicoReserva, QStringLiteral("lblIdJobReserva"), QStringLiteral("ID Job")), 0, 0);
    servico->addWidget(txtNumeroJobReserva, 0, 1);
    servico->addWidget(legenda(gbServicoReserva, QStringLiteral("lblUltimaExecucaoReserva"), QStringLiteral("Última Execução")), 0, 2);
    servico->addWidget(txtUltimaExecucaoReserva, 0, 3);
    servico->addWidget(legenda(gbServicoReserva, QStringLiteral("lblHorarioExecucaoReserva"), QStringLiteral("Horário Execução")), 1, 0);
    servico->addWidget(edtHoraExecucaoJobReserva, 1, 1);
    servico->addWidget(legenda(gbServicoReserva, QStringLiteral("lblProximaExecucaoReserva"), QStringLiteral("Próxima Execução")), 1, 2);
    servico->addWidget(txtProximaExecucaoReserva, 1, 3);
    servico->setColumnStretch(3, 1);
    reserva->addWidget(gbServicoReserva, 2, 0, 1, 2);
    tk::setCaptionButton(gbReservaPreventiva, ckbGerarReservaMateriaisExecucaoPreventivas);
    coluna->addWidget(gbReservaPreventiva);

    // This call creates both the check box and the group used by the next two lines, so it cannot
    // be moved below them.
    montaCodigoBarras(p);
    tk::setCaptionButton(gbLeituraCodBarras, cbUtilizaSaidaMateriaisLeituraCodBarras);
    coluna->addWidget(gbLeituraCodBarras, 1);
}

void AbasRequisicoes::montaCodigoBarras(QWidget *pai)
{
    cbUtilizaSaidaMateriaisLeituraCodBarras = caixa(pai, ds_, QStringLiteral("cbUtilizaSaidaMateriaisLeituraCodBarras"),
                                                    QStringLiteral("Utiliza Saída de Materiais com Leitura de Código de Barras"),
                                                    QStringLiteral("CODIGO_BARRAS_SAIDA_MATERIAL"));
    gbLeituraCodBarras = nomeado(new QGroupBox(pai), QStringLiteral("gbLeituraCodBarras"));
    auto *grupo = new QVBoxLayout(gbLeituraCodBarras);
    cbBloquearRequisicaoCodBarras = caixa(
        gbLeituraCodBarras, ds_, QStringLiteral("cbBloquearRequisicaoCodBarras"),
        QStringLiteral("Bloquear requisição caso Código de Barras lido seja de material não presente na Requisição"),
        QStringLiteral("BLOQUEAR_REQUISI_ERRO_LEITURA"));
    grupo->addWidget(cbBloquearRequisicaoCodBarras);

    gbMateriaisLeituraCodBarrasObrigatorio = nomeado(
        new QGroupBox(QStringLiteral(" Materiais com leitura de Código de Barras Obrigatória "), gbLeituraCodBarras),
        QStringLiteral("gbMateriaisLeituraCodBarrasObrigatorio"));
    auto *lista = new QHBoxLayout(gbMateriaisLeituraCodBarrasObrigatorio);
    grdMateriaisLeituraCodBarras = nomeado(new tk::GridView(gbMateriaisLeituraCodBarrasObrigatorio),
                                           QStringLiteral("grdMateriaisLeituraCodBarras"));
    grdMateriaisLeituraCodBarras->setDataSource(DS_MaterialSaidaCodBarras);
    auto coluna = [](const char *nome, const char *campo, const QString &titulo, bool visivel, bool somenteLeitura) {
        tk::GridColumn c;
        c.name = QLatin1String(nome);
        c.fieldName = QLatin1String(campo);
        c.title = titulo;
        c.visible = visivel;
        c.readOnly = somenteLeitura;
        return c;
    };
    // The type is the one column created as editable. HabilitaLeituraCodBarras later switches that
    // flag, and the choices of the drop-down are empty until opening step 17 has filled them.
    tk::GridColumn tipo = coluna("grdMateriaisLeituraCodBarrasTipo", "DESC_TIPO_CODIGO_BARRA",
                                 QStringLiteral("Tipo Código Barras"), true, false);
    tipo.kind = tk::GridColumn::Kind::DropDown;
    tipo.width = 150;
    // The material's whole name, as the picker that adds them shows it.
    tk::GridColumn material = coluna("grdMateriaisLeituraCodBarrasMaterial", "NOME", QStringLiteral("Material"), true, true);
    material.width = 380;
    // The columns with an empty title are hidden ones that carry the identifier, the company and
    // the codes of family and group. The other columns except the type are read-only because they
    // are joined data or the key of the row.
    grdMateriaisLeituraCodBarras->setColumns({
        coluna("grdMateriaisLeituraCodBarrasId", "ID_MATERIAL_SAIDA_CODBARRAS", QString(), false, true),
        coluna("grdMateriaisLeituraCodBarrasEmpresa", "CODIGO_EMPRESA", QString(), false, true),
        coluna("grdMateriaisLeituraCodBarrasCodigo", "CODIGO_MATERIAL", QStringLiteral("Código"), true, true),
        material,
        tipo,
        coluna("grdMateriaisLeituraCodBarrasCodigoFamilia", "CODIGO_FAMILIA", QString(), false, true),
        coluna("grdMateriaisLeituraCodBarrasFamilia", "FAMILIA", QStringLiteral("Família"), true, true),
        coluna("grdMateriaisLeituraCodBarrasCodigoGrupo", "CODIGO_GRUPO", QString(), false, true),
        coluna("grdMateriaisLeituraCodBarrasGrupo", "GRUPO", QStringLiteral("Grupo"), true, true),
    });
    // Rows are nested by family and, inside it, by group. The query orders by the codes of the
    // same two levels, which keeps the rows of one group together.
    grdMateriaisLeituraCodBarras->setGroupColumns({QStringLiteral("FAMILIA"), QStringLiteral("GRUPO")});
    grdMateriaisLeituraCodBarras->setAlternatingColors(QColor(Qt::white), QColor(0xF0, 0xF0, 0xF0));
    grdMateriaisLeituraCodBarras->setFooterCount(QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("0"));
    grdMateriaisLeituraCodBarras->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *botoes = new QVBoxLayout;
    btnIncluiMaterialLeituraCodBarrasObrigatorio = nomeado(new QToolButton(gbMateriaisLeituraCodBarrasObrigatorio),
                                                           QStringLiteral("btnIncluiMaterialLeituraCodBarrasObrigatorio"));
    btnIncluiMaterialLeituraCodBarrasObrigatorio->setText(QStringLiteral("+"));
    btnIncluiMaterialLeituraCodBarrasObrigatorio->setToolTip(
        QStringLiteral("Inclui Material com leitura de Código de Barras Obrigatória "));
    btnExcluiMaterialLeituraCodBarrasObrigatorio = nomeado(new QToolButton(gbMateriaisLeituraCodBarrasObrigatorio),
                                                           QStringLiteral("btnExcluiMaterialLeituraCodBarrasObrigatorio"));
    btnExcluiMaterialLeituraCodBarrasObrigatorio->setText(QStringLiteral("-"));
    btnExcluiMaterialLeituraCodBarrasObrigatorio->setToolTip(
        QStringLiteral("Exclui Material com leitura de Código de Barras Obrigatória "));
    botoes->addWidget(btnIncluiMaterialLeituraCodBarrasObrigatorio);
    botoes->addWidget(btnExcluiMaterialLeituraCodBarrasObrigatorio);
    botoes->addStretch(1);
    lista->addWidget(grdMateriaisLeituraCodBarras, 1);
    lista->addLayout(botoes);
    grupo->addWidget(gbMateriaisLeituraCodBarrasObrigatorio, 1);
}

void AbasRequisicoes::montaNotaEnergia()
{
    QWidget *p = tela_.tsNotaEnergia;
    auto *coluna = new QVBoxLayout(p);
    auto *grade = new QGridLayout;
    // The combo box stores the CODIGO of the chosen entry in the given field of the parameter row
    // and shows its DESCRICAO. Both list queries must therefore supply these two columns.
    auto caixaLista = [&](const QString &nome, const QString &campo, tk::DataSource *lista) {
        auto *c = ligado(nomeado(new tk::DBLookupComboBox(p), nome), ds_, campo);
        c->setListSource(lista);
        c->setKeyField(QStringLiteral("CODIGO"));
        c->setListField(QStringLiteral("DESCRICAO"));
        c->setMinimumWidth(300);
        return c;
    };
    cmbTipoLigacao = caixaLista(QStringLiteral("cmbTipoLigacao"), QStringLiteral("CODIGO_TIPO_LIGACAO"), dsTipoLigacao);
    cmbGrupoTensao = caixaLista(QStringLiteral("cmbGrupoTensao"), QStringLiteral("CODIGO_GRUPO_TENSAO"), dsGrupoTensao);
    grade->addWidget(legenda(p, QStringLiteral("lblTipoLigacao"), QStringLiteral("Tipo Ligação")), 0, 0);
    grade->addWidget(cmbTipoLigacao, 0, 1, Qt::AlignLeft);
    grade->addWidget(legenda(p, QStringLiteral("lblGrupoTensao"), QStringLiteral("Grupo Tensão")), 1, 0);
    grade->addWidget(cmbGrupoTensao, 1, 1, Qt::AlignLeft);
    coluna->addLayout(grade);
    coluna->addStretch(1);
}

void AbasRequisicoes::montaNormativaBRC()
{
    QWidget *p = tela_.tsNormativaBRC;
    auto *coluna = new QVBoxLayout(p);
    chkUtilizaBRC = caixa(p, ds_, QStringLiteral("chkUtilizaBRC"),
                          QStringLiteral("Utiliza Normativa BRC na Rastreabilidade do Recebimento"),
                          QStringLiteral("UTILIZA_NORMATIVA_BRC"));
    coluna->addWidget(chkUtilizaBRC);
    PageControlBRC = nomeado(new QTabWidget(p), QStringLiteral("PageControlBRC"));
    coluna->addWidget(PageControlBRC, 1);
    // The two inner pages are created without a parent; addTab() makes them children of the tab
    // control, which then deletes them.
    tsConfiguracaoConversao = nomeado(new QWidget, QStringLiteral("tsConfiguracaoConversao"));
    tsRecepcaoMateriais = nomeado(new QWidget, QStringLiteral("tsRecepcaoMateriais"));
    PageControlBRC->addTab(tsConfiguracaoConversao, QStringLiteral("Configuração conversão Material para Produto"));
    PageControlBRC->addTab(tsRecepcaoMateriais, QStringLiteral("Recepção de Materiais Rastreados"));

    // ---- the product line of each material group
    auto *conversao = new QHBoxLayout(tsConfiguracaoConversao);
    grdMateriaisBRC = nomeado(new tk::GridView(tsConfiguracaoConversao), QStringLiteral("grdMateriaisBRC"));
    grdMateriaisBRC->setDataSource(dsMateriaisBRC);
    // Codes narrow, descriptions whole (the longest family name of the catalogue included); the
    // grid scrolls sideways when its page is narrower than them.
    auto coluna3 = [](const char *nome, const char *campo, const QString &titulo, int banda, int largura) {
        // Each column starts as read-only, including the line code. That one is unlocked by
        // chkUtilizaBRCClick when the BRC rule is in use.
        tk::GridColumn c;
        c.name = QLatin1String(nome);
        c.fieldName = QLatin1String(campo);
        c.title = titulo;
        c.readOnly = true;
        c.band = banda;
        c.width = largura;
        return c;
    };
    // The button in this cell opens the search for product lines; the constructor recognises it by
    // this column name.
    tk::GridColumn linha = coluna3("grdMateriaisBRCCodigoLinha", "CODIGO_LINHA", QStringLiteral("Código"), 2, 70);
    linha.kind = tk::GridColumn::Kind::Button;
    grdMateriaisBRC->setColumns({
        coluna3("grdMateriaisBRCCodigoFamilia", "CODIGO_FAMILIA", QStringLiteral("Código"), 0, 60),
        coluna3("grdMateriaisBRCDescricaoFamilia", "DESCRICAO_FAMILIA", QStringLiteral("Descrição"), 0, 280),
        coluna3("grdMateriaisBRCCodigoGrupo", "CODIGO_GRUPO", QStringLiteral("Código"), 1, 60),
        coluna3("grdMateriaisBRCDescricaoGrupo", "DESCRICAO_GRUPO", QStringLiteral("Descrição"), 1, 220),
        linha,
        coluna3("grdMateriaisBRCDescricaoLinha", "DESCRICAO_LINHA", QStringLiteral("Descrição"), 2, 170),
    });
    // Each band gives its title, its first column and its number of columns: 0 and 1 are the
    // family, 2 and 3 the group, 4 and 5 the product line. This has to agree with the order of the
    // columns above and with the band number each of them carries.
    grdMateriaisBRC->setBands({{QStringLiteral("Família"), 0, 2}, {QStringLiteral("Grupo"), 2, 2},
                               {QStringLiteral("Linha Produto"), 4, 2}});
    btnAlterarConfiguracoes = nomeado(new QToolButton(tsConfiguracaoConversao), QStringLiteral("btnAlterarConfiguracoes"));
    btnAlterarConfiguracoes->setText(QStringLiteral("Alterar Configurações"));
    btnAlterarConfiguracoes->setToolTip(QStringLiteral("Alterar Configurações"));
    auto *botoes = new QVBoxLayout;
    botoes->addWidget(btnAlterarConfiguracoes);
    botoes->addStretch(1);
    conversao->addWidget(grdMateriaisBRC, 1);
    conversao->addLayout(botoes);

    // ---- reception of traced materials
    QWidget *r = tsRecepcaoMateriais;
    auto *recepcao = new QVBoxLayout(r);
    auto *grade = new QGridLayout;
    const CampoVisual almox = campoPesquisa(r, ds_, QStringLiteral("edtAlmoxarifadoRecepcao"),
                                            QStringLiteral("ALMOXARIFADO_RECEP_MATERIAL"),
                                            QStringLiteral("btnAlmoxarifadoRecepcao"), QStringLiteral("DESC_ALMOXARIFADO_RECEPCAO"));
    edtAlmoxarifadoRecepcao = almox.edit;
    btnAlmoxarifadoRecepcao = almox.botao;
    poeNaGrade(grade, 0, legenda(r, QStringLiteral("lblAlmoxarifadoRecepcao"), QStringLiteral("Almoxarifado Recepção")), almox);
    recepcao->addLayout(grade);
    ckbEnviaItensRecepcionadosControleQualidade = caixa(
        r, ds_, QStringLiteral("ckbEnviaItensRecepcionadosControleQualidade"),
        QStringLiteral("Enviar itens recepcionados ao Controle de Qualidade"), QStringLiteral("BRC_CONTROLE_QUALIDADE"));
    recepcao->addWidget(ckbEnviaItensRecepcionadosControleQualidade);
    // Sector and reason form one group because they are enabled and cleared together, depending on
    // the quality control box above.
    gbBloqueioRecepcao = nomeado(new QGroupBox(r), QStringLiteral("gbBloqueioRecepcao"));
    auto *bloqueio = new QGridLayout(gbBloqueioRecepcao);
    const CampoVisual setor = campoPesquisa(gbBloqueioRecepcao, ds_, QStringLiteral("edtSetorResponsavelBRC"),
                                            QStringLiteral("CODIGO_BRC_BLOQ_REC_SETOR"), QStringLiteral("btnSetorResponsavelBRC"),
                                            QStringLiteral("DESCRICAO_BRC_BLOQ_REC_SETOR"));
    const CampoVisual motivo = campoPesquisa(gbBloqueioRecepcao, ds_, QStringLiteral("edtMotivoBloqueioBRC"),
                                             QStringLiteral("CODIGO_BRC_BLOQ_REC_MOTIVO"), QStringLiteral("btnMotivoBloqueioBRC"),
                                             QStringLiteral("DESCRICAO_BRC_BLOQ_REC_MOTIVO"));
    edtSetorResponsavelBRC = setor.edit;
    btnSetorResponsavelBRC = setor.botao;
    edtMotivoBloqueioBRC = motivo.edit;
    btnMotivoBloqueioBRC = motivo.botao;
    poeNaGrade(bloqueio, 0, legenda(gbBloqueioRecepcao, QStringLiteral("lblSetorResponsavel"), QStringLiteral("Setor Responsável")),
               setor);
    poeNaGrade(bloqueio, 1, legenda(gbBloqueioRecepcao, QStringLiteral("lblMotivoBloqueio"), QStringLiteral("Motivo Bloqueio")),
               motivo);
    recepcao->addWidget(gbBloqueioRecepcao);
    recepcao->addStretch(1);
}

int AbasRequisicoes::colunaTipoCodigoBarras() const
{
    return colunaDe(grdMateriaisLeituraCodBarras, QStringLiteral("grdMateriaisLeituraCodBarrasTipo"));
}

int AbasRequisicoes::colunaCodigoLinha() const
{
    return colunaDe(grdMateriaisBRC, QStringLiteral("grdMateriaisBRCCodigoLinha"));
}

// The flag is a plain member of the column, so the viewport is repainted explicitly to show the
// change. The flag also acts as the lock that the search button of the product line checks before
// it opens.
void AbasRequisicoes::editaveis(tk::GridView *grade, int coluna, bool editavel)
{
    grade->dataModel()->column(coluna).readOnly = !editavel;
    grade->view()->viewport()->update();
}

// Loads the groups of the company chosen on the screen. The query is closed first so that the new
// parameter value takes effect on opening. It also serves as the reload after a conflict.
void AbasRequisicoes::abreMateriaisBRC()
{
    Q_MateriaisBRC->close();
    Q_MateriaisBRC->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(tela_.EmpresaEscolhida());
    Q_MateriaisBRC->open();
}

void AbasRequisicoes::abreCodigoBarras()
{
    Q_MaterialSaidaCodBarras->close();
    Q_MaterialSaidaCodBarras->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(tela_.EmpresaEscolhida());
    Q_MaterialSaidaCodBarras->open();
}

void AbasRequisicoes::expandeCodigoBarras()
{
    // Expanding inside beginUpdate() and endUpdate() treats the many node changes as one update of
    // the grid.
    grdMateriaisLeituraCodBarras->beginUpdate();
    grdMateriaisLeituraCodBarras->expandAll();
    grdMateriaisLeituraCodBarras->endUpdate();
}

// Sends the cached changes, clears the cache and then commits, in that order: emptying the cache
// before the database has accepted the rows would lose them. On a conflict the barcode list is the
// one reloaded, whatever query was passed, so this method suits Q_MaterialSaidaCodBarras and no
// other list.
void AbasRequisicoes::gravaLista(tk::Query *lista)
{
    try {
        lista->applyUpdates();
    } catch (const tk::RecordConflictError &) {
        ConflitoNaLista(*lista, [this] { abreCodigoBarras(); });
        // The abort leaves by exception, so neither the cache is confirmed nor the transaction
        // committed after a conflict.
        tk::abort();
    }
    lista->commitUpdates();
    // The commit is made only when a transaction is open on the list's database.
    if (tk::Database *db = lista->database(); db && db->inTransaction()) {
        db->commit();
    }
}

// ---- "Requisições"

void AbasRequisicoes::DBCheckBox10Click()
{
    tk::Query *row = lista_.Q_Parametros;
    // Keeps the edit and the value in agreement: a locked edit is greyed and its days become 0, so
    // no waiting time stays behind for a cancellation that is switched off. When enabled, the edit
    // takes the focus if it can, ready for the number.
    const auto habilitaDias = [&](bool habilitado) {
        DBEdit20->setEnabled(habilitado);
        pinta(DBEdit20, habilitado ? Fundo::Janela : Fundo::Menu);
        if (habilitado) {
            if (podeFocar(DBEdit20)) {
                DBEdit20->setFocus();
            }
        } else {
            row->fieldByName(QStringLiteral("DIAS_REQUISICAO"))->setAsFloat(0);
        }
    };
    // The box also changes when a row is merely loaded. Without this test the question would
    // appear while browsing, and the days would be written to a row that is not in edit.
    if (!row->isEditing() || !tela_.isVisible()) {
        return;
    }
    if (DBCheckBox10->isChecked()) {
        const tk::MsgAnswer resposta = tk::messageDlg(
            QStringLiteral("As requisições não atendidas serão canceladas automaticamente a partir do próximo dia. "
                           "Confirma a operação ?"),
            tk::MsgType::Confirmation, tk::MsgButtons::YesNo);
        if (resposta == tk::MsgAnswer::Yes) {
            habilitaDias(true);
        } else {
            // A refusal takes the choice back in the field, using the box's own unchecked value,
            // so that the row does not keep an automatic cancellation the user declined.
            row->fieldByName(QStringLiteral("CANCELAR_REQUISICAO_AUTOMATIC"))->setAsString(DBCheckBox10->valueUnchecked());
            habilitaDias(false);
        }
    }
    // Unchecking the box comes straight here without a question: the days edit is locked and the
    // days are set to 0.
    habilitaDias(DBCheckBox10->isChecked());
}

void AbasRequisicoes::ckbGerarReservaMateriaisExecucaoPreventivasClick()
{
    if (!tela_.isVisible()) {
        return;
    }
    const bool marcado = ckbGerarReservaMateriaisExecucaoPreventivas->isChecked();
    // The edits become read-only with a button-coloured background instead of being disabled, and
    // their values stay in the row when the box is unchecked. The cast gives the list a single
    // element type, as the time edit is of a derived class.
    for (tk::DBEdit *e : {edtAlmoxarifadoReserva, edtDiasExecucaoReserva, static_cast<tk::DBEdit *>(edtHoraExecucaoJobReserva)}) {
        e->setReadOnly(!marcado);
        pinta(e, marcado ? Fundo::Janela : Fundo::Botao);
    }
    btnAlmoxarifadoReserva->setEnabled(marcado);
}

void AbasRequisicoes::edtHoraExecucaoJobReservaExit()
{
    // The text is checked and converted here because the edit itself works on another column.
    // "06:30" is stored as 0.2708333 of a day, and an edit left blank is stored as null, not as
    // midnight.
    tk::Field *hora = lista_.Q_Parametros->fieldByName(QStringLiteral("HR_EXECUCAO_RESERVA"));
    try {
        const QString texto = edtHoraExecucaoJobReserva->displayText();
        // With no digit typed the mask leaves just its colon between blanks, so trimming reduces
        // the text to ":".
        if (texto.trimmed() == QStringLiteral(":")) {
            hora->clear();
            return;
        }
        // The check must come before the conversion, which returns 0 for text it cannot read and
        // would silently store midnight. After the message the focus goes back to the edit, and
        // the abort stops whatever leaving it had started.
        if (!HoraValida(texto)) {
            tk::showMessage(QString::fromUtf8(kHoraInvalida));
            edtHoraExecucaoJobReserva->setFocus();
            tk::abort();
        }
        const double valor = ConverteHorasEmNumero(texto);
        // Writing only a different value leaves the row untouched when the user just passes
        // through the edit. The null test comes first so that "00:00", which converts to 0, is
        // still stored in a field that had no time.
        if (hora->isNull() || hora->asFloat() != valor) {
            hora->setAsFloat(valor);
        }
    } catch (const tk::Abort &) {
        throw;
    } catch (...) {
        hora->clear();
    }
}

void AbasRequisicoes::cbUtilizaSaidaMateriaisLeituraCodBarrasClick()
{
    HabilitaLeituraCodBarras(cbUtilizaSaidaMateriaisLeituraCodBarras->isChecked());
}

void AbasRequisicoes::HabilitaLeituraCodBarras(bool habilitado)
{
    // Everything that depends on barcode reading is switched here, both for a click and for
    // opening step 18, so the two cannot drift apart. Existing rows of the list are kept when
    // reading is switched off; they are just no longer editable.
    cbBloquearRequisicaoCodBarras->setEnabled(habilitado);
    editaveis(grdMateriaisLeituraCodBarras, colunaTipoCodigoBarras(), habilitado);
    btnIncluiMaterialLeituraCodBarrasObrigatorio->setEnabled(habilitado);
    btnExcluiMaterialLeituraCodBarrasObrigatorio->setEnabled(habilitado);
    // The group's title is greyed by its palette, since the group itself stays enabled and its
    // list can still be scrolled. Switching on again restores the application's text colour.
    QPalette p = gbMateriaisLeituraCodBarrasObrigatorio->palette();
    p.setColor(QPalette::WindowText, habilitado ? QApplication::palette().color(QPalette::WindowText) : QColor(Qt::gray));
    gbMateriaisLeituraCodBarrasObrigatorio->setPalette(p);
    if (habilitado) {
        return;
    }
    // A value loaded while the row is only browsed is shown as it is; the row is not put in
    // edit behind the user's back.
    tk::Query *row = lista_.Q_Parametros;
    tk::Field *bloquear = row->fieldByName(QStringLiteral("BLOQUEAR_REQUISI_ERRO_LEITURA"));
    // Blocking makes no sense without reading, so its flag is taken back too. The comparison
    // avoids changing a field that already holds the unchecked value.
    if (row->isEditing() && bloquear->asString() != cbBloquearRequisicaoCodBarras->valueUnchecked()) {
        bloquear->setAsString(cbBloquearRequisicaoCodBarras->valueUnchecked());
    }
}

void AbasRequisicoes::btnIncluiMaterialLeituraCodBarrasObrigatorioClick()
{
    // The guard runs on every way out, including a cancelled search and an exception, because
    // reopening the list would otherwise leave its groups collapsed.
    const auto expande = qScopeGuard([this] { expandeCodigoBarras(); });
    if (!TF_PesquisaMaterialFamiliaGrupo::Executa(&tela_)) {
        return;
    }
    tk::Query inclui;
    inclui.setDatabaseName(QStringLiteral("Data_Base"));
    // The chosen materials are read from the rows of KORVA.CLAUSULA_IN under key 1. DISTINCT sits
    // in an inner query because Oracle does not allow NEXTVAL in a select that uses it. Each
    // material starts with type 0, "Simples", which can be changed in the grid afterwards.
    inclui.setSql({QStringLiteral("INSERT INTO korva_mat.material_saida_codbarras"),
                   QStringLiteral("  (id_material_saida_codbarras, codigo_empresa, codigo_material, tipo_codigo_barra)"),
                   QStringLiteral("SELECT korva_mat.sq_material_saida_codbarras.NEXTVAL, :codigo_empresa, m.codigo_material, 0"),
                   QStringLiteral("  FROM (SELECT DISTINCT codigo_material"),
                   QStringLiteral("          FROM KORVA_MAT.MATERIAL"),
                   QStringLiteral("         WHERE codigo_material IN (SELECT numero FROM KORVA.CLAUSULA_IN WHERE chave = 1)) m")});
    inclui.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(tela_.EmpresaEscolhida());
    inclui.execSql();
    // The insert bypasses the list's own query and its cache, so the list has to be reopened to
    // show the new rows.
    Q_MaterialSaidaCodBarras->close();
    Q_MaterialSaidaCodBarras->open();
}

void AbasRequisicoes::btnExcluiMaterialLeituraCodBarrasObrigatorioClick()
{
    const auto expande = qScopeGuard([this] { expandeCodigoBarras(); });
    if (tk::messageDlg(QStringLiteral("Deseja excluir o registro?"), tk::MsgType::Confirmation, tk::MsgButtons::YesNo)
        != tk::MsgAnswer::Yes) {
        return;
    }
    // An empty list is left alone even after a Yes. Otherwise the deletion sets off the
    // after-delete hook, which writes and commits it at once, so there is no later step that could
    // undo it.
    if (!Q_MaterialSaidaCodBarras->isEmpty()) {
        Q_MaterialSaidaCodBarras->deleteRecord();
    }
}

void AbasRequisicoes::Q_MaterialSaidaCodBarrasBeforePost()
{
    // The grid offers the descriptions of the barcode types; the row stores the type.
    const QString escolhido = Q_MaterialSaidaCodBarras->fieldByName(QStringLiteral("DESC_TIPO_CODIGO_BARRA"))->asString();
    // For example "Prefixo 2" is found in the type list and sets TIPO_CODIGO_BARRA to 1. When the
    // description is empty or not in the list, the type keeps the value it had.
    if (Q_TipoCodBarras->isActive() && Q_TipoCodBarras->locate(QStringLiteral("DESCRICAO"), tk::Variant(escolhido))) {
        Q_MaterialSaidaCodBarras->fieldByName(QStringLiteral("TIPO_CODIGO_BARRA"))
            ->setValue(Q_TipoCodBarras->fieldByName(QStringLiteral("CODIGO"))->value());
    }
}

void AbasRequisicoes::Q_MaterialSaidaCodBarrasAfterPost()
{
    // An exception from here, such as the abort after a conflict, leaves the post that triggered
    // the hook, so code after that post does not run.
    gravaLista(Q_MaterialSaidaCodBarras);
}

void AbasRequisicoes::Q_MaterialSaidaCodBarrasAfterDelete()
{
    gravaLista(Q_MaterialSaidaCodBarras);
}

// ---- "Normativa BRC"

void AbasRequisicoes::chkUtilizaBRCClick()
{
    // While the screen is hidden nothing is switched or cleared. Once it is shown, turning the
    // rule on merely unlocks its controls, whereas turning it off also empties the settings that
    // depend on it.
    if (!tela_.isVisible()) {
        return;
    }
    const bool marcado = chkUtilizaBRC->isChecked();
    btnAlterarConfiguracoes->setEnabled(marcado);
    editaveis(grdMateriaisBRC, colunaCodigoLinha(), marcado);
    edtAlmoxarifadoRecepcao->setEnabled(marcado);
    btnAlmoxarifadoRecepcao->setEnabled(marcado);
    ckbEnviaItensRecepcionadosControleQualidade->setEnabled(marcado);
    if (marcado) {
        return;
    }
    tk::Query *row = lista_.Q_Parametros;
    // A browsed row keeps its stored values; just the controls are locked. The clearing below is
    // meant for a user who unchecks the box during an edit.
    if (!row->isEditing()) {
        return;
    }
    // The warehouse is cleared by code and not by typing, so the check that normally belongs to
    // the edit is called by hand.
    row->fieldByName(QStringLiteral("ALMOXARIFADO_RECEP_MATERIAL"))->clear();
    tela_.CamposPesquisa->verifica(QStringLiteral("edtAlmoxarifadoRecepcao"));
    tk::Field *qualidade = row->fieldByName(QStringLiteral("BRC_CONTROLE_QUALIDADE"));
    if (qualidade->asString() != ckbEnviaItensRecepcionadosControleQualidade->valueUnchecked()) {
        // Clearing the box runs its handler.
        qualidade->setAsString(ckbEnviaItensRecepcionadosControleQualidade->valueUnchecked());
    } else {
        // The field already holds the unchecked value, so no change would trigger the handler. It
        // is called directly so that sector and reason are cleared and locked in this case too.
        ckbEnviaItensRecepcionadosControleQualidadeClick();
    }
}

void AbasRequisicoes::ckbEnviaItensRecepcionadosControleQualidadeClick()
{
    if (!tela_.isVisible()) {
        return;
    }
    const bool marcado = ckbEnviaItensRecepcionadosControleQualidade->isChecked();
    // Sector and reason apply only when received items go to quality control. Each consists of an
    // identifier, a code and a description, and all six columns are cleared together so that no
    // description remains without its identifier. Clearing writes to the row, which therefore has
    // to be in edit.
    if (!marcado) {
        tk::Query *row = lista_.Q_Parametros;
        if (!row->isEditing()) {
            row->edit();
        }
        for (const char *coluna : {"BRC_BLOQUEIO_RECEPCAO_MOTIVO", "CODIGO_BRC_BLOQ_REC_MOTIVO", "DESCRICAO_BRC_BLOQ_REC_MOTIVO",
                                   "BRC_BLOQUEIO_RECEPCAO_SETOR", "CODIGO_BRC_BLOQ_REC_SETOR", "DESCRICAO_BRC_BLOQ_REC_SETOR"}) {
            row->fieldByName(QLatin1String(coluna))->clear();
        }
    }
    for (QWidget *w : std::initializer_list<QWidget *>{edtSetorResponsavelBRC, btnSetorResponsavelBRC, edtMotivoBloqueioBRC,
                                                      btnMotivoBloqueioBRC}) {
        w->setEnabled(marcado);
    }
}

void AbasRequisicoes::btnAlterarConfiguracoesClick()
{
    tk::Query *row = lista_.Q_Parametros;
    // Pending changes of the parameter row are saved before the work on the groups begins, and the
    // row is then put back in edit so that the user can go on where he was.
    if (row->isEditing()) {
        tela_.Grava();
        row->edit();
    }
    Q_MateriaisBRC->edit();
}

void AbasRequisicoes::grdMateriaisBRCCodigoLinhaPropertiesButtonClick()
{
    // The button of the cell can be clicked even while the column is locked, so the lock set by
    // chkUtilizaBRCClick is checked here again.
    if (grdMateriaisBRC->dataModel()->column(colunaCodigoLinha()).readOnly) {
        return;
    }
    const tk::Variant codigo = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT l.codigo_linha \"Código\", l.descricao \"Descrição\" FROM KORVA_VEN.LINHA l "
                       "ORDER BY l.codigo_linha"),
        1, 2, 3, pgWordSearch, QString());
    // A null result means that no line was chosen; the group then keeps the line it has.
    if (codigo.isNull()) {
        return;
    }
    Q_MateriaisBRC->edit();
    // Only the code is set. The post runs the before-post hook, which looks up the line's
    // identifier and description, and the after-post hook, which writes the group and returns to
    // it in the reloaded list. That reload ends the edit state, hence the second edit()
    // afterwards.
    Q_MateriaisBRC->fieldByName(QStringLiteral("CODIGO_LINHA"))->setAsString(codigo.toString());
    Q_MateriaisBRC->post();
    Q_MateriaisBRC->edit();
}

void AbasRequisicoes::Q_MateriaisBRCBeforePost()
{
    tk::Field *sequencial = Q_MateriaisBRC->fieldByName(QStringLiteral("SEQUENCIAL_LINHA"));
    tk::Field *descricao = Q_MateriaisBRC->fieldByName(QStringLiteral("DESCRICAO_LINHA"));
    const QString codigo = Q_MateriaisBRC->fieldByName(QStringLiteral("CODIGO_LINHA"))->asString().trimmed();
    // An empty code is a valid choice: it detaches the group from its line, and the update then
    // stores a null SEQUENCIAL_LINHA.
    if (codigo.isEmpty()) {
        sequencial->clear();
        descricao->clear();
        return;
    }
    // The typed code is only a key for the search; what the group stores is the line's sequential
    // number. The description is copied along so that the row shows the right text before the list
    // is read again.
    const auto linha = BuscaRegistro(QStringLiteral("korva_ven.linha"), QStringLiteral("sequencial_linha, descricao"),
                                     QStringLiteral("codigo_linha"), tk::Variant(codigo));
    if (linha) {
        sequencial->setAsString(linha->paramByName(QStringLiteral("sequencial_linha")).value().toString());
        descricao->setAsString(linha->paramByName(QStringLiteral("descricao")).value().toString());
        return;
    }
    tk::messageDlg(QStringLiteral("Atenção! Linha de Produto não Encontrada no Sistema! "), tk::MsgType::Error,
                   tk::MsgButtons::Ok);
    sequencial->clear();
    descricao->clear();
    // Cancelling restores the row as it was before the edit, and the abort stops the post, so an
    // unknown code never reaches the database.
    Q_MateriaisBRC->cancel();
    tk::abort();
}

void AbasRequisicoes::Q_MateriaisBRCAfterPost()
{
    // If another user has changed the group's line since it was read, the update matches no row.
    // The list is then offered for reloading and the abort skips the rest, so the cache is not
    // confirmed as written.
    try {
        Q_MateriaisBRC->applyUpdates();
    } catch (const tk::RecordConflictError &) {
        ConflitoNaLista(*Q_MateriaisBRC, [this] { abreMateriaisBRC(); });
        tk::abort();
    }
    Q_MateriaisBRC->commitUpdates();
    // The key is taken before the query is closed, as the fields have no current row afterwards.
    // Family and group are both needed, the same pair the update uses to find the row.
    const QList<tk::Variant> chave = {Q_MateriaisBRC->fieldByName(QStringLiteral("CODIGO_FAMILIA"))->value(),
                                      Q_MateriaisBRC->fieldByName(QStringLiteral("CODIGO_GRUPO"))->value()};
    // Rereading the list shows what the database now holds, but it also moves to the first row.
    // The search by key brings the user back to the group just changed.
    Q_MateriaisBRC->close();
    Q_MateriaisBRC->open();
    Q_MateriaisBRC->locate(QStringLiteral("CODIGO_FAMILIA;CODIGO_GRUPO"), chave);
}

}  // namespace parametros
