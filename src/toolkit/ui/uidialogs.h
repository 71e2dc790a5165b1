#pragma once

#include <QDialog>
#include <QString>

#include <optional>

namespace tk {

enum class MsgType { Warning, Error, Information, Confirmation };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// Everything the toolkit asks the user through a dialog. Production shows Qt dialogs; a test
// installs a scripted service that answers without showing anything.
class DialogService
{
public:
    virtual ~DialogService() = default;
    // A message box; the caption is derived from the type when empty.
    virtual MsgAnswer message(const QString &text, MsgType type, MsgButtons buttons, const QString &caption) = 0;
    // An input box: the typed text, or nothing when the user cancelled.
    virtual std::optional<QString> input(const QString &caption, const QString &prompt,
                                         const QString &defaultValue) = 0;
    // Runs a dialog modally and returns its result code. Must not leave the dialog visible.
    virtual int runModal(QDialog &dialog) = 0;
};

// The Qt dialogs, their captions and buttons in the user's language.
class QtDialogService : public DialogService
{
public:
    MsgAnswer message(const QString &text, MsgType type, MsgButtons buttons, const QString &caption) override;
    std::optional<QString> input(const QString &caption, const QString &prompt, const QString &defaultValue) override;
    int runModal(QDialog &dialog) override;
};

DialogService &dialogService();
// Installs a service (not owned); nullptr restores the Qt dialogs. Returns the previous one.
DialogService *setDialogService(DialogService *service);

// Installs a service for the lifetime of the object.
class ScopedDialogService
{
public:
    explicit ScopedDialogService(DialogService &service);
    ~ScopedDialogService();
    ScopedDialogService(const ScopedDialogService &) = delete;
    ScopedDialogService &operator=(const ScopedDialogService &) = delete;

private:
    DialogService *m_previous;
};

// Caption a message box of the type shows: "Aviso", "Erro", "Informação", "Confirmação".
QString messageCaption(MsgType type);

// The message functions show their texts in the user's language (toolkit/i18n/mensagens.h).
MsgAnswer messageDlg(const QString &text, MsgType type, MsgButtons buttons);
// The same with a caption of its own instead of the type's.
MsgAnswer messageDlg(const QString &text, MsgType type, MsgButtons buttons, const QString &caption);
// A plain message with an OK button.
void showMessage(const QString &text);
// The input box: the typed text, or `defaultValue` when the user cancels.
QString inputBox(const QString &caption, const QString &prompt, const QString &defaultValue);
// The input box that tells a cancel apart: false when cancelled, `value` unchanged then.
bool inputQuery(const QString &caption, const QString &prompt, QString &value);
// Runs a window modally through the installed service.
int runModal(QDialog &dialog);

} // namespace tk
