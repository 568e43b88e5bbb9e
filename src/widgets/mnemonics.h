#pragma once

#include <QChar>
#include <QString>

#include <vector>

class QWidget;

namespace gx {

// Keyboard mnemonics (Alt and an underlined character of a caption) for a whole window, chosen
// by the program rather than written into the texts: the texts stay plain in every language,
// and a caption added later (or a language with other words) gets its letter with no work of
// its own.
//
// Give_Mnemonics makes `window` keep a mnemonic on each of its captions: every push button,
// tool button, check box and radio button with a caption, and every label tied to a field (its
// buddy). The captions shown at the same time never share a key: they take keys in order, the
// push buttons first (OK, Cancel, Help, the steps: the same keys whatever else shows), then the
// others in Tab order; each takes the first free one of the initials of its words, then of its
// other characters (letters and digits, those of the plain Latin alphabet first). A caption
// whose characters are all taken gets none. The keys are chosen anew when the window shows;
// while it shows, when a control in it shows or hides (a panel opens) or a caption changes to a
// text without its key, the captions shown already keep their keys and the others choose among
// the keys left. Calling it again on the same window changes nothing.
void Give_Mnemonics(QWidget *window);

// Chooses every key of `window` anew now, when it shows (after a change of language).
void Refresh_Mnemonics(QWidget *window);

// The caption `shown` for `control`: when the control keeps a mnemonic, with the mark before
// the character of its key and each "&" of the text itself doubled (shown as one "&"). A
// control without a kept mnemonic gets `shown` as it is. Used by whatever sets a caption that
// a window keeps (the fitted captions).
QString Marked_Caption(QWidget *control, const QString &shown);

// `text` as the control shows it: without the mark, "&&" as "&".
QString Without_Mnemonic(const QString &text);

// The key (upper case) that the caption `text` marks, or a null character.
QChar Mnemonic_Key(const QString &text);

// The controls of `window` that take a mnemonic, as it stands (shown, or shown once their
// panel or page shows), in the order they choose their keys.
std::vector<QWidget *> Mnemonic_Controls(QWidget *window);

// The caption of a control that takes a mnemonic, as given to it (the mark included).
QString Mnemonic_Caption(const QWidget *control);

} // namespace gx
