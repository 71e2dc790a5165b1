// TsiLang: the translation component of one screen. It keeps, per text of the screen, the
// Portuguese, Spanish and English caption, and re-captions the screen whenever the module's
// language dispatcher switches language. An empty Spanish or English cell keeps the
// Portuguese text.
//
// A row addresses its text by the objectName of a component inside the screen:
//   "B_Novo", "Label26", "DBCheckBox1"   the caption of an action, button, check box or label
//   "gbDescontoCusto"                     the title of a group box or radio group
//   "tsGeral"                             the tab title of a page of a tab widget
//   "edtLocalizaConfiguracao"             the hint of a search box (not what is typed)
//   "F_Parametros_Materiais"              the screen's own name: its window title
// (a name that repeats inside the screen gives the row to every component of that name)
// and, after a dot, a part of a component:
//   "DBGrid1.RAZAO_SOCIAL"                a grid column's title, by the column's name or field
//   "rdgPercentual.1"                     the caption of a radio group's item, by its index
//   "grdMateriaisBRC.0"                   the caption of a banded grid's band, by its index
//
// A row changes its text only while the text shows one of the row's own captions, so a caption
// that the screen replaces at run time (a data description, a button that reads "&Visualiza"
// for users without the update right) is left as the screen set it, and one component may
// have a row for each caption it can show. Show handlers that re-caption in Portuguese are
// followed by a new pass after the screen is shown.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

#include <toolkit/i18n/i18ndispatcher.h>

class TsiLang : public QObject {
    Q_OBJECT

public:
    struct Traducao {
        QString objeto;  // the address of the text, see above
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

    // Rows of a derived screen, added to those of its base and put in the active language.
    void acrescenta(const std::vector<Traducao> &linhas);
    const std::vector<Traducao> &tabela() const { return tabela_; }

    // The texts an address names on the screen as they show now, one per component of that
    // name; none when the screen has no such text (unknown name, a kind of component without
    // captions, a part out of range, or the item of a radio group whose items are their own
    // values, which a translation would change).
    static QStringList legendas(QObject *tela, const QString &objeto);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QObject *tela_;
    std::vector<Traducao> tabela_;
    QPointer<tk::LanguageDispatcher> dispatcher_;
    QMetaObject::Connection conexao_;
    int idioma_ = tk::LanguageDispatcher::Portuguese;
};
