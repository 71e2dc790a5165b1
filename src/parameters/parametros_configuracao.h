// The numeric-range control of the system configuration row (KORVA.CONFIG_KORVA, one row for
// the whole system): when active, the codes of supplies, products and services are drawn from
// three ranges that must not overlap. The detail screen edits it through the group of the
// "Geral" tab, whose controls bind to dsCONFIG_KORVA. The row is not the company's: the
// screen's save posts it first, and an accepted post writes and commits it at once, whatever
// then happens to the parameter row.
#pragma once

#include <QObject>

class TF_Parametros_Materiais_Detalhe;

namespace tk {
class DataSource;
class Query;
class UpdateSql;
}  // namespace tk

namespace parametros {

class ConfiguracaoKorva : public QObject {
    Q_OBJECT

public:
    // The one instance of the detail screen, created on first use (by whichever tab binds its
    // controls to it first). Creating it does not plug it into the screen's opening and save:
    // PlugaConfiguracaoKorva does.
    static ConfiguracaoKorva &daTela(TF_Parametros_Materiais_Detalhe &tela);

    tk::Query *Q_CONFIG_KORVA;
    tk::UpdateSql *upd_CONFIG_KORVA;
    // Edits automatically: typing into a bound control puts the row in edit.
    tk::DataSource *dsCONFIG_KORVA;

    // Closes and opens again, dropping changes that were never saved.
    void Abre();
    // The screen's save, inside its transaction: posts and writes the row when it is being
    // edited (or was posted by a save that rolled back). A refused range ends the save.
    void Grava();
    // The screen's save ended: once committed the row is read again.
    void FimGravacao(bool confirmada);

    void Q_CONFIG_KORVABeforePost();
    void Q_CONFIG_KORVAAfterPost();

private:
    explicit ConfiguracaoKorva(TF_Parametros_Materiais_Detalhe &tela);
    [[noreturn]] void recusa(const QString &mensagem, const QString &foco);

    TF_Parametros_Materiais_Detalhe &tela_;
};

// Reopens the row at opening step 13 and posts it at the save, after the checks already
// plugged into the save. Call once, after the notification checks of the purchasing tab.
void PlugaConfiguracaoKorva(TF_Parametros_Materiais_Detalhe &tela);

}  // namespace parametros
