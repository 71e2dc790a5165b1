// U_KORVA: small stateless database routines shared by every screen of the module.
//
// Each routine runs one statement on a temporary query over the database "Data_Base" and
// frees it before returning. Database errors pass through unchanged as korva::db::Error,
// except where a routine says otherwise. Table, column and condition texts come from the
// callers' constants, never from what a user typed; values always travel as bound parameters.
#pragma once

#include <toolkit/db/datetime.h>
#include <toolkit/db/params.h>
#include <toolkit/db/variant.h>

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace tk {
class Query;
}

// Upper-case company name; "<Todas>" for a code of 0 or less; empty when the company is unknown.
QString RetornaNomeEmpresa(double codigoEmpresa);

// The logo (a Windows bitmap) of the session's current company, or nothing: no company, no
// logo, an image that does not load, or any error on the way. Never raises.
std::optional<QImage> RetornaLogotipoEmpresa();

// The connected database user.
QString RetornaUsuarioBanco();

// The session's current company as an Integer value (0 when the session has none).
tk::Variant RetornaEmpresaAtual();

// The column `campo` of the row of `tabela` whose `campoChave` equals the text form of
// `valorChave` (and that meets `condicao` when given); null when there is no such row.
tk::Variant BuscaValorCampo(const QString &tabela, const QString &campo, const QString &campoChave,
                            const tk::Variant &valorChave, const QString &condicao = QString());

// The columns `campos` (comma-separated) of that row as named texts (null columns as empty
// text), in column order; nullptr when there is no such row. The key binds in its own type.
std::unique_ptr<tk::Params> BuscaRegistro(const QString &tabela, const QString &campos,
                                          const QString &campoChave, const tk::Variant &valorChave,
                                          const QString &condicao = QString());

// One column of the system configuration row; null when the table is empty.
tk::Variant BuscaConfiguracao(const QString &campo);

// The database server's clock.
tk::DateTime DataHoraServidor();

// The next value of a sequence; any failure becomes "Sequence <name> não existe!".
double ProximoSequencial(const QString &sequencia);

// Whether the current record of a dataset holds changes worth asking about before closing.
bool RegistroAlterado(const tk::Query *dataSet);

// Key lists in KORVA.CLAUSULA_IN, read by statements through an IN clause.
void LimpaClausulaIn(int chave);
// Numbers go to NUMERO, date-times to DATA, texts to CARACTER; anything else (null and
// yes/no values included) raises "Tipo de dado inválido!" and inserts nothing.
void AdicionaClausulaIn(int chave, const tk::Variant &valor);

// Replaces every occurrence of `procura` (case-sensitive, left to right, no overlaps, replaced
// text never scanned again). An empty `procura` leaves the text as it is.
QString SubstituiTexto(const QString &texto, const QString &procura, const QString &substitui);

// ATIVO of an export layout; 0 when there is no such layout.
double LayoutExportacaoAtivo(double idLayoutExp);

// ATIVA of an entity; 0 when there is no such entity.
int EntidadeAtiva(double idEntidade);

// Reads the session parameters the host wrote into korva.korva_session ("*BDE*" rows, in
// N_VALUE order), deletes them, and returns them as "NAME=value" lines, each followed by a
// line break. No rows: the empty text, and nothing is deleted.
QString LeParametrosSessao();
