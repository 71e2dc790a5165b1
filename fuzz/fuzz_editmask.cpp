// The edit-mask parser and its conversions, over any mask and any typed text. What must hold:
// the edit text has one character per position with every literal in place; a value taken
// from an edit text and shown again gives the same value, for texts whose free positions hold
// neither the blank nor a literal of the mask and whose sections are filled from their start
// (where the literals are not saved, or a partly filled section moves to the right, only for
// completely filled texts: nothing else says which position a character belonged to).
#include "fuzz_common.h"

#include "toolkit/ui/uieditmask.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 4096) {
        return 0;
    }
    FuzzedDataProvider in(data, size);
    const QString maskText = QString::fromUtf8(in.ConsumeRandomLengthString(256));
    const QString typed = QString::fromUtf8(in.ConsumeRemainingBytesAsString());
    const tk::EditMask mask(maskText);
    const std::string evidence = "mask: " + maskText.toStdString() + "\ntyped: " + typed.toStdString();

    const QString shown = mask.editText(typed);
    fuzz::check(shown.size() == mask.length(), "the edit text has one character per position", evidence);
    const QString empty = mask.editText(QString());
    fuzz::check(empty.size() == mask.length(), "the empty edit text has one character per position", evidence);
    if (mask.isEmpty()) {
        return 0;
    }
    // A blank that is also a literal of the mask cannot be told from a free position here.
    const qsizetype blanks = maskText.count(mask.blank());
    const bool blankIsLiteral = blanks > 1 || (blanks == 1 && mask.blank() == QLatin1Char('_'));
    fuzz::check(!mask.qtInputMask().isEmpty(), "a mask with positions has Qt's form", evidence);

    // The literals are where the empty text shows them; the free positions show the blank.
    QString literals;
    for (int i = 0; i < empty.size(); ++i) {
        if (empty.at(i) != mask.blank()) {
            literals += empty.at(i);
            fuzz::check(shown.at(i) == empty.at(i), "every literal stays in place", evidence);
        }
    }

    // An edit text as typing leaves it: the typed characters over the free positions, each
    // section filled from its start (a stored value does not say where a gap was).
    QString edit = empty;
    bool complete = true;
    bool gap = false;
    int next = 0;
    for (int i = 0; i < edit.size(); ++i) {
        if (empty.at(i) != mask.blank()) {
            gap = false;
            continue;
        }
        const QChar c = next < typed.size() ? typed.at(next++) : mask.blank();
        // Whether the position takes c: shown alone in the free positions up to this one.
        const bool usable = !gap && c != mask.blank() && c != QLatin1Char(' ') && !literals.contains(c)
                            && mask.editText(QString(next, c)).at(i) == c;
        if (usable) {
            edit[i] = c;
        } else {
            complete = false;
            gap = true;
        }
    }
    if (blankIsLiteral || (!complete && (!mask.savesLiterals() || mask.leadingBlanks()))) {
        return 0;
    }
    const QString value = mask.value(edit);
    const QString again = mask.value(mask.editText(value));
    fuzz::check(again == value, "value -> edit text -> value is the same value",
                evidence + "\nedit text: " + edit.toStdString() + "\nvalue: " + value.toStdString() + "\nagain: " + again.toStdString());
    return 0;
}
