/*
 * Shows the recorded changes of one company's parameters in a read-only grid, in a modal window
 * opened from the detail screen's toolbar. The button calls MostraHistorico, which takes the
 * chosen company, builds a catalogue of the detail screen's settings and hands it to the window,
 * whose constructor turns it into the grid's SELECT. Stored column names and values become tabs,
 * captions and texts inside that statement, through CASE expressions, so the rows arrive ready to
 * display. The constructor creates the query, FormCreate makes it MainTable, and FormShow works on
 * MainTable, so that order must hold.
 */
#include "historico_parametros.h"

#include "catalogo_parametros.h"
#include "parametros_detalhe.h"
#include "parametros_lista.h"

#include <framework/relatorio.h>
#include <framework/silang.h>
#include <toolkit/db/datasource.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/i18n/mensagens.h>
#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uidbgrid.h>
#include <toolkit/ui/uidialogs.h>
#include <toolkit/ui/uiguard.h>

#include <QAction>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace parametros {

// The captions of the screen (parametros_traducoes.cpp).
std::vector<TsiLang::Traducao> TraducoesHistorico();

namespace {

// A text of the screen as a literal of the statement: it is the screen's own caption, never
// typed input, and its quotes are doubled all the same.
QString literal(const QString &texto)
{
    // For example D'Oeste becomes 'D''Oeste', which the database reads as the original text.
    QString r = texto;
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// The value column as the screen shows it: the control's text for the stored values that have
// one, else the value as stored (already in the screen's form).
QString valorMostrado(const CatalogoParametros &catalogo, const QStringList &colunas, const QString &valor)
{
    // For a column X with the texts S = Sim and N = Não, the result reads: CASE H.COLUNA WHEN 'X'
    // THEN CASE valor WHEN 'N' THEN 'Não' WHEN 'S' THEN 'Sim' ELSE valor END ELSE valor END. A
    // stored value without a text, and a column without texts, both show as stored.
    QString expressao = QStringLiteral("CASE H.COLUNA");
    bool algum = false;
    for (const QString &coluna : colunas) {
        const ConfiguracaoTela &item = catalogo.itens()[coluna];
        if (item.textos.isEmpty()) {
            continue;
        }
        QStringList chaves = item.textos.keys();
        chaves.sort();
        QString casos;
        for (const QString &chave : chaves) {
            // The database takes an empty text as null, and a WHEN compares by equality, so a
            // branch for an empty key would never match.
            if (chave.isEmpty()) {
                continue;
            }
            casos += QStringLiteral(" WHEN %1 THEN %2").arg(literal(chave), literal(item.textos.value(chave)));
        }
        // A CASE needs at least one WHEN, so a column left with no usable text gets no branch and
        // falls to the outer ELSE.
        if (casos.isEmpty()) {
            continue;
        }
        algum = true;
        // The three-argument arg() fills its places in one pass, so a "%2" inside a caption stays
        // as text. Chained calls would replace it.
        expressao += QStringLiteral("\n        WHEN %1 THEN CASE %2%3 ELSE %2 END").arg(literal(coluna), valor, casos);
    }
    if (!algum) {
        return valor;
    }
    return expressao + QStringLiteral("\n        ELSE ") + valor + QStringLiteral(" END");
}

}  // namespace

// A column the catalogue does not know is still listed: its tab is semAba() and its caption is the
// stored column name. Sorting the names makes the same catalogue give the same statement text.
QStringList selectHistorico(const CatalogoParametros &catalogo)
{
    QStringList colunas = catalogo.itens().keys();
    colunas.sort();
    QString abas = QStringLiteral("CASE H.COLUNA");
    QString legendas = QStringLiteral("CASE H.COLUNA");
    for (const QString &coluna : colunas) {
        abas += QStringLiteral("\n        WHEN %1 THEN %2").arg(literal(coluna), literal(catalogo.aba(coluna)));
        legendas += QStringLiteral("\n        WHEN %1 THEN %2").arg(literal(coluna), literal(catalogo.legenda(coluna)));
    }
    abas += QStringLiteral("\n        ELSE ") + literal(CatalogoParametros::semAba()) + QStringLiteral(" END");
    legendas += QStringLiteral("\n        ELSE H.COLUNA END");
    // With an empty catalogue both CASE expressions would have no WHEN, which is not valid SQL, so
    // plain expressions take their place.
    if (colunas.isEmpty()) {
        abas = literal(CatalogoParametros::semAba());
        legendas = QStringLiteral("H.COLUNA");
    }
    QStringList sql;
    // The aliases ABA, CONFIGURACAO, VALOR_ANTERIOR and VALOR_NOVO are the field names the
    // window's grid columns use, so rename them in both places. COLUNA is selected without having
    // a grid column.
    sql << QStringLiteral("SELECT H.DATA_HORA,")
        << QStringLiteral("       ") + abas + QStringLiteral(" ABA,")
        << QStringLiteral("       ") + legendas + QStringLiteral(" CONFIGURACAO,")
        << QStringLiteral("       ") + valorMostrado(catalogo, colunas, QStringLiteral("H.VALOR_ANTERIOR"))
               + QStringLiteral(" VALOR_ANTERIOR,")
        << QStringLiteral("       ") + valorMostrado(catalogo, colunas, QStringLiteral("H.VALOR_NOVO"))
               + QStringLiteral(" VALOR_NOVO,")
        << QStringLiteral("       H.USUARIO, H.COLUNA")
        << QStringLiteral("  FROM KORVA_MAT.HIST_PARAMETRO_MATERIAIS H")
        << QStringLiteral(" WHERE H.CODIGO_EMPRESA = :CODIGO_EMPRESA")
        // A save records its columns in one second: the order they were written in breaks the tie.
        << QStringLiteral(" ORDER BY H.DATA_HORA DESC, H.ROWID DESC");
    // The CASE expressions hold line breaks, so each piece is split to give one statement line per
    // list entry.
    QStringList linhas;
    for (const QString &parte : sql) {
        linhas << parte.split(QLatin1Char('\n'));
    }
    return linhas;
}

void MontaBotaoHistorico(TF_Parametros_Materiais_Detalhe &tela)
{
    auto *botao = new TSpeedButton(tela.ToolBar1);
    botao->setObjectName(QStringLiteral("B_Historico"));
    botao->setText(QStringLiteral("&Histórico"));
    botao->setToolTip(QStringLiteral("Mostra as alterações dos parâmetros desta empresa"));
    botao->setFixedSize(tela.B_Grava->size());
    // Looking at the history writes nothing: the read-only mode leaves it on.
    botao->setProperty("somenteLeitura", true);
    // The button is the connection's context and a child of the screen's toolbar, so the
    // connection, which holds `tela` by reference, ends with that toolbar.
    QObject::connect(botao, &QToolButton::clicked, botao, tk::guarded([&tela] { MostraHistorico(tela); }));
    QAction *antes = nullptr;
    for (QAction *acao : tela.ToolBar1->actions()) {
        // A toolbar places its widgets through actions, so the action that carries B_Sair has to
        // be found before anything can be inserted ahead of it. If there is none, the button goes
        // to the end.
        if (tela.ToolBar1->widgetForAction(acao) == tela.B_Sair) {
            antes = acao;
        }
    }
    if (antes) {
        tela.ToolBar1->insertWidget(antes, botao);
    } else {
        tela.ToolBar1->addWidget(botao);
    }
}

void MostraHistorico(TF_Parametros_Materiais_Detalhe &tela)
{
    const double empresa = tela.EmpresaEscolhida();
    // Zero or less is treated as no company chosen: the user gets a message and no query runs.
    if (empresa <= 0) {
        tk::messageDlg(QStringLiteral("Escolha a empresa para ver o histórico de alterações dos seus parâmetros."),
                       tk::MsgType::Information, tk::MsgButtons::Ok);
        return;
    }
    // Declared before the window, so it outlives it. The window's constructor uses it only to
    // build the statement.
    const CatalogoParametros catalogo(&tela, tela.MainTable);
    tk::FormPtr<TF_Historico_Parametros> historico(
        new TF_Historico_Parametros(&tela, catalogo, qint64(empresa), tela.DBLookupComboBox1->currentText()));
    historico->initialize();
    // Read before the window shows: a statement that fails leaves no empty window behind.
    historico->Q_Historico->open();
    historico->showModal();
}

}  // namespace parametros

TF_Historico_Parametros::TF_Historico_Parametros(QWidget *parent, const parametros::CatalogoParametros &catalogo,
                                                 qint64 empresa, const QString &nomeEmpresa)
    : TF_EntryGrid2(parent)
{
    setObjectName(QStringLiteral("F_Historico_Parametros"));
    setWindowTitle(QStringLiteral("Histórico de Alterações dos Parâmetros"));
    // A window of its own over the detail screen, sizeable, as the list screens are.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(1040, 520);

    Q_Historico = new tk::Query(this);
    Q_Historico->setObjectName(QStringLiteral("Q_Historico"));
    Q_Historico->setDatabaseName(QStringLiteral("Data_Base"));
    // The statement must be set before the parameter is looked up, since :CODIGO_EMPRESA comes
    // from it.
    Q_Historico->setSql(parametros::selectHistorico(catalogo));
    Q_Historico->paramByName(QStringLiteral("CODIGO_EMPRESA")).setDataType(tk::DataType::Float);
    Q_Historico->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(double(empresa));
    DS_Historico = new tk::DataSource(this);
    DS_Historico->setObjectName(QStringLiteral("DS_Historico"));
    DS_Historico->setDataSet(Q_Historico);

    DBGrid1 = new tk::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_Historico);
    DBGrid1->setReadOnly(true);
    // Titles go through fromUtf8 because some have accents; the field names are plain ASCII.
    const auto coluna = [](const char *campo, const char *titulo, int largura) {
        tk::GridColumn c;
        c.fieldName = QLatin1String(campo);
        c.title = QString::fromUtf8(titulo);
        c.titleAlignment = Qt::AlignCenter;
        c.width = largura;
        return c;
    };
    DBGrid1->setColumns({coluna("DATA_HORA", "Data/Hora", 150), coluna("ABA", "Aba", 170),
                         coluna("CONFIGURACAO", "Configuração", 240), coluna("VALOR_ANTERIOR", "Valor Anterior", 180),
                         coluna("VALOR_NOVO", "Valor Novo", 180), coluna("USUARIO", "Usuário", 80)});
    clientLayout()->addWidget(DBGrid1);
    connect(DBGrid1, &tk::DBGrid::titleClicked, this,
            tk::guarded([this](int column) { OnCliqueTitulo(DBGrid1, column); }));

    // The history is read only: of the list commands, Filtro, Imprime and Sair.
    for (QWidget *botao : {static_cast<QWidget *>(B_Novo), static_cast<QWidget *>(B_Altera),
                           static_cast<QWidget *>(B_Exclui)}) {
        // The button is hidden through its action because QToolBar sets the visibility of its
        // widgets from their actions; hiding the widget itself would not last.
        for (QAction *acao : ToolBar1->actions()) {
            if (ToolBar1->widgetForAction(acao) == botao) {
                acao->setVisible(false);
            }
        }
    }
    ToolButton5->setVisible(false);
    for (QAction *acao : {Novo1, Altera1, Exclui1, N1, N3, Permisses1}) {
        acao->setVisible(false);
        // Disabled as well as hidden, since trigger() does nothing on a disabled action.
        acao->setEnabled(false);
    }
    // Switched on here because FormShow does not run the base's show, where the rights are read.
    B_Print->setEnabled(true);

    auto *rotulo = new QLabel(this);
    rotulo->setObjectName(QStringLiteral("lblEmpresaHistorico"));
    rotulo->setText(nomeEmpresa);
    rotulo->setContentsMargins(8, 4, 8, 4);
    // Index 0 puts the company's name ahead of the grid, which is already in the layout.
    clientLayout()->insertWidget(0, rotulo);

    (new TsiLang(this, parametros::TraducoesHistorico()))->setObjectName(QStringLiteral("siLang_F_Historico_Parametros"));
}

TF_Historico_Parametros::~TF_Historico_Parametros() = default;

// MainTable is set after the base's own step and must be in place before FormShow, which uses it
// without a null test.
void TF_Historico_Parametros::FormCreate()
{
    TF_EntryGrid2::FormCreate();
    MainTable = Q_Historico;
}

void TF_Historico_Parametros::FormShow()
{
    // Not the base's show: the rights it reads are those of the list commands this screen does
    // not have.
    MainTableFiltro = MainTable;
    // Keeps the statement as it stands at this moment, with the CASE expressions already in it.
    SQL_INICIAL_Filtro = MainTable->sqlText();
    MainTable->open();
}

// Grid has to point to this window's grid before the base's handler runs.
void TF_Historico_Parametros::B_PrintClick()
{
    Grid = DBGrid1;
    TF_EntryGrid2::B_PrintClick();
}
