// The parameter record as the list screen holds it: Q_Parametros with cached updates written
// through Upd_Parametros, its display formats and the values a new row starts with.
#pragma once

#include <QString>

namespace tk {
class Query;
class UpdateSql;
}  // namespace tk

namespace parametros {

inline constexpr const char *kSequencia = "KORVA_MAT.SQ_PARAMETRO_MATERIAIS";

// The statement, the database "Data_Base", cached updates and the update object's three
// statements. The query is left closed.
void configuraParametros(tk::Query &parametros, tk::UpdateSql &update);

// Display formats of the record's number and date columns (after every open).
void formatosExibicao(tk::Query &parametros);

// A row just inserted into the dataset: its key from the sequence, the defaults of every
// setting that has one, and the three e-mail templates. The company stays empty.
void inicializaNovoRegistro(tk::Query &parametros);
void valoresPadrao(tk::Query &parametros);

void SetValorDefaultEMail(tk::Query &parametros);
void SetValorDefaultWeb(tk::Query &parametros);
void SetValorDefaultEMailOC(tk::Query &parametros);

// A yes/no column reads 1; null and anything else read as no.
bool marcado(const tk::Query &parametros, const QString &coluna);

}  // namespace parametros
