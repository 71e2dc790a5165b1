/*
 * Answers the toolkit's dialogs from queues filled in advance, so a test runs without a user.
 * Messages, input boxes and modal windows each have their own queue, taken from the front, and
 * each request is also recorded. A request that finds its queue empty gets a fallback result, and
 * apart from a plain OK message it is noted as unexpected.
 */
#include "toolkit/ui/uitesting.h"

#include <QMetaObject>

namespace tk::testing {

ScriptedDialogs::ScriptedDialogs()
    : m_scope(*this)
{
}

ScriptedDialogs::~ScriptedDialogs() = default;

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList texts;
    for (const ShownMessage &shown : m_shown) {
        texts.append(shown.text);
    }
    return texts;
}

void ScriptedDialogs::clear()
{
    // Drops unused scripts as well as the records, so check allScriptsUsed() and unexpected()
    // before calling this.
    m_answers.clear();
    m_inputs.clear();
    m_modalScripts.clear();
    m_shown.clear();
    m_shownInputs.clear();
    m_modalWindows.clear();
    m_unexpected.clear();
}

MsgAnswer ScriptedDialogs::message(const QString &text, MsgType type, MsgButtons buttons, const QString &caption)
{
    ShownMessage shown{text, type, buttons, caption.isEmpty() ? messageCaption(type) : caption, MsgAnswer::Ok};
    // An OK-only message takes a queued answer too: with just Yes queued, an OK message followed
    // by a YesNo question leaves the question unscripted, and it gets No.
    if (!m_answers.empty()) {
        shown.answer = m_answers.front();
        m_answers.pop_front();
    } else if (buttons != MsgButtons::Ok) {
        m_unexpected.append(QStringLiteral("message without a scripted answer: ") + text);
        shown.answer = buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
    }
    m_shown.append(shown);
    return shown.answer;
}

std::optional<QString> ScriptedDialogs::input(const QString &caption, const QString &prompt,
                                              const QString &defaultValue)
{
    // The answer starts as nullopt, which stands for a cancelled input and stays so without a
    // script.
    ShownInput shown{caption, prompt, defaultValue, std::nullopt};
    if (!m_inputs.empty()) {
        shown.answer = m_inputs.front();
        m_inputs.pop_front();
    } else {
        m_unexpected.append(QStringLiteral("input box without a scripted answer: ") + caption);
    }
    m_shownInputs.append(shown);
    return shown.answer;
}

int ScriptedDialogs::runModal(QDialog &dialog)
{
    const QString name = dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                                       : dialog.objectName();
    m_modalWindows.append(name);
    if (m_modalScripts.empty()) {
        m_unexpected.append(QStringLiteral("modal window without a script: ") + name);
        dialog.setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    // Taken off the queue before it runs, so a window opened from within the script gets the next
    // script.
    ModalScript script = std::move(m_modalScripts.front());
    m_modalScripts.pop_front();
    dialog.show();
    script(dialog);
    // Still visible means the script never closed the window; hiding it sets no result, so
    // Rejected is set explicitly.
    if (dialog.isVisible()) {
        m_unexpected.append(QStringLiteral("modal window left open by its script: ") + name);
        dialog.hide();
        dialog.setResult(QDialog::Rejected);
    }
    return dialog.result();
}

QString msgTypeName(MsgType type)
{
    switch (type) {
    case MsgType::Warning:
        return QStringLiteral("Warning");
    case MsgType::Error:
        return QStringLiteral("Error");
    case MsgType::Information:
        return QStringLiteral("Information");
    case MsgType::Confirmation:
        return QStringLiteral("Confirmation");
    }
    // Reached only by a value outside the enumerators, which yields a null string.
    return {};
}

QString msgButtonsName(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return QStringLiteral("Ok");
    case MsgButtons::OkCancel:
        return QStringLiteral("OkCancel");
    case MsgButtons::YesNo:
        return QStringLiteral("YesNo");
    case MsgButtons::YesNoCancel:
        return QStringLiteral("YesNoCancel");
    }
    return {};
}

} // namespace tk::testing
