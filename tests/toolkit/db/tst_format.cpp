// Text forms, day numbers, nullable values and bind-name parsing: pure logic, no database.
#include <toolkit/db/datatype.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/format.h>
#include <toolkit/db/params.h>
#include <toolkit/db/variant.h>

#include <QTest>

#include <functional>
#include <string>

using namespace tk;

// Pins down the toolkit's pure conversions: text patterns for numbers and dates, day-number
// arithmetic, the Variant value type, coercion to a column type and the reading of bind names from
// SQL. Qt Test runs the private slots, and a slot ending in _data fills a table for the slot of
// the same name, which then runs once per row and picks its columns up by name with QFETCH. The
// tests share no state, so their order does not matter. Expected texts follow Brazilian habits:
// decimal comma, point between thousands, day before month, messages in Portuguese.
class FormatTest : public QObject {
    Q_OBJECT

private slots:
    void formatFloatFollowsPattern_data();
    void formatFloatFollowsPattern();
    void floatTextUsesDecimalComma_data();
    void floatTextUsesDecimalComma();
    void readingNumbersRefusesBadText();
    void conversionErrorsNameTheTextInPortuguese_data();
    void conversionErrorsNameTheTextInPortuguese();
    void dayNumbersCountDaysFrom1899();
    void formatDateTimeFollowsPattern_data();
    void formatDateTimeFollowsPattern();
    void datesReadInShortDateOrder();
    void variantConvertsBetweenKinds();
    void variantComparesNumbersByValue();
    void variantTextOutlivesAndIgnoresItsSource_data();
    void variantTextOutlivesAndIgnoresItsSource();
    void variantBlobsKeepTheirBytes();
    void coerceTurnsEmptyTextIntoNull();
    void paramNamesSkipLiteralsAndComments_data();
    void paramNamesSkipLiteralsAndComments();
    void paramsRebuildKeepsSurvivingValues();
};

void FormatTest::formatFloatFollowsPattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // In the pattern the comma asks for grouping and the point marks the decimals, but the output
    // swaps the signs: 1234.5 becomes 1.234,50.
    QTest::newRow("thousands and two decimals") << ",0.00" << 1234.5 << "1.234,50";
    QTest::newRow("thousands, millions") << "#,##0.00" << 1234567.891 << "1.234.567,89";
    QTest::newRow("small value keeps the zero") << ",0.00" << 0.5 << "0,50";
    QTest::newRow("negative") << ",0.00" << -1234.5 << "-1.234,50";
    // 12.25 is exact in binary, so this is a true tie. It goes away from zero to 12,3; rounding
    // half to even would give 12,2.
    QTest::newRow("one decimal") << ",0.0" << 12.25 << "12,3";
    QTest::newRow("integer pattern") << "#0" << 5.0 << "5";
    QTest::newRow("integer pattern rounds") << "#0" << 7.6 << "8";
    QTest::newRow("two digits pads") << "00" << 5.0 << "05";
    QTest::newRow("optional decimals trimmed") << "0.##" << 2.5 << "2,5";
    // A # place prints no digit for an insignificant zero, so nothing at all is left. A 0 place
    // would print it.
    QTest::newRow("hash only zero is empty") << "#" << 0.0 << "";
    // The section after the first semicolon serves negative values and replaces the minus sign: -3
    // prints as (3,00), without a sign of its own.
    QTest::newRow("negative section") << "0.00;(0.00)" << -3.0 << "(3,00)";
    QTest::newRow("zero section") << "0.00;-0.00;zero" << 0.0 << "zero";
    // Quoted text is copied without its quotes, which keeps the percent sign a plain character.
    QTest::newRow("literal suffix") << "0.0' %'" << 12.0 << "12,0 %";
    // The sign is settled after rounding: -0.001 becomes 0.00 at two decimals and must not print
    // as -0,00.
    QTest::newRow("rounding to zero drops the sign") << "0.00" << -0.001 << "0,00";
}

void FormatTest::formatFloatFollowsPattern()
{
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(formatFloat(pattern, value), expected);
}

void FormatTest::floatTextUsesDecimalComma_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << 5.0 << "5";
    QTest::newRow("fraction") << 0.5 << "0,5";
    QTest::newRow("day fraction of 18:00") << 0.75 << "0,75";
    QTest::newRow("negative") << -1234.75 << "-1234,75";
    QTest::newRow("large") << 1e20 << "1E20";
    // A double holds more digits of 2/3 than are shown. The text stops at fifteen, with the last
    // one rounded up to 7.
    QTest::newRow("fifteen significant digits") << 2.0 / 3.0 << "0,666666666666667";
}

void FormatTest::floatTextUsesDecimalComma()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(floatToStr(value), expected);
    // The text is read back against its own digits, not against value, because fifteen digits do
    // not restore 2/3 exactly.
    QCOMPARE(strToFloat(expected), std::stod(QString(expected).replace(QLatin1Char(','), QLatin1Char('.')).toStdString()));
}

void FormatTest::readingNumbersRefusesBadText()
{
    QCOMPARE(strToFloat(QStringLiteral(" 12,5 ")), 12.5);
    QCOMPARE(strToFloat(QStringLiteral("-3")), -3.0);
    // The point is not accepted as a decimal sign, nor as a thousands separator, so a text written
    // by formatFloat such as 1.234,5 cannot be read back with strToFloat. Empty text throws too;
    // it does not count as zero.
    for (const char *bad : {"abc", "12.5", "1,2,3", "", "1.234,5"}) {
        QVERIFY_THROWS_EXCEPTION(ConvertError, strToFloat(QString::fromLatin1(bad)));
    }
}

// Every reading a user's text goes through answers in Portuguese, naming the text.
void FormatTest::conversionErrorsNameTheTextInPortuguese_data()
{
    // The kind is an index into the read array of the test below, so a new row needs its reader at
    // the same position there.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("number") << 0 << "x1" << "'x1' não é um valor numérico válido.";
    QTest::newRow("whole number") << 1 << "12a" << "'12a' não é um número inteiro válido.";
    // The shape is right but February has no day 31, so the calendar is checked and not just the
    // digits.
    QTest::newRow("date") << 2 << "31/02/2024" << "'31/02/2024' não é uma data válida.";
    QTest::newRow("time") << 3 << "25:10" << "'25:10' não é uma hora válida.";
    // The message quotes the whole text, including the date part that could be read.
    QTest::newRow("date and time") << 4 << "15/04/2024 x" << "'15/04/2024 x' não é uma data e hora válida.";
    QTest::newRow("number held as text") << 5 << "abc" << "'abc' não é um valor numérico válido.";
    QTest::newRow("date held as text") << 6 << "abc" << "'abc' não é uma data válida.";
}

void FormatTest::conversionErrorsNameTheTextInPortuguese()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, message);
    // The readers return different types. Wrapping them in std::function<void()> drops the results
    // and lets one array hold them; they capture text by reference and run while it is still
    // alive.
    const std::function<void()> read[] = {
        [&] { strToFloat(text); },
        [&] { strToInt(text); },
        [&] { strToDate(text); },
        [&] { strToTime(text); },
        [&] { strToDateTime(text); },
        [&] { Variant(text).toDouble(); },
        [&] { Variant(text).toDateTime(); },
    };
    try {
        read[kind]();
        // Reached when nothing was thrown. QFAIL records the failure and returns, and an exception
        // of another type is not caught here and fails the test as well.
        QFAIL("no error");
    } catch (const ConvertError &e) {
        QCOMPARE(e.message(), message);
    }
}

void FormatTest::dayNumbersCountDaysFrom1899()
{
    // Day zero is 30 December 1899, so 31 December is 1 and 1 January 1900 is 2. The time is the
    // fraction of a day: 18:00 is 18/24 = 0.75.
    QCOMPARE(encodeDate(1899, 12, 30), 0.0);
    QCOMPARE(encodeDate(1900, 1, 1), 2.0);
    QCOMPARE(encodeDate(2026, 12, 15), 46371.0);
    QCOMPARE(encodeTime(18, 0), 0.75);
    const DateTime dt = encodeDateTime(2026, 12, 15, 6, 30, 15);
    const DateParts p = decodeDateTime(dt);
    QCOMPARE(p.year, 2026);
    QCOMPARE(p.month, 12);
    QCOMPARE(p.day, 15);
    QCOMPARE(p.hour, 6);
    QCOMPARE(p.minute, 30);
    QCOMPARE(p.second, 15);
    // dateOf drops the fraction, leaving the same number encodeDate gives for that day.
    QCOMPARE(dateOf(dt), 46371.0);
    QCOMPARE(toQDateTime(dt), QDateTime(QDate(2026, 12, 15), QTime(6, 30, 15)));
    QCOMPARE(fromQDateTime(QDateTime(QDate(2026, 12, 15), QTime(6, 30, 15))), dt);
    // Before the epoch the time still counts forward within the day.
    const DateParts before = decodeDateTime(-1.25);
    // The whole part and the fraction are read apart: -1 is 29 December and 0.25 is 06:00. Plain
    // arithmetic on -1.25 would land on 28 December at 18:00.
    QCOMPARE(before.day, 29);
    QCOMPARE(before.hour, 6);
    // An impossible day is refused, not carried over into March.
    QVERIFY_THROWS_EXCEPTION(ConvertError, encodeDate(2026, 2, 30));
}

void FormatTest::formatDateTimeFollowsPattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // Upper and lower case letters mean the same in a pattern, and NN is minutes wherever it
    // stands.
    QTest::newRow("display format of job dates") << "DD/MM/YYYY HH:NN:SS" << "05/03/2026 07:08:09";
    // The same letters would print the month, 03, without an hour before them. The expected 08
    // shows that the position decides.
    QTest::newRow("m after h is minutes") << "hh:mm" << "07:08";
    QTest::newRow("short forms") << "d/m/yy" << "5/3/26";
    QTest::newRow("month name") << "dd 'de' mmmm 'de' yyyy" << "05 de março de 2026";
    QTest::newRow("oracle style text") << "dd-mm-yyyy hh:nn:ss" << "05-03-2026 07:08:09";
    QTest::newRow("twelve hours") << "h:nn am/pm" << "7:08 am";
    QTest::newRow("c is date and time") << "c" << "05/03/2026 07:08:09";
}

void FormatTest::formatDateTimeFollowsPattern()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // Day 5, month 3 and the time 7:08:09 are all different numbers, so a mixed-up part shows in
    // the text.
    QCOMPARE(formatDateTime(pattern, encodeDateTime(2026, 3, 5, 7, 8, 9)), expected);
}

void FormatTest::datesReadInShortDateOrder()
{
    QCOMPARE(strToDate(QStringLiteral("15/12/2026")), encodeDate(2026, 12, 15));
    QCOMPARE(strToDateTime(QStringLiteral("15/12/2026 10:30")), encodeDateTime(2026, 12, 15, 10, 30));
    // Day first: this is 1 February, not 2 January, and the two-digit year 26 is read as 2026.
    QCOMPARE(strToDate(QStringLiteral("1/2/26")), encodeDate(2026, 2, 1));
    // A value without a time fraction prints the date alone, so midnight leaves no 00:00:00
    // behind. The next line shows the time appearing once there is one.
    QCOMPARE(dateTimeToStr(encodeDate(2026, 12, 15)), QStringLiteral("15/12/2026"));
    QCOMPARE(dateTimeToStr(encodeDateTime(2026, 12, 15, 10, 30)), QStringLiteral("15/12/2026 10:30:00"));
    QVERIFY_THROWS_EXCEPTION(ConvertError, strToDate(QStringLiteral("31/02/2026")));
    // Trailing characters make the text unreadable; a valid start is not enough.
    QVERIFY_THROWS_EXCEPTION(ConvertError, strToDate(QStringLiteral("15/12/2026x")));
    QCOMPARE(strToTime(QStringLiteral("18:00")), 0.75);
}

void FormatTest::variantConvertsBetweenKinds()
{
    QVERIFY(Variant().isNull());
    // A null gives empty text here and does not throw.
    QCOMPARE(Variant().toString(), QString());
    QCOMPARE(Variant(0.75).toString(), QStringLiteral("0,75"));
    QCOMPARE(Variant(QStringLiteral("12,5")).toDouble(), 12.5);
    // Ties go to the even neighbour, 7.5 to 8 and 6.5 to 6, unlike formatFloat, which rounds 12.25
    // up to 12,3.
    QCOMPARE(Variant(7.5).toInt(), 8);
    QCOMPARE(Variant(6.5).toInt(), 6);
    QCOMPARE(Variant(true).toString(), QStringLiteral("True"));
    QCOMPARE(Variant(QStringLiteral("1")).toBool(), true);
    QCOMPARE(Variant(QStringLiteral("0")).toBool(), false);
    QCOMPARE(Variant::dateTime(encodeDate(2026, 12, 15)).toString(), QStringLiteral("15/12/2026"));
    QCOMPARE(Variant(QStringLiteral("15/12/2026")).toDateTime(), encodeDate(2026, 12, 15));
    QCOMPARE(Variant::smallInt(3).type(), VarType::SmallInt);
    QCOMPARE(Variant::byte(3).type(), VarType::Byte);
    // Currency keeps four decimals, so 1.23456 is stored as 1.2346.
    QCOMPARE(Variant::currency(1.23456).toDouble(), 1.2346);
    QVERIFY_THROWS_EXCEPTION(ConvertError, Variant(QStringLiteral("abc")).toDouble());

    // 46371.5 is noon on 15 December 2026. The half day must survive the way to the engine's date
    // value and back.
    const korva::db::Value db = Variant::dateTime(46371.5).toDb();
    QCOMPARE(db.type(), korva::db::ValueType::Date);
    QCOMPARE(Variant::fromDb(db).type(), VarType::DateTime);
    QCOMPARE(Variant::fromDb(db).toDateTime(), 46371.5);
    QCOMPARE(Variant::fromDb(korva::db::Value::integer(5)).type(), VarType::Integer);
    QCOMPARE(Variant::fromQVariant(QVariant(QDate(2026, 12, 15))).toDateTime(), 46371.0);
    QCOMPARE(Variant(QStringLiteral("x")).toQVariant(), QVariant(QStringLiteral("x")));
    // A null becomes an invalid QVariant, which differs from one holding an empty string.
    QVERIFY(!Variant().toQVariant().isValid());
}

void FormatTest::variantComparesNumbersByValue()
{
    QVERIFY(Variant(1) == Variant(1.0));
    // Two nulls are equal here, unlike in SQL, and a null differs from zero.
    QVERIFY(Variant() == Variant());
    QVERIFY(Variant() != Variant(0));
    QVERIFY(Variant(QStringLiteral("1")) != Variant(1));
    QVERIFY(Variant(QStringLiteral("a")) != Variant(QStringLiteral("A")));
}

// A Variant references the storage of the text it was given; whatever happens to that text,
// to the text it hands out or to the Variant's copies afterwards, each keeps its own value.
void FormatTest::variantTextOutlivesAndIgnoresItsSource_data()
{
    // The kind picks how the source text is built in the switch below. Kind 5 has no case there,
    // because its Variant is made from an engine value.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("built at run time") << 0 << QStringLiteral("Aço inox 304");
    QTest::newRow("characters not at the start of their block") << 1 << QStringLiteral("parafuso");
    QTest::newRow("raw data of the caller") << 2 << QStringLiteral("abc");
    QTest::newRow("literal") << 3 << QStringLiteral("literal");
    QTest::newRow("large spare capacity") << 4 << QStringLiteral("x");
    QTest::newRow("read from the engine") << 5 << QStringLiteral("Ação ☃");
    QTest::newRow("empty") << 6 << QString(QLatin1String(""));
}

void FormatTest::variantTextOutlivesAndIgnoresItsSource()
{
    QFETCH(int, kind);
    QFETCH(QString, expected);
    // Kept writable and local because fromRawData does not copy: the source string points straight
    // into this array, which is overwritten further down.
    char16_t raw[] = u"abc";
    QString source;
    Variant v;
    switch (kind) {
    case 0:
        source = QStringLiteral("Aço inox ") + QString::number(304);
        break;
    case 1:
        source = QStringLiteral("xx") + QStringLiteral("parafuso");
        // Removing from the front can leave the text starting inside its allocated block, so a
        // Variant must not assume that the characters begin where the block does.
        source.remove(0, 2);
        break;
    case 2:
        source = QString::fromRawData(reinterpret_cast<const QChar *>(raw), 3);
        break;
    case 3:
        source = QStringLiteral("literal");
        break;
    case 4:
        source.reserve(100000);
        source.append(QLatin1Char('x'));
        break;
    case 6:
        source = QLatin1String("");
        break;
    }
    if (kind == 5) {
        v = Variant::fromDb(korva::db::Value::text("Ação ☃"));
    } else {
        v = Variant(source);
    }
    QCOMPARE(v.type(), VarType::String);
    // Matters for kind 2: a Variant still pointing at the caller's array would now read zbc.
    raw[0] = u'z';
    if (!source.isEmpty()) {
        // Writing through a non-const index makes the string change in place or detach from shared
        // storage. Neither may reach the Variant. An empty text has no first character, hence the
        // guard.
        source[0] = QLatin1Char('#');
    }
    source.append(QStringLiteral("!"));
    QCOMPARE(v.toString(), expected);

    QString handedOut = v.toString();
    if (!handedOut.isEmpty()) {
        handedOut[0] = QLatin1Char('#');
    }
    handedOut.append(QStringLiteral("?"));
    QCOMPARE(v.toString(), expected);

    Variant copy = v;
    // The moved-from copy is not read again; the checks below use the objects that took over the
    // text.
    Variant moved = std::move(copy);
    Variant assigned(1);
    assigned = moved;
    const Variant &self = assigned;
    // Self-assignment, written through a reference. Code that released the old text before taking
    // the new one would lose it here.
    assigned = self;
    // Drops the original holder, so moved and assigned must keep the text alive by themselves.
    v = Variant();
    QCOMPARE(moved.toString(), expected);
    QCOMPARE(assigned.toString(), expected);
    QVERIFY(assigned == Variant(QString(expected)));
    QCOMPARE(assigned == Variant(expected + QLatin1Char('.')), false);
    QCOMPARE(assigned.toQVariant(), QVariant(expected));
    QCOMPARE(QString::fromStdString(assigned.toDb().toText()), expected);
}

void FormatTest::variantBlobsKeepTheirBytes()
{
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    // The last byte, 0xff, never occurs in UTF-8, so a detour through text would damage it.
    QByteArray bytes("a\0b\xff", 4);
    const Variant blob = Variant::blob(bytes);
    bytes[0] = 'z';
    QCOMPARE(blob.type(), VarType::Blob);
    QCOMPARE(blob.toBytes(), QByteArray("a\0b\xff", 4));
    QVERIFY(blob == Variant::blob(QByteArray("a\0b\xff", 4)));
    QVERIFY(blob != Variant::blob(QByteArray("a\0b", 3)));
    // The same characters as text and as bytes are different values.
    QVERIFY(Variant::blob(QByteArray("ab")) != Variant(QStringLiteral("ab")));
    const korva::db::Value db = blob.toDb();
    QCOMPARE(Variant::fromDb(db).toBytes(), QByteArray("a\0b\xff", 4));
    QCOMPARE(Variant::blob(QByteArray()).toBytes(), QByteArray());
}

void FormatTest::coerceTurnsEmptyTextIntoNull()
{
    // Empty text becomes null even when the target is text, matching how Oracle treats empty
    // strings.
    QVERIFY(coerce(Variant(QString()), DataType::String).isNull());
    QVERIFY(coerce(Variant(QString()), DataType::Float).isNull());
    QCOMPARE(coerce(Variant(QStringLiteral("1")), DataType::Float).type(), VarType::Double);
    // A whole number is widened too, so values coerced to Float come out as Double whatever kind
    // they arrive in.
    QCOMPARE(coerce(Variant(3), DataType::Float).type(), VarType::Double);
    QCOMPARE(coerce(Variant(QStringLiteral("15/12/2026")), DataType::DateTime).toDateTime(), 46371.0);
    QCOMPARE(coerce(Variant(5.0), DataType::String).toString(), QStringLiteral("5"));
    // Only empty text turns into null; text that cannot be read still throws.
    QVERIFY_THROWS_EXCEPTION(ConvertError, coerce(Variant(QStringLiteral("x")), DataType::Float));
}

void FormatTest::paramNamesSkipLiteralsAndComments_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");
    // Names are compared without case and listed once, in the spelling seen first: :Empresa and
    // :empresa give the single name Empresa.
    QTest::newRow("named and repeated")
        << "select * from t where a = :Empresa or b = :empresa and c = :X_1"
        << QStringList{"Empresa", "X_1"};
    QTest::newRow("positional") << "SELECT C FROM T WHERE K = :1" << QStringList{"1"};
    QTest::newRow("old values")
        << "UPDATE T SET ID = :ID WHERE ID = :OLD_ID" << QStringList{"ID", "OLD_ID"};
    // The colons of the time literal, of its format mask and of both kinds of comment are passed
    // over, which leaves :job alone.
    QTest::newRow("colons in literals and comments")
        << "begin x(:job, to_date('01-01-2026 10:00:00', 'dd-mm-yyyy hh24:mi:ss')); /* :no */ -- :nope\n end;"
        << QStringList{"job"};
    QTest::newRow("assignment is not a bind") << "begin v := :a; end;" << QStringList{"a"};
    QTest::newRow("quoted identifier") << "select \":x\" from t where a = :b" << QStringList{"b"};
}

void FormatTest::paramNamesSkipLiteralsAndComments()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    QCOMPARE(parseParamNames(sql), names);
}

void FormatTest::paramsRebuildKeepsSurvivingValues()
{
    Params params;
    params.add(QStringLiteral("A")).setAsFloat(1);
    params.add(QStringLiteral("B")).setAsString(QStringLiteral("b"));
    // B survives under its new spelling b, with value and type, because names match without case.
    // A is dropped and C arrives unbound.
    params.rebuild({QStringLiteral("b"), QStringLiteral("C")});
    QCOMPARE(params.count(), 2);
    QCOMPARE(params[0].name(), QStringLiteral("b"));
    QCOMPARE(params[0].dataType(), DataType::String);
    QCOMPARE(params.paramByName(QStringLiteral("B")).asString(), QStringLiteral("b"));
    QVERIFY(!params.paramByName(QStringLiteral("c")).isBound());
    // findParam answers a missing name with nullptr, while paramByName below throws and names it.
    QVERIFY(params.findParam(QStringLiteral("A")) == nullptr);
    try {
        params.paramByName(QStringLiteral("A"));
        QFAIL("no error");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("Parameter 'A' not found"));
    }
}

QTEST_GUILESS_MAIN(FormatTest)
#include "tst_format.moc"
