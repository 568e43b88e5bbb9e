#include "widgets/fitted_text.h"

#include "widgets/program_font.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace gx {
namespace {

const QString kShort = "OK";
const QString kLong = "A caption far too long for the control it stands in";
const QString kHint = "What the control does";
constexpr QChar kEllipsis(0x2026);

class FittedTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        Apply_Program_Font();
        New_Parent();
    }
    void New_Parent() {
        m_parent = std::make_unique<QWidget>();
        m_parent->resize(400, 100);
    }

    template <typename Control> Control *Make(const QRect &place) {
        auto *control = new Control(m_parent.get());
        control->setGeometry(place);
        return control;
    }
    QWidget *Neighbour(const QRect &place) {
        auto *other = new QWidget(m_parent.get());
        other->setGeometry(place);
        return other;
    }

    std::unique_ptr<QWidget> m_parent;
};

QString Shown(const QWidget *control) {
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    return qobject_cast<const QAbstractButton *>(control)->text();
}

// A control of fixed place keeps its width for a text that fits; a left-aligned one grows into
// free room on its line; what does not fit even then is elided, whole in the tooltip.
TEST_F(FittedTextTest, FixedControlsGrowWhereThereIsRoomAndElideTheRest) {
    enum class Kind { Label, RightLabel, Check, Button };
    struct Case {
        const char *what;
        Kind kind;
        QString text;
        QRect neighbour; // empty: none
        bool framed;     // the control stands on a frame from 4,4 to 203,43
        int width;       // expected width; -1: the width its text needs
        bool elided;
    };
    const Case cases[] = {
        {"fits: kept as designed", Kind::Label, kShort, {}, false, 100, false},
        {"free line: grows to its text", Kind::Label, kLong, {}, false, -1, false},
        {"neighbour on its line: grows up to 4 px before it", Kind::Label, kLong,
         QRect(150, 12, 50, 20), false, 150 - 4 - 8, true},
        {"neighbour on another line: grows to its text", Kind::Label, kLong, QRect(150, 40, 50, 20),
         false, -1, false},
        {"on a frame: grows inside the frame", Kind::Label, kLong, {}, true, 204 - 4 - 8, true},
        {"right-aligned: never grows", Kind::RightLabel, kLong, {}, false, 100, true},
        {"check box: grows like a label", Kind::Check, kLong, {}, false, -1, false},
        {"push button: never grows", Kind::Button, kLong, {}, false, 100, true},
        {"push button that fits", Kind::Button, kShort, {}, false, 100, false},
    };
    for (const Case &c : cases) {
        New_Parent();
        if (c.framed) {
            auto *frame = new QFrame(m_parent.get());
            frame->setFrameShape(QFrame::Box);
            frame->setGeometry(4, 4, 200, 40);
        }
        if (!c.neighbour.isEmpty())
            Neighbour(c.neighbour);
        const QRect place(8, 10, 100, 20);
        QWidget *control = nullptr;
        switch (c.kind) {
        case Kind::Label:
        case Kind::RightLabel: {
            auto *label = Make<QLabel>(place);
            if (c.kind == Kind::RightLabel)
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Set_Fitted_Text(label, c.text, kHint);
            control = label;
            break;
        }
        case Kind::Check:
            control = Make<QCheckBox>(place);
            Set_Fitted_Text(static_cast<QCheckBox *>(control), c.text, kHint);
            break;
        case Kind::Button:
            control = Make<QPushButton>(place);
            Set_Fitted_Text(static_cast<QPushButton *>(control), c.text, kHint);
            break;
        }
        const int expected = c.width >= 0 ? c.width : Caption_Width(control, c.text);
        EXPECT_EQ(control->geometry(), QRect(8, 10, expected, 20)) << c.what;
        EXPECT_LE(Caption_Width(control, Shown(control)), control->width()) << c.what;
        EXPECT_EQ(Fitted_Full_Text(control), c.text) << c.what;
        if (c.elided) {
            EXPECT_TRUE(Shown(control).endsWith(kEllipsis)) << c.what;
            EXPECT_TRUE(c.text.startsWith(Shown(control).chopped(1))) << c.what;
            EXPECT_EQ(control->toolTip(), c.text + "\n" + kHint) << c.what;
        } else {
            EXPECT_EQ(Shown(control), c.text) << c.what;
            EXPECT_EQ(control->toolTip(), kHint) << c.what;
        }
    }
}

// A push button tall enough for two lines breaks a caption too wide for one at a blank (the
// longest first line that fits); the second line is elided only when it is too long itself. A
// button of one line's height elides.
TEST_F(FittedTextTest, TallButtonsBreakTheirCaptionIntoTwoLines) {
    const QString caption = "Communication of the device";
    struct Case {
        const char *what;
        int height;
        QString text;
        bool two_lines;
        bool elided;
    };
    const Case cases[] = {
        {"two lines", 36, caption, true, false},
        {"second line elided", 36, caption + " and of every device on its network", true, true},
        {"a first line too wide at every blank", 36, "Communicationparameters of it", false, true},
        {"one line's height", 28, caption, false, true},
        {"no blank to break at", 36, QString(60, 'W'), false, true},
    };
    for (const Case &c : cases) {
        New_Parent();
        auto *button = Make<QPushButton>(QRect(8, 10, 170, c.height));
        button->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
        Set_Fitted_Text(button, c.text, kHint);
        const QString shown = button->text();
        EXPECT_EQ(Caption_Lines(button), c.height >= 36 ? 2 : 1) << c.what;
        EXPECT_EQ(button->width(), 170) << c.what;
        EXPECT_LE(Caption_Width(button, shown), 170) << c.what;
        EXPECT_EQ(shown.contains('\n'), c.two_lines) << c.what;
        EXPECT_EQ(shown.endsWith(kEllipsis), c.elided) << c.what;
        EXPECT_EQ(button->toolTip(), c.elided ? c.text + "\n" + kHint : kHint) << c.what;
        if (!c.two_lines)
            continue;
        // The longest first line: with the next word it would not fit.
        const QString first = shown.section('\n', 0, 0);
        const QString next_word = shown.section('\n', 1).section(' ', 0, 0);
        EXPECT_GT(Caption_Width(button, first + " " + next_word), 170) << c.what;
        if (!c.elided) {
            EXPECT_EQ(QString(shown).replace('\n', ' '), c.text) << c.what;
        }
    }
}

// A control reaching past its parent's edge holds only what lies inside the parent; a text
// longer than any room is elided at the parent's edge less the control's left margin.
TEST_F(FittedTextTest, TheParentsEdgeBoundsTheRoom) {
    auto *wide = Make<QLabel>(QRect(8, 10, 600, 20));
    Set_Fitted_Text(wide, kLong + kLong + kLong);
    EXPECT_EQ(wide->width(), 600);
    EXPECT_LE(Caption_Width(wide, wide->text()), 400 - 8);
    EXPECT_TRUE(wide->text().endsWith(kEllipsis));
    EXPECT_EQ(wide->toolTip(), kLong + kLong + kLong);

    auto *growing = Make<QCheckBox>(QRect(8, 40, 100, 20));
    Set_Fitted_Text(growing, kLong + kLong + kLong);
    EXPECT_EQ(growing->width(), 400 - 8 - 8);
}

// The control is fitted again whenever its width, its font or its parent's width changes, and
// a later text that fits gives it back its designed width. (A hidden control is fitted again
// when it shows: Qt delivers its size changes then.)
TEST_F(FittedTextTest, FittingFollowsTheWindowsCodeAndLaterTexts) {
    Neighbour(QRect(200, 10, 50, 20));
    auto *label = Make<QLabel>(QRect(8, 10, 100, 20));
    m_parent->show();
    Set_Fitted_Text(label, kLong, kHint);
    const int grown = label->width();
    EXPECT_EQ(grown, 200 - 4 - 8);

    // The window's code places the control again with its designed size (a re-layout).
    label->setGeometry(8, 10, 100, 20);
    EXPECT_EQ(label->width(), grown);
    EXPECT_LE(Caption_Width(label, label->text()), grown);

    // A new design width that is narrower than the room: the growth starts from it.
    label->setGeometry(8, 10, 60, 20);
    EXPECT_EQ(label->width(), grown);

    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    EXPECT_LE(Caption_Width(label, label->text()), label->width());
    EXPECT_EQ(label->toolTip(), kLong + "\n" + kHint);

    Set_Fitted_Text(label, kShort, kHint);
    EXPECT_EQ(label->width(), 60);
    EXPECT_EQ(label->text(), kShort);
    EXPECT_EQ(label->toolTip(), kHint);

    // A narrower parent narrows the room of a control that reaches its edge.
    auto *edge = Make<QCheckBox>(QRect(8, 60, 380, 20));
    edge->show();
    Set_Fitted_Text(edge, kLong);
    ASSERT_LE(Caption_Width(edge, kLong), 380);
    EXPECT_FALSE(edge->text().endsWith(kEllipsis));
    m_parent->resize(200, 100);
    QApplication::processEvents();
    EXPECT_TRUE(edge->text().endsWith(kEllipsis));
    EXPECT_LE(Caption_Width(edge, edge->text()), 200 - 8);
    m_parent->hide();
}

// A control that a layout places keeps its whole text: the layout widens it (and its window).
TEST_F(FittedTextTest, LayoutsWidenTheirControls) {
    auto *row = new QHBoxLayout(m_parent.get());
    auto *label = new QLabel(m_parent.get());
    auto *button = new QPushButton(m_parent.get());
    row->addWidget(label);
    auto *inner = new QHBoxLayout;
    inner->addWidget(button);
    row->addLayout(inner);
    Set_Fitted_Text(label, kLong, kHint);
    Set_Fitted_Text(button, kLong, kHint);
    m_parent->show();
    QApplication::processEvents();
    EXPECT_TRUE(Placed_By_Layout(button));
    EXPECT_EQ(label->text(), kLong);
    EXPECT_EQ(button->text(), kLong);
    EXPECT_EQ(button->toolTip(), kHint);
    EXPECT_GE(button->width(), Caption_Width(button, kLong));
    EXPECT_GE(m_parent->width(), Caption_Width(label, kLong) + Caption_Width(button, kLong));
    m_parent->hide();
}

// A tab bar too narrow for its captions elides them instead of scrolling pages out of sight;
// each tab's tooltip is its whole caption.
TEST_F(FittedTextTest, TabsElideAndKeepTheirCaptionAsTooltip) {
    auto *tabs = Make<QTabWidget>(QRect(0, 0, 240, 100));
    const QStringList captions = {kLong, "Second " + kLong, "Third"};
    for (const QString &caption : captions) {
        tabs->addTab(new QWidget, QString());
        Set_Fitted_Tab_Text(tabs, tabs->count() - 1, caption);
    }
    m_parent->show();
    QApplication::processEvents();
    const QTabBar *bar = tabs->tabBar();
    for (int k = 0; k < tabs->count(); ++k) {
        EXPECT_EQ(tabs->tabText(k), captions[k]);
        EXPECT_EQ(tabs->tabToolTip(k), captions[k]);
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(k))) << k;
    }
    m_parent->hide();
}

// At a larger desktop font a caption of one line is as high as a line of its font, grown by as
// much above as below, and back at its designed place and height at the design's font.
TEST_F(FittedTextTest, OneLineCaptionsAreAsHighAsALineOfALargerFont) {
    auto *label = Make<QLabel>(QRect(8, 40, 200, 14));
    auto *check = Make<QCheckBox>(QRect(8, 70, 200, 16));
    Set_Fitted_Text(label, kShort);
    Set_Fitted_Text(check, kShort);
    EXPECT_EQ(label->geometry(), QRect(8, 40, 200, 14));
    for (const int points : {11, kLargestProgramFontPointSize}) {
        QFont font = Program_Font(points);
        for (QWidget *control : std::initializer_list<QWidget *>{label, check}) {
            control->setFont(font);
            EXPECT_GE(control->height(), control->fontMetrics().height()) << points;
        }
        const int grown = label->height() - 14;
        EXPECT_EQ(label->y(), 40 - grown / 2) << points;
    }
    label->setFont(Program_Font());
    EXPECT_EQ(label->geometry(), QRect(8, 40, 200, 14));
    // A place the window's code gives it later is the new design.
    m_parent->show();
    label->setFont(Program_Font(kLargestProgramFontPointSize));
    label->move(8, 60);
    EXPECT_EQ(label->y(), 60 - (label->height() - 14) / 2);
}

TEST(ProgramFont, FollowsTheDesktopsSizeWithinTheDesignAndTheLargestSize) {
    const std::pair<double, int> cases[] = {
        {-1, kProgramFontPointSize}, // a font given in pixels: no size in points
        {0, kProgramFontPointSize},
        {7, kProgramFontPointSize},
        {9, 9},
        {10, 10},
        {10.5, 11},
        {12, 12},
        {14, 14},
        {18, 14},
    };
    for (const auto &[desktop, expected] : cases)
        EXPECT_EQ(Followed_Point_Size(desktop), expected) << desktop;
}

} // namespace
} // namespace gx
