// TsiLang: the translation component of one screen. It keeps, per component of the screen,
// the Portuguese, Spanish and English caption, and re-captions the screen whenever the
// module's language dispatcher switches language. An empty Spanish or English cell keeps the
// Portuguese text.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

#include <toolkit/i18n/i18ndispatcher.h>

class TsiLang : public QObject {
    Q_OBJECT

public:
    struct Traducao {
        QString objeto;  // objectName of a widget or action inside the screen
        QString portugues;
        QString espanhol;
        QString ingles;
    };

    // Bound to the data module's dispatcher when the data module exists.
    TsiLang(QObject *tela, std::vector<Traducao> tabela);

    void setDispatcher(tk::LanguageDispatcher *dispatcher);
    tk::LanguageDispatcher *dispatcher() const { return dispatcher_; }
    // "Portuguese", "Spanish", "English", in the dispatcher's numbering (1 to 3).
    int idiomaAtivo() const { return idioma_; }
    void aplica(int idioma);

private:
    QObject *tela_;
    std::vector<Traducao> tabela_;
    QPointer<tk::LanguageDispatcher> dispatcher_;
    QMetaObject::Connection conexao_;
    int idioma_ = 1;
};
