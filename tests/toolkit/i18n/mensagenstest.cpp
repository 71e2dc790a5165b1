// The module's messages in the user's language: the table's rows keep what the Portuguese
// carries (placeholders, line breaks, trailing spaces), the dialogs show the row of the active
// language, and a message text in the sources without its row is found.
#include <toolkit/i18n/i18ndispatcher.h>
#include <toolkit/i18n/mensagens.h>
#include <toolkit/ui/uidialogs.h>
#include <toolkit/ui/uitesting.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

QStringList placeholders(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("%[1-9][0-9]?"));
    QStringList found;
    for (auto m = marker.globalMatch(text); m.hasNext();) {
        found << m.next().captured();
    }
    found.sort();
    return found;
}

QString trailingSpace(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) {
        --end;
    }
    return text.mid(end);
}

// The text of a C++ string literal's body.
QString unescape(const QString &body)
{
    QString out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body.at(i) != QLatin1Char('\\') || i + 1 == body.size()) {
            out += body.at(i);
            continue;
        }
        const QChar c = body.at(++i);
        out += c == QLatin1Char('n') ? QChar(u'\n') : c == QLatin1Char('r') ? QChar(u'\r') : c == QLatin1Char('t') ? QChar(u'\t') : c;
    }
    return out;
}

// The first argument of the call whose opening parenthesis is at `open`.
QString firstArgument(const QString &source, qsizetype open)
{
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = open; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\')) {
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (--depth == 0) {
                return source.mid(open + 1, i - open - 1);
            }
        } else if (c == QLatin1Char(',') && depth == 1) {
            return source.mid(open + 1, i - open - 1);
        }
    }
    return {};
}

struct Achado {
    QString onde;
    QString texto;
};

}  // namespace

class MensagensTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        tk::defineIdiomaMensagens(tk::LanguageDispatcher::Portuguese);
        tk::esqueceMensagensSemTraducao();
    }

    // Each row has its three languages, each with the Portuguese placeholders, line breaks and
    // trailing spaces (a lost "%2" would show the user a raw marker or drop a value); a
    // Portuguese text has one row only.
    void everyRowKeepsWhatItsPortugueseCarries()
    {
        QSet<QString> seen;
        QStringList faults;
        for (const tk::TextoMensagem &row : tk::tabelaMensagens()) {
            const QString pt = QString::fromUtf8(row.portugues);
            if (seen.contains(pt)) {
                faults << QStringLiteral("twice: ") + pt;
            }
            seen.insert(pt);
            for (const char *cell : {row.espanhol, row.ingles}) {
                const QString other = QString::fromUtf8(cell);
                if (other.trimmed().isEmpty()) {
                    faults << QStringLiteral("empty translation: ") + pt;
                    continue;
                }
                if (placeholders(other) != placeholders(pt)) {
                    faults << QStringLiteral("placeholders differ: ") + pt + QStringLiteral(" / ") + other;
                }
                if (other.count(QLatin1Char('\n')) != pt.count(QLatin1Char('\n'))
                    || other.count(QLatin1Char('\r')) != pt.count(QLatin1Char('\r'))) {
                    faults << QStringLiteral("line breaks differ: ") + pt + QStringLiteral(" / ") + other;
                }
                if (trailingSpace(other) != trailingSpace(pt)) {
                    faults << QStringLiteral("trailing space differs: ") + pt + QStringLiteral(" / ") + other;
                }
            }
        }
        QCOMPARE(faults.join(QLatin1Char('\n')), QString());
    }

    // The dialog functions show the text, the caption and the buttons' row of the language the
    // dispatcher switched to; a template takes its values after translation, once.
    void theDialogsSpeakTheDispatchersLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("Portuguese") << 1 << "Deseja excluir registro?" << "Confirmação"
                                    << "Usuário sem permissão para a empresa %2. O registro não foi excluído.";
        QTest::newRow("Spanish") << 2 << "¿Desea borrar el registro?" << "Confirmación"
                                 << "Usuario sin permiso para la empresa %2. El registro no fue borrado.";
        QTest::newRow("English") << 3 << "Do you want to delete the record?" << "Confirmation"
                                 << "User not allowed for company %2. The record was not deleted.";
    }
    void theDialogsSpeakTheDispatchersLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, question);
        QFETCH(QString, caption);
        QFETCH(QString, refusal);
        tk::LanguageDispatcher dispatcher;
        QVERIFY(dispatcher.setActiveLanguage(language));
        tk::testing::ScriptedDialogs dialogs;
        dialogs.answer(tk::MsgAnswer::Yes);
        tk::messageDlg(QStringLiteral("Deseja excluir registro?"), tk::MsgType::Confirmation, tk::MsgButtons::YesNo);
        // A value that looks like a placeholder stays as it is.
        tk::messageDlg(tk::traduzModelo("Usuário sem permissão para a empresa %1. %2", QStringLiteral("%2"),
                                        tk::traduzMensagem(QStringLiteral("O registro não foi excluído."))),
                       tk::MsgType::Error, tk::MsgButtons::Ok);
        QCOMPARE(dialogs.messages().size(), 2);
        QCOMPARE(dialogs.messages().at(0).text, question);
        QCOMPARE(dialogs.messages().at(0).caption, caption);
        QCOMPARE(dialogs.messages().at(1).text, refusal);
        QCOMPARE(tk::mensagensSemTraducao(), QStringList());
        QVERIFY(dispatcher.setActiveLanguage(tk::LanguageDispatcher::Portuguese));
        QCOMPARE(tk::traduzMensagem(QStringLiteral("Deseja excluir registro?")), QStringLiteral("Deseja excluir registro?"));
    }

    // A text shown that the table does not know is noted; the database's own texts, texts
    // already translated and finished templates are not.
    void anUntranslatedTextIsNoted()
    {
        tk::defineIdiomaMensagens(tk::LanguageDispatcher::English);
        tk::testing::ScriptedDialogs dialogs;
        const QStringList shown{
            QStringLiteral("Uma mensagem nova sem tradução."),
            QStringLiteral("ORA-00001: unique constraint (KORVA_MAT.PK) violated"),
            QStringLiteral("The record was not deleted."),
            QStringLiteral("'abc' não é uma data válida."),
            QStringLiteral("Uma mensagem nova sem tradução."),
        };
        for (const QString &text : shown) {
            tk::messageDlg(text, tk::MsgType::Error, tk::MsgButtons::Ok);
        }
        QCOMPARE(tk::mensagensSemTraducao(), QStringList{QStringLiteral("Uma mensagem nova sem tradução.")});
        QCOMPARE(dialogs.messageTexts().first(), QStringLiteral("Uma mensagem nova sem tradução."));
    }

    // Every literal message text at a call site that shows or throws it has its row, and no
    // such site glues a message together from pieces (it would never match a row): a message
    // added without its translation fails here with its file and text.
    void everyMessageInTheSourcesHasItsRow()
    {
        QSet<QString> rows;
        for (const tk::TextoMensagem &row : tk::tabelaMensagens()) {
            rows.insert(QString::fromUtf8(row.portugues));
        }
        static const QRegularExpression call(QStringLiteral(
            "\\b(messageDlg|showMessage|traduzModelo|traduzMensagem|recusa|recusaDifal|recusaFaixa|ConvertError|ModuleError|RecordConflictError|runtime_error)\\s*\\("));
        static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
        // What may wrap the literals of a message: nothing else but the literals themselves.
        static const QRegularExpression onlyLiterals(QStringLiteral(
            "^\\s*(?:(?:QStringLiteral|QString::fromUtf8|QObject::tr|tr)\\s*\\()?\\s*(?:\"(?:[^\"\\\\]|\\\\.)*\"\\s*)+\\)?\\s*$"));
        static const QRegularExpression choice(QStringLiteral("\\?\\s*(.+?)\\s*:\\s*(.+)$"),
                                               QRegularExpression::DotMatchesEverythingOption);
        // Messages handed over in tables rather than at their call (the lookups' "not found").
        static const QRegularExpression warning(
            QStringLiteral("\"(?:ATENÇÃO|Atenção)!(?:[^\"\\\\]|\\\\.)*\"(?:\\s*\"(?:[^\"\\\\]|\\\\.)*\")*"));
        // Comments quote messages as examples: a whole comment line, or one after a statement.
        static const QRegularExpression comment(QStringLiteral("(?m)(?:^|(?<=[;{}]))[ \\t]*//.*$"));

        QList<Achado> missing;
        QStringList glued;
        const QString root = QStringLiteral(KORVA_SOURCE_DIR "/src");
        QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        int sites = 0;
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.endsWith(QLatin1String("mensagens_tabela.cpp")) || path.endsWith(QLatin1String("uitesting.cpp"))) {
                continue;
            }
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(file.readAll()).remove(comment);
            const QString where = path.mid(root.size() + 1);
            const auto check = [&](const QString &body) {
                const QString text = unescape(body);
                if (!rows.contains(text)) {
                    missing.append({where, text});
                }
            };
            for (auto m = call.globalMatch(source); m.hasNext();) {
                const QRegularExpressionMatch site = m.next();
                const QString argument = firstArgument(source, site.capturedEnd() - 1);
                if (!argument.contains(QLatin1Char('"'))) {
                    continue;  // a variable: its text is checked where it is written
                }
                if (argument.contains(QLatin1String("traduzModelo(")) || argument.contains(QLatin1String("traduzMensagem("))) {
                    continue;  // built by a translation call, which is a site of its own
                }
                ++sites;
                QStringList parts{argument};
                if (const QRegularExpressionMatch c = choice.match(argument); c.hasMatch() && !onlyLiterals.match(argument).hasMatch()) {
                    parts = {c.captured(1), c.captured(2)};
                }
                for (const QString &part : parts) {
                    if (!onlyLiterals.match(part).hasMatch()) {
                        glued << where + QStringLiteral(": ") + argument.simplified();
                        continue;
                    }
                    QString body;
                    for (auto l = literal.globalMatch(part); l.hasNext();) {
                        body += l.next().captured(1);
                    }
                    check(body);
                }
            }
            for (auto m = warning.globalMatch(source); m.hasNext();) {
                QString body;
                for (auto l = literal.globalMatch(m.next().captured()); l.hasNext();) {
                    body += l.next().captured(1);
                }
                check(body);
            }
        }
        QVERIFY2(sites > 50, "the scan found no message sites: the sources moved?");
        QStringList report;
        for (const Achado &a : missing) {
            report << a.onde + QStringLiteral(": ") + a.texto;
        }
        report.removeDuplicates();
        QString faults;
        if (!report.isEmpty()) {
            faults += QStringLiteral("message texts without their row in toolkit/i18n/mensagens_tabela.cpp:\n")
                + report.join(QLatin1Char('\n')) + QLatin1Char('\n');
        }
        if (!glued.isEmpty()) {
            faults += QStringLiteral("messages glued from pieces (use tk::traduzModelo with a template):\n")
                + glued.join(QLatin1Char('\n'));
        }
        if (!faults.isEmpty()) {
            QFAIL(qPrintable(faults));
        }
    }
};

QTEST_MAIN(MensagensTest)
#include "mensagenstest.moc"
