#include "silang.h"

#include <data/datamodule.h>

#include <toolkit/i18n/i18ndispatcher.h>
#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uidbgrid.h>
#include <toolkit/ui/uigridview.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QHash>
#include <QList>
#include <QPair>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>

#include <deque>
#include <optional>
#include <functional>

namespace {

// One text of the screen: how to read it and how to set it.
struct Texto {
    std::function<QString()> le;
    std::function<void(const QString &)> poe;
};

using Componentes = QHash<QString, QList<QObject *>>;

// The components of the screen by name. A name may repeat where one builder made the same
// controls on two tabs; every component of the name gets the row's text. The screens and
// dialogs that the screen owns (a list screen owns its detail screen) have translation
// components of their own, so their names are not looked into.
Componentes componentes(QObject *tela)
{
    Componentes nomes;
    std::deque<QObject *> fila{tela};
    while (!fila.empty()) {
        QObject *objeto = fila.front();
        fila.pop_front();
        if (!objeto->objectName().isEmpty()) {
            nomes[objeto->objectName()].append(objeto);
        }
        for (QObject *filho : objeto->children()) {
            if (!qobject_cast<QDialog *>(filho)) {
                fila.push_back(filho);
            }
        }
    }
    return nomes;
}

std::optional<Texto> textoDoComponente(QObject *alvo, bool ehTela)
{
    if (auto *janela = qobject_cast<QWidget *>(alvo); janela && ehTela) {
        return Texto{[janela] { return janela->windowTitle(); },
                     [janela](const QString &t) { janela->setWindowTitle(t); }};
    }
    if (auto *acao = qobject_cast<QAction *>(alvo)) {
        return Texto{[acao] { return acao->text(); }, [acao](const QString &t) { acao->setText(t); }};
    }
    if (auto *botao = qobject_cast<QAbstractButton *>(alvo)) {
        return Texto{[botao] { return botao->text(); }, [botao](const QString &t) { botao->setText(t); }};
    }
    if (auto *rotulo = qobject_cast<QLabel *>(alvo)) {
        return Texto{[rotulo] { return rotulo->text(); }, [rotulo](const QString &t) { rotulo->setText(t); }};
    }
    if (auto *grupo = qobject_cast<QGroupBox *>(alvo)) {
        return Texto{[grupo] { return grupo->title(); }, [grupo](const QString &t) { grupo->setTitle(t); }};
    }
    // A search box's hint; what is typed into it is the user's.
    if (auto *caixa = qobject_cast<QLineEdit *>(alvo); caixa && !caixa->placeholderText().isEmpty()) {
        return Texto{[caixa] { return caixa->placeholderText(); },
                     [caixa](const QString &t) { caixa->setPlaceholderText(t); }};
    }
    // A page of a tab widget sits in the tab widget's stack.
    auto *pagina = qobject_cast<QWidget *>(alvo);
    auto *pilha = pagina ? qobject_cast<QStackedWidget *>(pagina->parentWidget()) : nullptr;
    auto *abas = pilha ? qobject_cast<QTabWidget *>(pilha->parentWidget()) : nullptr;
    if (abas && abas->indexOf(pagina) >= 0) {
        return Texto{[abas, pagina] { return abas->tabText(abas->indexOf(pagina)); },
                     [abas, pagina](const QString &t) { abas->setTabText(abas->indexOf(pagina), t); }};
    }
    return std::nullopt;
}

std::optional<Texto> tituloDaColuna(tk::DataSetModel *modelo, const QString &coluna)
{
    const auto &colunas = modelo->columns();
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        if (colunas[i].name == coluna || colunas[i].fieldName.compare(coluna, Qt::CaseInsensitive) == 0) {
            const int c = int(i);
            return Texto{[modelo, c] { return modelo->headerData(c, Qt::Horizontal).toString(); },
                         [modelo, c](const QString &t) {
                             modelo->column(c).title = t;
                             emit modelo->headerDataChanged(Qt::Horizontal, c, c);
                         }};
        }
    }
    return std::nullopt;
}

std::optional<Texto> textoDaParte(QObject *alvo, const QString &parte)
{
    bool numero = false;
    const int indice = parte.toInt(&numero);
    if (auto *grupo = qobject_cast<tk::DBRadioGroup *>(alvo)) {
        // Items without values of their own store their caption: translating it would change
        // what is saved.
        if (!numero || indice < 0 || indice >= grupo->items().size() || indice >= grupo->values().size()) {
            return std::nullopt;
        }
        QRadioButton *item = grupo->button(indice);
        return Texto{[item] { return item->text(); }, [item](const QString &t) { item->setText(t); }};
    }
    if (auto *grade = qobject_cast<tk::DBGrid *>(alvo)) {
        return tituloDaColuna(grade->dataModel(), parte);
    }
    if (auto *grade = qobject_cast<tk::GridView *>(alvo)) {
        if (!numero) {
            return tituloDaColuna(grade->dataModel(), parte);
        }
        if (indice < 0 || std::size_t(indice) >= grade->bands().size()) {
            return std::nullopt;
        }
        return Texto{[grade, indice] { return grade->bands()[std::size_t(indice)].caption; },
                     [grade, indice](const QString &t) {
                         std::vector<tk::GridBand> bandas = grade->bands();
                         bandas[std::size_t(indice)].caption = t;
                         grade->setBands(bandas);
                     }};
    }
    return std::nullopt;
}

// Every text the address names; none when the screen has no such text.
std::vector<Texto> localiza(QObject *tela, const Componentes &nomes, const QString &endereco)
{
    const qsizetype ponto = endereco.indexOf(QLatin1Char('.'));
    const QString nome = ponto < 0 ? endereco : endereco.left(ponto);
    const QList<QObject *> alvos = nome == tela->objectName() ? QList<QObject *>{tela} : nomes.value(nome);
    std::vector<Texto> textos;
    for (QObject *alvo : alvos) {
        const std::optional<Texto> texto = ponto < 0 ? textoDoComponente(alvo, alvo == tela)
                                                     : textoDaParte(alvo, endereco.mid(ponto + 1));
        if (texto) {
            textos.push_back(*texto);
        }
    }
    return textos;
}

QString traducao(const TsiLang::Traducao &t, int idioma)
{
    if (idioma == tk::LanguageDispatcher::Spanish && !t.espanhol.isEmpty()) {
        return t.espanhol;
    }
    if (idioma == tk::LanguageDispatcher::English && !t.ingles.isEmpty()) {
        return t.ingles;
    }
    return t.portugues;
}

bool mostraUmaDas(const TsiLang::Traducao &t, const QString &atual)
{
    return atual == t.portugues || (!t.espanhol.isEmpty() && atual == t.espanhol)
           || (!t.ingles.isEmpty() && atual == t.ingles);
}

}  // namespace

TsiLang::TsiLang(QObject *tela, std::vector<Traducao> tabela) : QObject(tela), tela_(tela), tabela_(std::move(tabela))
{
    tela_->installEventFilter(this);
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

void TsiLang::acrescenta(const std::vector<Traducao> &linhas)
{
    tabela_.insert(tabela_.end(), linhas.begin(), linhas.end());
    aplica(idioma_);
}

void TsiLang::aplica(int idioma)
{
    const int anterior = idioma_;
    idioma_ = idioma;
    // Screens are built in Portuguese: until another language was shown there is nothing to undo.
    if (idioma == tk::LanguageDispatcher::Portuguese && anterior == tk::LanguageDispatcher::Portuguese) {
        return;
    }
    const Componentes nomes = componentes(tela_);
    // One text is changed by the first row that knows the caption it shows.
    QSet<QPair<QString, int>> feitos;
    for (const Traducao &t : tabela_) {
        const std::vector<Texto> textos = localiza(tela_, nomes, t.objeto);
        for (int i = 0; i < int(textos.size()); ++i) {
            const QString atual = textos[std::size_t(i)].le();
            if (feitos.contains({t.objeto, i}) || !mostraUmaDas(t, atual)) {
                continue;
            }
            feitos.insert({t.objeto, i});
            const QString novo = traducao(t, idioma);
            if (novo != atual) {
                textos[std::size_t(i)].poe(novo);
            }
        }
    }
}

QStringList TsiLang::legendas(QObject *tela, const QString &objeto)
{
    QStringList atuais;
    for (const Texto &texto : localiza(tela, componentes(tela), objeto)) {
        atuais.append(texto.le());
    }
    return atuais;
}

bool TsiLang::eventFilter(QObject *watched, QEvent *event)
{
    // Sent once the screen's own show handling is over, so captions its show handler set in
    // Portuguese are put back in the active language.
    if (watched == tela_ && event->type() == QEvent::ShowToParent) {
        // A screen made before the data module (the error dialog is made at start-up) takes its
        // dispatcher when it is first shown.
        if (!dispatcher_ && DataModule_Library) {
            setDispatcher(DataModule_Library->siLangDispatcher_Main);
        } else {
            aplica(idioma_);
        }
    }
    return QObject::eventFilter(watched, event);
}
