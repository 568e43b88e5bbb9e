/*
 * Checks whether every caption, tab and control of a shown window has the room its text needs, and
 * supplies the languages that the window tests run in. Fit_Problems walks a window's visible
 * widgets. It sends tab bars to Check_Tabs and labels, buttons and group boxes to Check_Caption,
 * then compares sibling controls for overlaps, collecting readable problem lines. Those checks
 * compare a needed width, worked out from the font and the style, with the shown width, which is
 * the geometry clipped to the parent. Visit_Window_States takes a window through each tab page,
 * its smallest size and one click of each check box, calling a visitor at each state.
 * Fit_Problems_Of_All_Pages joins the two and drops repeated problems. Test_Languages lists
 * English, a pseudo-translation made longer with accented letters, and each shipped .lng file.
 */
#include "languages/ui/window_fit.h"

#include "common/utf8.h"
#include "text/default_texts.h"
#include "text/text_table.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace gx::test {

namespace {

constexpr QChar kEllipsis(0x2026);

// A doubled ampersand stands for a literal one. It is parked as U+0001 while the single mnemonic
// marks are removed, then put back. For example, "Save && &Quit" becomes "Save & Quit".
QString Without_Mnemonic(QString text) {
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text;
}

// AutoText counts as rich only when Qt's guess finds markup in the text.
bool Is_Rich(const QLabel *label) {
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// Width of the widest line of `text` in `metrics`.
int Lines_Width(const QFontMetrics &metrics, const QString &text) {
    int width = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

int Label_Needed_Width(const QLabel *label) {
    // The frame term is the widget width less its contents width, which covers the frame on both
    // sides. Margin and indent are also counted on both sides, and a negative indent counts as
    // zero.
    const int frame = label->width() - label->contentsRect().width();
    const int margins = frame + 2 * label->margin() + 2 * std::max(0, label->indent());
    // Rich text is laid out in a document with the label's font and no document margin. Its ideal
    // width, the width with nothing wrapped, is rounded up.
    if (Is_Rich(label)) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        return static_cast<int>(std::ceil(document.idealWidth())) + margins;
    }
    return Lines_Width(label->fontMetrics(), Caption_Of(label)) + margins;
}

int Push_Button_Needed_Width(const QPushButton *button) {
    // QPushButton::sizeHint without the style's minimum width of a button with a caption.
    QStyleOptionButton option;
    option.initFrom(button);
    option.features = button->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // The text is measured with TextShowMnemonic, so an ampersand mark is not counted as a
    // character. An icon adds its width plus 4 px, and the height is the taller of the text and
    // the icon. The style then adds its own bevel and padding.
    int width = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
    int height = button->fontMetrics().height();
    if (!button->icon().isNull()) {
        width += button->iconSize().width() + 4;
        height = std::max(height, button->iconSize().height());
    }
    option.rect.setSize(QSize(width, height));
    return button->style()
        ->sizeFromContents(QStyle::CT_PushButton, &option, QSize(width, height), button)
        .width();
}

} // namespace

// The text width, the icon width plus 4 px and the style's horizontal tab spacing are summed, and
// the font height plus the vertical spacing gives the height. The style's tab sizing then adds its
// part. The result is the whole tab's width, not the text alone.
int Tab_Needed_Width(const QTabBar *bar, int index) {
    QStyleOptionTab option;
    option.initFrom(bar);
    option.shape = bar->shape();
    option.text = bar->tabText(index);
    option.icon = bar->tabIcon(index);
    const QStyle *style = bar->style();
    const int hframe = style->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, bar);
    const int vframe = style->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, bar);
    const QFontMetrics metrics = bar->fontMetrics();
    int icon = 0;
    if (!option.icon.isNull())
        icon = bar->iconSize().width() + 4;
    const QSize contents(metrics.size(Qt::TextShowMnemonic, option.text).width() + icon + hframe,
                         metrics.height() + vframe);
    return style->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, bar).width();
}

namespace {

// Whether `tooltip` holds the whole of a caption shown as `shown` (cut at its ellipsis; a
// caption broken into lines reads with blanks in the tooltip).
bool Tooltip_Holds(const QString &tooltip, const QString &shown) {
    // With no ellipsis, indexOf gives -1 and left keeps the whole caption. The tooltip must start
    // with the visible part and be longer than it. For example, "New Configurat…" passes with the
    // tooltip "New Configuration" but not with "New Configurat".
    QString prefix = shown.left(shown.indexOf(kEllipsis));
    prefix.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return tooltip.startsWith(prefix) && tooltip.size() > prefix.size();
}

// Height the style gives `control` for its caption of several lines.
int Needed_Height(const QWidget *control) {
    // A push button is sized by the style from its full multi-line text. Any other control gives
    // the height of its size hint.
    if (const auto *button = qobject_cast<const QPushButton *>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QSize contents = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        if (!option.icon.isNull())
            contents.setHeight(std::max(contents.height(), option.iconSize.height()));
        return button->style()
            ->sizeFromContents(QStyle::CT_PushButton, &option, contents, button)
            .height();
    }
    return control->sizeHint().height();
}

QString Describe(const QWidget *control) {
    const QString name = control->objectName().isEmpty()
                             ? QString::fromLatin1(control->metaObject()->className())
                             : control->objectName();
    return name;
}

// Qt's composite widgets: their children are parts that Qt places, not controls of the window.
bool Is_Qt_Composite(const QWidget *widget) {
    return qobject_cast<const QAbstractScrollArea *>(widget) != nullptr ||
           qobject_cast<const QTabWidget *>(widget) != nullptr ||
           qobject_cast<const QTabBar *>(widget) != nullptr ||
           qobject_cast<const QComboBox *>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox *>(widget) != nullptr ||
           qobject_cast<const QLineEdit *>(widget) != nullptr;
}

// Only named widgets outside Qt's own parts and composites count. The inner pieces of a spin box
// or a tab widget, which Qt places itself, are therefore never compared for overlaps.
bool Is_Window_Control(const QWidget *widget) {
    const QString name = widget->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
        return false;
    const QWidget *parent = widget->parentWidget();
    return parent != nullptr && !Is_Qt_Composite(parent);
}

// A frame drawn as a box (or a group box) that other controls stand on.
bool Is_Plain_Frame(const QWidget *widget) {
    // The exact class name QFrame leaves out QFrame subclasses such as QLabel. NoFrame and the two
    // line shapes are not boxes that other controls stand on.
    if (qobject_cast<const QGroupBox *>(widget) != nullptr)
        return true;
    const auto *frame = qobject_cast<const QFrame *>(widget);
    return frame != nullptr && QString(frame->metaObject()->className()) == "QFrame" &&
           frame->frameShape() != QFrame::NoFrame && frame->frameShape() != QFrame::HLine &&
           frame->frameShape() != QFrame::VLine;
}

void Check_Caption(const QWidget *control, QStringList &problems) {
    const QString caption = Caption_Of(control);
    if (caption.trimmed().isEmpty())
        return;
    const QString quoted = "\"" + caption + "\"";
    // An elided caption passes only when Tooltip_Holds finds its whole text in the tooltip.
    if (caption.contains(kEllipsis) && !Tooltip_Holds(control->toolTip(), caption))
        problems << Describe(control) + " " + quoted +
                        " is elided and its tooltip does not hold the whole text (tooltip \"" +
                        control->toolTip() + "\")";
    const auto *label = qobject_cast<const QLabel *>(control);
    // A word-wrapping label is judged only by the height it needs at its shown width. The width
    // checks are skipped for it, because wrapping lets any width hold the text.
    if (label != nullptr && label->wordWrap()) {
        const int height = label->heightForWidth(Shown_Width(label));
        if (height > label->height())
            problems << Describe(control) + " " + quoted + " wraps into " +
                            QString::number(height) + " px, has " +
                            QString::number(label->height()) + " px of height";
        return;
    }
    const int needed = Needed_Width(control);
    const int shown = Shown_Width(control);
    if (needed > shown)
        problems << Describe(control) + " " + quoted + " needs " + QString::number(needed) +
                        " px, has " + QString::number(shown) + " px";
    // A caption of one line is cut at the foot when its control is less high than a line of
    // its font (a larger desktop font).
    const int line = control->fontMetrics().height();
    const int inside = control->contentsRect().height();
    if (!caption.contains(QLatin1Char('\n')) && inside < line)
        problems << Describe(control) + " " + quoted + " needs " + QString::number(line) +
                        " px of height, has " + QString::number(inside) + " px";
    // A multi-line caption is compared with the control's whole height, while the one-line check
    // above uses only the contents height.
    if (caption.contains(QLatin1Char('\n')) && Needed_Height(control) > control->height())
        problems << Describe(control) + " " + quoted + " needs " +
                        QString::number(Needed_Height(control)) + " px of height, has " +
                        QString::number(control->height()) + " px";
}

void Check_Tabs(const QTabBar *bar, QStringList &problems) {
    for (int k = 0; k < bar->count(); ++k) {
        if (!bar->isTabVisible(k))
            continue;
        // The mnemonic mark is removed so that the message and the tooltip comparison use the text
        // as shown.
        const QString text = Without_Mnemonic(bar->tabText(k));
        const QRect tab = bar->tabRect(k);
        const QString name = Describe(bar->parentWidget() != nullptr ? bar->parentWidget() : bar);
        // A tab that starts left of its bar or ends past the bar's last pixel is cut off, whatever
        // its width.
        if (tab.left() < 0 || tab.right() >= bar->width())
            problems << name + " tab " + QString::number(k) + " \"" + text +
                            "\" lies outside its tab bar (" + QString::number(bar->width()) +
                            " px)";
        const int needed = Tab_Needed_Width(bar, k);
        // The tab bar elides a caption it squeezes (tabText keeps the whole caption).
        if (needed > tab.width() && !bar->tabToolTip(k).startsWith(text))
            problems << name + " tab " + QString::number(k) + " \"" + text + "\" needs " +
                            QString::number(needed) + " px, has " + QString::number(tab.width()) +
                            " px";
    }
}

void Check_Overlaps(QWidget *window, QStringList &problems) {
    // Only siblings are compared: controls are grouped by parent, and each pair within a group is
    // tested once, with b after a.
    std::map<QWidget *, std::vector<QWidget *>> by_parent;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->isWindow() || !widget->isVisible() || !Is_Window_Control(widget))
            continue;
        by_parent[widget->parentWidget()].push_back(widget);
    }
    for (const auto &[parent, children] : by_parent) {
        for (std::size_t a = 0; a < children.size(); ++a) {
            for (std::size_t b = a + 1; b < children.size(); ++b) {
                const QRect ra = children[a]->geometry();
                const QRect rb = children[b]->geometry();
                if (!ra.intersects(rb))
                    continue;
                // A plain frame or group box that wholly contains a sibling is that sibling's
                // background. A partial intersection is still reported.
                if ((Is_Plain_Frame(children[a]) && ra.contains(rb)) ||
                    (Is_Plain_Frame(children[b]) && rb.contains(ra)))
                    continue;
                auto where = [](const QRect &r) {
                    return QString("(%1,%2 %3x%4)")
                        .arg(r.x())
                        .arg(r.y())
                        .arg(r.width())
                        .arg(r.height());
                };
                problems << Describe(children[a]) + " " + where(ra) + " overlaps " +
                                Describe(children[b]) + " " + where(rb);
            }
        }
    }
}

} // namespace

// The geometry is clipped to the parent's area, so only the visible part counts. For example, x
// 300 and width 120 in a parent 380 px wide gives 80. A control entirely outside its parent gives
// 0.
int Shown_Width(const QWidget *control) {
    QRect area = control->geometry();
    if (const QWidget *parent = control->parentWidget(); parent != nullptr && !control->isWindow())
        area = area.intersected(parent->rect());
    return std::max(0, area.width());
}

// A control with no caption needs nothing, so it can never be reported as too narrow.
int Needed_Width(const QWidget *control) {
    if (Caption_Of(control).isEmpty())
        return 0;
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return Label_Needed_Width(label);
    if (const auto *button = qobject_cast<const QPushButton *>(control))
        return Push_Button_Needed_Width(button);
    if (const auto *box = qobject_cast<const QGroupBox *>(control))
        return box->minimumSizeHint().width();
    return control->sizeHint().width();
}

QString Caption_Of(const QWidget *control) {
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        // HTML is reduced to its plain text, so tags and entities are not counted as shown
        // characters.
        if (Is_Rich(label))
            return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
        // A label tied to a field shows its mnemonic as an underline.
        return label->buddy() != nullptr ? Without_Mnemonic(label->text()) : label->text();
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return Without_Mnemonic(button->text());
    if (const auto *box = qobject_cast<const QGroupBox *>(control))
        return Without_Mnemonic(box->title());
    return {};
}

QStringList Fit_Problems(QWidget *window) {
    QStringList problems;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // The window itself is walked too, so a window that is a tab bar gets its tabs checked.
    // Otherwise the window is skipped below.
    widgets.prepend(window);
    for (QWidget *widget : widgets) {
        // Hidden widgets and other top-level windows among the children are skipped.
        if (!widget->isVisible() || (widget->isWindow() && widget != window))
            continue;
        if (const auto *bar = qobject_cast<const QTabBar *>(widget)) {
            Check_Tabs(bar, problems);
            continue;
        }
        if (widget == window)
            continue;
        if (qobject_cast<const QLabel *>(widget) != nullptr ||
            qobject_cast<const QAbstractButton *>(widget) != nullptr ||
            qobject_cast<const QGroupBox *>(widget) != nullptr)
            Check_Caption(widget, problems);
    }
    Check_Overlaps(window, problems);
    return problems;
}

void Visit_Window_States(QWidget *window, bool clicks,
                         const std::function<void(const QString &)> &visit) {
    // A message a window shows when it opens (a missing prerequisite of the configuration) is
    // closed: the window's own controls are what is visited.
    QTimer closer;
    // While the visits run their event loops, any visible message box among the top-level widgets
    // is closed with Ok every 20 ms. The timer is local, so it stops when the function returns.
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(top); box != nullptr && box->isVisible())
                box->done(QMessageBox::Ok);
        }
    });
    closer.start();
    window->show();
    QApplication::processEvents();
    visit(QString());
    // Each visible tab widget has every page made current and visited in turn. Its first current
    // page is then restored, so the later states see the window as it opened.
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible())
            continue;
        const int current = tabs->currentIndex();
        for (int k = 0; k < tabs->count(); ++k) {
            tabs->setCurrentIndex(k);
            QApplication::processEvents();
            visit(QString());
        }
        tabs->setCurrentIndex(current);
        QApplication::processEvents();
    }
    // A window the user may resize: also at its smallest.
    if (window->minimumSize() != window->maximumSize()) {
        const QSize size = window->size();
        window->resize(window->minimumSize().expandedTo(window->minimumSizeHint()));
        QApplication::processEvents();
        visit(QString("at its smallest (%1x%2)").arg(window->width()).arg(window->height()));
        window->resize(size);
        QApplication::processEvents();
    }
    // Each visible, enabled check box is clicked once and the window is visited only after all of
    // them. The boxes are not clicked back before the window is hidden.
    if (clicks) {
        for (QCheckBox *box : window->findChildren<QCheckBox *>()) {
            if (box->isVisible() && box->isEnabled())
                box->click();
        }
        QApplication::processEvents();
        visit("with every check box clicked once");
    }
    // The window is hidden at the end of every visit.
    window->hide();
    QApplication::processEvents();
}

// Repeats are matched on the problem text without its state, so a problem is listed once, under
// the first state that showed it.
QStringList Fit_Problems_Of_All_Pages(QWidget *window, bool clicks) {
    QStringList problems;
    QSet<QString> seen;
    Visit_Window_States(window, clicks, [&](const QString &state) {
        for (const QString &problem : Fit_Problems(window)) {
            if (seen.contains(problem))
                continue;
            seen.insert(problem);
            problems << (state.isEmpty() ? problem : state + ": " + problem);
        }
    });
    return problems;
}

namespace {

// Accented forms of the ASCII letters, so that the pseudo-translation shows whether a window
// draws them and leaves room for their accents.
const std::map<char, std::string_view> &Accents() {
    static const std::map<char, std::string_view> accents = {
        {'a', "à"}, {'c', "ç"}, {'e', "é"}, {'i', "ï"}, {'n', "ñ"}, {'o', "ö"}, {'u', "ü"},
        {'y', "ÿ"}, {'A', "Å"}, {'C', "Ç"}, {'E', "É"}, {'I', "Î"}, {'N', "Ñ"}, {'O', "Ö"},
        {'U', "Ü"}, {'s', "ś"}, {'z', "ž"}, {'S', "Š"}, {'Z', "Ž"}, {'g', "ğ"}};
    return accents;
}

// Leading and trailing spaces are kept as they are. Letters in the accent table take their
// accented form, and a %d is copied whole and counted as two letters. Extra filler letters, 40 %
// of the count rounded up, go before the trailing spaces. For example, "Open %d" has 7 letters, so
// (28 + 9) / 10 = 3 fillers give "Öpéñ %dßëŵ".
std::string Pseudo_Text(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Empty or all-space text is returned unchanged.
    if (first == std::string_view::npos)
        return std::string(text);
    const std::size_t last = text.find_last_not_of(' ');
    const std::string_view core = text.substr(first, last - first + 1);
    std::string out(text.substr(0, first));
    std::size_t letters = 0;
    for (std::size_t k = 0; k < core.size(); ++k) {
        const char c = core[k];
        if (c == '%' && k + 1 < core.size() && core[k + 1] == 'd') {
            out += "%d";
            ++k;
            letters += 2;
            continue;
        }
        const auto accent = Accents().find(c);
        out += accent != Accents().end() ? std::string(accent->second) : std::string(1, c);
        // UTF-8 continuation bytes (10xxxxxx) are not counted. Their bytes never match an ASCII
        // key, so they are copied through unchanged.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++letters; // count characters, not bytes
    }
    // 40 % more characters, as a translation often is, in letters as wide as real words.
    static constexpr std::string_view kFill[] = {"ß", "ë", "ŵ", "ø", "ķ", "ä", "ŋ", "ü"};
    const std::size_t extra = (letters * 4 + 9) / 10;
    for (std::size_t k = 0; k < extra; ++k)
        out += kFill[k % std::size(kFill)];
    out += text.substr(last + 1);
    return out;
}

// Letters and digits are kept, and the listed lower-case accented letters become their base
// letter. Every other code point becomes '_'. For example, "Français" gives "Francais" and
// "Português (BR)" gives "Portugues__BR_".
std::string Ascii_Id(const std::string &name) {
    static const std::map<char32_t, char> plain = {
        {U'à', 'a'}, {U'á', 'a'}, {U'â', 'a'}, {U'ä', 'a'}, {U'ç', 'c'}, {U'è', 'e'},
        {U'é', 'e'}, {U'ê', 'e'}, {U'ë', 'e'}, {U'ì', 'i'}, {U'í', 'i'}, {U'î', 'i'},
        {U'ï', 'i'}, {U'ñ', 'n'}, {U'ò', 'o'}, {U'ó', 'o'}, {U'ô', 'o'}, {U'ö', 'o'},
        {U'ù', 'u'}, {U'ú', 'u'}, {U'û', 'u'}, {U'ü', 'u'}, {U'ß', 's'}};
    std::string id;
    for (char32_t c : Utf8_Decode(name)) {
        if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) {
            id += static_cast<char>(c);
            continue;
        }
        const auto found = plain.find(c);
        id += found != plain.end() ? found->second : '_';
    }
    return id;
}

} // namespace

std::string Pseudo_Language_File() {
    std::string file = "; pseudo-translation of the built-in English texts\n";
    for (const DefaultText &entry : Default_Text_Entries()) {
        char number[16];
        // Entry numbers are zero-padded to four digits, such as STR0007, and each pseudo-text is
        // wrapped between two marks.
        std::snprintf(number, sizeof number, "%04d", entry.index);
        file +=
            "STR" + std::string(number) + " = \xC2\xB6" + Pseudo_Text(entry.text) + "\xC2\xB6\n";
    }
    return file;
}

// English and Pseudo always come first. A shipped file whose stem matches one of the names already
// listed sets that entry's file instead of adding a second entry. New entries take their id from
// Ascii_Id.
std::vector<TestLanguage> Test_Languages(const std::filesystem::path &shipped_dir) {
    std::vector<TestLanguage> languages = {{"English", "English", {}, {}},
                                           {"Pseudo", "Pseudo", {}, Pseudo_Language_File()}};
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // With the error_code form, a missing or unreadable folder gives an empty loop instead of an
    // exception, leaving only the two built-in languages.
    for (const auto &entry : std::filesystem::directory_iterator(shipped_dir, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".lng")
            files.push_back(entry.path());
    }
    // The files are sorted by path, so the languages come in the same order on every file system.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path &file : files) {
        const std::u8string stem = file.stem().u8string();
        const std::string name(stem.begin(), stem.end());
        const auto same = std::find_if(languages.begin(), languages.end(),
                                       [&name](const TestLanguage &l) { return l.name == name; });
        if (same != languages.end()) {
            same->file = file; // a shipped English file stands for the built-in texts
            continue;
        }
        languages.push_back({name, Ascii_Id(name), file, {}});
    }
    return languages;
}

} // namespace gx::test
