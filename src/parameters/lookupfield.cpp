/*
 * Runs the search and exit steps of the lookup fields from their instance rows. adiciona ties each
 * instance to its edit and button, and from then on the edit's objectName is the key by which
 * pesquisa and verifica find it. A search writes the chosen code into the row and then runs the
 * same check as leaving the edit, so the checks read the code from the row whichever way it came.
 * The row and the company are asked for at each use, never kept. A refusal shows its message and
 * leaves through tk::abort, which does not return to the check.
 */
#include "lookupfield.h"

#include <toolkit/i18n/mensagens.h>

#include <data/dataroutines.h>
#include <framework/detailgrid2.h>
#include <lookup/lookuppesquisaglobal5.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uidialogs.h>
#include <toolkit/ui/uiguard.h>

#include <QKeyEvent>
#include <QToolButton>

namespace parametros {

namespace {

// `condicao` is optional, and calling an empty std::function would throw.
QString condicaoDe(const CampoPesquisa &c, double empresa)
{
    return c.condicao ? c.condicao(empresa) : QString();
}

// Keeps null as null, so a missing description clears the column instead of storing an empty text.
tk::Variant textoOuNulo(const tk::Variant &valor)
{
    return valor.isNull() ? tk::Variant() : tk::Variant(valor.toString());
}

}  // namespace

CamposPesquisa::CamposPesquisa(TF_DetailGrid2 *tela, std::function<tk::Query *()> linha, std::function<double()> empresa)
    : QObject(tela)
    , tela_(tela)
    , linha_(std::move(linha))
    , empresa_(std::move(empresa))
{
}

void CamposPesquisa::adiciona(const std::vector<CampoPesquisa> &instancias)
{
    for (const CampoPesquisa &c : instancias) {
        auto *edit = tela_->findChild<tk::DBEdit *>(c.edit);
        // An instance whose edit the screen lacks is left out, so asking for it by name later
        // makes ligado throw.
        if (!edit) {
            continue;
        }
        ligados_.push_back({c, edit});
        // The handlers hold the name, not a reference into ligados_, because a later push_back may
        // move its elements.
        const QString nome = c.edit;
        edit->installEventFilter(this);
        tela_->RegistraOnExit(edit, [this, nome] { verifica(nome); });
        // The button is optional; F3 in the edit works without it.
        if (auto *botao = tela_->findChild<QToolButton *>(c.botao)) {
            connect(botao, &QToolButton::clicked, this, tk::guarded([this, nome] { pesquisa(nome); }));
        }
    }
}

// The reference holds only until adiciona adds more instances.
const CamposPesquisa::Ligado &CamposPesquisa::ligado(const QString &edit) const
{
    for (const Ligado &l : ligados_) {
        if (l.campo.edit == edit) {
            return l;
        }
    }
    throw tk::DatabaseError(QStringLiteral("Campo de pesquisa '%1' não registrado").arg(edit));
}

bool CamposPesquisa::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        for (const Ligado &l : ligados_) {
            if (l.edit == watched) {
                const QString nome = l.campo.edit;
                // The check after a search may end in tk::abort, and an exception must not travel
                // through Qt's event delivery, hence the guard. The key is not consumed: the event
                // goes on to the base filter.
                tk::guard([this, nome] { pesquisa(nome); });
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void CamposPesquisa::pesquisa(const QString &edit)
{
    const Ligado &l = ligado(edit);
    l.edit->setFocus();
    const tk::Variant codigo = F_PesquisaGlobal5->Open(l.campo.pesquisa(empresa_()), 1, 2, 3, pgWordSearch, QString());
    // Null means no code was chosen: the row keeps its value and no check runs.
    if (codigo.isNull()) {
        return;
    }
    // Must come before verifica, which judges the code in the row, not the one the dialog
    // returned.
    linha_()->fieldByName(l.campo.coluna)->setValue(codigo);
    verifica(edit);
}

void CamposPesquisa::verifica(const QString &edit)
{
    const Ligado &l = ligado(edit);
    switch (l.campo.forma) {
    case FormaSaida::A:
        saidaA(l);
        break;
    case FormaSaida::B:
        saidaB(l);
        break;
    case FormaSaida::C:
        saidaC(l);
        break;
    case FormaSaida::D:
        saidaD(l);
        break;
    case FormaSaida::E:
        saidaE(l);
        break;
    case FormaSaida::F:
        saidaF(l);
        break;
    }
}

// Clears the destination columns only; the code column is left to the caller.
void CamposPesquisa::limpa(const Ligado &l)
{
    tk::Query *row = linha_();
    for (const auto &[origem, destino] : l.campo.preenche) {
        row->fieldByName(destino)->clear();
    }
}

// Never returns, and the callers count on it: saidaC reads the statement's row right after its
// refusals without testing again. `foca` is false where the focus should stay where it is.
void CamposPesquisa::recusa(const Ligado &l, const QString &mensagem, bool foca)
{
    tk::messageDlg(mensagem, tk::MsgType::Error, tk::MsgButtons::Ok);
    if (foca) {
        l.edit->setFocus();
    }
    tk::abort();
}

void CamposPesquisa::saidaA(const Ligado &l)
{
    tk::Query *row = linha_();
    const tk::Field *codigo = row->fieldByName(l.campo.coluna);
    if (codigo->isNull()) {
        return;
    }
    // One read per pair. A code that isn't found gives null, which overwrites the old description.
    for (const auto &[origem, destino] : l.campo.preenche) {
        row->fieldByName(destino)->setValue(textoOuNulo(
            BuscaValorCampo(l.campo.fonte, origem, l.campo.chave, codigo->value(), condicaoDe(l.campo, empresa_()))));
    }
}

// Unlike saidaA, it has no early return for a null code, passes no extra condition and writes the
// value in its own type, since one of the columns is a key and not a text.
void CamposPesquisa::saidaF(const Ligado &l)
{
    tk::Query *row = linha_();
    const tk::Variant codigo = row->fieldByName(l.campo.coluna)->value();
    for (const auto &[origem, destino] : l.campo.preenche) {
        row->fieldByName(destino)->setValue(BuscaValorCampo(l.campo.fonte, origem, l.campo.chave, codigo));
    }
}

void CamposPesquisa::saidaB(const Ligado &l)
{
    tk::Query *row = linha_();
    // Tests the text in the edit, not the column, and an emptied edit clears the columns without a
    // message.
    if (l.edit->text().isEmpty()) {
        limpa(l);
        return;
    }
    tk::Field *codigo = row->fieldByName(l.campo.coluna);
    const QString condicao = condicaoDe(l.campo, empresa_());
    bool achou = false;
    // With a single pair the value itself tells whether the code exists, so a null value counts as
    // not found.
    if (l.campo.preenche.size() == 1) {
        const tk::Variant valor =
            BuscaValorCampo(l.campo.fonte, l.campo.preenche.first().first, l.campo.chave, codigo->value(), condicao);
        achou = !valor.isNull();
        if (achou) {
            row->fieldByName(l.campo.preenche.first().second)->setValue(valor);
        }
    } else {
        QStringList colunas;
        for (const auto &par : l.campo.preenche) {
            colunas << par.first;
        }
        // Several columns come in one read: pairs with sources x and y ask for "x, y". Here the
        // record's presence decides, so a null column in a found record is written as it is.
        const auto registro = BuscaRegistro(l.campo.fonte, colunas.join(QStringLiteral(", ")), l.campo.chave,
                                            codigo->value(), condicao);
        achou = registro != nullptr;
        if (achou) {
            for (const auto &[origem, destino] : l.campo.preenche) {
                row->fieldByName(destino)->setValue(registro->paramByName(origem).value());
            }
        }
    }
    if (achou) {
        return;
    }
    tk::messageDlg(l.campo.mensagem, tk::MsgType::Warning, tk::MsgButtons::Ok);
    // The clearing has to precede tk::abort, as nothing after it runs. The code itself goes only
    // when limpaCodigo is set; otherwise it stays for the user to correct.
    limpa(l);
    if (l.campo.limpaCodigo) {
        codigo->clear();
    }
    tk::abort();
}

void CamposPesquisa::saidaC(const Ligado &l)
{
    tk::Query *row = linha_();
    const tk::Field *codigo = row->fieldByName(l.campo.coluna);
    // A row that is only being viewed is not judged, and its description is left untouched.
    if (codigo->isNull() || !row->isEditing()) {
        return;
    }
    tk::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(l.campo.consulta);
    q.paramByName(QStringLiteral("codigo_tipo_movimentacao")).setAsInteger(codigo->asInteger());
    q.open();
    if (q.isEmpty()) {
        recusa(l, l.campo.mensagem, true);
    }
    // The pairs are tried in order and the first that differs refuses the code. The comparison is
    // between texts, so a rule must be written the way asString gives the field: "01" would not
    // match "1".
    for (const auto &[coluna, valor] : l.campo.regra) {
        if (q.fieldByName(coluna)->asString() != valor) {
            recusa(l, l.campo.mensagemRegra, true);
        }
    }
    // The description is taken from the statement's Descricao column, so the statement must select
    // it. Only the destination of the first pair is used, and `preenche` must hold at least one.
    row->fieldByName(l.campo.preenche.first().second)->setValue(q.fieldByName(QStringLiteral("Descricao"))->value());
}

void CamposPesquisa::saidaD(const Ligado &l)
{
    tk::Query *row = linha_();
    const tk::Field *codigo = row->fieldByName(l.campo.coluna);
    tk::Field *descricao = row->fieldByName(l.campo.preenche.first().second);
    // With zeroLimpa, null and 0 both clear the description, and a code of 5 is looked up even
    // when the row isn't being edited. Without it, 0 is looked up like other codes, but only while
    // the row is being edited.
    const bool vazio = l.campo.zeroLimpa ? (codigo->isNull() || codigo->asFloat() == 0) : codigo->isNull();
    if (vazio || (!l.campo.zeroLimpa && !row->isEditing())) {
        descricao->clear();
        return;
    }
    tk::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(l.campo.consulta);
    q.paramByName(QStringLiteral("codigo_tipo_movimentacao")).setAsInteger(codigo->asInteger());
    q.open();
    if (!q.isEmpty()) {
        descricao->setValue(q.fieldByName(QStringLiteral("Descricao"))->value());
        return;
    }
    tk::messageDlg(l.campo.mensagem, tk::MsgType::Error, tk::MsgButtons::Ok);
    // tk::abort runs only when the edit can take the focus back. For a disabled, hidden or
    // unfocusable edit the message is shown and the check returns normally, so the action in
    // progress goes on.
    if (l.edit->isEnabled() && l.edit->isVisible() && l.edit->focusPolicy() != Qt::NoFocus) {
        l.edit->setFocus();
        tk::abort();
    }
}

void CamposPesquisa::saidaE(const Ligado &l)
{
    tk::Query *row = linha_();
    const tk::Field *codigo = row->fieldByName(l.campo.coluna);
    const QString texto = codigo->asString();
    // An empty code skips the test of the layout. The refusal carries the code's text in place of
    // %1 and leaves the focus alone.
    if (!texto.isEmpty() && LayoutExportacaoAtivo(codigo->asFloat()) == 0) {
        recusa(l, tk::traduzModelo("O Layout (%1) encontra-se inativo! Por favor, verifique! ", texto), false);
    }
    row->fieldByName(l.campo.preenche.first().second)
        ->setValue(textoOuNulo(BuscaValorCampo(l.campo.fonte, l.campo.preenche.first().first, l.campo.chave,
                                               tk::Variant(codigo->asInteger()))));
}

}  // namespace parametros
