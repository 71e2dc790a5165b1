// A company's supplies parameters as a value that travels: read from the database (the row and
// its side lists), written to and read from a JSON document, and used as the starting values of
// a new row (see copia_parametros.h). Columns go by name, so a document does not depend on the
// order of the table's columns, only on which columns there are (the schema version).
#pragma once

#include <toolkit/db/variant.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tk {
class Query;
}

namespace parametros {

struct MaterialCodigoBarras {
    tk::Variant codigoMaterial;
    tk::Variant tipoCodigoBarra;
};

// The product line the BRC traceability gives a group, by the line's code (its sequential
// number is a surrogate of one database).
struct GrupoBrc {
    tk::Variant codigoFamilia;
    tk::Variant codigoGrupo;
    tk::Variant codigoLinha;  // null: the group has no line
};

struct FaixaParticipantes {
    tk::Variant valorInicial;
    tk::Variant valorFinal;
    tk::Variant quantidade;
};

struct ParametrosEmpresa {
    tk::Variant codigoEmpresa;
    // The columns that travel (colunasQueViajam()), by name; a missing name is a null value.
    QMap<QString, tk::Variant> colunas;
    // What the list screen's row shows beside the columns (descriptions and codes of what the
    // columns point to), so that the detail screen and the save's checks, which read some of
    // them, see the new row as they see a stored one.
    QMap<QString, tk::Variant> exibicao;
    QList<MaterialCodigoBarras> materiais;
    QList<GrupoBrc> gruposBrc;
    QList<FaixaParticipantes> faixas;
};

// The row's columns that leave the database: every column but the key, the numbers of the
// database's scheduled jobs (the job steps of the save give the new row its own) and the
// e-invoice portal's password (a password is not written to a file in clear).
const QStringList &colunasQueViajam();

// The version of the document's layout: the first 16 hexadecimal digits of the SHA-256 of the
// travelling columns and of the side lists' columns, by name, in order. It changes by itself
// when the table gains, loses or renames a column, and a document is read only by a database
// of the same version.
QString versaoEsquema();

// The parameters of the company whose row has this key, as stored (nulls as nulls, not the
// list screen's replacements); the side lists as the detail screen's grids show them.
// `linhaLista`: the list screen's query on that row (for `exibicao`); `sqlGruposBrc`: the
// statement of the BRC tab's grid (the groups in use by the company, :codigo_empresa).
ParametrosEmpresa LeParametros(const tk::Query &linhaLista, const QStringList &sqlGruposBrc);

QByteArray DocumentoJson(const ParametrosEmpresa &parametros);

// The document read back, typed by the row's fields (`modelo`: the list screen's query). An
// empty result and the reason in `erro` (in the user's language, ready to go into a message)
// when the document is not one this database can take: not JSON, not a parameters document,
// another schema version, a value of the wrong kind, or a material, group or line this database
// does not have.
ParametrosEmpresa LeDocumentoJson(const QByteArray &documento, const tk::Query &modelo, QString *erro);

}  // namespace parametros
