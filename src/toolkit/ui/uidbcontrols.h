#pragma once

#include "toolkit/ui/uieditmask.h"
#include "toolkit/ui/uifieldlink.h"
#include "toolkit/ui/uiguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace tk {

class DataSource;
class Field;

// Data-aware controls. Each shows one field of its data source's current record, follows it
// as the record or the value changes, and writes what the user enters back into the field
// (a null field shows empty). While the dataset browses, the first change the user makes puts
// it in edit when the data source edits automatically; otherwise the change is refused.
// Every event of a control runs under tk::guard().

#define TK_DATA_AWARE                                                                                     \
public:                                                                                                   \
    DataSource *dataSource() const { return m_link.dataSource(); }                                       \
    void setDataSource(DataSource *source) { m_link.setDataSource(source); }                             \
    QString dataField() const { return m_link.fieldName(); }                                             \
    void setDataField(const QString &name) { m_link.setFieldName(name); }                                \
    Field *field() const { return m_link.field(); }                                                       \
    FieldLink &link() { return m_link; }                                                                  \
                                                                                                          \
protected:                                                                                                \
    FieldLink m_link;

// Text edit (TDBEdit). Leaving it writes the typed text, then emits exited(); a text the
// field refuses keeps the focus in the edit and reaches the error handler.
// The field shapes what can be typed: a text column takes at most its declared width (a longer
// text would fail the whole save), a numeric one only a number that fits its digits, with the
// decimal comma where the column has decimals ('.' is read as the comma).
class DBEdit : public Guarded<QLineEdit>
{
    Q_OBJECT
    TK_DATA_AWARE

public:
    explicit DBEdit(QWidget *parent = nullptr);
    void setReadOnly(bool readOnly);
    // A limit of the control's own, besides the field's width; 0 for none. maxLength() gives
    // the one in force.
    void setMaxLength(int length);
    // The last time the edit was left, the field refused its text (and the refusal went to the
    // error handler); the text has not changed since.
    bool refusedOnLeaving() const { return m_refusedOnLeaving; }

signals:
    void entered();
    void exited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showField();
    // The text that shows the field: the edit form while the user may change it, else the
    // display form.
    virtual QString fieldText(const Field &bound, bool editing) const;
    virtual QString textForField() const { return text(); }
    virtual void showText(const QString &value);
    // The most decimals the control itself takes in a number; -1 for as many as the field has.
    virtual int decimalsAllowed() const { return -1; }
    // Takes the length limit and the number validator the field calls for.
    void followField(const Field *bound);

private:
    int m_ownMaxLength = 0;
    bool m_refusedOnLeaving = false;
    int m_integerDigits = -1;  // the shape the number validator was made for
    int m_decimals = -1;
    bool m_numeric = false;
};

// Read-only text of a field (TDBText): the field's display text, as plain text.
// What it shows is data, and data must not size the screen: the label asks for the room its
// text needs but settles for little, cutting the text with "…" (whole in its tool tip).
class DBLabel : public Guarded<QLabel>
{
    Q_OBJECT
    TK_DATA_AWARE

public:
    explicit DBLabel(QWidget *parent = nullptr);

    // The look of the description shown beside a code: this colour, bold. A disabled label
    // drops it for the style's greyed text, as any disabled control does.
    void setHighlight(const QColor &color);
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textArea() const;
    bool elided() const;
    void showHighlight();

    QColor m_highlight;
};

// Check box (TDBCheckBox). Ticked writes valueChecked ("1"), cleared valueUnchecked ("0").
// onClick() runs when the user clicks it and also whenever the value under it changes its
// state (a record loaded, a column set by code), as the original's click handler did.
class DBCheckBox : public Guarded<QCheckBox>
{
    Q_OBJECT
    TK_DATA_AWARE

public:
    explicit DBCheckBox(QWidget *parent = nullptr);
    explicit DBCheckBox(const QString &caption, QWidget *parent = nullptr);

    QString valueChecked() const { return m_valueChecked; }
    void setValueChecked(const QString &value);
    QString valueUnchecked() const { return m_valueUnchecked; }
    void setValueUnchecked(const QString &value);
    void setReadOnly(bool readOnly) { m_link.setReadOnly(readOnly); }

signals:
    void onClick();

protected:
    void nextCheckState() override;

private:
    void showField();
    void showState(Qt::CheckState state);

    QString m_valueChecked = QStringLiteral("1");
    QString m_valueUnchecked = QStringLiteral("0");
};

// The base of the combo boxes bound to a field: while the record cannot be modified, neither
// the keys that change the choice, nor clicks, nor the wheel reach the list.
class DataComboBox : public Guarded<QComboBox>
{
    Q_OBJECT
    TK_DATA_AWARE

public:
    explicit DataComboBox(QWidget *parent = nullptr);

signals:
    void changed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};

// Combo box over a fixed list of texts (TDBComboBox): the field holds the chosen text.
class DBComboBox : public DataComboBox
{
    Q_OBJECT

public:
    explicit DBComboBox(QWidget *parent = nullptr);
    void setItems(const QStringList &items);
    // The drop-down style. With typing allowed (csDropDown) the box also takes a text its list
    // does not offer, at most as long as the field, written to the field when the box is left or
    // the record is posted; by default (csDropDownList) only a listed text can be chosen.
    void setTypingAllowed(bool allowed);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField();
    void choose(int index);
};

// Combo box over the rows of another dataset (TDBLookupComboBox): shows listField of the row
// whose keyField equals the field, and writes the key of the row the user picks.
class DBLookupComboBox : public DataComboBox
{
    Q_OBJECT

public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);

    DataSource *listSource() const { return m_listSource; }
    void setListSource(DataSource *source);
    QString keyField() const { return m_keyField; }
    void setKeyField(const QString &name);
    QString listField() const { return m_listField; }
    void setListField(const QString &name);
    // Key of the row shown; null when none.
    Variant keyValue() const;

private:
    void rebuildList();
    void showField();
    void choose(int index);

    QPointer<DataSource> m_listSource;
    QString m_keyField;
    QString m_listField;
    QList<Variant> m_keys;
    QList<QMetaObject::Connection> m_listConnections;
};

// Radio group (TDBRadioGroup): items with one value each (the caption when no values are
// given), laid out in `columns` columns. A value that matches no item selects none.
class DBRadioGroup : public Guarded<QGroupBox>
{
    Q_OBJECT
    TK_DATA_AWARE

public:
    explicit DBRadioGroup(QWidget *parent = nullptr);
    explicit DBRadioGroup(const QString &caption, QWidget *parent = nullptr);

    void setItems(const QStringList &captions, const QStringList &values = {});
    QStringList items() const;
    QStringList values() const { return m_values; }
    void setColumns(int columns);
    int columns() const { return m_columns; }
    // -1 when no item is selected.
    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton *button(int index) const;
    void setReadOnly(bool readOnly) { m_link.setReadOnly(readOnly); }

signals:
    void changed();

private:
    void showField();
    void choose(int index);
    void relayout();
    QString valueOf(int index) const;

    QButtonGroup *m_group;
    QGridLayout *m_grid;
    QList<QRadioButton *> m_buttons;
    QStringList m_values;
    int m_columns = 1;
    int m_index = -1;
    bool m_showing = false;
};

// Multi-line memo (TDBMemo); Enter stays in the memo. It takes at most the field's declared
// width, or the limit set here when smaller (0: none of its own).
class DBMemo : public Guarded<QPlainTextEdit>
{
    Q_OBJECT
    TK_DATA_AWARE

public:
    explicit DBMemo(QWidget *parent = nullptr);
    // The limit in force; 0 when there is none.
    int maxLength() const;
    void setMaxLength(int length);
    void setReadOnly(bool readOnly);

signals:
    void exited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void showField();
    void enforceLength();

    int m_maxLength = 0;
    bool m_showing = false;
};

// Masked edit (TDBEdit with an EditMask, TcxDBMaskEdit). The field holds the mask's value
// (see EditMask::value): with "!90:00;1; " the colon stays in the text and an untouched
// entry reads ":".
class DBMaskEdit : public DBEdit
{
    Q_OBJECT

public:
    explicit DBMaskEdit(QWidget *parent = nullptr);
    explicit DBMaskEdit(const QString &mask, QWidget *parent = nullptr);
    void setEditMask(const QString &mask);
    const EditMask &editMask() const { return m_mask; }
    // The value as it would be written: the mask's value of the text shown.
    QString maskedValue() const { return m_mask.value(displayText()); }

protected:
    QString textForField() const override { return maskedValue(); }
    void showText(const QString &value) override;

private:
    EditMask m_mask;
};

// Date edit holding only the day (TcxDBDateEdit), typed as it is written: "dd/mm/aaaa" with or
// without the slashes (a slash typed where the edit already put one is passed over), a
// two-digit year read as the toolkit reads one. Ctrl+A and digits replace the date; an edit
// left empty writes null; Tab leaves it as any edit. A text that is no date (31/02/2024) is
// refused on leaving with a message, and stays for the user to correct. The button at its
// right end (or F4, Alt+Down) drops down a calendar; a day chosen there is written at once.
class DBDateEdit : public DBEdit
{
    Q_OBJECT

public:
    explicit DBDateEdit(QWidget *parent = nullptr);
    // The date the text stands for; a null QDate when empty or not a date.
    QDate date() const;
    bool isNull() const;
    // Drops down the calendar (when the date may change).
    void showCalendar();
    QWidget *calendarPopup() const;
    QSize sizeHint() const override;

protected:
    QString fieldText(const Field &bound, bool editing) const override;
    void showText(const QString &value) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The text without the mask's blanks; empty when no digit is typed.
    QString typedText() const;
    void choose(const QDate &day);

    QPointer<QWidget> m_popup;
};

// Whole-number spin edit; a null field shows empty.
class DBSpinEdit : public Guarded<QSpinBox>
{
    Q_OBJECT
    TK_DATA_AWARE

public:
    explicit DBSpinEdit(QWidget *parent = nullptr);
    // The allowed values; the value below `minimum` stands for null.
    void setLimits(int minimum, int maximum);
    bool isNull() const { return value() == minimum(); }

signals:
    void exited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField();
    bool m_showing = false;
};

// Numeric edit: a DBEdit aligned right that takes at most `decimals` decimals (fewer when the
// column has fewer); shows the field's display text while it does not have the focus.
class DBNumericEdit : public DBEdit
{
    Q_OBJECT

public:
    explicit DBNumericEdit(QWidget *parent = nullptr);
    void setDecimals(int decimals);
    int decimals() const { return m_decimals; }

protected:
    int decimalsAllowed() const override { return m_decimals; }

private:
    int m_decimals = 2;
};

} // namespace tk
