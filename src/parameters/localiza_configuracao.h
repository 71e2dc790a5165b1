// "Localizar configuração": a search box over the captions of the detail screen. Typing part of a
// caption (accents and case ignored) lists the settings that hold it, each with its tab path
// ("Compras > Geral > Cotação > Participantes"); Enter or a click opens that tab and puts the
// focus on the setting's control. The captions are read from the screen when the box is used, so
// they are the ones of the language the screen shows.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

class QListWidget;
class QTabWidget;

namespace parametros {

class LocalizaConfiguracao : public QLineEdit {
    Q_OBJECT

public:
    // `abas`: the screen's outer tab control; the list opens over `area` (the screen's body).
    LocalizaConfiguracao(QTabWidget *abas, QWidget *area, QWidget *parent);

    struct Item {
        QString legenda;
        QStringList caminho;  // the tabs above it, outermost first (a page ends with itself)
        QPointer<QWidget> alvo;
        std::vector<std::pair<QPointer<QTabWidget>, QPointer<QWidget>>> paginas;  // to open, outermost first
    };

    // Every setting of the screen whose caption holds `texto`, in the screen's order.
    std::vector<Item> procura(const QString &texto) const;
    // Opens the item's tabs and focuses its control.
    static void abre(const Item &item);
    // The list shown under the box: "Caption - Tab > Tab" per line.
    QListWidget *lista() const { return m_lista; }

    // A text as it is compared: without accents, marks and '&', case folded.
    static QString normaliza(const QString &texto);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void atualiza();
    void escolhe(int linha);
    void fecha();

    QPointer<QTabWidget> m_abas;
    QWidget *m_area;
    QListWidget *m_lista;
    std::vector<Item> m_achados;
};

}  // namespace parametros
