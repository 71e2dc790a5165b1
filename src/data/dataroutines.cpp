/*
 * Runs short statements for the screens, mostly in one pattern: build a TempQuery, bind its
 * parameters, open it, and read the result before the scope frees it. Nothing is kept in memory
 * between calls; what lasts is in the database, such as the key lists of KORVA.CLAUSULA_IN. Two
 * routines run no statement: RegistroAlterado inspects a dataset the caller already has open, and
 * SubstituiTexto works on plain text.
 */
#include "dataroutines.h"

#include <toolkit/i18n/mensagens.h>

#include "dataerror.h"

#include <toolkit/db/field.h>
#include <toolkit/db/query.h>

#include <QByteArray>

namespace {

constexpr QLatin1StringView kDatabaseName("Data_Base");

// A query for one statement, on the module's one connection; freed by its scope.
class TempQuery : public tk::Query {
public:
    // Only prepares the statement; the routine binds its parameters and then calls open() or
    // execSql().
    explicit TempQuery(const QStringList &lines)
    {
        setDatabaseName(kDatabaseName);
        setSql(lines);
    }
};

// Makes null and empty text the same, which RegistroAlterado relies on when it compares old and
// new values.
QString textOf(const tk::Variant &value)
{
    return value.isNull() ? QString() : value.toString();
}

}  // namespace

QString RetornaNomeEmpresa(double codigoEmpresa)
{
    // Codes such as 0 or -1 stand for no single company and are answered without a query; this
    // text is not upper-cased.
    if (codigoEmpresa <= 0) {
        return QStringLiteral("<Todas>");
    }
    TempQuery q({QStringLiteral("select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")});
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    q.open();
    return q.fieldByName(QStringLiteral("NOME"))->asString().toUpper();
}

std::optional<QImage> RetornaLogotipoEmpresa()
{
    // The try spans the query as well as the decoding, so a lost connection also ends as "no
    // logo". The server picks the company through GET_EMPRESA, so the result follows the last
    // SetEmpresa on the session.
    try {
        TempQuery q({QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA"),
                     QStringLiteral(" WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA")});
        q.open();
        if (q.isEmpty()) {
            return std::nullopt;
        }
        const tk::Field *logo = q.fieldByName(QStringLiteral("LOGOTIPO"));
        if (logo->isNull()) {
            return std::nullopt;
        }
        QImage image;
        if (!image.loadFromData(logo->asBytes(), "BMP")) {
            return std::nullopt;
        }
        return image;
    } catch (...) {
        // Reports print without a logo rather than not at all.
        return std::nullopt;
    }
}

QString RetornaUsuarioBanco()
{
    // USER is a reserved word in Oracle, so the alias has to stay in quotes.
    TempQuery q({QStringLiteral("select user \"USER\" from dual")});
    q.open();
    return q.fieldByName(QStringLiteral("USER"))->asString();
}

tk::Variant RetornaEmpresaAtual()
{
    TempQuery q({QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual")});
    q.open();
    return tk::Variant::integer(q.fieldByName(QStringLiteral("EMPRESA"))->asInteger());
}

tk::Variant BuscaValorCampo(const QString &tabela, const QString &campo, const QString &campoChave,
                            const tk::Variant &valorChave, const QString &condicao)
{
    QStringList lines{QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ")
                      + campoChave + QStringLiteral(" = :1")};
    // The parentheses keep an OR inside the condition from bypassing the key: "A = 1 OR B = 2"
    // becomes "... = :1 AND (A = 1 OR B = 2)".
    if (!condicao.isEmpty()) {
        lines << QStringLiteral("AND (") + condicao + QLatin1Char(')');
    }
    TempQuery q(lines);
    // The key is bound as text, so 15 travels as "15"; BuscaRegistro binds the value in its own
    // type instead.
    q.paramByName(QStringLiteral("1")).setAsString(textOf(valorChave));
    q.open();
    if (q.isEmpty()) {
        return {};
    }
    // Just the first row is read. A null column gives null too, so the caller cannot tell it from
    // a missing row.
    return q.field(0)->value();
}

std::unique_ptr<tk::Params> BuscaRegistro(const QString &tabela, const QString &campos,
                                          const QString &campoChave, const tk::Variant &valorChave,
                                          const QString &condicao)
{
    QStringList lines{QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ")
                      + campoChave + QStringLiteral(" = :1")};
    if (!condicao.isEmpty()) {
        lines << QStringLiteral("AND (") + condicao + QLatin1Char(')');
    }
    TempQuery q(lines);
    q.paramByName(QStringLiteral("1")).setValue(valorChave);
    q.open();
    if (q.isEmpty()) {
        return nullptr;
    }
    // The values are taken out as texts while the query is alive; the caller owns the list and can
    // use it after the query is gone.
    auto result = std::make_unique<tk::Params>();
    for (const tk::Field *field : q.fields()) {
        result->add(field->fieldName(), tk::Variant::string(field->isNull() ? QString() : field->asString()),
                    tk::ParamType::InputOutput);
    }
    return result;
}

tk::Variant BuscaConfiguracao(const QString &campo)
{
    TempQuery q({QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM KORVA.CONFIG_KORVA")});
    q.open();
    if (q.isEmpty()) {
        return {};
    }
    return q.field(0)->value();
}

tk::DateTime DataHoraServidor()
{
    // The quotes keep the alias in mixed case; Oracle would otherwise name the column DATA.
    TempQuery q({QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
    q.open();
    return q.fieldByName(QStringLiteral("Data"))->asDateTime();
}

double ProximoSequencial(const QString &sequencia)
{
    const QString name = sequencia.trimmed();
    // NEXTVAL uses the number up even if the caller's transaction is rolled back, so sequences can
    // have gaps. The catch also turns a connection error into the "não existe" message.
    try {
        TempQuery q({QStringLiteral("SELECT ") + name + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL")});
        q.open();
        return q.fieldByName(QStringLiteral("SEQUENCIAL"))->asFloat();
    } catch (...) {
        throw ModuleError(tk::traduzModelo("Sequence %1 não existe!", name));
    }
}

bool RegistroAlterado(const tk::Query *dataSet)
{
    if (!dataSet || !dataSet->isActive()) {
        return false;
    }
    const tk::DataSetState state = dataSet->state();
    // An empty dataset in Browse has no current record to compare. With a record in Browse, only a
    // modified blob can make the answer true.
    if (state == tk::DataSetState::Browse && dataSet->isEmpty()) {
        return false;
    }
    for (const tk::Field *field : dataSet->fields()) {
        if (field->isBlob()) {
            if (field->isModified()) {
                return true;
            }
        } else if (state == tk::DataSetState::Edit) {
            // Compares texts, not edit history: 10 changed to 12 and back to 10 counts as
            // unchanged, and so does null turned into empty text.
            if (textOf(field->value()) != textOf(field->oldValue())) {
                return true;
            }
        } else if (state == tk::DataSetState::Insert) {
            // A new record has no old values to compare with, so one filled field is enough, even
            // if a default filled it.
            if (!field->isNull()) {
                return true;
            }
        }
    }
    return false;
}

// Removes the list of this one key; lists under other keys stay. Call it before filling a key
// again, as AdicionaClausulaIn only adds rows.
void LimpaClausulaIn(int chave)
{
    TempQuery q({QStringLiteral("DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave")});
    q.paramByName(QStringLiteral("Chave")).setAsInteger(chave);
    q.execSql();
}

void AdicionaClausulaIn(int chave, const tk::Variant &valor)
{
    // Holds the column name together with the parenthesis that closes the column list. Integer 42
    // gives "( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )" with DADOS bound as "42".
    QString column;
    switch (valor.type()) {
    case tk::VarType::SmallInt:
    case tk::VarType::Integer:
    case tk::VarType::Byte:
    case tk::VarType::Double:
    case tk::VarType::Currency:
        column = QStringLiteral("NUMERO ) ");
        break;
    case tk::VarType::DateTime:
        column = QStringLiteral("DATA )");
        break;
    case tk::VarType::String:
        column = QStringLiteral("CARACTER ) ");
        break;
    case tk::VarType::Null:
    case tk::VarType::Boolean:
    case tk::VarType::Blob:
        throw ModuleError(QStringLiteral("Tipo de dado inválido!"));
    }
    TempQuery q({QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , "), column,
                 QStringLiteral("VALUES ( :CHAVE , :DADOS )")});
    q.paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
    // Bound as text for each column kind, so for NUMERO and DATA the server converts it by the
    // session's NLS settings.
    q.paramByName(QStringLiteral("DADOS")).setAsString(valor.toString());
    q.execSql();
}

QString SubstituiTexto(const QString &texto, const QString &procura, const QString &substitui)
{
    // An empty search text would be found at the same position each time and the loop would never
    // end.
    if (procura.isEmpty()) {
        return texto;
    }
    QString result;
    qsizetype from = 0;
    // Each search starts after the last match: "aaa" with "aa" replaced by "b" matches at 0, goes
    // on from 2 and gives "ba".
    for (qsizetype at = texto.indexOf(procura, from); at >= 0; at = texto.indexOf(procura, from)) {
        result += QStringView(texto).mid(from, at - from);
        result += substitui;
        from = at + procura.size();
    }
    result += QStringView(texto).mid(from);
    return result;
}

double LayoutExportacaoAtivo(double idLayoutExp)
{
    TempQuery q({QStringLiteral("SELECT ativo FROM korva_ven.layout_exp WHERE id_layout_exp = :id_layout_exp")});
    q.paramByName(QStringLiteral("id_layout_exp")).setAsFloat(idLayoutExp);
    q.open();
    // A missing layout reads the same as one whose ATIVO is 0.
    if (q.isEmpty()) {
        return 0;
    }
    return q.fieldByName(QStringLiteral("ativo"))->asFloat();
}

int EntidadeAtiva(double idEntidade)
{
    TempQuery q({QStringLiteral(" select ativa "), QStringLiteral("   from korva_ven.entidade "),
                 QStringLiteral("  where id_entidade = :id_entidade ")});
    q.paramByName(QStringLiteral("id_entidade")).setAsFloat(idEntidade);
    q.open();
    if (q.isEmpty()) {
        return 0;
    }
    return q.fieldByName(QStringLiteral("ativa"))->asInteger();
}

QString LeParametrosSessao()
{
    const QString marker = QStringLiteral("*BDE*");
    // The inner scope frees the reading query before the delete runs. If reading fails, the
    // exception skips the delete and the rows stay.
    QString text;
    {
        TempQuery q({QStringLiteral("select * from korva.korva_session where name like '*BDE*%' order by n_value")});
        q.open();
        const tk::Field *name = q.fieldByName(QStringLiteral("name"));
        const tk::Field *value = q.fieldByName(QStringLiteral("c_value"));
        for (; !q.eof(); q.next()) {
            // A row named "*BDE*SERVER NAME" with value "X" becomes "SERVER NAME=X" and a line
            // break. The marker is removed from a copy of the name.
            text += QString(name->asString()).remove(marker) + QLatin1Char('=') + value->asString() + QLatin1Char('\n');
        }
    }
    TempQuery del({QStringLiteral("delete korva.korva_session where name like '*BDE*%'")});
    del.execSql();
    return text;
}
