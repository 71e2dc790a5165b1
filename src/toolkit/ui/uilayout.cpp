#include "toolkit/ui/uilayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace tk {

namespace {

// The tab bar's own style: the application's, with the padding around the captions this
// control can afford.
class FittedTabs : public QProxyStyle
{
public:
    FittedTabs(QTabWidget *tabs, int minimumPadding)
        : QProxyStyle(tabs->style()->name())
        , m_tabs(tabs)
        , m_minimum(2 * minimumPadding)
    {
        setParent(tabs);
        m_natural = baseStyle()->pixelMetric(PM_TabBarTabHSpace, nullptr, tabs->tabBar());
        m_space = m_natural;
        tabs->tabBar()->setElideMode(Qt::ElideNone);
        tabs->tabBar()->setStyle(this);
        tabs->installEventFilter(this);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_TabBarTabHSpace && m_tabs && widget == m_tabs->tabBar()) {
            return m_space;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_tabs && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest
                                  || event->type() == QEvent::Show)) {
            fit();
        }
        return QProxyStyle::eventFilter(watched, event);
    }

private:
    void fit()
    {
        QTabBar *bar = m_tabs->tabBar();
        const int count = bar->count();
        if (count == 0) {
            return;
        }
        int room = m_tabs->width();
        for (Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner}) {
            if (const QWidget *w = m_tabs->cornerWidget(corner); w && w->isVisible()) {
                room -= w->width();
            }
        }
        // The bar's width is linear in the padding: what it would be with the style's own.
        int natural = 0;
        for (int i = 0; i < count; ++i) {
            natural += bar->tabRect(i).width() - m_space + m_natural;
        }
        int space = m_natural;
        if (natural > room) {
            const int over = natural - room;
            space = std::max(m_minimum, m_natural - (over + count - 1) / count);
        }
        if (space == m_space) {
            return;
        }
        m_space = space;
        QEvent changed(QEvent::StyleChange);
        QApplication::sendEvent(bar, &changed);
    }

    QPointer<QTabWidget> m_tabs;
    int m_minimum;
    int m_natural = 0;
    int m_space = 0;
};

// Lays the caption button over the group's top edge and draws the frame below it. The button
// stays a sibling of the group, laid over it: a screen may switch the whole group off, and the
// button that switches it back on must not go off with it.
class CaptionButton : public QObject
{
public:
    CaptionButton(QGroupBox *group, QAbstractButton *caption)
        : QObject(group)
        , m_group(group)
        , m_caption(caption)
    {
        setObjectName(QStringLiteral("captionButton"));
        group->setTitle(QString());
        if (caption->parentWidget() != group->parentWidget()) {
            caption->setParent(group->parentWidget());
        }
        group->installEventFilter(this);
        caption->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_caption) {
            return false;
        }
        if (watched == m_group) {
            switch (event->type()) {
            case QEvent::Paint:
                paintFrame();
                return true;
            case QEvent::Hide:
                // Hidden itself, not with the page it lies on: the caption goes with it.
                if (m_group->isHidden() && !m_caption->isHidden()) {
                    m_caption->hide();
                    m_hiddenWithGroup = true;
                }
                break;
            case QEvent::Show:
                if (m_hiddenWithGroup) {
                    m_caption->show();
                    m_hiddenWithGroup = false;
                }
                place();
                break;
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::LayoutRequest:
            case QEvent::FontChange:
            case QEvent::StyleChange:
                place();
                break;
            default:
                break;
            }
        } else if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            place();
        }
        return false;
    }

private:
    // Where the style puts the check box of a checkable title, less where the button draws
    // its own indicator.
    int captionLeft() const
    {
        QStyleOptionGroupBox title;
        title.initFrom(m_group);
        title.text = m_caption->text();
        title.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxCheckBox;
        title.textAlignment = Qt::AlignLeft;
        const QRect box = m_group->style()->subControlRect(QStyle::CC_GroupBox, &title, QStyle::SC_GroupBoxCheckBox, m_group);
        QStyleOptionButton button;
        button.initFrom(m_caption);
        const QRect indicator = m_caption->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &button, m_caption);
        return std::max(0, box.left() - indicator.left());
    }

    // The frame's top edge, just under the caption as under a title.
    int frameTop() const { return m_caption->sizeHint().height() - kRise; }

    void place()
    {
        // Across the group's width: a caption translated into a longer text needs no new size,
        // and a click beside the text does not reach the button's box.
        const int left = captionLeft();
        m_caption->setGeometry(m_group->x() + left, m_group->y(), std::max(0, m_group->width() - left),
                               m_caption->sizeHint().height());
        m_caption->raise();
        if (QLayout *layout = m_group->layout()) {
            // The contents lie as far below the frame's top edge as above its bottom edge.
            const QMargins group = m_group->contentsMargins();
            QMargins margins = layout->contentsMargins();
            const int top = frameTop() + group.bottom() + margins.bottom() - group.top();
            if (margins.top() != top) {
                margins.setTop(top);
                layout->setContentsMargins(margins);
            }
        }
        m_group->update();
    }

    void paintFrame()
    {
        QPainter painter(m_group);
        QStyleOptionFrame frame;
        frame.initFrom(m_group);
        frame.features = m_group->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        frame.lineWidth = 1;
        frame.midLineWidth = 0;
        frame.rect = m_group->rect().adjusted(0, frameTop(), 0, 0);
        m_group->style()->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, m_group);
    }

    // How far the frame's edge rises into the caption's box, which has some air below its text.
    static constexpr int kRise = 4;

    QGroupBox *m_group;
    QPointer<QAbstractButton> m_caption;
    bool m_hiddenWithGroup = false;
};

// The style's own value of a layout measure, as the layout reads it when none was set.
int styleValue(const QWidget *owner, QStyle::PixelMetric metric)
{
    return owner->style()->pixelMetric(metric, nullptr, owner);
}

} // namespace

void compactLayouts(QWidget *root, int margin, int spacing)
{
    for (QLayout *layout : root->findChildren<QLayout *>()) {
        QWidget *owner = layout->parentWidget();
        auto *grid = qobject_cast<QGridLayout *>(layout);
        auto *box = qobject_cast<QBoxLayout *>(layout);
        if (!owner || (!grid && !box)) {
            continue;
        }
        if (owner->layout() == layout) {
            const QMargins now = layout->contentsMargins();
            auto side = [&](int value, QStyle::PixelMetric metric) {
                return value == styleValue(owner, metric) ? margin : value;
            };
            layout->setContentsMargins(side(now.left(), QStyle::PM_LayoutLeftMargin),
                                       side(now.top(), QStyle::PM_LayoutTopMargin),
                                       side(now.right(), QStyle::PM_LayoutRightMargin),
                                       side(now.bottom(), QStyle::PM_LayoutBottomMargin));
        }
        const int usual = styleValue(owner, QStyle::PM_LayoutVerticalSpacing);
        if (grid) {
            if (grid->verticalSpacing() == usual) {
                grid->setVerticalSpacing(spacing);
            }
        } else {
            const bool vertical = box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop;
            if (vertical && box->spacing() == usual) {
                box->setSpacing(spacing);
            }
        }
    }
}

void setCaptionButton(QGroupBox *group, QAbstractButton *caption)
{
    new CaptionButton(group, caption);
}

void fitTabCaptions(QTabWidget *tabs, int minimumPadding)
{
    new FittedTabs(tabs, minimumPadding);
}

} // namespace tk
