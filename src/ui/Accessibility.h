#pragma once

class QLabel;
class QWidget;

// What a screen reader is told about the program's own kinds of controls:
// a link label is a link that can be activated, a panel is a panel and a
// rule a separator (Qt calls any frame a "frame", which reads as a window),
// and a one-line edit box answers every text query (LineEditAccessible.h).
namespace accessibility {

// Installs the program's accessible kinds, for every window of the
// application; a second call does nothing.
void install();

// `widget` is a horizontal rule that only separates.
void markRule(QWidget *widget);

// `label` captions `of`: a screen reader hears it as that control's label.
// Set before the label's accessible interface is first made.
void markCaption(QLabel *label, QWidget *of);

} // namespace accessibility
