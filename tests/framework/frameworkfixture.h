// A small list screen and its detail screen over a fixture table, built on the framework's
// bases as the module's screens are: the list owns the query with cached updates and its
// update object, the detail screen edits the list's current row.
#pragma once

#include "testdb.h"

#include <framework/detailgrid2.h>
#include <framework/entrygrid2.h>

#include <toolkit/db/database.h>
#include <toolkit/db/datasource.h>
#include <toolkit/db/query.h>
#include <toolkit/db/updatesql.h>
#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uidbgrid.h>
#include <toolkit/ui/uiguard.h>

#include <QVBoxLayout>

#include <memory>

// The form has no query of its own. Its controls stay unbound until ligaA hands them the list's
// data source, after which they follow whatever row is current there.
class TF_ItensDetalhe : public TF_DetailGrid2 {
    Q_OBJECT

public:
    explicit TF_ItensDetalhe(QWidget *parent = nullptr) : TF_DetailGrid2(parent)
    {
        setObjectName(QStringLiteral("F_ItensDetalhe"));
        setWindowTitle(QStringLiteral("Item"));
        // Each control is created with the form as parent, so Qt deletes it together with the
        // form.
        DBEdit1 = new tk::DBEdit(this);
        DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
        DBEdit2 = new tk::DBEdit(this);
        DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
        DBEdit3 = new tk::DBEdit(this);
        DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
        DBGrid2 = new tk::DBGrid(this);
        DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
        clientLayout()->addWidget(DBEdit1);
        clientLayout()->addWidget(DBEdit2);
        clientLayout()->addWidget(DBEdit3);
        clientLayout()->addWidget(DBGrid2);
    }

    // One source feeds the three edits and the grid, so a change made in an edit goes to the same
    // dataset the list displays. Call it before the first record is opened.
    void ligaA(tk::DataSource *fonte)
    {
        DBEdit1->setDataSource(fonte);
        DBEdit1->setDataField(QStringLiteral("CODIGO"));
        DBEdit2->setDataSource(fonte);
        DBEdit2->setDataField(QStringLiteral("NOME"));
        DBEdit3->setDataSource(fonte);
        DBEdit3->setDataField(QStringLiteral("VALOR"));
        DBGrid2->setDataSource(fonte);
    }

    tk::DBEdit *DBEdit1;
    tk::DBEdit *DBEdit2;
    tk::DBEdit *DBEdit3;
    tk::DBGrid *DBGrid2;
    // Counts the times the form was shown, so a test can tell whether a button really opened it.
    int mostrado = 0;

protected:
    void FormShow() override
    {
        // Set before the base FormShow runs, so the base already finds it. It points to NOME, not
        // to the key in DBEdit1.
        FirstTabField = DBEdit2;
        TF_DetailGrid2::FormShow();
        ++mostrado;
    }
};

// The constructor builds the query, its update object and the grid. FormCreate then adds the
// detail form, which the button handlers need, so the screen must be initialised before a button
// is used.
class TF_Itens : public TF_EntryGrid2 {
    Q_OBJECT

public:
    explicit TF_Itens(QWidget *parent = nullptr) : TF_EntryGrid2(parent)
    {
        setObjectName(QStringLiteral("F_Itens"));
        setWindowTitle(QStringLiteral("Itens de Teste"));
        Q_Itens = new tk::Query(this);
        Q_Itens->setObjectName(QStringLiteral("Q_Itens"));
        Q_Itens->setDatabaseName(QStringLiteral("Data_Base"));
        // DATA is read for display and sorting; neither the update nor the insert below writes it.
        Q_Itens->setSql({QStringLiteral("SELECT CODIGO, NOME, VALOR, DATA"),
                         QStringLiteral("  FROM KORVA_MAT.FW_ITEM"), QStringLiteral(" WHERE CODIGO < :LIMITE"),
                         QStringLiteral(" ORDER BY CODIGO")});
        // The comparison is strict, so codes up to 999 are listed. A test row with code 1000 or
        // more would be in the table but not on the screen.
        Q_Itens->paramByName(QStringLiteral("LIMITE")).setAsFloat(1000);
        // Edits stay in the query's cache until they are applied, and the update object then
        // supplies the statements that write them.
        Q_Itens->setCachedUpdates(true);
        Upd_Itens = new tk::UpdateSql(this);
        Upd_Itens->setObjectName(QStringLiteral("Upd_Itens"));
        // The row is located by :OLD_CODIGO, and CODIGO is not in the SET list, so a changed key
        // is not written.
        Upd_Itens->setModifySql({QStringLiteral("UPDATE KORVA_MAT.FW_ITEM SET NOME = :NOME, VALOR = :VALOR"),
                                 QStringLiteral(" WHERE CODIGO = :OLD_CODIGO")});
        Upd_Itens->setInsertSql({QStringLiteral("INSERT INTO KORVA_MAT.FW_ITEM (CODIGO, NOME, VALOR)"),
                                 QStringLiteral(" VALUES (:CODIGO, :NOME, :VALOR)")});
        Upd_Itens->setDeleteSql({QStringLiteral("DELETE FROM KORVA_MAT.FW_ITEM WHERE CODIGO = :OLD_CODIGO")});
        Q_Itens->setUpdateObject(Upd_Itens);
        DS_Itens = new tk::DataSource(this);
        DS_Itens->setObjectName(QStringLiteral("DS_Itens"));
        DS_Itens->setDataSet(Q_Itens);
        DBGrid1 = new tk::DBGrid(this);
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        DBGrid1->setDataSource(DS_Itens);
        DBGrid1->setReadOnly(true);
        clientLayout()->addWidget(DBGrid1);
        // The signal carries only the column index, so the lambda adds the grid that the base
        // handler also needs.
        connect(DBGrid1, &tk::DBGrid::titleClicked, this,
                tk::guarded([this](int coluna) { OnCliqueTitulo(DBGrid1, coluna); }));
        // The print tests go through the button's click, which has no effect on a disabled button.
        B_Print->setEnabled(true);
    }

    tk::Query *Q_Itens;
    tk::UpdateSql *Upd_Itens;
    tk::DataSource *DS_Itens;
    tk::DBGrid *DBGrid1;
    // Null until FormCreate has run. The list is its parent and deletes it.
    TF_ItensDetalhe *detalhe = nullptr;

    void B_NovoClick() override { detalhe->NovoRegistro(Q_Itens); }
    // The base handler runs first, then the detail form opens on the query's current row.
    // B_ExcluiClick keeps the same order.
    void B_AlteraClick() override
    {
        TF_EntryGrid2::B_AlteraClick();
        detalhe->AlteraRegistro(Q_Itens);
    }
    void B_ExcluiClick() override
    {
        TF_EntryGrid2::B_ExcluiClick();
        detalhe->ExcluiRegistro(Q_Itens);
    }
    void B_PrintClick() override
    {
        // The base prints the grid found in Grid and does nothing when none is set, so the
        // assignment has to come before the call.
        Grid = DBGrid1;
        TF_EntryGrid2::B_PrintClick();
    }

protected:
    // The detail form is created, initialised and only then bound to the source. MainTable tells
    // the base which query its buttons work on.
    void FormCreate() override
    {
        TF_EntryGrid2::FormCreate();
        MainTable = Q_Itens;
        detalhe = new TF_ItensDetalhe(this);
        detalhe->initialize();
        detalhe->ligaA(DS_Itens);
    }
};

// A fresh database with the fixture table and three rows, reached as "Data_Base".
struct FrameworkDb {
    FrameworkDb()
    {
        db.exec("CREATE TABLE KORVA_MAT.FW_ITEM (CODIGO NUMBER(6) NOT NULL PRIMARY KEY, NOME VARCHAR2(40), "
                "VALOR NUMBER(12,2), DATA DATE)");
        // The rows are chosen so that each column sorts differently: by CODIGO 1, 2, 3; by NOME 2,
        // 1, 3; by VALOR 1, 3, 2; by DATA 2, 3, 1. A test can therefore tell from the row order
        // which column was used.
        db.exec("INSERT INTO KORVA_MAT.FW_ITEM VALUES (1, 'Bravo', 10, DATE '2026-03-01')");
        db.exec("INSERT INTO KORVA_MAT.FW_ITEM VALUES (2, 'Alfa', 30, DATE '2026-01-15')");
        db.exec("INSERT INTO KORVA_MAT.FW_ITEM VALUES (3, 'Charlie', 20, DATE '2026-02-10')");
        // The name must match the one Q_Itens asks for, or the query does not find this
        // connection.
        database.setDatabaseName(QStringLiteral("Data_Base"));
        // The toolkit works on the same connection as db, so the screen and the direct statements
        // of a test see the same data.
        database.adoptHandle(db.handle());
    }

    // Replaces the rights of the connected user. The table is emptied first, so repeated calls
    // leave one row and not several that contradict each other.
    void direitos(int noInsert, int noUpdate, int noDelete)
    {
        db.exec("DELETE FROM KORVA.DIREITO_USUARIO");
        db.exec("INSERT INTO KORVA.DIREITO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES (USER, :I, :U, :D)",
                {{"I", korva::db::Value::integer(noInsert)},
                 {"U", korva::db::Value::integer(noUpdate)},
                 {"D", korva::db::Value::integer(noDelete)}});
    }

    // Reads the table directly, as "1:Bravo,2:Alfa,3:Charlie" on a fresh fixture. Edits still held
    // in the query's cache do not appear, so this tells applied changes from pending ones.
    QString nomes()
    {
        QStringList r;
        auto st = db.session().prepare("SELECT CODIGO || ':' || NOME FROM KORVA_MAT.FW_ITEM ORDER BY CODIGO");
        st->execute();
        while (st->fetch()) {
            r << QString::fromStdString(st->value(0).toText());
        }
        return r.join(QLatin1Char(','));
    }

    // Declared before database on purpose of order: members are destroyed in reverse, so database
    // goes first, while the handle it adopted still exists.
    TestDb db;
    tk::Database database;
};
