#include "silang.h"

#include <data/datamodule.h>

#include <toolkit/i18n/i18ndispatcher.h>

#include <QAction>
#include <QAbstractButton>
#include <QLabel>

TsiLang::TsiLang(QObject *tela, std::vector<Traducao> tabela) : QObject(tela), tela_(tela), tabela_(std::move(tabela))
{
    if (DataModule_Library) {
        setDispatcher(DataModule_Library->siLangDispatcher_Main);
    }
}

void TsiLang::setDispatcher(tk::LanguageDispatcher *dispatcher)
{
    QObject::disconnect(conexao_);
    dispatcher_ = dispatcher;
    if (dispatcher) {
        conexao_ = connect(dispatcher, &tk::LanguageDispatcher::activeLanguageChanged, this,
                           [this](int idioma) { aplica(idioma); });
        aplica(dispatcher->activeLanguage());
    }
}

void TsiLang::aplica(int idioma)
{
    idioma_ = idioma;
    for (const Traducao &t : tabela_) {
        QString texto = t.portugues;
        if (idioma == tk::LanguageDispatcher::Spanish && !t.espanhol.isEmpty()) {
            texto = t.espanhol;
        } else if (idioma == tk::LanguageDispatcher::English && !t.ingles.isEmpty()) {
            texto = t.ingles;
        }
        QObject *alvo = tela_->findChild<QObject *>(t.objeto);
        if (auto *acao = qobject_cast<QAction *>(alvo)) {
            acao->setText(texto);
        } else if (auto *botao = qobject_cast<QAbstractButton *>(alvo)) {
            botao->setText(texto);
        } else if (auto *rotulo = qobject_cast<QLabel *>(alvo)) {
            rotulo->setText(texto);
        }
    }
}
