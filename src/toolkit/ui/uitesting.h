#pragma once

#include "toolkit/ui/uidialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace tk::testing {

struct ShownMessage
{
    QString text;
    MsgType type = MsgType::Information;
    MsgButtons buttons = MsgButtons::Ok;
    QString caption;
    MsgAnswer answer = MsgAnswer::Ok;
};

struct ShownInput
{
    QString caption;
    QString prompt;
    QString defaultValue;
    std::optional<QString> answer;
};

// A dialog service for tests: it shows nothing and never blocks. Answers are scripted in
// advance and taken in order; everything asked is recorded for assertions. A message with
// only an OK button needs no script. Anything else asked without a script is recorded as
// unexpected and gets the cautious answer (Cancel, No, a cancelled input, a rejected window).
// Installs itself for its lifetime.
class ScriptedDialogs : public DialogService
{
public:
    using ModalScript = std::function<void(QDialog &)>;

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void answer(MsgAnswer answer) { m_answers.push_back(answer); }
    void answerInput(const QString &text) { m_inputs.emplace_back(text); }
    void cancelInput() { m_inputs.emplace_back(std::nullopt); }
    // The script runs while the window is shown (not modally); it drives the window and
    // closes it, typically by a button or setModalResult(). A window the script leaves open
    // is rejected and recorded as unexpected.
    void onModal(ModalScript script) { m_modalScripts.push_back(std::move(script)); }

    const QList<ShownMessage> &messages() const { return m_shown; }
    QStringList messageTexts() const;
    const QList<ShownInput> &inputs() const { return m_shownInputs; }
    // objectName (or class name) of each window run modally, in order.
    QStringList modalWindows() const { return m_modalWindows; }
    QStringList unexpected() const { return m_unexpected; }
    bool allScriptsUsed() const { return m_answers.empty() && m_inputs.empty() && m_modalScripts.empty(); }
    void clear();

    MsgAnswer message(const QString &text, MsgType type, MsgButtons buttons, const QString &caption) override;
    std::optional<QString> input(const QString &caption, const QString &prompt, const QString &defaultValue) override;
    int runModal(QDialog &dialog) override;

private:
    ScopedDialogService m_scope;
    std::deque<MsgAnswer> m_answers;
    std::deque<std::optional<QString>> m_inputs;
    std::deque<ModalScript> m_modalScripts;
    QList<ShownMessage> m_shown;
    QList<ShownInput> m_shownInputs;
    QStringList m_modalWindows;
    QStringList m_unexpected;
};

QString msgTypeName(MsgType type);
QString msgButtonsName(MsgButtons buttons);

} // namespace tk::testing
