#include "toolkit/ui/uidbcontrols.h"

#include "toolkit/db/datetime.h"
#include "toolkit/db/format.h"
#include "toolkit/db/query.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QRadioButton>

#include <limits>

namespace tk {

namespace {

// Keys that change the text of an edit: printable text, deletions, cut and paste.
bool changesText(const QKeyEvent *event)
{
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

// 0100-01-01; QDate's (y, m, d) constructor is not constexpr.
constexpr QDate NullDate = QDate::fromJulianDay(1757585);

} // namespace

// ---- DBEdit

DBEdit::DBEdit(QWidget *parent)
    : Guarded<QLineEdit>(parent)
{
    m_link.onDataChange = [this] { showField(); };
    m_link.onUpdateData = [this] { field()->setText(textForField()); };
    connect(this, &QLineEdit::textEdited, &m_link, &FieldLink::modified);
}

void DBEdit::setReadOnly(bool readOnly)
{
    m_link.setReadOnly(readOnly);
    QLineEdit::setReadOnly(readOnly);
}

void DBEdit::showField()
{
    Field *bound = field();
    if (!bound) {
        showText(QString());
        return;
    }
    showText(hasFocus() && m_link.canModify() ? bound->text() : bound->displayText());
}

void DBEdit::showText(const QString &value)
{
    if (text() != value) {
        setText(value);
    }
}

void DBEdit::keyPressEvent(QKeyEvent *event)
{
    if (changesText(event) && !m_link.edit()) {
        event->accept();
        return;
    }
    Guarded<QLineEdit>::keyPressEvent(event);
}

void DBEdit::focusInEvent(QFocusEvent *event)
{
    Guarded<QLineEdit>::focusInEvent(event);
    if (!m_link.isModified()) {
        showField();
    }
    emit entered();
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    Guarded<QLineEdit>::focusOutEvent(event);
    if (!leavesTheControl(event)) {
        return;
    }
    try {
        m_link.updateRecord();
    } catch (...) {
        // The text stays for the user to correct; the edit takes the focus back.
        QMetaObject::invokeMethod(
            this,
            [this] {
                setFocus();
                selectAll();
            },
            Qt::QueuedConnection);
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
    m_link.onDataChange = [this] {
        Field *bound = field();
        setText(bound ? bound->displayText() : QString());
    };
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

void DBCheckBox::showState(Qt::CheckState state)
{
    if (checkState() == state) {
        return;
    }
    setCheckState(state);
    emit onClick();
}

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
    connect(this, &QComboBox::activated, this, guarded([this](int index) { choose(index); }));
}

void DBComboBox::setItems(const QStringList &items)
{
    const QSignalBlocker blocker(this);
    clear();
    addItems(items);
    showField();
}

void DBComboBox::setTypingAllowed(bool allowed)
{
    if (allowed == isEditable()) {
        return;
    }
    setEditable(allowed);
    if (allowed) {
        setInsertPolicy(QComboBox::NoInsert);
        m_link.onUpdateData = [this] { field()->setAsString(currentText()); };
        connect(lineEdit(), &QLineEdit::textEdited, this, guarded([this] {
            if (m_link.edit()) {
                m_link.modified();
            } else {
                m_link.reset();
            }
        }));
    } else {
        m_link.onUpdateData = nullptr;
    }
    showField();
}

void DBComboBox::showField()
{
    const QSignalBlocker blocker(this);
    Field *bound = field();
    setCurrentIndex(bound ? findText(bound->text()) : -1);
    if (isEditable()) {
        lineEdit()->setMaxLength(bound && bound->size() > 0 ? bound->size() : 32767);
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
    return index >= 0 && index < m_keys.size() ? m_keys.at(index) : Variant();
}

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
    m_columns = std::max(1, columns);
    relayout();
}

void DBRadioGroup::relayout()
{
    // Items run down each column first, as in the original.
    const int perColumn = std::max(1, int((m_buttons.size() + m_columns - 1) / m_columns));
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

void DBRadioGroup::setItemIndex(int index)
{
    const int before = m_index;
    m_index = button(index) ? index : -1;
    m_showing = true;
    if (QRadioButton *target = button(index)) {
        target->setChecked(true);
    } else if (m_group->checkedButton()) {
        m_group->setExclusive(false);
        m_group->checkedButton()->setChecked(false);
        m_group->setExclusive(true);
    }
    m_showing = false;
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
    if (!m_link.edit()) {
        showField();
        return;
    }
    field()->setAsString(valueOf(index));
    showField();
}

// ---- DBMemo

DBMemo::DBMemo(QWidget *parent)
    : Guarded<QPlainTextEdit>(parent)
{
    setTabChangesFocus(true);
    m_link.onDataChange = [this] { showField(); };
    m_link.onUpdateData = [this] { field()->setAsString(toPlainText()); };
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

void DBMemo::setReadOnly(bool readOnly)
{
    m_link.setReadOnly(readOnly);
    QPlainTextEdit::setReadOnly(readOnly);
}

void DBMemo::showField()
{
    Field *bound = field();
    const QString text = bound ? bound->asString() : QString();
    if (toPlainText() != text) {
        m_showing = true;
        setPlainText(text);
        m_showing = false;
    }
}

void DBMemo::enforceLength()
{
    if (m_maxLength > 0 && toPlainText().size() > m_maxLength) {
        m_showing = true;
        QTextCursor cursor = textCursor();
        const int position = std::min(int(cursor.position()), m_maxLength);
        setPlainText(toPlainText().left(m_maxLength));
        cursor = textCursor();
        cursor.setPosition(position);
        setTextCursor(cursor);
        m_showing = false;
    }
}

void DBMemo::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if ((changesText(event) || enter) && !m_link.edit()) {
        event->accept();
        return;
    }
    if (m_maxLength > 0 && (enter || (!event->text().isEmpty() && event->text().at(0).isPrint()))
        && !textCursor().hasSelection() && toPlainText().size() >= m_maxLength) {
        event->accept();
        return;
    }
    Guarded<QPlainTextEdit>::keyPressEvent(event);
}

void DBMemo::insertFromMimeData(const QMimeData *source)
{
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
    if (displayText() != shown) {
        setText(shown);
    }
}

// ---- DBDateEdit

DBDateEdit::DBDateEdit(QWidget *parent)
    : Guarded<QDateEdit>(parent)
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    setMinimumDate(NullDate);
    setSpecialValueText(QStringLiteral(" "));
    setDate(NullDate);
    m_link.onDataChange = [this] { showField(); };
    m_link.onUpdateData = [this] {
        if (isNull()) {
            field()->clear();
        } else {
            field()->setAsDateTime(fromQDate(date()));
        }
    };
    connect(this, &QDateEdit::dateChanged, this, guarded([this] {
        if (m_showing) {
            return;
        }
        if (!m_link.edit()) {
            showField();
            return;
        }
        m_link.modified();
    }));
}

void DBDateEdit::clearDate()
{
    setDate(NullDate);
}

void DBDateEdit::showField()
{
    Field *bound = field();
    m_showing = true;
    setDate(bound && !bound->isNull() ? toQDate(dateOf(bound->asDateTime())) : NullDate);
    m_showing = false;
}

void DBDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (changesChoice(event) && !m_link.edit()) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete && (isNull() || lineEdit()->selectedText() == lineEdit()->text())) {
        clearDate();
        event->accept();
        return;
    }
    if (isNull() && !event->text().isEmpty() && event->text().at(0).isDigit()) {
        // Typing into an empty date starts from today, as the original's editor did.
        setDate(QDate::currentDate());
        setSelectedSection(QDateTimeEdit::DaySection);
    }
    Guarded<QDateEdit>::keyPressEvent(event);
}

void DBDateEdit::focusOutEvent(QFocusEvent *event)
{
    Guarded<QDateEdit>::focusOutEvent(event);
    if (!leavesTheControl(event)) {
        return;
    }
    m_link.updateRecord();
    emit exited();
}

// ---- DBSpinEdit

DBSpinEdit::DBSpinEdit(QWidget *parent)
    : Guarded<QSpinBox>(parent)
{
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
    setRange(minimum - 1, maximum);
    m_showing = false;
    showField();
}

void DBSpinEdit::showField()
{
    Field *bound = field();
    m_showing = true;
    setValue(bound && !bound->isNull() ? bound->asInteger() : minimum());
    m_showing = false;
}

void DBSpinEdit::keyPressEvent(QKeyEvent *event)
{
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

void DBNumericEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        const QChar decimal = formatSettings().decimalSeparator;
        QChar c = typed.at(0);
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            c = decimal;
        }
        QString after = text();
        after.replace(selectionStart() >= 0 ? selectionStart() : cursorPosition(), selectedText().size(), c);
        if (selectionStart() < 0) {
            after = text();
            after.insert(cursorPosition(), c);
        }
        const int point = after.indexOf(decimal);
        const bool valid = (c.isDigit() || c == decimal || c == QLatin1Char('-'))
                           && after.count(decimal) <= 1 && after.lastIndexOf(QLatin1Char('-')) <= 0
                           && (point < 0 || (m_decimals > 0 && after.size() - point - 1 <= m_decimals));
        if (!valid) {
            event->accept();
            return;
        }
        if (c != typed.at(0)) {
            if (!m_link.edit()) {
                event->accept();
                return;
            }
            insert(QString(c));
            m_link.modified();
            event->accept();
            return;
        }
    }
    DBEdit::keyPressEvent(event);
}

} // namespace tk
