/*
 * Searches the captions of a tabbed screen and takes the user to the control behind the one
 * chosen. Each edit of the text walks the tab pages afresh through coletaAbas and coletaWidget,
 * which call each other for nested tabs, so nothing is cached between edits. The hits stay in
 * m_achados in the same order as the rows of m_lista, and a row number is the link between the
 * two. Choosing a row closes the list first, then brings the stored pages forward from the
 * outermost in and sets the focus.
 */
#include "localiza_configuracao.h"

#include "catalogo_parametros.h"

#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uiform.h>
#include <toolkit/ui/uiguard.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>

namespace parametros {

namespace {

// Lines the list shows at most before it scrolls.
constexpr int kLinhasVisiveis = 12;

bool recebeFoco(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<const QLabel *>(w);
}

// The first control of `w` in the tab order; else (a grid kept out of the tab order) the first
// one a click could focus.
QWidget *primeiroFocavel(QWidget *w)
{
    if (!w) {
        return nullptr;
    }
    if (recebeFoco(w)) {
        return w;
    }
    // The focus chain is a ring through the whole window, so the walk ends on coming back to `w`,
    // and isAncestorOf drops the controls outside it.
    for (QWidget *proximo = w->nextInFocusChain(); proximo && proximo != w; proximo = proximo->nextInFocusChain()) {
        if (w->isAncestorOf(proximo) && recebeFoco(proximo)) {
            return proximo;
        }
    }
    for (QWidget *filho : w->findChildren<QWidget *>()) {
        if (filho->focusPolicy() != Qt::NoFocus && !qobject_cast<QLabel *>(filho) && !qobject_cast<QTabBar *>(filho)) {
            return filho;
        }
    }
    return nullptr;
}

// Looks into nested layouts depth first. A spacer holds neither widget nor layout and gives null,
// as does the null item that itemAtPosition returns for an empty grid cell, so callers can pass
// either.
QWidget *primeiroFocavel(QLayoutItem *item)
{
    if (!item) {
        return nullptr;
    }
    if (QWidget *w = item->widget()) {
        return primeiroFocavel(w);
    }
    if (QLayout *l = item->layout()) {
        for (int i = 0; i < l->count(); ++i) {
            if (QWidget *w = primeiroFocavel(l->itemAt(i))) {
                return w;
            }
        }
    }
    return nullptr;
}

// A caption names the control laid out after it: the next cell of its grid row, or the next item
// of its row or column.
QWidget *controleDoRotulo(QLabel *rotulo)
{
    // An explicit buddy wins over the position in the layout.
    if (rotulo->buddy()) {
        return rotulo->buddy();
    }
    QWidget *pai = rotulo->parentWidget();
    int indice = -1;
    QLayout *layout = pai ? layoutQueContem(pai->layout(), rotulo, indice) : nullptr;
    if (auto *grade = qobject_cast<QGridLayout *>(layout)) {
        int linha = 0, coluna = 0, linhas = 0, colunas = 0;
        grade->getItemPosition(indice, &linha, &coluna, &linhas, &colunas);
        // Starts past the cells the caption itself spans: one at column 0 spanning 2 columns is
        // searched from column 2. Only the caption's own row is tried.
        for (int c = coluna + colunas; c < grade->columnCount(); ++c) {
            if (QWidget *w = primeiroFocavel(grade->itemAtPosition(linha, c))) {
                return w;
            }
        }
        // Does not fall through to the loop below: a grid numbers its items in the order they were
        // added, so the next index need not be the neighbouring cell.
        return nullptr;
    }
    if (layout) {
        for (int i = indice + 1; i < layout->count(); ++i) {
            if (QWidget *w = primeiroFocavel(layout->itemAt(i))) {
                return w;
            }
        }
    }
    return nullptr;
}

using Paginas = std::vector<std::pair<QPointer<QTabWidget>, QPointer<QWidget>>>;

// Declared ahead because coletaWidget and coletaAbas call each other.
void coletaAbas(QTabWidget *abas, const QStringList &caminho, const Paginas &paginas,
                std::vector<LocalizaConfiguracao::Item> &itens);

// Goes depth first through the children of `w`, adding an item per caption. `caminho` and
// `paginas` describe the tabs above `w` and are copied into each item, so an item can be opened
// later without another walk.
void coletaWidget(QWidget *w, const QStringList &caminho, const Paginas &paginas,
                  std::vector<LocalizaConfiguracao::Item> &itens)
{
    const auto adiciona = [&](const QString &texto, QWidget *alvo) {
        const QString legenda = legendaLimpa(texto);
        // Measured after normalizing, so accents and '&' don't count: a caption left with one
        // character is dropped, one like "kg" stays.
        if (LocalizaConfiguracao::normaliza(legenda).size() >= 2) {
            itens.push_back({legenda, caminho, alvo, paginas});
        }
    };
    for (QObject *objeto : w->children()) {
        auto *filho = qobject_cast<QWidget *>(objeto);
        // Child windows, such as dialogs owned by the page, are skipped with all they hold, since
        // opening a tab would not show them.
        if (!filho || filho->isWindow()) {
            continue;
        }
        // coletaAbas covers the whole tab control. Walking on into it here would list its captions
        // a second time, without their own tab in the path.
        if (auto *abas = qobject_cast<QTabWidget *>(filho)) {
            coletaAbas(abas, caminho, paginas, itens);
            continue;
        }
        if (auto *caixa = qobject_cast<QCheckBox *>(filho)) {
            adiciona(caixa->text(), caixa);
        } else if (auto *grupo = qobject_cast<QGroupBox *>(filho)) {
            // A checkable group is a control itself; a plain one stands for the first control
            // inside it. With none inside, the target is null and choosing the item just opens its
            // tab.
            adiciona(grupo->title(), grupo->isCheckable() ? grupo : primeiroFocavel(grupo));
        } else if (auto *rotulo = qobject_cast<QLabel *>(filho); rotulo && !qobject_cast<tk::DBLabel *>(filho)) {
            // A caption with no control found targets itself, so the setting can still be listed
            // and its tab opened.
            QWidget *controle = controleDoRotulo(rotulo);
            adiciona(rotulo->text(), controle ? controle : rotulo);
        }
        coletaWidget(filho, caminho, paginas, itens);
    }
}

void coletaAbas(QTabWidget *abas, const QStringList &caminho, const Paginas &paginas,
                std::vector<LocalizaConfiguracao::Item> &itens)
{
    // Each page starts from its own copy of the path and of the pages to open, so sibling tabs
    // don't pile up in each other's items. The page is also an item itself, placed before its
    // contents.
    for (int i = 0; i < abas->count(); ++i) {
        QWidget *pagina = abas->widget(i);
        const QString titulo = legendaLimpa(abas->tabText(i));
        QStringList dentro = caminho;
        dentro << titulo;
        Paginas ate = paginas;
        ate.emplace_back(abas, pagina);
        itens.push_back({titulo, dentro, pagina, ate});
        coletaWidget(pagina, dentro, ate, itens);
    }
}

}  // namespace

// The list is a child of `area`, not of the box, so it can be larger than the box and lie over the
// screen; `area` owns it. It takes no focus, which leaves the keyboard with the box while the list
// is open.
LocalizaConfiguracao::LocalizaConfiguracao(QTabWidget *abas, QWidget *area, QWidget *parent)
    : QLineEdit(parent)
    , m_abas(abas)
    , m_area(area)
    , m_lista(new QListWidget(area))
{
    setObjectName(QStringLiteral("edtLocalizaConfiguracao"));
    setPlaceholderText(QStringLiteral("Localizar configuração"));
    setClearButtonEnabled(true);
    // Reached by Ctrl+F or the mouse: the screen's tab order stays the screen's.
    setFocusPolicy(Qt::ClickFocus);
    m_lista->setObjectName(QStringLiteral("lstLocalizaConfiguracao"));
    m_lista->setFocusPolicy(Qt::NoFocus);
    m_lista->setFrameShape(QFrame::Box);
    m_lista->hide();
    // textEdited is not emitted by clear(), so emptying the box in escolhe or on Esc starts no new
    // search.
    connect(this, &QLineEdit::textEdited, this, tk::guarded([this] { atualiza(); }));
    connect(m_lista, &QListWidget::itemClicked, this,
            tk::guarded([this](QListWidgetItem *item) { escolhe(m_lista->row(item)); }));
    setProperty(tk::kOwnsEnterProperty, true);
}

QString LocalizaConfiguracao::normaliza(const QString &texto)
{
    // Form D splits an accented letter into the letter and a combining mark, which the loop drops:
    // "Cota&ção" becomes "cotacao". Captions and typed text must both pass through here, or they
    // would no longer match.
    const QString decomposto = texto.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(decomposto.size());
    for (const QChar c : decomposto) {
        if (c.category() == QChar::Mark_NonSpacing || c == QLatin1Char('&')) {
            continue;
        }
        r.append(c);
    }
    return r.toCaseFolded().simplified();
}

std::vector<LocalizaConfiguracao::Item> LocalizaConfiguracao::procura(const QString &texto) const
{
    std::vector<Item> achados;
    const QString procurado = normaliza(texto);
    // Every string contains the empty one, so a text of only spaces or '&' would otherwise list
    // the whole screen.
    if (procurado.isEmpty() || !m_abas) {
        return achados;
    }
    std::vector<Item> todos;
    coletaAbas(m_abas, {}, {}, todos);
    for (Item &item : todos) {
        if (normaliza(item.legenda).contains(procurado)) {
            achados.push_back(std::move(item));
        }
    }
    return achados;
}

void LocalizaConfiguracao::abre(const Item &item)
{
    // The pages come forward before the focus is set, as a control on a hidden page can't take the
    // keyboard. Pointers to widgets destroyed since the search read as null and are passed over.
    for (const auto &[abas, pagina] : item.paginas) {
        if (abas && pagina) {
            abas->setCurrentWidget(pagina);
        }
    }
    QWidget *alvo = item.alvo;
    // A page or a plain caption takes no focus, so the first control inside it stands in. If there
    // is none, or the target is disabled, the tab still opens and the focus is left alone.
    if (alvo && alvo->focusPolicy() == Qt::NoFocus) {
        alvo = primeiroFocavel(alvo);
    }
    if (alvo && alvo->isEnabled()) {
        alvo->setFocus(Qt::ShortcutFocusReason);
    }
}

void LocalizaConfiguracao::atualiza()
{
    // Rows are added in the order of m_achados, so row n is m_achados[n]; escolhe depends on that,
    // and sorting or filtering one alone would open the wrong setting.
    m_achados = procura(text());
    m_lista->clear();
    for (const Item &item : m_achados) {
        m_lista->addItem(QStringLiteral("%1 — %2").arg(item.legenda, item.caminho.join(QStringLiteral(" > "))));
    }
    if (m_achados.empty()) {
        m_lista->hide();
        return;
    }
    // Enter right after typing therefore chooses the first hit.
    m_lista->setCurrentRow(0);
    // mapTo needs `area` to be an ancestor of the box. The box's lower right corner becomes the
    // list's upper right one.
    const QPoint canto = mapTo(m_area, QPoint(width(), height()));
    // For a box 200 wide in an area of 1000, the width is max(400, 520) = 520; with the corner at
    // x = 900 the list starts at 380. In an area of 400 it shrinks to 392 and starts no further
    // left than 4.
    const int largura = std::min(m_area->width() - 8, std::max(width() * 2, 520));
    // Thirty hits give the height of 12 rows plus the frame, three hits that of 3 rows.
    const int altura = m_lista->sizeHintForRow(0) * std::min<int>(int(m_achados.size()), kLinhasVisiveis)
                       + 2 * m_lista->frameWidth();
    m_lista->setGeometry(std::max(4, canto.x() - largura), canto.y() + 1, largura, altura);
    m_lista->show();
    m_lista->raise();
}

void LocalizaConfiguracao::escolhe(int linha)
{
    if (linha < 0 || linha >= int(m_achados.size())) {
        return;
    }
    // A copy, because fecha empties m_achados and a reference would dangle before abre uses it.
    const Item item = m_achados[std::size_t(linha)];
    fecha();
    clear();
    abre(item);
}

void LocalizaConfiguracao::fecha()
{
    m_lista->hide();
    // The rows stay in the hidden list until the next search; with m_achados empty, escolhe turns
    // down any of their numbers.
    m_achados.clear();
}

bool LocalizaConfiguracao::event(QEvent *event)
{
    // The screen's shortcuts (Esc leaves it) give way to the keys the box acts on itself.
    if (event->type() == QEvent::ShortcutOverride) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        const bool aberta = m_lista->isVisible();
        // Accepting the override makes Qt send the key on as a normal key press. The conditions
        // mirror those of keyPressEvent; Esc also counts with the list closed, as when the text
        // has no hits.
        if ((tecla == Qt::Key_Escape && (aberta || !text().isEmpty()))
            || (aberta && (tecla == Qt::Key_Up || tecla == Qt::Key_Down || tecla == Qt::Key_Return || tecla == Qt::Key_Enter))) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void LocalizaConfiguracao::keyPressEvent(QKeyEvent *event)
{
    const bool aberta = m_lista->isVisible();
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (aberta) {
            const int passo = event->key() == Qt::Key_Down ? 1 : -1;
            // Stops at the first and last rows instead of wrapping. An open list has at least one
            // row, so the upper bound is never below 0.
            m_lista->setCurrentRow(std::clamp(m_lista->currentRow() + passo, 0, m_lista->count() - 1));
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter here chooses from the list; it never moves on or reaches the default button.
        if (aberta) {
            tk::guard([this] { escolhe(m_lista->currentRow()); });
        }
        return;
    case Qt::Key_Escape:
        // Esc empties the box, not the screen.
        if (aberta || !text().isEmpty()) {
            fecha();
            clear();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void LocalizaConfiguracao::focusOutEvent(QFocusEvent *event)
{
    // A click on the list takes no focus from the box; any other move closes the list.
    if (m_lista->isVisible() && !m_lista->underMouse()) {
        fecha();
    }
    QLineEdit::focusOutEvent(event);
}

}  // namespace parametros
