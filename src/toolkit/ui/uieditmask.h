#pragma once

#include <QString>

#include <vector>

namespace tk {

// An edit mask in the original platform's notation: "mask;save literals;blank", e.g. the
// reservation hour "!90:00;1; ". Mask characters: 0 digit, 9 optional digit, # optional
// digit or sign, L/l letter, A/a letter or digit, C/c any character (upper case required,
// lower case optional), > and < case conversion, \ escapes the next character, ! puts the
// blanks of a partly filled section in front. Everything else is a literal that stays in
// place ("/" and ":" included).
class EditMask
{
public:
    EditMask() = default;
    explicit EditMask(const QString &mask);

    bool isEmpty() const { return m_positions.empty(); }
    QString mask() const { return m_mask; }
    bool savesLiterals() const { return m_saveLiterals; }
    QChar blank() const { return m_blank; }
    bool leadingBlanks() const { return m_leadingBlanks; }
    int length() const { return int(m_positions.size()); }

    // The text shown for a stored value: every position filled, blanks as the blank
    // character. Null and empty values show only the literals.
    QString editText(const QString &value) const;
    // The value an edit text stands for: blanks dropped, literals kept when the mask saves
    // them. An untouched "!90:00;1; " gives ":".
    QString value(const QString &editText) const;
    // True when every required position holds a character.
    bool isComplete(const QString &editText) const;
    // The same mask in QLineEdit::inputMask notation, for typing.
    QString qtInputMask() const;

private:
    struct Position
    {
        bool literal = false;
        QChar character;  // the literal, or the mask character
        bool required = false;
    };

    QString m_mask;
    std::vector<Position> m_positions;
    bool m_saveLiterals = true;
    QChar m_blank = QLatin1Char('_');
    bool m_leadingBlanks = false;
    QString m_qtMask;
};

} // namespace tk
