/*
 * Widgets for forms, in which a widget shows one field of a dataset through its m_link. Data comes
 * in through the link's onDataChange, which redraws the widget from the field, and typed content
 * goes back through onUpdateData when the link's updateRecord() runs, mainly as the focus leaves.
 * Check boxes, radio buttons and picked list items skip that second step and write the field at
 * once. Before a user's change is let through, the control asks m_link.edit(); on a refusal the
 * key is swallowed or the display is put back. Content set from the field must not pass for user
 * input, so the code relies on signals that only user actions raise, blocks signals, or raises
 * m_showing.
 */
#include "toolkit/ui/uidbcontrols.h"

#include "toolkit/i18n/mensagens.h"

#include "toolkit/db/datetime.h"
#include "toolkit/db/format.h"
#include "toolkit/db/query.h"

#include <QAction>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace tk {

namespace {

// Keys that change the text of an edit: printable text, deletions, cut and paste.
bool changesText(const QKeyEvent *event)
{
    // These shortcuts are tested first because they arrive with Ctrl held, which the last test of
    // this function rejects.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    const QString text = event->text();
    // A shortcut can carry text of its own, so the modifiers are tested too: Ctrl+C must not put
    // the record into edit.
    return !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// Another window taking the focus (a message box, a search dialog, another application) or a
// popup opening does not leave the control: the user has not moved on, so the typed text is
// neither written nor checked, and the exit handlers (which may show messages themselves) wait
// until the user moves to another control.
bool leavesTheControl(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

// Keys that change the choice of a combo box or spin edit.
bool changesChoice(const QKeyEvent *event)
{
    // The arrows, paging keys, Home and End move the choice or value without typing any text, so
    // changesText() alone would miss them; F4 opens a combo box's list.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_F4:
        return true;
    default:
        return changesText(event);
    }
}

// QLineEdit's own maximum, which stands for no limit.
constexpr int NoLengthLimit = 32767;

// The most characters a control takes for its field: the column's declared width, since a
// longer text fails the whole save, narrowed by the control's own limit when it has one (> 0).
int lengthLimit(const Field *bound, int own = 0)
{
    // A size of 0 or less counts as undeclared. A column of 40 with an own limit of 20 gives 20,
    // the same column with an own limit of 60 stays at 40, and with neither the result is
    // NoLengthLimit.
    int limit = bound && bound->size() > 0 ? std::min(bound->size(), NoLengthLimit) : NoLengthLimit;
    if (own > 0) {
        limit = std::min(limit, own);
    }
    return limit;
}

// The decimals a numeric field keeps: none for whole-number kinds and NUMBER(p) columns, the
// declared scale of NUMBER(p,s), -1 (any) for a plain NUMBER.
int decimalsOf(const Field &bound)
{
    switch (bound.dataType()) {
    case DataType::Float:
    case DataType::Currency:
    case DataType::BCD:
        return bound.scale();
    default:
        return 0;
    }
}

// ASCII digits only; QChar::isDigit() would also accept the digits of other scripts.
bool isPlainDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A number as a user types it: an optional minus, whole digits and, where decimals are allowed,
// the decimal separator of the settings and the decimals; '.' and ',' typed are read as that
// separator. Leading zeros do not count against the whole digits. -1 means any number of them.
class NumberValidator : public QValidator
{
public:
    NumberValidator(int integerDigits, int decimals, QObject *parent)
        : QValidator(parent)
        , m_integerDigits(integerDigits)
        , m_decimals(decimals)
    {
    }

    // The scan walks over the minus, the whole digits, the separator and the decimals, and
    // whatever it cannot consume makes the input Invalid. With 3 whole digits and 2 decimals,
    // "-0012,50" (comma as separator) counts 2 and 2 and is accepted, while "1234" is refused. The
    // input is rewritten in place, so a typed '.' turns into the separator in the edit itself.
    State validate(QString &input, int &) const override
    {
        const QChar separator = formatSettings().decimalSeparator;
        // Without decimals the '.' and ',' are left alone and stop the scan, so "1.5" is Invalid
        // in a whole-number field.
        if (m_decimals != 0) {
            for (QChar &c : input) {
                if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
                    c = separator;
                }
            }
        }
        const qsizetype n = input.size();
        qsizetype i = 0;
        if (i < n && input.at(i) == QLatin1Char('-')) {
            ++i;
        }
        int whole = 0;
        bool significant = false;
        for (; i < n && isPlainDigit(input.at(i)); ++i) {
            significant = significant || input.at(i) != QLatin1Char('0');
            whole += significant ? 1 : 0;
        }
        // Needed beside the whole count, which stays 0 for "0" as well as for "-" or empty input.
        // When no digit was read, the character before i is the minus or does not exist.
        const bool anyWhole = i > 0 && isPlainDigit(input.at(i - 1));
        int fraction = 0;
        if (i < n && m_decimals != 0 && input.at(i) == separator) {
            for (++i; i < n && isPlainDigit(input.at(i)); ++i) {
                ++fraction;
            }
        }
        if (i != n || (m_integerDigits >= 0 && whole > m_integerDigits) || (m_decimals >= 0 && fraction > m_decimals)) {
            return Invalid;
        }
        // Empty input is Acceptable so that a field can be cleared. A lone "-" or separator is
        // Intermediate: not yet a number, but typing may go on from it.
        return anyWhole || fraction > 0 || n == 0 ? Acceptable : Intermediate;
    }

    int integerDigits() const { return m_integerDigits; }
    int decimals() const { return m_decimals; }

private:
    int m_integerDigits;
    int m_decimals;
};

// The date edit's typing mask: two digits, two digits, four digits, each optional so that a
// partly typed date can be told apart from an empty one.
const QString &dateMask()
{
    // In a Qt mask '0' permits a digit without requiring one, and the part after ';' is the
    // character shown for blanks, which readDate() and typedText() take out again.
    static const QString mask = QStringLiteral("00/00/0000;_");
    return mask;
}

// Empty and NotADate are kept apart because a date edit clears its field for the first and raises
// an error for the second.
enum class DateReading { Empty, Date, NotADate };

// The date a date edit's text stands for. Sections are day, month and year; a section may be
// short ("1/4/24" typed with its slashes); a two-digit year is read as the toolkit reads one
// (below 50 in this century), a missing one as this year.
DateReading readDate(const QString &shown, QDate *date)
{
    // The text may come with the mask's blanks or without a mask at all. "1_/4_/24__" becomes the
    // sections "1", "4" and "24", read as 1 April 2024.
    QString text = shown;
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    const QStringList parts = text.split(QLatin1Char('/'));
    QStringList sections;
    for (const QString &part : parts) {
        sections << part.trimmed();
    }
    // An untouched mask gives three empty sections, so the joined text is tested rather than the
    // number of sections.
    if (sections.join(QString()).isEmpty()) {
        return DateReading::Empty;
    }
    if (sections.size() != 3) {
        return DateReading::NotADate;
    }
    // The digits are checked one by one because toInt() would also take a sign. An empty section
    // fails, which makes day and month compulsory, and the value is written only on success.
    const auto number = [](const QString &section, int maxDigits, int *value) {
        if (section.isEmpty() || section.size() > maxDigits) {
            return false;
        }
        for (const QChar c : section) {
            if (!isPlainDigit(c)) {
                return false;
            }
        }
        *value = section.toInt();
        return true;
    };
    int day = 0;
    int month = 0;
    // Stands when the year section is empty, so "31/12/" is read as the last day of this year.
    int year = QDate::currentDate().year();
    if (!number(sections.at(0), 2, &day) || !number(sections.at(1), 2, &month)) {
        return DateReading::NotADate;
    }
    const QString &yearText = sections.at(2);
    if (!yearText.isEmpty()) {
        // One or three digits are taken as an unfinished year and refused.
        if ((yearText.size() != 2 && yearText.size() != 4) || !number(yearText, 4, &year)) {
            return DateReading::NotADate;
        }
        // The number of digits typed decides, not the value: "24" gives 2024 and "75" gives 1975.
        if (yearText.size() == 2) {
            year += year < 50 ? 2000 : 1900;
        } else if (year < 1000) {
            // "0024" is a slip of the keyboard, not a day of the first millennium.
            return DateReading::NotADate;
        }
    }
    // QDate turns impossible days such as 31/02 into an invalid date. The caller's date is written
    // only when the result is DateReading::Date.
    const QDate read(year, month, day);
    if (!read.isValid()) {
        return DateReading::NotADate;
    }
    *date = read;
    return DateReading::Date;
}

} // namespace

// ---- DBEdit

DBEdit::DBEdit(QWidget *parent)
    : Guarded<QLineEdit>(parent)
{
    m_link.onDataChange = [this] { showField(); };
    m_link.onUpdateData = [this] { field()->setText(textForField()); };
    // textEdited is raised by the user's typing and not by setText(), so showing a field's value
    // does not mark the link as modified.
    connect(this, &QLineEdit::textEdited, &m_link, &FieldLink::modified);
    connect(this, &QLineEdit::textEdited, this, [this] { m_refusedOnLeaving = false; });
}

// QLineEdit::setReadOnly is not virtual, so a call through a QLineEdit pointer changes the widget
// but leaves the link untold.
void DBEdit::setReadOnly(bool readOnly)
{
    m_link.setReadOnly(readOnly);
    QLineEdit::setReadOnly(readOnly);
}

void DBEdit::setMaxLength(int length)
{
    // Zero or a negative length lifts the control's own limit; the column's width still applies,
    // since followField() combines the two.
    m_ownMaxLength = std::max(0, length);
    followField(field());
}

// Fits the length limit and the number validator to the bound field. A null field lifts the
// column's limit and removes the validator.
void DBEdit::followField(const Field *bound)
{
    const int limit = lengthLimit(bound, m_ownMaxLength);
    if (maxLength() != limit) {
        // The qualified call matters: DBEdit::setMaxLength would overwrite the control's own limit
        // and call this method again without end.
        QLineEdit::setMaxLength(limit);
    }
    // A mask decides by itself what each position takes.
    const bool numeric = bound && isNumericType(bound->dataType()) && inputMask().isEmpty();
    int integerDigits = -1;
    int decimals = -1;
    if (numeric) {
        decimals = decimalsOf(*bound);
        const int own = decimalsAllowed();
        // The control can only narrow what the field keeps. With a scale of 2, an own limit of 1
        // gives 1 and one of 4 leaves 2; a field that takes any number of decimals (-1) adopts the
        // own limit.
        if (own >= 0 && (decimals < 0 || own < decimals)) {
            decimals = own;
        }
        // A precision of 10 with a scale of 2 leaves 8 whole digits. A scale larger than the
        // precision is held at 0, and without a declared precision and scale the whole digits stay
        // unlimited.
        if (bound->precision() > 0 && bound->scale() >= 0) {
            integerDigits = std::max(0, bound->precision() - bound->scale());
        }
    }
    // showField() comes through here at each data change, so the validator is replaced only when
    // its rules differ.
    if (numeric == m_numeric && integerDigits == m_integerDigits && decimals == m_decimals) {
        return;
    }
    m_numeric = numeric;
    m_integerDigits = integerDigits;
    m_decimals = decimals;
    // QLineEdit does not own its validator, so replaced ones would pile up as children of the edit
    // until it is destroyed. The cast limits the deletion to validators made here; one of another
    // type is replaced but left alive, and deleting null does nothing.
    const auto *previous = dynamic_cast<const NumberValidator *>(validator());
    setValidator(numeric ? new NumberValidator(integerDigits, decimals, this) : nullptr);
    delete previous;
}

// While the user can type, the field's plain text is shown; otherwise its formatted display text.
// Subclasses override this to show something else.
QString DBEdit::fieldText(const Field &bound, bool editing) const
{
    return editing ? bound.text() : bound.displayText();
}

void DBEdit::showField()
{
    Field *bound = field();
    // Must precede showText(): QLineEdit cuts a text to the maximum in force, so the previous
    // field's limit could shorten the new value.
    followField(bound);
    if (!bound) {
        showText(QString());
        return;
    }
    // Focus alone is not enough: an edit that cannot be modified keeps the formatted text.
    showText(fieldText(*bound, hasFocus() && m_link.canModify()));
}

void DBEdit::showText(const QString &value)
{
    // Setting an equal text would still move the cursor to the end and drop the selection and the
    // undo history.
    if (text() != value) {
        setText(value);
    }
}

// A key passes two gates: printable text is first tried out on a copy of the content, then any key
// that changes the text needs the record in edit. Arrows and copying pass without either.
void DBEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        && inputMask().isEmpty()) {
        // A key the edit would refuse anyway (a letter in a number, a character past the
        // column's width) leaves the record as it is, without entering edit.
        QString after = text();
        int position = cursorPosition();
        // Typing replaces the selection, so it is removed from the copy first: with "34" selected
        // in "1234", a typed 5 is judged as "125".
        if (hasSelectedText()) {
            position = selectionStart();
            after.remove(position, selectedText().size());
        }
        after.insert(position, typed);
        position += int(typed.size());
        // Only Invalid refuses the key. Intermediate has to pass, or a minus could never be typed
        // as the first character. The validator may rewrite its input, which here touches just the
        // copy.
        const bool refused = after.size() > maxLength()
                             || (validator() && validator()->validate(after, position) == QValidator::Invalid);
        if (refused) {
            event->accept();
            return;
        }
    }
    // Comes after the trial, so a key refused there never reaches edit(). Accepting the event
    // keeps the key from travelling on to the parent widget.
    if (changesText(event) && !m_link.edit()) {
        event->accept();
        return;
    }
    Guarded<QLineEdit>::keyPressEvent(event);
}

void DBEdit::focusInEvent(QFocusEvent *event)
{
    Guarded<QLineEdit>::focusInEvent(event);
    // Swaps the formatted text for the plain one. Text still waiting to be written, as after a
    // return from another window, is kept, since a redraw would wipe it.
    if (!m_link.isModified()) {
        showField();
    }
    emit entered();
}

// Writes the typed text to the field, then goes back to the formatted display. The exited signal
// comes last and is sent only if the write succeeded, so its handlers find the field up to date.
void DBEdit::focusOutEvent(QFocusEvent *event)
{
    Guarded<QLineEdit>::focusOutEvent(event);
    if (!leavesTheControl(event)) {
        return;
    }
    m_refusedOnLeaving = false;
    try {
        m_link.updateRecord();
    } catch (...) {
        // The text stays for the user to correct; the edit takes the focus back.
        m_refusedOnLeaving = true;
        // Queued because the focus is still on its way to the next widget; taking it back inside
        // this event would interfere with that move.
        QMetaObject::invokeMethod(
            this,
            [this] {
                setFocus();
                selectAll();
            },
            Qt::QueuedConnection);
        // Passed on so that the error is still reported; the redraw and the exited signal below
        // are skipped.
        throw;
    }
    if (!m_link.isModified()) {
        showField();
    }
    emit exited();
}

// ---- DBLabel

DBLabel::DBLabel(QWidget *parent)
    : Guarded<QLabel>(parent)
{
    // QLabel guesses the format by default, and a value that looks like markup would be rendered
    // instead of shown as it is.
    setTextFormat(Qt::PlainText);
    m_link.onDataChange = [this] {
        Field *bound = field();
        setText(bound ? bound->displayText() : QString());
    };
}

void DBLabel::setHighlight(const QColor &color)
{
    m_highlight = color;
    QPalette colours = palette();
    // Only the enabled groups: the disabled one keeps the inherited greyed text.
    colours.setColor(QPalette::Active, QPalette::WindowText, color);
    colours.setColor(QPalette::Inactive, QPalette::WindowText, color);
    setPalette(colours);
    showHighlight();
}

void DBLabel::showHighlight()
{
    if (!m_highlight.isValid()) {
        return;
    }
    QFont weight = font();
    // The highlight is bold only while the label is enabled. Changing the font raises a font
    // change and not an enabled change, so changeEvent() does not loop.
    weight.setBold(isEnabled());
    setFont(weight);
}

// Lets a layout shrink the label to a few characters instead of the whole text; paintEvent() then
// cuts it with an ellipsis. The smaller of both widths is used, so a short text asks for no more
// than it needs.
QSize DBLabel::minimumSizeHint() const
{
    const QSize whole = Guarded<QLabel>::minimumSizeHint();
    if (wordWrap()) {
        return whole;
    }
    const QMargins frame = contentsMargins();
    const int few = fontMetrics().horizontalAdvance(QStringLiteral("MMM…"));
    return {std::min(whole.width(), few + frame.left() + frame.right() + 2 * margin()), whole.height()};
}

// Shared by elided() and paintEvent(), so the test for a cut text and the drawing of it use the
// same width.
QRect DBLabel::textArea() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

bool DBLabel::elided() const
{
    return !wordWrap() && fontMetrics().horizontalAdvance(text()) > textArea().width();
}

// A cut text is shown in full as the tooltip, unless the label has a tooltip of its own. When
// everything fits, a tooltip still on screen is hidden.
bool DBLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (elided()) {
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return Guarded<QLabel>::event(event);
}

void DBLabel::changeEvent(QEvent *event)
{
    Guarded<QLabel>::changeEvent(event);
    // Also arrives when a parent is enabled or disabled, so the bold follows the whole form.
    if (event->type() == QEvent::EnabledChange) {
        showHighlight();
    }
}

// QLabel would clip a long text without a sign of it, so a cut text is drawn here with its frame,
// alignment and palette. Text that fits is left to QLabel.
void DBLabel::paintEvent(QPaintEvent *event)
{
    if (!elided()) {
        Guarded<QLabel>::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = textArea();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}

// ---- DBCheckBox

DBCheckBox::DBCheckBox(QWidget *parent)
    : DBCheckBox(QString(), parent)
{
}

DBCheckBox::DBCheckBox(const QString &caption, QWidget *parent)
    : Guarded<QCheckBox>(caption, parent)
{
    setCheckState(Qt::Unchecked);
    m_link.onDataChange = [this] { showField(); };
}

// The same field value can mean another state under the new setting, so the box is drawn again.
void DBCheckBox::setValueChecked(const QString &value)
{
    m_valueChecked = value;
    showField();
}

void DBCheckBox::setValueUnchecked(const QString &value)
{
    m_valueUnchecked = value;
    showField();
}

// The comparison ignores case: with "S" as the ticked value, a field holding "s" shows ticked.
void DBCheckBox::showField()
{
    Field *bound = field();
    if (!bound) {
        showState(Qt::Unchecked);
        return;
    }
    // A null, or a value that is not the ticked one, shows clear: the screens count a null
    // yes/no column as 0.
    const bool ticked = !bound->isNull() && bound->text().compare(m_valueChecked, Qt::CaseInsensitive) == 0;
    showState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Announces each change of state, including one caused by moving to another record. The early
// return keeps repeated redraws of the same state silent.
void DBCheckBox::showState(Qt::CheckState state)
{
    if (checkState() == state) {
        return;
    }
    setCheckState(state);
    emit onClick();
}

// Qt calls this for a click or the space bar. The box does not flip by itself: the new value goes
// to the field, and showField() then shows what the field holds. If edit() is refused, the tick
// stays as it was.
void DBCheckBox::nextCheckState()
{
    if (!m_link.edit()) {
        return;
    }
    const bool tick = checkState() != Qt::Checked;
    field()->setAsString(tick ? m_valueChecked : m_valueUnchecked);
    showField();
}

// ---- DataComboBox

DataComboBox::DataComboBox(QWidget *parent)
    : Guarded<QComboBox>(parent)
{
}

// Asks canModify() and not edit(), because opening the list is not yet a change; the record enters
// edit only once an item is chosen.
void DataComboBox::keyPressEvent(QKeyEvent *event)
{
    if (changesChoice(event) && !m_link.canModify()) {
        event->accept();
        return;
    }
    Guarded<QComboBox>::keyPressEvent(event);
}

void DataComboBox::mousePressEvent(QMouseEvent *event)
{
    if (!m_link.canModify()) {
        event->accept();
        return;
    }
    Guarded<QComboBox>::mousePressEvent(event);
}

void DataComboBox::wheelEvent(QWheelEvent *event)
{
    // The wheel steps through the choices of a closed combo box, so it needs the same check as the
    // keys.
    if (!m_link.canModify()) {
        event->accept();
        return;
    }
    Guarded<QComboBox>::wheelEvent(event);
}

// ---- DBComboBox

DBComboBox::DBComboBox(QWidget *parent)
    : DataComboBox(parent)
{
    m_link.onDataChange = [this] { showField(); };
    // activated is raised by the user's choice and not by setCurrentIndex(), so showing a field
    // never writes it back.
    connect(this, &QComboBox::activated, this, guarded([this](int index) { choose(index); }));
}

void DBComboBox::setItems(const QStringList &items)
{
    // Filling an empty combo box selects its first item, and listeners would take that for a
    // change. showField() then restores the field's item.
    const QSignalBlocker blocker(this);
    clear();
    addItems(items);
    showField();
}

// setEditable() creates the inner line edit and destroys it again, so the connection to it is made
// anew each time typing is turned on and vanishes with it.
void DBComboBox::setTypingAllowed(bool allowed)
{
    if (allowed == isEditable()) {
        return;
    }
    setEditable(allowed);
    if (allowed) {
        // Otherwise Enter would add the typed text to the list.
        setInsertPolicy(QComboBox::NoInsert);
        m_link.onUpdateData = [this] { field()->setAsString(currentText()); };
        connect(lineEdit(), &QLineEdit::textEdited, this, guarded([this] {
            // textEdited arrives after the text has changed, so a refusal cannot stop the key as
            // DBEdit does and is handed to the link's reset() instead.
            if (m_link.edit()) {
                m_link.modified();
            } else {
                m_link.reset();
            }
        }));
    } else {
        // Without typing, choose() writes each choice directly and nothing is left to write on
        // leaving.
        m_link.onUpdateData = nullptr;
    }
    showField();
}

void DBComboBox::showField()
{
    const QSignalBlocker blocker(this);
    Field *bound = field();
    // A value that is not among the items gives -1 and shows no item. The index is set before the
    // edit text, because selecting an item overwrites that text.
    setCurrentIndex(bound ? findText(bound->text()) : -1);
    if (isEditable()) {
        // Set before the text, which would otherwise be cut to the previous field's width.
        lineEdit()->setMaxLength(lengthLimit(bound));
        setEditText(bound ? bound->text() : QString());
    }
}

void DBComboBox::focusOutEvent(QFocusEvent *event)
{
    DataComboBox::focusOutEvent(event);
    if (isEditable() && leavesTheControl(event)) {
        m_link.updateRecord();
    }
}

void DBComboBox::choose(int index)
{
    // Qt has already moved to the picked item by now, so a refusal has to put the field's value
    // back on display.
    if (!m_link.edit()) {
        showField();
        return;
    }
    field()->setAsString(itemText(index));
    emit changed();
}

// ---- DBLookupComboBox

DBLookupComboBox::DBLookupComboBox(QWidget *parent)
    : DataComboBox(parent)
{
    m_link.onDataChange = [this] { showField(); };
    connect(this, &QComboBox::activated, this, guarded([this](int index) { choose(index); }));
}

// The old source is disconnected first, or its changes would go on rebuilding this list. A null
// source leaves the list empty.
void DBLookupComboBox::setListSource(DataSource *source)
{
    for (const auto &connection : std::as_const(m_listConnections)) {
        disconnect(connection);
    }
    m_listConnections.clear();
    m_listSource = source;
    if (source) {
        m_listConnections << connect(source, &DataSource::dataChanged, this, [this] { rebuildList(); });
        m_listConnections << connect(source, &DataSource::rowChanged, this, [this] { rebuildList(); });
        m_listConnections << connect(source, &DataSource::rowInserted, this, [this] { rebuildList(); });
        m_listConnections << connect(source, &DataSource::rowRemoved, this, [this] { rebuildList(); });
    }
    rebuildList();
}

// This setter, setListField() and setListSource() each rebuild the list, so they can be called in
// any order and the last one completes it.
void DBLookupComboBox::setKeyField(const QString &name)
{
    m_keyField = name;
    rebuildList();
}

void DBLookupComboBox::setListField(const QString &name)
{
    m_listField = name;
    rebuildList();
}

Variant DBLookupComboBox::keyValue() const
{
    const int index = currentIndex();
    // With nothing selected, currentIndex() is -1 and the result is an empty Variant.
    return index >= 0 && index < m_keys.size() ? m_keys.at(index) : Variant();
}

// Fills m_keys and the visible items in step, so item i belongs to key i; choose() and keyValue()
// depend on that. Without an active dataset or with either field not found, the list stays empty.
void DBLookupComboBox::rebuildList()
{
    {
        const QSignalBlocker blocker(this);
        clear();
        m_keys.clear();
        Query *list = m_listSource ? m_listSource->dataSet() : nullptr;
        Field *key = list && list->isActive() ? list->findField(m_keyField) : nullptr;
        Field *shown = list && list->isActive() ? list->findField(m_listField) : nullptr;
        if (key && shown) {
            // Lookup lists are short: the whole list is read to offer every row.
            list->fetchAll();
            for (int row = 0; row < list->fetchedCount(); ++row) {
                m_keys.append(list->valueAt(row, key->index()));
                addItem(list->displayTextAt(row, shown->index()));
            }
        }
    }
    showField();
}

void DBLookupComboBox::showField()
{
    const QSignalBlocker blocker(this);
    Field *bound = field();
    int index = -1;
    // The first matching key wins when keys repeat. A null field, or a value missing from the
    // list, shows no item and leaves the field as it is.
    if (bound && !bound->isNull()) {
        const Variant value = bound->value();
        for (int i = 0; i < m_keys.size(); ++i) {
            if (m_keys.at(i) == value) {
                index = i;
                break;
            }
        }
    }
    setCurrentIndex(index);
}

void DBLookupComboBox::choose(int index)
{
    // The index is checked before edit() is called, so one that is out of range does not put the
    // record into edit.
    if (index < 0 || index >= m_keys.size() || !m_link.edit()) {
        showField();
        return;
    }
    field()->setValue(m_keys.at(index));
    emit changed();
}

// ---- DBRadioGroup

DBRadioGroup::DBRadioGroup(QWidget *parent)
    : DBRadioGroup(QString(), parent)
{
}

DBRadioGroup::DBRadioGroup(const QString &caption, QWidget *parent)
    : Guarded<QGroupBox>(caption, parent)
    , m_group(new QButtonGroup(this))
    , m_grid(new QGridLayout(this))
{
    m_link.onDataChange = [this] { showField(); };
    connect(m_group, &QButtonGroup::idClicked, this, guarded([this](int index) { choose(index); }));
}

// Captions and values are paired by position; valueOf() falls back to the caption where the values
// run short.
void DBRadioGroup::setItems(const QStringList &captions, const QStringList &values)
{
    for (QRadioButton *button : std::as_const(m_buttons)) {
        m_group->removeButton(button);
        delete button;
    }
    m_buttons.clear();
    m_values = values;
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions.at(i), this);
        // The id is the button's position, which is how idClicked can hand choose() an index.
        m_group->addButton(button, i);
        m_buttons.append(button);
    }
    relayout();
    showField();
}

QStringList DBRadioGroup::items() const
{
    QStringList captions;
    for (const QRadioButton *button : m_buttons) {
        captions.append(button->text());
    }
    return captions;
}

void DBRadioGroup::setColumns(int columns)
{
    // relayout() divides by the column count, so it must be at least 1.
    m_columns = std::max(1, columns);
    relayout();
}

void DBRadioGroup::relayout()
{
    // Items run down each column first, as in the original.
    const int perColumn = std::max(1, int((m_buttons.size() + m_columns - 1) / m_columns));
    // With 5 items in 2 columns perColumn is (5 + 2 - 1) / 2 = 3: items 0 to 2 fill the first
    // column and item 3 starts the second at row 0.
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_grid->removeWidget(m_buttons.at(i));
        m_grid->addWidget(m_buttons.at(i), i % perColumn, i / perColumn);
    }
}

QRadioButton *DBRadioGroup::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

QString DBRadioGroup::valueOf(int index) const
{
    if (index < 0 || index >= m_buttons.size()) {
        return {};
    }
    return index < m_values.size() ? m_values.at(index) : m_buttons.at(index)->text();
}

int DBRadioGroup::itemIndex() const
{
    return m_index;
}

// Moves the mark without writing the field. An index without a button clears the choice and is
// stored as -1, and changed is sent only if the stored index moved.
void DBRadioGroup::setItemIndex(int index)
{
    const int before = m_index;
    m_index = button(index) ? index : -1;
    m_showing = true;
    if (QRadioButton *target = button(index)) {
        target->setChecked(true);
    } else if (m_group->checkedButton()) {
        // An exclusive group does not let its checked button be cleared, so exclusivity is lifted
        // for that one step.
        m_group->setExclusive(false);
        m_group->checkedButton()->setChecked(false);
        m_group->setExclusive(true);
    }
    m_showing = false;
    // Sent once m_showing is down again, since choose() ignores clicks while it is up.
    if (before != m_index) {
        emit changed();
    }
}

void DBRadioGroup::showField()
{
    Field *bound = field();
    int index = -1;
    if (bound && !bound->isNull()) {
        const QString text = bound->text();
        for (int i = 0; i < m_buttons.size(); ++i) {
            if (valueOf(i) == text) {
                index = i;
                break;
            }
        }
    }
    setItemIndex(index);
}

void DBRadioGroup::choose(int index)
{
    if (m_showing) {
        return;
    }
    // The click has already moved the mark, so a refused edit calls showField() to return it to
    // the field's item.
    if (!m_link.edit()) {
        showField();
        return;
    }
    field()->setAsString(valueOf(index));
    // Brings m_index up to date from the field, which is also what sends changed after a click.
    showField();
}

// ---- DBMemo

DBMemo::DBMemo(QWidget *parent)
    : Guarded<QPlainTextEdit>(parent)
{
    // Tab moves on to the next control instead of entering a tab character.
    setTabChangesFocus(true);
    m_link.onDataChange = [this] { showField(); };
    m_link.onUpdateData = [this] { field()->setAsString(toPlainText()); };
    // Unlike QLineEdit's textEdited, textChanged also follows setPlainText(), so m_showing tells
    // the program's changes from the user's.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showing) {
            return;
        }
        enforceLength();
        m_link.modified();
    });
}

void DBMemo::setMaxLength(int length)
{
    m_maxLength = std::max(0, length);
}

int DBMemo::maxLength() const
{
    // Returns 0 for no limit, unlike lengthLimit(). A column declared at 32767 or wider counts as
    // unlimited too.
    const int limit = lengthLimit(field(), m_maxLength);
    return limit == NoLengthLimit ? 0 : limit;
}

void DBMemo::setReadOnly(bool readOnly)
{
    m_link.setReadOnly(readOnly);
    QPlainTextEdit::setReadOnly(readOnly);
}

void DBMemo::showField()
{
    Field *bound = field();
    const QString text = bound ? bound->asString() : QString();
    // Setting an equal text again would reset the cursor and the undo history.
    if (toPlainText() != text) {
        m_showing = true;
        setPlainText(text);
        m_showing = false;
    }
}

// Cuts what got past keyPressEvent(), such as a long paste. With a limit of 10, a text of 14 keeps
// its first 10 characters and a cursor at 14 moves back to 10. m_showing stays up meanwhile, or
// setPlainText() would set off the textChanged handler again.
void DBMemo::enforceLength()
{
    const int limit = maxLength();
    if (limit > 0 && toPlainText().size() > limit) {
        m_showing = true;
        QTextCursor cursor = textCursor();
        const int position = std::min(int(cursor.position()), limit);
        setPlainText(toPlainText().left(limit));
        cursor = textCursor();
        cursor.setPosition(position);
        setTextCursor(cursor);
        m_showing = false;
    }
}

void DBMemo::keyPressEvent(QKeyEvent *event)
{
    // Enter adds a line but carries no printable text, so changesText() does not report it.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if ((changesText(event) || enter) && !m_link.edit()) {
        event->accept();
        return;
    }
    const int limit = maxLength();
    // Refused up front, because enforceLength() would make room for a character typed in the
    // middle by dropping the last one. With a selection the key is let through, as it replaces
    // text.
    if (limit > 0 && (enter || (!event->text().isEmpty() && event->text().at(0).isPrint()))
        && !textCursor().hasSelection() && toPlainText().size() >= limit) {
        event->accept();
        return;
    }
    Guarded<QPlainTextEdit>::keyPressEvent(event);
}

void DBMemo::insertFromMimeData(const QMimeData *source)
{
    // Pasting from the context menu and dropping text reach the memo without a key press, so the
    // check is needed here as well.
    if (!m_link.edit()) {
        return;
    }
    Guarded<QPlainTextEdit>::insertFromMimeData(source);
}

void DBMemo::focusOutEvent(QFocusEvent *event)
{
    Guarded<QPlainTextEdit>::focusOutEvent(event);
    if (!leavesTheControl(event)) {
        return;
    }
    m_link.updateRecord();
    emit exited();
}

// ---- DBMaskEdit

DBMaskEdit::DBMaskEdit(QWidget *parent)
    : DBEdit(parent)
{
}

DBMaskEdit::DBMaskEdit(const QString &mask, QWidget *parent)
    : DBEdit(parent)
{
    setEditMask(mask);
}

// The mask is in place before showField(), which formats the value with it and, through
// followField(), removes any number validator while a mask is set.
void DBMaskEdit::setEditMask(const QString &mask)
{
    m_mask = EditMask(mask);
    setInputMask(m_mask.qtInputMask());
    showField();
}

void DBMaskEdit::showText(const QString &value)
{
    if (m_mask.isEmpty()) {
        DBEdit::showText(value);
        return;
    }
    const QString shown = m_mask.editText(value);
    // displayText() includes the mask's blanks, which text() leaves out.
    if (displayText() != shown) {
        setText(shown);
    }
}

// ---- DBDateEdit

DBDateEdit::DBDateEdit(QWidget *parent)
    : DBEdit(parent)
{
    // Replaces the handler set by DBEdit. An empty edit clears the field, and a text that is not a
    // date throws, which makes DBEdit::focusOutEvent() bring the focus back.
    m_link.onUpdateData = [this] {
        QDate day;
        switch (readDate(displayText(), &day)) {
        case DateReading::Empty:
            field()->clear();
            break;
        case DateReading::Date:
            field()->setAsDateTime(fromQDate(day));
            break;
        case DateReading::NotADate:
            throw ConvertError(traduzModelo("'%1' não é uma data válida.", typedText()));
        }
    };
    QAction *drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("calendarButton"));
    drop->setToolTip(QStringLiteral("Calendário"));
    connect(drop, &QAction::triggered, this, guarded([this] { showCalendar(); }));
}

QString DBDateEdit::typedText() const
{
    // For "12/__/____" this leaves "12//" and then "12"; an untouched mask ends up empty.
    QString typed = displayText();
    typed.remove(QLatin1Char('_'));
    // The slashes the mask shows after the last digit typed are none of the user's.
    while (!typed.isEmpty() && (typed.back() == QLatin1Char('/') || typed.back().isSpace())) {
        typed.chop(1);
    }
    return typed.trimmed();
}

// Invalid both for an empty edit and for one that cannot be read; isNull() tells the two apart.
QDate DBDateEdit::date() const
{
    QDate day;
    return readDate(displayText(), &day) == DateReading::Date ? day : QDate();
}

bool DBDateEdit::isNull() const
{
    return typedText().isEmpty();
}

// The text is the same with and without focus, since its two-digit day and month and four-digit
// year fit the typing mask.
QString DBDateEdit::fieldText(const Field &bound, bool) const
{
    if (bound.isNull()) {
        return {};
    }
    return toQDate(dateOf(bound.asDateTime())).toString(QStringLiteral("dd/MM/yyyy"));
}

void DBDateEdit::showText(const QString &value)
{
    // The mask (and its blanks) is there only while the user types.
    if (!hasFocus() && !inputMask().isEmpty()) {
        setInputMask(QString());
        setText(value);
        return;
    }
    // Under the mask text() keeps the slashes even when nothing is typed, so typedText() is what
    // can be compared with an empty value.
    if ((inputMask().isEmpty() ? text() : typedText()) != value) {
        setText(value);
    }
}

QSize DBDateEdit::sizeHint() const
{
    // A QLineEdit asks room for 17 characters; a date needs its ten, and the button.
    QSize hint = DBEdit::sizeHint();
    const QFontMetrics metrics = fontMetrics();
    hint.setWidth(hint.width() - metrics.horizontalAdvance(QLatin1Char('x')) * 17
                  + metrics.horizontalAdvance(QStringLiteral("00/00/00000")));
    return hint;
}

void DBDateEdit::focusInEvent(QFocusEvent *event)
{
    // Goes on before the base handler, whose showField() then works with the mask. On a return
    // from another window the mask is still there and stays.
    if (inputMask().isEmpty()) {
        setInputMask(dateMask());
    }
    DBEdit::focusInEvent(event);
    if (isNull()) {
        setCursorPosition(0);
    } else if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
               || event->reason() == Qt::ShortcutFocusReason) {
        // Typing after a Tab replaces the date, as in any other edit.
        selectAll();
    }
}

void DBDateEdit::mousePressEvent(QMouseEvent *event)
{
    // The base handler places the cursor at the click, so the correction has to follow it.
    DBEdit::mousePressEvent(event);
    // Typing into an empty date starts at the day, wherever the click fell.
    if (isNull()) {
        setCursorPosition(0);
    }
}

void DBDateEdit::keyPressEvent(QKeyEvent *event)
{
    // Caught before DBEdit sees the key, so merely opening the calendar does not put the record
    // into edit.
    if (event->key() == Qt::Key_F4
        || ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) && (event->modifiers() & Qt::AltModifier))) {
        event->accept();
        showCalendar();
        return;
    }
    DBEdit::keyPressEvent(event);
}

QWidget *DBDateEdit::calendarPopup() const
{
    return m_popup;
}

void DBDateEdit::showCalendar()
{
    if (m_popup || !m_link.canModify()) {
        return;
    }
    auto *calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("calendario"));
    calendar->setWindowFlags(Qt::Popup);
    // A calendar lives for one opening and is built anew the next time.
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    const QDate shown = date();
    calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    // The guarded pointer goes null when the closed calendar is deleted, and until then the
    // visibility test catches the second report. Both signals are needed: clicked for the mouse,
    // activated for Enter.
    const auto pick = guarded([this, popup = QPointer<QCalendarWidget>(calendar)](QDate day) {
        // A double click reports the day twice.
        if (!popup || !popup->isVisible()) {
            return;
        }
        popup->close();
        choose(day);
    });
    connect(calendar, &QCalendarWidget::clicked, this, pick);
    connect(calendar, &QCalendarWidget::activated, this, pick);
    // Fixes the size before the calendar is shown; the placement below depends on its height and
    // width.
    calendar->adjustSize();
    // Below the edit; above it when the screen ends first.
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen *where = screen()) {
        const QRect area = where->availableGeometry();
        // With the screen ending at 1079, an edit from 976 to 1000 and a calendar 200 high, 1200
        // is too far down, so the calendar starts at 776.
        if (at.y() + calendar->height() > area.bottom()) {
            at.setY(mapToGlobal(QPoint(0, 0)).y() - calendar->height());
        }
        // The inner max keeps the upper bound from falling below the lower one when the calendar
        // is wider than the screen, which std::clamp does not allow.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - calendar->width())));
    }
    calendar->move(at);
    m_popup = calendar;
    calendar->show();
    // leavesTheControl() ignores this reason, so a half-typed date is neither written nor refused
    // while the calendar is open.
    calendar->setFocus(Qt::PopupFocusReason);
}

void DBDateEdit::choose(const QDate &day)
{
    if (!m_link.edit()) {
        showField();
        return;
    }
    // setText() does not raise textEdited, so the link is marked as modified by hand;
    // updateRecord() then writes the date at once instead of on leaving.
    setText(day.toString(QStringLiteral("dd/MM/yyyy")));
    m_link.modified();
    m_link.updateRecord();
}

// ---- DBSpinEdit

DBSpinEdit::DBSpinEdit(QWidget *parent)
    : Guarded<QSpinBox>(parent)
{
    // QSpinBox shows this text in place of its lowest value, which gives a null field a blank
    // look.
    setSpecialValueText(QStringLiteral(" "));
    setLimits(0, std::numeric_limits<int>::max() - 1);
    m_link.onDataChange = [this] { showField(); };
    m_link.onUpdateData = [this] {
        if (isNull()) {
            field()->clear();
        } else {
            field()->setAsInteger(value());
        }
    };
    connect(this, &QSpinBox::valueChanged, this, guarded([this] {
        if (m_showing) {
            return;
        }
        // The value has already changed when this signal arrives, so a refusal restores the
        // field's value.
        if (!m_link.edit()) {
            showField();
            return;
        }
        m_link.modified();
    }));
}

void DBSpinEdit::setLimits(int minimum, int maximum)
{
    m_showing = true;
    // One step below the minimum is kept for null: limits of 1 to 10 give a range of 0 to 10 in
    // which 0 shows blank. The minimum must therefore be above the lowest int. A new range can
    // move the current value, hence m_showing.
    setRange(minimum - 1, maximum);
    m_showing = false;
    showField();
}

void DBSpinEdit::showField()
{
    Field *bound = field();
    m_showing = true;
    // A null or missing field takes the lowest value, the one shown as blank.
    setValue(bound && !bound->isNull() ? bound->asInteger() : minimum());
    m_showing = false;
}

void DBSpinEdit::keyPressEvent(QKeyEvent *event)
{
    // Asks edit() where the combo boxes ask canModify(), because these keys change the value right
    // away.
    if (changesChoice(event) && !m_link.edit()) {
        event->accept();
        return;
    }
    Guarded<QSpinBox>::keyPressEvent(event);
}

void DBSpinEdit::focusOutEvent(QFocusEvent *event)
{
    Guarded<QSpinBox>::focusOutEvent(event);
    if (!leavesTheControl(event)) {
        return;
    }
    m_link.updateRecord();
    emit exited();
}

// ---- DBNumericEdit

DBNumericEdit::DBNumericEdit(QWidget *parent)
    : DBEdit(parent)
{
    setAlignment(Qt::AlignRight);
}

void DBNumericEdit::setDecimals(int decimals)
{
    m_decimals = decimals;
    // Brings the validator up to date at once instead of at the next data change.
    followField(field());
}

} // namespace tk
