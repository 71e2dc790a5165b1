// The query against a real engine database: cached updates through an update object, the
// save sequence of the screen bases, events, fetch on demand and the data source.
#include "tkdbfixture.h"

#include <toolkit/db/datasource.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/format.h>
#include <toolkit/db/updatesql.h>

#include <QSignalSpy>
#include <QTest>

using namespace tk;

namespace {

// Runs the toolkit's Query against an engine database that each test builds for itself through
// TkDbFixture. A typical test opens the query, edits and posts, then compares the query's view
// with the table as f.column reads it. With cached updates, post stores a change in memory,
// applyUpdates writes it through the update object's statements, and commitUpdates then drops the
// pending marks, while cancelUpdates restores the rows as read. CachedList wires query and update
// object together, and save wraps these steps in a transaction. The later tests cover fetching,
// navigation, parameters and the DataSource that passes changes on to controls.
const QStringList kSelect{QStringLiteral("SELECT ID, NOME, VALOR, DATA"),
                          QStringLiteral("  FROM KORVA_MAT.TK_ITEM"),
                          QStringLiteral(" ORDER BY ID")};

// The list query of a screen: cached updates, an update object that finds rows by their
// key as read.
struct CachedList {
    Query query;
    UpdateSql update;

    // Wires the pair without opening it, so a test can still replace the SQL, add handlers or
    // switch the cache off before open.
    CachedList()
    {
        query.setObjectName(QStringLiteral("Q_Item"));
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql(kSelect);
        // From here on post changes only the cached row; the table waits for applyUpdates.
        query.setCachedUpdates(true);
        update.setObjectName(QStringLiteral("Upd_Item"));
        // :ID takes the current value and :OLD_ID the value as read. With the key changed from 1
        // to 20, the statement sets ID to 20 where ID is 1 and still finds its row.
        update.setModifySql({QStringLiteral("UPDATE KORVA_MAT.TK_ITEM"),
                             QStringLiteral("   SET ID = :ID, NOME = :NOME, VALOR = :VALOR, DATA = :DATA"),
                             QStringLiteral(" WHERE ID = :OLD_ID")});
        update.setInsertSql({QStringLiteral("INSERT INTO KORVA_MAT.TK_ITEM (ID, NOME, VALOR, DATA)"),
                             QStringLiteral("VALUES (:ID, :NOME, :VALOR, :DATA)")});
        update.setDeleteSql({QStringLiteral("DELETE FROM KORVA_MAT.TK_ITEM WHERE ID = :OLD_ID")});
        // The query is given the address of a sibling member, so both have to live together in
        // this struct for as long as the query may write.
        query.setUpdateObject(&update);
    }
};

// The save of the list and detail bases: one transaction around post and apply; on failure
// roll back, keep the cache and put the record back in edit.
void save(Database &db, Query &query)
{
    // Joins a transaction that is already open. It is committed or rolled back below all the same,
    // so a caller's earlier work shares the fate of this save.
    if (!db.inTransaction()) {
        db.startTransaction();
    }
    try {
        // Post stands inside the try because beforePost, required fields and controls can refuse
        // it, and that must end the transaction as well.
        query.post();
        query.applyUpdates();
        if (db.inTransaction()) {
            db.commit();
        }
    } catch (...) {
        if (db.inTransaction()) {
            db.rollback();
        }
        // After a failed apply the record has been posted already, so this reopens it for
        // correction. If post itself was refused, the record stays in the state it had: an insert
        // remains an insert.
        query.edit();
        // Rethrows the same exception object, so the caller can still tell an Abort from an engine
        // error and read its code.
        throw;
    }
    // Reached after a successful commit. Calling it earlier would forget the pending changes while
    // the database could still reject them.
    query.commitUpdates();
}

}  // namespace

class QueryTest : public QObject {
    Q_OBJECT

private slots:
    void cachedChangesReachTheTableOnlyWhenApplied();
    void changedKeyStillUpdatesTheRowAsRead();
    void cancelUpdatesRestoresDeletedRowsAndOriginalValues();
    void beforePostRefusalKeepsTheRecordInEdit_data();
    void beforePostRefusalKeepsTheRecordInEdit();
    void failedSaveRollsBackAndKeepsTheCache();
    void failedDeleteIsUndoneByCancelUpdates();
    void requiredFieldRefusesThePost();
    void afterInsertFailureInsertsNothing();
    void cancelledInsertIsRemovedInBrowseState();
    void recordBeingInsertedIsNotPending();
    void eventsRunInOrder();
    void changingTheTextKeepsParameterValuesByName();
    void unboundParameterIsRefused();
    void numberColumnsReadAsDoublesAndDatesAsDayNumbers();
    void valuesReadComeBackExactly_data();
    void valuesReadComeBackExactly();
    void fieldsCarryTheDeclaredWidthAndDigits();
    void fieldByNameIgnoresCaseAndNamesTheMissingField();
    void fieldsKeepTheirSettingsAcrossReopen();
    void fieldTextsFollowTheirFormats();
    void settingAFieldNeedsEditMode();
    void openReadsOneRowsetAndMoreOnDemand();
    void exactlyOneRowTestReadsOneRowset();
    void rollbackLeavesAHalfReadQueryReadable();
    void rowIndexedReadsDoNotMoveTheCursor();
    void navigationFlagsFollowTheOriginal();
    void locateAndBookmarks();
    void updateObjectWithoutCacheWritesAtOnce();
    void execSqlRunsStatementsWithParameters();
    void dataSourceGatesEditingAndSignals();
    void disabledControlsHearOneChangeAtTheEnd();
    void postAsksControlsForPendingText();
};

void QueryTest::cachedChangesReachTheTableOnlyWhenApplied()
{
    TkDbFixture f;
    // seed(n) fills rows with ID 1 to n, NOME Item n and VALOR n times 1.5, values that the
    // expectations in these tests rely on.
    f.seed(3);
    CachedList l;
    l.query.open();

    l.query.edit();
    l.query.fieldByName(QStringLiteral("NOME"))->setAsString(QStringLiteral("Alterado"));
    l.query.post();
    l.query.next();
    // Next has moved to row 2, so Item 2 is the row deleted in the cache.
    l.query.deleteRecord();
    l.query.append();
    l.query.fieldByName(QStringLiteral("ID"))->setAsFloat(4);
    l.query.fieldByName(QStringLiteral("NOME"))->setAsString(QStringLiteral("Novo"));
    l.query.post();

    QVERIFY(l.query.updatesPending());
    // The table is unchanged although the cache already holds an edit, a deletion and a new row.
    QCOMPARE(f.column("NOME"), (QStringList{"Item 1", "Item 2", "Item 3"}));
    // The cached row still knows what was read.
    l.query.first();
    QCOMPARE(l.query.fieldByName(QStringLiteral("NOME"))->oldValue().toString(), QStringLiteral("Item 1"));
    QCOMPARE(l.query.updateStatus(), UpdateStatus::Modified);

    l.query.applyUpdates();
    l.query.commitUpdates();

    QVERIFY(!l.query.updatesPending());
    QCOMPARE(f.column("ID"), (QStringList{"1", "3", "4"}));
    // Three statements have run: row 1 was renamed, row 2 deleted and row 4 inserted.
    QCOMPARE(f.column("NOME"), (QStringList{"Alterado", "Item 3", "Novo"}));
    // commitUpdates makes the saved value the new starting point, so oldValue moves from Item 1 to
    // Alterado.
    QCOMPARE(l.query.fieldByName(QStringLiteral("NOME"))->oldValue().toString(), QStringLiteral("Alterado"));
    QCOMPARE(l.query.recordCount(), 3);
}

void QueryTest::changedKeyStillUpdatesTheRowAsRead()
{
    TkDbFixture f;
    f.seed(2);
    CachedList l;
    l.query.open();
    l.query.edit();
    l.query.fieldByName(QStringLiteral("ID"))->setAsFloat(20);
    save(*f.database, l.query);
    // The row keeps its name and moves to key 20, so Item 1 now comes last. Had the statement
    // searched for the new key, it would have matched no row.
    QCOMPARE(f.column("ID"), (QStringList{"2", "20"}));
    QCOMPARE(f.column("NOME"), (QStringList{"Item 2", "Item 1"}));
}

void QueryTest::cancelUpdatesRestoresDeletedRowsAndOriginalValues()
{
    TkDbFixture f;
    f.seed(4);
    CachedList l;
    l.query.open();
    // Record numbers start at 1, so this is the row with ID 2. Its VALOR goes from 3 to 99, then
    // rows 3 and 1 are deleted and a row 9 is inserted.
    l.query.setRecNo(2);
    l.query.edit();
    l.query.fieldByName(QStringLiteral("VALOR"))->setAsFloat(99);
    l.query.post();
    l.query.next();
    l.query.deleteRecord();
    l.query.first();
    l.query.deleteRecord();
    l.query.insert();
    l.query.fieldByName(QStringLiteral("ID"))->setAsFloat(9);
    l.query.post();
    // Four rows less two deletions plus one insert makes three.
    QCOMPARE(l.query.recordCount(), 3);

    l.query.cancelUpdates();

    QVERIFY(!l.query.updatesPending());
    QCOMPARE(l.query.recordCount(), 4);
    QStringList ids;
    QStringList values;
    for (l.query.first(); !l.query.eof(); l.query.next()) {
        ids << l.query.fieldByName(QStringLiteral("ID"))->asString();
        values << l.query.fieldByName(QStringLiteral("VALOR"))->asString();
    }
    // The inserted row 9 is gone and the deleted rows are back in their old places, not added at
    // the end.
    QCOMPARE(ids, (QStringList{"1", "2", "3", "4"}));
    // Row 2 shows 3 again, not 99. Field texts use the decimal comma, while f.column returns the
    // engine's own form with a point.
    QCOMPARE(values, (QStringList{"1,5", "3", "4,5", "6"}));
    // Nothing was ever written.
    QCOMPARE(f.column("ID"), (QStringList{"1", "2", "3", "4"}));
}

void QueryTest::beforePostRefusalKeepsTheRecordInEdit_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::newRow("editing a read record") << false;
    QTest::newRow("inserting a record") << true;
}

void QueryTest::beforePostRefusalKeepsTheRecordInEdit()
{
    QFETCH(bool, inserting);
    TkDbFixture f;
    f.seed(2);
    CachedList l;
    // Stands in for a screen's check: a VALOR above 100 is refused with the toolkit's Abort
    // exception.
    l.query.beforePost = [](Query &q) {
        if (q.fieldByName(QStringLiteral("VALOR"))->asFloat() > 100) {
            // The tk:: is spelled out because the C library has an abort of its own, which would
            // end the process.
            tk::abort();
        }
    };
    l.query.open();
    if (inserting) {
        l.query.insert();
        l.query.fieldByName(QStringLiteral("ID"))->setAsFloat(7);
    } else {
        l.query.edit();
    }
    // The text is read with a decimal comma, giving 150.25 and tripping the check above.
    l.query.fieldByName(QStringLiteral("VALOR"))->setAsString(QStringLiteral("150,25"));

    // The exception leaves post before applyUpdates runs, so nothing is written, and save rolls
    // back and passes the Abort on.
    QVERIFY_THROWS_EXCEPTION(Abort, save(*f.database, l.query));

    // An insert must stay an insert. Turned into an edit, the corrected save would look for a row
    // that does not exist.
    QCOMPARE(l.query.state(), inserting ? DataSetState::Insert : DataSetState::Edit);
    QCOMPARE(l.query.fieldByName(QStringLiteral("VALOR"))->asFloat(), 150.25);
    QVERIFY(!f.database->inTransaction());
    QCOMPARE(f.column("VALOR"), (QStringList{"1.5", "3"}));

    // Corrected, the same record saves.
    l.query.fieldByName(QStringLiteral("VALOR"))->setAsFloat(50);
    save(*f.database, l.query);
    QCOMPARE(l.query.state(), DataSetState::Browse);
    // One check serves both cases: 50 replaces 1.5 in row 1 when editing, or arrives with the new
    // row 7 when inserting.
    QCOMPARE(f.column("VALOR").contains(QStringLiteral("50")), true);
}

void QueryTest::failedSaveRollsBackAndKeepsTheCache()
{
    TkDbFixture f;
    f.seed(3);
    CachedList l;
    l.query.open();
    // A deletion applies first, then the modification fails: the deletion must be undone.
    l.query.last();
    l.query.deleteRecord();
    l.query.first();
    l.query.edit();
    l.query.fieldByName(QStringLiteral("NOME"))->setAsString(QStringLiteral("Item 2"));  // unique clash

    try {
        save(*f.database, l.query);
        QFAIL("the save should fail");
    } catch (const korva::db::Error &e) {
        // Code 1 is Oracle's unique constraint error, ORA-00001.
        QCOMPARE(e.code(), 1);
    }

    QVERIFY(!f.database->inTransaction());
    // Item 3 is back: the rollback took the deletion with it, although that statement had
    // succeeded.
    QCOMPARE(f.column("NOME"), (QStringList{"Item 1", "Item 2", "Item 3"}));
    QCOMPARE(l.query.state(), DataSetState::Edit);
    QCOMPARE(l.query.fieldByName(QStringLiteral("NOME"))->asString(), QStringLiteral("Item 2"));
    QVERIFY(l.query.updatesPending());
    // The cache keeps the deletion that the rollback undid in the table, so the query still shows
    // two rows. The next save needs it there to delete the row again.
    QCOMPARE(l.query.recordCount(), 2);

    // The user corrects the value and saves again: everything lands at once.
    l.query.fieldByName(QStringLiteral("NOME"))->setAsString(QStringLiteral("Corrigido"));
    save(*f.database, l.query);
    // The second save applies both changes: row 3 disappears and row 1 takes the corrected name.
    QCOMPARE(f.column("NOME"), (QStringList{"Corrigido", "Item 2"}));
    QVERIFY(!l.query.updatesPending());
}

void QueryTest::failedDeleteIsUndoneByCancelUpdates()
{
    TkDbFixture f;
    f.seed(2);
    CachedList l;
    l.query.open();
    // Makes the engine answer the DELETE with a foreign key error, without needing a child table.
    f.owner->setFault("DELETE FROM KORVA_MAT.TK_ITEM", 2292, "ORA-02292: integrity constraint violated - child record found", 1);
    f.database->startTransaction();
    // This succeeds because it touches the cache alone; the engine's refusal arrives with
    // applyUpdates.
    l.query.deleteRecord();
    QVERIFY_THROWS_EXCEPTION(korva::db::Error, l.query.applyUpdates());
    // Database and cache are undone separately: the rollback ends the transaction but leaves the
    // row marked as deleted, and cancelUpdates brings it back into view.
    f.database->rollback();
    l.query.cancelUpdates();
    QCOMPARE(l.query.recordCount(), 2);
    l.query.first();
    QCOMPARE(l.query.fieldByName(QStringLiteral("ID"))->asInteger(), 1);
    QCOMPARE(l.query.updateStatus(), UpdateStatus::Unmodified);
    QCOMPARE(f.column("ID"), (QStringList{"1", "2"}));
}

void QueryTest::requiredFieldRefusesThePost()
{
    TkDbFixture f;
    CachedList l;
    l.query.open();
    // The table is empty and no ID is typed, so the new record reaches post with a null in the
    // required field.
    l.query.fieldByName(QStringLiteral("ID"))->setRequired(true);
    l.query.fieldByName(QStringLiteral("ID"))->setDisplayLabel(QStringLiteral("Código"));
    l.query.insert();
    try {
        l.query.post();
        QFAIL("no error");
    } catch (const DatabaseError &e) {
        // The message names the field by its display label, which is what the user sees on the
        // screen, not by its column name.
        QCOMPARE(e.message(), QStringLiteral("Field 'Código' must have a value"));
    }
    QCOMPARE(l.query.state(), DataSetState::Insert);
}

void QueryTest::afterInsertFailureInsertsNothing()
{
    TkDbFixture f;
    f.seed(1);
    CachedList l;
    // The handler writes a value before it throws, so a half-filled record already exists at the
    // moment of failure.
    l.query.afterInsert = [](Query &q) {
        q.fieldByName(QStringLiteral("VALOR"))->setAsFloat(5);
        throw std::runtime_error("Sequence KORVA_MAT.SQ_X não existe!");
    };
    l.query.open();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, l.query.insert());
    // Insert is all or nothing: the new record is discarded, the query returns to browse and the
    // one row read remains.
    QCOMPARE(l.query.state(), DataSetState::Browse);
    QCOMPARE(l.query.recordCount(), 1);
    QVERIFY(!l.query.updatesPending());
}

void QueryTest::cancelledInsertIsRemovedInBrowseState()
{
    // A grid hearing of the removal moves its current row; were the query still inserting,
    // that move would post the very record being cancelled and run its checks again.
    TkDbFixture f;
    f.seed(2);
    CachedList l;
    int posts = 0;
    l.query.beforePost = [&posts](Query &) { ++posts; };
    l.query.open();
    QList<DataSetState> statesAtRemoval;
    // Plays the part of a grid, moving the cursor as soon as it hears of the removal, and notes
    // the state the query is in at that moment.
    connect(&l.query, &Query::rowRemoved, this, [&](int) {
        statesAtRemoval << l.query.state();
        l.query.first();
    });
    l.query.insert();
    // Makes the record modified. Moving away from a modified record posts it, so a removal
    // announced too early would raise the post count.
    l.query.fieldByName(QStringLiteral("VALOR"))->setAsFloat(7);
    l.query.cancel();
    // One entry means one removal signal, sent after the state had gone back to browse.
    QCOMPARE(statesAtRemoval, QList<DataSetState>{DataSetState::Browse});
    QCOMPARE(posts, 0);
    QCOMPARE(l.query.recordCount(), 2);
    QVERIFY(!l.query.updatesPending());
}

void QueryTest::recordBeingInsertedIsNotPending()
{
    // A record reaches the update cache when it is posted, not when its insert starts.
    TkDbFixture f;
    f.seed(2);
    CachedList l;
    l.query.open();
    l.query.insert();
    l.query.fieldByName(QStringLiteral("ID"))->setAsFloat(9);
    QVERIFY(!l.query.updatesPending());
    l.query.post();
    QVERIFY(l.query.updatesPending());
    l.query.edit();  // a posted insert stays pending while edited again
    QVERIFY(l.query.updatesPending());
}

void QueryTest::eventsRunInOrder()
{
    TkDbFixture f;
    f.seed(2);
    CachedList l;
    QStringList log;
    // Builds a handler that logs its own name. It keeps the pointer it is given, not a copy of the
    // text, so names must be literals or otherwise outlive the handler.
    auto note = [&log](const char *name) { return [&log, name](Query &) { log << QString::fromLatin1(name); }; };
    l.query.beforeOpen = note("beforeOpen");
    l.query.afterOpen = note("afterOpen");
    l.query.beforeInsert = note("beforeInsert");
    // Sets a default on purpose, so that the isModified check further down has a value to ignore.
    l.query.onNewRecord = [&log](Query &q) {
        log << QStringLiteral("onNewRecord");
        q.fieldByName(QStringLiteral("VALOR"))->setAsFloat(1);
    };
    l.query.afterInsert = note("afterInsert");
    l.query.beforePost = note("beforePost");
    l.query.afterPost = note("afterPost");
    l.query.beforeEdit = note("beforeEdit");
    l.query.afterEdit = note("afterEdit");
    l.query.beforeCancel = note("beforeCancel");
    l.query.afterCancel = note("afterCancel");
    l.query.beforeDelete = note("beforeDelete");
    l.query.afterDelete = note("afterDelete");
    l.query.beforeScroll = note("beforeScroll");
    l.query.afterScroll = note("afterScroll");
    l.query.beforeClose = note("beforeClose");
    l.query.afterClose = note("afterClose");

    l.query.open();
    l.query.insert();
    QVERIFY(!l.query.isModified());  // defaults of a new record do not count as typing
    l.query.fieldByName(QStringLiteral("ID"))->setAsFloat(3);
    l.query.next();  // moving away posts a modified record
    l.query.edit();
    l.query.cancel();
    l.query.deleteRecord();
    l.query.close();
    // Opening gives an afterScroll without a beforeScroll. An insert scrolls too, with onNewRecord
    // ahead of afterInsert so defaults are in place by then. Moving away finishes the post before
    // the scroll begins. Edit and cancel do not scroll, a deletion puts afterDelete between its
    // two scroll events, and closing does not scroll at all.
    QCOMPARE(log, (QStringList{"beforeOpen", "afterOpen", "afterScroll",
                               "beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll",
                               "beforePost", "afterPost", "beforeScroll", "afterScroll",
                               "beforeEdit", "afterEdit", "beforeCancel", "afterCancel",
                               "beforeDelete", "beforeScroll", "afterDelete", "afterScroll",
                               "beforeClose", "afterClose"}));
}

void QueryTest::changingTheTextKeepsParameterValuesByName()
{
    TkDbFixture f;
    f.seed(5);
    Query q;
    // Written in lower case, unlike the other tests, to show that the database is found without
    // regard to case.
    q.setDatabaseName(QStringLiteral("data_base"));
    q.setSql({QStringLiteral("SELECT ID FROM KORVA_MAT.TK_ITEM WHERE ID >= :MINIMO AND NOME <> :NOME ORDER BY ID")});
    // setSql has already listed the parameters of the text, so they can be filled in before the
    // query is opened.
    q.paramByName(QStringLiteral("minimo")).setAsFloat(3);
    q.paramByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Item 4"));
    q.open();
    // IDs 3, 4 and 5 pass the lower limit and Item 4 is excluded, leaving two.
    QCOMPARE(q.recordCount(), 2);

    // The new text closes the query. :Minimo inherits the value 3 and the type Float from :MINIMO,
    // while NOME is no longer mentioned and disappears.
    q.setSql({QStringLiteral("SELECT * FROM (SELECT ID FROM KORVA_MAT.TK_ITEM WHERE ID >= :Minimo) X"),
              QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY \"ID\" DESC /* ORDER DESC */")});
    QVERIFY(!q.isActive());
    QCOMPARE(q.paramCount(), 1);
    QCOMPARE(q.params()[0].dataType(), DataType::Float);
    q.open();
    QCOMPARE(q.fieldByName(QStringLiteral("ID"))->asInteger(), 5);
    // The limit of 3 still applies, and rows 3, 4 and 5 come back now that the name filter is
    // gone.
    QCOMPARE(q.recordCount(), 3);
    // The lines are joined with a line break after each one, the last included, and the SQL
    // comments stay in the text.
    QCOMPARE(q.sqlText(), QStringLiteral("SELECT * FROM (SELECT ID FROM KORVA_MAT.TK_ITEM WHERE ID >= :Minimo) X\n"
                                         "/* Clausula ORDER BY */\nORDER BY \"ID\" DESC /* ORDER DESC */\n"));
}

void QueryTest::unboundParameterIsRefused()
{
    TkDbFixture f;
    Query q;
    q.setObjectName(QStringLiteral("Q_Teste"));
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("SELECT ID FROM KORVA_MAT.TK_ITEM WHERE ID = :CODIGO")});
    try {
        q.open();
        QFAIL("no error");
    } catch (const DatabaseError &e) {
        // The message starts with the object name, which tells the user which query of a screen
        // lacks the value.
        QCOMPARE(e.message(), QStringLiteral("Q_Teste: No value for parameter 'CODIGO'"));
    }
    QVERIFY(!q.isActive());
    // A null of a known type is a value.
    q.paramByName(QStringLiteral("CODIGO")).setDataType(DataType::Float);
    q.open();
    QVERIFY(q.isEmpty());
}

void QueryTest::numberColumnsReadAsDoublesAndDatesAsDayNumbers()
{
    TkDbFixture f;
    f.seed(2);
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // The unquoted aliases dobro and vazio are folded to upper case by the engine, while the
    // quoted Agora keeps its spelling.
    q.setSql({QStringLiteral("SELECT ID, VALOR, NOME, DATA, SYSDATE \"Agora\", ID * 2 dobro, NULL vazio"),
              QStringLiteral("  FROM KORVA_MAT.TK_ITEM WHERE ID = 2")});
    q.open();
    // ID holds whole numbers and DOBRO is computed, yet both arrive as doubles like VALOR, so code
    // reading number fields deals with one kind.
    for (const char *name : {"ID", "VALOR", "DOBRO"}) {
        Field *field = q.fieldByName(QString::fromLatin1(name));
        QCOMPARE(field->dataType(), DataType::Float);
        QCOMPARE(field->className(), QStringLiteral("TFloatField"));
        QCOMPARE(field->value().type(), VarType::Double);
    }
    QCOMPARE(q.fieldByName(QStringLiteral("VALOR"))->asFloat(), 3.0);
    QCOMPARE(q.fieldByName(QStringLiteral("DOBRO"))->asFloat(), 4.0);
    QCOMPARE(q.fieldByName(QStringLiteral("NOME"))->className(), QStringLiteral("TStringField"));
    QCOMPARE(q.fieldByName(QStringLiteral("NOME"))->size(), 40);
    Field *data = q.fieldByName(QStringLiteral("DATA"));
    QCOMPARE(data->className(), QStringLiteral("TDateTimeField"));
    QCOMPARE(data->asDateTime(), encodeDateTime(2026, 12, 15, 2, 0));
    QCOMPARE(data->value().type(), VarType::DateTime);
    Field *now = q.fieldByName(QStringLiteral("Agora"));
    QCOMPARE(now->dataType(), DataType::DateTime);
    // Allows an hour, 1/24 of a day, between the engine's clock and the program's.
    QVERIFY(qAbs(now->asDateTime() - tk::now()) < 1.0 / 24);
    QVERIFY(q.fieldByName(QStringLiteral("VAZIO"))->isNull());
}

// Rows read are kept compactly; every kind of value must come back exactly as read, in a narrow
// row and in a wide one, and again after a cached edit is undone.
void QueryTest::valuesReadComeBackExactly_data()
{
    // The column list is placed into the SELECT as text. Both lists begin with ID, NOME and VALOR,
    // so indexes 0 to 2 mean the same in either case.
    QTest::addColumn<QString>("colunas");
    QTest::newRow("narrow") << QStringLiteral("ID, NOME, VALOR");
    QTest::newRow("wide") << QStringLiteral("ID, NOME, VALOR, DATA, ID * 1e15 GRANDE, -VALOR NEGATIVO, NULL VAZIO, "
                                            "VALOR / 3 TERCO");
}

void QueryTest::valuesReadComeBackExactly()
{
    QFETCH(QString, colunas);
    TkDbFixture f;
    struct Linha {
        int id;
        QString nome;  // empty: null
        double valor;
    };
    // Fills the 40 characters of NOME. In UTF-8 the letter takes two bytes, so this is 80 bytes,
    // and a width counted in bytes would cut it.
    const QString longo = QStringLiteral("Á").repeated(40);
    // The texts cover Latin-1 letters, characters beyond Latin-1, one that needs two UTF-16 units,
    // a null and the full width. The numbers cover zero, a fraction with no exact binary form and
    // a large negative.
    const QList<Linha> linhas = {{1, QStringLiteral("Ação ÿ ß"), 0.01},
                                 {2, QStringLiteral("€ 5 — ok"), -1234567890.12},
                                 {3, QString::fromUtf8("\xF0\x9F\x98\x80 rosto"), 0},
                                 {4, QString(), 1e9},
                                 {5, longo, 3}};
    for (const Linha &l : linhas) {
        // DATA is set id hours after midnight, so a date taken from the wrong row shows. The empty
        // nome is read back as null below.
        f.owner->execute("INSERT INTO KORVA_MAT.TK_ITEM (ID, NOME, VALOR, DATA) VALUES (:ID, :NOME, :VALOR, :DATA)",
                         {{"ID", korva::db::Value::integer(l.id)},
                          {"NOME", korva::db::Value::text(l.nome.toStdString())},
                          {"VALOR", korva::db::Value::real(l.valor)},
                          {"DATA", korva::db::Value::date(46371.0 + l.id / 24.0)}});
    }
    CachedList l;
    l.query.setSql({QStringLiteral("SELECT %1 FROM KORVA_MAT.TK_ITEM ORDER BY ID").arg(colunas)});
    l.query.open();
    const bool largo = l.query.fieldCount() > 3;
    // A failed QCOMPARE returns from this lambda and not from the test, so the steps after the
    // call still run, although the test is already marked as failed.
    auto confere = [&] {
        for (int i = 0; i < linhas.size(); ++i) {
            const Linha &e = linhas[i];
            // valueAt counts rows and columns from 0 and reads without moving the cursor.
            QCOMPARE(l.query.valueAt(i, 0), Variant(double(e.id)));
            QCOMPARE(l.query.valueAt(i, 1), e.nome.isEmpty() ? Variant() : Variant(e.nome));
            QCOMPARE(l.query.valueAt(i, 2).type(), VarType::Double);
            QCOMPARE(l.query.valueAt(i, 2).toDouble(), e.valor);
            if (largo) {
                QCOMPARE(l.query.valueAt(i, 3), Variant::dateTime(46371.0 + e.id / 24.0));
                // The largest product is 5e15, below 2 to the power of 53 (about 9e15), so a
                // double holds it exactly.
                QCOMPARE(l.query.valueAt(i, 4).toDouble(), e.id * 1e15);
                QCOMPARE(l.query.valueAt(i, 5).toDouble(), -e.valor);
                QVERIFY(l.query.valueAt(i, 6).isNull());
                // QCOMPARE accepts a tiny relative difference between doubles, which covers a last
                // digit that the engine may round differently.
                QCOMPARE(l.query.valueAt(i, 7).toDouble(), e.valor / 3);
            }
        }
    };
    confere();
    // A cached edit and a deletion, undone: the rows are as read again.
    l.query.first();
    l.query.edit();
    l.query.fieldByName(QStringLiteral("NOME"))->setAsString(QStringLiteral("outro"));
    l.query.post();
    // The row has been rewritten in the cache, but its text as read must still be available,
    // because cancelUpdates depends on it.
    QCOMPARE(l.query.fieldByName(QStringLiteral("NOME"))->oldValue(), Variant(linhas[0].nome));
    l.query.next();
    l.query.deleteRecord();
    l.query.cancelUpdates();
    confere();
}

// Controls limit typing by a field's width and digits. A column the statement computes (NVL of
// a column) takes them from the column of the same name in the table the query saves into; a
// query that saves nowhere leaves them unknown.
void QueryTest::fieldsCarryTheDeclaredWidthAndDigits()
{
    TkDbFixture f;
    f.seed(1);
    CachedList l;
    l.query.setSql({QStringLiteral("SELECT ID, NVL(NOME, 'sem nome') NOME, NVL(VALOR, 0) VALOR, NVL(NOME, 'x') APELIDO,"),
                    QStringLiteral("       VALOR * 2 DOBRO FROM KORVA_MAT.TK_ITEM")});
    // Has the same SQL as the cached list but no update object, so nothing tells it which table to
    // look the columns up in.
    Query plain;
    plain.setDatabaseName(QStringLiteral("Data_Base"));
    plain.setSql(l.query.sql());
    Query direct;
    direct.setDatabaseName(QStringLiteral("Data_Base"));
    direct.setSql({QStringLiteral("SELECT ID, NOME, VALOR FROM KORVA_MAT.TK_ITEM")});
    for (Query *q : {&l.query, &plain, &direct}) {
        q->open();
    }
    // Puts size, precision and scale into one text. 0/0/-1 is what a field shows when none of them
    // is known.
    const auto shape = [](Query &q, const char *name) {
        const Field *field = q.fieldByName(QString::fromLatin1(name));
        return QStringLiteral("%1/%2/%3").arg(field->size()).arg(field->precision()).arg(field->scale());
    };
    QCOMPARE(shape(direct, "NOME"), QStringLiteral("40/0/-1"));
    QCOMPARE(shape(direct, "VALOR"), QStringLiteral("0/12/2"));
    QCOMPARE(shape(direct, "ID"), QStringLiteral("0/0/-1"));
    // The NVL hides the declaration from the statement's result; the 40 comes from the NOME column
    // of the table the update object writes to.
    QCOMPARE(shape(l.query, "NOME"), QStringLiteral("40/0/-1"));
    QCOMPARE(shape(l.query, "VALOR"), QStringLiteral("0/12/2"));
    // This is computed from NOME as well, but the lookup goes by the field's name and the table
    // has no column APELIDO.
    QCOMPARE(shape(l.query, "APELIDO"), QStringLiteral("0/0/-1"));
    QCOMPARE(shape(l.query, "DOBRO"), QStringLiteral("0/0/-1"));
    QCOMPARE(shape(plain, "NOME"), QStringLiteral("0/0/-1"));
}

void QueryTest::fieldByNameIgnoresCaseAndNamesTheMissingField()
{
    TkDbFixture f;
    f.seed(1);
    CachedList l;
    l.query.open();
    // Compares pointers: both spellings lead to the same Field object, not to two equal ones.
    QCOMPARE(l.query.fieldByName(QStringLiteral("nome")), l.query.fieldByName(QStringLiteral("NOME")));
    QVERIFY(l.query.findField(QStringLiteral("INEXISTENTE")) == nullptr);
    try {
        l.query.fieldByName(QStringLiteral("Inexistente"));
        QFAIL("no error");
    } catch (const DatabaseError &e) {
        // The missing name is quoted as the caller wrote it, after the object name of the query.
        QCOMPARE(e.message(), QStringLiteral("Q_Item: Field 'Inexistente' not found"));
    }
    QCOMPARE(l.query.fieldNames(), (QStringList{"ID", "NOME", "VALOR", "DATA"}));
}

void QueryTest::fieldsKeepTheirSettingsAcrossReopen()
{
    TkDbFixture f;
    f.seed(1);
    CachedList l;
    l.query.afterOpen = [](Query &q) { q.fieldByName(QStringLiteral("valor"))->setDisplayFormat(QStringLiteral(",0.00")); };
    l.query.open();
    Field *valor = l.query.fieldByName(QStringLiteral("VALOR"));
    l.query.close();
    // With the handler removed, the second open cannot set the format again. If it is still there,
    // the field itself kept it.
    l.query.afterOpen = nullptr;
    l.query.open();
    // The Field object is the same one after closing and reopening, so a pointer taken earlier
    // stays usable.
    QCOMPARE(l.query.fieldByName(QStringLiteral("VALOR")), valor);
    QCOMPARE(valor->displayText(), QStringLiteral("1,50"));
}

void QueryTest::fieldTextsFollowTheirFormats()
{
    TkDbFixture f;
    f.exec("INSERT INTO KORVA_MAT.TK_ITEM (ID, NOME, VALOR, DATA) VALUES (1, 'A', 1234.5, "
           "TO_DATE('05/03/2026 07:08:09','DD/MM/YYYY HH24:MI:SS'))");
    CachedList l;
    l.query.open();
    Field *valor = l.query.fieldByName(QStringLiteral("VALOR"));
    Field *data = l.query.fieldByName(QStringLiteral("DATA"));
    // asString is the plain value, without grouping or fixed decimals, and setting a display
    // format does not change it.
    QCOMPARE(valor->asString(), QStringLiteral("1234,5"));
    valor->setDisplayFormat(QStringLiteral(",0.00"));
    QCOMPARE(valor->displayText(), QStringLiteral("1.234,50"));
    // text is the form for typing and ignores the display format. Grouped text such as 1.234,50
    // could not be read back as a number.
    QCOMPARE(valor->text(), QStringLiteral("1234,5"));
    QCOMPARE(data->displayText(), QStringLiteral("05/03/2026 07:08:09"));
    data->setDisplayFormat(QStringLiteral("DD/MM/YYYY"));
    QCOMPARE(data->displayText(), QStringLiteral("05/03/2026"));

    l.query.edit();
    valor->setAsString(QStringLiteral("1"));  // a check box writes "1"
    QCOMPARE(valor->asFloat(), 1.0);
    QVERIFY(valor->asBoolean());
    valor->setAsString(QString());
    QVERIFY(valor->isNull());
    // The point is not a decimal sign here, and the field throws instead of reading 15 or 1.
    QVERIFY_THROWS_EXCEPTION(ConvertError, valor->setAsString(QStringLiteral("1.5")));
    data->setAsString(QStringLiteral("15/12/2026"));
    QCOMPARE(data->asDateTime(), encodeDate(2026, 12, 15));
    // Empty text clears a text field to null, just as it clears the number field above.
    l.query.fieldByName(QStringLiteral("NOME"))->setAsString(QString());
    QVERIFY(l.query.fieldByName(QStringLiteral("NOME"))->isNull());
}

void QueryTest::settingAFieldNeedsEditMode()
{
    TkDbFixture f;
    f.seed(1);
    CachedList l;
    l.query.open();
    Field *nome = l.query.fieldByName(QStringLiteral("NOME"));
    // Writing in browse state is an error; the field does not switch the query to edit by itself.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, nome->setAsString(QStringLiteral("x")));
    QCOMPARE(l.query.state(), DataSetState::Browse);
    l.query.edit();
    // Read-only holds even in edit state, and the refused write below leaves the value as it was.
    nome->setReadOnly(true);
    try {
        nome->setAsString(QStringLiteral("x"));
        QFAIL("no error");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("Field 'NOME' cannot be modified"));
    }
    QCOMPARE(nome->asString(), QStringLiteral("Item 1"));
}

void QueryTest::openReadsOneRowsetAndMoreOnDemand()
{
    TkDbFixture f;
    f.seed(1000);
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(kSelect);
    q.open();
    // Opening reads one rowset, 20 rows here, out of the 1000.
    QCOMPARE(q.rowsReadFromEngine(), 20);
    QCOMPARE(q.fetchedCount(), 20);
    QVERIFY(!q.isAllFetched());
    for (int i = 0; i < 25; ++i) {
        q.next();
    }
    QCOMPARE(q.recNo(), 26);
    // Twenty-five steps from row 1 lead to row 26. Passing row 20 fetched the second rowset, so 40
    // rows have been read.
    QCOMPARE(q.rowsReadFromEngine(), 40);
    QCOMPARE(q.fetchMore(5), 5);
    // The five extra rows extend the 40 already held to 45.
    QCOMPARE(q.fetchedCount(), 45);
    // The exact count is known only after reading to the end, so this call fetches the remaining
    // rows. It is costly on a big result.
    QCOMPARE(q.recordCount(), 1000);
    QVERIFY(q.isAllFetched());
    QCOMPARE(q.rowsReadFromEngine(), 1000);
    q.last();
    QCOMPARE(q.fieldByName(QStringLiteral("ID"))->asInteger(), 1000);

    // The rowset size is a connection parameter.
    f.database->setParamValue(QStringLiteral("ROWSET SIZE"), QStringLiteral("50"));
    // The new size is checked on a reopened query, whose first read then brings 50 rows.
    q.close();
    q.open();
    QCOMPARE(q.rowsReadFromEngine(), 50);
}

void QueryTest::exactlyOneRowTestReadsOneRowset()
{
    TkDbFixture f;
    f.seed(300);
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(kSelect);
    q.open();
    // The search dialogs' test: first row, one step forward, back.
    q.first();
    q.next();
    // Next sets eof when there is no further row, so this tells one row from several without
    // counting them.
    const bool moreThanOne = !q.eof();
    q.first();
    QVERIFY(moreThanOne);
    // Using recordCount for the same test would have read all 300 rows.
    QVERIFY(q.rowsReadFromEngine() <= 20);
}

void QueryTest::rollbackLeavesAHalfReadQueryReadable()
{
    TkDbFixture f;
    f.seed(200);
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(kSelect);
    q.open();
    f.database->startTransaction();
    // Goes straight to the session, so the query, which has read just its first rowset, is told
    // nothing about it.
    f.database->session().execute("DELETE FROM KORVA_MAT.TK_ITEM WHERE ID > 100");
    f.database->rollback();
    // The other 180 rows are fetched after the rollback, so its cursor must have survived. IDs 101
    // to 200 are there again.
    QCOMPARE(q.recordCount(), 200);
    q.last();
    QCOMPARE(q.fieldByName(QStringLiteral("ID"))->asInteger(), 200);
}

void QueryTest::rowIndexedReadsDoNotMoveTheCursor()
{
    TkDbFixture f;
    f.seed(30);
    CachedList l;
    l.query.open();
    l.query.fieldByName(QStringLiteral("VALOR"))->setDisplayFormat(QStringLiteral("0.00"));
    QCOMPARE(l.query.valueAt(4, 0).toInt(), 5);
    // Row index 4 is the fifth row: 5 times 1.5 is 7.5, shown with the field's format as 7,50.
    QCOMPARE(l.query.displayTextAt(4, 2), QStringLiteral("7,50"));
    // Index 25 lies beyond the first 20 rows. The read returns null and does not fetch, so
    // painting a grid cannot trigger reads.
    QVERIFY(l.query.valueAt(25, 0).isNull());  // not read yet
    QCOMPARE(l.query.recNo(), 1);
    l.query.edit();
    l.query.fieldByName(QStringLiteral("NOME"))->setAsString(QStringLiteral("Em edição"));
    // For the row being edited, the indexed read shows the value typed so far, before any post.
    QCOMPARE(l.query.valueAt(0, 1).toString(), QStringLiteral("Em edição"));
    l.query.post();
    QCOMPARE(l.query.updateStatusAt(0), UpdateStatus::Modified);
    QCOMPARE(l.query.updateStatusAt(1), UpdateStatus::Unmodified);
}

void QueryTest::navigationFlagsFollowTheOriginal()
{
    TkDbFixture f;
    f.seed(3);
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(kSelect);
    q.open();
    QVERIFY(q.bof());
    QVERIFY(!q.eof());
    q.prior();
    QVERIFY(q.bof());
    // moveBy returns the steps really made: five were asked for, two were possible from row 1, and
    // running into the end sets eof.
    QCOMPARE(q.moveBy(5), 2);
    QCOMPARE(q.recNo(), 3);
    QVERIFY(q.eof());
    q.next();
    // Stepping on at the end leaves the cursor on the last row.
    QCOMPARE(q.recNo(), 3);
    QCOMPARE(q.moveBy(-1), -1);
    QVERIFY(!q.eof());
    q.last();
    QVERIFY(q.eof());
    int visited = 0;
    // Arriving at row 3 does not set eof; the next after it does. That is why the loop body still
    // runs for the last row.
    for (q.first(); !q.eof(); q.next()) {
        ++visited;
    }
    QCOMPARE(visited, 3);

    Query empty;
    empty.setDatabaseName(QStringLiteral("Data_Base"));
    empty.setSql({QStringLiteral("SELECT ID FROM KORVA_MAT.TK_ITEM WHERE 1 = 0")});
    empty.open();
    QVERIFY(empty.isEmpty());
    QVERIFY(empty.bof() && empty.eof());
    // Record numbers start at 1, so 0 stands for no record. Fields then read as null, and deleting
    // throws.
    QCOMPARE(empty.recNo(), 0);
    QVERIFY(empty.fieldByName(QStringLiteral("ID"))->isNull());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, empty.deleteRecord());
}

void QueryTest::locateAndBookmarks()
{
    TkDbFixture f;
    f.seed(60);
    CachedList l;
    l.query.open();
    // The text 45 matches the number column after conversion. The row lies beyond the first
    // rowset, so the search fetches as it goes.
    QVERIFY(l.query.locate(QStringLiteral("ID"), Variant(QStringLiteral("45"))));
    QCOMPARE(l.query.recNo(), 45);
    const Bookmark mark = l.query.bookmark();
    QVERIFY(l.query.locate(QStringLiteral("nome"), Variant(QStringLiteral("item 7")), int(LocateOption::CaseInsensitive)));
    QCOMPARE(l.query.recNo(), 7);
    // The same search without the case option finds nothing, and the cursor stays where it was.
    QVERIFY(!l.query.locate(QStringLiteral("NOME"), Variant(QStringLiteral("item 7"))));
    QCOMPARE(l.query.recNo(), 7);
    // Column names are separated by semicolons, with the values in the same order. As a prefix,
    // Item 1 also fits Item 10 to Item 19; ID 12 settles which row it is.
    QVERIFY(l.query.locate(QStringLiteral("NOME;ID"), {Variant(QStringLiteral("Item 1")), Variant(12)},
                           int(LocateOption::PartialKey)));
    QCOMPARE(l.query.recNo(), 12);
    QVERIFY(l.query.bookmarkValid(mark));
    l.query.gotoBookmark(mark);
    QCOMPARE(l.query.fieldByName(QStringLiteral("ID"))->asInteger(), 45);
    l.query.deleteRecord();
    // The mark belongs to the record, not to position 45, so it does not pass to the row that
    // moves up.
    QVERIFY(!l.query.bookmarkValid(mark));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, l.query.gotoBookmark(mark));
}

void QueryTest::updateObjectWithoutCacheWritesAtOnce()
{
    TkDbFixture f;
    f.seed(2);
    CachedList l;
    // Without the cache, post and deleteRecord run the update object's statements immediately,
    // with no applyUpdates.
    l.query.setCachedUpdates(false);
    l.query.open();
    l.query.edit();
    l.query.fieldByName(QStringLiteral("NOME"))->setAsString(QStringLiteral("Direto"));
    l.query.post();
    QCOMPARE(f.column("NOME"), (QStringList{"Direto", "Item 2"}));
    l.query.append();
    l.query.fieldByName(QStringLiteral("ID"))->setAsFloat(3);
    l.query.post();
    l.query.first();
    l.query.deleteRecord();
    QCOMPARE(f.column("ID"), (QStringList{"2", "3"}));
    // Nothing stays pending because the table already has the changes.
    QVERIFY(!l.query.updatesPending());

    // A write that fails leaves the record in edit with its values.
    l.query.edit();
    l.query.fieldByName(QStringLiteral("NOME"))->setAsString(QStringLiteral("x"));
    // Fails the coming UPDATE in the way a locked row would.
    f.owner->setFault("UPDATE KORVA_MAT.TK_ITEM", 54, "ORA-00054: resource busy", 1);
    QVERIFY_THROWS_EXCEPTION(korva::db::Error, l.query.post());
    QCOMPARE(l.query.state(), DataSetState::Edit);
    QCOMPARE(l.query.fieldByName(QStringLiteral("NOME"))->asString(), QStringLiteral("x"));
}

void QueryTest::execSqlRunsStatementsWithParameters()
{
    TkDbFixture f;
    f.seed(3);
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // The binds sit inside a PL/SQL block and are found there just as in a plain statement.
    q.setSql({QStringLiteral("BEGIN"), QStringLiteral("  UPDATE KORVA_MAT.TK_ITEM SET VALOR = :VALOR WHERE ID <> :ID;"),
              QStringLiteral("END;")});
    q.paramByName(QStringLiteral("VALOR")).setAsFloat(0.25);
    q.paramByName(QStringLiteral("ID")).setAsFloat(2);
    q.execSql();
    // Rows 1 and 3 receive 0.25, and row 2 is left out by its ID.
    QCOMPARE(f.column("VALOR"), (QStringList{".25", "3", ".25"}));  // Oracle's text form

    q.setSql({QStringLiteral("DELETE KORVA_MAT.TK_ITEM WHERE ID = :ID")});
    q.execSql();  // ID kept its value across the change of text
    QCOMPARE(q.rowsAffected(), 1);
    QCOMPARE(f.column("ID"), (QStringList{"1", "3"}));
}

void QueryTest::dataSourceGatesEditingAndSignals()
{
    TkDbFixture f;
    f.seed(2);
    CachedList l;
    DataSource source;
    source.setDataSet(&l.query);
    // The spies are attached before open, so they also count whatever opening sends.
    QSignalSpy states(&source, &DataSource::stateChanged);
    QSignalSpy records(&source, &DataSource::recordChanged);
    QSignalSpy scrolls(&source, &DataSource::scrolled);
    l.query.open();
    QCOMPARE(source.state(), DataSetState::Browse);

    source.setAutoEdit(false);
    // With automatic editing off, edit returns false and leaves the query in browse, so a control
    // must check the result before taking keys.
    QVERIFY(!source.edit());
    QCOMPARE(l.query.state(), DataSetState::Browse);
    source.setAutoEdit(true);
    QVERIFY(source.edit());
    QCOMPARE(l.query.state(), DataSetState::Edit);
    l.query.fieldByName(QStringLiteral("NOME"))->setAsString(QStringLiteral("x"));
    QCOMPARE(records.count(), 1);
    // The signal carries the field that was written, so a control can ignore changes to other
    // fields.
    QCOMPARE(records.at(0).at(0).value<Field *>(), l.query.fieldByName(QStringLiteral("NOME")));
    l.query.cancel();
    l.query.next();
    // The one scroll belongs to next; opening and cancelling sent none.
    QCOMPARE(scrolls.count(), 1);
    QVERIFY(states.count() >= 3);  // browse, edit, browse

    source.setEnabled(false);
    // A disabled source reports inactive although the query behind it is still open, so its
    // controls behave as if there were no data.
    QCOMPARE(source.state(), DataSetState::Inactive);
    QVERIFY(!source.edit());
}

void QueryTest::disabledControlsHearOneChangeAtTheEnd()
{
    TkDbFixture f;
    f.seed(5);
    CachedList l;
    DataSource source;
    source.setDataSet(&l.query);
    l.query.open();
    QSignalSpy changes(&source, &DataSource::dataChanged);
    QSignalSpy scrolls(&source, &DataSource::scrolled);
    l.query.disableControls();
    // The calls nest: two disables need two enables before the controls hear anything again.
    l.query.disableControls();
    for (l.query.first(); !l.query.eof(); l.query.next()) {
    }
    l.query.enableControls();
    QCOMPARE(changes.count(), 0);
    l.query.enableControls();
    QCOMPARE(scrolls.count(), 0);
    // The moves made in between arrive as a single dataChanged, and no scrolled signal is sent
    // late.
    QCOMPARE(changes.count(), 1);
    QVERIFY(!l.query.controlsDisabled());
}

void QueryTest::postAsksControlsForPendingText()
{
    TkDbFixture f;
    f.seed(1);
    CachedList l;
    DataSource source;
    source.setDataSet(&l.query);
    QString typed = QStringLiteral("Digitado");
    // Plays a control holding typed text that it has not yet written to the field. Post calls it
    // first, so the text gets into the record. The returned id is needed to remove the handler
    // later.
    const int id = source.addUpdateDataHandler([&] {
        if (l.query.fieldByName(QStringLiteral("NOME"))->asString() != typed) {
            l.query.fieldByName(QStringLiteral("NOME"))->setAsString(typed);
        }
    });
    l.query.open();
    l.query.edit();
    // No field was set by hand before this call; the handler supplies the value.
    l.query.post();
    QCOMPARE(l.query.fieldByName(QStringLiteral("NOME"))->asString(), QStringLiteral("Digitado"));
    QCOMPARE(l.query.updateStatus(), UpdateStatus::Modified);

    // A control whose text cannot be read stops the post.
    source.removeUpdateDataHandler(id);
    // VALOR is a number field, so writing abc throws a ConvertError from inside post.
    source.addUpdateDataHandler([&] { l.query.fieldByName(QStringLiteral("VALOR"))->setAsString(QStringLiteral("abc")); });
    l.query.edit();
    QVERIFY_THROWS_EXCEPTION(ConvertError, l.query.post());
    // The record is still open with its edit intact, so the user can correct the text and post
    // again.
    QCOMPARE(l.query.state(), DataSetState::Edit);
}

QTEST_GUILESS_MAIN(QueryTest)
#include "tst_query.moc"
