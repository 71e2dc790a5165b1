/*
 * Carries one company's parameters through three forms: database rows, a ParametrosEmpresa value
 * and an indented JSON document. LeParametros gathers the list's current row, the stored row and
 * the side lists into the value; DocumentoJson writes that value out and LeDocumentoJson turns a
 * document back into one. Writer and reader share the key and column names below, and both rest on
 * colunasQueViajam, whose names also feed versaoEsquema: a change to that list alters what is
 * exported, what is accepted and the version at once. Nothing here writes to the database; the
 * reader only looks up whether the materials, groups and lines a document names exist.
 */
#include "exporta_parametros.h"

#include "parametros_sql.h"

#include <toolkit/db/datatype.h>
#include <toolkit/db/datetime.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/i18n/mensagens.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

#include <cmath>
#include <functional>

namespace parametros {

namespace {

// Functions, not namespace-scope objects: the plug-in's start-up must be its only load-time
// initialiser.

// The document's mark, not a message: the same in every language, so that a file exported by a
// user of one language is read by a user of another.
QString kDocumento() { return QStringLiteral("Parâmetros do Módulo Suprimentos"); }
// The keys of the document's top level, shared by DocumentoJson and LeDocumentoJson. versaoEsquema
// hashes only column names, so renaming a key does not change the version: a document already
// exported would be refused for the missing key or, for "exibicao" and "codigo_empresa", lose that
// content without a message.
QString kChaveDocumento() { return QStringLiteral("documento"); }
QString kChaveVersao() { return QStringLiteral("versao_esquema"); }
QString kChaveEmpresa() { return QStringLiteral("codigo_empresa"); }
QString kChaveParametros() { return QStringLiteral("parametros"); }
QString kChaveExibicao() { return QStringLiteral("exibicao"); }
QString kChaveMateriais() { return QStringLiteral("materiais_codigo_barras"); }
QString kChaveGrupos() { return QStringLiteral("grupos_brc"); }
QString kChaveFaixas() { return QStringLiteral("faixas_participantes"); }

// Callers take these names by position: [0] is the material and [1] its bar code type in
// LeParametros, DocumentoJson and the rows leLista gives to LeDocumentoJson. Swapping the names
// swaps the values there and changes versaoEsquema.
const QStringList &kColunasMateriais()
{
    static const QStringList colunas{QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("TIPO_CODIGO_BARRA")};
    return colunas;
}
// Family, group and line, again by position: LeDocumentoJson checks [0] and [1] together against
// the group table and [2] alone against the line table.
const QStringList &kColunasGrupos()
{
    static const QStringList colunas{QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("CODIGO_GRUPO"),
                                 QStringLiteral("CODIGO_LINHA")};
    return colunas;
}
// Positions [0], [1] and [2] fill valorInicial, valorFinal and quantidade of FaixaParticipantes.
const QStringList &kColunasFaixas()
{
    static const QStringList colunas{QStringLiteral("VALOR_INICIAL"), QStringLiteral("VALOR_FINAL"),
                                 QStringLiteral("QUANTIDADE_PARTICIPANTE")};
    return colunas;
}

// Dates travel as local date and time to the second, as the database keeps them.
QString kFormatoData() { return QStringLiteral("yyyy-MM-ddTHH:mm:ss"); }

// Callers set parameters only after this call, since the parameters come from the statement given
// here.
void prepara(tk::Query &q, const QStringList &sql)
{
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(sql);
}

// Turns a database value into the JSON kind that deJson expects back: null stays null, dates and
// texts become strings, and every other type goes through a double. Booleans therefore travel as
// numbers, which is what deJson asks for in a Boolean field.
QJsonValue paraJson(const tk::Variant &valor)
{
    if (valor.isNull()) {
        return QJsonValue::Null;
    }
    switch (valor.type()) {
    case tk::VarType::DateTime:
        return tk::toQDateTime(valor.toDateTime()).toString(kFormatoData());
    case tk::VarType::String:
        return valor.toString();
    default:
        break;
    }
    const double numero = valor.toDouble();
    // Whole numbers as integers: a double's shortest form would write large ones with an exponent.
    if (std::floor(numero) == numero && std::fabs(numero) < 9007199254740992.0) {
        // For example 3.0 is written as 3, while 2.5 goes out as the double it is. The limit is 2
        // to the power 53: below it a double holds every whole number exactly, so the cast to
        // qint64 loses nothing.
        return QJsonValue(qint64(numero));
    }
    return numero;
}

QJsonObject linhaJson(const tk::Query &q, const QStringList &colunas)
{
    QJsonObject o;
    for (const QString &c : colunas) {
        o.insert(c, paraJson(q.fieldByName(c)->value()));
    }
    return o;
}

// A document value read as a field of this kind holds it; false (and why in `erro`) otherwise.
bool deJson(const QJsonValue &json, tk::DataType tipo, int tamanho, tk::Variant &valor, QString &erro)
{
    // Null is accepted for every kind of field. Callers that need a value, such as the checks on
    // the side lists, test for null themselves.
    if (json.isNull()) {
        valor = tk::Variant();
        return true;
    }
    if (tk::isNumericType(tipo) || tipo == tk::DataType::Boolean) {
        if (!json.isDouble()) {
            erro = tk::traduzMensagem(QStringLiteral("um número era esperado"));
            return false;
        }
        valor = tk::Variant(json.toDouble());
        return true;
    }
    if (!json.isString()) {
        erro = tk::isDateType(tipo) ? tk::traduzMensagem(QStringLiteral("uma data (aaaa-mm-ddThh:mm:ss) era esperada"))
                                    : tk::traduzMensagem(QStringLiteral("um texto era esperado"));
        return false;
    }
    const QString texto = json.toString();
    if (tk::isDateType(tipo)) {
        // The text must fit the whole pattern: a day without its time gives an invalid date and is
        // refused.
        const QDateTime data = QDateTime::fromString(texto, kFormatoData());
        if (!data.isValid()) {
            erro = tk::traduzModelo("\"%1\" não é uma data no formato aaaa-mm-ddThh:mm:ss", texto);
            return false;
        }
        valor = tk::Variant::dateTime(tk::fromQDateTime(data));
        return true;
    }
    // A limit of 0 means none, as for the side lists and the shown values. The length counts
    // QString's 16-bit units: with a limit of 10, a text of 10 passes and one of 11 is refused.
    if (tamanho > 0 && texto.size() > tamanho) {
        erro = tk::traduzModelo("o texto tem %1 caracteres e a coluna aceita %2", QString::number(texto.size()),
                                QString::number(tamanho));
        return false;
    }
    // The database keeps an empty text as null.
    valor = texto.isEmpty() ? tk::Variant() : tk::Variant(texto);
    return true;
}

// One list of the document: an array of objects holding exactly `colunas`, each value of the
// kind `numerico` says (per column).
bool leLista(const QJsonObject &raiz, const QString &chave, const QStringList &colunas,
             const std::function<bool(const QString &)> &numerico, QList<QList<tk::Variant>> &linhas, QString &erro)
{
    // A missing key gives an undefined value, which is not an array. An absent list is therefore
    // refused, while an empty one is accepted with no rows.
    const QJsonValue lista = raiz.value(chave);
    if (!lista.isArray()) {
        erro = tk::traduzModelo("falta a lista \"%1\"", chave);
        return false;
    }
    int n = 0;
    for (const QJsonValue &item : lista.toArray()) {
        ++n;
        // This size test and the contains test below together demand exactly the expected columns.
        // An item with CODIGO_MATERIAL and an unknown name has the right size, 2, but fails on
        // TIPO_CODIGO_BARRA.
        if (!item.isObject() || item.toObject().size() != colunas.size()) {
            erro = tk::traduzModelo("o item %1 da lista \"%2\" deve ter as colunas %3", QString::number(n), chave,
                                    colunas.join(QStringLiteral(", ")));
            return false;
        }
        QList<tk::Variant> linha;
        // Values are taken in the order of `colunas`, not in the document's, so callers can index
        // the row by position.
        for (const QString &c : colunas) {
            const QJsonObject o = item.toObject();
            if (!o.contains(c)) {
                erro = tk::traduzModelo("o item %1 da lista \"%2\" não tem a coluna %3", QString::number(n), chave, c);
                return false;
            }
            tk::Variant v;
            QString motivo;
            // No field is at hand to type a side list's value, so the caller's `numerico` picks
            // number or text, with no length limit. The reason deJson gives is wrapped with the
            // column, the item's place counted from 1 and the list's name.
            if (!deJson(o.value(c), numerico(c) ? tk::DataType::Float : tk::DataType::String, 0, v, motivo)) {
                erro = tk::traduzModelo("coluna %1 do item %2 da lista \"%3\": %4", c, QString::number(n), chave, motivo);
                return false;
            }
            linha << v;
        }
        linhas << linha;
    }
    return true;
}

// Tells whether the statement returns a row for the given parameters. Each call opens a query of
// its own, so LeDocumentoJson runs one per material and up to two per group.
bool existe(const QStringList &sql, const QList<QPair<QString, tk::Variant>> &chaves)
{
    tk::Query q;
    prepara(q, sql);
    for (const auto &[nome, valor] : chaves) {
        q.paramByName(nome).setValue(valor);
    }
    q.open();
    return !q.isEmpty();
}

// Used for messages only. LeDocumentoJson refuses a null code with the same message as an unknown
// one, so null needs a text of its own here.
QString inteiro(const tk::Variant &v)
{
    return v.isNull() ? tk::traduzMensagem(QStringLiteral("(nulo)")) : QString::number(v.toInt64());
}

// The list row's shown values that are not the table's: all but the company's name and the
// times of the scheduled jobs, which belong to the row's own company and jobs.
bool deExibicao(const QString &nome)
{
    // Names are compared exactly and these are in upper case, which is why LeParametros raises a
    // field's name to upper case before asking.
    static const QSet<QString> fora{QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("DESC_ULTIMA_EXEC"),
                                    QStringLiteral("DESC_PROXIMA_EXEC"), QStringLiteral("ULTIMA_EXEC_JOB_RESERVA"),
                                    QStringLiteral("PROXIMA_EXEC_JOB_RESERVA")};
    // The test is against the full list, not colunasQueViajam(), so that a column held back there,
    // such as SENHA_INVOICECARE, does not leave among the shown values.
    return !fora.contains(nome) && !colunas().contains(nome);
}

}  // namespace

const QStringList &colunasQueViajam()
{
    // Built once, on first use, in the order of colunas(). CODIGO_EMPRESA is held back because it
    // travels apart, under its own key at the top level. Adding a column to `ficam` changes
    // versaoEsquema, so documents exported before that are refused.
    static const QStringList colunasDoDocumento = [] {
        const QSet<QString> ficam{QStringLiteral("ID_PARAMETRO_MATERIAIS"), QStringLiteral("CODIGO_EMPRESA"),
                                  QStringLiteral("NUMERO_JOB_PRAZO_ENTREGA"), QStringLiteral("NUMERO_JOB_RESERVA"),
                                  QStringLiteral("SENHA_INVOICECARE")};
        QStringList r;
        for (const QString &c : colunas()) {
            if (!ficam.contains(c)) {
                r << c;
            }
        }
        return r;
    }();
    return colunasDoDocumento;
}

// Only names and their order are hashed, not types or lengths. A value that does not fit its field
// is caught by deJson instead.
QString versaoEsquema()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QStringList *lista : {&colunasQueViajam(), &kColunasMateriais(), &kColunasGrupos(), &kColunasFaixas()}) {
        hash.addData(lista->join(QLatin1Char(',')).toUtf8());
        // The separator keeps the lists' borders apart: without it, lists "AB" and "C" would be
        // hashed as "ABC", the same as "A" and "BC".
        hash.addData(QByteArrayView(";"));
    }
    // Two hexadecimal digits make a byte, so the 16 kept are the first 8 of the digest's 32 bytes.
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// `linhaLista` must be open on the wanted row, as both keys come from its current row. The row's
// key finds the stored columns and the participant ranges; the company's code finds the materials
// and the groups.
ParametrosEmpresa LeParametros(const tk::Query &linhaLista, const QStringList &sqlGruposBrc)
{
    const double idParametro = linhaLista.fieldByName(QStringLiteral("ID_PARAMETRO_MATERIAIS"))->asFloat();
    const double codigoEmpresa = linhaLista.fieldByName(QStringLiteral("CODIGO_EMPRESA"))->asFloat();
    ParametrosEmpresa p;
    p.codigoEmpresa = tk::Variant(codigoEmpresa);
    for (const tk::Field *campo : linhaLista.fields()) {
        // LeDocumentoJson applies the same two tests, so a copied row and an imported one take
        // their shown values from the same set of fields.
        if (!campo->isReadOnly() && deExibicao(campo->fieldName().toUpper())) {
            p.exibicao.insert(campo->fieldName().toUpper(), campo->value());
        }
    }

    tk::Query linha;
    prepara(linha, {QStringLiteral("SELECT ") + colunasQueViajam().join(QStringLiteral(", ")),
                                QStringLiteral("  FROM KORVA_MAT.PARAMETRO_MATERIAIS"),
                                QStringLiteral(" WHERE ID_PARAMETRO_MATERIAIS = :ID_PARAMETRO_MATERIAIS")});
    linha.paramByName(QStringLiteral("ID_PARAMETRO_MATERIAIS")).setAsFloat(idParametro);
    linha.open();
    // If the stored row is not found, `colunas` stays empty and DocumentoJson writes each column
    // as null.
    if (!linha.isEmpty()) {
        for (const QString &c : colunasQueViajam()) {
            p.colunas.insert(c, linha.fieldByName(c)->value());
        }
    }

    tk::Query materiais;
    prepara(materiais, {QStringLiteral("SELECT CODIGO_MATERIAL, TIPO_CODIGO_BARRA"),
                                    QStringLiteral("  FROM KORVA_MAT.MATERIAL_SAIDA_CODBARRAS"),
                                    QStringLiteral(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"),
                                    QStringLiteral(" ORDER BY CODIGO_MATERIAL")});
    materiais.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(codigoEmpresa);
    // The end is tested before the first pass, so a company without materials gives an empty list.
    for (materiais.open(); !materiais.eof(); materiais.next()) {
        p.materiais << MaterialCodigoBarras{materiais.fieldByName(kColunasMateriais()[0])->value(),
                                            materiais.fieldByName(kColunasMateriais()[1])->value()};
    }

    // With no statement given, the groups stay empty, and the document carries them as an empty
    // array, which leLista accepts.
    if (!sqlGruposBrc.isEmpty()) {
        tk::Query grupos;
    prepara(grupos, sqlGruposBrc);
        grupos.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa);
        for (grupos.open(); !grupos.eof(); grupos.next()) {
            p.gruposBrc << GrupoBrc{grupos.fieldByName(kColunasGrupos()[0])->value(), grupos.fieldByName(kColunasGrupos()[1])->value(),
                                    grupos.fieldByName(kColunasGrupos()[2])->value()};
        }
    }

    tk::Query faixas;
    prepara(faixas, {QStringLiteral("SELECT VALOR_INICIAL, VALOR_FINAL, QUANTIDADE_PARTICIPANTE"),
                                 QStringLiteral("  FROM KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE"),
                                 QStringLiteral(" WHERE ID_PARAMETRO_MATERIAIS = :ID_PARAMETRO_MATERIAIS"),
                                 QStringLiteral(" ORDER BY VALOR_INICIAL")});
    faixas.paramByName(QStringLiteral("ID_PARAMETRO_MATERIAIS")).setAsFloat(idParametro);
    for (faixas.open(); !faixas.eof(); faixas.next()) {
        p.faixas << FaixaParticipantes{faixas.fieldByName(kColunasFaixas()[0])->value(), faixas.fieldByName(kColunasFaixas()[1])->value(),
                                       faixas.fieldByName(kColunasFaixas()[2])->value()};
    }
    return p;
}

// Goes through colunasQueViajam rather than through `p.colunas`, so a name missing from the map is
// still written, as null: LeDocumentoJson refuses a document that lacks a column. Qt keeps an
// object's keys sorted, so the columns come out by name and not in the list's order.
QByteArray DocumentoJson(const ParametrosEmpresa &p)
{
    QJsonObject raiz;
    raiz.insert(kChaveDocumento(), kDocumento());
    raiz.insert(kChaveVersao(), versaoEsquema());
    raiz.insert(kChaveEmpresa(), paraJson(p.codigoEmpresa));
    QJsonObject colunas;
    for (const QString &c : colunasQueViajam()) {
        colunas.insert(c, paraJson(p.colunas.value(c)));
    }
    raiz.insert(kChaveParametros(), colunas);
    QJsonObject exibicao;
    for (auto it = p.exibicao.cbegin(); it != p.exibicao.cend(); ++it) {
        exibicao.insert(it.key(), paraJson(it.value()));
    }
    raiz.insert(kChaveExibicao(), exibicao);
    QJsonArray materiais;
    for (const MaterialCodigoBarras &m : p.materiais) {
        materiais.append(QJsonObject{{kColunasMateriais()[0], paraJson(m.codigoMaterial)},
                                     {kColunasMateriais()[1], paraJson(m.tipoCodigoBarra)}});
    }
    // Each side list is inserted even when empty, since leLista refuses a missing key.
    raiz.insert(kChaveMateriais(), materiais);
    QJsonArray grupos;
    for (const GrupoBrc &g : p.gruposBrc) {
        grupos.append(QJsonObject{{kColunasGrupos()[0], paraJson(g.codigoFamilia)},
                                  {kColunasGrupos()[1], paraJson(g.codigoGrupo)},
                                  {kColunasGrupos()[2], paraJson(g.codigoLinha)}});
    }
    raiz.insert(kChaveGrupos(), grupos);
    QJsonArray faixas;
    for (const FaixaParticipantes &f : p.faixas) {
        faixas.append(QJsonObject{{kColunasFaixas()[0], paraJson(f.valorInicial)},
                                  {kColunasFaixas()[1], paraJson(f.valorFinal)},
                                  {kColunasFaixas()[2], paraJson(f.quantidade)}});
    }
    raiz.insert(kChaveFaixas(), faixas);
    return QJsonDocument(raiz).toJson(QJsonDocument::Indented);
}

// The checks go from the outside in: JSON syntax, the document's mark, the version, the columns,
// the lists, then the database lookups. The first failure ends the reading. `erro` must point to a
// string and is written only on a refusal, so pass it empty to tell the two outcomes apart.
ParametrosEmpresa LeDocumentoJson(const QByteArray &documento, const tk::Query &modelo, QString *erro)
{
    // A refusal returns a fresh value, so nothing read before the failure reaches the caller.
    const auto recusa = [erro](const QString &motivo) {
        *erro = motivo;
        return ParametrosEmpresa{};
    };
    QJsonParseError falha;
    const QJsonDocument json = QJsonDocument::fromJson(documento, &falha);
    if (falha.error != QJsonParseError::NoError) {
        return recusa(tk::traduzModelo("O arquivo não é um documento JSON válido (%1, na posição %2).", falha.errorString(),
                                       QString::number(falha.offset)));
    }
    const QJsonObject raiz = json.object();
    // object() gives an empty object when the top level is an array, so such a file ends in this
    // message too.
    if (!json.isObject() || raiz.value(kChaveDocumento()).toString() != kDocumento()) {
        return recusa(tk::traduzMensagem(QStringLiteral("O arquivo não é uma exportação de Parâmetros do Módulo Suprimentos.")));
    }
    const QString versao = raiz.value(kChaveVersao()).toString();
    // A version that is missing or not a text reads as an empty string, which cannot equal the 16
    // digits, so it is refused as well.
    if (versao != versaoEsquema()) {
        return recusa(tk::traduzModelo("O arquivo foi exportado de uma base com outra versão do cadastro de parâmetros "
                                       "(versão \"%1\"; esta base usa a versão \"%2\").",
                                       versao, versaoEsquema()));
    }

    ParametrosEmpresa p;
    // The source company is not required: when it is absent or not a number the result holds null
    // and the reading goes on.
    p.codigoEmpresa = raiz.value(kChaveEmpresa()).isDouble() ? tk::Variant(raiz.value(kChaveEmpresa()).toDouble()) : tk::Variant();
    const QJsonObject colunas = raiz.value(kChaveParametros()).toObject();
    for (auto it = colunas.begin(); it != colunas.end(); ++it) {
        // Together with the missing-column test below, this makes the document's columns match
        // colunasQueViajam exactly. The version alone does not prove it, since a document edited
        // by hand can keep its version.
        if (!colunasQueViajam().contains(it.key())) {
            return recusa(tk::traduzModelo("O arquivo traz a coluna %1, que não faz parte dos parâmetros exportados.", it.key()));
        }
    }
    for (const QString &c : colunasQueViajam()) {
        if (!colunas.contains(c)) {
            return recusa(tk::traduzModelo("Falta no arquivo a coluna %1 dos parâmetros.", c));
        }
        const tk::Field *campo = modelo.fieldByName(c);
        tk::Variant valor;
        QString motivo;
        // The list query's field gives the kind and, for String fields only, the length limit;
        // other kinds pass 0, which means no limit.
        if (!deJson(colunas.value(c), campo->dataType(), campo->dataType() == tk::DataType::String ? campo->size() : 0, valor,
                    motivo)) {
            return recusa(tk::traduzModelo("Valor inválido no arquivo para a coluna %1: %2.", c, motivo));
        }
        p.colunas.insert(c, valor);
    }

    // Shown values are taken where this database's list row has them; others are left out.
    const QJsonObject exibicao = raiz.value(kChaveExibicao()).toObject();
    for (auto it = exibicao.begin(); it != exibicao.end(); ++it) {
        const tk::Field *campo = nullptr;
        for (const tk::Field *f : modelo.fields()) {
            if (f->fieldName().compare(it.key(), Qt::CaseInsensitive) == 0) {
                campo = f;
            }
        }
        tk::Variant valor;
        QString motivo;
        // Unlike a column above, a shown value of the wrong kind is skipped and its reason
        // dropped; it does not refuse the document.
        if (campo && !campo->isReadOnly() && deExibicao(it.key()) && deJson(it.value(), campo->dataType(), 0, valor, motivo)) {
            p.exibicao.insert(it.key(), valor);
        }
    }

    QString motivo;
    QList<QList<tk::Variant>> materiais, grupos, faixas;
    // Every list column is a number except CODIGO_LINHA, which is a text. The || stops at the
    // first bad list, so `motivo` holds that list's reason.
    if (!leLista(raiz, kChaveMateriais(), kColunasMateriais(), [](const QString &) { return true; }, materiais, motivo)
        || !leLista(raiz, kChaveGrupos(), kColunasGrupos(), [](const QString &c) { return c != QLatin1String("CODIGO_LINHA"); },
                    grupos, motivo)
        || !leLista(raiz, kChaveFaixas(), kColunasFaixas(), [](const QString &) { return true; }, faixas, motivo)) {
        return recusa(tk::traduzModelo("Lista inválida no arquivo: %1.", motivo));
    }

    // What the lists name must be in this database, or the save would write rows that point nowhere.
    for (const auto &m : materiais) {
        // The null test comes first, so no query runs for a null code.
        if (m[0].isNull() || !existe({QStringLiteral("SELECT 1 FROM KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL = :M")}, {{QStringLiteral("M"), m[0]}})) {
            return recusa(tk::traduzModelo("O material %1 da lista de leitura de código de barras não existe nesta base.",
                                           inteiro(m[0])));
        }
        p.materiais << MaterialCodigoBarras{m[0], m[1]};
    }
    for (const auto &g : grupos) {
        // A group is identified by family and group together, so both must be present and be found
        // in the same row.
        if (g[0].isNull() || g[1].isNull()
            || !existe({QStringLiteral("SELECT 1 FROM KORVA_MAT.GRUPO WHERE CODIGO_FAMILIA = :F AND CODIGO_GRUPO = :G")},
                       {{QStringLiteral("F"), g[0]}, {QStringLiteral("G"), g[1]}})) {
            return recusa(tk::traduzModelo("O grupo %1 da família %2 da Normativa BRC não existe nesta base.", inteiro(g[1]),
                                           inteiro(g[0])));
        }
        // Only a line that is given is looked up; a null one is kept as it is.
        if (!g[2].isNull() && !existe({QStringLiteral("SELECT 1 FROM KORVA_VEN.LINHA WHERE CODIGO_LINHA = :L")}, {{QStringLiteral("L"), g[2]}})) {
            return recusa(tk::traduzModelo("A linha \"%1\" da Normativa BRC não existe nesta base.", g[2].toString()));
        }
        p.gruposBrc << GrupoBrc{g[0], g[1], g[2]};
    }
    for (const auto &f : faixas) {
        // A range names no row of another table, so there is nothing to look up; its three values
        // only have to be present.
        if (f[0].isNull() || f[1].isNull() || f[2].isNull()) {
            return recusa(tk::traduzMensagem(
                QStringLiteral("Lista inválida no arquivo: uma faixa de participantes sem valor inicial, valor final ou quantidade.")));
        }
        p.faixas << FaixaParticipantes{f[0], f[1], f[2]};
    }
    return p;
}

}  // namespace parametros
