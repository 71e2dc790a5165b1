/*
 * Builds the frame of the record screen and runs the sequences its tabs hook into. The constructor
 * creates the header and the tab pages before handing the screen to MontaAbas, whose tabs register
 * actions in the containers kept here. FormShow runs the opening actions by step number,
 * DBLookupComboBox1CloseUp those of the company choice, and PageControl1Change those of the page
 * entered. A save is armed by B_GravaClick, checked in AntesDeGravar and reported to the tabs by
 * GravacaoConfirmada or GravacaoDesfeita. The edited row belongs to the list screen throughout.
 */
#include "parametros_detalhe.h"

#include <toolkit/i18n/mensagens.h>

#include "historico_parametros.h"
#include "localiza_configuracao.h"

#include "parametros_abas.h"

#include "parametros_lista.h"

#include <data/dataroutines.h>
#include <toolkit/db/datasource.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uidialogs.h>
#include <toolkit/ui/uiguard.h>
#include <toolkit/ui/uilayout.h>

#include <QEvent>
#include <QScopeGuard>
#include <QFocusEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTabBar>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace parametros {

QString textoRegistroAlterado()
{
    return QStringLiteral("O registro foi alterado por outro usuário depois de ser aberto nesta tela. Suas alterações "
                          "não foram gravadas.\n\nDeseja recarregar o registro? As alterações feitas nesta tela serão "
                          "perdidas.");
}

QString textoRegistroExcluido()
{
    return QStringLiteral("O registro foi excluído por outro usuário. Suas alterações não foram gravadas.");
}

QString textoListaAlterada()
{
    return QStringLiteral("O registro foi alterado ou excluído por outro usuário depois de ser aberto nesta tela. Suas "
                          "alterações não foram gravadas.\n\nA lista foi lida novamente.");
}

// The refused change is cancelled before the list is read again, so it does not stay pending over
// the new rows. The message comes last, when the list behind it already shows the current data.
void ConflitoNaLista(tk::Query &lista, const std::function<void()> &reabre)
{
    lista.cancelUpdates();
    reabre();
    tk::messageDlg(textoListaAlterada(), tk::MsgType::Warning, tk::MsgButtons::Ok);
}

}  // namespace parametros

namespace {

QWidget *pagina(QTabWidget *abas, const QString &nome, const QString &caption)
{
    // Created without a parent: addTab hands the page to the tab control, which then owns it.
    auto *p = new QWidget;
    p->setObjectName(nome);
    abas->addTab(p, caption);
    return p;
}

}  // namespace

TF_Parametros_Materiais_Detalhe::TF_Parametros_Materiais_Detalhe(TF_Parametros_Materiais *lista)
    : TF_DetailGrid2(lista)
    , lista_(lista)
{
    setObjectName(QStringLiteral("F_Parametros_Materiais_Detalhe"));
    setWindowTitle(QStringLiteral("Detalhes de Parâmetros do Módulo Suprimentos"));
    resize(860, 677);

    Q_Empresa = new tk::Query(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setDatabaseName(QStringLiteral("Data_Base"));
    // The label in RAZAO_SOCIAL starts with the code, so company 5 reads "( 05) " and its name;
    // the blank is the place to_char keeps for the sign. NOME carries the bare name, which lets
    // the list be sorted by name instead of by code.
    Q_Empresa->setSql({QStringLiteral("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL NOME,"),
                       QStringLiteral("       '(' || to_char(codigo_empresa,'09') || ') ' || RAZAO_SOCIAL RAZAO_SOCIAL"),
                       QStringLiteral("  FROM KORVA_FIS.EMPRESA"),
                       QStringLiteral(" WHERE KORVA.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1"),
                       QStringLiteral(" ORDER BY NOME")});
    DS_Empresa = new tk::DataSource(this);
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));
    DS_Empresa->setDataSet(Q_Empresa);

    Panel_Empresa = new QWidget(this);
    Panel_Empresa->setObjectName(QStringLiteral("Panel_Empresa"));
    Panel_Empresa->setFixedHeight(26);
    auto *cabecalho = new QHBoxLayout(Panel_Empresa);
    cabecalho->setContentsMargins(8, 2, 8, 2);
    lblEmpresa = new QLabel(QStringLiteral("Empresa"), Panel_Empresa);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    DBLookupComboBox1 = new tk::DBLookupComboBox(Panel_Empresa);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setDataSource(lista->DS_Parametros);
    DBLookupComboBox1->setDataField(QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox1->setListSource(DS_Empresa);
    DBLookupComboBox1->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox1->setListField(QStringLiteral("RAZAO_SOCIAL"));
    DBLookupComboBox1->setMinimumWidth(420);
    DBLookupComboBox1->installEventFilter(this);
    // Choosing an entry here and moving the focus away in eventFilter both end in
    // DBLookupComboBox1CloseUp, so one choice can run it twice.
    connect(DBLookupComboBox1, &tk::DBLookupComboBox::changed, this, tk::guarded([this] { DBLookupComboBox1CloseUp(); }));
    cabecalho->addWidget(lblEmpresa);
    cabecalho->addWidget(DBLookupComboBox1);
    cabecalho->addStretch(1);
    clientLayout()->addWidget(Panel_Empresa);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    edtLocalizaConfiguracao = new parametros::LocalizaConfiguracao(PageControl1, this, Panel_Empresa);
    edtLocalizaConfiguracao->setFixedWidth(240);
    cabecalho->addWidget(edtLocalizaConfiguracao);
    auto *localizar = new QShortcut(QKeySequence::Find, this);
    localizar->setObjectName(QStringLiteral("atalhoLocalizaConfiguracao"));
    connect(localizar, &QShortcut::activated, edtLocalizaConfiguracao, [this] {
        edtLocalizaConfiguracao->setFocus(Qt::ShortcutFocusReason);
        edtLocalizaConfiguracao->selectAll();
    });
    // Ten captions on the screen's 860 pixels: in the regular weight, with the padding they
    // can afford, all of them show whole (in bold they would not fit with any padding).
    tk::fitTabCaptions(PageControl1);
    tsGeral = pagina(PageControl1, QStringLiteral("tsGeral"), QStringLiteral("Geral"));
    tsTipoMovimentacao = pagina(PageControl1, QStringLiteral("tsTipoMovimentacao"), QStringLiteral("Tipo Movimentação Estoque"));
    tsCustoMedio = pagina(PageControl1, QStringLiteral("tsCustoMedio"), QStringLiteral("Custo Médio"));
    tsAlcada = pagina(PageControl1, QStringLiteral("tsAlcada"), QStringLiteral("Alçada"));
    tsRequisicoes = pagina(PageControl1, QStringLiteral("tsRequisicoes"), QStringLiteral("Requisições"));
    tsNotaEnergia = pagina(PageControl1, QStringLiteral("tsNotaEnergia"), QStringLiteral("Nota Energia Elétrica"));
    tsNormativaBRC = pagina(PageControl1, QStringLiteral("tsNormativaBRC"), QStringLiteral("Normativa BRC"));
    Compra = pagina(PageControl1, QStringLiteral("Compra"), QStringLiteral("Compras"));
    tsDevolucao = pagina(PageControl1, QStringLiteral("tsDevolucao"), QStringLiteral("Devolução"));
    tsDifal = pagina(PageControl1, QStringLiteral("TbS_DIFAL"), QStringLiteral("DIFAL"));
    clientLayout()->addWidget(PageControl1, 1);
    // Connected after the pages are in, because adding the first page to an empty QTabWidget
    // already emits currentChanged.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        // Only the user's switch counts as a tab change, not the opening's own selection.
        if (!abrindo_) {
            tk::guard([this] { PageControl1Change(); });
        }
    });

    PageControlCompras = new QTabWidget(Compra);
    PageControlCompras->setObjectName(QStringLiteral("PageControlCompras"));
    (new QVBoxLayout(Compra))->addWidget(PageControlCompras);
    tsComprasGeral = pagina(PageControlCompras, QStringLiteral("tsComprasGeral"), QStringLiteral("Geral"));
    tsMonitoramento = pagina(PageControlCompras, QStringLiteral("tsMonitoramento"), QStringLiteral("Monitoramento"));
    tsUsuarios = pagina(PageControlCompras, QStringLiteral("tsUsuarios"), QStringLiteral("Usuários"));
    auto *comprasGeral = new QVBoxLayout(tsComprasGeral);
    PanelComprasGeral = new QWidget(tsComprasGeral);
    PanelComprasGeral->setObjectName(QStringLiteral("PanelComprasGeral"));
    PageControlComprasGeral = new QTabWidget(tsComprasGeral);
    PageControlComprasGeral->setObjectName(QStringLiteral("PageControlComprasGeral"));
    comprasGeral->addWidget(PanelComprasGeral);
    comprasGeral->addWidget(PageControlComprasGeral, 1);
    tsSolicitacao = pagina(PageControlComprasGeral, QStringLiteral("tsSolicitacao"), QStringLiteral("Solicitação"));
    tsCotacao = pagina(PageControlComprasGeral, QStringLiteral("tsCotacao"), QStringLiteral("Cotação"));
    tsOrdemCompra = pagina(PageControlComprasGeral, QStringLiteral("tsOrdemCompra"), QStringLiteral("Ordem Compra"));
    tsFollowUp = pagina(PageControlComprasGeral, QStringLiteral("tsFollowUp"), QStringLiteral("Follow-Up"));

    Label26 = new QLabel(QStringLiteral("Fator Estoque Segurança"), PanelComprasGeral);
    Label26->setObjectName(QStringLiteral("Label26"));
    // QLabel has no plain click signal, so its clicks are taken in eventFilter.
    Label26->installEventFilter(this);

    CamposPesquisa = new parametros::CamposPesquisa(
        this, [this] { return linha(); }, [this] { return EmpresaEscolhida(); });

    // The screen object is reused, so both values are set again at each opening. Being registered
    // before MontaAbas, this runs ahead of any step 16 that a tab adds.
    AdicionaPassoAbertura(16, [this] {
        plano_contas_unificado = BuscaConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
        ValidaObjetoCustoDaContaContabil = true;
    });

    parametros::MontaBotaoHistorico(*this);
    parametros::MontaAbas(*this);
}

TF_Parametros_Materiais_Detalhe::~TF_Parametros_Materiais_Detalhe()
{
    // The base destroys the controls after this part of the screen is gone; the focus leaving
    // the company box then must not reach this screen's filter.
    DBLookupComboBox1->removeEventFilter(this);
    Label26->removeEventFilter(this);
}

tk::Query *TF_Parametros_Materiais_Detalhe::linha() const
{
    return lista_->Q_Parametros;
}

double TF_Parametros_Materiais_Detalhe::EmpresaEscolhida() const
{
    const tk::Variant chave = DBLookupComboBox1->keyValue();
    return chave.isNull() ? -1.0 : chave.toDouble();
}

QString TF_Parametros_Materiais_Detalhe::HoraExecucaoPrazoEntrega() const
{
    if (const auto *edit = findChild<tk::DBEdit *>(QStringLiteral("edtHoraPrazo"))) {
        return edit->text();
    }
    return linha()->fieldByName(QStringLiteral("HR_EXECUCAO_PRAZO_ENTREGA"))->asString();
}

// A multimap keeps its keys sorted and puts an equal key after those already there, so tabs may
// register their steps in any order and still have them run by number.
void TF_Parametros_Materiais_Detalhe::AdicionaPassoAbertura(int passo, std::function<void()> acao)
{
    passosAbertura_.emplace(passo, std::move(acao));
}

void TF_Parametros_Materiais_Detalhe::AdicionaAoEntrarAba(QWidget *pagina, std::function<void()> acao)
{
    aoEntrarAba_[pagina].push_back(std::move(acao));
}

void TF_Parametros_Materiais_Detalhe::AdicionaAposEscolhaEmpresa(std::function<void()> acao)
{
    aposEscolhaEmpresa_.push_back(std::move(acao));
}

void TF_Parametros_Materiais_Detalhe::AdicionaVerificacaoGravacao(std::function<void()> acao)
{
    verificacoesGravacao_.push_back(std::move(acao));
}

void TF_Parametros_Materiais_Detalhe::FormShow()
{
    abrindo_ = true;
    PageControl1->setCurrentWidget(tsGeral);
    abrindo_ = false;

    tk::Query *row = linha();
    if (row->state() == tk::DataSetState::Insert) {
        FirstTabField = DBLookupComboBox1;
        // A new row starts without a company, which the box shows as none chosen.
        DBLookupComboBox1->setEnabled(true);
    } else {
        FirstTabField = CampoPortaEtiquetas;
        DBLookupComboBox1->setEnabled(false);
    }

    tk::guard([this] { TF_DetailGrid2::FormShow(); });

    MainTable = row;
    // Closed first because the screen is reused: opening again applies the user's present
    // permissions to the list of companies.
    Q_Empresa->close();
    Q_Empresa->open();

    // The range row of step 13 is thus read before the settings of step 16. An action that throws
    // ends the loop, and the later steps do not run.
    for (const auto &[passo, acao] : passosAbertura_) {
        acao();
    }
}

// Stores the company only when one is chosen and the row is being edited. The tabs' actions follow
// in either case, so they must cope with an empty box; a duplicate ends the method before them.
void TF_Parametros_Materiais_Detalhe::DBLookupComboBox1CloseUp()
{
    tk::Query *row = linha();
    if (EmpresaEscolhida() > 0 && row->isEditing()) {
        Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), tk::Variant(EmpresaEscolhida()));
        const tk::Variant empresa = Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA"))->value();

        tk::Query existente;
        existente.setDatabaseName(QStringLiteral("Data_Base"));
        // The row's own id is excluded, or choosing again the company it is already stored under
        // would count as a duplicate: row 7 of company 3 must not collide with itself.
        existente.setSql({QStringLiteral("SELECT ID_PARAMETRO_MATERIAIS"),
                          QStringLiteral("  FROM KORVA_MAT.PARAMETRO_MATERIAIS"),
                          QStringLiteral(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"),
                          QStringLiteral("   AND ID_PARAMETRO_MATERIAIS <> :ID_PARAMETRO_MATERIAIS")});
        existente.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(empresa.toDouble());
        existente.paramByName(QStringLiteral("ID_PARAMETRO_MATERIAIS"))
            .setAsFloat(row->fieldByName(QStringLiteral("ID_PARAMETRO_MATERIAIS"))->asFloat());
        existente.open();
        if (!existente.isEmpty()) {
            tk::messageDlg(QStringLiteral("Já existe cadastro de Parâmetros Materiais para esta empresa !"),
                           tk::MsgType::Error, tk::MsgButtons::Ok);
            // Emptying the field undoes the choice. tk::abort() then keeps the company from being
            // stored below and the tabs' actions from running.
            row->fieldByName(QStringLiteral("CODIGO_EMPRESA"))->clear();
            DBLookupComboBox1->setFocus();
            tk::abort();
        }
        row->fieldByName(QStringLiteral("CODIGO_EMPRESA"))->setValue(empresa);
    }
    for (const auto &acao : aposEscolhaEmpresa_) {
        acao();
    }
}

void TF_Parametros_Materiais_Detalhe::PageControl1Change()
{
    // find() is used instead of operator[], so visiting a page without actions adds no empty
    // entry. The inner tab controls of "Compras" do not come through here, as only PageControl1 is
    // connected.
    const auto acoes = aoEntrarAba_.find(PageControl1->currentWidget());
    if (acoes == aoEntrarAba_.end()) {
        return;
    }
    for (const auto &acao : acoes->second) {
        acao();
    }
}

void TF_Parametros_Materiais_Detalhe::Label26Click()
{
    // The caption is a hidden switch of the row: it writes, so not in read-only mode.
    if (SomenteLeitura()) {
        return;
    }
    tk::Field *chave = linha()->fieldByName(QStringLiteral("COMPRA_ATUALIZA_TABELA_PRECO"));
    // Null counts as off, so repeated clicks on a null field give 1, 0, 1 and so on.
    const bool ligado = !chave->isNull() && chave->asFloat() == 1.0;
    chave->setAsFloat(ligado ? 0.0 : 1.0);
}

void TF_Parametros_Materiais_Detalhe::AdicionaFimGravacao(std::function<void(bool)> acao)
{
    fimGravacao_.push_back(std::move(acao));
}

// Marks the save as one asked for by the button, which is what lets AntesDeGravar run the tabs'
// checks. The scope guard lowers the flag even when the base throws, so a refused save cannot
// leave it set for a later save that did not come from the button.
void TF_Parametros_Materiais_Detalhe::B_GravaClick()
{
    verificaAoGravar_ = true;
    const auto fim = qScopeGuard([this] { verificaAoGravar_ = false; });
    TF_DetailGrid2::B_GravaClick();
}

void TF_Parametros_Materiais_Detalhe::Grava()
{
    // Only the conflict with another user is handled here; other errors pass on. After the notice
    // the save still ends in tk::abort(), even when the row was read again, so the caller does not
    // go on as if it had been written.
    try {
        TF_DetailGrid2::Grava();
    } catch (const tk::RecordConflictError &) {
        AvisaConflito();
        tk::abort();
    }
}

// Tells a deleted row from a changed one by looking for its id in the database, because only a row
// that still exists can be offered for reading again. Answering no leaves the typing as it is.
void TF_Parametros_Materiais_Detalhe::AvisaConflito()
{
    tk::Query existe;
    existe.setDatabaseName(QStringLiteral("Data_Base"));
    existe.setSql({QStringLiteral("SELECT 1 FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE ID_PARAMETRO_MATERIAIS = :ID_PARAMETRO_MATERIAIS")});
    existe.paramByName(QStringLiteral("ID_PARAMETRO_MATERIAIS"))
        .setAsFloat(linha()->fieldByName(QStringLiteral("ID_PARAMETRO_MATERIAIS"))->asFloat());
    existe.open();
    if (existe.isEmpty()) {
        // The typing stays on the screen for the user to copy; closing it reads the list again.
        tk::messageDlg(parametros::textoRegistroExcluido(), tk::MsgType::Warning, tk::MsgButtons::Ok);
        return;
    }
    if (tk::messageDlg(parametros::textoRegistroAlterado(), tk::MsgType::Warning, tk::MsgButtons::YesNo)
        == tk::MsgAnswer::Yes) {
        RecarregaRegistro();
    }
}

void TF_Parametros_Materiais_Detalhe::RecarregaRegistro()
{
    tk::Query *row = linha();
    // The bound controls are held still while the list is read again, so they do not follow the
    // query through its intermediate rows. Both ways out enable them again, the failing one before
    // the exception goes on.
    row->disableControls();
    bool achou = false;
    try {
        // The typing belongs to the old version of the row, so it is dropped before the rows are
        // read again.
        row->cancelUpdates();
        achou = lista_->ReleLinhas();
    } catch (...) {
        row->enableControls();
        throw;
    }
    row->enableControls();
    if (!achou) {
        // Gone since the question, or no longer visible to this user: nothing to edit here.
        tk::messageDlg(parametros::textoRegistroExcluido(), tk::MsgType::Warning, tk::MsgButtons::Ok);
        setModalResult(tk::mrCancel);
        return;
    }
    Altera();
    FormShow();
}

// The order matters: IniciaGravacao comes first, so that what the checks write belongs to the
// save, then the permission, then the checks. An exception at any of these points ends the save.
void TF_Parametros_Materiais_Detalhe::AntesDeGravar(bool exclusao)
{
    lista_->IniciaGravacao();
    tk::Query *row = linha();
    tk::Field *empresa = row->fieldByName(QStringLiteral("CODIGO_EMPRESA"));
    // Moving a row from company 3 to company 5 asks about 5 and then about 3. An inserted row asks
    // about its new company alone, or about nothing when it has none.
    QList<tk::Variant> empresas;
    if (!empresa->isNull()) {
        empresas << empresa->value();
    }
    // A row moved to another company writes both: the one it leaves and the one it takes.
    if (row->state() == tk::DataSetState::Edit && !empresa->oldValue().isNull() && empresa->oldValue() != empresa->value()) {
        empresas << empresa->oldValue();
    }
    for (const tk::Variant &codigo : empresas) {
        tk::Query permissao;
        permissao.setDatabaseName(QStringLiteral("Data_Base"));
        permissao.setSql({QStringLiteral("SELECT KORVA.PERMISSAO_EMPRESA(:CODIGO_EMPRESA) PERMITIDA FROM DUAL")});
        permissao.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(codigo.toDouble());
        permissao.open();
        if (permissao.field(0)->isNull() || permissao.field(0)->asInteger() != 1) {
            // The code goes through qint64 to print as plain digits: QString::number on the double
            // would turn 1234567 into 1.23457e+06.
            tk::messageDlg(tk::traduzModelo("Usuário sem permissão para a empresa %1. %2",
                                            QString::number(qint64(codigo.toDouble())),
                                            tk::traduzMensagem(exclusao ? QStringLiteral("O registro não foi excluído.")
                                                                        : QStringLiteral("As alterações não foram gravadas."))),
                           tk::MsgType::Error, tk::MsgButtons::Ok);
            tk::abort();
        }
    }
    // The checks of "Grava" (and the configuration row they write) come after the permission,
    // inside the transaction, so a later failure of the save takes their writes back too.
    if (!exclusao && std::exchange(verificaAoGravar_, false)) {
        // The exchange in the condition has already lowered the flag, so the checks run once per
        // click even if this method is reached again. A check that throws skips those after it.
        for (const auto &verificacao : verificacoesGravacao_) {
            verificacao();
        }
    }
}

// The list screen undoes its side first, and only then are the actions told false.
// ConfiguracaoKorva, for one, answers by keeping its pending update for the next save.
void TF_Parametros_Materiais_Detalhe::GravacaoDesfeita()
{
    lista_->DesfazGravacao();
    for (const auto &acao : fimGravacao_) {
        acao(false);
    }
}

void TF_Parametros_Materiais_Detalhe::GravacaoConfirmada()
{
    // The actions come before the messages, so ConfiguracaoKorva, for one, has read its row again
    // by the time a dialog waits for the user.
    for (const auto &acao : fimGravacao_) {
        acao(true);
    }
    for (const QString &mensagem : lista_->ConfirmaGravacao()) {
        tk::messageDlg(mensagem, tk::MsgType::Information, tk::MsgButtons::Ok);
    }
}

// A left click on Label26 is consumed, while the loss of focus is only observed and still goes on
// to the base, so the company box handles it as usual. The handlers run under tk::guard because
// the company choice can end in tk::abort(), and Qt does not support exceptions leaving an event
// handler.
bool TF_Parametros_Materiais_Detalhe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && watched == Label26) {
        tk::guard([this] { Label26Click(); });
        return true;
    }
    if (event->type() == QEvent::FocusOut && watched == DBLookupComboBox1) {
        // Only moving to another control of this screen leaves the box. Another window taking
        // over (the duplicate-company box itself, a search dialog) or the box's own list
        // opening does not: it would run the choice again while its message is still up.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            tk::guard([this] { DBLookupComboBox1CloseUp(); });
        }
    }
    return TF_DetailGrid2::eventFilter(watched, event);
}
