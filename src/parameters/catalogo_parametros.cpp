/*
 * Reads the detail screen's widgets once and keeps, for each column of the parameter row, a
 * caption, a tab path, the texts of its stored values and a sort position. The constructor first
 * maps captions to the controls beside them, then visits the controls bound to the row and fills
 * itens_, so the screen must be fully built by then. The lookups work from itens_ alone, under the
 * upper-case column name, and fall back to the column name, a dash or the raw value.
 * formaArmazenada ties both halves together: list keys and field values pass through it, so they
 * compare equal.
 */
#include "catalogo_parametros.h"

#include <toolkit/db/datasource.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/i18n/mensagens.h>
#include <toolkit/ui/uidbcontrols.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace parametros {

// "&Prazo   máximo.:" becomes "Prazo máximo": the '&' goes, the blanks collapse, then ':' and '.'
// are cut one at a time. The last trim covers "Prazo :", where cutting the colon leaves a blank at
// the end.
QString legendaLimpa(QString texto)
{
    texto.remove(QLatin1Char('&'));
    texto = texto.simplified();
    while (texto.endsWith(QLatin1Char(':')) || texto.endsWith(QLatin1Char('.'))) {
        texto.chop(1);
    }
    return texto.trimmed();
}

// The layout that holds `w` directly, and its place there.
QLayout *layoutQueContem(QLayout *layout, QWidget *w, int &indice)
{
    // Widget and spacer items have no layout of their own, so the recursion ends here for them.
    if (!layout) {
        return nullptr;
    }
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w) {
            indice = i;
            return layout;
        }
        // `indice` is written just where the widget is found, so a failed branch leaves the
        // caller's value alone.
        if (QLayout *dentro = layoutQueContem(item->layout(), w, indice)) {
            return dentro;
        }
    }
    return nullptr;
}

namespace {

// The data-aware controls an item of a layout holds, in the layout's order.
void controlesDe(QLayoutItem *item, std::vector<QWidget *> &saida)
{
    // An empty grid cell arrives here as null.
    if (!item) {
        return;
    }
    if (QWidget *w = item->widget()) {
        // A DBLabel is a QLabel too, but it shows data, so it counts as a control and not as a
        // caption. A container widget is added as itself; the controls inside it are not searched.
        if (!qobject_cast<QLabel *>(w) || qobject_cast<tk::DBLabel *>(w)) {
            saida.push_back(w);
        }
        return;
    }
    if (QLayout *l = item->layout()) {
        for (int i = 0; i < l->count(); ++i) {
            controlesDe(l->itemAt(i), saida);
        }
    }
}

// A caption names what is laid out after it: the next cells of its grid row (up to the next
// caption), or the next items of its row or column. The same reading as "Localizar
// configuração", so both name a control alike.
std::vector<QWidget *> controlesDoRotulo(QLabel *rotulo)
{
    std::vector<QWidget *> controles;
    // A buddy set on the label settles the matter, and the layout is not looked at.
    if (rotulo->buddy()) {
        controles.push_back(rotulo->buddy());
        return controles;
    }
    QWidget *pai = rotulo->parentWidget();
    int indice = -1;
    QLayout *layout = pai ? layoutQueContem(pai->layout(), rotulo, indice) : nullptr;
    const auto ehRotulo = [](QLayoutItem *item) {
        return item && item->widget() && qobject_cast<QLabel *>(item->widget()) && !qobject_cast<tk::DBLabel *>(item->widget());
    };
    if (auto *grade = qobject_cast<QGridLayout *>(layout)) {
        int linha = 0, coluna = 0, linhas = 0, colunas = 0;
        grade->getItemPosition(indice, &linha, &coluna, &linhas, &colunas);
        // The scan starts past the caption's own span: a label at column 0 that spans 2 starts it
        // at column 2. It stops at the first cell that gives a control, though a cell with a
        // nested layout can give several at once.
        for (int c = coluna + colunas; c < grade->columnCount(); ++c) {
            QLayoutItem *item = grade->itemAtPosition(linha, c);
            if (ehRotulo(item)) {
                break;
            }
            controlesDe(item, controles);
            if (!controles.empty()) {
                break;
            }
        }
        return controles;
    }
    if (layout) {
        // In the row CriaCampoAutoTexto builds, the caption is followed by edit, button and
        // description; the scan stops at the edit, so the caption goes to the edit alone.
        for (int i = indice + 1; i < layout->count() && controles.empty(); ++i) {
            if (ehRotulo(layout->itemAt(i))) {
                break;
            }
            controlesDe(layout->itemAt(i), controles);
        }
    }
    return controles;
}

// The tabs above `w`, outermost first, and their places in their tab controls.
QStringList caminhoDe(QWidget *w, QWidget *tela, QList<int> *indices)
{
    QStringList caminho;
    for (QWidget *p = w; p && p != tela; p = p->parentWidget()) {
        // QTabWidget keeps its pages in an inner QStackedWidget, so a page is recognised by its
        // parent being the stack and its grandparent the tab control. The walk goes outwards,
        // hence the prepends, which keep `indices` in step with the path.
        auto *pilha = qobject_cast<QStackedWidget *>(p->parentWidget());
        auto *abas = pilha ? qobject_cast<QTabWidget *>(pilha->parentWidget()) : nullptr;
        if (abas) {
            const int i = abas->indexOf(p);
            if (i >= 0) {
                caminho.prepend(legendaLimpa(abas->tabText(i)));
                indices->prepend(i);
            }
        }
    }
    return caminho;
}

// The screen's order: by the tabs' places, outermost first, then as the controls were built.
qint64 ordemNaTela(const QList<int> &indices, int criacao)
{
    qint64 ordem = 0;
    for (int nivel = 0; nivel < 4; ++nivel) {
        ordem = ordem * 100 + (nivel < indices.size() ? std::min(indices.at(nivel), 98) + 1 : 0);
    }
    return ordem * 100000 + criacao;
}

// The field a control edits, when it is one of the row's.
template<typename T>
QString campoDe(QWidget *w, const tk::Query *linha)
{
    // The data source must lead to this very query object; a control bound to another data set,
    // such as a grid's list, gives an empty name and stays out of the catalogue.
    auto *c = dynamic_cast<T *>(w);
    if (!c || !c->dataSource() || c->dataSource()->dataSet() != linha || c->dataField().isEmpty()) {
        return QString();
    }
    return c->dataField().toUpper();
}

QString campoDoControle(QWidget *w, const tk::Query *linha)
{
    for (const QString &campo : {campoDe<tk::DBEdit>(w, linha), campoDe<tk::DBCheckBox>(w, linha),
                                 campoDe<tk::DataComboBox>(w, linha), campoDe<tk::DBRadioGroup>(w, linha),
                                 campoDe<tk::DBMemo>(w, linha), campoDe<tk::DBSpinEdit>(w, linha),
                                 campoDe<tk::DBLabel>(w, linha)}) {
        if (!campo.isEmpty()) {
            return campo;
        }
    }
    return QString();
}

// The rows of a lookup box's list, key -> listed text, read by a query of their own so that the
// box's list keeps its place.
QHash<QString, QString> textosDaLista(const tk::DBLookupComboBox &caixa)
{
    QHash<QString, QString> textos;
    const tk::Query *lista = caixa.listSource() ? caixa.listSource()->dataSet() : nullptr;
    if (!lista || caixa.keyField().isEmpty() || caixa.listField().isEmpty()) {
        return textos;
    }
    tk::Query leitura;
    leitura.setDatabaseName(lista->databaseName());
    leitura.setSql(lista->sql());
    // The parameters are copied with type and value, so the second query selects by the same
    // values as the box's own list.
    for (const tk::Param &p : lista->params()) {
        tk::Param &copia = leitura.paramByName(p.name());
        copia.setDataType(p.dataType());
        copia.setValue(p.value());
    }
    leitura.open();
    for (; !leitura.eof(); leitura.next()) {
        const tk::Field *chave = leitura.findField(caixa.keyField());
        const tk::Field *texto = leitura.findField(caixa.listField());
        // Rows with a null key are left out; when a key repeats, the later row's text replaces the
        // earlier one.
        if (chave && texto && !chave->isNull()) {
            textos.insert(formaArmazenada(*chave), texto->asString());
        }
    }
    return textos;
}

QHash<QString, QString> textosDoControle(QWidget *w)
{
    QHash<QString, QString> textos;
    if (auto *caixa = dynamic_cast<tk::DBCheckBox *>(w)) {
        textos.insert(caixa->valueChecked(), tk::traduzMensagem(QStringLiteral("Sim")));
        textos.insert(caixa->valueUnchecked(), tk::traduzMensagem(QStringLiteral("Não")));
    } else if (auto *grupo = dynamic_cast<tk::DBRadioGroup *>(w)) {
        const QStringList itens = grupo->items();
        // A radio group without separate values stores the item text itself, so the items serve as
        // keys. They stay uncleaned as keys, while the shown text passes through legendaLimpa.
        const QStringList valores = grupo->values().isEmpty() ? itens : grupo->values();
        for (int i = 0; i < itens.size() && i < valores.size(); ++i) {
            textos.insert(valores.at(i), legendaLimpa(itens.at(i)));
        }
    } else if (auto *lookup = dynamic_cast<tk::DBLookupComboBox *>(w)) {
        textos = textosDaLista(*lookup);
    }
    // Other kinds of control give an empty map, which makes texto show the value as it is.
    return textos;
}

QString legendaPropria(QWidget *w)
{
    if (auto *caixa = dynamic_cast<tk::DBCheckBox *>(w)) {
        return legendaLimpa(caixa->text());
    }
    if (auto *grupo = dynamic_cast<tk::DBRadioGroup *>(w)) {
        return legendaLimpa(grupo->title());
    }
    return QString();
}

// A control with no caption of its own nor beside it is named by the group it sits in.
QString legendaDoGrupo(QWidget *w, QWidget *tela)
{
    for (QWidget *p = w->parentWidget(); p && p != tela; p = p->parentWidget()) {
        if (auto *grupo = qobject_cast<QGroupBox *>(p); grupo && !legendaLimpa(grupo->title()).isEmpty()) {
            return legendaLimpa(grupo->title());
        }
        // The search ends at the tab page: a group box around the whole tab control does not name
        // the controls on its pages.
        if (qobject_cast<QStackedWidget *>(p)) {
            break;
        }
    }
    return QString();
}

}  // namespace

// A numeric 1.0 becomes "1", the form a check box's key has, while 2.5 keeps the field's own text.
// Below 1e15 a whole double is exact and fits qint64, so the conversion loses nothing.
QString formaArmazenada(const tk::Field &campo)
{
    const tk::Variant v = campo.value();
    if (v.isNull()) {
        return QString();
    }
    if (v.isNumeric()) {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) {
            return QString::number(qint64(d));
        }
    }
    return campo.asString();
}

CatalogoParametros::CatalogoParametros(QWidget *tela, const tk::Query *linha)
{
    // Without a screen or a row the catalogue stays empty, and the lookups answer with their
    // fallbacks.
    if (!tela || !linha) {
        return;
    }
    // Captions beside controls first: label -> the controls it names.
    QHash<QWidget *, QString> rotulos;
    for (QLabel *rotulo : tela->findChildren<QLabel *>()) {
        if (qobject_cast<tk::DBLabel *>(rotulo)) {
            continue;
        }
        const QString texto = legendaLimpa(rotulo->text());
        if (texto.isEmpty()) {
            continue;
        }
        for (QWidget *controle : controlesDoRotulo(rotulo)) {
            // When two captions reach the same control, the first one found keeps it.
            if (!rotulos.contains(controle)) {
                rotulos.insert(controle, texto);
            }
        }
    }
    int criacao = 0;
    for (QWidget *w : tela->findChildren<QWidget *>()) {
        const QString coluna = campoDoControle(w, linha);
        if (coluna.isEmpty()) {
            continue;
        }
        // The caption is sought in a fixed order: the control's own text, the label beside it,
        // then the title of the group around it.
        QString legenda = legendaPropria(w);
        if (legenda.isEmpty()) {
            legenda = rotulos.value(w);
        }
        if (legenda.isEmpty()) {
            legenda = legendaDoGrupo(w, tela);
        }
        auto existente = itens_.find(coluna);
        // A column shown twice is named by the control that has a caption.
        if (existente != itens_.end() && (!existente->legenda.isEmpty() || legenda.isEmpty())) {
            // The earlier entry stays, but if it has no texts it takes them from this control. So
            // a column shown by a plain edit and then by a lookup box keeps the edit's caption and
            // gains the listed names.
            if (existente->textos.isEmpty()) {
                existente->textos = textosDoControle(w);
            }
            continue;
        }
        ConfiguracaoTela item;
        item.coluna = coluna;
        item.legenda = legenda;
        QList<int> indices;
        item.caminho = caminhoDe(w, tela, &indices);
        item.textos = textosDoControle(w);
        item.ordem = ordemNaTela(indices, ++criacao);
        // This also replaces an earlier entry without caption, so caption, path, texts and
        // position come from the same control.
        itens_.insert(coluna, item);
    }
}

QString CatalogoParametros::separadorAbas()
{
    return QStringLiteral(" > ");
}

QString CatalogoParametros::semAba()
{
    return QStringLiteral("—");
}

// The largest value sorts columns without a control after the others.
qint64 CatalogoParametros::ordem(const QString &coluna) const
{
    const auto it = itens_.constFind(coluna.toUpper());
    return it == itens_.cend() ? std::numeric_limits<qint64>::max() : it->ordem;
}

QString CatalogoParametros::legenda(const QString &coluna) const
{
    const auto it = itens_.constFind(coluna.toUpper());
    return it == itens_.cend() || it->legenda.isEmpty() ? coluna.toUpper() : it->legenda;
}

// A control that lies outside any tab has an empty path and gets the dash as well.
QString CatalogoParametros::aba(const QString &coluna) const
{
    const auto it = itens_.constFind(coluna.toUpper());
    return it == itens_.cend() || it->caminho.isEmpty() ? semAba() : it->caminho.join(separadorAbas());
}

QString CatalogoParametros::texto(const QString &coluna, const QString &valor) const
{
    const auto it = itens_.constFind(coluna.toUpper());
    if (it == itens_.cend() || valor.isNull()) {
        return valor;
    }
    // A value with no entry in the map comes back unchanged.
    return it->textos.value(valor, valor);
}

QString CatalogoParametros::texto(const tk::Field &campo) const
{
    if (campo.isNull()) {
        return QString();
    }
    const QString coluna = campo.fieldName().toUpper();
    // Tested before the catalogue is consulted, so a password column gives the same eight
    // asterisks whatever its value or control; a null one has already returned empty text.
    if (coluna.startsWith(QLatin1String("SENHA"))) {
        return QStringLiteral("********");
    }
    const auto it = itens_.constFind(coluna);
    if (it != itens_.cend()) {
        // The field is brought to the stored form first, since the map's keys are in that form: a
        // flag held as 1.0 is looked up as "1" and can find "Sim".
        const auto t = it->textos.constFind(formaArmazenada(campo));
        if (t != it->textos.cend()) {
            return *t;
        }
    }
    return campo.displayText();
}

}  // namespace parametros
