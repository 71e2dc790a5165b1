// The acceptance suite's one fixture: the built plug-in loaded with dlopen by the host's own
// loader (host/hostplugin.cpp), on a fresh demo database opened and handed over as korva-host
// does (login, application role, session rows, DBSync). Nothing of the module is linked into a
// test and nothing is registered by hand: the module is reached through its three exports and,
// for driving and assertions, through Qt's widget tree by component names.
//
// Modal windows (screens, search dialogs, message boxes) run their own event loops. A test
// says beforehand what to do with each one it expects (`when`); the fixture runs that action
// from inside the window's loop once the window is shown. A modal window nobody expected is
// recorded and closed, so a wrong turn fails the test by name instead of hanging it.
#pragma once

#include "testdb.h"

#include <hostdatabase.h>
#include <hostplugin.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace acceptance {

// A window the test expects: matched by objectName, or any message box by "QMessageBox"; a
// window without a name (a Qt dialog such as QPrintPreviewDialog or QInputDialog) by its class.
struct Expected {
    QString window;
    std::function<void(QWidget *)> act;
    bool optional = false;  // a window that may or may not come (dropped by `settleOptional`)
};

// What a message box showed.
struct Box {
    QString title;
    QString text;
};

class Module : public QObject {
public:
    Module()
        : db(true)
    {
        qApp->installEventFilter(this);
    }

    ~Module() override
    {
        qApp->removeEventFilter(this);
    }

    // Loads the plug-in (its start-up runs) and hands it the host's connection in `language`
    // with `company` as the default company.
    void load(int language = 1, int company = 1)
    {
        plugin.load(QStringLiteral(KORVA_PLUGIN_PATH));
        db.exec(std::string("SET ROLE KORVA_USER IDENTIFIED BY ") + TestDb::kRolePassword);
        db.exec("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
        sync(language, company);
    }

    // As korva-host's menus "Idioma" and "Empresa" do.
    void sync(int language, int company)
    {
        host::setCompany(db.session(), company);
        host::writeSessionRows(db.session(), db.qpath(), language, company);
        plugin.dbSync(db.handle());
    }

    // The list screen, shown without waiting.
    QWidget *openList()
    {
        plugin.openScreen(false);
        QWidget *list = window(QStringLiteral("F_Parametros_Materiais"));
        if (list) {
            settle(list);
        }
        return list;
    }

    // ---- windows -------------------------------------------------------------------------

    static QWidget *window(const QString &name)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible()) {
                return w;
            }
        }
        return nullptr;
    }

    static bool exists(const QString &name)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name) {
                return true;
            }
        }
        return false;
    }

    // Waits (on the event loop, bounded) until the window is on screen and active, so that
    // keys and focus behave as they do for a user.
    static void settle(QWidget *w)
    {
        (void)QTest::qWaitForWindowExposed(w);
        w->activateWindow();
        QApplication::setActiveWindow(w);
        (void)QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 2000);
    }

    void when(const QString &window, std::function<void(QWidget *)> act, bool optional = false)
    {
        expected_.push_back({window, std::move(act), optional});
    }

    // Forgets the optional expectations no window came for.
    void settleOptional()
    {
        std::erase_if(expected_, [](const Expected &e) { return e.optional; });
    }

    // Answers the next message box with the button of that caption ("Sim", "Não", "OK", ...);
    // `optional` when the box may not come (then call settleOptional() after the action).
    // `offered`, when given, receives the box's button captions, sorted, joined by '|'.
    void answer(const QString &button, bool optional = false, QString *offered = nullptr)
    {
        when(
            QStringLiteral("QMessageBox"),
            [button, offered](QWidget *w) {
            auto *box = static_cast<QMessageBox *>(w);
            if (offered) {
                QStringList captions;
                for (QAbstractButton *b : box->buttons()) {
                    captions << b->text().remove(QLatin1Char('&'));
                }
                captions.sort();
                *offered = captions.join(QLatin1Char('|'));
            }
            for (QAbstractButton *b : box->buttons()) {
                if (b->text().remove(QLatin1Char('&')) == button) {
                    b->click();
                    return;
                }
            }
            box->reject();
            },
            optional);
    }

    // Message boxes shown since the last call, as "title: text".
    QStringList takeBoxes()
    {
        QStringList texts;
        for (const Box &b : boxes_) {
            texts << b.title + QStringLiteral(": ") + b.text;
        }
        boxes_.clear();
        return texts;
    }

    // Modal windows shown that nobody expected (closed by the fixture), and expectations no
    // window came for; both empty when a flow went as the test said.
    QStringList takeSurprises()
    {
        QStringList list = surprises_;
        for (const Expected &e : expected_) {
            if (!e.optional) {
                list << QStringLiteral("expected, never shown: ") + e.window;
            }
        }
        surprises_.clear();
        expected_.clear();
        return list;
    }

    // ---- controls ------------------------------------------------------------------------

    template<typename T = QWidget>
    static T *find(QWidget *root, const QString &name)
    {
        return root ? root->findChild<T *>(name) : nullptr;
    }

    static void click(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }

    // A click on the box of a check box: a layout may stretch the widget far beyond its box and
    // caption, and a click there does nothing.
    static void clickBox(QAbstractButton *box)
    {
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
    }

    static void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(w, k, modifiers);
    }

    // Gives the focus to the control as a click would, on its window made active first.
    static void focus(QWidget *w)
    {
        QWidget *top = w->window();
        if (QApplication::activeWindow() != top) {
            settle(top);
        }
        w->setFocus(Qt::MouseFocusReason);
        (void)QTest::qWaitFor([w] { return w->hasFocus(); }, 1000);
    }

    // Replaces the text of an edit by typing, as a user does (select all, then the keys).
    static void type(QWidget *w, const QString &text)
    {
        focus(w);
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) {
            QTest::keyClick(w, Qt::Key_Delete);
        } else {
            keys(w, text);
        }
    }

    // Types the text at the cursor, key by key; a letter outside ASCII ("ç", "ã") comes as the
    // text of a key event, as a keyboard layout that has it sends it.
    static void keys(QWidget *w, const QString &text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(w, c.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
    }

    // Selects the row of a grid whose column shows `value`, by a click on that cell. False when
    // no loaded row shows it.
    static bool clickRow(QAbstractItemView *grid, int column, const QString &value)
    {
        QAbstractItemModel *model = grid->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, column);
            if (model->data(index).toString() == value) {
                grid->scrollTo(index);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(index).center());
                return true;
            }
        }
        return false;
    }

    // The same with the column found by its title.
    static bool clickRow(QAbstractItemView *grid, const QString &title, const QString &value)
    {
        QAbstractItemModel *model = grid->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->headerData(c, Qt::Horizontal).toString() == title) {
                return clickRow(grid, c, value);
            }
        }
        return false;
    }

    // Brings a control on screen as a user would: the tab of every tab page holding it is
    // clicked, the outermost first.
    static void reveal(QWidget *w)
    {
        QList<QPair<QTabWidget *, QWidget *>> pages;
        for (QWidget *page = w; page && page->parentWidget(); page = page->parentWidget()) {
            QWidget *stack = page->parentWidget();
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()); tabs && tabs->indexOf(page) >= 0) {
                pages.prepend({tabs, page});
            }
        }
        for (const auto &[tabs, page] : pages) {
            if (tabs->currentWidget() != page) {
                showTab(tabs, page);
            }
        }
    }

    // A key pressed where the window's focus is, as on a keyboard.
    static void press(QWidget *window, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = window->focusWidget();
        key(target ? target : window, k, modifiers);
    }

    // The statement of a dataset under `root` (a tk::Query shows it as its property sqlText),
    // on one line; empty when there is no such dataset.
    static QString statement(QWidget *root, const QString &query = QStringLiteral("Query"))
    {
        QObject *q = root ? root->findChild<QObject *>(query) : nullptr;
        return q ? q->property("sqlText").toString().simplified() : QString();
    }

    // Chooses the item of a combo box whose text contains `text` from its drop-down list, as a
    // user does (one choice, one `activated`). False when no item shows it.
    static bool pick(QComboBox *combo, const QString &text)
    {
        int index = -1;
        for (int i = 0; i < combo->count() && index < 0; ++i) {
            if (combo->itemText(i) == text) {
                index = i;
            }
        }
        for (int i = 0; i < combo->count() && index < 0; ++i) {
            if (combo->itemText(i).contains(text)) {
                index = i;
            }
        }
        if (index < 0) {
            return false;
        }
        focus(combo);
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        (void)QTest::qWaitForWindowExposed(list->window());
        const QModelIndex item = list->model()->index(index, combo->modelColumn(), list->rootIndex());
        list->scrollTo(item);
        list->setCurrentIndex(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(item).center());
        (void)QTest::qWaitFor([list] { return !list->isVisible(); }, 2000);
        return combo->currentIndex() == index;
    }

    // Brings a page of a tab control to the front by a click on its tab.
    static void showTab(QTabWidget *tabs, QWidget *page)
    {
        const int index = tabs->indexOf(page);
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    }

    // The first cell, at any level of a (grouped) model, whose column shows `text`; invalid when
    // there is none.
    static QModelIndex cellWith(const QAbstractItemModel *model, int column, const QString &text,
                                const QModelIndex &parent = {})
    {
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex cell = model->index(r, column, parent);
            if (cell.data().toString() == text) {
                return cell;
            }
            const QModelIndex inner = cellWith(model, column, text, model->index(r, 0, parent));
            if (inner.isValid()) {
                return inner;
            }
        }
        return {};
    }

    // The column titled `title` (the `skip`+1-th of that title), or -1.
    static int columnTitled(const QAbstractItemModel *model, const QString &title, int skip = 0)
    {
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->headerData(c, Qt::Horizontal).toString() == title && skip-- == 0) {
                return c;
            }
        }
        return -1;
    }

    // ---- database ------------------------------------------------------------------------

    // The first column of the first row as text, "<null>" for null or no row.
    QString text(const std::string &sql)
    {
        const korva::db::Value v = db.scalar(sql);
        return v.isNull() ? QStringLiteral("<null>") : QString::fromStdString(v.toText());
    }

    // Every row of a statement, one line each with its values joined by '|', as the plug-in's
    // own connection sees them (so that anything a failed save left uncommitted shows too).
    QString rows(const std::string &sql)
    {
        QStringList out;
        auto st = db.session().prepare(sql);
        st->execute();
        while (st->fetch()) {
            QStringList values;
            for (int c = 0; c < int(st->columns().size()); ++c) {
                const korva::db::Value v = st->value(c);
                values << (v.isNull() ? QStringLiteral("<null>") : QString::fromStdString(v.toText()));
            }
            out << values.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n'));
    }

    // A company's stored parameter row, one "NAME=value" a column, leaving out `leaveOut`.
    QStringList parameterRow(int company, const QStringList &leaveOut)
    {
        QStringList out;
        auto st = db.session().prepare("SELECT * FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = "
                                       + std::to_string(company));
        st->execute();
        if (!st->fetch()) {
            return {QStringLiteral("<no row>")};
        }
        for (int c = 0; c < int(st->columns().size()); ++c) {
            const QString name = QString::fromStdString(st->columns()[c].name).toUpper();
            const korva::db::Value v = st->value(c);
            if (!leaveOut.contains(name)) {
                out << name + QLatin1Char('=') + (v.isNull() ? QStringLiteral("<null>") : QString::fromStdString(v.toText()));
            }
        }
        return out;
    }

    TestDb db;
    host::PluginLibrary plugin;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) {
            return false;
        }
        auto *w = static_cast<QWidget *>(watched);
        if (!w->isWindow() || !w->testAttribute(Qt::WA_ShowModal)) {
            return false;
        }
        auto *box = qobject_cast<QMessageBox *>(w);
        if (box) {
            boxes_.push_back({box->windowTitle(), box->text()});
        }
        QString kind = box ? QStringLiteral("QMessageBox") : w->objectName();
        if (kind.isEmpty()) {
            kind = QString::fromLatin1(w->metaObject()->className());
        }
        // A statement that takes longer than half a second on a slow machine (or a sanitizer
        // build) shows the wait window: it is no surprise, and it goes by itself.
        const bool expected = !expected_.empty() && expected_.front().window == kind;
        if (kind == QLatin1String("F_Aguarde") && !expected) {
            return false;
        }
        std::function<void(QWidget *)> act;
        if (expected) {
            act = std::move(expected_.front().act);
            expected_.pop_front();
        } else {
            surprises_ << QStringLiteral("unexpected window: ") + kind + (box ? QStringLiteral(" \"") + box->text() + "\"" : QString());
            act = [](QWidget *window) {
                if (auto *dialog = qobject_cast<QDialog *>(window)) {
                    dialog->reject();
                } else {
                    window->close();
                }
            };
        }
        // From inside the window's own loop, once it is on screen.
        QPointer<QWidget> guard(w);
        QTimer::singleShot(0, w, [guard, act] {
            if (guard) {
                settle(guard);
                act(guard);
            }
        });
        return false;
    }

private:
    std::deque<Expected> expected_;
    QList<Box> boxes_;
    QStringList surprises_;
};

// A real X server when there is one (DISPLAY), else offscreen.
inline void choosePlatform()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

// A test's QApplication, on the platform choosePlatform() gives.
inline int run(int argc, char **argv, QObject &test)
{
    choosePlatform();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    return QTest::qExec(&test, argc, argv);
}

}  // namespace acceptance

#define ACCEPTANCE_MAIN(TestClass)                                                                                     \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        TestClass test;                                                                                                \
        return acceptance::run(argc, argv, test);                                                                      \
    }
