#pragma once

class QLabel;
class QWidget;

// What a screen reader is told about the program's own kinds of controls:
// a link label is a link that can be activated, a panel is a panel and a
// rule a separator (Qt calls any frame a "frame", which reads as a window),
// a one-line edit box answers every text query (LineEditAccessible.h) and
// the poem text tells words as the word command moves (MemoAccessible.h).
namespace accessibility {

// Installs the program's accessible kinds, for every window of the
// application; a second call does nothing.
void install();

// `widget` is a horizontal rule that only separates.
void markRule(QWidget *widget);

// `label` captions `of`: a screen reader hears it as that control's label.
// Set before the label's accessible interface is first made.
void markCaption(QLabel *label, QWidget *of);

// Each time `widget` is shown, its controls are told to assistive
// technologies as new objects. An AT-SPI client caches the "visible" state
// of what it has read, and Qt 6.4 tells only "showing" on a show, so a
// text read while hidden would stay out of a flat review for good.
void refreshWhenShown(QWidget *widget);

} // namespace accessibility
