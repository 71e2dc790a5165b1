/*
 * Loads, checks and writes the single numeric-range row on behalf of the detail screen. The
 * opening step reads the row; the screen's save calls Grava, whose post runs the checks of
 * Q_CONFIG_KORVABeforePost and then the write of Q_CONFIG_KORVAAfterPost. The query's cache of
 * pending updates ties these steps together. It stays filled while the screen's transaction is
 * open and is emptied by FimGravacao after a commit, so a save that was rolled back can be
 * repeated.
 */
#include "parametros_configuracao.h"

#include <toolkit/i18n/mensagens.h>

#include "parametros_detalhe.h"

#include <data/dataroutines.h>
#include <toolkit/db/database.h>
#include <toolkit/db/datasource.h>
#include <toolkit/db/datetime.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/db/updatesql.h>
#include <toolkit/ui/uidialogs.h>

namespace parametros {

namespace {

// The SELECT and the UPDATE are both built from this list, so a column added here is read and
// written alike.
const char *const kColunas[] = {
    "FAIXA_NUMERICA_ATIVAR",         "FAIXA_NUMERICA_PRODUTO_INI",    "FAIXA_NUMERICA_PRODUTO_FIM",
    "FAIXA_NUMERICA_SUPRIMENTO_INI", "FAIXA_NUMERICA_SUPRIMENTO_FIM", "FAIXA_NUMERICA_SERVICO_INI",
    "FAIXA_NUMERICA_SERVICO_FIM",    "FAIXA_NUMERICA_USUARIO",        "FAIXA_NUMERICA_DATA_ATIVACAO",
};

QStringList selectConfiguracao()
{
    QStringList linhas{QStringLiteral("SELECT")};
    const int total = int(std::size(kColunas));
    for (int i = 0; i < total; ++i) {
        linhas << QStringLiteral("       c.%1%2").arg(QLatin1String(kColunas[i]), i + 1 < total ? QStringLiteral(",") : QString());
    }
    linhas << QStringLiteral("  FROM KORVA.CONFIG_KORVA c");
    return linhas;
}

// The table holds one row, so the update needs no condition.
QStringList modifyConfiguracao()
{
    QStringList linhas{QStringLiteral("UPDATE KORVA.CONFIG_KORVA")};
    const int total = int(std::size(kColunas));
    for (int i = 0; i < total; ++i) {
        // The multi-argument arg() puts the column name in both %2 places, so the parameter bears
        // the field's name: the first line sets FAIXA_NUMERICA_ATIVAR = :FAIXA_NUMERICA_ATIVAR.
        // The last column gets no comma.
        linhas << QStringLiteral("   %1 %2 = :%2%3")
                      .arg(i == 0 ? QStringLiteral("SET") : QStringLiteral("   "), QLatin1String(kColunas[i]),
                           i + 1 < total ? QStringLiteral(",") : QString());
    }
    return linhas;
}

// Both ends belong to the range, so ranges that merely share a bound overlap: with 100 to 200 and
// 200 to 300, entre(200, 200, 300) is true.
bool entre(int x, int a, int b)
{
    return a <= x && x <= b;
}

}  // namespace

ConfiguracaoKorva::ConfiguracaoKorva(TF_Parametros_Materiais_Detalhe &tela)
    : QObject(&tela)
    , tela_(tela)
{
    setObjectName(QStringLiteral("ConfiguracaoKorva"));
    upd_CONFIG_KORVA = new tk::UpdateSql(&tela);
    upd_CONFIG_KORVA->setObjectName(QStringLiteral("upd_CONFIG_KORVA"));
    upd_CONFIG_KORVA->setModifySql(modifyConfiguracao());
    Q_CONFIG_KORVA = new tk::Query(&tela);
    Q_CONFIG_KORVA->setObjectName(QStringLiteral("Q_CONFIG_KORVA"));
    Q_CONFIG_KORVA->setDatabaseName(QStringLiteral("Data_Base"));
    Q_CONFIG_KORVA->setSql(selectConfiguracao());
    Q_CONFIG_KORVA->setCachedUpdates(true);
    Q_CONFIG_KORVA->setUpdateObject(upd_CONFIG_KORVA);
    Q_CONFIG_KORVA->beforePost = [this](tk::Query &) { Q_CONFIG_KORVABeforePost(); };
    Q_CONFIG_KORVA->afterPost = [this](tk::Query &) { Q_CONFIG_KORVAAfterPost(); };
    dsCONFIG_KORVA = new tk::DataSource(&tela);
    dsCONFIG_KORVA->setObjectName(QStringLiteral("dsCONFIG_KORVA"));
    dsCONFIG_KORVA->setDataSet(Q_CONFIG_KORVA);
}

// Finds the instance by the object name its constructor sets; if the two names differed, each call
// would create another object with its own copy of the row. The screen becomes the parent of the
// new object and so destroys it.
ConfiguracaoKorva &ConfiguracaoKorva::daTela(TF_Parametros_Materiais_Detalhe &tela)
{
    if (auto *existente = tela.findChild<ConfiguracaoKorva *>(QStringLiteral("ConfiguracaoKorva"), Qt::FindDirectChildrenOnly)) {
        return *existente;
    }
    return *new ConfiguracaoKorva(tela);
}

void ConfiguracaoKorva::Abre()
{
    Q_CONFIG_KORVA->close();
    Q_CONFIG_KORVA->open();
}

// For a row being edited, post() does the whole job through the before and after hooks. A row
// neither edited nor pending is left alone, so a save that did not touch the ranges does not check
// them either.
void ConfiguracaoKorva::Grava()
{
    if (Q_CONFIG_KORVA->state() == tk::DataSetState::Edit) {
        Q_CONFIG_KORVA->post();
    } else if (Q_CONFIG_KORVA->updatesPending()) {
        // Posted by a save that rolled back: written again in this one.
        Q_CONFIG_KORVA->applyUpdates();
    }
}

// After a rollback the pending update is kept, because Grava looks for it at the next save. After
// a commit it must be dropped, or the next save would write the same values again.
void ConfiguracaoKorva::FimGravacao(bool confirmada)
{
    if (!confirmada || !Q_CONFIG_KORVA->isActive() || !Q_CONFIG_KORVA->updatesPending()) {
        return;
    }
    Q_CONFIG_KORVA->commitUpdates();
    Abre();
}

// Does not return: tk::abort() leaves by exception, so the caller's remaining checks and the post
// itself do not happen.
void ConfiguracaoKorva::recusa(const QString &mensagem, const QString &foco)
{
    tk::messageDlg(mensagem, tk::MsgType::Error, tk::MsgButtons::Ok);
    QWidget *w = tela_.findChild<QWidget *>(foco);
    if (w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
        w->setFocus();
    }
    tk::abort();
}

void ConfiguracaoKorva::Q_CONFIG_KORVABeforePost()
{
    const auto campo = [this](const char *nome) { return Q_CONFIG_KORVA->fieldByName(QLatin1String(nome)); };
    // With the control off the ranges are accepted as they are, even empty or overlapping, and the
    // user and date of activation are erased.
    if (campo("FAIXA_NUMERICA_ATIVAR")->asInteger() != 1) {
        campo("FAIXA_NUMERICA_USUARIO")->clear();
        campo("FAIXA_NUMERICA_DATA_ATIVACAO")->clear();
        return;
    }

    const QString suprimentoIni = QStringLiteral("edtSupIni");
    const tk::Variant cadastroNovo = BuscaConfiguracao(QStringLiteral("ATIVA_CAD_PRODUTO_SUPRIMENTO"));
    bool numerico = false;
    if (!cadastroNovo.isNull() && cadastroNovo.toString().toDouble(&numerico) == 0 && numerico) {
        recusa(QStringLiteral("Atenção! para ativar o controle de faixas numéricas é necessario que esteja ativa a "
                              "utilização da versão mais recente do cadastro de Produtos, Suprimentos e Serviços."),
               suprimentoIni);
    }

    // An empty bound reads as 0 here, so it may collide; step 5 catches the ones that do not.
    const int si = campo("FAIXA_NUMERICA_SUPRIMENTO_INI")->asInteger();
    const int sf = campo("FAIXA_NUMERICA_SUPRIMENTO_FIM")->asInteger();
    const int pi = campo("FAIXA_NUMERICA_PRODUTO_INI")->asInteger();
    const int pf = campo("FAIXA_NUMERICA_PRODUTO_FIM")->asInteger();
    const int vi = campo("FAIXA_NUMERICA_SERVICO_INI")->asInteger();
    const int vf = campo("FAIXA_NUMERICA_SERVICO_FIM")->asInteger();
    const auto faixa = [&](const char *nome, const char *ini, const char *fim, const char *outra) {
        return tk::traduzModelo("Atenção! A Faixa numérica de %1 %2 a %3 conflita com a Faixa de %4.",
                                tk::traduzMensagem(QString::fromUtf8(nome)), campo(ini)->asString(), campo(fim)->asString(),
                                tk::traduzMensagem(QString::fromUtf8(outra)));
    };
    const QString suprimentos = faixa("Suprimentos", "FAIXA_NUMERICA_SUPRIMENTO_INI", "FAIXA_NUMERICA_SUPRIMENTO_FIM", "Produtos");
    const QString suprimentosServicos =
        faixa("Suprimentos", "FAIXA_NUMERICA_SUPRIMENTO_INI", "FAIXA_NUMERICA_SUPRIMENTO_FIM", "Serviços");
    const QString servicos = faixa("Serviços", "FAIXA_NUMERICA_SERVICO_INI", "FAIXA_NUMERICA_SERVICO_FIM", "Produtos");
    const QString servicosSuprimentos =
        faixa("Serviços", "FAIXA_NUMERICA_SERVICO_INI", "FAIXA_NUMERICA_SERVICO_FIM", "Suprimentos");
    const QString produtos = faixa("Produtos", "FAIXA_NUMERICA_PRODUTO_INI", "FAIXA_NUMERICA_PRODUTO_FIM", "Suprimentos");
    const QString produtosServicos = faixa("Produtos", "FAIXA_NUMERICA_PRODUTO_INI", "FAIXA_NUMERICA_PRODUTO_FIM", "Serviços");
    const QString servicoIni = QStringLiteral("edtServIni");
    const QString produtoIni = QStringLiteral("edtProdIni");

    struct Teste {
        bool conflita;
        const QString &mensagem;
        const QString &foco;
    };
    // Ranges are compared from both sides, because one that encloses another has neither bound
    // inside it. With supplies 100 to 500, products 200 to 300 and services 600 to 700, the
    // supplies rows find nothing; entre(200, 100, 500) in the products rows does, and the focus
    // goes to edtProdIni. The first hit in this order gives the message.
    const Teste testes[] = {
        {entre(si, pi, pf), suprimentos, suprimentoIni},          {entre(sf, pi, pf), suprimentos, suprimentoIni},
        {entre(si, vi, vf), suprimentosServicos, suprimentoIni},  {entre(sf, vi, vf), suprimentosServicos, suprimentoIni},
        {entre(vi, pi, pf), servicos, servicoIni},                {entre(vf, pi, pf), servicos, servicoIni},
        {entre(vi, si, sf), servicosSuprimentos, servicoIni},     {entre(vf, si, sf), servicosSuprimentos, servicoIni},
        {entre(pi, si, sf), produtos, produtoIni},                {entre(pf, si, sf), produtos, produtoIni},
        {entre(pi, vi, vf), produtosServicos, produtoIni},        {entre(pf, vi, vf), produtosServicos, produtoIni},
    };
    for (const Teste &t : testes) {
        if (t.conflita) {
            recusa(t.mensagem, t.foco);
        }
    }

    // Supplies from empty to 99, products 100 to 199 and services 200 to 299 pass the table above,
    // with the empty bound read as 0, and are refused here.
    for (const char *limite : {"FAIXA_NUMERICA_SUPRIMENTO_INI", "FAIXA_NUMERICA_SUPRIMENTO_FIM", "FAIXA_NUMERICA_PRODUTO_INI",
                               "FAIXA_NUMERICA_PRODUTO_FIM", "FAIXA_NUMERICA_SERVICO_INI", "FAIXA_NUMERICA_SERVICO_FIM"}) {
        if (campo(limite)->asString().isEmpty()) {
            recusa(QStringLiteral("Atenção! Informe as Faixas Numéricas para Suprimentos, Produtos e Serviços!"), suprimentoIni);
        }
    }

    campo("FAIXA_NUMERICA_USUARIO")->setAsString(RetornaUsuarioBanco());
    campo("FAIXA_NUMERICA_DATA_ATIVACAO")->setAsDateTime(tk::now());
}

void ConfiguracaoKorva::Q_CONFIG_KORVAAfterPost()
{
    Q_CONFIG_KORVA->applyUpdates();
    if (tk::Database *banco = Q_CONFIG_KORVA->database(); banco && banco->inTransaction()) {
        // Part of the screen's save: kept as pending until its transaction ends (FimGravacao),
        // so a save that rolls back writes it again when retried.
        return;
    }
    // Outside a transaction no end of save will call FimGravacao for this write, so its two steps
    // are done here.
    Q_CONFIG_KORVA->commitUpdates();
    Abre();
}

// The lambdas refer to the object itself, which lives as long as the screen, so they stay valid
// after this function returns.
void PlugaConfiguracaoKorva(TF_Parametros_Materiais_Detalhe &tela)
{
    ConfiguracaoKorva &configuracao = ConfiguracaoKorva::daTela(tela);
    tela.AdicionaPassoAbertura(13, [&configuracao] { configuracao.Abre(); });
    tela.AdicionaVerificacaoGravacao([&configuracao] { configuracao.Grava(); });
    tela.AdicionaFimGravacao([&configuracao](bool confirmada) { configuracao.FimGravacao(confirmada); });
}

}  // namespace parametros
