// Rules of the detail screen that a user meets on the way, through the built plug-in: where
// the keyboard goes after a new participant band, the auto-text descriptions across saves, a
// new record declined on leaving, the delivery-term notification hour and the captions of the
// movement-type tab; each checked on the screen, in the messages shown and in the database.
#include "telas.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using acceptance::lines;
using acceptance::Module;
using acceptance::Telas;

namespace {

const QString kAlterados = QStringLiteral("Confirmação: Dados alterados. Deseja gravar o registro?");
const QString kHorarioObrigatorio = QStringLiteral(
    "Aviso: Ao marcar opção de envio de \"Enviar Notificação Prazo Entrega\", o Horário Execução torna-se obrigatório!");

// Company 4 is the demo company the user may see that has no parameters yet.
constexpr int kEmpresaSemParametros = 4;

// Keys typed wherever the keyboard focus is, as on a keyboard: each key goes to the control
// that has the focus at that moment (a grid's first key opens its cell's editor).
void typeAtFocus(const QString &text)
{
    for (const QChar c : text) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY2(target, "no control has the focus");
        QTest::keyClick(target, c.toLatin1());
    }
}

void pressAtFocus(Qt::Key key)
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY2(target, "no control has the focus");
    QTest::keyClick(target, key);
}

// Enter in a cell's editor writes the value and gives the keyboard back to the grid, once the
// editor has handed the value over and closed.
void commitCell(QAbstractItemView *grid)
{
    pressAtFocus(Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([grid] { return QApplication::focusWidget() == grid; }, 2000));
}

// Enter in the grid then moves on to the next column.
void nextCell(QAbstractItemView *grid)
{
    commitCell(grid);
    pressAtFocus(Qt::Key_Return);
}

// Types into an edit and leaves it with Tab, as a user moving on to the next field.
void fill(QWidget *screen, const QString &edit, const QString &text)
{
    QWidget *w = Module::find(screen, edit);
    QVERIFY2(w, qPrintable(edit));
    Module::type(w, text);
    Module::key(w, Qt::Key_Tab);
}

QString shownText(QWidget *screen, const QString &label)
{
    auto *l = Module::find<QLabel>(screen, label);
    return l ? l->text() : QStringLiteral("<no label %1>").arg(label);
}

// The control laid out on the same row of the label's grid, right of it: what the caption
// names for a user who reads the screen.
QWidget *besideCaption(QWidget *page, const QString &caption)
{
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (label->text() != caption || !label->isVisible()) {
            continue;
        }
        QGridLayout *grid = nullptr;
        int index = -1;
        for (QGridLayout *g : page->findChildren<QGridLayout *>()) {
            if (g->indexOf(label) >= 0) {
                grid = g;
                index = g->indexOf(label);
            }
        }
        if (!grid) {
            continue;
        }
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        QLayoutItem *next = grid->itemAtPosition(row, column + 1);
        if (!next) {
            return nullptr;
        }
        if (next->widget()) {
            return next->widget();
        }
        // A field made of parts (code edit, search button, description) in a row of its own.
        for (int i = 0; next->layout() && i < next->layout()->count(); ++i) {
            if (auto *edit = qobject_cast<QLineEdit *>(next->layout()->itemAt(i)->widget())) {
                return edit;
            }
        }
    }
    return nullptr;
}

}  // namespace

class RegrasTest : public acceptance::TelaTest {
    Q_OBJECT

private:
    QString stored(int company, const QString &expression) { return t->stored(company, expression); }
    int count(const std::string &sql) { return m->text("SELECT COUNT(*) " + sql).toInt(); }
    static QWidget *list() { return Telas::list(); }

    // Novo on the list: company 4 with what a save requires before the purchasing rules.
    static void fillNewRecord(QWidget *s)
    {
        QVERIFY(Module::pick(Module::find<QComboBox>(s, QStringLiteral("DBLookupComboBox1")),
                             QStringLiteral("DISTRIBUIDORA DE ALIMENTOS")));
        QVERIFY(Module::pick(Module::find<QComboBox>(s, QStringLiteral("DBComboBox1")), QStringLiteral("LPT2")));
        QVERIFY(Telas::showPage(s, QStringLiteral("tsTipoMovimentacao")));
        fill(s, QStringLiteral("DBEdit7"), QStringLiteral("20"));
        fill(s, QStringLiteral("DBEdit10"), QStringLiteral("8"));
        fill(s, QStringLiteral("DBEdit11"), QStringLiteral("9"));
        fill(s, QStringLiteral("DBEdit12"), QStringLiteral("10"));
        QVERIFY(Telas::showPage(s, QStringLiteral("tsDevolucao")));
        Telas::toggle(Module::find<QAbstractButton>(s, QStringLiteral("ckUtilizaAbatimentotTitulo")));
        fill(s, QStringLiteral("edtTipoBaixa"), QStringLiteral("2"));
    }

private slots:
    // "Tipo Movimentação Estoque": the sale-return cancellation type has its caption beside it,
    // as its neighbours do; a user who finds the field by that caption changes and saves it.
    void movementTypeFieldsHaveTheirCaptions()
    {
        QString shownBeside;
        t->alter(1, [&](QWidget *screen) {
            QWidget *page = Telas::showPage(screen, QStringLiteral("tsTipoMovimentacao"));
            QVERIFY(page);
            QWidget *field = besideCaption(page, QStringLiteral("Cancelamento Dev. N. Saída"));
            QVERIFY2(field, "no field beside the caption \"Cancelamento Dev. N. Saída\"");
            shownBeside = static_cast<QLineEdit *>(field)->text();
            fill(screen, field->objectName(), QStringLiteral("8"));
            Module::click(Telas::button(screen, "B_Grava"));
            QVERIFY(!screen->isVisible());
        });
        QCOMPARE(lines(m->takeBoxes()), QString());
        QCOMPARE(shownBeside, QStringLiteral("10"));
        QCOMPARE(stored(1, QStringLiteral("TIPO_MOV_CANCEL_DEVOL_SAIDA")), QStringLiteral("8"));
    }

    // Compras > Cotação > Participantes on company 2, with the keyboard in another field of the
    // tab: "+" gives the keyboard to the new band's first cell, so what the user types fills
    // the band and the field keeps its value.
    void aNewBandTakesTheKeyboard_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("band");
        QTest::newRow("Fator Estoque Segurança") << "Compra/tsComprasGeral" << "DBEdit19" << "ESTOQUE_SEGURANCA"
                                                 << "1.2" << QStringList{"1", "5000", "2"};
        QTest::newRow("Tamanho Máximo Anexo") << "Compra/tsComprasGeral/tsCotacao" << "edtTamanhoAnexo"
                                              << "TAMANHO_MAXIMO_ANEXO" << "5" << QStringList{"5001", "9000", "3"};
    }
    void aNewBandTakesTheKeyboard()
    {
        QFETCH(QString, page);
        QFETCH(QString, field);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QStringList, band);
        const std::string bands = "FROM KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE WHERE ID_PARAMETRO_MATERIAIS = 2";
        const int before = count(bands);
        QCOMPARE(stored(2, column), value);
        QString focused;
        t->alter(2, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, page));
            Module::focus(Module::find(screen, field));
            QVERIFY(Telas::showPage(screen, QStringLiteral("Compra/tsComprasGeral/tsCotacao/tsParticipantes")));
            auto *grid = Module::find<QAbstractItemView>(screen, QStringLiteral("dbgParticipantes"));
            QWidget *add = Module::find(screen, QStringLiteral("B_Adiciona"));
            Module::click(add);
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            for (int cell = 0; cell < band.size(); ++cell) {
                typeAtFocus(band[cell]);
                if (cell + 1 < band.size()) {
                    nextCell(grid);
                }
            }
            commitCell(grid);
            // The next "+" stores the band; "−" drops the empty one it started.
            Module::click(add);
            Module::click(Module::find(screen, QStringLiteral("B_Exclui")));
            Module::click(Telas::button(screen, "B_Grava"));
            QVERIFY(!screen->isVisible());
        });
        QCOMPARE(lines(m->takeBoxes()), QString());
        QCOMPARE(focused, QStringLiteral("dbgParticipantes"));
        QCOMPARE(stored(2, column), value);
        QCOMPARE(count(bands), before + 1);
        QCOMPARE(count(bands + " AND VALOR_INICIAL = " + band[0].toStdString() + " AND VALOR_FINAL = " + band[1].toStdString()
                       + " AND QUANTIDADE_PARTICIPANTE = " + band[2].toStdString()),
                 1);
    }

    // Novo on the list, then Sair and "Não" to the question: the screen closes without any other
    // message and stores nothing, whichever company the list was on (company 1 has several
    // financial-return options ticked, company 2 one) and whether the returns tab was looked at.
    void decliningANewRecordJustCloses_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("page");
        QTest::newRow("na empresa 1") << 1 << QString();
        QTest::newRow("na empresa 1, depois da aba Devolução") << 1 << "tsDevolucao";
        QTest::newRow("na empresa 2") << 2 << QString();
        QTest::newRow("na empresa 2, depois da aba Devolução") << 2 << "tsDevolucao";
    }
    void decliningANewRecordJustCloses()
    {
        QFETCH(int, selected);
        QFETCH(QString, page);
        QVERIFY(Telas::select(selected));
        const QString rows = stored(kEmpresaSemParametros, QStringLiteral("COUNT(*)"));
        const QString all = m->text("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS");
        const int shown = Telas::grid()->model()->rowCount();
        t->detail([] { Module::click(Telas::button(list(), "B_Novo")); },
                  [&](QWidget *screen) {
                      if (!page.isEmpty()) {
                          QVERIFY(Telas::showPage(screen, page));
                      }
                      m->answer(QStringLiteral("Não"));
                      Module::click(Telas::button(screen, "B_Sair"));
                      QVERIFY(!screen->isVisible());
                  });
        QCOMPARE(lines(m->takeBoxes()), kAlterados);
        QCOMPARE(stored(kEmpresaSemParametros, QStringLiteral("COUNT(*)")), rows);
        QCOMPARE(m->text("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS"), all);
        QCOMPARE(Telas::grid()->model()->rowCount(), shown);
    }

    // Compras > Follow-Up: "Enviar Notificação Prazo Entrega" ticked with its auto text and no
    // hour is refused with the rule's warning: on a new row (no hour at all), with the cursor
    // left in the blank hour, and on a row whose hour was erased; with an hour, the row is
    // stored with it and its job.
    void theDeliveryNotificationNeedsItsHour_data()
    {
        QTest::addColumn<int>("company");  // 0: a new row of company 4
        QTest::addColumn<QString>("hour");
        QTest::addColumn<bool>("cursorInHour");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("linha nova, sem horário") << 0 << QString() << false << kHorarioObrigatorio;
        QTest::newRow("linha nova, cursor no horário em branco") << 0 << QString() << true << kHorarioObrigatorio;
        QTest::newRow("empresa 2, horário apagado") << 2 << QString() << false << kHorarioObrigatorio;
        QTest::newRow("empresa 2, 08:15") << 2 << "0815" << false << QString();
    }
    void theDeliveryNotificationNeedsItsHour()
    {
        QFETCH(int, company);
        QFETCH(QString, hour);
        QFETCH(bool, cursorInHour);
        QFETCH(QString, refusal);
        const int target = company ? company : kEmpresaSemParametros;
        const QString row = QStringLiteral("COUNT(*) || '/' || MAX(ENVIA_NOTIF_PRAZO_ENTREGA) || '/' || MAX(HR_EXECUCAO_PRAZO_ENTREGA)");
        const QString before = stored(target, row);
        QString left;
        const auto inside = [&](QWidget *screen) {
            if (company == 0) {
                fillNewRecord(screen);
            }
            QVERIFY(Telas::showPage(screen, QStringLiteral("Compra/tsComprasGeral/tsFollowUp")));
            Telas::toggle(Module::find<QAbstractButton>(screen, QStringLiteral("DBCheckBoxnotfc")));
            if (!hour.isEmpty()) {
                fill(screen, QStringLiteral("edtHoraPrazo"), hour);
            }
            // The auto text typed last; unless the row says otherwise, Grava is clicked with the
            // cursor still in it and the hour field is never entered.
            Module::type(Module::find(screen, QStringLiteral("DBEditautoenviarnot")), QStringLiteral("14"));
            if (cursorInHour) {
                Module::focus(Module::find(screen, QStringLiteral("edtHoraPrazo")));
            }
            if (!refusal.isEmpty()) {
                m->answer(QStringLiteral("OK"));
            }
            Module::click(Telas::button(screen, "B_Grava"));
            if (refusal.isEmpty()) {
                QVERIFY(!screen->isVisible());
                return;
            }
            QVERIFY(screen->isVisible());
            left = lines(m->takeBoxes());
            m->answer(QStringLiteral("Não"));
            Module::click(Telas::button(screen, "B_Sair"));
            QVERIFY(!screen->isVisible());
        };
        if (company == 0) {
            t->detail([] { Module::click(Telas::button(list(), "B_Novo")); }, inside);
        } else {
            t->alter(company, inside);
        }
        if (!refusal.isEmpty()) {
            QCOMPARE(left, refusal);
            QCOMPARE(lines(m->takeBoxes()), kAlterados);
            QCOMPARE(stored(target, row), before);
            return;
        }
        QCOMPARE(lines(m->takeBoxes()), QString());
        QCOMPARE(stored(target, QStringLiteral("ENVIA_NOTIF_PRAZO_ENTREGA || '/' || ID_AUTO_TEXTO_PRAZO_ENTREGA || '/' || "
                                               "HR_EXECUCAO_PRAZO_ENTREGA")),
                 QStringLiteral("1/14/08:15"));
        QVERIFY(stored(target, QStringLiteral("NUMERO_JOB_PRAZO_ENTREGA")) != QLatin1String("<null>"));
    }

    // The "+" of the purchasing users saves the row first: the web process's label still names
    // its template afterwards, and the row saves again.
    void addingAPurchasingUserKeepsTheWebAutoText()
    {
        const std::string users = "FROM KORVA_MAT.PARAMETRO_MATERIAIS_USUARIO_CP WHERE CODIGO_EMPRESA = 2 AND USUARIO = 'KORVA'";
        QCOMPARE(count(users), 0);
        QStringList seen;
        t->alter(2, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, QStringLiteral("Compra/tsComprasGeral/tsCotacao/tsProcessoWeb")));
            Telas::toggle(Module::find<QAbstractButton>(screen, QStringLiteral("chbUtilizaProcessoWEB")));
            fill(screen, QStringLiteral("edtLinkProcessoWEB"), QStringLiteral("https://agro.korva.com.br/web"));
            fill(screen, QStringLiteral("edtAutoTextoProcessoWEB"), QStringLiteral("11"));
            seen << shownText(screen, QStringLiteral("txtAutoTextoProcessoWEB"));

            QVERIFY(Telas::showPage(screen, QStringLiteral("Compra/tsUsuarios")));
            Telas::toggle(Module::find<QAbstractButton>(screen, QStringLiteral("DBCheckBox6")));
            m->when(QStringLiteral("F_PesquisaGlobal"), [](QWidget *search) {
                auto *words = Module::find<QLineEdit>(search, QStringLiteral("Word_Search"));
                QVERIFY(words);
                Module::type(words, QStringLiteral("KORVA"));
                Module::click(Module::find(search, QStringLiteral("B_Pesquisa")));
                if (search->isVisible()) {
                    auto *grid = Module::find<QAbstractItemView>(search, QStringLiteral("DBGrid1"));
                    QVERIFY(Module::clickRow(grid, 0, QStringLiteral("KORVA")));
                    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                                       grid->visualRect(grid->currentIndex()).center());
                }
            });
            Module::click(Module::find(screen, QStringLiteral("b_adiciona_usuario")));
            QCOMPARE(lines(m->takeBoxes()), QString());
            QVERIFY(Telas::showPage(screen, QStringLiteral("Compra/tsComprasGeral/tsCotacao/tsProcessoWeb")));
            seen << shownText(screen, QStringLiteral("txtAutoTextoProcessoWEB"));
            fill(screen, QStringLiteral("DBEdit1"), QStringLiteral("Compras Agro"));
            Module::click(Telas::button(screen, "B_Grava"));
            QVERIFY(!screen->isVisible());
        });
        QCOMPARE(lines(m->takeBoxes()), QString());
        QCOMPARE(seen, (QStringList{"Convite para Cotação WEB", "Convite para Cotação WEB"}));
        QCOMPARE(count(users), 1);
        QCOMPARE(stored(2, QStringLiteral("UTILIZA_PROCESSO_WEB || '/' || ID_AUTO_TEXTO_PROCESSO_WEB || '/' || COMPLEMENTO_TITULO")),
                 QStringLiteral("1/11/Compras Agro"));
    }

    // An auto text changed and saved: reopened, the label beside it names the new template,
    // and saving again goes through (for the web process an empty label refused every save).
    void autoTextLabelsFollowSavedCodes_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("Processo Web") << 2 << "Compra/tsComprasGeral/tsCotacao/tsProcessoWeb"
                                               << "edtAutoTextoProcessoWEB" << "txtAutoTextoProcessoWEB"
                                               << "ID_AUTO_TEXTO_PROCESSO_WEB" << "22" << "Cotação WEB (modelo antigo)";
        QTest::newRow("Cotação") << 1 << "Compra/tsComprasGeral/tsCotacao/tsFormatoEmailWeb" << "edtAutoTextoCotacao"
                                 << "txtAutoTextoCotacao" << "ID_AUTO_TEXTO_COTACAO" << "22"
                                 << "Cotação WEB (modelo antigo)";
        QTest::newRow("Follow-Up") << 1 << "Compra/tsComprasGeral/tsFollowUp" << "edtAutoTextoFollowUP"
                                   << "txtAutoTextoOrdemFollowUP" << "ID_AUTO_TEXTO_FOLLOW_UP" << "21"
                                   << "Monitoramento do Processo de Compras";
    }
    void autoTextLabelsFollowSavedCodes()
    {
        QFETCH(int, company);
        QFETCH(QString, page);
        QFETCH(QString, edit);
        QFETCH(QString, label);
        QFETCH(QString, column);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QStringList seen;
        t->alter(company, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, page));
            if (edit == QLatin1String("edtAutoTextoProcessoWEB")
                && !Module::find<QAbstractButton>(screen, QStringLiteral("chbUtilizaProcessoWEB"))->isChecked()) {
                Telas::toggle(Module::find<QAbstractButton>(screen, QStringLiteral("chbUtilizaProcessoWEB")));
                fill(screen, QStringLiteral("edtLinkProcessoWEB"), QStringLiteral("https://compras.korva.com.br/web"));
            }
            fill(screen, edit, code);
            seen << shownText(screen, label);
            Module::click(Telas::button(screen, "B_Grava"));
            QVERIFY(!screen->isVisible());
        });
        QCOMPARE(lines(m->takeBoxes()), QString());
        QCOMPARE(stored(company, column), code);
        // Reopened: the label names the stored code, and the row saves again as it is.
        t->alter(company, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, page));
            seen << shownText(screen, label);
            fill(screen, QStringLiteral("DBEdit1"), QStringLiteral("Compras ") + code);
            Module::click(Telas::button(screen, "B_Grava"));
            QVERIFY(!screen->isVisible());
        });
        QCOMPARE(lines(m->takeBoxes()), QString());
        QCOMPARE(seen, (QStringList{name, name}));
        QCOMPARE(stored(company, QStringLiteral("COMPLEMENTO_TITULO || '/' || ") + column),
                 QStringLiteral("Compras %1/%1").arg(code));
    }
};

ACCEPTANCE_MAIN(RegrasTest)

#include "regrastest.moc"
