// What the user knows a column of the parameters by: the caption of its control on the detail
// screen, the tabs it lies in, and the text the control shows for a stored value (a check box's
// "Sim"/"Não", a radio group's chosen item, a lookup box's listed name). The history screen and
// the comparison of two companies both show columns this way, from one catalogue read off the
// detail screen as it is built, so both follow the screen's language and its layout.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QLayout;
class QWidget;

namespace tk {
class Field;
class Query;
}  // namespace tk

namespace parametros {

struct ConfiguracaoTela {
    QString coluna;
    QString legenda;
    QStringList caminho;           // the tabs above the control, outermost first
    QHash<QString, QString> textos;  // a stored value -> what the control shows for it
    qint64 ordem = 0;                // the control's place on the screen: its tabs, then build order
};

class CatalogoParametros {
public:
    // Every data-aware control of `tela` bound to `linha`'s fields.
    CatalogoParametros(QWidget *tela, const tk::Query *linha);

    // The caption; the column's own name for a column without a control on the screen.
    QString legenda(const QString &coluna) const;
    // The tab path "Compras > Geral > Cotação"; "—" for a column without a control.
    QString aba(const QString &coluna) const;
    // A value as stored in the history (a flag as 0/1, a date as DD/MM/YYYY...) as the screen
    // shows it; the value unchanged where the control shows it as it is.
    QString texto(const QString &coluna, const QString &valor) const;
    // A field of the parameter row as the screen shows it.
    QString texto(const tk::Field &campo) const;

    const QHash<QString, ConfiguracaoTela> &itens() const { return itens_; }
    // The control's place on the screen; after every control for a column without one.
    qint64 ordem(const QString &coluna) const;

    static QString separadorAbas();
    static QString semAba();

private:
    QHash<QString, ConfiguracaoTela> itens_;
};

// The history form of a value (whole numbers as digits, as the history records flags), the key
// of ConfiguracaoTela::textos.
QString formaArmazenada(const tk::Field &campo);

// A caption as it is shown in a list: without its '&', blanks run together, no ':' or '.' at
// its end.
QString legendaLimpa(QString texto);
// The layout under `layout` that holds `w` directly, and its place there (`indice`).
QLayout *layoutQueContem(QLayout *layout, QWidget *w, int &indice);

}  // namespace parametros
