// TF_Erro: the module's one error dialog. Its Translate is the application's handler for every
// exception that no code catches: accounting-inconsistency errors go to the inconsistency
// screen, every other error is translated into a user message by the database
// (korva.pkg_erro.mensagem_erro) and shown, with the raw message kept as technical information
// that the user can copy.
//
// Technical information never carries a password: whatever follows "IDENTIFIED BY" in a
// message or in the failing statement is masked before it is stored, translated or copied.
#pragma once

#include <toolkit/ui/uiform.h>

#include <QString>

#include <deque>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

class TF_Erro : public tk::Form {
    Q_OBJECT

public:
    explicit TF_Erro(QWidget *parent = nullptr);
    ~TF_Erro() override;

    QLabel *Image1;
    QLabel *Image2;
    QPlainTextEdit *Memo1;
    QPushButton *SpeedButton1;
    QMenu *PopupMenu1;
    QAction *Copiarinformaestcnicas1;
    QAction *Fechar1;

    // The raw message of the last error shown (masked), plus the statement that failed when
    // the error names one.
    QString sMensagemTecnica;

    // The handler of uncaught exceptions. The silent abort passes without a word. A failure of
    // its own statements ends it with that failure and nothing is shown. Errors that arrive
    // while the dialog is up wait until it closes and are shown after it, in their order.
    void Translate(QObject *sender, std::exception_ptr error);

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    // The text that "Copiar informações técnicas" puts on the clipboard.
    QString InformacoesTecnicas() const;

protected:
    void retranslate() override;
    bool formKeyPress(QKeyEvent *event) override;

private:
    void TrataErro(std::exception_ptr error);
    void TrataInconsistenciaContabil();
    void TraduzMensagem(const QString &mensagem);
    void Memo1ContextMenu(const QPoint &position);

    bool m_mostrando = false;
    std::deque<std::exception_ptr> m_pendentes;
};

// The dialog's singleton; null before the module's start-up and after LibExit.
extern TF_Erro *F_Erro;

// Start-up: creates the dialog and sets F_Erro (no-op when it exists).
void CriaErro();
// LibExit: clears F_Erro, then destroys the dialog; nothing when there is none.
void DestroiErro();

// Makes F_Erro's Translate the toolkit's handler of uncaught exceptions (DBSync step 2). While
// F_Erro does not exist the toolkit's plain error message is shown instead.
void InstalaTratamentoErros();

// The marker of errors that report accounting inconsistencies (case-sensitive).
inline constexpr const char *MarcaInconsistenciaContabil = "CTB_ONLINE";

// The text with every password that follows "IDENTIFIED BY" (any case, quoted or not)
// replaced by "********".
QString OcultaSenha(const QString &texto);
