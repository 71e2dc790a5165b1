// Small builders shared by the general and requisition tabs: data-aware controls bound to a
// column, the three parts of a lookup field, and the background colours the original took
// from the system palette.
#pragma once

#include <toolkit/db/datasource.h>
#include <toolkit/ui/uidbcontrols.h>

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QToolButton>

namespace parametros::controles {

// The system colours a control's background switches between.
enum class Fundo {
    Janela,  // typed into (clWindow)
    Menu,    // disabled (clMenu)
    Botao,   // read-only (clBtnFace)
};

inline void pinta(QWidget *w, Fundo fundo)
{
    const QPalette sistema = QApplication::palette();
    QColor cor = sistema.color(QPalette::Base);
    if (fundo == Fundo::Menu) {
        cor = sistema.color(QPalette::Window);
    } else if (fundo == Fundo::Botao) {
        cor = sistema.color(QPalette::Button);
    }
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

inline bool podeFocar(const QWidget *w)
{
    return w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus;
}

template<typename T>
T *nomeado(T *w, const QString &nome)
{
    w->setObjectName(nome);
    return w;
}

template<typename T>
T *ligado(T *w, tk::DataSource *ds, const QString &coluna)
{
    w->setDataSource(ds);
    w->setDataField(coluna);
    return w;
}

inline tk::DBCheckBox *caixa(QWidget *pai, tk::DataSource *ds, const QString &nome, const QString &legenda,
                             const QString &coluna)
{
    return ligado(nomeado(new tk::DBCheckBox(legenda, pai), nome), ds, coluna);
}

inline tk::DBEdit *edicao(QWidget *pai, tk::DataSource *ds, const QString &nome, const QString &coluna)
{
    return ligado(nomeado(new tk::DBEdit(pai), nome), ds, coluna);
}

inline QLabel *legenda(QWidget *pai, const QString &nome, const QString &texto)
{
    return nomeado(new QLabel(texto, pai), nome);
}

// The parts of one lookup field: the code edit, the flat 21 x 21 search button to its right
// and the description (navy, bold).
struct CampoVisual {
    tk::DBEdit *edit = nullptr;
    QToolButton *botao = nullptr;
    tk::DBLabel *descricao = nullptr;
};

inline CampoVisual campoPesquisa(QWidget *pai, tk::DataSource *ds, const QString &edit, const QString &coluna,
                                 const QString &botao, const QString &descricao, int larguraCodigo = 70)
{
    CampoVisual c;
    c.edit = edicao(pai, ds, edit, coluna);
    c.edit->setFixedWidth(larguraCodigo);
    c.botao = nomeado(new QToolButton(pai), botao);
    c.botao->setText(QStringLiteral("..."));
    c.botao->setAutoRaise(true);
    c.botao->setFixedSize(21, 21);
    c.botao->setFocusPolicy(Qt::NoFocus);
    c.descricao = ligado(nomeado(new tk::DBLabel(pai), QStringLiteral("txt") + edit), ds, descricao);
    c.descricao->setHighlight(QColor(0, 0, 128));
    return c;
}

// Lays a lookup field out on one row of a grid, after its caption.
inline void poeNaGrade(QGridLayout *grade, int linha, QLabel *rotulo, const CampoVisual &c)
{
    if (rotulo) {
        grade->addWidget(rotulo, linha, 0);
    }
    auto *h = new QHBoxLayout;
    h->setSpacing(2);
    h->addWidget(c.edit);
    h->addWidget(c.botao);
    h->addWidget(c.descricao, 1);
    grade->addLayout(h, linha, 1);
}

}  // namespace parametros::controles
