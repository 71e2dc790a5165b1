// Messages in the user's language.
//
// Captions are translated per screen (TsiLang); the texts the module says to the user (refusals,
// questions, errors of its own) are translated here, from one table of rows {Portuguese,
// Spanish, English} in mensagens_tabela.cpp, addressed by the Portuguese text itself. The
// language is the one of the module's language dispatcher (tk::LanguageDispatcher sets it).
//
// The message dialogs (tk::messageDlg, tk::showMessage, the input boxes) and the error dialog
// translate what they show, so a site that shows a fixed text needs nothing but its row. A text
// with values in it must be built from its translated template:
//
//     tk::messageDlg(tk::traduzModelo("Usuário sem permissão para a empresa %1. %2", codigo, motivo), ...);
//
// because the finished text ("... empresa 3. ...") has no row to match. The values go in after
// the template is translated, all at once (a "%2" inside a value is not replaced again).
#pragma once

#include <QString>
#include <QStringList>

#include <span>

namespace tk {

struct TextoMensagem {
    const char *portugues;
    const char *espanhol;
    const char *ingles;
};

// The module's message table (mensagens_tabela.cpp).
std::span<const TextoMensagem> tabelaMensagens();

// 1 Portuguese, 2 Spanish, 3 English, as tk::LanguageDispatcher numbers them.
int idiomaMensagens();
void defineIdiomaMensagens(int idioma);

// The text in the active language when the table has its row; otherwise the text unchanged,
// and a text of the module's own (not one the database gave) is noted as untranslated.
QString traduzMensagem(const QString &texto);

// A template translated, then its values put in.
template<typename... Valores>
QString traduzModelo(const char *modelo, const Valores &...valores)
{
    const QString traduzido = traduzMensagem(QString::fromUtf8(modelo));
    if constexpr (sizeof...(valores) == 0) {
        return traduzido;
    } else {
        return traduzido.arg(QString(valores)...);
    }
}

// Whether the table knows the text in any of its languages, a template's values in place.
bool mensagemConhecida(const QString &texto);

// Texts shown since the start (or the last call of esqueceMensagensSemTraducao) that the table
// does not know: a message added without its row.
QStringList mensagensSemTraducao();
void esqueceMensagensSemTraducao();

} // namespace tk
