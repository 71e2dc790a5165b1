/*
 * Compares the stored settings of two companies and shows, or prints, the ones that differ. A
 * toolbar button starts ComparaEmpresas, which takes the first company from the list's current
 * row, asks for the second in a modal dialog and hands both codes to Diferencas. That function
 * reads each row from the database again and returns the differing columns already turned into
 * display text. The result screen keeps that vector and uses it for its grid and for the printed
 * listing, so neither needs another query.
 */
#include "compara_parametros.h"

#include "catalogo_parametros.h"
#include "parametros_detalhe.h"
#include "parametros_lista.h"
#include "parametros_registro.h"
#include "parametros_sql.h"

#include <framework/relatorio.h>
#include <framework/silang.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/i18n/mensagens.h>
#include <toolkit/ui/uibusycursor.h>
#include <toolkit/ui/uidialogs.h>
#include <toolkit/ui/uiguard.h>

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace parametros {

// The captions of the two screens (parametros_traducoes.cpp).
std::vector<TsiLang::Traducao> TraducoesEscolhaComparacao();
std::vector<TsiLang::Traducao> TraducoesComparacao();

namespace {

// A command added to a screen goes before its Sair, which stays the last of the bar.
void SairPorUltimo(QToolBar *barra, QWidget *sair)
{
    // actions() returns its own list, so the bar can be changed inside the loop, which ends at the
    // first match anyway. Removing the action and adding it again moves it to the end; if the
    // widget is not on the bar, nothing changes.
    for (QAction *acao : barra->actions()) {
        if (barra->widgetForAction(acao) == sair) {
            barra->removeAction(acao);
            barra->addAction(acao);
            return;
        }
    }
}

// A company's row as the list screen reads it; nothing when the user may not see it.
std::unique_ptr<tk::Query> LinhaDaEmpresa(qint64 empresa)
{
    // The list's own SELECT is wrapped as a subquery and filtered by company, so computed columns
    // and any restriction in that statement apply here as well. The caller owns the returned
    // query, whose fields stay readable only while it lives.
    auto linha = std::make_unique<tk::Query>();
    linha->setDatabaseName(QStringLiteral("Data_Base"));
    QStringList sql{QStringLiteral("SELECT * FROM (")};
    sql << selectParametros();
    sql << QStringLiteral(") WHERE CODIGO_EMPRESA = :EMPRESA_COMPARADA");
    linha->setSql(sql);
    linha->paramByName(QStringLiteral("EMPRESA_COMPARADA")).setDataType(tk::DataType::Float);
    linha->paramByName(QStringLiteral("EMPRESA_COMPARADA")).setAsFloat(double(empresa));
    linha->open();
    formatosExibicao(*linha);
    // An empty result becomes a null pointer, which Diferencas reports to its caller as nullopt.
    if (linha->isEmpty()) {
        return nullptr;
    }
    return linha;
}

struct EmpresaDaLista {
    qint64 codigo = 0;
    QString nome;
};

// The companies of the list's rows as it shows them, the list left on its row.
std::vector<EmpresaDaLista> EmpresasDaLista(TF_Parametros_Materiais &lista)
{
    std::vector<EmpresaDaLista> empresas;
    tk::Query *q = lista.Q_Parametros;
    if (!q->isActive() || q->isEmpty()) {
        return empresas;
    }
    // The walk moves the cursor of the list's own query, so the record number is kept and restored
    // afterwards; ComparaEmpresas then reads the current row to learn the first company. Controls
    // are enabled again on both paths, including when an exception passes through.
    const int atual = q->recNo();
    q->disableControls();
    try {
        for (q->first(); !q->eof(); q->next()) {
            // The code goes through asFloat and then qint64, the same conversion ComparaEmpresas
            // applies to the current row, so the two can be matched with ==.
            empresas.push_back({qint64(q->fieldByName(QStringLiteral("CODIGO_EMPRESA"))->asFloat()),
                                q->fieldByName(QStringLiteral("RAZAO_SOCIAL"))->asString()});
        }
        q->setRecNo(atual);
    } catch (...) {
        q->enableControls();
        throw;
    }
    q->enableControls();
    return empresas;
}

QString NomeDaEmpresa(const EmpresaDaLista &e)
{
    // The code is padded with zeros to at least two digits: 7 gives "(07) name" and 123 gives
    // "(123) name". The name is substituted last, so a percent sign inside it is not taken for a
    // placeholder.
    return QStringLiteral("(%1) %2").arg(e.codigo, 2, 10, QLatin1Char('0')).arg(e.nome);
}

bool MesmoValor(const tk::Field &a, const tk::Field &b)
{
    // Two nulls are equal, but a null against any value is a difference, even when that value is
    // zero or an empty text.
    if (a.isNull() || b.isNull()) {
        return a.isNull() == b.isNull();
    }
    // Numbers are compared as doubles, so 1 and 1.0 match whatever numeric type each row
    // delivered. If only one side is numeric, the comparison falls through to the exact text,
    // where case and spaces count.
    if (a.value().isNumeric() && b.value().isNumeric()) {
        return a.value().toDouble() == b.value().toDouble();
    }
    return a.value().toString() == b.value().toString();
}

}  // namespace

std::optional<std::vector<Diferenca>> Diferencas(const CatalogoParametros &catalogo, qint64 empresaA, qint64 empresaB)
{
    std::vector<Diferenca> diferencas;
    const std::unique_ptr<tk::Query> a = LinhaDaEmpresa(empresaA);
    const std::unique_ptr<tk::Query> b = LinhaDaEmpresa(empresaB);
    // A missing row gives nullopt, which callers must tell apart from an empty vector: the latter
    // means both rows exist and hold equal values.
    if (!a || !b) {
        return std::nullopt;
    }
    for (const QString &coluna : colunas()) {
        const QString nome = coluna.toUpper();
        if (nome == QLatin1String("ID_PARAMETRO_MATERIAIS") || nome == QLatin1String("CODIGO_EMPRESA")) {
            continue;
        }
        const tk::Field *campoA = a->fieldByName(nome);
        const tk::Field *campoB = b->fieldByName(nome);
        if (MesmoValor(*campoA, *campoB)) {
            continue;
        }
        // The decision was made on the field values; the catalogue's texts are built only for
        // columns that differ, and only for showing.
        diferencas.push_back({nome, catalogo.aba(nome), catalogo.legenda(nome), catalogo.texto(*campoA),
                              catalogo.texto(*campoB)});
    }
    // Sorts by the catalogue's order first, and the column name decides between columns that share
    // the same order, which keeps the listing the same from run to run.
    std::stable_sort(diferencas.begin(), diferencas.end(), [&catalogo](const Diferenca &x, const Diferenca &y) {
        return std::pair(catalogo.ordem(x.coluna), x.coluna) < std::pair(catalogo.ordem(y.coluna), y.coluna);
    });
    return diferencas;
}

void ComparaEmpresas(TF_Parametros_Materiais &lista)
{
    // This copy of the codes and names serves the whole command. It is empty when the query is
    // closed or has no rows, so passing the size test below also guarantees a current row to read.
    const std::vector<EmpresaDaLista> empresas = EmpresasDaLista(lista);
    if (empresas.size() < 2) {
        tk::messageDlg(QStringLiteral("A comparação precisa de pelo menos duas empresas na lista."),
                       tk::MsgType::Information, tk::MsgButtons::Ok);
        return;
    }
    const qint64 codigoA = qint64(lista.Q_Parametros->fieldByName(QStringLiteral("CODIGO_EMPRESA"))->asFloat());
    const auto achaA = std::find_if(empresas.begin(), empresas.end(), [codigoA](const EmpresaDaLista &e) {
        return e.codigo == codigoA;
    });
    // If the current code is not among the copied rows, the comparison still goes on with the code
    // and an empty name.
    const EmpresaDaLista empresaA = achaA != empresas.end() ? *achaA : EmpresaDaLista{codigoA, QString()};

    tk::FormPtr<TF_Escolhe_Empresa_Comparacao> escolha(new TF_Escolhe_Empresa_Comparacao(&lista));
    escolha->initialize();
    escolha->lblEscolha->setText(tk::traduzModelo("Comparar os parâmetros da empresa %1 com os da empresa:",
                                                  NomeDaEmpresa(empresaA)));
    for (const EmpresaDaLista &e : empresas) {
        // The test is on the code and not on the row position, so every row of the first company
        // is left out.
        if (e.codigo == codigoA) {
            continue;
        }
        // Giving the list as parent both adds the item and passes its ownership to the list. The
        // company code travels in UserRole, where EmpresaEscolhida reads it back.
        auto *item = new QListWidgetItem(NomeDaEmpresa(e), escolha->lstEmpresas);
        item->setData(Qt::UserRole, e.codigo);
    }
    // Preselects the first company. With no items there is no current one, and EmpresaEscolhida
    // returns 0.
    escolha->lstEmpresas->setCurrentRow(0);
    if (escolha->showModal() != tk::mrOk || escolha->EmpresaEscolhida() == 0) {
        return;
    }
    // The code must be read before the reset below, because the list widget that holds it belongs
    // to the dialog.
    const qint64 codigoB = escolha->EmpresaEscolhida();
    escolha.reset();
    // The search cannot fail: the chosen code came from an item built out of this same vector.
    // That is why achaB is dereferenced further down without a test; filling the dialog from
    // another source would break this.
    const auto achaB = std::find_if(empresas.begin(), empresas.end(), [codigoB](const EmpresaDaLista &e) {
        return e.codigo == codigoB;
    });

    tk::Query *linha = lista.Q_Parametros;
    const CatalogoParametros catalogo(lista.F_Parametros_Materiais_Detalhe, linha);
    std::optional<std::vector<Diferenca>> diferencas;
    {
        // The inner block ends the busy cursor before any message or screen opens.
        tk::BusyCursor ampulheta;
        diferencas = Diferencas(catalogo, codigoA, codigoB);
    }
    // The rows are read afresh, so one may be gone although the list still shows it. The list is
    // reloaded before the message, which tells the user so.
    if (!diferencas) {
        lista.ReleLinhas();
        tk::messageDlg(QStringLiteral("Os parâmetros de uma das empresas foram excluídos por outro usuário. A lista foi "
                                      "lida novamente."),
                       tk::MsgType::Warning, tk::MsgButtons::Ok);
        return;
    }
    // An empty vector still opens the screen, whose label then says that the companies have the
    // same parameters. The vector is moved, so diferencas must not be used after this.
    tk::FormPtr<TF_Compara_Parametros> tela(
        new TF_Compara_Parametros(&lista, NomeDaEmpresa(empresaA), NomeDaEmpresa(*achaB), std::move(*diferencas)));
    tela->initialize();
    tela->showModal();
}

void MontaComandoComparar(TF_Parametros_Materiais &lista)
{
    auto *b = new TSpeedButton(lista.ToolBar1);
    b->setObjectName(QStringLiteral("B_Compara"));
    b->setText(QStringLiteral("C&omparar"));
    b->setToolTip(QStringLiteral("Lista os parâmetros em que esta empresa difere de outra"));
    b->setFixedSize(lista.B_Novo->size());
    // The button is the connection's context object, so the handler goes away with it. The lambda
    // holds the list screen by reference, and the button's parent is that screen's toolbar.
    QObject::connect(b, &QToolButton::clicked, b, tk::guarded([&lista] { ComparaEmpresas(lista); }));
    lista.ToolBar1->insertWidget(lista.ToolButton6, b);
}

}  // namespace parametros

// ---- TF_Escolhe_Empresa_Comparacao

TF_Escolhe_Empresa_Comparacao::TF_Escolhe_Empresa_Comparacao(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Escolhe_Empresa_Comparacao"));
    setWindowTitle(QStringLiteral("Comparar Parâmetros"));
    resize(460, 320);
    B_OK = CriaBotao(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"), QStringLiteral("Compara com a empresa escolhida"),
                     B_Sair->size(), [this] { B_OKClick(); });
    parametros::SairPorUltimo(ToolBar1, B_Sair);
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(8, 8, 8, 8);
    lblEscolha = new QLabel(this);
    lblEscolha->setObjectName(QStringLiteral("lblEscolha"));
    lblEscolha->setWordWrap(true);
    lstEmpresas = new QListWidget(this);
    lstEmpresas->setObjectName(QStringLiteral("lstEmpresas"));
    corpo->addWidget(lblEscolha);
    corpo->addWidget(lstEmpresas, 1);
    clientLayout()->addLayout(corpo, 1);
    // Where a double click also activates an item, B_OKClick runs from both signals, and each call
    // sets the same mrOk. The second connection also serves activation from the keyboard.
    connect(lstEmpresas, &QListWidget::itemDoubleClicked, this, tk::guarded([this] { B_OKClick(); }));
    lstEmpresas->setProperty(tk::kOwnsEnterProperty, true);
    connect(lstEmpresas, &QListWidget::itemActivated, this, tk::guarded([this] { B_OKClick(); }));

    (new TsiLang(this, parametros::TraducoesEscolhaComparacao()))
        ->setObjectName(QStringLiteral("siLang_F_Escolhe_Empresa_Comparacao"));
}

void TF_Escolhe_Empresa_Comparacao::B_OKClick()
{
    // Without a choice the modal result is left unset and the user gets a message instead.
    if (EmpresaEscolhida() == 0) {
        tk::messageDlg(QStringLiteral("Escolha a empresa com que comparar."), tk::MsgType::Information, tk::MsgButtons::Ok);
        return;
    }
    setModalResult(tk::mrOk);
}

qint64 TF_Escolhe_Empresa_Comparacao::EmpresaEscolhida() const
{
    // Relies on the current item and not on the selection; 0 is reserved for "no company chosen".
    const QListWidgetItem *item = lstEmpresas->currentItem();
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

// ---- TF_Compara_Parametros

namespace {

// The comparison as a listing: the four columns over the band's width, long texts wrapped.
class ListagemComparacao : public TF_Listagem {
public:
    ListagemComparacao(const QStringList &titulos, const std::vector<parametros::Diferenca> &diferencas)
    {
        const char *campos[4] = {"ABA", "CONFIGURACAO", "VALOR_A", "VALOR_B"};
        // Shares of the band's width, adding up to 1. For a width of 1000 the columns start at 0,
        // 240, 540 and 770, and each label is inset by 1 on both sides, so the first runs from 1
        // to 239.
        const double partes[4] = {0.24, 0.30, 0.23, 0.23};
        const double largura = QuickRep1.bandWidth();
        double x = 0;
        for (int i = 0; i < 4; ++i) {
            const double w = largura * partes[i];
            auto &titulo = ColumnHeaderBand1->addLabel(QStringLiteral("lblTitulo%1").arg(i), titulos.value(i),
                                                       QRectF(x + 1, 1, w - 2, ColumnHeaderBand1->height() - 2));
            QFont negrito = titulo.font();
            negrito.setBold(true);
            titulo.setFont(negrito);
            // The field name given here must equal a key of the rows appended below, since that is
            // how each column finds its text.
            auto &texto = DetailBand1->addDataText(QStringLiteral("txt%1").arg(QLatin1String(campos[i])),
                                                   QLatin1String(campos[i]),
                                                   QRectF(x + 1, 0.5, w - 2, DetailBand1->height() - 1));
            texto.setStretch(true);
            x += w;
        }
        for (const parametros::Diferenca &d : diferencas) {
            linhas_.append({{QStringLiteral("ABA"), d.aba},
                            {QStringLiteral("CONFIGURACAO"), d.legenda},
                            {QStringLiteral("VALOR_A"), d.valorA},
                            {QStringLiteral("VALOR_B"), d.valorB}});
        }
        // The report receives the address of the rows, so they are a member and not a local of
        // this constructor.
        QuickRep1.setPipeline(&linhas_);
        // Lets a comparison without differences still produce a page.
        QuickRep1.setPrintIfEmpty(true);
    }

private:
    tk::report::ListPipeline linhas_;
};

}  // namespace

TF_Compara_Parametros::TF_Compara_Parametros(QWidget *parent, const QString &nomeA, const QString &nomeB,
                                             std::vector<parametros::Diferenca> diferencas)
    : TF_Single_Form5(parent)
    , nomeA_(nomeA)
    , nomeB_(nomeB)
    , diferencas_(std::move(diferencas))
{
    setObjectName(QStringLiteral("F_Compara_Parametros"));
    setWindowTitle(QStringLiteral("Comparação de Parâmetros entre Empresas"));
    resize(980, 560);
    B_Imprime = CriaBotao(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                          QStringLiteral("Imprime a comparação ou a salva em PDF"), B_Sair->size(), [this] { B_ImprimeClick(); });
    parametros::SairPorUltimo(ToolBar1, B_Sair);

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(8, 8, 8, 8);
    lblEmpresas = new QLabel(this);
    lblEmpresas->setObjectName(QStringLiteral("lblEmpresas"));
    lblEmpresas->setWordWrap(true);
    // Reads the member and not the parameter, which was moved from in the initializer list; the
    // same holds for the rest of this constructor.
    lblEmpresas->setText(diferencas_.empty()
                             ? tk::traduzModelo("As empresas %1 e %2 têm os mesmos parâmetros.", nomeA_, nomeB_)
                             : tk::traduzModelo("Parâmetros em que as empresas %1 e %2 diferem: %3.", nomeA_, nomeB_,
                                                QString::number(diferencas_.size())));
    grdDiferencas = new QTableWidget(int(diferencas_.size()), 4, this);
    grdDiferencas->setObjectName(QStringLiteral("grdDiferencas"));
    grdDiferencas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDiferencas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDiferencas->setWordWrap(false);
    grdDiferencas->verticalHeader()->setVisible(false);
    grdDiferencas->setHorizontalHeaderLabels({tk::traduzMensagem(QStringLiteral("Aba")),
                                              tk::traduzMensagem(QStringLiteral("Configuração")), nomeA_, nomeB_});
    for (int i = 0; i < int(diferencas_.size()); ++i) {
        const parametros::Diferenca &d = diferencas_[std::size_t(i)];
        int c = 0;
        // The order of the texts must follow the header labels above, because c simply counts the
        // columns from 0 to 3.
        for (const QString &texto : {d.aba, d.legenda, d.valorA, d.valorB}) {
            auto *celula = new QTableWidgetItem(texto);
            // Wrapping is off and the column widths are set, so a long text may be cut in its
            // cell; the tooltip shows it whole.
            celula->setToolTip(texto);
            // Every cell of a row carries the database column's name, which is not displayed.
            celula->setData(Qt::UserRole, d.coluna);
            grdDiferencas->setItem(i, c++, celula);
        }
    }
    grdDiferencas->setColumnWidth(0, 210);
    grdDiferencas->setColumnWidth(1, 270);
    grdDiferencas->setColumnWidth(2, 220);
    // The first three columns start with 700 pixels together, and the second company's values take
    // the remaining width.
    grdDiferencas->horizontalHeader()->setStretchLastSection(true);
    corpo->addWidget(lblEmpresas);
    corpo->addWidget(grdDiferencas, 1);
    clientLayout()->addLayout(corpo, 1);

    (new TsiLang(this, parametros::TraducoesComparacao()))->setObjectName(QStringLiteral("siLang_F_Compara_Parametros"));
}

void TF_Compara_Parametros::B_ImprimeClick()
{
    // Prints the differences held by the screen, under the same four titles as the grid, so the
    // paper matches what is displayed even if the database has changed since.
    ListagemComparacao relatorio({tk::traduzMensagem(QStringLiteral("Aba")), tk::traduzMensagem(QStringLiteral("Configuração")),
                                  nomeA_, nomeB_},
                                 diferencas_);
    relatorio.QRLabel1->setCaption(tk::traduzMensagem(QStringLiteral("Comparação de Parâmetros entre Empresas")));
    relatorio.Preview();
}
