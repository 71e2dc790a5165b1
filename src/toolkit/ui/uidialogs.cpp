/*
 * Shows the toolkit's message, input and modal dialogs through one replaceable service. The free
 * functions translate the texts they are given and pass the request to whatever dialogService()
 * returns: the installed service, or a built-in one based on Qt when none is installed. The
 * installed pointer is shared by the whole process, so a replacement affects every later call made
 * through these functions. Captions and buttons that the Qt service supplies itself are translated
 * here, on a separate path from the caller's texts.
 */
#include "toolkit/ui/uidialogs.h"

#include "toolkit/i18n/mensagens.h"

#include <QApplication>
#include <QCoreApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace tk {

namespace {

// Returns a reference to the pointer itself, so setDialogService() can assign through it; null
// means that no replacement is installed.
DialogService *&installedService()
{
    static DialogService *service = nullptr;
    return service;
}

QString buttonText(const char *source)
{
    // A catalog of the host (its .ini) wins; the module's own table otherwise.
    const QString text = QCoreApplication::translate("tk::Dialogs", source);
    // QCoreApplication::translate() hands back the source text when it finds no translation, so an
    // unchanged text is the cue to try the module's table.
    return text == QString::fromUtf8(source) ? traduzMensagem(text) : text;
}

} // namespace

QString messageCaption(MsgType type)
{
    switch (type) {
    case MsgType::Warning:
        return buttonText("Aviso");
    case MsgType::Error:
        return buttonText("Erro");
    case MsgType::Information:
        return buttonText("Informação");
    case MsgType::Confirmation:
        return buttonText("Confirmação");
    }
    return {};
}

MsgAnswer QtDialogService::message(const QString &text, MsgType type, MsgButtons buttons, const QString &caption)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption.isEmpty() ? messageCaption(type) : caption);
    box.setText(text);
    switch (type) {
    case MsgType::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgType::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgType::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgType::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    }
    // The standard button keeps its role and identity and only its label changes, which lets the
    // answer below be read from the button whatever the language.
    auto add = [&box](QMessageBox::StandardButton button, const char *caption) {
        box.addButton(button)->setText(buttonText(caption));
    };
    switch (buttons) {
    case MsgButtons::Ok:
        add(QMessageBox::Ok, "OK");
        break;
    case MsgButtons::OkCancel:
        add(QMessageBox::Ok, "OK");
        add(QMessageBox::Cancel, "Cancelar");
        break;
    case MsgButtons::YesNo:
        add(QMessageBox::Yes, "Sim");
        add(QMessageBox::No, "Não");
        break;
    case MsgButtons::YesNoCancel:
        add(QMessageBox::Yes, "Sim");
        add(QMessageBox::No, "Não");
        add(QMessageBox::Cancel, "Cancelar");
        break;
    }
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    default:
        // Closing the box answers with its escape choice.
        return buttons == MsgButtons::Ok ? MsgAnswer::Ok : buttons == MsgButtons::YesNo ? MsgAnswer::No
                                                                                        : MsgAnswer::Cancel;
    }
}

std::optional<QString> QtDialogService::input(const QString &caption, const QString &prompt,
                                              const QString &defaultValue)
{
    // A cancelled dialog gives nullopt, distinct from an accepted empty text.
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultValue);
    dialog.setOkButtonText(buttonText("OK"));
    dialog.setCancelButtonText(buttonText("Cancelar"));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}

int QtDialogService::runModal(QDialog &dialog)
{
    return dialog.exec();
}

DialogService &dialogService()
{
    static QtDialogService qtService;
    DialogService *service = installedService();
    return service ? *service : qtService;
}

// Stores the pointer without taking ownership, so the service must outlive its installation.
// Passing null brings back the Qt service.
DialogService *setDialogService(DialogService *service)
{
    DialogService *previous = installedService();
    installedService() = service;
    return previous;
}

ScopedDialogService::ScopedDialogService(DialogService &service)
    : m_previous(setDialogService(&service))
{
}

// Nested scopes must end in reverse order. With A installed and then B, ending B restores A and
// ending A restores what preceded it; ending A first would drop B early, and B's end would then
// reinstall A.
ScopedDialogService::~ScopedDialogService()
{
    setDialogService(m_previous);
}

MsgAnswer messageDlg(const QString &text, MsgType type, MsgButtons buttons)
{
    // The empty caption makes the Qt service title the box by its type, such as "Erro" for an
    // error.
    return dialogService().message(traduzMensagem(text), type, buttons, QString());
}

MsgAnswer messageDlg(const QString &text, MsgType type, MsgButtons buttons, const QString &caption)
{
    return dialogService().message(traduzMensagem(text), type, buttons, traduzMensagem(caption));
}

void showMessage(const QString &text)
{
    dialogService().message(traduzMensagem(text), MsgType::Information, MsgButtons::Ok,
                            QCoreApplication::applicationName());
}

QString inputBox(const QString &caption, const QString &prompt, const QString &defaultValue)
{
    // Cancelling returns the default, just as accepting it unchanged does; inputQuery() tells the
    // two apart. The default is passed untranslated.
    return dialogService().input(traduzMensagem(caption), traduzMensagem(prompt), defaultValue).value_or(defaultValue);
}

bool inputQuery(const QString &caption, const QString &prompt, QString &value)
{
    const std::optional<QString> answer = dialogService().input(traduzMensagem(caption), traduzMensagem(prompt), value);
    if (!answer) {
        return false;
    }
    // Reached only on acceptance, so a cancelled query leaves the caller's value as it was.
    value = *answer;
    return true;
}

int runModal(QDialog &dialog)
{
    return dialogService().runModal(dialog);
}

} // namespace tk
