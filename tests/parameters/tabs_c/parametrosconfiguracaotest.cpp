// The numeric-range control of the system configuration row: the twelve overlap tests in their
// order, the empty-bound and product-registry refusals and the edit each one focuses, what an
// accepted or deactivated save writes, a failing write, and its independence from the parameter
// row's own save.
#include "parametrostelafixture.h"

#include <parameters/parametros_configuracao.h>

#include <toolkit/db/datetime.h>

#include <QDate>
#include <QLineEdit>

namespace {

// Compared as a whole with the shown message, so spelling, accents and the space at the join of
// the two literals all count.
const QString kNovoCadastro = QStringLiteral(
    "Atenção! para ativar o controle de faixas numéricas é necessario que esteja ativa a utilização da versão mais "
    "recente do cadastro de Produtos, Suprimentos e Serviços.");
// Expected when a bound is empty but the 0 it counts as hits no other range. When an overlap test
// does fire, its message comes instead, as in the all-empty row.
const QString kInforme = QStringLiteral("Atenção! Informe as Faixas Numéricas para Suprimentos, Produtos e Serviços!");

}  // namespace

// The tests reach the save by two routes. grava() drives the configuration object directly and
// reports acceptance as a bool, while the tests using altera() edit fields inside the open dialog
// and click B_Grava, so focus, visibility and the parameter row take part too. Both leave their
// evidence in the recorded dialog messages and in the KORVA tables.
class ParametrosConfiguracaoTest : public QObject {
    Q_OBJECT

private:
    // Rebuilt by init() and dropped by cleanup() around every test function and data row. Tests
    // depend on this: several expect the supplies range to end at 499999 again although others
    // save 450000.
    std::unique_ptr<TelaFixture> f;

    // Looked up through the current fixture on every call; a reference kept across tests would
    // outlive the screen it came from.
    parametros::ConfiguracaoKorva &configuracao() { return parametros::ConfiguracaoKorva::daTela(*f->detalhe()); }
    tk::Field *faixa(const char *nome) { return configuracao().Q_CONFIG_KORVA->fieldByName(QLatin1String(nome)); }

    // "SI-SF PI-PF VI-VF", an empty side for an empty bound; true when the save accepts it.
    bool grava(const QString &ativar, const QString &faixas)
    {
        parametros::ConfiguracaoKorva &c = configuracao();
        // Opening comes before edit(), so a second grava() in the same test starts from the stored
        // row instead of what the previous call left behind.
        c.Abre();
        c.Q_CONFIG_KORVA->edit();
        faixa("FAIXA_NUMERICA_ATIVAR")->setAsString(ativar);
        // The pieces map by position to supplies, products and services. A missing piece would
        // read as empty bounds, because value(i) yields an empty string past the end of the list.
        const QStringList partes = faixas.split(QLatin1Char(' '));
        const char *colunas[3][2] = {{"FAIXA_NUMERICA_SUPRIMENTO_INI", "FAIXA_NUMERICA_SUPRIMENTO_FIM"},
                                     {"FAIXA_NUMERICA_PRODUTO_INI", "FAIXA_NUMERICA_PRODUTO_FIM"},
                                     {"FAIXA_NUMERICA_SERVICO_INI", "FAIXA_NUMERICA_SERVICO_FIM"}};
        for (int i = 0; i < 3; ++i) {
            // Section 0 is the text before the dash and section 1 the text after it: "201-" gives
            // "201" and an empty end, and a lone "-" gives two empty bounds.
            faixa(colunas[i][0])->setAsString(partes.value(i).section(QLatin1Char('-'), 0, 0));
            faixa(colunas[i][1])->setAsString(partes.value(i).section(QLatin1Char('-'), 1, 1));
        }
        // Abort alone counts as a refusal. Another exception type leaves this helper, so a
        // database error cannot pass for a refused range.
        try {
            c.Grava();
            return true;
        } catch (const tk::Abort &) {
            return false;
        }
    }

private slots:
    void init() { f = std::make_unique<TelaFixture>(); }
    void cleanup() { f.reset(); }

    void overlapping_ranges_are_refused_by_the_first_test_that_finds_them_data()
    {
        QTest::addColumn<QString>("faixas");
        QTest::addColumn<QString>("mensagem");
        // The three arguments are the two bounds as typed and the name of the other range. Empty
        // bounds leave their places blank, so the all-empty row expects "Suprimentos  a  conflita"
        // with doubled spaces.
        const QString sup = QStringLiteral("Atenção! A Faixa numérica de Suprimentos %1 a %2 conflita com a Faixa de %3.");
        const QString serv = QStringLiteral("Atenção! A Faixa numérica de Serviços %1 a %2 conflita com a Faixa de %3.");
        const QString prod = QStringLiteral("Atenção! A Faixa numérica de Produtos %1 a %2 conflita com a Faixa de %3.");
        QTest::newRow("all empty: 0 lies in 0..0") << QStringLiteral("- - -") << sup.arg("", "", "Produtos");
        QTest::newRow("supplies start in products") << QStringLiteral("150-300 100-200 500-600")
                                                    << sup.arg("150", "300", "Produtos");
        // Bounds are inclusive: the supplies end 100 equals the products start 100 and already
        // conflicts, while the supplies start 1 lies outside 100..200.
        QTest::newRow("supplies end touches products") << QStringLiteral("1-100 100-200 201-300")
                                                       << sup.arg("1", "100", "Produtos");
        QTest::newRow("supplies start in services") << QStringLiteral("250-400 1-100 200-300")
                                                    << sup.arg("250", "400", "Serviços");
        // The start 150 is outside both 1..100 and 200..300, so the end 250 is what triggers the
        // refusal.
        QTest::newRow("supplies end in services") << QStringLiteral("150-250 1-100 200-300")
                                                  << sup.arg("150", "250", "Serviços");
        QTest::newRow("services start in products") << QStringLiteral("1-10 100-200 150-300")
                                                    << serv.arg("150", "300", "Produtos");
        QTest::newRow("services end in products") << QStringLiteral("1-10 100-200 50-150")
                                                  << serv.arg("50", "150", "Produtos");
        // The supplies bounds 1 and 100 both lie outside 10..20, so the supplies tests stay silent
        // and the services test, seeing 10 within 1..100, reports the conflict.
        QTest::newRow("services inside supplies") << QStringLiteral("1-100 500-600 10-20")
                                                  << serv.arg("10", "20", "Suprimentos");
        QTest::newRow("products inside supplies") << QStringLiteral("1-100 10-20 500-600")
                                                  << prod.arg("10", "20", "Suprimentos");
        // No number is both at least 300 and at most 150, so tests against the products range find
        // nothing. The products end 150 lies within services 100..200, which leaves this conflict
        // to the products tests.
        QTest::newRow("reversed products touching services by its end") << QStringLiteral("1-10 300-150 100-200")
                                                                         << prod.arg("300", "150", "Serviços");
        // The empty services end counts as 0, which is outside 1..100 and 101..200, and 201..0
        // contains nothing. No overlap is found, so the empty-bound message appears.
        QTest::newRow("one bound empty and its 0 outside every range") << QStringLiteral("1-100 101-200 201-") << kInforme;
    }

    void overlapping_ranges_are_refused_by_the_first_test_that_finds_them()
    {
        QFETCH(QString, faixas);
        QFETCH(QString, mensagem);
        QVERIFY(!grava(QStringLiteral("1"), faixas));
        // Comparing the whole list also proves that the save stopped at the first conflict without
        // adding a second message.
        QCOMPARE(f->dialogos.messageTexts(), QStringList{mensagem});
        QCOMPARE(f->dialogos.messages().first().type, tk::MsgType::Error);
        // A refused save leaves the row in edit state, so the user can correct the bounds without
        // losing them.
        QCOMPARE(configuracao().Q_CONFIG_KORVA->state(), tk::DataSetState::Edit);
    }

    void an_accepted_activation_records_user_and_time_and_is_written_at_once()
    {
        // Taken before the save as a lower limit. The later check subtracts 1/86400 of a day, one
        // second, so a stored time cut to whole seconds still passes.
        const tk::DateTime antes = tk::now();
        QVERIFY(grava(QStringLiteral("1"), QStringLiteral("1-100 101-200 201-300")));
        QVERIFY(f->dialogos.messages().isEmpty());
        QCOMPARE(configuracao().Q_CONFIG_KORVA->state(), tk::DataSetState::Browse);
        QCOMPARE(f->texto("SELECT FAIXA_NUMERICA_SUPRIMENTO_INI || '-' || FAIXA_NUMERICA_SUPRIMENTO_FIM || ' ' || "
                          "FAIXA_NUMERICA_PRODUTO_INI || '-' || FAIXA_NUMERICA_PRODUTO_FIM || ' ' || "
                          "FAIXA_NUMERICA_SERVICO_INI || '-' || FAIXA_NUMERICA_SERVICO_FIM || ' ' || FAIXA_NUMERICA_USUARIO "
                          "FROM KORVA.CONFIG_KORVA"),
                 QStringLiteral("1-100 101-200 201-300 KORVA"));
        // The reopened row shows the time of this save, taken from this machine's clock.
        QVERIFY(faixa("FAIXA_NUMERICA_DATA_ATIVACAO")->asDateTime() >= antes - 1.0 / 86400);

        // Deactivating empties user and time and keeps the bounds.
        QVERIFY(grava(QStringLiteral("0"), QStringLiteral("1-100 101-200 201-")));
        // NVL turns each null into a visible word. The missing services end is accepted and stored
        // here because control is being switched off; the same bounds are refused when activating.
        QCOMPARE(f->texto("SELECT NVL(FAIXA_NUMERICA_USUARIO, 'vazio') || ' ' || NVL(TO_CHAR(FAIXA_NUMERICA_DATA_ATIVACAO), "
                          "'vazia') || ' ' || NVL(TO_CHAR(FAIXA_NUMERICA_SERVICO_FIM), 'sem fim') FROM KORVA.CONFIG_KORVA"),
                 QStringLiteral("vazio vazia sem fim"));
    }

    void the_product_registry_setting_decides_before_the_ranges_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("old registry") << QStringLiteral("0") << QStringList{kNovoCadastro};
        // The text goes unquoted into the UPDATE, so this stores a real null. A null setting lets
        // the activation through, unlike 0.
        QTest::newRow("setting empty") << QStringLiteral("NULL") << QStringList();
        QTest::newRow("new registry") << QStringLiteral("1") << QStringList();
    }

    void the_product_registry_setting_decides_before_the_ranges()
    {
        QFETCH(QString, valor);
        QFETCH(QStringList, mensagens);
        f->db.exec("UPDATE KORVA.CONFIG_KORVA SET ATIVA_CAD_PRODUTO_SUPRIMENTO = " + valor.toStdString());
        // The ranges are free of conflicts, so the registry setting alone decides: an empty
        // message list means the save must succeed, a filled one that it must fail.
        QCOMPARE(grava(QStringLiteral("1"), QStringLiteral("1-100 101-200 201-300")), mensagens.isEmpty());
        QCOMPARE(f->dialogos.messageTexts(), mensagens);
    }

    // The demo ranges: supplies 1-499999, products 500000-799999, services 800000-999999.
    void a_refusal_on_the_screen_focuses_the_start_of_the_range_it_names_data()
    {
        // Edits are written as FIELD=value pairs separated by semicolons. The bare word "registry"
        // has no equals sign and stands for a change of the setting in the database.
        QTest::addColumn<QString>("alteracao");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::newRow("supplies reach into products")
            << "FAIXA_NUMERICA_SUPRIMENTO_FIM=600000"
            << "Atenção! A Faixa numérica de Suprimentos 1 a 600000 conflita com a Faixa de Produtos." << "edtSupIni";
        QTest::newRow("services start inside products")
            << "FAIXA_NUMERICA_SERVICO_INI=700000"
            << "Atenção! A Faixa numérica de Serviços 700000 a 999999 conflita com a Faixa de Produtos." << "edtServIni";
        // Both bounds must move. With the start alone at 400000, products would span
        // 400000..799999 and contain the supplies end 499999, so the supplies test would answer
        // first. Neither 1 nor 499999 lies in 400000..450000.
        QTest::newRow("products inside supplies")
            << "FAIXA_NUMERICA_PRODUTO_INI=400000;FAIXA_NUMERICA_PRODUTO_FIM=450000"
            << "Atenção! A Faixa numérica de Produtos 400000 a 450000 conflita com a Faixa de Suprimentos." << "edtProdIni";
        // Services become 800000..0, and 0 falls in neither other range. This message names no
        // single range, and the focus goes to the first edit, the supplies start.
        QTest::newRow("an empty bound outside every range") << "FAIXA_NUMERICA_SERVICO_FIM=" << kInforme << "edtSupIni";
        QTest::newRow("old product registry") << "registry" << kNovoCadastro << "edtSupIni";
    }

    void a_refusal_on_the_screen_focuses_the_start_of_the_range_it_names()
    {
        QFETCH(QString, alteracao);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        if (alteracao == QLatin1String("registry")) {
            f->db.exec("UPDATE KORVA.CONFIG_KORVA SET ATIVA_CAD_PRODUTO_SUPRIMENTO = 0");
        }
        QString focado;
        f->altera(1, [&](QDialog &) {
            configuracao().Q_CONFIG_KORVA->edit();
            for (const QString &par : alteracao.split(QLatin1Char(';'))) {
                if (par.contains(QLatin1Char('='))) {
                    // Taking everything after the equals sign makes "FAIXA_NUMERICA_SERVICO_FIM="
                    // set an empty bound.
                    faixa(qPrintable(par.section(QLatin1Char('='), 0, 0)))->setAsString(par.section(QLatin1Char('='), 1));
                }
            }
            // Somewhere else than any of the range edits.
            f->controle("edtServFim")->setFocus();
            QTest::mouseClick(f->detalhe()->B_Grava, Qt::LeftButton);
            // Read while the dialog is still open. With no focused widget the name stays empty and
            // the comparison with foco fails.
            focado = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        });
        QCOMPARE(f->dialogos.messageTexts(), QStringList{mensagem});
        QCOMPARE(focado, foco);
    }

    void typing_a_bound_on_the_screen_saves_it_with_a_fresh_activation_stamp()
    {
        // The demo row was activated on 12/01/2026; any change in the group renews the stamp.
        QString fechou;
        f->altera(1, [&](QDialog &tela) {
            auto *fim = f->controle<QLineEdit>("edtSupFim");
            fim->setFocus();
            // Selecting first makes the typed digits replace the demo value 499999 instead of
            // being inserted into it.
            fim->selectAll();
            QTest::keyClicks(fim, QStringLiteral("450000"));
            QTest::mouseClick(f->detalhe()->B_Grava, Qt::LeftButton);
            // Starting from an empty string, the result tells a dialog that stayed open ("0") from
            // a callback that never ran.
            fechou = QString::number(!tela.isVisible());
        });
        QCOMPARE(f->dialogos.messageTexts(), QStringList());
        QCOMPARE(fechou, QStringLiteral("1"));
        QCOMPARE(f->texto("SELECT FAIXA_NUMERICA_SUPRIMENTO_FIM || ' ' || FAIXA_NUMERICA_USUARIO || ' ' || "
                          "TO_CHAR(FAIXA_NUMERICA_DATA_ATIVACAO, 'DD/MM/YYYY') FROM KORVA.CONFIG_KORVA"),
                 QStringLiteral("450000 KORVA ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    }

    void a_failing_write_of_the_ranges_stops_the_save_and_keeps_the_change()
    {
        const std::string complemento =
            "SELECT NVL(COMPLEMENTO_TITULO, 'vazio') FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 1";
        const QString antes = f->texto(complemento);
        // The injected error hits the write of the ranges, before which the parameter row must not
        // have been stored either; the COMPLEMENTO_TITULO edit below is there to show that.
        f->db.session().setFault("UPDATE KORVA.CONFIG_KORVA", 1031, "ORA-01031: insufficient privileges");
        QString depois;
        f->altera(1, [&](QDialog &tela) {
            configuracao().Q_CONFIG_KORVA->edit();
            faixa("FAIXA_NUMERICA_SUPRIMENTO_FIM")->setAsFloat(450000);
            f->campo("COMPLEMENTO_TITULO")->setAsString(QStringLiteral("não gravado"));
            QTest::mouseClick(f->detalhe()->B_Grava, Qt::LeftButton);
            // Records three facts in one string: the dialog is still visible, the parameter row is
            // still being edited, and the typed bound is kept. "1 1 450000" means all three hold.
            depois = QStringLiteral("%1 %2 %3")
                         .arg(tela.isVisible())
                         .arg(f->linha()->isEditing())
                         .arg(faixa("FAIXA_NUMERICA_SUPRIMENTO_FIM")->asString());
        });
        // The count is checked first because a failed QCOMPARE returns, which keeps first() from
        // running on an empty list.
        QCOMPARE(f->dialogos.messageTexts().size(), 1);
        QVERIFY2(f->dialogos.messageTexts().first().contains(QStringLiteral("ORA-01031")),
                 qPrintable(f->dialogos.messageTexts().first()));
        QCOMPARE(depois, QStringLiteral("1 1 450000"));
        QCOMPARE(f->numero("SELECT FAIXA_NUMERICA_SUPRIMENTO_FIM FROM KORVA.CONFIG_KORVA"), 499999.0);
        QCOMPARE(f->texto(complemento), antes);
    }

    // The ranges are written in the save's transaction: a save refused by a rule of the
    // parameter row writes neither, and the corrected save writes both.
    void the_ranges_are_saved_with_the_parameters_or_not_at_all()
    {
        // Starts as true so that the check fails if the callback never runs; opening the screen
        // must not by itself put the configuration row in edit.
        bool editadaNaAbertura = true;
        double naRecusa = 0;
        f->altera(1, [&](QDialog &) {
            tk::Query *q = configuracao().Q_CONFIG_KORVA;
            editadaNaAbertura = q->isEditing();
            q->edit();
            faixa("FAIXA_NUMERICA_SUPRIMENTO_FIM")->setAsFloat(450000);
            f->campo("TAMANHO_MAXIMO_ANEXO")->setAsFloat(0);
            QTest::mouseClick(f->detalhe()->B_Grava, Qt::LeftButton);
            // Must be read between the two clicks: after the refusal the table still holds 499999,
            // and after the corrected save it holds 450000.
            naRecusa = f->numero("SELECT FAIXA_NUMERICA_SUPRIMENTO_FIM FROM KORVA.CONFIG_KORVA");
            // Just the refused parameter is corrected. The pending 450000 is not entered again, so
            // its arrival in the table proves the refusal kept it.
            f->campo("TAMANHO_MAXIMO_ANEXO")->setAsFloat(5);
            QTest::mouseClick(f->detalhe()->B_Grava, Qt::LeftButton);
        });
        QVERIFY(!editadaNaAbertura);
        QCOMPARE(f->dialogos.messageTexts(), QStringList{QStringLiteral("Tamanho do anexo não pode ser menor ou igual a 0 Mb!")});
        QCOMPARE(naRecusa, 499999.0);
        QCOMPARE(f->numero("SELECT FAIXA_NUMERICA_SUPRIMENTO_FIM FROM KORVA.CONFIG_KORVA"), 450000.0);
        QCOMPARE(f->texto("SELECT TAMANHO_MAXIMO_ANEXO FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 1"),
                 QStringLiteral("5"));

        f->altera(1, [&](QDialog &) {
            editadaNaAbertura = configuracao().Q_CONFIG_KORVA->isEditing();
            // A failure here returns from the callback, not from the test, so the edits and the
            // click after it would be skipped.
            QCOMPARE(faixa("FAIXA_NUMERICA_SUPRIMENTO_FIM")->asFloat(), 450000.0);
            // A refused range stops the save before the parameter row is looked at.
            configuracao().Q_CONFIG_KORVA->edit();
            // Products now start at 400000, and the supplies end 450000 saved above falls inside
            // them, so the supplies test refuses.
            faixa("FAIXA_NUMERICA_PRODUTO_INI")->setAsFloat(400000);
            // This zero would also be refused, as in the first half. Seeing the range message
            // alone proves which check runs first.
            f->campo("TAMANHO_MAXIMO_ANEXO")->setAsFloat(0);
            f->dialogos.clear();
            QTest::mouseClick(f->detalhe()->B_Grava, Qt::LeftButton);
        });
        QVERIFY(!editadaNaAbertura);
        QCOMPARE(f->dialogos.messageTexts(),
                 QStringList{QStringLiteral("Atenção! A Faixa numérica de Suprimentos 1 a 450000 conflita com a Faixa de Produtos.")});
        QVERIFY(f->numero("SELECT FAIXA_NUMERICA_PRODUTO_INI FROM KORVA.CONFIG_KORVA") != 400000.0);
    }
};

// Supplies the QApplication that the widgets need and runs the private slots as tests. The moc
// include is required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ParametrosConfiguracaoTest)
#include "parametrosconfiguracaotest.moc"
