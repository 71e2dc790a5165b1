// What the acceptance tests of the parameter screens share on top of the fixture: the list
// screen and its grid, a row opened in the detail screen, the pages of its tab controls, and
// the parameter row of a company as stored.
#pragma once

#include "acceptance.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QRadioButton>
#include <QStyleOptionButton>

#include <functional>
#include <memory>

namespace acceptance {

inline const QString kLista = QStringLiteral("F_Parametros_Materiais");
inline const QString kDetalhe = QStringLiteral("F_Parametros_Materiais_Detalhe");

// Lists compare as one text, so that a failure shows what differs.
inline QString lines(const QStringList &list)
{
    return list.join(QLatin1Char('\n'));
}

// A family of its own with one group and `count` materials "Parafuso 1".."Parafuso n", the i-th
// coded `code(i)`, written in one transaction (a catalogue's family, at test speed).
inline void addFamily(Module &m, int family, int count, const std::function<int(int)> &code)
{
    const std::string f = std::to_string(family);
    m.db.exec("INSERT INTO KORVA_MAT.FAMILIA (CODIGO_FAMILIA, NOME) VALUES (" + f + ", 'Parafusos em volume')");
    m.db.exec("INSERT INTO KORVA_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME) VALUES (" + f + ", 1, 'Sextavados')");
    m.db.session().begin();
    for (int i = 1; i <= count; ++i) {
        m.db.exec("INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_FAMILIA, CODIGO_GRUPO) VALUES (:C, :N, " + f
                      + ", 1)",
                  {{"C", korva::db::Value::integer(code(i))}, {"N", korva::db::Value::text("Parafuso " + std::to_string(i))}});
    }
    m.db.session().commit();
}

class Telas {
public:
    explicit Telas(Module &module)
        : m(module)
    {
    }

    static QWidget *list() { return Module::window(kLista); }

    static QAbstractItemView *grid() { return Module::find<QAbstractItemView>(list(), QStringLiteral("DBGrid1")); }

    static QWidget *button(QWidget *window, const char *name) { return Module::find(window, QLatin1String(name)); }

    // Selects the company's row of the list (its first column is the company code).
    static bool select(int company) { return Module::clickRow(grid(), 0, QString::number(company)); }

    // Runs `inside` in the detail screen that `open` brings up; a screen `inside` leaves open is
    // left with Sair, answering "Não" when asked whether to save.
    void detail(const std::function<void()> &open, const std::function<void(QWidget *)> &inside)
    {
        m.when(kDetalhe, [this, inside](QWidget *screen) {
            inside(screen);
            if (screen->isVisible()) {
                m.answer(QStringLiteral("Não"), true);
                Module::click(button(screen, "B_Sair"));
                m.settleOptional();
            }
        });
        open();
    }

    // The company's row opened with Altera.
    void alter(int company, const std::function<void(QWidget *)> &inside)
    {
        QVERIFY(select(company));
        detail([] { Module::click(button(list(), "B_Altera")); }, inside);
    }

    // Brings a page to the front through its tabs, outermost first: "Compra/tsComprasGeral/tsCotacao".
    static QWidget *showPage(QWidget *screen, const QString &path)
    {
        QWidget *page = nullptr;
        for (const QString &name : path.split(QLatin1Char('/'))) {
            page = Module::find(screen, name);
            if (!page) {
                return nullptr;
            }
            // A page lies in its tab control's stack.
            auto *tabs = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget());
            Module::showTab(tabs, page);
        }
        return page;
    }

    // A click on a check box or radio button where its indicator and caption are, wherever the
    // layout stretched it.
    static void toggle(QAbstractButton *button)
    {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool radio = qobject_cast<QRadioButton *>(button);
        const QRect area = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect, &option, button);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, area.isValid() ? area.center() : button->rect().center());
    }

    // The radio button of that caption in a radio group, clicked.
    static bool chooseRadio(QWidget *group, const QString &caption)
    {
        for (QRadioButton *radio : group->findChildren<QRadioButton *>()) {
            if (radio->text().remove(QLatin1Char('&')) == caption) {
                toggle(radio);
                return radio->isChecked();
            }
        }
        return false;
    }

    // A column (or an expression over the columns) of the company's stored parameter row.
    QString stored(int company, const QString &expression)
    {
        return m.text(QStringLiteral("SELECT %1 FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = %2")
                          .arg(expression)
                          .arg(company)
                          .toStdString());
    }

private:
    Module &m;
};

// What most screen tests start from: the module loaded as the host loads it, with its list
// open; after each test, no window came that nobody expected and no message is left unread.
class TelaTest : public QObject {
    Q_OBJECT

protected:
    // The language the module starts in, as `korva-host --language` gives it.
    explicit TelaTest(int language = 1) : language_(language) {}

    std::unique_ptr<Module> m;
    std::unique_ptr<Telas> t;

private slots:
    void initTestCase()
    {
        m = std::make_unique<Module>();
        t = std::make_unique<Telas>(*m);
        m->load(language_);
        QVERIFY(m->openList());
    }

    void cleanupTestCase()
    {
        t.reset();
        m.reset();
    }

    void cleanup()
    {
        QCOMPARE(lines(m->takeSurprises()), QString());
        m->takeBoxes();
    }

private:
    int language_;
};

}  // namespace acceptance
