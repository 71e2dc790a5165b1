// "Histórico": the changes of one company's parameters, newest first, on the list-screen base
// (filter, sort by a title click, the listing report). Each change shows the setting by its
// caption and tab and both values as the detail screen shows them (catalogo_parametros.h); a
// column the screen has no control for keeps its own name, under "—". The detail screen's
// "Histórico" button opens it as a modal window over the detail screen, which waits in its own
// modal loop meanwhile.
#pragma once

#include <framework/entrygrid2.h>

#include <QString>
#include <QStringList>

class TF_Parametros_Materiais_Detalhe;

namespace tk {
class DataSource;
class DBGrid;
class Query;
}  // namespace tk

namespace parametros {
class CatalogoParametros;

// The history statement: the rows of :CODIGO_EMPRESA with the captions, tabs and shown values
// of `catalogo` put in by column, newest first.
QStringList selectHistorico(const CatalogoParametros &catalogo);

// The detail screen's "Histórico" button (before Sair; it stays on in read-only mode).
void MontaBotaoHistorico(TF_Parametros_Materiais_Detalhe &tela);
// Behind the button: the history of the company chosen on the screen.
void MostraHistorico(TF_Parametros_Materiais_Detalhe &tela);
}  // namespace parametros

class TF_Historico_Parametros : public TF_EntryGrid2 {
    Q_OBJECT

public:
    TF_Historico_Parametros(QWidget *parent, const parametros::CatalogoParametros &catalogo, qint64 empresa,
                            const QString &nomeEmpresa);
    ~TF_Historico_Parametros() override;

    tk::DBGrid *DBGrid1;
    tk::Query *Q_Historico;
    tk::DataSource *DS_Historico;

    void B_PrintClick() override;

protected:
    void FormCreate() override;
    void FormShow() override;
};
