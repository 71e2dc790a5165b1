// Layout helpers the screens share: a denser layout than the style's, tab captions that fit
// their control, and a check box standing as the caption of the group box whose contents it
// switches.
#pragma once

class QAbstractButton;
class QGroupBox;
class QTabWidget;
class QWidget;

namespace tk {

// Lays out everything under `root` more densely than the style does: margins left at the
// style's value become `margin`, and the space between rows left at the style's value becomes
// `spacing`. What a screen set itself stays, and so does the space between columns.
void compactLayouts(QWidget *root, int margin, int spacing);

// Keeps every caption of a tab control whole on the control's width, without scroll arrows,
// where the style's padding around the captions would push the last ones out of sight: the
// padding shrinks as far as `minimumPadding` pixels a side, and comes back as the control grows
// or its captions get shorter (another language). Captions are never elided. Captions that do
// not fit even so still get the scroll arrows.
void fitTabCaptions(QTabWidget *tabs, int minimumPadding = 4);

// Makes the check box the caption of an untitled group box: laid at the title's place on the
// group's top edge, the frame and the contents below it, as a titled group box lays them out.
// The check box stays the same widget (name, data link, click handler, place in the focus
// order) and a sibling of the group, so that a rule switching the whole group off leaves it
// on; it hides with the group. The group's layout must be set. What the box switches in the
// group is the screen's rule.
void setCaptionButton(QGroupBox *group, QAbstractButton *caption);

} // namespace tk
