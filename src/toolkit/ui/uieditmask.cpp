/*
 * Turns an edit mask into a list of positions and uses it to move between a stored value and the
 * text shown for it. The constructor does the parsing in two passes and also builds the Qt input
 * mask; the other methods just read its result. Index i of an edit text belongs to m_positions[i],
 * a pairing that editText(), value() and isComplete() rely on.
 */
#include "toolkit/ui/uieditmask.h"

#include <QStringList>

namespace tk {

namespace {

bool isMaskCharacter(QChar c)
{
    return QStringLiteral("09#LlAaCc").contains(c);
}

// Qt's input mask letters for each of ours.
QChar qtMaskCharacter(QChar c)
{
    // Qt reads the two digit marks the other way round: its '9' demands a digit and its '0' makes
    // it optional, so they swap. Of the characters isMaskCharacter() lets through, 'c' alone
    // reaches the default.
    switch (c.unicode()) {
    case '0':
        return QLatin1Char('9');
    case '9':
        return QLatin1Char('0');
    case '#':
        return QLatin1Char('#');
    case 'L':
        return QLatin1Char('A');
    case 'l':
        return QLatin1Char('a');
    case 'A':
        return QLatin1Char('N');
    case 'a':
        return QLatin1Char('n');
    case 'C':
        return QLatin1Char('X');
    default:
        return QLatin1Char('x');
    }
}

// C and c reach the default and take anything. Where this returns false, editText() shows a blank.
bool accepts(QChar maskCharacter, QChar c)
{
    switch (maskCharacter.unicode()) {
    case '0':
    case '9':
        return c.isDigit();
    case '#':
        return c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-');
    case 'L':
    case 'l':
        return c.isLetter();
    case 'A':
    case 'a':
        return c.isLetterOrNumber();
    default:
        return true;
    }
}

} // namespace

EditMask::EditMask(const QString &mask)
    : m_mask(mask)
{
    // The mask part ends at the first unescaped ';'; then the save flag and the blank.
    QString body;
    int index = 0;
    for (; index < mask.size(); ++index) {
        const QChar c = mask.at(index);
        // The backslash stays in the body so that the second pass still knows the next character
        // is a literal; here the pair keeps an escaped ';' from ending the mask.
        if (c == QLatin1Char('\\') && index + 1 < mask.size()) {
            body += c;
            body += mask.at(++index);
            continue;
        }
        if (c == QLatin1Char(';')) {
            break;
        }
        body += c;
    }
    // Without a ';' the index stands at the end, the tail is one empty string and both defaults
    // stay. "!90:00;1; " stops at index 6 and leaves "1" and " " as the tail.
    const QStringList tail = mask.mid(index + 1).split(QLatin1Char(';'));
    if (index < mask.size() && !tail.isEmpty() && !tail.at(0).isEmpty()) {
        m_saveLiterals = tail.at(0) != QLatin1String("0");
    }
    if (tail.size() > 1 && !tail.at(1).isEmpty()) {
        m_blank = tail.at(1).at(0);
    }

    QString qtMask;
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c == QLatin1Char('!')) {
            m_leadingBlanks = true;
            continue;
        }
        // "<>" ends case conversion, which Qt writes as '!'. It must be tested before the single
        // '<', or it would become two conversion marks.
        if (c == QLatin1Char('<') && i + 1 < body.size() && body.at(i + 1) == QLatin1Char('>')) {
            qtMask += QLatin1Char('!');
            ++i;
            continue;
        }
        if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
            qtMask += c;
            continue;
        }
        Position position;
        if (c == QLatin1Char('\\') && i + 1 < body.size()) {
            position.literal = true;
            position.character = body.at(++i);
        } else if (isMaskCharacter(c)) {
            position.character = c;
            position.required = c == QLatin1Char('0') || c == QLatin1Char('L') || c == QLatin1Char('A')
                                 || c == QLatin1Char('C');
        } else {
            position.literal = true;
            position.character = c;
        }
        if (position.literal) {
            // Qt reads letters of its own mask alphabet as mask characters unless escaped.
            if (QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\;").contains(position.character)) {
                qtMask += QLatin1Char('\\');
            }
            qtMask += position.character;
        } else {
            qtMask += qtMaskCharacter(position.character);
        }
        m_positions.push_back(position);
    }
    // "!90:00;1; " gives five positions and the Qt mask "09:99; ". A mask without positions keeps
    // an empty Qt mask.
    if (!m_positions.empty()) {
        m_qtMask = qtMask + QLatin1Char(';') + m_blank;
    }
}

QString EditMask::qtInputMask() const
{
    return m_qtMask;
}

QString EditMask::editText(const QString &value) const
{
    QString text(int(m_positions.size()), m_blank);
    for (std::size_t i = 0; i < m_positions.size(); ++i) {
        if (m_positions[i].literal) {
            text[int(i)] = m_positions[i].character;
        }
    }
    if (value.isEmpty()) {
        return text;
    }

    // A value that carries the literals fills each section between them on its own, so "9:30"
    // reads as hour 9; a value without them fills the positions in order.
    bool valueHasLiterals = false;
    for (const Position &position : m_positions) {
        if (position.literal && value.contains(position.character)) {
            valueHasLiterals = true;
            break;
        }
    }
    // A rejected character still uses up its position and shows as a blank; characters beyond the
    // last position are dropped. With "!90:00;1; ", "0930" becomes "09:30".
    if (!valueHasLiterals) {
        int next = 0;
        for (std::size_t i = 0; i < m_positions.size() && next < value.size(); ++i) {
            if (m_positions[i].literal) {
                continue;
            }
            const QChar c = value.at(next++);
            text[int(i)] = accepts(m_positions[i].character, c) ? c : m_blank;
        }
        return text;
    }

    int valueIndex = 0;
    std::size_t start = 0;
    while (start < m_positions.size()) {
        if (m_positions[start].literal) {
            if (valueIndex < value.size() && value.at(valueIndex) == m_positions[start].character) {
                ++valueIndex;
            }
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < m_positions.size() && !m_positions[end].literal) {
            ++end;
        }
        // The last section takes the rest; a NUL literal is a stop like any other character.
        const bool last = end == m_positions.size();
        const QChar stop = last ? QChar() : m_positions[end].character;
        QString piece;
        while (valueIndex < value.size() && (last || value.at(valueIndex) != stop)) {
            piece += value.at(valueIndex++);
        }
        const int width = int(end - start);
        // Characters beyond the section's width are cut after being read, so the next section
        // still starts at its literal. For "9:30" in "!90:00;1; " the first piece is "9", with
        // width 2 and offset 1, which leads to " 9:30".
        piece = piece.left(width);
        const int offset = m_leadingBlanks ? width - int(piece.size()) : 0;
        for (int k = 0; k < piece.size(); ++k) {
            const std::size_t position = start + std::size_t(offset + k);
            const QChar c = piece.at(k);
            text[int(position)] = accepts(m_positions[position].character, c) ? c : m_blank;
        }
        start = end;
    }
    return text;
}

// A space counts as empty even when the blank is another character, and gaps close up: " 9:30"
// gives "9:30", or "930" when the mask does not save literals.
QString EditMask::value(const QString &editText) const
{
    QString result;
    for (std::size_t i = 0; i < m_positions.size(); ++i) {
        const QChar c = int(i) < editText.size() ? editText.at(int(i)) : m_blank;
        if (m_positions[i].literal) {
            if (m_saveLiterals) {
                result += m_positions[i].character;
            }
        } else if (c != m_blank && c != QLatin1Char(' ')) {
            result += c;
        }
    }
    return result;
}

// Literals are not marked required, and a text shorter than the mask counts as blank from its end
// on. " 9:30" is complete under "!90:00;1; " because its empty first position is an optional 9.
bool EditMask::isComplete(const QString &editText) const
{
    for (std::size_t i = 0; i < m_positions.size(); ++i) {
        const QChar c = int(i) < editText.size() ? editText.at(int(i)) : m_blank;
        if (m_positions[i].required && (c == m_blank || c == QLatin1Char(' '))) {
            return false;
        }
    }
    return true;
}

} // namespace tk
