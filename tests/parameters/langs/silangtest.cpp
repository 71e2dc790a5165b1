// The translation component on a small screen holding one control of every kind it addresses:
// which captions it switches, which it leaves alone, and what an address that names nothing
// gives.
#include "traducoesamostras.h"

#include <framework/silang.h>

#include <toolkit/i18n/i18ndispatcher.h>
#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uidbgrid.h>
#include <toolkit/ui/uiform.h>
#include <toolkit/ui/uigridview.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

using tk::LanguageDispatcher;

// A column may be built with an empty name; its address then uses the field name instead.
tk::GridColumn coluna(const QString &nome, const QString &campo, const QString &titulo)
{
    tk::GridColumn c;
    c.name = nome;
    c.fieldName = campo;
    c.title = titulo;
    return c;
}

// A screen with one control of each kind; its show handler names the alter button after the
// user's right, in Portuguese, as the list screens do.
class TelaDeTeste : public tk::Form {
public:
    TelaDeTeste()
    {
        // The screen's own object name is the address of its window title, as the "F_Teste" row
        // below shows.
        setObjectName(QStringLiteral("F_Teste"));
        setWindowTitle(QStringLiteral("Cadastro de Clientes"));
        auto *layout = new QVBoxLayout(this);
        // Sets the object name, by which the tables address a control, and adds the widget to the
        // layout, which makes the screen its parent. The argument also assigns the member, so
        // creation, naming and placing stay on one line.
        auto poe = [&](QWidget *w, const char *nome) {
            w->setObjectName(QLatin1String(nome));
            layout->addWidget(w);
        };
        poe(lblCliente = new QLabel(QStringLiteral("Cliente")), "lblCliente");
        poe(lblNome = new QLabel(QStringLiteral("Nome")), "lblNome");
        poe(lblCodigo = new QLabel(QStringLiteral("Código")), "lblCodigo");
        poe(B_Altera = new QPushButton(QStringLiteral("&Altera")), "B_Altera");
        // An action has no place in the layout, so the screen is passed as its parent; that puts
        // it among the screen's children and frees it with them.
        Novo1 = new QAction(QStringLiteral("&Novo"), this);
        Novo1->setObjectName(QStringLiteral("Novo1"));
        poe(gbEndereco = new QGroupBox(QStringLiteral("Endereço")), "gbEndereco");
        poe(gbEntrega = new QGroupBox(QStringLiteral("Entrega")), "gbEntrega");
        // One builder made the same caption in both groups.
        for (QGroupBox *g : {gbEndereco, gbEntrega}) {
            auto *l = new QLabel(QStringLiteral("Cidade"), g);
            l->setObjectName(QStringLiteral("lblCidade"));
            // Both labels are kept because a lookup by name would return just one of them, and the
            // test has to read the two.
            repetidos.append(l);
        }
        poe(PageControl1 = new QTabWidget, "PageControl1");
        auto *pagina = new QWidget;
        pagina->setObjectName(QStringLiteral("tsDados"));
        // The unnamed page comes first, so "tsDados" sits at index 1. A title set by a fixed
        // position 0 would land on the wrong tab.
        PageControl1->addTab(new QWidget, QStringLiteral("Outra"));
        PageControl1->addTab(pagina, QStringLiteral("Dados"));
        poe(rgAtivo = new tk::DBRadioGroup, "rgAtivo");
        // These items store "S" and "N" apart from their texts, so the texts can be translated
        // without touching the data.
        rgAtivo->setItems({QStringLiteral("Sim"), QStringLiteral("Não")}, {QStringLiteral("S"), QStringLiteral("N")});
        poe(rgSemValores = new tk::DBRadioGroup, "rgSemValores");
        // Without separate values the text is itself what the field stores. The table below has a
        // row for item 1 all the same, to prove that it is not applied.
        rgSemValores->setItems({QStringLiteral("Sim"), QStringLiteral("Não")});
        poe(DBGrid1 = new tk::DBGrid, "DBGrid1");
        // One column is addressed by its name, "DBGrid1.colNome", the other by its field. That row
        // is written "cidade" against the field "CIDADE", so the match has to ignore case.
        DBGrid1->setColumns({coluna(QStringLiteral("colNome"), QStringLiteral("NOME"), QStringLiteral("Nome")),
                             coluna(QString(), QStringLiteral("CIDADE"), QStringLiteral("Cidade"))});
        poe(grdBandas = new tk::GridView, "grdBandas");
        grdBandas->setColumns({coluna(QStringLiteral("colUf"), QStringLiteral("UF"), QStringLiteral("UF"))});
        grdBandas->setBands({{QStringLiteral("Endereço"), 0, 1}});
        // A window the screen owns is another screen: its names are its own.
        auto *janela = new QDialog(this);
        // Same name and same text as the screen's own label, so nothing but the window in between
        // can keep the "lblCliente" row from reaching it.
        outroCliente = new QLabel(QStringLiteral("Cliente"), janela);
        outroCliente->setObjectName(QStringLiteral("lblCliente"));

        // Cells run address, Portuguese, Spanish, English, and the numbers after a dot count from
        // 0. The empty Spanish cell of lblNome must leave "Nome" on the screen. lblCodigo and
        // gbEntrega have no row here, so that a later test can add theirs.
        siLang = new TsiLang(this, {
                                       {QStringLiteral("F_Teste"), QStringLiteral("Cadastro de Clientes"),
                                        QStringLiteral("Registro de Clientes"), QStringLiteral("Customers")},
                                       {QStringLiteral("lblCliente"), QStringLiteral("Cliente"), QStringLiteral("Cliente"),
                                        QStringLiteral("Customer")},
                                       {QStringLiteral("lblNome"), QStringLiteral("Nome"), QString(), QStringLiteral("Name")},
                                       {QStringLiteral("B_Altera"), QStringLiteral("&Altera"), QStringLiteral("&Modifica"),
                                        QStringLiteral("&Edit")},
                                       {QStringLiteral("B_Altera"), QStringLiteral("&Visualiza"),
                                        QStringLiteral("&Consulta"), QStringLiteral("&View")},
                                       {QStringLiteral("Novo1"), QStringLiteral("&Novo"), QStringLiteral("&Nuevo"),
                                        QStringLiteral("&New")},
                                       {QStringLiteral("gbEndereco"), QStringLiteral("Endereço"),
                                        QStringLiteral("Dirección"), QStringLiteral("Address")},
                                       {QStringLiteral("lblCidade"), QStringLiteral("Cidade"), QStringLiteral("Ciudad"),
                                        QStringLiteral("City")},
                                       {QStringLiteral("tsDados"), QStringLiteral("Dados"), QStringLiteral("Datos"),
                                        QStringLiteral("Data")},
                                       {QStringLiteral("rgAtivo.1"), QStringLiteral("Não"), QStringLiteral("No"),
                                        QStringLiteral("No")},
                                       {QStringLiteral("rgSemValores.1"), QStringLiteral("Não"), QStringLiteral("No"),
                                        QStringLiteral("No")},
                                       {QStringLiteral("DBGrid1.colNome"), QStringLiteral("Nome"), QStringLiteral("Nombre"),
                                        QStringLiteral("Name")},
                                       {QStringLiteral("DBGrid1.cidade"), QStringLiteral("Cidade"), QStringLiteral("Ciudad"),
                                        QStringLiteral("City")},
                                       {QStringLiteral("grdBandas.0"), QStringLiteral("Endereço"),
                                        QStringLiteral("Dirección"), QStringLiteral("Address")},
                                   });
    }

    // Read by formShow at each showing, so a change takes effect the next time the screen is
    // shown.
    bool somenteLeitura = false;
    // The Qt parents own the controls; these pointers are for reading and are valid while the
    // screen lives.
    QLabel *lblCliente;
    QLabel *lblNome;
    QLabel *lblCodigo;
    QPushButton *B_Altera;
    QAction *Novo1;
    QGroupBox *gbEndereco;
    QGroupBox *gbEntrega;
    QList<QLabel *> repetidos;
    QTabWidget *PageControl1;
    tk::DBRadioGroup *rgAtivo;
    tk::DBRadioGroup *rgSemValores;
    tk::DBGrid *DBGrid1;
    tk::GridView *grdBandas;
    QLabel *outroCliente;
    TsiLang *siLang;

protected:
    void formShow() override
    {
        // Writes Portuguese whatever language is active, and so overwrites a translated caption.
        // The component has to translate the button again after this handler has run.
        B_Altera->setText(somenteLeitura ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
    }
};

QString titulo(QAbstractItemModel *modelo, int coluna)
{
    return modelo->headerData(coluna, Qt::Horizontal).toString();
}

}  // namespace

// Every test gets its own dispatcher and screen, so it starts untouched by the language or
// captions another test left.
class SiLangTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<LanguageDispatcher> idiomas;
    tk::FormPtr<TelaDeTeste> tela;

private slots:
    void init()
    {
        idiomas = std::make_unique<LanguageDispatcher>();
        tela = tk::makeForm<TelaDeTeste>();
        // The component receives a plain pointer, so the dispatcher has to outlive the screen;
        // cleanup() therefore resets the screen first.
        tela->siLang->setDispatcher(idiomas.get());
    }

    void cleanup()
    {
        tela.reset();
        idiomas.reset();
    }

    void the_dispatcher_switches_every_kind_of_caption_and_leaves_the_rest_portuguese()
    {
        TelaDeTeste &t = *tela;
        // The expected texts also mark what must stay: a control without a row, an empty cell, an
        // item that is its own value, and a label in another window. The two "Cidade" samples make
        // sure that the search does not stop at the first control of a name.
        const std::vector<Amostra> amostras{
            {"window title", [&] { return t.windowTitle(); }, {"Cadastro de Clientes", "Registro de Clientes", "Customers"}},
            {"label", [&] { return t.lblCliente->text(); }, {"Cliente", "Cliente", "Customer"}},
            {"empty Spanish cell", [&] { return t.lblNome->text(); }, {"Nome", "Nome", "Name"}},
            {"no row", [&] { return t.lblCodigo->text(); }, {"Código", "Código", "Código"}},
            {"button", [&] { return t.B_Altera->text(); }, {"&Altera", "&Modifica", "&Edit"}},
            {"action", [&] { return t.Novo1->text(); }, {"&Novo", "&Nuevo", "&New"}},
            {"group title", [&] { return t.gbEndereco->title(); }, {"Endereço", "Dirección", "Address"}},
            {"repeated name, first", [&] { return t.repetidos.at(0)->text(); }, {"Cidade", "Ciudad", "City"}},
            {"repeated name, second", [&] { return t.repetidos.at(1)->text(); }, {"Cidade", "Ciudad", "City"}},
            {"tab title", [&] { return t.PageControl1->tabText(1); }, {"Dados", "Datos", "Data"}},
            {"other tab", [&] { return t.PageControl1->tabText(0); }, {"Outra", "Outra", "Outra"}},
            {"radio item with a value", [&] { return t.rgAtivo->button(1)->text(); }, {"Não", "No", "No"}},
            {"radio item that is its value", [&] { return t.rgSemValores->button(1)->text(); }, {"Não", "Não", "Não"}},
            {"column by name", [&] { return titulo(t.DBGrid1->model(), 0); }, {"Nome", "Nombre", "Name"}},
            {"column by field", [&] { return titulo(t.DBGrid1->model(), 1); }, {"Cidade", "Ciudad", "City"}},
            {"band", [&] { return t.grdBandas->bands().at(0).caption; }, {"Endereço", "Dirección", "Address"}},
            {"window owned by the screen", [&] { return t.outroCliente->text(); }, {"Cliente", "Cliente", "Cliente"}},
        };
        QCOMPARE(confere(amostras, *idiomas).join(QLatin1Char('\n')), QString());
    }

    void the_column_title_change_reaches_the_header_view()
    {
        // A header view refreshes its titles on this signal. Reading headerData alone would pass
        // even if the visible header kept the old text. The spy is created before the switch so
        // that it catches the signal.
        QSignalSpy mudou(tela->DBGrid1->model(), &QAbstractItemModel::headerDataChanged);
        idiomas->setActiveLanguage(LanguageDispatcher::English);
        QVERIFY(!mudou.isEmpty());
    }

    void a_caption_the_screen_replaced_at_run_time_is_left_alone()
    {
        // The new text equals no caption in the rows of this label, so no translation applies to
        // it.
        tela->lblCliente->setText(QStringLiteral("Cliente: 0042 - Ferragens Silva"));
        idiomas->setActiveLanguage(LanguageDispatcher::English);
        QCOMPARE(tela->lblCliente->text(), QStringLiteral("Cliente: 0042 - Ferragens Silva"));
        // The way back is checked too: returning to Portuguese must not put the row's "Cliente"
        // over the text set at run time.
        idiomas->setActiveLanguage(LanguageDispatcher::Portuguese);
        QCOMPARE(tela->lblCliente->text(), QStringLiteral("Cliente: 0042 - Ferragens Silva"));
    }

    void a_show_handler_that_recaptions_in_portuguese_is_followed_by_the_active_language()
    {
        // The language is chosen before the first showing, so the handler's "&Altera" arrives when
        // English is already active and must end as "&Edit".
        idiomas->setActiveLanguage(LanguageDispatcher::English);
        tela->showModeless();
        QCOMPARE(tela->B_Altera->text(), QStringLiteral("&Edit"));
        // Without this the screen would still be visible and the next call would be no new showing
        // for the handler to act on.
        tela->hide();
        // The same button reads another caption for a read-only user: its own row applies.
        tela->somenteLeitura = true;
        tela->showModeless();
        QCOMPARE(tela->B_Altera->text(), QStringLiteral("&View"));
        // No showing happens between "&View" and "&Consulta", so the switch itself has to stay on
        // the read-only row and not fall back to "&Modifica".
        idiomas->setActiveLanguage(LanguageDispatcher::Spanish);
        QCOMPARE(tela->B_Altera->text(), QStringLiteral("&Consulta"));
        tela->hide();
    }

    void rows_added_later_take_the_active_language_at_once()
    {
        // Spanish is set before the rows are added, so "Envío" can come just from acrescenta
        // itself. lblCodigo reads "Código" in Spanish as well and proves nothing until the switch
        // to English, which shows that added rows follow later changes.
        idiomas->setActiveLanguage(LanguageDispatcher::Spanish);
        tela->siLang->acrescenta({{QStringLiteral("lblCodigo"), QStringLiteral("Código"), QStringLiteral("Código"),
                                   QStringLiteral("Code")},
                                  {QStringLiteral("gbEntrega"), QStringLiteral("Entrega"), QStringLiteral("Envío"),
                                   QStringLiteral("Delivery")}});
        QCOMPARE(tela->gbEntrega->title(), QStringLiteral("Envío"));
        idiomas->setActiveLanguage(LanguageDispatcher::English);
        QCOMPARE(tela->lblCodigo->text(), QStringLiteral("Code"));
    }

    void an_address_without_a_caption_names_nothing_data()
    {
        // The column name must match the variable in QFETCH. The test runs once for each row, with
        // init() and cleanup() around it.
        QTest::addColumn<QString>("endereco");
        QTest::newRow("unknown name") << "lblNaoExiste";
        QTest::newRow("a kind without captions") << "PageControl1";
        QTest::newRow("a part of a label") << "lblCliente.0";
        // rgAtivo has items 0 and 1, so 2 is the first position past the end. In the same way
        // grdBandas has just band 0, which makes 1 out of range below.
        QTest::newRow("radio item out of range") << "rgAtivo.2";
        // Item 0 exists and shows "Sim", yet it gives no caption because its text is its stored
        // value.
        QTest::newRow("radio item that is its own value") << "rgSemValores.0";
        QTest::newRow("unknown column") << "DBGrid1.ESTADO";
        QTest::newRow("band out of range") << "grdBandas.1";
        // The grid does have a column at position 0, but a number after the dot stands for a band
        // or a radio item, not for a column.
        QTest::newRow("band of a plain grid") << "DBGrid1.0";
    }

    void an_address_without_a_caption_names_nothing()
    {
        QFETCH(QString, endereco);
        // An empty list is the answer for an address that names nothing, not an error or a blank
        // text; the table checks of the real screens depend on telling these apart.
        QCOMPARE(TsiLang::legendas(tela.get(), endereco), QStringList());
    }
};

QTEST_MAIN(SiLangTest)
#include "silangtest.moc"
